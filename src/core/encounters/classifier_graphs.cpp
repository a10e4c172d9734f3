#include "core/encounters/classifier_graphs.h"

#include "core/encounters/zazada_features.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zebo {

namespace {

constexpr int kBins = kGraphMaxKHz - kGraphMinKHz + 1;
constexpr int kTitleHeight = 14;
constexpr int kLabelHeight = 12;
constexpr int kTickLength = 4;
// The space around the plot area: the y labels on the left, half a kHz label on the right,
// title and legend above, tick labels and the axis caption below.
constexpr int kMarginLeft = 44;
constexpr int kMarginRight = 16;
constexpr int kMarginTop = 6 + kTitleHeight + 6 + kLabelHeight + 10;
constexpr int kMarginBottom = kTickLength + 2 + kLabelHeight + 4 + kLabelHeight + 6;
// Below this the plot would not be readable.
constexpr int kMinPlotWidth = 2 * kBins;
constexpr int kMinPlotHeight = 60;

struct TPlotArea {
    int Left, Top, Right, Bottom; // Right and Bottom: the axes' pixels
    int Height() const { return Bottom - Top; }
    // The pixels of one kHz bin along the x axis: [X0, X1).
    int X0(int kHz) const { return Left + (kHz - kGraphMinKHz) * (Right - Left) / kBins; }
    int X1(int kHz) const { return X0(kHz + 1); }
    // The y of a value scaled to the series' highest value, which reaches the top.
    int Y(int64_t value, int64_t highest) const {
        // In floating point: Pa-weighted sums may be large.
        const double share = static_cast<double>(value) / static_cast<double>(highest);
        return Bottom - static_cast<int>(std::lround(share * Height()));
    }
};

int64_t Highest(const std::array<int64_t, 256>& hist) {
    int64_t m = 0;
    for (int k = kGraphMinKHz; k <= kGraphMaxKHz; ++k)
        m = std::max(m, hist[static_cast<size_t>(k)]);
    return m;
}

// The text cut at its end to fit `room` pixels; empty when not even "..." fits.
std::string Fitted(TCanvas& c, const std::string& text, int room) {
    if (c.TextWidth(text) <= room) return text;
    std::string cut = text;
    while (!cut.empty()) {
        cut.pop_back();
        if (c.TextWidth(cut + "...") <= room) return cut + "...";
    }
    return {};
}

void SetFont(TCanvas& c, int height, bool bold) {
    c.Font.Height = height;
    c.Font.Bold = bold;
    c.Font.Colour = clBlack;
    c.Font.Escapement = 0;
}

void DrawTrainBars(TCanvas& c, const TPlotArea& a, const std::array<int64_t, 256>& hist) {
    const int64_t highest = Highest(hist);
    if (highest <= 0) return;
    c.Brush = TCanvasBrush{kGraphTrainColour, bsSolid};
    for (int k = kGraphMinKHz; k <= kGraphMaxKHz; ++k) {
        const int64_t v = hist[static_cast<size_t>(k)];
        if (v <= 0) continue;
        const int y = a.Y(v, highest);
        if (y < a.Bottom) c.FillRect(TRect{a.X0(k), y, a.X1(k), a.Bottom});
    }
}

// The raw counts as a step line over the bars, so that both series show where they overlap.
void DrawRawSteps(TCanvas& c, const TPlotArea& a, const std::array<int64_t, 256>& hist) {
    const int64_t highest = Highest(hist);
    if (highest <= 0) return;
    c.SetPen(kGraphRawColour, 2);
    c.MoveTo(a.Left, a.Bottom);
    for (int k = kGraphMinKHz; k <= kGraphMaxKHz; ++k) {
        const int y = a.Y(hist[static_cast<size_t>(k)], highest);
        c.LineTo(a.X0(k), y);
        c.LineTo(a.X1(k), y);
    }
    c.LineTo(a.Right, a.Bottom);
}

void DrawAxes(TCanvas& c, const TPlotArea& a) {
    c.SetPen(clBlack);
    c.Brush.Style = bsClear;
    SetFont(c, kLabelHeight, false);
    // LineTo leaves its end point out: one pixel further reaches the corner.
    c.Line(a.Left, a.Bottom, a.Right + 1, a.Bottom);
    c.Line(a.Left, a.Bottom, a.Left, a.Top - 1);
    for (int k = kGraphMinKHz; k <= kGraphMaxKHz; k += 10) {
        const int x = (a.X0(k) + a.X1(k)) / 2; // under the middle of the kHz's bar
        c.Line(x, a.Bottom, x, a.Bottom + kTickLength + 1);
        if ((k - kGraphMinKHz) % 20 != 0) continue;
        const std::string label = std::to_string(k);
        c.TextOut(x - c.TextWidth(label) / 2, a.Bottom + kTickLength + 2, label);
    }
    const std::string kHz = "kHz";
    c.TextOut((a.Left + a.Right - c.TextWidth(kHz)) / 2,
              a.Bottom + kTickLength + 2 + kLabelHeight + 4, kHz);
    // The share of each series' highest bin.
    for (int pct : {0, 50, 100}) {
        const int y = a.Bottom - a.Height() * pct / 100;
        c.Line(a.Left - kTickLength, y, a.Left, y);
        const std::string label = std::to_string(pct);
        c.TextOut(a.Left - kTickLength - 2 - c.TextWidth(label), y - kLabelHeight / 2, label);
    }
}

// The legend's row above the plot: the y axis' unit at the left, the series at the right.
void DrawLegend(TCanvas& c, const TPlotArea& a, int y) {
    SetFont(c, kLabelHeight, false);
    c.Brush.Style = bsClear;
    c.TextOut(a.Left - kMarginLeft + 6, y, "% of max");
    const int swatch = 14;
    const int trainWidth = c.TextWidth(kGraphTrainLegend);
    const int rawWidth = c.TextWidth(kGraphRawLegend);
    int x = std::max(a.Left + 60, a.Right - (swatch + 4 + trainWidth + 16 + swatch + 4 + rawWidth));
    const int mid = y + kLabelHeight / 2;
    c.Brush = TCanvasBrush{kGraphTrainColour, bsSolid};
    c.FillRect(TRect{x, mid - 4, x + swatch, mid + 4});
    c.Brush.Style = bsClear;
    c.TextOut(x + swatch + 4, y, kGraphTrainLegend);
    x += swatch + 4 + trainWidth + 16;
    c.SetPen(kGraphRawColour, 2);
    c.Line(x, mid, x + swatch, mid);
    c.TextOut(x + swatch + 4, y, kGraphRawLegend);
}

} // namespace

