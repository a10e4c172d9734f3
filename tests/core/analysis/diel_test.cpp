/*
 * Tests the diel analysis, which groups clicks by time of day. DielDays picks the whole days
 * between the screen's midnights, GetDielBins sums clicks into ten-minute bins of the day (01:05
 * falls in bin 6), and DielValues turns the bins into 24 hourly or 144 ten-minute values.
 * ShowDielPatterns draws the result as bars and lists it in the results, and DielLabelStep picks
 * the axis label step. The fixture is three synthetic days of ZB1 minutes starting at a midnight.
 */
#include "core/analysis/analysis_state.h"
#include "core/analysis/diel.h"
#include "core/display/display_test_support.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::TFixtureFile;

// Times here are minute numbers, so a day number times 1440 gives the minute at that day's
// midnight.
constexpr int64_t kDay = 41'667; // a day after the fixtures' first minute
constexpr int64_t kMidnight = kDay * 1440;

// Three days from kMidnight: each day 2 clicks of 100 kHz at 01:05 and 30 of 120 kHz at
// 13:00.
TFixtureFile ThreeDays() {
    TFixtureFile f(ftZB1);
    f.FirstMinute(kMidnight);
    for (int m = 0; m < 3 * 1440; ++m) {
        f.Minute();
        const int ofDay = m % 1440;
        // 65 minutes into the day is 01:05, and 780 is 13:00.
        if (ofDay == 65)
            for (int k = 0; k < 2; ++k) f.Click(test::Zb1Click(1000 + 100 * k, 10, 100));
        if (ofDay == 780)
            for (int k = 0; k < 30; ++k) f.Click(test::Zb1Click(1000 + 100 * k, 10, 120));
    }
    return f.End();
}

class Diel : public test::DisplayTest {
protected:
    // A low-resolution screen whose left edge is `left` and whose right edge is `right`
    // (the range ends there).
    void Screen(int64_t left, int64_t right) {
        SetResolution(tdDays);
        // Dividing by 12,000,000 ticks per minute turns the screen's width into minutes. Placing
        // the cursor span minutes after left makes left the screen's left edge.
        const int64_t span = ScreenSpanTicks(s.Display) / 12'000'000;
        ASSERT_GT(span, right - left);
        s.ScreenCursor = TRecTime{static_cast<int32_t>(left + span), 0};
        s.RangeEndMin = right;
    }
};

// The rule counts midnights: the screen must reach two of them past its left edge.
TEST_F(Diel, WholeDaysAreThoseBetweenTheScreensMidnights) {
    struct TCase {
        int64_t left, right;
        bool accepted;
        int64_t firstDay, endDay;
    };
    const int64_t m = kMidnight;
    // A midnight counts only when it lies after the left edge. At 06:00 or 00:30, a day and a half
    // reaches only m+1440, so the screen is refused. From noon to m+2880, both m+1440 and m+2880
    // are reached, giving one day. From m itself, the midnights are m+1440, m+2880 and m+4320,
    // giving two days.
    for (const TCase& c : std::vector<TCase>{
             {m + 360, m + 360 + 2160, false, 0, 0},              // 06:00 for a day and a half
             {m + 30, m + 30 + 2160, false, 0, 0},                // 00:30 for a day and a half
             {m + 720, m + 720 + 2160, true, m + 1440, m + 2880}, // noon to the second midnight
             {m + 1080, m + 2880 + 360, true, m + 1440, m + 2880},
             {m, m + 3 * 1440, true, m + 1440, m + 4320}}) {
        Screen(c.left, c.right);
        int64_t first = 0, end = 0;
        const std::string refusal = DielDays(s, first, end);
        EXPECT_EQ(refusal.empty(), c.accepted) << c.left - m;
        if (!c.accepted) {
            EXPECT_EQ(refusal,
                      "Diel patterns require at least one whole day to be shown on screen");
            continue;
        }
        EXPECT_EQ(first, c.firstDay) << c.left - m;
        EXPECT_EQ(end, c.endDay) << c.left - m;
    }
    // At the 100 ms resolution the screen cannot hold a day, so the call refuses.
    SetResolution(td100Ms);
    int64_t first = 0, end = 0;
    EXPECT_FALSE(DielDays(s, first, end).empty());
}

TEST_F(Diel, BinsHoldTheClicksOfTheWholeDays) {
    OpenFile(ThreeDays(), "d.ZB1");
    const TDielBins b = GetDielBins(s, ui, 1, 0, kMidnight + 1440, kMidnight + 2880);
    // 2 + 30 clicks in one day. Bin 6 sums 2 × 100 kHz to 200, and bin 78 holds the 30 clicks at
    // 13:00.
    EXPECT_EQ(b.N, 32); // one day
    EXPECT_EQ(b.Count[6], 2);
    EXPECT_EQ(b.Sum[6], 200);
    EXPECT_EQ(b.Count[78], 30);
    const TDielValues v = DielValues(b, 0, false);
    ASSERT_TRUE(v.Hourly);
    ASSERT_EQ(v.Values.size(), 24u);
    // Hourly values are means, so 200 / 2 gives 100.
    EXPECT_EQ(v.Values[1], 100);
    EXPECT_EQ(v.Values[13], 120);
    EXPECT_EQ(v.Values[2], 0);
    // "N of clicks" gives counts, not means.
    const TDielBins n = GetDielBins(s, ui, 1, 4, kMidnight, kMidnight + 2 * 1440);
    // Two days of 30 clicks at 13:00 give 60.
    EXPECT_EQ(DielValues(n, 4, false).Values[13], 60);
}

