/*
 * Tests the journaled write, which logs each byte change to a data file so it can be undone, and
 * UndoRepairs, which plays the journal back newest first. The fixture writes a seven-byte file
 * before each test. Its Write helper opens that file for reading and writing and hands the bytes
 * to JournaledWrite with a reason containing a tab.
 */
#include "core/datafiles/repair_journal.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zebo {
namespace {

class RepairJournalTest : public ::testing::Test {
protected:
    test::TTempDir dir;
    const std::string path = dir.File("d.ZB1");
    const std::vector<uint8_t> original{1, 2, 3, 4, 5, 6, 7};

    void SetUp() override { test::WriteBytes(path, original); }
    TIoStatus Write(int64_t at, std::vector<uint8_t> bytes) {
        TBinaryFile f;
        TIoStatus io = f.Open(path, TBinaryFile::TMode::ReadWrite);
        // A failed open is returned as it is, and nothing is journaled.
        return io.Ok() ? JournaledWrite(f, path, at, bytes.data(), bytes.size(), "why\tnot") : io;
    }
};

// Overwrites, a write across the end and one that changes nothing: undone newest first, they
// give the original bytes and length back.
TEST_F(RepairJournalTest, UndoGivesBackTheFileAsItWas) {
    ASSERT_TRUE(Write(1, {9, 9}).Ok());
    ASSERT_TRUE(Write(2, {3}).Ok()); // the byte it holds now is 9
    // Writes bytes 5 to 8, so the file grows from 7 to 9 bytes and the journal keeps the old bytes
    // 6 and 7.
    ASSERT_TRUE(Write(5, {8, 8, 255, 255}).Ok());
    ASSERT_TRUE(Write(0, {1}).Ok()); // no change: not journaled
    EXPECT_EQ(test::ReadBytes(path), (std::vector<uint8_t>{1, 9, 3, 4, 5, 8, 8, 255, 255}));

    std::vector<TRepairWrite> writes;
    std::string error;
    std::ifstream in(RepairJournalPath(path));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(ParseRepairJournal(text, writes, error)) << error;
    // There are three entries because the write at 0 left its byte as it was.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[2].Old, (std::vector<uint8_t>{6, 7}));
    EXPECT_EQ(writes[2].SizeBefore, 7);
    EXPECT_EQ(writes[2].SizeAfter, 9);
    // The tab in the reason comes back as a space.
    EXPECT_EQ(writes[0].Why, "why not");

    const TUndoResult r = UndoRepairs(path);
    EXPECT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Writes, 3);
    EXPECT_EQ(test::ReadBytes(path), original);
    EXPECT_FALSE(std::filesystem::exists(RepairJournalPath(path)));
    // After the undo the journal is renamed with .undone, so a second undo finds nothing.
    EXPECT_TRUE(std::filesystem::exists(RepairJournalPath(path) + ".undone"));
    EXPECT_FALSE(UndoRepairs(path).Ok); // nothing left to undo
}

// The file is left alone when it has changed since its last repair or the journal is damaged.
TEST_F(RepairJournalTest, UndoRefusesAChangedFileOrADamagedJournal) {
    ASSERT_TRUE(Write(5, {8, 8, 255}).Ok());
    std::vector<uint8_t> changed = test::ReadBytes(path);
    changed.push_back(0);
    // One byte added after the last repair makes undo refuse without touching the file.
    test::WriteBytes(path, changed);
    TUndoResult r = UndoRepairs(path);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find("has changed since its last repair; nothing undone"),
              std::string::npos)
        << r.Message;
    EXPECT_EQ(test::ReadBytes(path), changed);

    changed.pop_back();
    test::WriteBytes(path, changed);
    std::ifstream in(RepairJournalPath(path));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // The old bytes 6 and 7 appear as the hex 0607 between tabs; spoiling one digit makes that
    // journal line unreadable.
    const size_t old = text.rfind("\t0607\t");
    ASSERT_NE(old, std::string::npos) << text;
    text.replace(old, 6, "\t06x7\t");
    std::ofstream(RepairJournalPath(path), std::ios::binary | std::ios::trunc) << text;
    r = UndoRepairs(path);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find("line 3 cannot be read; nothing undone"), std::string::npos)
        << r.Message;
    EXPECT_EQ(test::ReadBytes(path), changed);
}

} // namespace
} // namespace zebo
