/*
 * Exercises the part-copy and edit-copy tools on fixture files written to the test's temporary
 * folder. Each test writes a NumberedFile, opens it into a session slot, sets a minute range, then
 * calls ShortCopyBtnClick or the edit-copy entry points. It checks the made files' header words
 * and body bytes, the messages and questions the recording UI saw, and which files exist
 * afterwards. An injected write fault and a UI that presses STOP check that a copy that does not
 * finish leaves neither the copy nor its temporary file.
 */
#include "copy_test_support.h"

#include "core/datafiles/minute_map_file.h"
#include "core/filetools/copy_output.h"
#include "core/shell/file_system.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace zebo::test {
namespace {

using CopyTools = CopyToolsTest;

TEST_F(CopyTools, PartCopyHoldsTheRangeWholeWithItsSpanInTheHeader) {
    // Minutes 50 to 249 are ON, and each holds one click that marks which minute it is, so the
    // copied body can be matched record by record.
    const TFixtureFile f = NumberedFile(ftZB1, 50, 200);
    const std::string path = Write(f, "dep file01.ZB1");
    const std::vector<uint8_t> before = ReadBytes(path);
    Open(path);
    // The range is 60 minutes, well inside the file, so it can be copied.
    Range(100, 159);
    const TCopyRunResult r = ShortCopyBtnClick(s, ui, c);
    ASSERT_TRUE(r.Ok()) << r.Why;
    ASSERT_EQ(r.Made.size(), 1u);
    // The 60-minute span becomes "1h", and it is put between the source's base name and its
    // extension.
    EXPECT_EQ(r.Made[0], dir.File("dep file01 PART 1h .ZB1"));
    CloseAllSlots(s, ui);

    const std::vector<uint8_t> copy = ReadBytes(r.Made[0]);
    // Both word pairs, 256/260 and 272/276, hold the range's first and last minute.
    EXPECT_EQ(BE32At(copy, 256), 100u);
    EXPECT_EQ(BE32At(copy, 260), 159u);
    EXPECT_EQ(BE32At(copy, 272), 100u);
    EXPECT_EQ(BE32At(copy, 276), 159u);
    // NumberedFile set the word at 128 to the minute count (200), but the copy holds 0 there.
    EXPECT_EQ(BE32At(copy, 128), 0u);
    // Header bytes outside the span fields are the source's.
    for (size_t b : {0u, 1u, 5u, 164u, 200u, 264u, 340u}) EXPECT_EQ(copy[b], before[b]) << b;
    // Minute 100's record first, minute 159's click last, then the end marker.
    const std::vector<uint8_t> body(before.begin() + static_cast<ptrdiff_t>(MinutePos(f, 50)),
                                    before.begin() + static_cast<ptrdiff_t>(MinutePos(f, 110)));
    // MinutePos counts from the file's first minute, 50, so indices 50 and 110 bound minutes 100
    // to 159. The copy is a 360-byte header, those 60 minutes of two records each, and a 20-byte
    // end marker.
    ASSERT_EQ(copy.size(), 360 + body.size() + 20);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), copy.begin() + 360));
    EXPECT_TRUE(std::all_of(copy.end() - 20, copy.end(), [](uint8_t b) { return b == 255; }));
    // The copy only reads its source and never rewrites it.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(ui.WasShown("dep file01 PART 1h .ZB1 saved.  Size 1k"));
    // The open dialog's file name is left pointing at the new copy.
    EXPECT_EQ(s.FileControls.OpenDialogFileName, r.Made[0]);
    EXPECT_EQ(c.ShortCopyBtnCaption, "Copy selected time period into new file(s)");

    // The copy opens with the span it says, its last minute's click included.
    Open(r.Made[0]);
    // Reopening the copy reads back the range, which shows that the click in minute 159 was kept.
    EXPECT_EQ(s.Fs[1].FirstLoggedMin, 100);
    EXPECT_EQ(s.Fs[1].LastLoggedMin, 159);
}

