/*
 * Checks the results list commands: saving it through the fake ui's save dialog, copying or
 * cutting it to the fake host's clipboard, clearing it, and adding the time or a file name under a
 * press. Each test starts from the two results "a\tb" and "c" added in SetUp, with the results
 * counted as unsaved. The tests then follow ResultsUnsaved and DataMemo through each command.
 */
#include "display_test_support.h"

#include "core/display/results_commands.h"
#include "core/display/time_text.h"

#include "core/shell/file_system.h"

#include <fstream>
#include <sstream>

namespace zebo {
namespace {

using test::At;
using test::DisplayTest;
using test::MinutesWithClicks;

std::string ReadText(const std::string& path) {
    // Reads in binary mode so the CRLF line endings written by the save reach the comparison
    // unchanged.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ResultsTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        s.AddResult("a\tb");
        s.AddResult("c");
    }
};

TEST_F(ResultsTest, SaveWritesEveryLineAndClearsTheUnsavedFlag) {
    const std::string path = dir.File("results.txt");
    // A file already at the path is replaced whole, and every line, the last included, ends in
    // CRLF.
    ASSERT_TRUE(WriteWholeFile(path, "an older file of that name\r\n").Ok());
    ui.SaveChoices.push_back(path);
    EXPECT_EQ(SaveResultsAsFileBtnClick(s, ui), TSaveResults::Saved);
    EXPECT_EQ(ReadText(path), "a\tb\r\nc\r\n");
    EXPECT_FALSE(s.ResultsUnsaved);
    EXPECT_EQ(ui.SaveDialogTitles, std::vector<std::string>{"Save RESULTS text to file"});
    EXPECT_TRUE(ui.Shown.empty());
    // Nothing is left beside it under a temporary name.
    EXPECT_EQ(GetAllFilePathsInSubDirsFromDir(dir.Path(), {}).size(), 1u);
}

TEST_F(ResultsTest, CancelledDialogSaysNothingAndKeepsTheResultsUnsaved) {
    // With no save choice queued, the fake dialog is cancelled.
    EXPECT_EQ(SaveResultsAsFileBtnClick(s, ui), TSaveResults::Cancelled);
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_TRUE(s.ResultsUnsaved);
    EXPECT_EQ(s.DataMemo().Count(), 2u);
}

TEST_F(ResultsTest, FileThatCannotBeWrittenIsReportedAndTheListKept) {
    const std::string path = dir.File("no such folder/results.txt");
    ui.SaveChoices.push_back(path);
    // The missing folder makes the write fail. The report is a 30,000 ms timed message starting
    // with the path, and no file is left behind.
    EXPECT_EQ(SaveResultsAsFileBtnClick(s, ui), TSaveResults::Failed);
    ASSERT_EQ(ui.Timed.size(), 1u);
    EXPECT_EQ(ui.Timed[0].Ms, 30'000);
    EXPECT_EQ(ui.Timed[0].Text.rfind("Failed to create file " + path, 0), 0u);
    EXPECT_TRUE(s.ResultsUnsaved);
    EXPECT_EQ(s.DataMemo().Count(), 2u);
    EXPECT_FALSE(FileExists(path));
}

TEST_F(ResultsTest, CopyCutAndClear) {
    CopyDataMemoBtnClick(s, host, false);
    // Copying joins the lines with \n and no trailing break, and clears ResultsUnsaved.
    EXPECT_EQ(host.Clipboard, std::vector<std::string>{"a\tb\nc"});
    EXPECT_EQ(s.DataMemo().Count(), 2u);
    EXPECT_FALSE(s.ResultsUnsaved);

    s.AddResult("d");
    CopyDataMemoBtnClick(s, host, true);
    EXPECT_EQ(host.Clipboard.back(), "a\tb\nc\nd");
    EXPECT_TRUE(s.DataMemo().Empty());
    EXPECT_FALSE(s.ResultsUnsaved);

    s.AddResult("e");
    ClearJotterBtnClick(s);
    EXPECT_TRUE(s.DataMemo().Empty());
    EXPECT_FALSE(s.ResultsUnsaved);
}

TEST_F(ResultsTest, TimeAndFileNameAtThePress) {
    OpenFile(MinutesWithClicks(3, {1000}), "one.ZB1");
    StartBtnClick(c, TStartSender::StartBtn); // td100Ms from minute 0
    ClearJotterBtnClick(s);
    // 50 pixels at td100Ms is 1,000,000 ticks. The jotter line starts with an apostrophe and ends
    // in two tabs.
    PutTimeIntoJotterClick(s, g().DisplayLeft + 50, true);
    EXPECT_EQ(s.DataMemo().Lines().back(), "'" + FullTimeText(At(0, 1'000'000)) + "\t\t");

    s.ResultsUnsaved = false;
    s.AdminMode = true;
    // Five pixels above band 1's zero line lies in that band, so its file name is added; here,
    // with AdminMode set, the name also reaches the clipboard.
    PasteFileNameClick(s, host, g().Band[1].YOffset - 5);
    EXPECT_EQ(s.DataMemo().Lines().back(), "one.ZB1");
    EXPECT_EQ(host.Clipboard.back(), Fs(1).Name);

    // Above every band nothing is added, yet the results count as unsaved.
    s.AdminMode = false;
    ClearJotterBtnClick(s);
    const size_t clips = host.Clipboard.size();
    PasteFileNameClick(s, host, 90);
    EXPECT_TRUE(s.DataMemo().Empty());
    EXPECT_TRUE(s.ResultsUnsaved);
    EXPECT_EQ(host.Clipboard.size(), clips);
}

} // namespace
} // namespace zebo