TEST_F(Diel, HourlyUnderTwoHundredThousandClicksOrWhenAsked) {
    struct TCase {
        int64_t n;
        bool box, hourly;
    };
    // Hourly values are used below 200,000 clicks or when box is set. Ten-minute bin 10 falls in
    // hour 1, and a sum of 7n over n clicks gives 7 either way.
    for (const TCase& c : std::vector<TCase>{{150'000, false, true},
                                             {199'999, false, true},
                                             {200'000, false, false},
                                             {250'000, false, false},
                                             {250'000, true, true}}) {
        TDielBins b;
        b.N = c.n;
        b.Count[10] = c.n;
        b.Sum[10] = c.n * 7;
        const TDielValues v = DielValues(b, 1, c.box);
        EXPECT_EQ(v.Hourly, c.hourly) << c.n;
        EXPECT_EQ(v.Values.size(), c.hourly ? 24u : 144u);
        EXPECT_EQ(v.Values[c.hourly ? 1 : 10], 7);
    }
}

TEST_F(Diel, FewerThanTwentyClicksAreNotDrawn) {
    OpenFile(ThreeDays(), "d.ZB1");
    const int64_t left = kMidnight + 720;
    Screen(left, kMidnight + 2880);
    TAnalysisState a;
    a.Graphs.GraphType = 0;
    a.Graphs.PutAcfValuesInResults = true;
    // Only the two clicks at 01:05 pass.
    SetFilterEditText(s, ui, feMaxKHzEdit, "110");
    ASSERT_EQ(ShowDielPatterns(c, a), "");
    const TCanvasOp* op = canvas.FindText("Too few values to display");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->X, 300);
    EXPECT_EQ(op->Y, g().Band[1].YOffset - 400);
    EXPECT_EQ(s.DataMemo().Lines().back(), "Too few values to display");
    // Only the white background is filled, so no bars were drawn.
    EXPECT_TRUE(canvas.OfKind(TCanvasOp::FillRect).size() == 1u); // the white ground only
}

TEST_F(Diel, PatternIsDrawnAsBarsWithAxesAndListed) {
    OpenFile(ThreeDays(), "d.ZB1");
    Screen(kMidnight + 720, kMidnight + 2880);
    TAnalysisState a;
    a.Graphs.GraphType = 4;
    a.Graphs.PutAcfValuesInResults = true;
    ASSERT_EQ(ShowDielPatterns(c, a), "");
    // Bars are 24 pixels wide per hour, start 60 pixels right of the display's left edge, and
    // stand on a baseline 30 pixels above band 1's offset.
    const int x0 = g().DisplayLeft + 60, y0 = g().Band[1].YOffset - 30;
    bool bar13 = false;
    for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::FillRect))
        if (op.Rect.Left == x0 + 24 * 13) {
            bar13 = true;
            EXPECT_EQ(op.Rect.Right, x0 + 24 * 14);
            EXPECT_EQ(op.Rect.Bottom, y0);
            // Hour 13's 30 clicks are the day's largest value, so its bar takes the full band
            // height less 30.
            EXPECT_EQ(op.Rect.Top, y0 - (g().BandHeight - 30)); // the tallest bar
            EXPECT_EQ(op.Brush.Colour, clNavy);
        }
    EXPECT_TRUE(bar13);
    EXPECT_NE(canvas.FindText("Max value 30"), nullptr);
    EXPECT_NE(canvas.FindText("N = 32"), nullptr);
    const std::vector<std::string>& r = s.DataMemo().Lines();
    EXPECT_NE(std::find(r.begin(), r.end(), "Diel values for N of clicks"), r.end());
    EXPECT_NE(std::find(r.begin(), r.end(), "13\t30"), r.end());
    EXPECT_NE(std::find(r.begin(), r.end(), "Hour\tMeanValue"), r.end());
}

TEST(DielLabels, StepIsOneOrFiveTimesAPowerOfTen) {
    struct TCase {
        int64_t largest, step;
    };
    // 230 gives 10 and 900 gives 50, so the step is 1 or 5 times a power of ten and grows with the
    // largest value.
    for (const TCase& c :
         std::vector<TCase>{{0, 1}, {7, 1}, {45, 1}, {60, 5}, {230, 10}, {900, 50}, {1000, 100}})
        EXPECT_EQ(DielLabelStep(c.largest), c.step) << c.largest;
}

} // namespace
} // namespace zebo
