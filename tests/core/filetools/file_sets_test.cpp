/*
 * Tests renaming and deleting file sets: the ZB1, ZB2 and ZB3 data files that share one base name,
 * together with their z1m, z2m and z3m maps. The fixture adds MakeSet and Exists to FileToolsTest.
 * Each test drives a button handler through the recording UI's queued answers and save choices,
 * then checks which names exist in the folder and what bytes they hold.
 */
#include "core/filetools/file_sets.h"

#include "filetools_test_support.h"

#include "core/shell/file_system.h"

#include <filesystem>

namespace zebo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

class FileSetsTest : public test::FileToolsTest {
protected:
    // A set of three data files and their three maps (a map's bytes name it).
    void MakeSet(const std::string& base) {
        for (const char* ext : {".ZB1", ".ZB2", ".ZB3"}) Make(base + ext, 1000, 2);
        // Each map's second byte is the digit in its extension ('1', '2' or '3'), so a moved map
        // can be checked by its contents.
        for (const char* ext : {".z1m", ".z2m", ".z3m"})
            WriteBytes(dir.File(base + ext), {'m', static_cast<uint8_t>(ext[2])});
    }
    // Names are looked up relative to the test's folder.
    bool Exists(const std::string& name) { return FileExists(dir.File(name)); }
};

TEST_F(FileSetsTest, RenamingFromTheUploadBoxesMovesTheWholeSetAndItsMaps) {
    const std::string base = "Bay 2015 6 1 Zebo1234 file01";
    MakeSet(base);
    const std::vector<uint8_t> zb2 = ReadBytes(dir.File(base + ".ZB2"));
    ASSERT_TRUE(Open(dir.File(base + ".ZB1"), 1));
    ui.Answers = {TAnswer::Yes, TAnswer::Yes};
    // The place and date replace the front of the name, and the "Zebo1234 file01" tail is kept.
    EXPECT_TRUE(RenameBtnClick(s, ui, {"Cove", "2016", "02", "03"}));
    const std::string newBase = "Cove 2016 02 03 Zebo1234 file01";
    ASSERT_EQ(ui.Questions.size(), 2u);
    // The second question shows the full new base name before anything is moved.
    EXPECT_EQ(ui.Questions[1], "The file name will be  " + dir.File(newBase) + " OK?");
    // The slots are closed so that the open files can be renamed.
    EXPECT_EQ(s.OpenFileCount, 0);
    for (const char* ext : {".ZB1", ".ZB2", ".ZB3", ".z1m", ".z2m", ".z3m"}) {
        EXPECT_FALSE(Exists(base + ext)) << ext;
        EXPECT_TRUE(Exists(newBase + ext)) << ext;
    }
    // Moving a file keeps its bytes.
    EXPECT_EQ(ReadBytes(dir.File(newBase + ".ZB2")), zb2);
    EXPECT_EQ(ReadBytes(dir.File(newBase + ".z3m")), (std::vector<uint8_t>{'m', '3'}));
    EXPECT_TRUE(ui.WasShown("Saved as " + dir.File(newBase + ".ZB3")));
}

TEST_F(FileSetsTest, AFileThatCannotMoveKeepsItsMapAndTheOthersStillMove) {
    const std::string base = "Bay 2015 6 1 Zebo1234 file01";
    MakeSet(base);
    // A file named New.ZB2 already exists where the set's ZB2 would move, so that one move fails.
    Make("New.ZB2", 2000, 1); // in the way
    const std::vector<uint8_t> inTheWay = ReadBytes(dir.File("New.ZB2"));
    ASSERT_TRUE(Open(dir.File(base + ".ZB3"), 2));
    // With slot 1 empty, no questions are asked, and the new base name comes from this save
    // choice.
    ui.SaveChoices.push_back(dir.File("New.ZB1"));
    EXPECT_FALSE(RenameBtnClick(s, ui, {}));
    EXPECT_TRUE(ui.Questions.empty()); // slot 1 is empty: the name is chosen
    EXPECT_EQ(ui.SaveDialogTitles, std::vector<std::string>{"Save " + base + ".ZB3 as .."});
    EXPECT_TRUE(ui.WasShown("FAILED to rename .ZB2. \r\nNo change made"));
    // The file that was in the way is not overwritten.
    EXPECT_EQ(ReadBytes(dir.File("New.ZB2")), inTheWay);
    EXPECT_TRUE(Exists(base + ".ZB2"));
    // The map stays with the data it maps.
    EXPECT_TRUE(Exists(base + ".z2m"));
    // A map moves only when the data file it maps has moved.
    EXPECT_FALSE(Exists("New.z2m"));
    for (const char* ext : {".ZB1", ".ZB3", ".z1m", ".z3m"})
        EXPECT_TRUE(Exists("New" + std::string(ext))) << ext;
}

