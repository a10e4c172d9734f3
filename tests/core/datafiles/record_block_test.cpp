#include "core/datafiles/record_block.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace zebo {
namespace {

// 25 bytes 0..24 read through a 16-byte block by a reader of 10-byte records: the part record
// left at the end of each block is carried to the front and completed by the next read, and
// the file's last 5 bytes are never a whole record.
TEST(RecordBlock, CarriesThePartRecordAndStopsShortOfAPartialOne) {
    test::TTempDir d;
    std::vector<uint8_t> bytes(25);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    test::WriteBytes(d.File("r.ZB1"), bytes);
    TBinaryFile file;
    ASSERT_TRUE(file.Open(d.File("r.ZB1"), TBinaryFile::TMode::Read).Ok());

    TRecordBlock b;
    b.Buf.resize(16);
    ASSERT_TRUE(b.Refill(file, 0).Ok());
    EXPECT_EQ(b.Len, 16);
    EXPECT_EQ(b.FilePos, 0);

    ASSERT_TRUE(b.Refill(file, 10).Ok()); // record 1 read; 6 bytes of record 2 carried
    EXPECT_EQ(b.FilePos, 10);
    EXPECT_EQ(b.Len, 15);
    EXPECT_EQ(b.Buf[0], 10);
    EXPECT_EQ(b.Buf[14], 24);

    ASSERT_TRUE(b.Refill(file, 10).Ok());
    EXPECT_EQ(b.FilePos, 20);
    EXPECT_EQ(b.Len, 5); // less than a record: the reader stops here
    EXPECT_EQ(b.Buf[0], 20);

    bool complete = true;
    std::vector<uint8_t> minute;
    ASSERT_TRUE(ReadRecordsAt(file, 5, 20, minute, complete).Ok());
    EXPECT_TRUE(complete);
    EXPECT_EQ(minute[0], 5);
    ASSERT_TRUE(ReadRecordsAt(file, 20, 10, minute, complete).Ok());
    EXPECT_FALSE(complete); // the index reaches past the end of the file
}

} // namespace
} // namespace zebo
