/*
 * Checks the kilohertz-to-colour palette at chosen points, how it handles inputs outside 0..255,
 * the red and blue channel accessors, and five entries of the envelope colour table.
 */
#include "core/shell/colour_tables.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

TEST(ColourTables, KHzPalette) {
    // Each row pairs an input with its expected colour, written either as an RGBColour call or as
    // a packed value, so entries from both kinds of section are compared through the same
    // EXPECT_EQ.
    const std::pair<int, TColour> rows[] = {{0, 0x01010100},
                                            {1, RGBColour(7, 0, 0)},
                                            {19, RGBColour(133, 0, 0)},
                                            {20, 0x000096},
                                            {31, 0x000FF8},
                                            {48, 0x00A0FF},
                                            {100, 0xF0AE00},
                                            {155, 0xDC5AAA},
                                            {160, 0xAA3282},
                                            {161, RGBColour(129, 50, 159)},
                                            {200, RGBColour(90, 30, 120)},
                                            {201, RGBColour(90, 30, 120)},
                                            {253, RGBColour(90, 30, 120)},
                                            {254, 0x141414},
                                            {255, 0x140A0A}};
    for (const auto& [k, colour] : rows) EXPECT_EQ(KHzColour(k), colour) << k;
    // Inputs below 0 and above 255 give the colours of the end entries 0 and 255, rather than
    // reading outside the palette.
    EXPECT_EQ(KHzColour(-4), KHzColour(0));
    EXPECT_EQ(KHzColour(400), KHzColour(255));
    // Red in the low byte.
    EXPECT_EQ(RedOf(KHzColour(20)), 0x96);
    // Blue sits in the third byte from the bottom, so the value 0xF0AE00 expected for 100 has blue
    // 0xF0.
    EXPECT_EQ(BlueOf(KHzColour(100)), 0xF0);
}

TEST(ColourTables, EnvelopePalette) {
    // These are spot checks of five entries; the highest index tested is 34.
    const auto& e = EnvelopeColourTable();
    EXPECT_EQ(e[0], TColour{0x000096});
    EXPECT_EQ(e[2], TColour{0x0000F0});
    EXPECT_EQ(e[16], TColour{0x46F000});
    EXPECT_EQ(e[27], TColour{0xF00050});
    EXPECT_EQ(e[34], TColour{0x8C0050});
}

} // namespace
} // namespace zebo
