/*
 * Exercises DrawClassifierGraph by drawing into a TRecordingCanvas and reading back the recorded
 * operations instead of pixels. The helpers rebuild the plot's geometry from what was drawn.
 * FindAxes takes the longest black vertical and horizontal lines as the axes, and TrainBars keeps
 * train-coloured fills that stand on the x axis. RawLineTop finds the highest raw-series point
 * inside the plot, and CentreOfText locates a label's middle. The tests then check per-series
 * scaling, kHz placement and range limits, the empty case, labels and ticks, and that every
 * operation stays inside the rectangle it was given.
 */
#include "core/encounters/classifier_graphs.h"
#include "core/encounters/zazada_features.h"

#include "core/display/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace zebo {
namespace {

// The plot area as the axes show it: the y axis' x, its top pixel and the x axis' y.
struct TAxes {
    int X = 0;
    int Top = 0;
    int Bottom = 0;
};

// Strict greater-than comparisons keep the first recorded line when two are equally long; with no
// black lines at all, every field stays 0.
TAxes FindAxes(const TRecordingCanvas& c) {
    TAxes a;
    int longestV = 0, longestH = 0;
    for (const TCanvasOp& op : c.OfKind(TCanvasOp::LineTo)) {
        if (op.Pen.Colour != clBlack) continue;
        if (op.FromX == op.X && std::abs(op.Y - op.FromY) > longestV) {
            longestV = std::abs(op.Y - op.FromY);
            a.X = op.X;
            a.Top = std::min(op.Y, op.FromY) + 1; // the end point is not drawn
        }
        if (op.FromY == op.Y && std::abs(op.X - op.FromX) > longestH) {
            longestH = std::abs(op.X - op.FromX);
            a.Bottom = op.Y;
        }
    }
    return a;
}

// The bars of the train clicks: the train colour's fills standing on the x axis.
std::vector<TRect> TrainBars(const TRecordingCanvas& c, const TAxes& a) {
    // A fill counts as a bar only if its brush is kGraphTrainColour and its bottom edge is exactly
    // the x axis' y, so any other fill of that colour is left out.
    std::vector<TRect> bars;
    for (const TCanvasOp& op : c.OfKind(TCanvasOp::FillRect))
        if (op.Brush.Colour == kGraphTrainColour && op.Rect.Bottom == a.Bottom)
            bars.push_back(op.Rect);
    return bars;
}

// The highest point of the raw clicks' line within the plot (the legend's sample lies above).
int RawLineTop(const TRecordingCanvas& c, const TAxes& a) {
    // Starting at the int maximum lets an undrawn raw series be told apart: the empty-encounter
    // case expects exactly this value back. Points above a.Top are ignored.
    int top = std::numeric_limits<int>::max();
    for (const TCanvasOp& op : c.OfKind(TCanvasOp::LineTo))
        if (op.Pen.Colour == kGraphRawColour && op.Y >= a.Top) top = std::min(top, op.Y);
    return top;
}

// Returns -1 when the text was not drawn; otherwise the drawn x plus half the canvas' measured
// width, so a label drawn at x=300 and 20 px wide centres at 310.
int CentreOfText(TRecordingCanvas& c, const std::string& text) {
    const TCanvasOp* op = c.FindText(text);
    return op ? op->X + c.TextWidth(text) / 2 : -1;
}

TEST(ClassifierGraphTest, EachSeriesIsScaledToItsOwnHighestBin) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, int64_t>> Train; // kHz, weight
        std::vector<std::pair<int, int64_t>> Raw;
    };
    // A quarter of the int64 maximum: multiplied by a plot height of a few hundred pixels this
    // would overflow int64, so this case checks that bar heights still come out proportional at
    // that size.
    const int64_t huge = std::numeric_limits<int64_t>::max() / 4;
    const TCase cases[] = {
        {"one peak", {{130, 500}}, {{130, 40}}},
        {"peak and half", {{130, 800}, {120, 400}}, {{60, 3}, {131, 6}}},
        {"the range's ends", {{20, 7}, {160, 14}}, {{20, 1}}},
        {"sums too big for integer scaling", {{128, huge}, {140, huge / 2}}, {{128, huge}}},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        TZazadaSums sums;
        for (const auto& [k, v] : tc.Train) sums.PaKHzHist[static_cast<size_t>(k)] = v;
        for (const auto& [k, v] : tc.Raw) sums.RawKHzHist[static_cast<size_t>(k)] = v;
        TRecordingCanvas c;
        DrawClassifierGraph(c, 100, 86, 900, 420, "POD.ZB3", sums);
        const TAxes a = FindAxes(c);
        // A height of zero here would mean FindAxes found no axes, and every later comparison
        // would then be meaningless.
        ASSERT_GT(a.Bottom - a.Top, 100);

        const std::vector<TRect> bars = TrainBars(c, a);
        ASSERT_EQ(bars.size(), tc.Train.size());
        int64_t highest = 0;
        for (const auto& [k, v] : tc.Train) highest = std::max(highest, v);
        const int plotHeight = a.Bottom - a.Top;
        // Bars are drawn from low to high kHz, each as high as its share of the highest.
        std::vector<std::pair<int, int64_t>> byKHz = tc.Train;
        std::sort(byKHz.begin(), byKHz.end());
        for (size_t i = 0; i < bars.size(); ++i) {
            // The expected height is weight / highest × plot height in doubles; in "peak and half"
            // with a 300 px plot, 400 / 800 × 300 = 150 px, allowed ±1 px for rounding.
            const double expected = static_cast<double>(byKHz[i].second) /
                                    static_cast<double>(highest) * static_cast<double>(plotHeight);
            EXPECT_NEAR(bars[i].Height(), expected, 1.0) << byKHz[i].first;
        }
        // The tallest bar is the one with the smallest Top. The raw line must also reach a.Top
        // although its sums are far smaller (40 against 500 in "one peak"), because each series is
        // scaled to its own highest bin.
        const auto tallest = std::min_element(
            bars.begin(), bars.end(), [](const TRect& x, const TRect& y) { return x.Top < y.Top; });
        EXPECT_EQ(tallest->Top, a.Top);
        EXPECT_EQ(RawLineTop(c, a), a.Top);
    }
}

