// Whole-file writes and renames under failures: the seam that makes the n-th write, sync or
// rename fail, and what WriteWholeFile leaves behind when each of them fails.

#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"

#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace zebo {
namespace {

std::string Text(const std::string& path) {
    const std::vector<uint8_t> b = test::ReadBytes(path);
    return {b.begin(), b.end()};
}

struct TFaultCase {
    TFaultOp Op;
    int Error;
};

TEST(DurableWrite, AFailedWriteSyncOrRenameLeavesTheOldFileAndNoTemporaryOne) {
    const TFaultCase cases[] = {
        {TFaultOp::Write, ENOSPC}, {TFaultOp::Sync, EIO}, {TFaultOp::Rename, EIO}};
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Op));
        test::TTempDir d;
        const std::string path = d.File("table.txt");
        ASSERT_TRUE(WriteWholeFile(path, "old\n").Ok());
        ClearFaults();
        InjectFault(c.Op, 1, c.Error);
        const TIoStatus s = WriteWholeFile(path, "new and longer\n");
        EXPECT_FALSE(s.Ok());
        EXPECT_EQ(s.Code, c.Error);
        EXPECT_EQ(FaultOpCount(c.Op), 1);
        ClearFaults();
        EXPECT_EQ(Text(path), "old\n");
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        // The seam fires once: the next write goes through.
        ASSERT_TRUE(WriteWholeFile(path, "new\n").Ok());
        EXPECT_EQ(Text(path), "new\n");
    }
}

TEST(DurableWrite, TheSeamCountsFromTheCallOnAndFailsOnlyTheNthCall) {
    test::TTempDir d;
    ClearFaults();
    TBinaryFile f;
    ASSERT_TRUE(f.Open(d.File("x.bin"), TBinaryFile::TMode::CreateOrTruncate).Ok());
    ASSERT_TRUE(f.Write("a", 1).Ok());
    InjectFault(TFaultOp::Write, 2, ENOSPC);
    EXPECT_TRUE(f.Write("b", 1).Ok());
    EXPECT_EQ(f.Write("c", 1).Code, ENOSPC);
    EXPECT_TRUE(f.WriteAt(0, "d", 1).Ok());
    EXPECT_EQ(FaultOpCount(TFaultOp::Write), 4);
    ClearFaults();
    EXPECT_EQ(FaultOpCount(TFaultOp::Write), 0);
}

} // namespace
} // namespace zebo
