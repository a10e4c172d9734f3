/*
 * Tests joining ZB3 files, both directly through JoinZB3Files and through slot 1's append button.
 * A joined file is the first file's 720-byte header, then every accepted file's records in order,
 * then an 80-byte end marker of 255s. Files with a different record length, a damaged header
 * length or slot 1's own path are skipped. A failed write or a STOP must leave slot 1's file
 * untouched, with no temporary or backup file left behind.
 */
#include "copy_test_support.h"

#include "core/filetools/copy_output.h"
#include "core/filetools/join_files.h"
#include "core/shell/file_system.h"

#include <algorithm>
#include <cerrno>

namespace zebo::test {
namespace {

using JoinFiles = CopyToolsTest;

// Returns the bytes between a header of `from` bytes and an end marker of `endMarker` bytes.
std::vector<uint8_t> Records(const std::vector<uint8_t>& file, size_t from, size_t endMarker) {
    return {file.begin() + static_cast<ptrdiff_t>(from),
            file.end() - static_cast<ptrdiff_t>(endMarker)};
}

// True only when the last `len` bytes are all 255; a file shorter than `len` is false.
bool EndsWithMarker(const std::vector<uint8_t>& b, size_t len) {
    return b.size() >= len && std::all_of(b.end() - static_cast<ptrdiff_t>(len), b.end(),
                                          [](uint8_t x) { return x == 255; });
}

// Joining two ZB3 files adds the second file's minutes directly after the first file's last.
TEST_F(JoinFiles, TheSecondFilesMinutesFollowTheFirstsLastMinute) {
    TFixtureFile a = NumberedFile(ftZB3, 5000, 10);
    // The join adds these header values: 10 + 5 = 15 at offset 128, and 10 + 4 = 14 in the 24-bit
    // field at 340.
    a.Header().SetU32(128, 10);
    a.Header().SetU24(340, 10);
    TFixtureFile b = NumberedFile(ftZB3, 9000, 5);
    b.Header().SetU32(128, 5);
    b.Header().SetU24(340, 4);
    const std::string pa = Write(a, "a.ZB3"), pb = Write(b, "b.ZB3");
    const std::string out = dir.File("ab.ZB3");
    const TJoinResult r = JoinZB3Files(s, ui, pa, {pb}, out);
    ASSERT_TRUE(r.Ok) << r.Why;
    const std::vector<uint8_t> ba = ReadBytes(pa), bb = ReadBytes(pb), j = ReadBytes(out);
    std::vector<uint8_t> want = Records(ba, 720, 80);
    const std::vector<uint8_t> second = Records(bb, 720, 80);
    want.insert(want.end(), second.begin(), second.end());
    ASSERT_EQ(j.size(), 720 + want.size() + 80);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), j.begin() + 720));
    EXPECT_TRUE(EndsWithMarker(j, 80));
    EXPECT_EQ(BE32At(j, 256), 5000u);
    // The last minute is 5000 + 10 + 5 - 1 = 5014: `b`'s own start of 9000 is not used.
    EXPECT_EQ(BE32At(j, 260), 5014u);
    EXPECT_EQ(BE32At(j, 128), 15u);
    EXPECT_EQ(BE24(j.data() + 340), 14u);

    // Read back: minute 5010 holds b's first click.
    Open(out);
    EXPECT_EQ(s.Fs[1].LastLoggedMin, 5014);
    // Ignoring the filters lets the seek land on `b`'s first click whatever the filters would
    // pass.
    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    SeekSlot(s, ui, 1, 5010, 0);
    ReadNext(s, ui, 1);
    EXPECT_EQ(s.Fs[1].NrTime.Mn, 5010);
    EXPECT_EQ(s.Fs[1].NrTime.FiveMuSec, 1000);
}

// The end marker closes the joined file also when the last file chosen is left out.
TEST_F(JoinFiles, EndMarkerWhenTheLastFileIsLeftOut) {
    const std::string pa = Write(NumberedFile(ftZB3, 5000, 10), "a.ZB3");
    const std::string pb = Write(NumberedFile(ftZB3, 6000, 10), "b.ZB3");
    // ZB1 data has ten-byte records, so this file is skipped by its record length, not by its
    // name.
    TFixtureFile z1 = NumberedFile(ftZB1, 7000, 10);
    const std::string pc = dir.File("c.ZB3"); // ten-byte records under a ZB3 name
    z1.Write(pc);
    const TJoinResult r = JoinZB3Files(s, ui, pa, {pb, pc}, dir.File("j.ZB3"));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Skipped, std::vector<std::string>{pc});
    EXPECT_TRUE(ui.WasShown("Record length differs.  File not Appended: " + pc));
    const std::vector<uint8_t> j = ReadBytes(dir.File("j.ZB3"));
    // The header, two files of 10 minutes at 2 * 40 bytes each (800 bytes per file), then the
    // marker: 720 + 1600 + 80.
    EXPECT_EQ(j.size(), 720u + 2 * 10 * 2 * 40 + 80);
    EXPECT_TRUE(EndsWithMarker(j, 80));
}