TEST(ClassifierGraphTest, BarsStandAtTheirKHzAndOnlyWithinTheRange) {
    TZazadaSums sums;
    // Bins 10 and 200 hold 50, more than the 10 at 130 kHz, yet the 130 bar alone is drawn and
    // reaches the top: bins outside 20..160 kHz take no part in the scaling.
    sums.PaKHzHist[130] = 10;
    sums.PaKHzHist[10] = 50;  // below the range
    sums.PaKHzHist[200] = 50; // above it
    TRecordingCanvas c;
    DrawClassifierGraph(c, 0, 0, 1000, 500, "POD.ZB3", sums);
    const TAxes a = FindAxes(c);
    const std::vector<TRect> bars = TrainBars(c, a);
    ASSERT_EQ(bars.size(), 1u);
    // The only bar in range is the highest, and 130 kHz lies midway between the labels of 120
    // and 140.
    EXPECT_EQ(bars[0].Top, a.Top);
    const int mid = (CentreOfText(c, "120") + CentreOfText(c, "140")) / 2;
    // Allows 2 px, since both label centres and the bar's centre are rounded to whole pixels.
    EXPECT_NEAR((bars[0].Left + bars[0].Right) / 2, mid, 2);
    // Left to right in kHz order: 20 kHz at the y axis, 160 kHz at the far end.
    EXPECT_LT(CentreOfText(c, "20"), CentreOfText(c, "40"));
    EXPECT_GE(CentreOfText(c, "20"), a.X);
    EXPECT_GT(CentreOfText(c, "160"), bars[0].Right);
}

TEST(ClassifierGraphTest, AnEncounterWithoutClicksGetsAxesAndNoSeries) {
    TRecordingCanvas c;
    // All-zero sums: the axes and the "kHz" label are still drawn, no bar appears, and RawLineTop
    // keeps its int-maximum start value.
    DrawClassifierGraph(c, 0, 0, 800, 400, "EMPTY.ZB3", TZazadaSums{});
    const TAxes a = FindAxes(c);
    EXPECT_GT(a.Bottom - a.Top, 100);
    EXPECT_TRUE(TrainBars(c, a).empty());
    EXPECT_EQ(RawLineTop(c, a), std::numeric_limits<int>::max());
    EXPECT_NE(c.FindText("kHz"), nullptr);
}

