#include "core/analysis/correlation.h"
#include "core/analysis/correlation_drawing.h"
#include "core/display/display_test_support.h"
#include "core/export/export_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace zebo {
namespace {

using test::TFixtureFile;

// Element 0 unused, as the reader's series are.
std::vector<int64_t> Series(int n, const std::function<int64_t(int)>& value) {
    std::vector<int64_t> s(1, 0);
    for (int k = 1; k <= n; ++k) s.push_back(value(k));
    return s;
}

// Ten bins of 10 clicks, ten of none, and so on.
int64_t Square(int k) {
    return ((k - 1) / 10) % 2 == 0 ? 10 : 0;
}

TEST(Autocorrelation, HundredFilledBinsGiveLagsWindowAndSignificance) {
    const TAutocorrelation r = Autocorrelate(Series(100, [](int k) { return k % 7; }));
    EXPECT_EQ(r.L, 80);
    EXPECT_EQ(r.M, 21);
    EXPECT_NEAR(r.Significance, 0.22361, 5e-6);
    ASSERT_EQ(r.R.size(), 80u);
    EXPECT_FLOAT_EQ(r.R[0], 1.0f);
}

// A square wave of period 20 bins correlates as a triangle: 1 at lag 0, -1 at lag 10, 1 again
// at lag 20, and 1 - lag/5 falls below 2/sqrt(160) first at lag 5.
TEST(Autocorrelation, SquareWaveGivesItsPeriod) {
    const TAutocorrelation r = Autocorrelate(Series(200, Square));
    ASSERT_EQ(r.L, 160);
    EXPECT_NEAR(r.R[10], -1.0, 0.01);
    EXPECT_NEAR(r.R[20], 1.0, 0.01);
    EXPECT_NEAR(r.R[5], 0.0, 0.05);
    EXPECT_EQ(r.FirstBelow, 5);
    EXPECT_FALSE(r.AllNil);
}

// Too few or flat bins: no division by zero, and nothing to draw.
TEST(Autocorrelation, EmptyShortOrFlatSeriesAreAllNil) {
    for (int n : {0, 1, 2, 3, 4}) {
        const TAutocorrelation r = Autocorrelate(Series(n, [](int k) { return k; }));
        EXPECT_TRUE(r.AllNil) << n;
        EXPECT_TRUE(r.M >= 2 || r.R.empty()) << n;
    }
    // No clicks at all: nothing varies.
    EXPECT_TRUE(Autocorrelate(Series(50, [](int) { return 0; })).AllNil);
}

TEST(CrossCorrelation, ShiftedCopyIsFoundAtItsOffset) {
    const std::vector<int64_t> first = Series(300, Square);
    const std::vector<int64_t> later = Series(300, [](int k) { return Square(k > 3 ? k - 3 : 1); });
    const TCrossCorrelation a = CrossCorrelate(first, later);
    EXPECT_EQ(a.L, 75); // 300 div 4: the window keeps half the series
    EXPECT_EQ(a.M, 150);
    EXPECT_EQ(a.BestOffset, 3); // file 1 earlier
    EXPECT_NEAR(a.BestValue, 1.0, 1e-5);
    const TCrossCorrelation b = CrossCorrelate(later, first);
    EXPECT_EQ(b.BestOffset, -3);
}

// The largest offset is bounded so that the window holds at least half the series: no empty
// or one-bin window at any length.
TEST(CrossCorrelation, WindowNeverEmptiesAtAnyLength) {
    for (int n : {0, 1, 2, 5, 10, 100, 239, 240, 241, 480, 481, 2000}) {
        const TCrossCorrelation r = CrossCorrelate(Series(n, Square), Series(n, Square));
        EXPECT_LE(r.L, 120) << n;
        if (r.L > 0) {
            EXPECT_GE(r.M, n / 2) << n;
            EXPECT_EQ(r.R1.size(), static_cast<size_t>(r.L) + 1);
            for (float v : r.R2) EXPECT_TRUE(std::isfinite(v)) << n;
        }
    }
    EXPECT_EQ(CrossCorrelate(Series(481, Square), Series(481, Square)).L, 120);
}

TEST(CorrelationBin, IsTheColumnOrNinetyThreeMinutesAndNeverZero) {
    struct TCase {
        TDisplay d;
        int64_t bin;
    };
    for (const TCase& c : std::vector<TCase>{
             {tdMins, 1}, {td5mins, 5}, {tdHours, 60}, {tdTides, 93}, {td10Ms, 1}, {td10us, 1}}) {
        TDisplaySession s;
        s.Display.Screen.Zoom = TZoomLevel(c.d);
        EXPECT_EQ(CorrelationBinMinutes(s), c.bin) << c.d;
    }
}

TEST(CorrelationLagText, UsesTheLargestWholeUnit) {
    struct TCase {
        long long minutes;
        const char* text;
    };
    for (const TCase& c : std::vector<TCase>{
             {0, "0"}, {30, "30m"}, {90, "90m"}, {120, "2h"}, {2880, "2d"}, {1500, "25h"}})
        EXPECT_EQ(LagText(c.minutes), c.text);
}

class CorrelationCommands : public test::DisplayTest {
protected:
    TAnalysisState a;
    // 101 one-minute ZB1 minutes of m mod 7 clicks.
    void OpenVarying(int slot = 1) {
        TFixtureFile f(ftZB1);
        for (int m = 0; m < 101; ++m) {
            f.Minute();
            for (int k = 0; k < m % 7; ++k)
                f.Click(test::Zb1ClickAt(static_cast<uint32_t>(1000 + 100 * k)));
        }
        OpenFile(f.End(), "v" + std::to_string(slot) + ".ZB1", slot);
        SetResolution(tdMins);
    }
};

TEST_F(CorrelationCommands, AutocorrelationDrawsAndFillsTheResults) {
    OpenVarying();
    a.Graphs.PutAcfValuesInResults = true;
    const TCorrelationRun run = ACFbtnClick(c, a);
    ASSERT_TRUE(run.Ok()) << run.Message;
    EXPECT_EQ(run.Acf.Filled, 100);
    EXPECT_EQ(run.Acf.L, 80);
    EXPECT_EQ(a.Graphs.AcfBtnCaption, "ac.f");
    EXPECT_NE(canvas.FindText("N (length) 80"), nullptr);
    EXPECT_NE(canvas.FindText("bin size   1min"), nullptr);
    // The red line: one point every 5 pixels from the display's left edge.
    const std::vector<TCanvasOp> lines = canvas.OfKind(TCanvasOp::LineTo);
    int red = 0;
    const int half = (g().DisplayBottom - 86) / 2;
    for (const TCanvasOp& op : lines) {
        if (op.Pen.Colour != clRed) continue;
        ++red;
        const int lag = (op.X - g().DisplayLeft) / 5;
        EXPECT_EQ(op.X, g().DisplayLeft + 5 * lag);
        EXPECT_EQ(op.Y,
                  86 + half -
                      static_cast<int>(std::lround(run.Acf.R[static_cast<size_t>(lag)] * half)));
    }
    EXPECT_EQ(red, 79);
    const std::vector<std::string>& results = s.DataMemo().Lines();
    ASSERT_GE(results.size(), 6u + 80u);
    EXPECT_EQ(results[0], "Auto-correlation of " + Fs(1).ShortName);
    EXPECT_EQ(results[3], "Bin size \t1");
    EXPECT_EQ(results[4], "# marks first value below 0.22361 = 2/SqRt(N) = 95% significance level");
    EXPECT_EQ(results[6], "1.00000");
}

TEST_F(CorrelationCommands, RefusalsSayWhy) {
    EXPECT_EQ(ACFbtnClick(c, a).Message, "File 1 is not Open");
    OpenVarying(1);
    SetResolution(tdHours); // 101 minutes are fewer than 10 bins of an hour
    EXPECT_EQ(ACFbtnClick(c, a).Message,
              "Too few samples at this bin size.\n"
              "Bin size = the number of minutes grouped on the Xscale display");
    OpenVarying(2);
    EXPECT_EQ(CCFBtnClick(c, a).Message,
              "Files 1 and 2 must be ZB3 files \nand must overlap in time");
    EXPECT_TRUE(ui.WasShown("File 1 is not Open"));
}

// The range is the overlap before its length is checked: 200 minutes in all, 5 shared.
TEST_F(CorrelationCommands, CrossCorrelationChecksTheOverlapsLength) {
    auto zb3 = [](int64_t first, int minutes) {
        TFixtureFile f(ftZB3);
        f.FirstMinute(first);
        for (int m = 0; m < minutes; ++m) {
            TMinuteRec rec;
            rec.AngleN = 64;
            f.Minute(rec);
            f.Click(test::TrainClick(1000, 7));
        }
        return f.End();
    };
    OpenFile(zb3(test::kFirst, 100), "a.ZB3", 1);
    OpenFile(zb3(test::kFirst + 95, 105), "b.ZB3", 2);
    SetResolution(tdMins);
    const TCorrelationRun run = CCFBtnClick(c, a);
    EXPECT_EQ(run.Message.rfind("Too few samples at this bin size.", 0), 0u) << run.Message;
    EXPECT_EQ(s.RangeStartMin, test::kFirst + 95);
    EXPECT_EQ(s.RangeEndMin, Fs(1).LastProcessMin);
}

} // namespace
} // namespace zebo