TEST_F(CopyTools, ZB3CopyIsMarkedShortenedOnlyWhenShorter) {
    struct TCase {
        int64_t first, last;
        int byte5;
    };
    // The fixture runs from minute 1000 to 1029. Byte 5 stays 0 for the full span and becomes 1
    // when either end is cut by one minute.
    for (const TCase k : {TCase{1000, 1029, 0}, TCase{1000, 1028, 1}, TCase{1001, 1029, 1}}) {
        // Cases 2 and 3 are both 29 minutes long and would get the same copy name. A fresh folder
        // per case keeps an earlier copy from raising the replace question, for which no answer is
        // queued.
        TTempDir d;
        const std::string path = d.File("x.ZB3");
        NumberedFile(ftZB3, 1000, 30).Write(path);
        Open(path);
        Range(k.first, k.last);
        const TCopyRunResult r = ShortCopyBtnClick(s, ui, c);
        // The slots are closed so that the next case can open its file into slot 1 again.
        CloseAllSlots(s, ui);
        ASSERT_EQ(r.Made.size(), 1u) << k.first << " " << k.last;
        EXPECT_EQ(ReadBytes(r.Made[0])[5], k.byte5) << k.first << " " << k.last;
    }
}

TEST_F(CopyTools, RangeOutsideTheFileIsRefusedWithTheFilesSpan) {
    const std::string path = Write(NumberedFile(ftZB1, 5000, 60), "a.ZB1");
    Open(path);
    // The file spans minutes 5000 to 5059. The first range starts 10 minutes before it and the
    // second ends one minute after it.
    for (const auto& [first, last] : {std::pair<int64_t, int64_t>{4990, 5010}, {5050, 5060}}) {
        Range(first, last);
        // Shown messages are cleared so that each case checks only its own refusal.
        ui.Shown.clear();
        const TCopyRunResult r = ShortCopyBtnClick(s, ui, c);
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.Made.empty());
        EXPECT_TRUE(ui.ShownContaining("which runs from " + MinuteDateText(5000) + " to " +
                                       MinuteDateText(5059)))
            << first;
    }
    // Counting the folder's entries shows that a refused range writes no file at all.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1); // the source alone
}

TEST_F(CopyTools, AnExistingCopyIsReplacedOnlyWhenTheUserSaysSoAndLosesItsOldMap) {
    const std::string path = Write(NumberedFile(ftZB1, 5000, 60), "a.ZB1");
    // Ten minutes matches the 10-minute range set below, so this is the name the copy will take.
    const std::string target = PartCopyName(path, 10);
    const std::vector<uint8_t> old = {1, 2, 3};
    WriteBytes(target, old);
    const std::string map = MapFileName(target, ftZB1);
    WriteBytes(map, std::vector<uint8_t>(16, 7));
    Open(path);
    Range(5010, 5019);

    // With No, the run counts one declined copy and the old three bytes stay as they were.
    ui.Answers = {TAnswer::No};
    TCopyRunResult r = ShortCopyBtnClick(s, ui, c);
    EXPECT_EQ(r.Declined, 1);
    EXPECT_EQ(ReadBytes(target), old);
    ASSERT_EQ(ui.Questions.size(), 1u);
    EXPECT_EQ(ui.Questions[0], ExtractFileName(target) + " already exists.  Replace it?");

    // With Yes, the target holds a real copy that starts at minute 5010, and the old map file is
    // deleted along with it.
    ui.Answers = {TAnswer::Yes};
    r = ShortCopyBtnClick(s, ui, c);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(BE32At(ReadBytes(target), 256), 5010u);
    EXPECT_FALSE(FileExists(map));
}

TEST_F(CopyTools, ACopyNeverReplacesItsOwnSource) {
    const std::string path = Write(NumberedFile(ftZB1, 5000, 60), "a.ZB1");
    const std::vector<uint8_t> before = ReadBytes(path);
    Open(path);
    Range(5010, 5019);
    ui.Answers = {TAnswer::Yes};
    // The source path is passed as the copy's target. Even with Yes queued, the run refuses to
    // write it.
    const TCopyRunResult r = ShortCopyBtnClick(s, ui, c, TCopyCaller::ShortCopyBtn, path);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Made.empty());
    EXPECT_TRUE(ui.WasShown("A copy cannot replace its own file: " + path));
    EXPECT_EQ(ReadBytes(path), before);
}