TEST(ClassifierGraphTest, LabelsTitleAndLegend) {
    TZazadaSums sums;
    sums.PaKHzHist[130] = 1;
    sums.RawKHzHist[50] = 1;
    TRecordingCanvas c;
    DrawClassifierGraph(c, 0, 0, 900, 450, "HARBOUR 2024.ZB3", sums);
    for (const char* label : {"20", "40", "60", "80", "100", "120", "140", "160", "kHz", "0", "50",
                              kGraphTrainLegend, kGraphRawLegend})
        EXPECT_NE(c.FindText(label), nullptr) << label;
    const std::vector<std::string> texts = c.Texts();
    ASSERT_FALSE(texts.empty());
    // rfind(text, 0) matches only at position 0, so this is a prefix test on the first text drawn,
    // the title.
    EXPECT_EQ(texts[0].rfind("HARBOUR 2024.ZB3", 0), 0u) << texts[0];
    // Unlabelled ticks every 10 kHz: 15 ticks from 20 to 160.
    const TAxes a = FindAxes(c);
    int ticks = 0;
    for (const TCanvasOp& op : c.OfKind(TCanvasOp::LineTo))
        if (op.Pen.Colour == clBlack && op.FromY == a.Bottom && op.Y > a.Bottom) ++ticks;
    EXPECT_EQ(ticks, 15);
}

TEST(ClassifierGraphTest, NothingIsDrawnOutsideTheRectangle) {
    struct TCase {
        const char* Name;
        TRect Rect;
        std::string ShortName;
        bool Plot; // room for the plot
    };
    const TCase cases[] = {
        {"the display", {300, 86, 1200, 566}, "POD.ZB3", true},
        {"narrowest with a plot", {0, 0, 470, 160}, "POD.ZB3", true},
        {"a long name", {20, 30, 520, 330}, std::string(200, 'N') + ".ZB3", true},
        {"too low for a plot", {10, 10, 900, 80}, "POD.ZB3", false},
        {"too narrow for a plot", {10, 10, 200, 400}, "POD.ZB3", false},
        {"a few pixels", {5, 5, 8, 8}, "POD.ZB3", false},
    };
    TZazadaSums sums;
    // Every bin is non-zero, train rising and raw falling, so both series are drawn across the
    // whole range in each rectangle.
    for (int k = 0; k < 256; ++k) {
        sums.PaKHzHist[static_cast<size_t>(k)] = k;
        sums.RawKHzHist[static_cast<size_t>(k)] = 255 - k;
    }
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        const TRect& r = tc.Rect;
        TRecordingCanvas c;
        DrawClassifierGraph(c, r.Left, r.Top, r.Width(), r.Height(), tc.ShortName, sums);
        const auto inside = [&](int x, int y) {
            // Half-open bounds: Right and Bottom are outside, while a filled rectangle may end
            // exactly on them.
            return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        };
        for (const TCanvasOp& op : c.Ops) {
            switch (op.Kind) {
            // MoveTo draws nothing, so its position is not checked.
            case TCanvasOp::MoveTo:
                break;
            case TCanvasOp::LineTo:
                EXPECT_TRUE(inside(op.FromX, op.FromY)) << op.FromX << "," << op.FromY;
                EXPECT_TRUE(inside(op.X, op.Y)) << op.X << "," << op.Y;
                break;
            case TCanvasOp::FillRect:
            case TCanvasOp::Rectangle:
                EXPECT_TRUE(op.Rect.Left >= r.Left && op.Rect.Top >= r.Top &&
                            op.Rect.Right <= r.Right && op.Rect.Bottom <= r.Bottom);
                break;
            case TCanvasOp::TextOut:
                EXPECT_TRUE(inside(op.X, op.Y)) << op.Text;
                // Text must fit by its measured width and font height, not just start inside.
                EXPECT_LE(op.X + c.TextWidth(op.Text), r.Right) << op.Text;
                EXPECT_LE(op.Y + op.Font.Height, r.Bottom) << op.Text;
                break;
            }
        }
        // The "kHz" label appears exactly when there was room for a plot.
        EXPECT_EQ(c.FindText("kHz") != nullptr, tc.Plot);
        // Only the first three characters of the short name are required, so a long name may be
        // cut; rectangles 30 px high or less, such as "a few pixels", skip the title check.
        if (tc.Rect.Height() > 30) {
            ASSERT_FALSE(c.Texts().empty());
            const std::string title = c.Texts()[0];
            EXPECT_EQ(title.rfind(tc.ShortName.substr(0, 3), 0), 0u) << title;
        }
    }
}

} // namespace
} // namespace zebo
