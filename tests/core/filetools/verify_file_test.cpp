#include "copy_test_support.h"

#include "core/display/time_text.h"
#include "core/filetools/verify_file.h"

namespace zebo::test {
namespace {

using VerifyFile = CopyToolsTest;

// ZB3 clicks: their stored tick is the time the reader gives.
TZB3Click ClickAt(uint32_t tick) {
    TZB3Click c;
    c.Time = tick;
    c.Ncyc = 5;
    c.avF = 130;
    c.MaxPk = 50;
    c.Qn = 3;
    c.TrainNumber = 7;
    return c;
}

// Minutes: ON with clicks in order, ON without clicks (twice), OFF without clicks, ON.
TEST_F(VerifyFile, ClicksInOrderAreReportedInSequenceWithTheEmptyOnMinutes) {
    TFixtureFile f(ftZB3);
    f.FirstMinute(5000);
    f.Header().SetU32(128, 3);
    f.Header().SetU24(340, 4);
    f.Minute(OnMinute()).Click(ClickAt(1000)).Click(ClickAt(500'000));
    f.Minute(OnMinute()).Minute(OnMinute()).Minute(OffMinute());
    f.Minute(OnMinute()).Click(ClickAt(10));
    const std::string path = Write(f.End(), "a.ZB3");
    const std::vector<uint8_t> before = ReadBytes(path);
    Open(path);
    const TVerifyResult r = VerifyBtnClick(s, ui, c);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.EmptyOnMinutes, 2);
    EXPECT_EQ(s.DataMemo().Lines(),
              std::vector<std::string>{
                  "a.ZB3  Times are in sequence.    ON minutes with no clicks = \t2"});
    EXPECT_EQ(ReadBytes(path), before);
}

// A step back of more than 0.1 s is an error, also in the file's last minute; a smaller one,
// or one from a click in the minute's last second, is not.
TEST_F(VerifyFile, BackwardStepsAreListedByMinute) {
    TFixtureFile f(ftZB3);
    f.FirstMinute(5000);
    f.Minute(OnMinute()).Click(ClickAt(500'000)).Click(ClickAt(480'001)); // 99,999 ticks: no
    f.Minute(OnMinute()).Click(ClickAt(11'900'000)).Click(ClickAt(100));  // late: no
    f.Minute(OnMinute()).Click(ClickAt(600'000)).Click(ClickAt(100'000)).Click(ClickAt(50'000));
    const std::string path = Write(f.End(), "a.ZB3");
    Open(path);
    const TVerifyResult r = VerifyBtnClick(s, ui, c);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Errors, 2);
    const std::vector<std::string>& lines = s.DataMemo().Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Nerrors\tErrorTime\tError_ms");
    // The first error's time; the last step's size: 600,000 - 50,000 ticks.
    EXPECT_EQ(lines[1], "2\t" + FullTimeText(TRecTime{5002, 100'000}, true) + "\t2750\t");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "a.ZB3  N of times sequence errors = 2    ON minutes with no clicks = \t0");
}

} // namespace
} // namespace zebo::test