// A header length byte beyond any format's header is damage: the file is not copied as one.
TEST_F(JoinFiles, AHeaderLongerThanAnyFormatsIsRefused) {
    TFixtureFile a = NumberedFile(ftZB3, 5000, 10);
    // Offset 0 holds the header length; 255 is more than any format's header.
    a.Header().SetU8(0, 255);
    const std::string pa = Write(a, "a.ZB3");
    const std::string pb = Write(NumberedFile(ftZB3, 6000, 10), "b.ZB3");
    const TJoinResult r = JoinZB3Files(s, ui, pa, {pb}, dir.File("j.ZB3"));
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(FileExists(dir.File("j.ZB3")));
    // As a further file it is left out.
    const TJoinResult r2 = JoinZB3Files(s, ui, pb, {pa}, dir.File("j.ZB3"));
    EXPECT_TRUE(r2.Ok);
    EXPECT_EQ(r2.Skipped, std::vector<std::string>{pa});
}

TEST_F(JoinFiles, WindowJoinTakesLowerCaseNamesRefusesFile1ItselfAndKeepsTheOldFile) {
    const std::string pa = Write(NumberedFile(ftZB3, 5000, 10), "a.ZB3");
    const std::string pb = Write(NumberedFile(ftZB3, 6000, 10), "b.zb3");
    const std::vector<uint8_t> before = ReadBytes(pa);
    Open(pa);
    // The second choice is slot 1's own file, which is skipped with its own message while `b.zb3`
    // is appended.
    ui.Answers = {TAnswer::Yes};
    ui.FileChoices = {{pb, pa}};
    const TJoinResult r = AppendBtnClick(s, ui);
    ASSERT_TRUE(r.Ok) << r.Why;
    EXPECT_EQ(r.Appended, std::vector<std::string>{pb});
    EXPECT_EQ(r.Skipped, std::vector<std::string>{pa});
    EXPECT_TRUE(ui.WasShown("File 1 cannot be appended to itself: " + pa));
    EXPECT_EQ(ReadBytes(r.Backup), before);
    EXPECT_EQ(ReadBytes(pa).size(), before.size() + 10 * 2 * 40);
    // After the join, slot 1 is left closed, and the button and the data memo show the join's
    // result.
    EXPECT_FALSE(s.Fs[1].Open);
    EXPECT_EQ(s.FileControls.AppendBtnCaption, "Join ZB3 files");
    EXPECT_EQ(s.DataMemo().Lines(),
              (std::vector<std::string>{"Files appended to      a.ZB3", "b.zb3"}));
}

TEST_F(JoinFiles, AFileThatIsNoZB3FileStopsTheWindowJoin) {
    const std::string pa = Write(NumberedFile(ftZB3, 5000, 10), "a.ZB3");
    const std::string pb = Write(NumberedFile(ftZB1, 6000, 10), "b.ZB1");
    const std::vector<uint8_t> before = ReadBytes(pa);
    Open(pa);
    ui.Answers = {TAnswer::Yes};
    // A ZB1 among the choices stops the whole join and leaves slot 1's file unchanged.
    ui.FileChoices = {{pb}};
    EXPECT_FALSE(AppendBtnClick(s, ui).Ok);
    EXPECT_TRUE(ui.WasShown("Please repeat, selecting only ZB3 files"));
    EXPECT_EQ(ReadBytes(pa), before);
}

// A failed write or a STOP leaves slot 1's file as it was and nothing half-written.
TEST_F(JoinFiles, FailedWriteAndStopLeaveFile1AsItWas) {
    for (const bool stop : {false, true}) {
        // Each round uses a fresh folder, so files left by the first round cannot affect the
        // second.
        TTempDir d;
        const std::string pa = d.File("a.ZB3"), pb = d.File("b.ZB3");
        NumberedFile(ftZB3, 5000, 10).Write(pa);
        NumberedFile(ftZB3, 6000, 10).Write(pb);
        const std::vector<uint8_t> before = ReadBytes(pa);
        TStoppingUi sui;
        // StopAt 1 stops at the first chance; the large value never stops, so that round fails
        // only through the write fault.
        sui.StopAt = stop ? 1 : 1'000'000;
        ASSERT_TRUE(OpenFileIntoSlot(s, sui, pa, 1));
        sui.Answers = {TAnswer::Yes};
        sui.FileChoices = {{pb}};
        // The backup's writes come first; the join's third write fails.
        if (!stop) InjectFault(TFaultOp::Write, 4, ENOSPC);
        const TJoinResult r = AppendBtnClick(s, sui);
        ClearFaults();
        EXPECT_FALSE(r.Ok) << stop;
        EXPECT_EQ(r.Stopped, stop);
        EXPECT_EQ(ReadBytes(pa), before) << stop;
        EXPECT_FALSE(FileExists(TCopyOutput::TempPathOf(pa))) << stop;
        EXPECT_FALSE(FileExists(JoinBackupName(pa))) << stop;
        if (!stop) {
            EXPECT_TRUE(sui.WasShown("Error: drive is full"));
        }
    }
}

} // namespace
} // namespace zebo::test
