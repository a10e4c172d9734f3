/*
 * Tests how click parameters become graph bins, how raw bin counts are smoothed, how the graph
 * controls' captions and hints depend on the graph type and the diel choice, and where bars,
 * labels and the mode text are drawn for open files. The free tests call the binning, smoothing
 * and control functions directly. The ParameterGraphs fixture opens a synthetic ZB1 file of
 * identical clicks, sets minute resolution and a cursor, then draws through ShowFgraphBtnClick or
 * ShowFgraphs and inspects the recorded canvas and Results lines.
 */
#include "core/analysis/analysis_state.h"
#include "core/analysis/parameter_graphs.h"
#include "core/display/display_test_support.h"
#include "core/export/export_test_support.h"
#include "core/slots/record_reader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zebo {
namespace {

using test::TFixtureFile;

TEST(ParameterGraphBins, ClickValuesGiveTheirBins) {
    // Every type below reads this one click; only MaxPascals changes, to test the two ends of the
    // pascal conversion.
    tClk c;
    c.MaxPascals = 12.3f;
    c.MaxPk = 90;
    c.avF = 130;
    c.Envelope = 0x3C;
    c.avPRF = 3000;
    // Type 2 with pascals gives MaxPascals times ten: 12.3 Pa is bin 123.
    EXPECT_EQ(ClickGraphBin(2, c, 250).Bin, 123);
    EXPECT_EQ(ClickGraphBin(0, c, 200).Bin, 130);
    EXPECT_EQ(ClickGraphBin(0, c, 200).Weight, 123);
    EXPECT_EQ(ClickGraphBin(3, c, 40).Bin, 12);
    EXPECT_EQ(ClickGraphBin(4, c, 40).Bin, 3);
    // avPRF 3000 lies above the MaxBin argument of 120 and lands in bin 120.
    EXPECT_EQ(ClickGraphBin(7, c, 120).Bin, 120);
    c.MaxPascals = 0.05f; // too weak to convert: the raw amplitude
    EXPECT_EQ(ClickGraphBin(2, c, 250).Bin, 90);
    c.MaxPascals = 40.0f;
    // 40 Pa would be bin 400, so the bin is capped at 255 even though the MaxBin argument is 250.
    EXPECT_EQ(ClickGraphBin(2, c, 250).Bin, 255);
}

// Every MaxBin, down to 0, smooths inside the counts; the top bin shows nine times its count
// and the two below it 0.
TEST(ParameterGraphBins, SmoothingStaysInsideEveryMaxBin) {
    for (int maxBin : {40, 6, 5, 4, 3, 2, 1, 0}) {
        TGraphCounts g = NewGraphCounts(maxBin);
        ASSERT_GE(g.Raw.size(), 258u);
        for (int i = 0; i <= maxBin; ++i) g.Raw[static_cast<size_t>(i)] = 1;
        g.Raw[static_cast<size_t>(maxBin) + 1] = 50; // counted above MaxBin, never smoothed in
        SmoothGraph(g);
        EXPECT_EQ(g.Shown[static_cast<size_t>(maxBin)], 9) << maxBin;
        if (maxBin >= 5) {
            EXPECT_EQ(g.Shown[static_cast<size_t>(maxBin - 1)], 0) << maxBin;
            EXPECT_EQ(g.Shown[static_cast<size_t>(maxBin - 2)], 0) << maxBin;
            EXPECT_EQ(g.Shown[2], 9) << maxBin;
            EXPECT_EQ(g.Shown[0], 9) << maxBin;
            EXPECT_EQ(g.Shown[1], 9) << maxBin;
        }
        EXPECT_EQ(g.Shown[static_cast<size_t>(maxBin) + 1], 0) << maxBin;
    }
    // GraphMaxBin depends on its second argument for type 7: 20 gives 0, while 930 and 5000 give
    // 450 and 2000.
    EXPECT_EQ(GraphMaxBin(7, 20), 0);
    EXPECT_EQ(GraphMaxBin(7, 930), 450);
    EXPECT_EQ(GraphMaxBin(7, 5000), 2000);
}

TEST(ParameterGraphControls, CaptionsAndHintsFollowTheType) {
    struct TCase {
        int type;
        bool diel, pascals;
        const char* caption;
        const char* hint;
    };
    // Each case sets the graph type and the diel and pascal choices; item 4 of the type list and
    // the smoothing control width also follow the diel choice, and item 3 is disabled while diel
    // is on.
    for (const TCase& c : std::vector<TCase>{
             {0, false, false, "kHz", "graphs dominant kHz distribution"},
             {2, false, true, "Pa", "graphs SPL distribution as Pascals"},
             {2, true, false, "Pmax", "graphs diel pattern of SPL distribution as raw values"},
             {4, true, false, "N of clicks", "graphs diel pattern of number of clicks"},
             {4, false, false, "env2", "graphs distribution of slopes from wave5 to max"},
             {7, false, false, "Clx/s", "graphs mean clicks/s of trains.  ZB3 files only"}}) {
        TGraphControls g;
        g.GraphType = c.type;
        ShowDielGraphsClick(g, c.diel, c.pascals);
        EXPECT_EQ(g.ShowFgraphBtnCaption, c.caption) << c.type;
        EXPECT_EQ(g.ShowFgraphBtnHint, c.hint) << c.type;
        EXPECT_EQ(g.GraphTypeItems[4], c.diel ? "N of clicks" : "envelope2");
        EXPECT_EQ(g.GraphTypeEnabled[3], !c.diel);
        EXPECT_EQ(g.SmoothFgraphWidth, c.diel ? 175 : 90);
    }
}

class ParameterGraphs : public test::DisplayTest {
protected:
    TAnalysisState a;
    // Five minutes of clicks of amplitude byte `pk` at 130 kHz, 20 each.
    void OpenClicks(uint8_t pk, int slot = 1) {
        // Every click is at 130 kHz and shares amplitude byte pk, so all 100 clicks fall in a
        // single bin of any graph built from them.
        TFixtureFile f(ftZB1);
        for (int m = 0; m < 5; ++m) {
            f.Minute();
            for (int k = 0; k < 20; ++k) {
                TZB1Click c = test::Zb1Click(static_cast<uint32_t>(1000 + 500 * k), 10, 130);
                c.MaxPk = pk;
                f.Click(c);
            }
        }
        OpenFile(f.End(), "p" + std::to_string(slot) + ".ZB1", slot);
        SetResolution(tdMins);
        s.ScreenCursor = TRecTime{static_cast<int32_t>(test::kFirst + 10), 0};
    }
    // A bar is a vertical LineTo that starts on the band's baseline (its YOffset); text and axis
    // strokes do not match both tests.
    std::vector<TCanvasOp> Bars(int slot) {
        std::vector<TCanvasOp> bars;
        for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::LineTo))
            if (op.FromY == g().Band[static_cast<size_t>(slot)].YOffset && op.FromX == op.X)
                bars.push_back(op);
        return bars;
    }
};