// What a failed write leaves: the source as it was and no file under the copy's name.
TEST_F(CopyTools, AFullDiskDropsTheCopyAndSaysSo) {
    // A 1200-minute file with a 1000-minute range gives the copy many writes to make, and the
    // injected fault hits one of them.
    const std::string path = Write(NumberedFile(ftZB1, 5000, 1200), "a.ZB1");
    const std::vector<uint8_t> before = ReadBytes(path);
    Open(path);
    Range(5000, 5999);
    InjectFault(TFaultOp::Write, 2, ENOSPC);
    const TCopyRunResult r = ShortCopyBtnClick(s, ui, c);
    ClearFaults();
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Made.empty());
    const std::string target = PartCopyName(path, 1000);
    EXPECT_FALSE(FileExists(target));
    // The temporary file that the copy is written through is removed as well.
    EXPECT_FALSE(FileExists(TCopyOutput::TempPathOf(target)));
    EXPECT_TRUE(ui.WasShown("Error: drive is full"));
    EXPECT_FALSE(ui.ShownContaining("saved."));
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(CopyTools, StopLeavesNoPartialCopy) {
    TStoppingUi stopping;
    // StopAt 1 makes the very first StopRequested poll answer true.
    stopping.StopAt = 1;
    const std::string path = Write(NumberedFile(ftZB1, 5000, 1200), "a.ZB1");
    ASSERT_TRUE(OpenFileIntoSlot(s, stopping, path, 1));
    Range(5000, 5999);
    const TCopyRunResult r = ShortCopyBtnClick(s, stopping, c);
    EXPECT_TRUE(r.Stopped);
    const std::string target = PartCopyName(path, 1000);
    EXPECT_FALSE(FileExists(target));
    EXPECT_FALSE(FileExists(TCopyOutput::TempPathOf(target)));
}

// Only ZB3 files get edit copies, and each one is written as an exact byte copy.
TEST_F(CopyTools, EditCopiesAreByteCopiesOfZB3FilesOnly) {
    const std::string a = Write(NumberedFile(ftZB3, 5000, 40), "a.ZB3");
    // The lower-case extension is carried over unchanged, giving "b EDIT.zb3".
    const std::string b = Write(NumberedFile(ftZB3, 5000, 20), "b.zb3");
    const std::string z1 = Write(NumberedFile(ftZB1, 5000, 20), "c.ZB1");
    const std::string staleMap = MapFileName(EditCopyName(a), ftZB3);
    WriteBytes(staleMap, std::vector<uint8_t>(16, 7));
    // One file dialog returns all three files. The ZB1 file is refused and counted in Failed,
    // while the other two are copied.
    ui.FileChoices = {{a, b, z1}};
    const TCopyRunResult r = CreateEditCopiesBtnClick(s, ui, c);
    EXPECT_EQ(r.Made, (std::vector<std::string>{dir.File("a EDIT.ZB3"), dir.File("b EDIT.zb3")}));
    EXPECT_EQ(r.Failed, 1);
    EXPECT_EQ(ReadBytes(dir.File("a EDIT.ZB3")), ReadBytes(a));
    EXPECT_EQ(ReadBytes(dir.File("b EDIT.zb3")), ReadBytes(b));
    EXPECT_TRUE(ui.WasShown("Not a ZB3 file: " + z1));
    // A map left over under the edit copy's name is deleted, because it could not describe the new
    // copy.
    EXPECT_FALSE(FileExists(staleMap));
    EXPECT_EQ(s.Filters.BigLblCaption, "Edit copies Zebo created            ");
    // The batch flag is cleared again when the run ends.
    EXPECT_FALSE(s.BatchRunning);

    // Again: the copies exist, and are kept when the user says No.
    WriteBytes(dir.File("a EDIT.ZB3"), {9});
    ui.FileChoices = {{a}};
    ui.Answers = {TAnswer::No};
    EXPECT_EQ(CreateEditCopiesBtnClick(s, ui, c).Declined, 1);
    EXPECT_EQ(ReadBytes(dir.File("a EDIT.ZB3")), std::vector<uint8_t>{9});
}

TEST_F(CopyTools, EditCopyFailingWriteLeavesNothing) {
    const std::string a = Write(NumberedFile(ftZB3, 5000, 40), "a.ZB3");
    InjectFault(TFaultOp::Write, 1, EIO);
    // CreateEditCopies takes the file list directly, without the dialog, and here the injected
    // fault hits the first write.
    const TCopyRunResult r = CreateEditCopies(s, ui, c, {a});
    ClearFaults();
    EXPECT_EQ(r.Failed, 1);
    EXPECT_FALSE(FileExists(dir.File("a EDIT.ZB3")));
    EXPECT_FALSE(FileExists(TCopyOutput::TempPathOf(dir.File("a EDIT.ZB3"))));
}

} // namespace
} // namespace zebo::test
