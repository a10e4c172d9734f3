/*
 * Exercises the file-system helpers: a recursive listing filtered by extension, splitting and
 * changing path names, file size with a fallback, the positioned binary file wrapper, and the
 * search for the registered gains file across candidate paths. Each test builds its files inside a
 * temporary directory, so the results do not depend on what the machine already holds.
 */
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/registered_gains.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zebo {
namespace {

using test::TTempDir;
using test::WriteBytes;

TEST(GetAllFilePaths, OwnFilesFirstThenSubFoldersSortedEachOnce) {
    TTempDir d;
    namespace fs = std::filesystem;
    // The tree mixes extensions, letter case, a hidden file and a hidden folder, so one fixture
    // exercises the listing's filters, ordering and de-duplication together.
    fs::create_directories(d.File("b_sub/deeper"));
    fs::create_directories(d.File("a_sub"));
    fs::create_directories(d.File(".hidden_sub"));
    for (const char* f : {"z.ZB1", "a.zb3", "notes.txt", ".hidden.ZB1", "a_sub/x.ZB1",
                          "b_sub/y.ZB2", "b_sub/deeper/w.ZB3", ".hidden_sub/v.ZB1", "c.ZB"})
        WriteBytes(d.File(f), {1});

    // Strips the temporary directory and its separator so the expectations can be written as
    // relative paths; it assumes every result starts with d.Path().
    const auto rel = [&](const std::vector<std::string>& paths) {
        std::vector<std::string> out;
        for (const auto& p : paths) out.push_back(p.substr(d.Path().size() + 1));
        return out;
    };
    // ".ZB*" and ".ZB1" both accept z.ZB1: it is listed once.
    EXPECT_EQ(rel(GetAllFilePathsInSubDirsFromDir(d.Path(), {".ZB*", ".ZB1"})),
              (std::vector<std::string>{"a.zb3", "z.ZB1", "a_sub/x.ZB1", "b_sub/y.ZB2",
                                        "b_sub/deeper/w.ZB3"}));
    // Matching ignores case, so ".zb1" accepts "z.ZB1". As in the first call, the hidden file and
    // the hidden folder are skipped, and "c.ZB" was not accepted by ".ZB*" either.
    EXPECT_EQ(rel(GetAllFilePathsInSubDirsFromDir(d.Path(), {".zb1"})),
              (std::vector<std::string>{"z.ZB1", "a_sub/x.ZB1"}));
    // An empty filter list accepts every extension. The 7 results are the 9 files written above
    // minus the two hidden ones.
    EXPECT_EQ(GetAllFilePathsInSubDirsFromDir(d.Path(), {}).size(), 7u);
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(GetAllFilePathsInSubDirsFromDir(d.File("missing"), {}).empty());
}

TEST(FileNames, ExtensionsAndSizes) {
    // The dot inside the folder name "b.c" is not taken for an extension; only the last path part
    // is searched.
    EXPECT_EQ(ExtractFileExt("/a/b.c/file.ZB1"), ".ZB1");
    EXPECT_EQ(ExtractFileExt("/a/b.c/file"), "");
    EXPECT_EQ(ExtractFileName("/a/b/file.ZB1"), "file.ZB1");
    EXPECT_EQ(ChangeFileExt("/a/b.c/file.ZB3", ".ZB1"), "/a/b.c/file.ZB1");
    EXPECT_EQ(ChangeFileExt("/a/b.c/file", ".z1m"), "/a/b.c/file.z1m");

    TTempDir d;
    WriteBytes(d.File("five"), {1, 2, 3, 4, 5});
    WriteBytes(d.File("empty"), {});
    EXPECT_EQ(FileSizeOnDisk(d.File("five"), 99), 5);
    // A zero-length file reports the fallback just as a missing one does, so a caller cannot tell
    // the two apart by the size alone.
    EXPECT_EQ(FileSizeOnDisk(d.File("empty"), 99), 99);
    EXPECT_EQ(FileSizeOnDisk(d.File("missing"), 99), 99);
}

TEST(BinaryFile, ReportsSystemErrorsAndReadsShortAtTheEnd) {
    TTempDir d;
    TBinaryFile f;
    const TIoStatus missing = f.Open(d.File("missing"), TBinaryFile::TMode::Read);
    // Code carries the system error number (2 is ENOENT), and Text holds a message for it.
    EXPECT_EQ(missing.Code, 2);
    EXPECT_FALSE(missing.Text.empty());

    ASSERT_TRUE(f.Open(d.File("new"), TBinaryFile::TMode::CreateNew).Ok());
    ASSERT_TRUE(f.Write("abcdef", 6).Ok());
    char buf[10] = {};
    size_t got = 0;
    // Asking for 10 bytes from offset 4 of a 6-byte file still returns Ok, with got set to 2: a
    // short read at the end is not an error.
    ASSERT_TRUE(f.ReadAt(4, buf, 10, got).Ok());
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(buf, got), "ef");
    ASSERT_TRUE(f.WriteAt(1, "XY", 2).Ok());
    int64_t size = 0;
    ASSERT_TRUE(f.Size(size).Ok());
    // WriteAt inside the existing data overwrites bytes without growing the file, so it is still 6
    // bytes.
    EXPECT_EQ(size, 6);
    f.Close();
    EXPECT_EQ(test::ReadBytes(d.File("new")), (std::vector<uint8_t>{'a', 'X', 'Y', 'd', 'e', 'f'}));
    EXPECT_FALSE(f.Open(d.File("new"), TBinaryFile::TMode::CreateNew).Ok()); // never over a file
    EXPECT_FALSE(f.Open(d.Path(), TBinaryFile::TMode::Read).Ok());           // a folder
}

TEST(RegisteredGains, FirstExistingCandidateIsRead) {
    TTempDir d;
    const std::string text = "--START--\n7,12\n--END--\n";
    WriteBytes(d.File(kRegisteredGainsFileName), std::vector<uint8_t>(text.begin(), text.end()));
    // The first candidate's folder does not exist, so the reader moves on to the next path and
    // records the one it used in SourcePath.
    const TRegisteredGains g =
        ReadRegisteredGains({d.File("nowhere/x.txt"), d.File(kRegisteredGainsFileName)});
    EXPECT_EQ(g.GainOf(7), 12);
    EXPECT_EQ(g.SourcePath, d.File(kRegisteredGainsFileName));
    // When no candidate can be read, SourcePath stays empty.
    EXPECT_TRUE(ReadRegisteredGains({d.File("none.txt")}).SourcePath.empty());
}

} // namespace
} // namespace zebo
