/*
 * Tests for LayoutDisplay, which turns window and panel sizes plus the set of open slots into
 * display geometry: the display's edges, the column count, the colour key, the stacked slot bands
 * and the hit test by Y. Each test builds its inputs with Window and compares the result with
 * worked numbers.
 */
#include "core/display/display_geometry.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

// A 1500 x 940 client area with a 180-wide control panel and a 120-high status panel; each number
// in open is used directly as an index into SlotOpen.
TGeometryInputs Window(std::initializer_list<int> open, bool traces = false) {
    TGeometryInputs in;
    in.ClientWidth = 1500;
    in.ClientHeight = 940;
    in.ControlPanelWidth = 180;
    in.StatusPanelHeight = 120;
    in.TracesOn = traces;
    for (int slot : open) in.SlotOpen[static_cast<size_t>(slot)] = true;
    return in;
}

TEST(DisplayGeometry, WidthsFollowThePanelAndComeInNines) {
    const TDisplayGeometry g = LayoutDisplay(Window({2}));
    // 198 is the panel's 180 plus the 18 left when the panel is hidden, as the hidden case below
    // shows.
    EXPECT_EQ(g.DisplayLeft, 198);
    EXPECT_EQ(g.DisplayWidth, 1251); // (1500 - 198 - 50) div 9 x 9
    EXPECT_EQ(g.DisplayRight, 1449);
    EXPECT_EQ(g.DisplayBottom, 780);
    // 1251 / 3: columns are 3 pixels wide.
    EXPECT_EQ(g.LowResColumns, 417);
    TGeometryInputs hidden = Window({2});
    hidden.ControlPanelWidth = 0;
    EXPECT_EQ(LayoutDisplay(hidden).DisplayLeft, 18);
    // The colour key: seven labels between the start time and the end time.
    EXPECT_EQ(g.ColourCodeLblX[1], 368);
    // The labels are 130 pixels apart.
    EXPECT_EQ(g.ColourCodeLblX[7], 368 + 6 * 130);
    EXPECT_EQ(g.TimeLblY, 793);
    EXPECT_EQ(g.ColourCodeBackground, (TRect{198, 792, 1463, 810}));
}

// Expected band values for one slot; an unplaced row checks only Placed.
struct TBandRow {
    int Slot;
    bool Placed;
    int YOffset;
    int Yminimum;
};

TEST(DisplayGeometry, BandsStackFromTheBottomInSlotOrder) {
    struct TCase {
        std::initializer_list<int> Open;
        int BandHeight;
        int FontSize;
        std::vector<TBandRow> Bands;
    };
    // The band height is 690 split among the placed bands: 345 for two, 230 for three. Each
    // YOffset is the one below minus BandHeight minus 2 (779 - 345 - 2 = 432), and each Yminimum
    // is YOffset - BandHeight + 24 (779 - 345 + 24 = 458), so slot 3's Yminimum can fall above the
    // window at -236.
    const TCase cases[] = {
        {{2}, 690, 14, {{1, false, 0, 0}, {2, true, 779, 113}, {3, false, 0, 0}}},
        // Slot 3 takes a place above the others, open or not.
        {{1, 2}, 345, 14, {{1, true, 779, 458}, {2, true, 432, 111}, {3, true, 85, -236}}},
        {{2, 3}, 345, 14, {{1, false, 0, 0}, {2, true, 779, 458}, {3, true, 432, 111}}},
        {{1, 2, 3}, 230, 10, {{1, true, 779, 573}, {2, true, 547, 341}, {3, true, 315, 109}}},
    };
    for (const TCase& c : cases) {
        const TDisplayGeometry g = LayoutDisplay(Window(c.Open));
        SCOPED_TRACE(testing::Message() << c.Open.size() << " files");
        EXPECT_EQ(g.BandHeight, c.BandHeight);
        EXPECT_EQ(g.AxisFontSize, c.FontSize);
        // Integer division: 345 / 2 + 86 = 258.
        EXPECT_EQ(g.FileChoiceY, c.BandHeight / 2 + 86);
        for (const TBandRow& r : c.Bands) {
            const TSlotBand& b = g.Band[static_cast<size_t>(r.Slot)];
            EXPECT_EQ(b.Placed, r.Placed) << "slot " << r.Slot;
            if (!r.Placed) continue;
            EXPECT_EQ(b.YOffset, r.YOffset) << "slot " << r.Slot;
            EXPECT_EQ(b.Yminimum, r.Yminimum) << "slot " << r.Slot;
            EXPECT_EQ(b.Yvoltages, r.Yminimum + 30);
            EXPECT_EQ(b.YSwitch, r.Yminimum - 15);
            EXPECT_EQ(b.YSonar, r.Yminimum + 16);
        }
    }
}

TEST(DisplayGeometry, TracesShortenTheBandsWithoutMovingThem) {
    const TDisplayGeometry plain = LayoutDisplay(Window({1, 2}));
    const TDisplayGeometry traced = LayoutDisplay(Window({1, 2}, true));
    EXPECT_EQ(traced.BandHeight, 345 - 23);
    EXPECT_EQ(traced.Band[1].YOffset, plain.Band[1].YOffset);
    EXPECT_EQ(traced.Band[2].Yminimum, plain.Band[2].Yminimum);
    EXPECT_EQ(LayoutDisplay(Window({}, true)).BandHeight, 780 - 88);
}

TEST(DisplayGeometry, SlotUnderThePointer) {
    const TDisplayGeometry g = LayoutDisplay(Window({1, 2}));
    EXPECT_EQ(g.SlotAtY(600), 1);
    EXPECT_EQ(g.SlotAtY(300), 2);
    // 440 lies above band 1's Yminimum of 458 and below band 1's YOffset of 779.
    EXPECT_EQ(g.SlotAtY(440), 0); // the top rows of band 1
    EXPECT_EQ(g.SlotAtYWithMargin(440), 1);
    EXPECT_EQ(g.SlotAtYWithMargin(432), 0); // the separator row
    EXPECT_EQ(g.SlotAtYWithMargin(779), 0);
}

TEST(DisplayGeometry, ATinyWindowStillHasColumnsAndBands) {
    TGeometryInputs in = Window({1, 2, 3});
    in.ClientWidth = 100;
    in.ClientHeight = 150;
    const TDisplayGeometry g = LayoutDisplay(in);
    EXPECT_EQ(g.DisplayWidth, kMinDisplayWidth);
    EXPECT_GE(g.DisplayWidth / 4, 1);
    EXPECT_GE(g.LowResColumns, 1);
    EXPECT_EQ(g.DisplayBottom, kMinDisplayBottom);
    EXPECT_GT(g.BandHeight, 0);
}

} // namespace
} // namespace zebo