TEST_F(ParameterGraphs, PascalBinsAreDrawnRightOfTheirLabel) {
    OpenClicks(120);
    s.Filters.UsePascals = true;
    a.Graphs.GraphType = 2;
    a.Graphs.PutAcfValuesInResults = true;
    ASSERT_EQ(ShowFgraphBtnClick(c, a), "");
    // The expected bin repeats the pascal binning: ten bins per pascal, capped at 255, and it must
    // fall between 20 and 250 so a labelled, in-range bin is checked.
    const int bin = static_cast<int>(std::min<long>(255, std::lround(MaxPascalsOf(120, 130) * 10)));
    ASSERT_GT(bin, 20);
    ASSERT_LE(bin, 250);
    const std::vector<TCanvasOp> bars = Bars(1);
    ASSERT_EQ(bars.size(), 1u);
    // Pascal bins are four pixels wide, so bin 57 would sit at DisplayLeft + 228.
    EXPECT_EQ(bars[0].X, g().DisplayLeft + 4 * bin);
    // With 100 clicks in one bin that bin is the tallest, so its bar reaches the band's full
    // height, capped at 400 pixels, but never above y 86.
    EXPECT_EQ(bars[0].Y, std::max(86, g().Band[1].YOffset - std::min(g().BandHeight, 400)));
    // Labels fall every 20 bins and show pascals: for bin 57 the label "4" is drawn at bin 40,
    // left of the bar.
    const TCanvasOp* label = canvas.FindText(std::to_string(bin / 20 * 2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->X, g().DisplayLeft + 4 * (bin / 20 * 20));
    EXPECT_EQ(label->Y, g().Band[1].YOffset + 2);
    char mode[64];
    std::snprintf(mode, sizeof mode, "Mode = %.1f (Pa)", bin / 10.0);
    EXPECT_NE(canvas.FindText(mode), nullptr);
    EXPECT_TRUE(s.Display.Pointer.GraphOnScreen);
    // The header and bins 0..250 close the Results list.
    const std::vector<std::string>& r = s.DataMemo().Lines();
    ASSERT_GE(r.size(), 252u);
    const size_t head = r.size() - 252;
    EXPECT_EQ(r[head], "Pa\tUnsmoothed\tSmoothed");
    EXPECT_EQ(r[head + static_cast<size_t>(bin) + 1], std::to_string(bin) + "\t100\t100");
}

TEST_F(ParameterGraphs, EmptyScreenDrawsLabelsButNoBarOrMode) {
    OpenClicks(120);
    // The cursor moves away so that none of the five minutes of clicks is on screen.
    s.ScreenCursor = TRecTime{static_cast<int32_t>(test::kFirst + 400), 0};
    a.Graphs.GraphType = 1;
    ShowFgraphs(c, a);
    EXPECT_TRUE(Bars(1).empty());
    EXPECT_NE(canvas.FindText("240"), nullptr);
    EXPECT_NE(canvas.FindText("Duration as N of cycles"), nullptr);
    // No text may start with "Mode = " when the screen has no counts.
    for (const std::string& t : canvas.Texts()) EXPECT_EQ(t.rfind("Mode = ", 0), std::string::npos);
}

TEST_F(ParameterGraphs, ClicksPerSecondLeaveAZB1BandEmpty) {
    OpenClicks(120, 1);
    OpenFile(test::ExportFixture(), "t.ZB3", 2);
    // Filters are ignored so the fixture's ZB3 clicks all reach the graph.
    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    s.ScreenCursor = TRecTime{static_cast<int32_t>(test::kExportFirst + 20), 0};
    a.Graphs.GraphType = 7;
    ShowFgraphs(c, a);
    EXPECT_TRUE(Bars(1).empty());
    const std::vector<TCanvasOp> bars = Bars(2);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars[0].X, g().DisplayLeft + 2 * 100); // avPRF 100, two pixels a bin
}

} // namespace
} // namespace zebo
