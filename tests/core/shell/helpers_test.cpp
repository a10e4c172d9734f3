/*
 * Checks the small conversion helpers: big-endian field access with its range errors, the settings
 * layout chosen by logger number, tilt bytes turned into degrees, the packed byte count format,
 * the period table, the kHz palette, the progress bar model, and the registered gains parser. Most
 * tests are tables of inputs and expected outputs, each traced through one function.
 */
#include "core/shell/big_endian.h"
#include "core/shell/colour_tables.h"
#include "core/shell/logger_values.h"
#include "core/shell/progress.h"
#include "core/shell/registered_gains.h"

#include <gtest/gtest.h>

#include <vector>

namespace zebo {
namespace {

TEST(BigEndian, ReadsAndWritesOneToFourBytes) {
    std::vector<uint8_t> b = {0x12, 0x34, 0x56, 0x78, 0x9A};
    // The arguments are the bytes, the last valid index, the start and the width. The most
    // significant byte comes first, so width 2 at index 1 reads 0x34 and then 0x56.
    EXPECT_EQ(ReadBigEndian(b, 4, 0, 1), 0x12u);
    EXPECT_EQ(ReadBigEndian(b, 4, 1, 2), 0x3456u);
    EXPECT_EQ(ReadBigEndian(b, 4, 1, 3), 0x345678u);
    EXPECT_EQ(ReadBigEndian(b, 4, 1, 4), 0x3456789Au);
    // Widths 0 and 5 lie outside 1..4 and read as 0 rather than throwing.
    EXPECT_EQ(ReadBigEndian(b, 4, 0, 0), 0u);
    EXPECT_EQ(ReadBigEndian(b, 4, 0, 5), 0u);
    // Bytes 3 to 5 would end past index 4, so the range check throws.
    EXPECT_THROW(ReadBigEndian(b, 4, 3, 3), TRangeError);
    EXPECT_THROW(ReadBigEndian(b, 2, 1, 3), TRangeError); // past the last valid index
    EXPECT_THROW(ReadBigEndian(b, 4, -1, 1), TRangeError);

    std::vector<uint8_t> w(5, 0xEE);
    WriteBigEndian(w, 4, 0, 0x12345678, 2); // the low bytes only
    EXPECT_EQ(w[0], 0x56);
    EXPECT_EQ(w[1], 0x78);
    // Written over four bytes at index 1, a negative value leaves zero in each of them, including
    // the 0x78 that was left at index 1.
    WriteBigEndian(w, 4, 1, -5, 4);
    EXPECT_EQ(w, (std::vector<uint8_t>{0x56, 0, 0, 0, 0}));
    WriteBigEndian(w, 4, 0, 7, 5); // width outside 1..4 writes nothing
    EXPECT_EQ(w[0], 0x56);
    // Writes go through the same range check: 3 bytes from index 3 would pass index 4.
    EXPECT_THROW(WriteBigEndian(w, 4, 3, 1, 3), TRangeError);
}

TEST(SettingsLayout, FirstLoggersUseLayoutZero) {
    const struct {
        int number, layout;
    } cases[] = {{0, 1}, {1, 0}, {103, 0}, {104, 1}, {105, 0}, {124, 0}, {125, 1}, {2000, 1}};
    for (const auto& c : cases) EXPECT_EQ(SettingsLayout(c.number), c.layout) << c.number;
}

TEST(AngleToDegrees, MapsTiltBytesToDegrees) {
    const struct {
        int n, degrees;
    } cases[] = {{-3, 0}, {0, 0}, {1, 0}, {128, 90}, {255, 180}, {254, 170}, {192, 120}, {64, 60}};
    // Inputs of 1 or less give 0 degrees, while 128 and 255 give 90 and 180.
    for (const auto& c : cases) EXPECT_EQ(AngleToDegrees(c.n), c.degrees) << c.n;
}

TEST(PackedByte, SmallCountsAsIsLargeOnesAsMantissaAndExponent) {
    // Bytes below 32 stand for their own value.
    for (int b = 0; b < 32; ++b) EXPECT_EQ(UnpackByte(static_cast<uint8_t>(b)), b);
    EXPECT_EQ(UnpackByte(48), 32);    // m 16, e 1
    EXPECT_EQ(UnpackByte(255), 4030); // 31 << 7 = 3968, + 62
    EXPECT_EQ(PackByte(-4), 0);
    EXPECT_EQ(PackByte(31), 31);
    EXPECT_EQ(PackByte(32), 48);
    // 89 is exponent 2 above the low five bits with mantissa 25. Unpacking it gives 25 << 2 = 100,
    // plus 100 >> 6 = 1, so 101.
    EXPECT_EQ(PackByte(100), 32 * 2 + 25);
    EXPECT_EQ(PackByte(5000), 255); // beyond the largest shift: capped
    // Packing loses only the low bits that the shift drops (the reader adds back v >> 6).
    for (int v : {40, 77, 500, 1000, 3000}) {
        const int back = UnpackByte(PackByte(v));
        // The bound allows about a sixteenth of v plus one, to cover the dropped low bits and the
        // added v >> 6.
        EXPECT_LE(std::abs(back - v), v / 16 + 1) << v;
    }
}

TEST(PeriodTable, HoldsTicksTimesEightPerCycle) {
    // Index 15 and index 200 read zero on either side of the filled range, whose ends are bounded
    // by p[16] = 100 and p[199] = 8.
    const auto& p = PeriodTable();
    EXPECT_EQ(p[15], 0);
    EXPECT_EQ(p[16], 100);
    EXPECT_EQ(p[130], 12);
    EXPECT_EQ(p[199], 8);
    EXPECT_EQ(p[200], 0);
    EXPECT_EQ(p[0], 0);
}

TEST(KHzColour, PaletteSectionsFollowTheirRules) {
    EXPECT_EQ(KHzColour(0), 0x01010100u);
    EXPECT_EQ(KHzColour(1), RGBColour(7, 0, 0));
    EXPECT_EQ(KHzColour(19), RGBColour(133, 0, 0));
    EXPECT_EQ(KHzColour(20), 0x000096u);
    EXPECT_EQ(KHzColour(48), 0x00A0FFu);
    EXPECT_EQ(KHzColour(155), 0xDC5AAAu);
    EXPECT_EQ(KHzColour(160), 0xAA3282u);
    EXPECT_EQ(KHzColour(161), RGBColour(129, 50, 159));
    EXPECT_EQ(KHzColour(200), RGBColour(90, 30, 120));
    EXPECT_EQ(KHzColour(253), KHzColour(200));
    EXPECT_EQ(KHzColour(254), 0x141414u);
    EXPECT_EQ(KHzColour(255), 0x140A0Au);
    // RedOf takes the low byte and BlueOf the third byte from the bottom.
    EXPECT_EQ(RedOf(0x0000FFu), 255);
    EXPECT_EQ(BlueOf(0xFF0000u), 255);
    EXPECT_EQ(EnvelopeColourTable()[34], 0x8C0050u);
}

TEST(ProgressModel, MapsPositionsToBarUnits) {
    TProgressModel p;
    // The range of 1200 positions is shown as 120 units, so position 600 gives 60 units, and the
    // label and colour follow at 80.
    p.Start(1199, 0); // range 1200
    // A position below the start gives 0 units rather than a negative bar.
    EXPECT_EQ(p.Step(-50).Units, 0);
    const auto half = p.Step(600);
    EXPECT_EQ(half.Units, 60);
    EXPECT_EQ(half.Label, 80);
    EXPECT_EQ(half.Colour, KHzColour(80));
    EXPECT_FALSE(half.WhiteText);
    EXPECT_TRUE(half.ProcessMessages);
    // A step only 10 positions on from 600 does not ask for message processing, while the step to
    // 600 did.
    EXPECT_FALSE(p.Step(610).ProcessMessages);
    EXPECT_TRUE(p.Step(800).WhiteText);
    EXPECT_EQ(p.Step(1300).Units, 120); // past the end: the start moves on by one range
    // The second call at 1300 counts from the start that has moved on to 1200, so its 100
    // positions give 10 units.
    EXPECT_EQ(p.Step(1300).Units, 10);

    TProgressModel empty;
    empty.Start(5, 10); // no range: nothing to show
    // With the first argument below the second there is no range, and every position gives 0
    // units.
    EXPECT_EQ(empty.Step(7).Units, 0);
}

TEST(RegisteredGains, ReadsOnlyValidLinesBetweenMarkers) {
    // Only lines between --START-- and --END-- count. Each kept line needs a number from 0 to
    // 9999, a comma and a gain in range; CRLF endings, a blank after the comma and a third field
    // are accepted.
    const std::string text = "header text\r\n"
                             "5,99\r\n" // before --START--: ignored
                             "--START--\r\n"
                             "12, 7\r\n"
                             "13,300\r\n"       // gain out of range
                             "x,4\r\n"          // not a number
                             "-1,4\r\n"         // negative
                             "10000,4\r\n"      // above 9999
                             ",4\r\n"           // missing
                             "14\r\n"           // no gain
                             "4500,9,extra\r\n" // grows the table
                             "--END--\r\n"
                             "15,8\r\n";
    const TRegisteredGains g = ParseRegisteredGains(text);
    EXPECT_EQ(g.GainOf(12), 7);
    EXPECT_EQ(g.GainOf(5), 0);
    EXPECT_EQ(g.GainOf(13), 0);
    EXPECT_EQ(g.GainOf(15), 0);
    EXPECT_EQ(g.GainOf(4500), 9);
    // Storing number 4500 grows Gains to 5500 entries, while HighestNumber records 4500 itself.
    EXPECT_EQ(g.Gains.size(), 5500u);
    EXPECT_EQ(g.HighestNumber, 4500);
    EXPECT_EQ(g.GainOf(99999), 0); // outside the table: no registered gain
    // Negative numbers also read 0 rather than indexing before the table.
    EXPECT_EQ(g.GainOf(-1), 0);
}

} // namespace
} // namespace zebo
