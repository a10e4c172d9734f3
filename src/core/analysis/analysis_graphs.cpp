// The small bar graphs: black images, bars up from y = 71 scaled so the tallest is 70 pixels
// high, a white axis at y = 72 with ticks down to y = 75 and labels below.
#include "core/analysis/analysis_graphs.h"

#include "core/display/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zebo {

namespace {

constexpr int kBarBase = 71;
constexpr int kAxisY = 72;
constexpr int kTickEnd = 75;
constexpr int kLabelY = 75;

struct TBar {
    int X;
    int64_t Count;
    TColour Colour;
};

// Scales against the largest count m, so the largest bar is 70 pixels: count 3 with m 8 is 26.25,
// rounded to 26.
int BarHeight(int64_t count, int64_t m) {
    return static_cast<int>(std::lround(static_cast<double>(count) / static_cast<double>(m) * 70));
}

void DrawBars(TCanvas& c, const std::vector<TBar>& bars, int64_t m) {
    // m is 0 when every count is 0, and then nothing is drawn.
    if (m < 1) return;
    for (const TBar& b : bars) {
        if (b.Count <= 0) continue;
        c.SetPen(b.Colour);
        c.Line(b.X, kBarBase, b.X, kBarBase - BarHeight(b.Count, m));
    }
}

int64_t Largest(const std::vector<TBar>& bars) {
    int64_t m = 0;
    for (const TBar& b : bars) m = std::max(m, b.Count);
    return m;
}

void Axis(TCanvas& c, int from, int to) {
    c.SetPen(clWhite);
    c.Line(from, kAxisY, to + 1, kAxisY);
}

void Tick(TCanvas& c, int x, int end = kTickEnd) {
    c.SetPen(clWhite);
    c.Line(x, kAxisY, x, end + 1);
}

void Label(TCanvas& c, int x, const std::string& text, TColour colour = clWhite) {
    c.Font.Colour = colour;
    c.TextOut(x, kLabelY, text);
}

// Ticks at 20k and labels 20k at 20k + 1, inside the image.
void TwentyScale(TCanvas& c, int width) {
    // A label is drawn only with 12 pixels left before the right edge: at width 258 the ticks go
    // to x = 240 and its label fits, as 252 < 258.
    for (int k = 0; 20 * k < width; ++k) {
        Tick(c, 20 * k);
        if (20 * k + 12 < width) Label(c, 20 * k + 1, std::to_string(20 * k));
    }
}

} // namespace

const char* AnalysisGraphName(TAnalysisGraph g) {
    static const char* const names[agCount] = {"FreqPaintBox", "EndFreqPaintBox", "NcycPaintBox",
                                               "NinTrainImg",  "SPLPaintBox",     "BWPaintBox",
                                               "PRFPaintBox"};
    // An out-of-range graph is clamped to the first or last name rather than read past the table.
    return names[std::clamp(static_cast<int>(g), 0, agCount - 1)];
}

TGraphSize AnalysisGraphSize(TAnalysisGraph g) {
    switch (g) {
    case agFreq:
    case agEndFreq:
        return {144, 88};
    case agNinTrain:
    case agBW:
        return {128, 88};
    default:
        return {258, 88};
    }
}