void DrawClassifierGraph(TCanvas& c, int left, int top, int width, int height,
                         const std::string& shortName, const TZazadaSums& sums) {
    if (width <= 2 || height <= 2) return;
    const TRect all{left, top, left + width, top + height};
    c.Brush = TCanvasBrush{clWhite, bsSolid};
    c.SetPen(clGray);
    c.Rectangle(all);

    SetFont(c, kTitleHeight, true);
    c.Brush.Style = bsClear;
    if (height > kTitleHeight + 8) {
        const std::string title =
            Fitted(c, shortName + ":  click frequencies of the encounter", width - 12);
        c.TextOut(left + 6, top + 6, title);
    }

    TPlotArea a{left + kMarginLeft, top + kMarginTop, left + width - 1 - kMarginRight,
                top + height - 1 - kMarginBottom};
    // The legend must fit beside the y axis' unit as well.
    SetFont(c, kLabelHeight, false);
    const int legendWidth =
        60 + 14 + 4 + c.TextWidth(kGraphTrainLegend) + 16 + 14 + 4 + c.TextWidth(kGraphRawLegend);
    if (a.Right - a.Left < std::max(kMinPlotWidth, legendWidth) ||
        a.Bottom - a.Top < kMinPlotHeight)
        return;
    DrawTrainBars(c, a, sums.PaKHzHist);
    DrawRawSteps(c, a, sums.RawKHzHist);
    DrawAxes(c, a);
    DrawLegend(c, a, top + 6 + kTitleHeight + 6);
}

} // namespace zebo
