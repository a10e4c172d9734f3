/*
 * Tests the ZB1 insert-bytes repair, which writes a corrected copy beside the original. One test
 * feeds positions outside 360..10,360, text that is not a number, and a ZB3 file, and expects a
 * message and no output file. The other places three stray bytes after the header and checks the
 * copy byte by byte.
 */
#include "copy_test_support.h"

#include "core/filetools/insert_bytes.h"
#include "core/shell/file_system.h"

namespace zebo::test {
namespace {

using InsertBytes = CopyToolsTest;

// The limits are inclusive, so 359 and 10361 are the nearest values refused; the empty text is
// refused with the same message.
TEST_F(InsertBytes, RefusesOtherFilesAndPositionsOutside360To10360) {
    const std::string zb1 = Write(NumberedFile(ftZB1, 5000, 20), "a.ZB1");
    const std::string zb3 = Write(NumberedFile(ftZB3, 5000, 20), "b.ZB3");
    struct TCase {
        const std::string* path;
        const char* at;
        const char* message;
    };
    const char* range = "Insert at must be a number from 360 to 10,360";
    for (const TCase k :
         {TCase{&zb1, "359", range}, TCase{&zb1, "10361", range}, TCase{&zb1, "36x", range},
          TCase{&zb1, "", range}, TCase{&zb3, "363", "insert bytes repairs ZB1 files only"}}) {
        Open(*k.path);
        c.InsertAtEditText = k.at;
        ui.Shown.clear();
        const TInsertBytesResult r = InsertBytesBtnClick(s, ui, c);
        EXPECT_FALSE(r.Ok) << k.at;
        EXPECT_TRUE(ui.WasShown(k.message)) << k.at;
        EXPECT_FALSE(FileExists(InsertBytesName(*k.path))) << k.at;
        CloseAllSlots(s, ui);
    }
}

// A file with three stray bytes after its header: they are left out, and each 10-byte group
// after them has bytes 6..8 taken from 7..9 and class 0; the last two become the end marker.
TEST_F(InsertBytes, RepairedCopyShiftsEachRecordsLastBytes) {
    const TFixtureFile f = NumberedFile(ftZB1, 5000, 4);
    std::vector<uint8_t> bytes = f.Bytes();
    // Puts three stray bytes straight after the 360-byte header, so the records now start at 363.
    bytes.insert(bytes.begin() + 360, {0xAA, 0xBB, 0xCC});
    const std::string path = dir.File("a.ZB1");
    WriteBytes(path, bytes);
    Open(path);
    c.InsertAtEditText = "363";
    const TInsertBytesResult r = InsertBytesBtnClick(s, ui, c);
    ASSERT_TRUE(r.Ok) << r.Why;
    EXPECT_EQ(r.Made, dir.File("a +.ZB1"));
    const std::vector<uint8_t> out = ReadBytes(r.Made);
    ASSERT_EQ(out.size(), bytes.size() - 3);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 360, bytes.begin()));
    // Walks the input's 10-byte groups from 363 and stops before its 20-byte end marker. Each
    // group's output starts 3 bytes earlier, so the group at 363 lands at 360. Byte 6 of each
    // input group is dropped and byte 9 of the output is 0.
    for (size_t g = 363; g + 10 <= bytes.size() - 20; g += 10) {
        const size_t o = g - 3;
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(out[o + i], bytes[g + i]) << g;
        EXPECT_EQ(out[o + 6], bytes[g + 7]) << g;
        EXPECT_EQ(out[o + 7], bytes[g + 8]) << g;
        EXPECT_EQ(out[o + 8], bytes[g + 9]) << g;
        EXPECT_EQ(out[o + 9], 0) << g;
    }
    EXPECT_TRUE(std::all_of(out.end() - 20, out.end(), [](uint8_t b) { return b == 255; }));
    // The repair writes only the copy; the source file keeps its damaged bytes.
    EXPECT_EQ(ReadBytes(path), bytes);
}

} // namespace
} // namespace zebo::test
