// In-place edits of ZB3 files from the command line: `zebo-cli edit`.

#include "core/datafiles/click.h"
#include "core/datafiles/records.h"
#include "core/datafiles/repair_journal.h"
#include "core/shell/minute_time.h"

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace zebo {
namespace {

// Minute number that TimeText counts from; it only has to turn into a civil date and time through
// CivilFromMinute, and every time in these tests is built from it.
constexpr int64_t kFirst = 60'000'000;

// Builds one ZB3 click at tick `tick` of its minute for train `train`, with every other field
// fixed, so records differ only in time and train; going by the class comment, 200 000 ticks make
// one second, so 600 000 is 3 s.
TZB3Click Click(uint32_t tick, uint8_t train) {
    TZB3Click c;
    c.Time = tick;
    c.Ncyc = 10;
    c.avF = 130;
    c.MaxPk = 100;
    c.BandN = 1;
    c.NinTrain = 20;
    c.tallModeF = 130;
    c.avPRF = 100; // the start-up filters want a train's rate and level
    c.tavSPL = 50;
    c.Qn = 3;
    c.SpGood = true;
    c.SpClass = spUnClassed; // byte 36 = 0x2B
    c.TrainNumber = train;
    return c;
}

// "YYYY-MM-DD HH:MM:SS" of second `second` of minute `minute` after the first.
std::string TimeText(int minute, int second) {
    // The text is wrapped in single quotes so that it passes through the shell as one argument.
    // Callers cut it by position: substr(0, 18) keeps the quote, the date and "HH:MM:" so that a
    // fractional second such as "02.5'" can be appended, and substr(0, 17) keeps it down to the
    // minute.
    const TCivilDateTime d = CivilFromMinute(kFirst + minute);
    char buf[40];
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", d.Year, d.Month, d.Day,
                  d.Hour, d.Minute, second);
    return buf;
}

// Records: 0 minute; 1 train 7 at 1 s; 2 train 8 at 2 s; 3 train 7 at 3 s; 4 minute; 5 train
// 7 at 1 s.
class CliEdit : public ::testing::Test {
protected:
    // Each test starts from a freshly written file and keeps its bytes in `before`, which every
    // test compares against to prove what changed or that nothing did.
    void SetUp() override {
        TFixtureFile f(ftZB3);
        f.Minute()
            .Click(Click(200'000, 7))
            .Click(Click(400'000, 8))
            .Click(Click(600'000, 7))
            .Minute()
            .Click(Click(200'000, 7))
            .End();
        f.Write(path);
        before = test::ReadBytes(path);
    }
    // Options are pasted into the shell command as they stand, which is why times come quoted from
    // TimeText.
    test::TCliRun Edit(const std::string& options) {
        return test::RunZeboCli("edit " + test::ShellQuoted(path) + " " + options);
    }
    // Offset of byte `byte` of record `record`: records follow a 720-byte header and are 40 bytes
    // each, so At(3, 34) = 720 + 120 + 34 = 874.
    static size_t At(int record, int byte) { return 720 + 40 * record + byte; }

    using TFixtureFile = test::TFixtureFile;
    test::TTempDir d;
    // Initialised from `d`, so `d` must stay declared above it.
    std::string path = d.File("t.ZB3");
    std::vector<uint8_t> before;
};

// Marking from the click at 1 s sets bit 0x80 of byte 34 in records 1 and 3 only. Train 8 in
// record 2 and train 7 in the next minute (record 5) stay as they were, and unmarking clears
// exactly those bits.
TEST_F(CliEdit, MarkThenUnmarkGivesTheFileBackByteForByte) {
    const test::TCliRun mark = Edit("--train 7 --at " + TimeText(0, 1) + " --mark");
    ASSERT_EQ(mark.Status, 0) << mark.Err;
    std::vector<uint8_t> want = before;
    want[At(1, 34)] |= 0x80;
    want[At(3, 34)] |= 0x80;
    EXPECT_EQ(test::ReadBytes(path), want);

    const test::TCliRun unmark = Edit("--train 7 --at " + TimeText(0, 1) + " --unmark");
    ASSERT_EQ(unmark.Status, 0) << unmark.Err;
    EXPECT_EQ(test::ReadBytes(path), before);
}

TEST_F(CliEdit, SpeciesChangePrintsItsLogLineAndCanBeUndone) {
    // From the click at 3 s on: the train's click at 1 s keeps its species.
    const test::TCliRun r =
        Edit("--train 7 --at " + TimeText(0, 2).substr(0, 18) + "02.5' --species Dolphins");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The log gives the date as day/month/year, rebuilt here from the quoted text: positions 1, 6
    // and 9 hold year, month and day, and the eight characters from position 12 hold HH:MM:SS.
    EXPECT_EQ(r.Out, "\tFile\ttime\tOldSpecies\tNewSpecies\tQclass\tTrain ID\n"
                     "Edit:\tt.ZB3\t" +
                         TimeText(0, 3).substr(9, 2) + "/" + TimeText(0, 3).substr(6, 2) + "/" +
                         TimeText(0, 3).substr(1, 4) + " " + TimeText(0, 3).substr(12, 8) +
                         ".\tunclassed \tDolphin\tHi \t7\t\n");
    std::vector<uint8_t> want = before;
    // Only record 3's byte 36 changes, from the 0x2B set in Click to 0x1B; record 5, train 7 in
    // the next minute, is untouched.
    want[At(3, 36)] = 0x1B;
    EXPECT_EQ(test::ReadBytes(path), want);

    // Undo must restore every byte, so the edit has to be recorded where repair --undo finds it.
    const test::TCliRun undo = test::RunZeboCli("repair --undo " + test::ShellQuoted(path));
    ASSERT_EQ(undo.Status, 0) << undo.Err;
    EXPECT_EQ(test::ReadBytes(path), before);
}

// Refusals by the tool exit 1 and bad command lines exit 2; in both cases nothing may go to
// standard output and the file must stay byte for byte as written.
TEST_F(CliEdit, RefusalsExit1AndUsageErrorsExit2LeavingTheFile) {
    struct TCase {
        std::string Options;
        int Status;
        std::string ErrPart;
    };
    // A time at second 0 lands on the minute record rather than on a click; train 4 lies below the
    // allowed 5 to 127; "orca" is refused though "Dolphins" is accepted above.
    const TCase cases[] = {
        // The click found belongs to train 8.
        {"--train 7 --at " + TimeText(0, 2).substr(0, 18) + "01.5' --delete", 1, "train 8"},
        {"--train 7 --at " + TimeText(0, 0) + " --mark", 1,
         "Start of minute found.  No change made"},
        {"--train 7 --at " + TimeText(0, 0) + " --mark --delete", 2, "one edit"},
        {"--train 4 --at " + TimeText(0, 0) + " --mark", 2, "5 to 127"},
        {"--train 7 --mark", 2, "--at"},
        {"--train 7 --at " + TimeText(0, 0) + " --species orca", 2, "unknown species"},
        {"--clear-marks --quality Hi", 2, "filter options"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Options);
        const test::TCliRun r = Edit(c.Options);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_NE(r.Err.find(c.ErrPart), std::string::npos) << r.Err;
        EXPECT_TRUE(r.Out.empty()) << r.Out;
        EXPECT_EQ(test::ReadBytes(path), before);
    }
}

TEST_F(CliEdit, ReadOnlyFileIsRefused) {
    // Only the owner's read bit is left; the tool must refuse with exit 1 and leave the bytes as
    // they were.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const test::TCliRun r = Edit("--train 7 --at " + TimeText(0, 1) + " --mark");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("read-only"), std::string::npos) << r.Err;
    EXPECT_EQ(test::ReadBytes(path), before);
}

TEST_F(CliEdit, WholeFileToolsPrintWhatTheyChanged) {
    // Marking every click that passes the species filter sets bit 0x80 in all four clicks, records
    // 1, 2, 3 and 5, across both trains and both minutes.
    ASSERT_EQ(Edit("--mark-passing --species unclassed").Status, 0);
    std::vector<uint8_t> marked = before;
    for (int i : {1, 2, 3, 5}) marked[At(i, 34)] |= 0x80;
    EXPECT_EQ(test::ReadBytes(path), marked);

    const test::TCliRun clear = Edit("--clear-marks");
    ASSERT_EQ(clear.Status, 0) << clear.Err;
    // Clearing reports the four marks it removed and gives back the original bytes.
    EXPECT_EQ(clear.Out, "t.ZB3\tmarks cleared\t4\n");
    EXPECT_EQ(test::ReadBytes(path), before);

    const test::TCliRun minute =
        Edit("--minute " + TimeText(1, 0).substr(0, 17) + "' --mark-minute --species unclassed");
    ASSERT_EQ(minute.Status, 0) << minute.Err;
    std::vector<uint8_t> want = before;
    want[At(5, 34)] |= 0x80;
    // The records only: seeking past the first minute maps the file, which may correct the
    // header's counts.
    const std::vector<uint8_t> now = test::ReadBytes(path);
    // The sizes must match first, since std::equal with three iterators reads `want` as far as
    // `now` goes.
    ASSERT_EQ(now.size(), want.size());
    EXPECT_TRUE(std::equal(now.begin() + 720, now.end(), want.begin() + 720));
}

} // namespace
} // namespace zebo
