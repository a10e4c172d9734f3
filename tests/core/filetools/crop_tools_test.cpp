/*
 * Tests the crop tools: finding the neighbours of a file in a numbered series, making copies cut
 * to slot 1's time span, and auto crop in both its modes. In copy mode, auto crop writes a new
 * file that starts after a settling delay. In whole-day mode it rewrites the source's stored
 * endpoints in place. The results are read back from header words 256/260 (the copy's span) and
 * 272/276 (the stored endpoints), from the data memo's tab-separated lines, and from the recording
 * UI.
 */
#include "copy_test_support.h"

#include "core/filetools/crop_tools.h"
#include "core/shell/file_system.h"

namespace zebo::test {
namespace {

using CropTools = CopyToolsTest;

// Neighbours are found only when a file whose two-digit number is one higher or one lower actually
// exists on disk.
TEST_F(CropTools, NeighboursInANumberedSeries) {
    for (const char* n : {"dep file01.ZB1", "dep file02.ZB1", "dep file09.ZB1", "dep file10.ZB1",
                          "dep file99.ZB1", "other.ZB1"})
        WriteBytes(dir.File(n), {0});
    struct TCase {
        const char* name;
        const char* previous;
        const char* next;
    };
    for (const TCase k : {TCase{"dep file01.ZB1", "", "dep file02.ZB1"},
                          TCase{"dep file02.ZB1", "dep file01.ZB1", ""},
                          TCase{"dep file10.ZB1", "dep file09.ZB1", ""},
                          TCase{"dep file09.ZB1", "", "dep file10.ZB1"},
                          TCase{"dep file99.ZB1", "", ""}, TCase{"other.ZB1", "", ""}}) {
        // An expected empty name stays empty, rather than being turned into the folder's path.
        const auto full = [&](const char* n) { return *n ? dir.File(n) : std::string(); };
        EXPECT_EQ(GetPreviousFileName(dir.File(k.name)), full(k.previous)) << k.name;
        EXPECT_EQ(GetNextFileName(dir.File(k.name)), full(k.next)) << k.name;
    }
}

TEST_F(CropTools, CropSyncCopiesTheFilesThatCoverSlot1sSpan) {
    const std::string target = Write(NumberedFile(ftZB3, 5000, 100), "target.ZB3");
    // The "wide" file runs from 4990 to 5119, which covers the target's 5000 to 5099, so it is
    // cropped to that span.
    const std::string wide = Write(NumberedFile(ftZB3, 4990, 130), "wide.ZB3");
    // The "late" file starts at 5001, one minute after the target, so it cannot cover the span and
    // is reported as failed.
    const std::string late = Write(NumberedFile(ftZB3, 5001, 130), "late.ZB3");
    Open(target);
    ui.FileChoices = {{wide, late}};
    const TCropRunResult r = SameTimeSpanCopiesBtnClick(s, ui, c);
    EXPECT_EQ(r.Done, 1);
    EXPECT_EQ(r.Failed, 1);
    ASSERT_EQ(r.Made.size(), 1u);
    const std::vector<uint8_t> copy = ReadBytes(r.Made[0]);
    EXPECT_EQ(BE32At(copy, 256), 5000u);
    EXPECT_EQ(BE32At(copy, 260), 5099u);
    EXPECT_EQ(
        s.DataMemo().Lines(),
        std::vector<std::string>{"late.ZB3starts later or ends earlier than target time span"});
    EXPECT_TRUE(ui.WasShown("BUT .....  some Files could not be processed"));
    EXPECT_EQ(ui.DialogTitles.back(), "Open ZB3 files to copy");
    // Slot 1 is closed by the time the run ends.
    EXPECT_FALSE(s.Fs[1].Open);
    EXPECT_FALSE(s.BatchRunning);
    EXPECT_EQ(s.FileControls.ProgressLbl, "Completed");
}

// Auto crop with 30 settling minutes on a file ON throughout: the copy starts 30 minutes late
// and ends 30 minutes early; the source keeps the endpoints its user saved.
TEST_F(CropTools, AutoCropCopiesTheSettledSpanAndLeavesTheSource) {
    // Minutes 6000 to 6299 are ON, and the user-saved endpoints 6100 and 6200 are set inside that
    // span.
    TFixtureFile f = NumberedFile(ftZB1, 6000, 300);
    f.Header().SetU32(272, 6100);
    f.Header().SetU32(276, 6200);
    const std::string path = Write(f, "dep.ZB1");
    const std::vector<uint8_t> before = ReadBytes(path);
    c.AutoCropDelayEditText = "30";
    const TCropRunResult r = AutoCropFiles(s, ui, c, {path}, true);
    ASSERT_EQ(r.Made.size(), 1u);
    const std::vector<uint8_t> copy = ReadBytes(r.Made[0]);
    EXPECT_EQ(BE32At(copy, 256), 6030u);
    // Copy mode ignores the saved endpoints. The copy starts at 6000 + 30 = 6030 and ends at 6299
    // - 30 = 6269, so 300 minutes become 240.
    EXPECT_EQ(BE32At(copy, 260), 6269u);
    ASSERT_EQ(s.DataMemo().Lines().size(), 2u);
    EXPECT_EQ(s.DataMemo().Lines()[0],
              "File\tStart delay m\tEnd advance m\told duration\tnew duration");
    EXPECT_EQ(s.DataMemo().Lines()[1],
              "dep.ZB1\t30\t30\t" + DurationText(300) + "\t" + DurationText(240));
    // Copy mode writes only the new file and leaves the source untouched.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(ui.ShownContaining("saved."));
    EXPECT_EQ(s.Filters.BigLblCaption, "Auto-crop completed");
}

TEST_F(CropTools, AutoCropWithoutASettledRunMakesNoCopy) {
    TFixtureFile f(ftZB1);
    f.FirstMinute(6000);
    // Every 20th minute is OFF, so no ON run is longer than 19 minutes and none reaches the
    // 30-minute settling delay.
    for (int k = 0; k < 200; ++k) f.Minute(k % 20 == 19 ? OffMinute() : OnMinute());
    const std::string path = Write(f.End(), "dep.ZB1");
    c.AutoCropDelayEditText = "30";
    const TCropRunResult r = AutoCropFiles(s, ui, c, {path}, true);
    EXPECT_TRUE(r.Made.empty());
    EXPECT_EQ(s.DataMemo().Lines().back(),
              "dep.ZB1\t\t\t" + DurationText(200) + "\t\tAUTO-CROP not possible");
}

// Logged from 13:00 on day 1 to 09:00 on day 5, ON throughout: the stored endpoints become
// midnight of day 2 and one minute before midnight of day 5.
TEST_F(CropTools, WholeDayModeStoresMidnightEndpoints) {
    // A whole multiple of kMinutesPerDay makes day1 fall exactly on a midnight.
    const int64_t day1 = 41'700 * int64_t{kMinutesPerDay};
    const int64_t first = day1 + 13 * 60;
    const int64_t last = day1 + 4 * kMinutesPerDay + 9 * 60;
    TFixtureFile f(ftZB1);
    f.FirstMinute(first);
    for (int64_t m = first; m <= last; ++m) f.Minute(OnMinute());
    const std::string path = Write(f.End(), "dep.ZB1");
    // Passing false selects whole-day mode, which rewrites the source's endpoints instead of
    // making a copy.
    const TCropRunResult r = AutoCropFiles(s, ui, c, {path}, false);
    EXPECT_EQ(r.Done, 1);
    const std::vector<uint8_t> after = ReadBytes(path);
    // The start at 13:00 on day 1 moves forward to the next midnight. The end at 09:00 on day 5
    // moves back to the last minute before that day's midnight.
    EXPECT_EQ(BE32At(after, 272), day1 + kMinutesPerDay);
    EXPECT_EQ(BE32At(after, 276), day1 + 4 * kMinutesPerDay - 1);
    const std::string line = s.DataMemo().Lines().back();
    // In whole-day mode the memo line ends with a "Y" column and begins with the name and the new
    // start minute.
    EXPECT_EQ(line.substr(line.size() - 2), "\tY") << line;
    EXPECT_EQ(line.rfind("dep.ZB1\t" + std::to_string(day1 + kMinutesPerDay) + "\t", 0), 0u);
}

// With an earlier file of the series on disk the start stays at the first minute: the day
// goes on from the file before.
TEST_F(CropTools, WholeDayModeKeepsTheStartAfterAPreviousFile) {
    const int64_t day1 = 41'700 * int64_t{kMinutesPerDay};
    const int64_t first = day1 + 13 * 60;
    TFixtureFile f(ftZB1);
    f.FirstMinute(first);
    for (int64_t m = first; m < first + 3 * kMinutesPerDay; ++m) f.Minute(OnMinute());
    // Because file01 exists, "dep file02" has a previous file in its series.
    WriteBytes(dir.File("dep file01.ZB1"), {0});
    const std::string path = Write(f.End(), "dep file02.ZB1");
    AutoCropFiles(s, ui, c, {path}, false);
    const std::vector<uint8_t> after = ReadBytes(path);
    EXPECT_EQ(BE32At(after, 272), first);
    // The last minute is first + 3 days - 1, which is 12:59 on day 4. The end moves back to day1 +
    // 3 days - 1, while the start is kept as it was.
    EXPECT_EQ(BE32At(after, 276), day1 + 3 * kMinutesPerDay - 1);
}

TEST_F(CropTools, AutoCropAsksTheModeAndTheFiles) {
    const std::string path = Write(NumberedFile(ftZB1, 6000, 300), "dep.ZB1");
    // The Yes answer picks cropped copies. The No answer is taken by the second question.
    ui.Answers = {TAnswer::Yes, TAnswer::No};
    ui.FileChoices = {{path}};
    c.AutoCropDelayEditText = "";
    const TCropRunResult r = AutoCropBtnClick(s, ui, c);
    ASSERT_EQ(ui.Questions.size(), 2u);
    EXPECT_EQ(ui.Questions[0],
              "Do you wish to:  Make cropped copies of the files (Yes),  \r\nor\r\n "
              "Set whole-day end times in each file (No)?");
    EXPECT_EQ(ui.DialogTitles, std::vector<std::string>{"Select ZB1 files"});
    // An empty delay box counts as 10 minutes.
    ASSERT_EQ(r.Made.size(), 1u);
    // The empty delay box gives a copy that starts 10 minutes after 6000.
    EXPECT_EQ(BE32At(ReadBytes(r.Made[0]), 256), 6010u);

    ui.Answers = {TAnswer::Yes, TAnswer::No};
    // No file choice is queued for this second run, so it makes no copy and reports that no files
    // were selected.
    EXPECT_TRUE(AutoCropBtnClick(s, ui, c).Made.empty());
    EXPECT_TRUE(ui.WasShown("No Files selected"));
}

} // namespace
} // namespace zebo::test
