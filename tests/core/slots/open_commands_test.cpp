/*
 * Tests the commands that open and close data files in the session's numbered slots, driving them
 * through a recording UI that supplies file choices and answers and keeps every message shown.
 * Each test makes small fixture files of two empty minutes in a temporary folder with Make. It
 * then checks the slot names, the file-control captions and flags, and the messages shown. The
 * pair command puts a ZB1 in slot 1 and its ZB3 in slot 2. The open button fills slots 1 to 3, and
 * a further file closes slot 1 to make room. The filters are started in SetUp, before any file is
 * opened.
 */
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::TFixtureFile;

class OpenCommandsTest : public ::testing::Test {
protected:
    // Starts the session's filters before each test; CloseOneFileAsksForARedraw later reads their
    // redraw count.
    void SetUp() override { StartUpFilters(s); }

    // Writes two empty minutes and the end marker under the given name. The layout follows the
    // extension, so c.ZB2 is written as ZB2, and a name that gives ftUnknown is written as ZB1.
    std::string Make(const std::string& name) {
        const TFileType type = FileTypeFromPath(name);
        TFixtureFile f(type == ftUnknown ? ftZB1 : type);
        f.Minute().Minute().End();
        const std::string path = dir.File(name);
        f.Write(path);
        return path;
    }
    // s.Fs is indexed directly by slot number, so slot 1 is s.Fs[1].
    const TFileRec& Fs(int n) const { return s.Fs[static_cast<size_t>(n)]; }

    test::TTempDir dir;
    Session s;
    test::TRecordingUi ui;
};

TEST_F(OpenCommandsTest, FileSetOpensTheZB1AndZB3FilesTogether) {
    const std::string zb1 = Make("x.ZB1");
    const std::string zb3 = Make("x.ZB3");
    // The dialog hands back only the ZB3; the pair command finds x.ZB1 beside it and puts it in
    // slot 1.
    ui.FileChoices.push_back({zb3});
    EXPECT_TRUE(OpenFileSetBtnClick(s, ui));
    EXPECT_EQ(ui.DialogTitles, std::vector<std::string>{"Open Zebo data file pair"});
    EXPECT_EQ(Fs(1).Name, zb1);
    EXPECT_EQ(Fs(2).Name, zb3);
    EXPECT_TRUE(s.FileControls.SkipOn[2].Checked);
    EXPECT_EQ(s.FileControls.SkipOn[2].Caption, "Skip on x.ZB3");
    // With the pair open, SeekFile and the MinNToShow edit both point at slot 2, the ZB3's slot.
    EXPECT_EQ(s.SeekFile, 2);
    EXPECT_EQ(s.FileControls.MinNToShowEditText, "2");
    EXPECT_EQ(s.FileControls.AppendBtnCaption, "(join ZB3 files)");
    EXPECT_TRUE(ui.Shown.empty());

    // Choosing the pair again closes both first.
    EXPECT_TRUE(OpenFileSet(s, ui, zb1));
    EXPECT_EQ(s.OpenFileCount, 2);
    EXPECT_EQ(Fs(2).Name, zb3);
}

TEST_F(OpenCommandsTest, ZB3WithoutItsZB1GoesIntoSlot1) {
    const std::string zb3 = Make("y.ZB3");
    EXPECT_TRUE(OpenFileSet(s, ui, zb3));
    // The missing partner is named by its full path, with the ZB1 extension in place of ZB3.
    EXPECT_TRUE(ui.WasShown(dir.File("y.ZB1") + " not found."));
    EXPECT_EQ(Fs(1).Name, zb3);
    EXPECT_FALSE(Fs(2).Open);
    EXPECT_EQ(s.SeekFile, 1);
    EXPECT_EQ(s.FileControls.AppendBtnCaption, "Join ZB3 files");
}

TEST_F(OpenCommandsTest, ZB1WithoutItsZB3SaysHowToMakeIt) {
    const std::string zb1 = Make("z.ZB1");
    EXPECT_TRUE(OpenFileSet(s, ui, zb1));
    EXPECT_TRUE(ui.WasShown(
        ".ZB3 file not found. You can create it by processing the .ZB1 file via the Trains page"));
    EXPECT_EQ(s.OpenFileCount, 1);
    // The ZB1 is open, but with no ZB3 beside it SeekFile stays 0.
    EXPECT_EQ(s.SeekFile, 0);
}

