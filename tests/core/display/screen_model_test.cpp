/*
 * Checks the display's time model: the resolution table and its order, zoom steps, TRecTime
 * arithmetic in minutes and 5 µs ticks, and how the fixture display turns resolutions into screen
 * spans and pixels into times. ScreenSpanTicks and PixelToTime read the DisplayTest layout, which
 * is 900 pixels or 300 columns unless Layout changes it.
 */
#include "display_test_support.h"

#include "core/display/display_resolution.h"

namespace zebo {
namespace {

using test::At;
using test::DisplayTest;

// One expected table row. High resolutions give TicksPerPixel and leave MinutesPerColumn 0; low
// ones do the reverse.
struct TResolutionRow {
    TDisplay Res;
    const char* LabelName;
    const char* LabelText;
    const char* Caption;
    int TicksPerPixel;
    int MinutesPerColumn;
};

// Every row of the resolution table, in order.
TEST(ResolutionTable, NamesCaptionsAndScales) {
    const TResolutionRow rows[] = {
        {td10us, "Lbl10us", "10us", "1 pixel = 10us", 2, 0},
        {td20us, "Lbl20us", "20us", "1 pixel = 20us", 4, 0},
        {td100us, "Lbl100us", "100us", "1 pixel = 100us", 20, 0},
        {td500us, "Lbl500us", "500us", "1 pixel = 500us", 100, 0},
        {td1Ms, "Lbl1Ms", "1ms", "1 pixel = 1ms", 200, 0},
        {td2Ms, "Lbl2Ms", "2ms", "1 pixel = 2ms", 400, 0},
        {td5Ms, "Lbl5Ms", "5ms", "1 pixel = 5ms", 1000, 0},
        {td10Ms, "Lbl10Ms", "10ms", "1 pixel = 10ms", 2000, 0},
        {td20ms, "Lbl20Ms", "20ms", "1 pixel = 20ms", 4000, 0},
        {td50Ms, "Lbl50Ms", "50ms", "1 pixel = 50ms", 10000, 0},
        {td100Ms, "Lbl100Ms", "100ms", "1 pixel = 0.1s", 20000, 0},
        {tdMins, "Lbl1min", "1min", "1min", 0, 1},
        {td5mins, "Lbl5min", "5min", "5mins", 0, 5},
        {td30Mins, "Lbl30min", "30min", "30mins", 0, 30},
        {tdHours, "Lbl1h", "1hr", "1h", 0, 60},
        {tdTides, "Lbltide", "tide", "tide/4", 0, 186},
        {td6h, "Lbl6h", "6hr", "6h", 0, 360},
        {tdDiurnal, "Lbl12h", "12hr", "12h", 0, 720},
        {tdDays, "Lblday", "day", "1 day", 0, 1440},
        {tdWk, "Lblweek", "wk", "1 week", 0, 10080},
        {td10days, "Lb10days", "10d", "10 days", 0, 14400},
    };
    // The row count must equal kDisplayCount, so a resolution added to the enum fails here until
    // it gets a row.
    ASSERT_EQ(std::size(rows), size_t{kDisplayCount});
    for (const TResolutionRow& r : rows) {
        SCOPED_TRACE(r.LabelText);
        const TResolutionInfo& info = ResolutionInfo(r.Res);
        EXPECT_STREQ(info.LabelName, r.LabelName);
        EXPECT_STREQ(info.LabelText, r.LabelText);
        EXPECT_STREQ(info.TimeResLbl, r.Caption);
        EXPECT_EQ(info.TicksPerPixel, r.TicksPerPixel);
        EXPECT_EQ(info.MinutesPerColumn, r.MinutesPerColumn);
        // High resolution means td100Ms or finer, which relies on the enum running from finest to
        // coarsest.
        EXPECT_EQ(IsHighResolution(r.Res), r.Res <= td100Ms);
    }
}

TEST(ZoomLevel, StepsStopAtTheEnds) {
    EXPECT_EQ(TZoomLevel(td10us).Finer().Resolution(), td10us);
    EXPECT_EQ(TZoomLevel(td10days).Coarser().Resolution(), td10days);
    EXPECT_EQ(TZoomLevel(td100Ms).Coarser().Resolution(), tdMins);
    EXPECT_EQ(TZoomLevel(tdMins).Finer().Resolution(), td100Ms);
    // td1Ms is 200 ticks a pixel, so 900 pixels are 180,000 ticks. Ticks convert back by rounding
    // down: -1 gives -1 and 399 gives 1.
    EXPECT_EQ(TZoomLevel(td1Ms).TicksForPixels(900), 180'000);
    EXPECT_EQ(TZoomLevel(td1Ms).PixelsForTicks(-1), -1);
    EXPECT_EQ(TZoomLevel(td1Ms).PixelsForTicks(399), 1);
}

TEST(RecTimeArithmetic, NormalisesIntoMinutesBothWays) {
    // A minute holds 12,000,000 ticks. Carries and borrows move between the tick and minute
    // fields, and minutes may go negative.
    EXPECT_EQ(AddTicks(TRecTime{10, 11'999'999}, 1), (TRecTime{11, 0}));
    EXPECT_EQ(AddTicks(TRecTime{10, 0}, -1), (TRecTime{9, 11'999'999}));
    EXPECT_EQ(AddTicks(TRecTime{10, 5}, -int64_t{25} * kTicksPerMinute), (TRecTime{-15, 5}));
    // Spans of days exceed 32 bits of ticks.
    const int64_t tenDaysScreen = int64_t{4'320'000} * kTicksPerMinute;
    // 4,320,000 minutes is 300 columns of 14,400 minutes, one td10days screen.
    EXPECT_EQ(AddTicks(TRecTime{60'000'000, 0}, -tenDaysScreen), (TRecTime{55'680'000, 0}));
    EXPECT_EQ(TicksBetween(TRecTime{1, 0}, TRecTime{60'000'001, 7}),
              int64_t{60'000'000} * kTicksPerMinute + 7);
}

TEST_F(DisplayTest, ScreenSpansAtTheFinestAndCoarsestResolutions) {
    ASSERT_EQ(g().DisplayWidth, 900);
    ASSERT_EQ(g().LowResColumns, 300);
    SetResolution(td10us);
    EXPECT_EQ(ScreenSpanTicks(s.Display), 1800); // 9 ms
    SetResolution(td100Ms);
    // 900 pixels × 20,000 ticks = 18,000,000 ticks, a minute and a half.
    EXPECT_EQ(ScreenSpanTicks(s.Display), 18'000'000);
    EXPECT_EQ(HalfSpanTicks(s.Display), 9'000'000);
    EXPECT_EQ(QuarterSpanTicks(s.Display), 4'500'000);
    SetResolution(td10days);
    EXPECT_EQ(ScreenSpanTicks(s.Display), int64_t{4'320'000} * kTicksPerMinute);
    // An odd number of minutes: the half and the quarter carry half minutes.
    SetResolution(td5mins);
    Layout(968 - 27, 740); // 873 pixels: 291 columns of 5 minutes, 1455 minutes
    EXPECT_EQ(ScreenSpanTicks(s.Display), int64_t{1455} * kTicksPerMinute);
    // Half of 1455 is 727.5 minutes, the half minute being 6,000,000 ticks. A quarter is 363.75
    // minutes, so 9,000,000 ticks over 363.
    EXPECT_EQ(HalfSpanTicks(s.Display), int64_t{727} * kTicksPerMinute + 6'000'000);
    EXPECT_EQ(QuarterSpanTicks(s.Display), int64_t{363} * kTicksPerMinute + 9'000'000);
}

TEST_F(DisplayTest, PixelToTimeAtHighAndLowResolutions) {
    // The screen cursor is the screen's right end. At td100Ms the left edge is 18,000,000 ticks
    // earlier, at minute 9, tick 0.
    s.ScreenCursor = At(10, 6'000'000);
    struct TCase {
        TDisplay Res;
        int X;
        TRecTime Expected;
    };
    const int left = g().DisplayLeft; // 18
    const TCase cases[] = {
        // The left edge is the screen's start: refresh draws the same screen.
        {td100Ms, left, At(9, 0)},
        {td100Ms, left + 1, At(9, 20'000)},
        {td100Ms, left + 900, At(10, 6'000'000)},
        // Held inside the display.
        {td100Ms, 0, At(9, 0)},
        {td100Ms, 5000, At(10, 6'000'000)},
        {td10us, left + 450, At(10, 6'000'000 - 1800 + 900)},
        // Whole columns of three pixels at a low resolution.
        {tdMins, left + 2, At(10 - 300, 6'000'000)},
        {tdMins, left + 3, At(10 - 299, 6'000'000)},
        {tdHours, left + 300, At(10 - 300 * 60 + 100 * 60, 6'000'000)},
    };
    // Pixels outside the display clamp to its edges. At a low resolution each three-pixel column
    // maps to its start: left + 2 still gives the first column, and at tdHours left + 300 is
    // column 100, 100 hours after the start.
    for (const TCase& tc : cases) {
        SCOPED_TRACE(std::string(ResolutionInfo(tc.Res).LabelText) + " x=" + std::to_string(tc.X));
        SetResolution(tc.Res);
        EXPECT_EQ(PixelToTime(s, tc.X), tc.Expected);
    }
    SetResolution(td100Ms);
    EXPECT_EQ(PixelToTime(s, left), AddTicks(s.ScreenCursor, -ScreenSpanTicks(s.Display)));
}

} // namespace
} // namespace zebo