TEST_F(FileSetsTest, APlaceThatCannotBeAFileNameIsRefused) {
    const std::string base = "Bay 2015 6 1 Zebo1234 file01";
    MakeSet(base);
    // A slash, a colon, a backslash and a tab are each refused as part of a place name.
    for (const std::string place : {"Cove/North", "a:b", "Cove\\x", "ta\tb"}) {
        ASSERT_TRUE(Open(dir.File(base + ".ZB1"), 1));
        // Shown messages are cleared so that the single-message check below counts only this case.
        ui.Shown.clear();
        ui.Answers = {TAnswer::Yes, TAnswer::Yes};
        EXPECT_FALSE(RenameBtnClick(s, ui, {place, "2016", "02", "03"})) << place;
        ASSERT_EQ(ui.Shown.size(), 1u) << place;
        EXPECT_NE(ui.Shown[0].find("The place name cannot hold"), std::string::npos) << place;
        EXPECT_TRUE(Exists(base + ".ZB1"));
        // Each case closes the slots so that the next one can open slot 1 again.
        CloseAllSlots(s, ui);
    }
    // The six files of the set are still the only entries in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              6);
}

TEST_F(FileSetsTest, ANameWithoutAZeboTailIsLeftToTheUser) {
    Make("plain.ZB1", 1000, 2);
    ASSERT_TRUE(Open(dir.File("plain.ZB1"), 1));
    ui.Answers = {TAnswer::Yes};
    // "plain" has no Zebo tail, so the handler gives up and asks the user to rename it by hand.
    EXPECT_FALSE(RenameBtnClick(s, ui, {"Cove", "2016", "02", "03"}));
    EXPECT_TRUE(ui.WasShown("Cannot change name correctly. Please do this yourself"));
    EXPECT_TRUE(Exists("plain.ZB1"));
    EXPECT_EQ(ZeboNameTail("x Zebo12 f"), std::nullopt); // 10 characters: too short
    EXPECT_EQ(ZeboNameTail("Bay 2015 6 1 Zebo1234 file01"), "Zebo1234 file01");
}

TEST_F(FileSetsTest, RenamingOneFileTakesItsOwnMap) {
    MakeSet("x");
    ASSERT_TRUE(Open(dir.File("x.ZB1"), 1));
    ASSERT_TRUE(Open(dir.File("x.ZB3"), 2));
    ui.SaveChoices.push_back(dir.File("y"));
    // The chosen name "y" has no extension, and the file takes its own extension and map
    // extension.
    EXPECT_TRUE(Rename1FileBtnClick(s, ui, 2));
    EXPECT_TRUE(Fs(1).Open);
    EXPECT_FALSE(Fs(2).Open);
    EXPECT_TRUE(Exists("y.ZB3"));
    EXPECT_TRUE(Exists("y.z3m"));
    EXPECT_FALSE(Exists("x.ZB3"));
    // Slot 1's file and its map are left where they were.
    EXPECT_TRUE(Exists("x.z1m"));
    EXPECT_TRUE(ui.WasShown("Saved as " + dir.File("y.ZB3")));

    // Cancelled, or a slot with no file: nothing renamed.
    EXPECT_FALSE(Rename1FileBtnClick(s, ui, 1));
    // Slot 3 holds no file.
    EXPECT_FALSE(Rename1FileBtnClick(s, ui, 3));
    EXPECT_TRUE(Exists("x.ZB1"));
    EXPECT_TRUE(Fs(1).Open);
}

TEST_F(FileSetsTest, DeletingASetRemovesEveryFileOfItsNameOnlyAfterYes) {
    MakeSet("x");
    MakeSet("z");
    ASSERT_TRUE(Open(dir.File("x.ZB3"), 1));
    // Answering No deletes nothing and says so.
    ui.Answers = {TAnswer::No};
    EXPECT_FALSE(DeleteFileBtnClick(s, ui));
    EXPECT_TRUE(ui.WasShown("No files deleted"));
    EXPECT_TRUE(Exists("x.ZB3"));
    ui.Answers = {TAnswer::Yes};
    EXPECT_TRUE(DeleteFileBtnClick(s, ui));
    EXPECT_EQ(ui.Questions.back(),
              "Are you SURE you wish to permanently delete all files in the set '" +
                  dir.File("x.ZB3") + "'\r\nThey will NOT be in the Recycle Bin");
    // Every file of the x set is deleted, and the z set, which has a different base name, is kept.
    for (const char* ext : {".ZB1", ".ZB2", ".ZB3", ".z1m", ".z2m", ".z3m"}) {
        EXPECT_FALSE(Exists("x" + std::string(ext))) << ext;
        EXPECT_TRUE(Exists("z" + std::string(ext))) << ext;
    }
    EXPECT_EQ(s.OpenFileCount, 0);
    // After the deletion no slot holds a file, so the handler reports that none are open.
    EXPECT_FALSE(DeleteFileBtnClick(s, ui));
    EXPECT_TRUE(ui.WasShown("No files Open"));
}

} // namespace
} // namespace zebo
