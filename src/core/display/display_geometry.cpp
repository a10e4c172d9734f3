/*
 * Computes where the display sits in the window's client area and where each open file's band
 * lies, from the window and panel sizes and from which slots are open. LayoutDisplay fills a fresh
 * TDisplayGeometry in one pass: first the drawing rectangle, then the file bands (each placed by
 * PlaceBand, which derives a band's annotation rows from its zero line), then the slider, time
 * labels and colour key that line up with the rectangle. SlotAtY and SlotAtYWithMargin later map a
 * pointer row back to a slot, trying slots 1 to 3 in that order and skipping bands never placed.
 */
#include "core/display/display_geometry.h"

#include <algorithm>

namespace zebo {

namespace {

// Every row is a fixed offset from Yminimum, which is the band's top plus 24: for yOffset 600 and
// height 200, Yminimum is 424, Yvoltages 454, YSwitch 409 and YSonar 440.
void PlaceBand(TSlotBand& b, int yOffset, int bandHeight) {
    b.Placed = true;
    b.YOffset = yOffset;
    b.Yminimum = yOffset - bandHeight + 24;
    b.Yvoltages = b.Yminimum + 30;
    b.YSwitch = b.Yminimum - 15;
    b.YSonar = b.Yminimum + 16;
}

} // namespace

TDisplayGeometry LayoutDisplay(const TGeometryInputs& in) {
    TDisplayGeometry g;
    g.ClientWidth = in.ClientWidth;
    g.ClientHeight = in.ClientHeight;
    g.DisplayLeft = in.ControlPanelWidth + 18;
    // The width is rounded down to a multiple of 9. For example, a 1500-pixel client with no
    // control panel gives DisplayLeft 18 and (1500 - 18 - 50) / 9 * 9 = 1431.
    g.DisplayWidth = std::max(kMinDisplayWidth, (in.ClientWidth - g.DisplayLeft - 50) / 9 * 9);
    g.DisplayRight = g.DisplayLeft + g.DisplayWidth;
    g.DisplayBottom = std::max(kMinDisplayBottom, in.ClientHeight - in.StatusPanelHeight - 40);
    g.LowResColumns = g.DisplayWidth / 3;

    // File bands, stacked from the bottom in slot order; slot 3 always takes a place.
    int n = 0;
    for (int slot = 1; slot <= 3; ++slot)
        if (in.SlotOpen[static_cast<size_t>(slot)]) ++n;
    g.OpenFiles = n;
    const int usable = g.DisplayBottom - 90;
    // With two or more files the usable height is shared. For example, DisplayBottom 820 gives
    // usable 730; with n = 2, BandHeight is 365, slot 1's zero line is at 819 and slot 2's is at
    // 819 - 367 = 452, with 2 pixels between bands.
    if (n > 1) {
        g.BandHeight = usable / n;
        int j = 0;
        for (int slot = 1; slot <= 3; ++slot) {
            if (!in.SlotOpen[static_cast<size_t>(slot)] && slot != 3) continue;
            PlaceBand(g.Band[static_cast<size_t>(slot)],
                      g.DisplayBottom - j * (g.BandHeight + 2) - 1, g.BandHeight);
            ++j;
        }
    } else {
        // With one open file or none, the usable height goes to a single band at the bottom; with
        // none open, no band is placed, so SlotAtY finds nothing.
        g.BandHeight = usable;
        for (int slot = 1; slot <= 3; ++slot)
            if (in.SlotOpen[static_cast<size_t>(slot)])
                PlaceBand(g.Band[static_cast<size_t>(slot)], g.DisplayBottom - 1, g.BandHeight);
    }
    // The traces take rows off the top of each band; the bands stay where they are.
    if (in.TracesOn) g.BandHeight = n == 0 ? g.DisplayBottom - 88 : usable / std::max(n, 1) - 23;
    // The larger axis font applies from a band height of 250 upward.
    g.AxisFontSize = g.BandHeight > 249 ? 14 : 10;
    g.FileChoiceY = g.BandHeight / 2 + kDisplayTop;

    g.BackBar = TRect{g.DisplayLeft - 1, kBackBarTop, g.DisplayLeft + g.DisplayWidth,
                      kBackBarTop + kBackBarHeight};
    g.FrontBarLeft = g.DisplayLeft + 1;
    g.ScreenStartTimeLblX = g.DisplayLeft;
    g.ScreenEndTimeLblRight = g.DisplayRight;
    g.TimeLblY = g.DisplayBottom + 13;
    g.ColourCodeBackground =
        TRect{g.DisplayLeft, g.DisplayBottom + 12, g.DisplayLeft + g.DisplayWidth + 14,
              std::min(in.ClientHeight, g.DisplayBottom + 30)};
    const int endLblLeft = g.DisplayRight - in.ScreenEndTimeLblWidth;
    // The seven key labels run from DisplayLeft + 170 to the end-time label's left edge, capped at
    // x = 1300. For example, DisplayLeft 18, DisplayRight 1449 and a 170-wide label give (1279 -
    // 18 - 170) / 7 = 155 pixels per step.
    const int keyStep = (std::min(endLblLeft, 1300) - g.DisplayLeft - 170) / 7;
    for (int k = 1; k <= 7; ++k)
        g.ColourCodeLblX[static_cast<size_t>(k)] = g.DisplayLeft + 170 + (k - 1) * keyStep;
    return g;
}

int TDisplayGeometry::SlotAtY(int y) const {
    for (int slot = 1; slot <= 3; ++slot)
        if (Band[static_cast<size_t>(slot)].Holds(y)) return slot;
    return 0;
}

int TDisplayGeometry::SlotAtYWithMargin(int y) const {
    for (int slot = 1; slot <= 3; ++slot)
        if (Band[static_cast<size_t>(slot)].HoldsWithMargin(y)) return slot;
    return 0;
}

} // namespace zebo