void DrawAnalysisGraph(TCanvas& c, TAnalysisGraph g, const TAnalysisAccumulators& acc) {
    const TGraphSize size = AnalysisGraphSize(g);
    c.Brush = TCanvasBrush{clBlack, bsSolid};
    c.FillRect(TRect{0, 0, size.Width, size.Height});
    c.Font = TCanvasFont{"Small Fonts", 10, clWhite, 0, false};
    c.Brush.Style = bsClear;
    std::vector<TBar> bars;
    switch (g) {
    case agFreq: {
        // kHz 20..160 lie at x = 1..141; the label at x = 20k + 1 is 20(k + 1), the kHz whose bar
        // stands there.
        for (int kHz = 20; kHz <= 160; ++kHz)
            bars.push_back({kHz - 19, acc.KHz[static_cast<size_t>(kHz)], KHzColour(kHz)});
        DrawBars(c, bars, Largest(bars));
        Axis(c, 0, 140);
        for (int k = 0; 20 * k < size.Width; ++k) Tick(c, 20 * k);
        for (int k = 0; k <= 6; ++k) Label(c, 20 * k + 1, std::to_string(20 * (k + 1)));
        break;
    }
    case agEndFreq: {
        // Bin b is the end frequency minus the mean plus 64, so bins below 64 (green) end below
        // the mean; bin 64 at x = 72 is the tick at 20 * 3 + 12 labelled 0.
        for (int b = 0; b <= 128; ++b)
            bars.push_back({b + 8, acc.EndKHz[static_cast<size_t>(b)], b < 64 ? 0x008246 : clBlue});
        DrawBars(c, bars, Largest(bars));
        Axis(c, 4, 140);
        // 0 marks an end frequency equal to the mean.
        for (int k = 0; k <= 6; ++k) {
            Tick(c, 20 * k + 12);
            Label(c, 20 * k + 12, std::to_string((k - 3) * 20));
        }
        break;
    }
    case agNcyc:
    case agSPL: {
        const bool ncyc = g == agNcyc;
        const int last = ncyc ? 256 : 255;
        // Cycle counts run to 256, amplitude bytes to 255.
        for (int b = 0; b <= last; ++b)
            bars.push_back(
                {b,
                 ncyc ? acc.Cycles[static_cast<size_t>(b)] : acc.Amplitude[static_cast<size_t>(b)],
                 ncyc ? clYellow : clRed});
        DrawBars(c, bars, Largest(bars));
        Axis(c, 0, 256);
        TwentyScale(c, size.Width);
        break;
    }
    case agNinTrain: {
        // Train sizes start at 5, one per pixel; every fifth x has a tick, reaching y = 77 at each
        // multiple of 25.
        for (int b = 5; b <= 128; ++b)
            bars.push_back({b, acc.TrainSize[static_cast<size_t>(b)], clWhite});
        DrawBars(c, bars, Largest(bars));
        Axis(c, 0, 125);
        for (int x = 0; x <= 125; x += 5) Tick(c, x, x % 25 == 0 ? 77 : kTickEnd);
        for (int v = 0; v <= 100; v += 25) Label(c, v, std::to_string(v), clSilver);
        break;
    }
    case agBW: {
        // m starts at 1, so all-zero bins give height 0 with no division by zero.
        int64_t m = 1;
        for (int b = 0; b <= 31; ++b) m = std::max(m, acc.Bandwidth[static_cast<size_t>(b)]);
        c.Brush = TCanvasBrush{clGray, bsSolid};
        for (int b = 0; b <= 31; ++b) {
            const int h = BarHeight(acc.Bandwidth[static_cast<size_t>(b)], m);
            // Each bin is a grey block 4 pixels wide that reaches the axis at y = 72, so a label
            // 5k at x = 20k + 1 stands under bin 5k.
            if (h > 0) c.FillRect(TRect{4 * b, kAxisY - h, 4 * b + 4, kAxisY});
        }
        c.Brush.Style = bsClear;
        Axis(c, 0, 124);
        for (int k = 0; k <= 6; ++k) Tick(c, 20 * k);
        for (int k = 0; k <= 5; ++k) Label(c, 20 * k + 1, std::to_string(5 * k));
        break;
    }
    case agPRF: {
        for (int rate = 0; rate <= 100; ++rate)
            bars.push_back({rate, acc.Rate[static_cast<size_t>(rate)], clFuchsia});
        // Rates 101..2000 are summed in groups of 20 into bins 5..100 (rate / 20) and drawn at x =
        // 145..240: rate 500 is bin 25 at x = 165, under the "500" tick.
        std::vector<int64_t> summed(101, 0);
        for (int rate = 101; rate < kRateBins; ++rate)
            summed[static_cast<size_t>(rate / 20)] += acc.Rate[static_cast<size_t>(rate)];
        for (int bin = 5; bin <= 100; ++bin)
            bars.push_back({bin + 140, summed[static_cast<size_t>(bin)], clFuchsia});
        // One largest value scales both parts, so a grouped bin shows on the same scale as a
        // single rate.
        const int64_t m = Largest(bars);
        // With no counts at all, not even the axes or labels are drawn.
        if (m < 1) break;
        DrawBars(c, bars, m);
        Axis(c, 0, 101);
        Axis(c, 145, 240);
        for (int k = 0; k <= 5; ++k) {
            Tick(c, 20 * k);
            Label(c, 20 * k + 1, std::to_string(20 * k));
        }
        static const int aggX[5] = {145, 165, 190, 215, 240};
        static const char* const aggText[5] = {"100", "500", "1000", "1500", "2k"};
        for (int k = 0; k < 5; ++k) {
            Tick(c, aggX[k]);
            Label(c, aggX[k], aggText[k]);
        }
        Label(c, 120, "(x20)", clGray);
        break;
    }
    default:
        break;
    }
}

} // namespace zebo
