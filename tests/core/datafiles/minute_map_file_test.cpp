/*
 * Tests the minute map file kept beside a large data file. It covers the map's name from the data
 * file type, its 64-bit little-endian layout, and the checks that decide whether a map fits its
 * data file. It also covers the builder that collects minute offsets and then writes or deletes
 * the map.
 */
#include "core/datafiles/minute_map_file.h"
#include "core/shell/file_system.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

// The extension is replaced whatever its case, and an unknown type yields an empty name.
TEST(MapFile, NameFollowsTheDataFileType) {
    EXPECT_EQ(MapFileName("/d/x.ZB1", ftZB1), "/d/x.z1m");
    EXPECT_EQ(MapFileName("/d/x.zb2", ftZB2), "/d/x.z2m");
    EXPECT_EQ(MapFileName("/d/x.ZB3", ftZB3), "/d/x.z3m");
    EXPECT_EQ(MapFileName("/d/x.txt", ftUnknown), "");
}

TEST(MapFile, RoundTripIsLittleEndianSixtyFourBit) {
    test::TTempDir d;
    const std::vector<int64_t> entries = {720, 760, 5'000'000'040LL};
    ASSERT_TRUE(WriteMapFile(d.File("a.z3m"), entries).Ok());
    const std::vector<uint8_t> bytes = test::ReadBytes(d.File("a.z3m"));
    ASSERT_EQ(bytes.size(), 24u);
    // 720 is 0x2D0, so the first entry starts with 0xD0 and then 0x02.
    EXPECT_EQ(bytes[0], 720 & 0xFF);
    EXPECT_EQ(bytes[1], 720 >> 8);
    EXPECT_EQ(bytes[20], 1); // 5,000,000,040 = 0x1_2A05_F228: the fifth byte
    std::vector<int64_t> back;
    ASSERT_TRUE(ReadMapFile(d.File("a.z3m"), back).Ok());
    EXPECT_EQ(back, entries);
    // No .part file is left beside the map once the write succeeds.
    EXPECT_FALSE(FileExists(d.File("a.z3m.part")));
    EXPECT_EQ(ReadMapFile(d.File("missing.z3m"), back).Code, 2);
}

TEST(MapFile, ValidationRejectsMapsThatDoNotFitTheDataFile) {
    const int64_t h = 720;
    const int rb = 40;
    // 720 + 400 + 80 = 1200 bytes; the end entry h + 10 * rb = 1120 points at the end marker.
    const int64_t size = h + 10 * rb + 2 * rb; // ten records and the end marker
    const struct {
        std::vector<int64_t> entries;
        bool valid;
    } cases[] = {
        {{h, h + 3 * rb, h + 10 * rb}, true},
        {{h, h + 3 * rb, h + 10 * rb, h + 10 * rb}, true}, // surplus end entry
        {{h + rb, h + 3 * rb, h + 10 * rb}, false},        // entry 0 not at the header
        {{h, h + 3 * rb, h + 3 * rb, h + 10 * rb}, false}, // not increasing
        {{h, h + 3 * rb + 1, h + 10 * rb}, false},         // off a record boundary
        {{h, h + 3 * rb, h + 20 * rb}, false},             // beyond the file
        {{h}, false},                                      // no end entry
    };
    for (const auto& c : cases) {
        std::vector<int64_t> e = c.entries;
        // The entries are copied first because validation may shorten the vector, as the surplus
        // case below shows.
        EXPECT_EQ(ValidateMapEntries(e, h, rb, size), c.valid) << e.size();
    }
    std::vector<int64_t> withSurplus = {h, h + 3 * rb, h + 10 * rb, h + 10 * rb};
    ASSERT_TRUE(ValidateMapEntries(withSurplus, h, rb, size));
    // Validation drops the duplicated end entry, leaving three.
    EXPECT_EQ(withSurplus.size(), 3u);
}

TEST(MapBuilder, WritesMapsOnlyForLargeFilesAndRemovesStaleOnes) {
    test::TTempDir d;
    TMinuteMapBuilder b;
    b.AddMinute(360);
    b.AddMinute(370);
    b.AddEnd(400);
    // The end offset is an entry but not a minute, so the count is two.
    EXPECT_EQ(b.MinuteCount(), 2);
    // One byte over kMapFileThreshold is enough for the map to be written.
    ASSERT_TRUE(b.Finish(d.File("a.ZB1"), ftZB1, kMapFileThreshold + 1).Ok());
    std::vector<int64_t> back;
    ASSERT_TRUE(ReadMapFile(d.File("a.z1m"), back).Ok());
    EXPECT_EQ(back, b.Entries());
    // The same name, now exactly at the threshold: no map, and the old one goes.
    ASSERT_TRUE(b.Finish(d.File("a.ZB1"), ftZB1, kMapFileThreshold).Ok());
    EXPECT_FALSE(FileExists(d.File("a.z1m")));
}

} // namespace
} // namespace zebo
