// The encounter export's spectra over the display.
#include "core/encounters/encounter_graphs.h"

#include "core/shell/colour_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zebo {

namespace {

// Spectra span 20..158 kHz, scaled to 512 pixels tall; trough marks are 10 pixels high.
constexpr int kFirstKHz = 20;
constexpr int kLastKHz = 158;
constexpr int kHeight = 512;
constexpr int kTroughLength = 10;

// Moves to the 20 kHz point, then draws one segment to each kHz up to 158.
void DrawCurve(TCanvas& c, int left, const TEncHistogram& h, int largest) {
    c.MoveTo(EncounterGraphX(left, kFirstKHz), EncounterGraphY(h[kFirstKHz], largest));
    for (int k = kFirstKHz + 1; k <= kLastKHz; ++k)
        c.LineTo(EncounterGraphX(left, k), EncounterGraphY(h[static_cast<size_t>(k)], largest));
}

} // namespace

// Each kHz takes 8 pixels, and 20 kHz sits 2 pixels in from displayLeft. So 158 kHz lands at
// displayLeft + 1106.
int EncounterGraphX(int displayLeft, int kHz) {
    return displayLeft + 2 + 8 * (kHz - kFirstKHz);
}

// The largest raw bin reaches 512 pixels above the base. max(…, 1) keeps a zero largest from
// dividing by zero. For example, value 50 with largest 200 gives 128, so y = 454.
int EncounterGraphY(int value, int largestRaw) {
    const double v = std::nearbyint(value * double{kHeight} / std::max(largestRaw, 1));
    return kEncGraphBaseY - static_cast<int>(v);
}

void DrawEncounterSpectrum(TCanvas& c, int displayLeft, const TSpectralPeaks& p, bool zb1Side,
                           bool whiteScreen) {
    const TColour ground = whiteScreen ? clWhite : clBlack;
    const TColour ink = whiteScreen ? clBlack : clWhite;
    const int left = EncounterGraphX(displayLeft, kFirstKHz);
    const int right = EncounterGraphX(displayLeft, kLastKHz);
    const int top = kEncGraphBaseY - kHeight;
    c.Brush = TCanvasBrush{ground, bsSolid};
    // The ground reaches 16 pixels above the top for the label, 60 past the right end for the pass
    // counts and 20 below the base for the axis labels.
    c.FillRect(TRect{left - 2, top - 16, right + 60, kEncGraphBaseY + 20});
    c.Brush.Style = bsClear;
    c.Font.Colour = ink;
    c.Font.Height = 12;
    c.Font.Escapement = 0;

    // The kHz axis with a tick and label every 10 kHz.
    c.SetPen(ink);
    c.Line(left, kEncGraphBaseY, right + 1, kEncGraphBaseY);
    for (int k = kFirstKHz; k <= kLastKHz; k += 10) {
        const int x = EncounterGraphX(displayLeft, k);
        c.Line(x, kEncGraphBaseY, x, kEncGraphBaseY + 5);
        const std::string label = std::to_string(k);
        c.TextOut(x - c.TextWidth(label) / 2, kEncGraphBaseY + 6, label);
    }

    // Each counted pass in its colour, its peak count at the right.
    for (size_t i = 0; i < p.PassCurves.size(); ++i) {
        const int pass = static_cast<int>(i) + 1;
        // The colour index rises 16 per pass and is capped at 120. Pass 1 is 41 and pass 5 is 105;
        // pass 6 gives 121, which becomes 120, so pass 6 and every later pass share one colour.
        const TColour colour = KHzColour(std::min(16 * pass + 25, 120));
        c.SetPen(colour);
        DrawCurve(c, displayLeft, p.PassCurves[i], p.LargestRaw);
        c.Font.Colour = colour;
        // A curve with no matching count shows 0.
        const int count = i < p.PassCounts.size() ? p.PassCounts[i] : 0;
        // The counts stack 14 pixels apart, one row per pass, below the top.
        c.TextOut(right + 8, top + 14 * pass, std::to_string(count));
    }

    // The final curve, its label, the peaks and the troughs.
    c.SetPen(ink, 2);
    DrawCurve(c, displayLeft, p.Final, p.LargestRaw);
    c.Font.Colour = ink;
    c.TextOut(left, top - 14,
              std::string(zb1Side ? "ZB1  " : "ZB3  ") + std::to_string(p.Peaks.size()));
    c.SetPen(ink, 1, psDot);
    for (const TSpectralPeak& pk : p.Peaks) {
        const int x = EncounterGraphX(displayLeft, pk.KHz);
        c.Line(x, kEncGraphBaseY, x, EncounterGraphY(pk.Height, p.LargestRaw));
    }
    c.SetPen(kEncTroughColour, 2);
    for (int t : p.Troughs) {
        // A zero slot means no trough.
        if (t == 0) continue;
        const int x = EncounterGraphX(displayLeft, t);
        c.Line(x, kEncGraphBaseY, x, kEncGraphBaseY - kTroughLength);
    }
}

} // namespace zebo