TEST_F(OpenCommandsTest, FileSetRefusesOtherFiles) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.DEK", "This is an SDcard file that can be read using from the 'Get Zebo data' page"},
        {"a.KVx", "This is a KLAV file that can be read using KLAV.exe"},
        {"a.txt", "This is not a Zebo data file"},
    };
    for (const auto& [name, text] : cases) {
        // None of these paths is created on disk, so each one is refused by its name alone.
        EXPECT_FALSE(OpenFileSet(s, ui, dir.File(name))) << name;
        EXPECT_EQ(ui.Shown.back(), text) << name;
    }
    // No FileChoices were queued, so the dialog returns an empty choice.
    EXPECT_FALSE(OpenFileSetBtnClick(s, ui)); // nothing chosen
    EXPECT_EQ(ui.Shown.back(), "No file selected            ");
}

TEST_F(OpenCommandsTest, SelectionIsKeptOnlyWhenTheUserSaysSo) {
    const std::string zb1 = Make("x.ZB1");
    // The question is asked on each open while SelectionInForce is set: Yes keeps the selection
    // and No clears it.
    for (TAnswer answer : {TAnswer::Yes, TAnswer::No}) {
        s.SelectionInForce = true;
        ui.Answers.push_back(answer);
        EXPECT_TRUE(OpenFileSet(s, ui, zb1));
        EXPECT_EQ(s.SelectionInForce, answer == TAnswer::Yes);
    }
    EXPECT_EQ(ui.Questions.size(), 2u);
    EXPECT_EQ(ui.Questions[0], "Do you wish to continue with the present time selection?\r\nNO "
                               "will show the whole duration of open files");
}

TEST_F(OpenCommandsTest, OpenButtonFillsFreeSlotsAndMakesRoomForAFourthFile) {
    const std::string a = Make("a.ZB1"), b = Make("b.ZB3"), c = Make("c.ZB2"), d = Make("d.ZB1");
    ui.FileChoices.push_back({a, b, c, d}); // one more than fits
    EXPECT_TRUE(OpenBtnClick(s, ui));
    EXPECT_EQ(ui.DialogTitles, std::vector<std::string>{"Open Zebo data file"});
    EXPECT_EQ(Fs(1).Name, a);
    EXPECT_EQ(Fs(2).Name, b);
    EXPECT_EQ(Fs(3).Name, c);
    // Once the three slots are full, the open button is disabled.
    EXPECT_EQ(s.FileControls.OpenBtnCaption, "Open file");
    EXPECT_FALSE(s.FileControls.OpenBtnEnabled);

    // With every slot taken, a further file closes slot 1 and takes its place while the other
    // slots keep their files. The notice stays up for 10,000 ms.
    EXPECT_TRUE(OpenChosenFiles(s, ui, {d}));
    EXPECT_EQ(ui.Timed.front().Text, "No slot free for another file.  Closing File1");
    EXPECT_EQ(ui.Timed.front().Ms, 10'000);
    EXPECT_EQ(Fs(1).Name, d);
    EXPECT_EQ(Fs(2).Name, b);
}

TEST_F(OpenCommandsTest, OpenButtonWarnsAboutFilesOfOtherKinds) {
    const std::string zb1 = Make("a.ZB1");
    // Only the DEK file's message is shown, because the ZB1 after it in the list is never reached.
    EXPECT_FALSE(OpenChosenFiles(s, ui, {dir.File("DATA0.DEK"), zb1}));
    EXPECT_EQ(ui.Shown,
              std::vector<std::string>{
                  "This is an SDcard file that can be read using from the 'Get Zebo data' page"});
    EXPECT_EQ(s.OpenFileCount, 0); // the loop ends there

    ui.Shown.clear();
    // A 400-byte file of zeros with an unknown extension is tried anyway and then refused by its
    // content, which gives two messages.
    test::WriteBytes(dir.File("a.abc"), std::vector<uint8_t>(400, 0));
    EXPECT_FALSE(OpenChosenFiles(s, ui, {dir.File("a.abc")}));
    EXPECT_EQ(ui.Shown,
              (std::vector<std::string>{"This may not be Zebo file, but let's see what happens",
                                        "File type not recognised "}));
}

TEST_F(OpenCommandsTest, CloseOneFileAsksForARedraw) {
    ASSERT_TRUE(OpenChosenFiles(s, ui, {Make("a.ZB1"), Make("b.ZB1")}));
    // CloseOneFileClick closes one slot by its number and asks the filters for a single redraw.
    // CloseAllFilesBtnClick then empties every slot.
    CloseOneFileClick(s, ui, 1);
    EXPECT_FALSE(Fs(1).Open);
    EXPECT_TRUE(Fs(2).Open);
    EXPECT_EQ(s.Filters.RedrawRequests, 1);
    CloseAllFilesBtnClick(s, ui);
    EXPECT_EQ(s.OpenFileCount, 0);
}

} // namespace
} // namespace zebo
