/*
 * Checks the display's pointer rules against the fixture's 900-pixel layout: which drags count and
 * what resolution they zoom to, what each press and release does by button and place, the readouts
 * between two right presses, what moves show, wheel scrolling and double clicks. The pure rules
 * run as plain TEST cases on a geometry from LayoutDisplay. The stateful handlers go through
 * PointerTest, which opens a ten-minute file and starts the display at td100Ms from minute 0, so
 * each pixel right of Left() is 20,000 ticks later. Presses leave state in s.Display.Pointer that
 * later releases, moves and HideClick read, so the order of calls inside a test matters.
 */
#include "display_test_support.h"

#include "core/display/axis_controls.h"
#include "core/display/drag_zoom.h"
#include "core/display/key_rules.h"
#include "core/display/pointer_readout.h"
#include "core/display/pointer_rules.h"
#include "core/display/time_text.h"

#include "core/shell/text_helpers.h"

#include <ostream>

namespace zebo {

// Prints the press action as its underlying integer, so a failing EXPECT_EQ on TPressAction can
// show both values.
inline std::ostream& operator<<(std::ostream& os, TPressAction a) {
    return os << static_cast<int>(a);
}

namespace {

using test::At;
using test::DisplayTest;
using test::kFirst;
using test::MinutesWithClicks;

// The display of the fixture: 900 pixels from x = 18, 300 columns, bottom at 700.
TDisplayGeometry NineHundredPixels() {
    TGeometryInputs in;
    in.ClientWidth = 968;
    in.ClientHeight = 740;
    return LayoutDisplay(in);
}

// Every case fits picking the first resolution whose scale exceeds the drag's own. Ticks are 5 µs,
// so 10,000 ms is 2,000,000 ticks, about 2222 a pixel, giving td20ms. 18,000 ms is exactly 4000 a
// pixel and passes td20ms for td50Ms, while 17,995 ms stays at td20ms. Low resolutions compare
// minutes per column instead: 1500 minutes over 300 columns is 5 a column, which passes td5mins
// for td30Mins.
TEST(DragZoomRules, ResolutionChosenForTheDraggedStretch) {
    const TDisplayGeometry g = NineHundredPixels();
    ASSERT_EQ(g.DisplayWidth, 900);
    ASSERT_EQ(g.LowResColumns, 300);
    struct TCase {
        const char* Name;
        TDisplay From;
        int64_t Ms;
        TDisplay To;
    };
    const TCase cases[] = {
        // 100 pixels at 0.1 s: 10 s over 900 pixels, 2222 ticks a pixel.
        {"100 pixels at td100Ms", td100Ms, 10'000, td20ms},
        // 60 columns of a minute: an hour, but a drag at tdMins always goes high.
        {"60 columns at tdMins", tdMins, 3'600'000, td100Ms},
        {"the same hour from tdHours", tdHours, 3'600'000, tdMins},
        {"just under a td100Ms screen", td100Ms, 89'999, td100Ms},
        {"a whole td100Ms screen", td100Ms, 90'000, tdMins},
        {"3998 ticks a pixel", td100Ms, 17'995, td20ms},
        {"4000 ticks a pixel", td100Ms, 18'000, td50Ms},
        {"below 2 ticks a pixel", td10Ms, 8, td10us},
        {"5 minutes a column", tdDays, int64_t{5} * 300 * 60'000, td30Mins},
        {"the 35,000-minute cap", td10days, 2'100'000'000, tdTides},
    };
    for (const TCase& c : cases) EXPECT_EQ(DragZoomResolution(g, c.From, c.Ms), c.To) << c.Name;
}

// In these cases a drag counts only when it runs right by more than 10 pixels, starts at x 18 or
// beyond, releases short of the right edge at x 918, and releases with y from 87 down to just
// above the bottom row 700. No drag counts at td10us.
TEST(DragZoomRules, WhichDragsCountAndTheirDuration) {
    const TDisplayGeometry g = NineHundredPixels();
    struct TCase {
        const char* Name;
        TDisplay Res;
        int Start, Release, Y;
        bool Counts;
    };
    const TCase cases[] = {
        {"10 pixels", td1Ms, 100, 110, 300, false},
        {"11 pixels", td1Ms, 100, 111, 300, true},
        {"to the left", td1Ms, 300, 100, 300, false},
        {"at td10us", td10us, 100, 300, 300, false},
        {"started at x 15", td1Ms, 15, 300, 300, false},
        {"released at the right edge", td1Ms, 100, 918, 300, false},
        {"released left of x 29", td1Ms, 16, 28, 300, false},
        {"released in the strip above", td1Ms, 100, 300, 86, false},
        {"released on the top row", td1Ms, 100, 300, 87, true},
        {"released at the bottom", td1Ms, 100, 300, 700, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DragCounts(g, c.Res, c.Start, c.Release, c.Y), c.Counts) << c.Name;

    // The tick span converts at 5 µs a tick: one minute plus 400 ticks is 60,000 ms plus 2 ms.
    EXPECT_EQ(DragDurationMs(TRecTime{100, 0}, TRecTime{101, 400}), 60'002);
    // 34,999 minutes plus 11,999,800 ticks (59,999 ms) lands one ms short of 35,000 minutes.
    EXPECT_EQ(DragDurationMs(TRecTime{0, 0}, TRecTime{34'999, 11'999'800}), 2'099'999'999);
    EXPECT_EQ(DragDurationMs(TRecTime{0, 0}, TRecTime{35'000, 0}), 2'100'000'000);
}

// Fixture for the stateful handlers. Tests that need a loaded screen call OpenTen first, because
// before it a press only offers to open files.
class PointerTest : public DisplayTest {
protected:
    void OpenTen() {
        OpenFile(MinutesWithClicks(10, {1000, 8'000'000}), "ten.ZB1");
        StartBtnClick(c, TStartSender::StartBtn); // td100Ms from minute 0, tick 0
    }
    int Left() const { return g().DisplayLeft; }
};

// Before any file is open, a press inside the display only asks for a file (left) or a file set
// (right).
TEST_F(PointerTest, PressesByButtonAndPlace) {
    EXPECT_EQ(PointerDown(c, TPointerButton::Left, 300, 300), TPressAction::OpenFile);
    EXPECT_EQ(PointerDown(c, TPointerButton::Right, 300, 300), TPressAction::OpenFileSet);
    OpenTen();
    struct TCase {
        const char* Name;
        TPointerButton Button;
        int X, Y;
        TPressAction Action;
        int DragStartX;
    };
    const TCase cases[] = {
        {"left inside", TPointerButton::Left, 300, 300, TPressAction::DragStart, 300},
        {"left at x 15", TPointerButton::Left, 15, 300, TPressAction::None, 0},
        {"left on the top row", TPointerButton::Left, 300, 86, TPressAction::None, 0},
        {"right inside", TPointerButton::Right, 300, 300, TPressAction::PopUpZoomMenu, 0},
        {"right a pixel left of the display", TPointerButton::Right, 17, 300,
         TPressAction::PopUpZoomMenu, 0},
        {"right two pixels left", TPointerButton::Right, 16, 300, TPressAction::RightPress, 0},
        {"right at y 81", TPointerButton::Right, 300, 81, TPressAction::RightPress, 0},
        {"right on the bottom row", TPointerButton::Right, 300, 700, TPressAction::PopUpZoomMenu,
         0},
        {"middle", TPointerButton::Middle, 300, 300, TPressAction::None, 0},
    };
    // Right presses reach one pixel past the display's left edge and down to the bottom row, but
    // give RightPress two pixels left or at y 81. Left presses only start a drag inside the
    // display.
    for (const TCase& k : cases) {
        s.Display.Pointer.DragStartX = 55; // every press forgets an earlier drag
        EXPECT_EQ(PointerDown(c, k.Button, k.X, k.Y), k.Action) << k.Name;
        EXPECT_EQ(s.Display.Pointer.DragStartX, k.DragStartX) << k.Name;
    }
    // Each right press moves the last one to the previous one.
    PointerDown(c, TPointerButton::Right, 400, 200);
    PointerDown(c, TPointerButton::Right, 450, 210);
    EXPECT_EQ(s.Display.Pointer.PrevPointerX, 400);
    EXPECT_EQ(s.Display.Pointer.PrevPointerY, 200);
    EXPECT_EQ(m().PointerX, 450);
    EXPECT_EQ(m().PointerY, 210);

    // With the array view active, a left press inside the display goes to the array viewer rather
    // than starting a drag.
    s.ArrayViewActive = true;
    EXPECT_EQ(PointerDown(c, TPointerButton::Left, 300, 300), TPressAction::ArrayViewer);
}

TEST_F(PointerTest, LeftReleaseAfterADragZoomsAndEveryReleaseEndsTheDrag) {
    OpenTen();
    PointerDown(c, TPointerButton::Left, Left() + 100, 300);
    // A right release ends the drag without zooming and clears DragStartX.
    EXPECT_FALSE(PointerUp(c, TPointerButton::Right, Left() + 200, 300));
    EXPECT_EQ(s.Display.Pointer.DragStartX, 0);
    EXPECT_EQ(m().Zoom.Resolution(), td100Ms);
    // A release with no press before it does not zoom.
    EXPECT_FALSE(PointerUp(c, TPointerButton::Left, Left() + 200, 300));

    // 100 pixels at td100Ms is 10 s, which the first DragZoomResolution case maps to td20ms.
    PointerDown(c, TPointerButton::Left, Left() + 100, 300);
    EXPECT_TRUE(PointerUp(c, TPointerButton::Left, Left() + 200, 300));
    EXPECT_EQ(m().Zoom.Resolution(), td20ms);
    EXPECT_EQ(s.Display.Pointer.DragStartX, 0);
}

TEST_F(PointerTest, IntervalBetweenTwoRightPresses) {
    OpenTen();
    struct TCase {
        TDisplay Res;
        int Apart;
        const char* Text;
    };
    const TCase cases[] = {
        {td1Ms, 50, "ICI = 50.0ms  (rate 20.0/s)"},   {td1Ms, -50, "ICI = 50.0ms  (rate 20.0/s)"},
        {td100Ms, 7, "ICI = 714.2ms  (rate 1.4/s)"}, // the rate in tenths is rounded first
        {td10us, 3, "ICI = 0.0ms  (rate 33333.3/s)"}, {td20us, 25, "ICI = 0.5ms  (rate 2000.0/s)"},
    };
    // Each case presses Apart pixels from the other press, and the readout uses only the distance,
    // so -50 reads as 50. For 7 pixels at td100Ms, 700 ms gives a rate of 1.43, rounded to 1.4,
    // and the interval 1000 / 1.4 = 714.28… shows as 714.2.
    for (const TCase& k : cases) {
        SetResolution(k.Res);
        EXPECT_EQ(IntervalReadout(s, Left() + 200 + k.Apart, Left() + 200), k.Text) << k.Apart;
    }
    // One press on the same pixel, or a rate beyond the readout: the time at the press.
    SetResolution(td100Ms);
    // The cursor marks the screen's right end. A td100Ms screen spans 900 × 20,000 = 18,000,000
    // ticks, a minute and a half.
    s.ScreenCursor = At(1, 6'000'000); // the screen from minute 0, tick 0
    const std::string minute0 = "Time at pointer  " + MinuteDateText(kFirst, s.Format);
    const std::string minute1 = "Time at pointer  " + MinuteDateText(kFirst + 1, s.Format);
    EXPECT_EQ(IntervalReadout(s, Left() + 300, Left() + 300), minute0);
    // 600 pixels of 0.1 s from the left edge is the next minute; the pixel before is not.
    EXPECT_EQ(IntervalReadout(s, Left() + 600, Left() + 600), minute1);
    EXPECT_EQ(IntervalReadout(s, Left() + 599, Left() + 599), minute0);
    // One pixel at td10us is 10 µs, a rate of 100,000/s, so the readout shows the time instead.
    SetResolution(td10us);
    EXPECT_TRUE(IntervalReadout(s, Left() + 101, Left() + 100).starts_with("Time at pointer  "));
}

TEST_F(PointerTest, IntervalReadoutAtALowResolutionNamesTheColumnUnderThePress) {
    // With the control panel shown the display starts further right; the readout follows it.
    Layout(1168, 740, 200);
    OpenTen();
    ASSERT_EQ(Left(), 218);
    SetResolution(tdMins);
    s.ScreenCursor = At(300); // 300 one-minute columns from minute 0
    const auto minText = [this](int64_t m) {
        return "Min to " + MinuteDateText(kFirst + m, s.Format) + "  (" +
               std::to_string(kFirst + m) + ")";
    };
    // Each three-pixel column is named by the minute at its end: pixels 0 to 2 are column 0, up to
    // minute 1, and pixel 3 begins column 1.
    EXPECT_EQ(IntervalReadout(s, Left(), 0), minText(1));
    EXPECT_EQ(IntervalReadout(s, Left() + 2, 0), minText(1));
    EXPECT_EQ(IntervalReadout(s, Left() + 3, 0), minText(2));
    SetResolution(tdHours);
    s.ScreenCursor = At(300 * 60);
    // Pixel 7 lies in column 2, the hour from minute 120 to minute 180.
    EXPECT_EQ(IntervalReadout(s, Left() + 7, 0), "Hour to " + MinuteDateText(kFirst + 180));
    SetResolution(td10days);
    s.ScreenCursor = At(300 * 14'400);
    EXPECT_EQ(IntervalReadout(s, Left(), 0), "Days to " + MinuteDateText(kFirst + 14'400));
}

TEST_F(PointerTest, HideClickNeedsThePressBelowTheMenuBarAndOffTheMenu) {
    OpenTen();
    SetResolution(td1Ms);
    PointerDown(c, TPointerButton::Right, Left() + 100, 300);
    PointerDown(c, TPointerButton::Right, Left() + 150, 300);
    host.Menu = true;
    EXPECT_FALSE(HideClick(c, 400)); // on the menu page control
    EXPECT_TRUE(host.Menu);
    // Hiding the menu shows the interval between the last two right presses, 50 pixels at td1Ms.
    EXPECT_TRUE(HideClick(c, 250));
    EXPECT_FALSE(host.Menu);
    EXPECT_EQ(s.FileControls.ShowAsLbl, "ICI = 50.0ms  (rate 20.0/s)");
    // With the last press at y 85, above the display, the click returns false and writes no
    // readout.
    m().PointerY = 85;
    s.FileControls.ShowAsLbl.clear();
    EXPECT_FALSE(HideClick(c, 0));
    EXPECT_EQ(s.FileControls.ShowAsLbl, "");
}

TEST_F(PointerTest, TimeAndValueUnderThePointer) {
    OpenTen();
    const int centre = (Left() + g().DisplayRight) / 2;
    EXPECT_EQ(TimeAtPointerText(s, centre, 300),
              "Time at pointer: " + FullTimeText(PixelToTime(s, centre)) + "  (centre)    ");
    // One pixel right of the left edge at td100Ms is 20,000 ticks, 0.1 s after minute 0.
    EXPECT_EQ(TimeAtPointerText(s, Left() + 1, 300),
              "Time at pointer: " + FullTimeText(At(0, 20'000)) + "     ");
    // Above the display, and at a low resolution, the minute only.
    EXPECT_EQ(TimeAtPointerText(s, Left() + 1, 86),
              "Time at pointer: " + MinuteDateText(kFirst, s.Format) + "     ");

    // One file: its band is 610 pixels high with its zero line at y 699.
    ASSERT_EQ(g().BandHeight, 610);
    ASSERT_EQ(g().Band[1].YOffset, 699);
    TAxisState& a = s.Display.Axis;
    // With every scale at 2, the value is the height above the zero line halved: 100 pixels read
    // 50.
    a.YScale = a.ICIYscaler = a.PRFYscaler = 2.0F;
    struct TCase {
        TYaxisType Type;
        int H;
        const char* Text;
    };
    const TCase cases[] = {
        {tyAvFreq, 100, "50kHz"},    {tyAvFreq, 608, ">305kHz"},
        {tyNcyc, 42, "21cycles"},    {tyNcyc, 609, ">305cycles"},
        {tyICIs, 100, "ICI 50ms"},   {tyICIs, 608, "ICI >305ms"},
        {tyPRFs, 100, "50clicks/s"}, {tyPRFs, 609, "clicks/s >305"},
        {tyMaxPk, 100, ""},          {tyAvFreq, 610, ""},
        {tyAvFreq, -1, ""},
    };
    // Heights 608 and 609, near the band top, read as over range. Height 610 and -1 fall outside
    // the band, and tyMaxPk has no readout, so all three give empty text.
    for (const TCase& k : cases) {
        Fs(1).FileYaxisType = k.Type;
        EXPECT_EQ(ValueAtPointerText(s, 1, 699 - k.H), k.Text) << k.Type << " " << k.H;
    }
}

TEST_F(PointerTest, GraphReadouts) {
    struct TCase {
        int Type;
        bool Pascals;
        int Dx;
        const char* Text;
    };
    const TCase cases[] = {
        {0, false, 41, "10 kHz"},      {1, false, 8, "2 cycles"},
        {2, false, 41, "10 SPL"},      {2, true, 41, "1.0 SPL - uncorrected units"},
        {3, false, 4, "1 slope a"},    {4, false, 4, "1 slope b"},
        {5, false, 4, "1 bandwidth"},  {6, false, 4, "1 end kHz"},
        {7, false, 41, "20 clicks/s"}, {0, false, -5, "0 kHz"},
    };
    // The value grows with distance from the graph's left edge, x 18 here: 41 pixels read 10 kHz
    // but 20 clicks/s, and 5 pixels left of the edge reads 0. With Pascals set, the SPL reading
    // gains a decimal and an uncorrected-units note.
    for (const TCase& k : cases)
        EXPECT_EQ(GraphValueText(k.Type, k.Pascals, 18 + k.Dx, 18), k.Text) << k.Type;
}

TEST_F(PointerTest, MovesDrawTheBannerOnceThenShowTheReadouts) {
    OpenTen();
    canvas.Clear();
    // The first move only draws the intro banner and sets IntroShown, leaving the position label
    // empty.
    PointerMove(c, 300, 300, false);
    EXPECT_TRUE(s.Display.Pointer.IntroShown);
    EXPECT_NE(canvas.FindText(kIntroTitle), nullptr);
    EXPECT_NE(canvas.FindText(KeySummaryLines().front()), nullptr);
    EXPECT_EQ(s.FileControls.DataPosnLbl, "");

    canvas.Clear();
    Fs(1).FileYaxisType = tyAvFreq;
    s.Display.Axis.YScale = 2.0F;
    // One minute line at x 318: left of it the first minute's angle, right of it the second's
    // (unknown).
    s.Display.Counts.MinuteLineX = {318};
    s.Display.Counts.MinuteAngle[0] = 12;
    s.Display.Counts.MinuteAngle[1] = -2;
    // Later moves draw nothing on the canvas. The label joins the time text, the minute's angle
    // when it is known, and the band's value.
    PointerMove(c, 300, 599, false);
    EXPECT_TRUE(canvas.Ops.empty());
    EXPECT_EQ(s.FileControls.DataPosnLbl,
              TimeAtPointerText(s, 300, 599) + "    angle=12    " + "50kHz");
    PointerMove(c, 318, 599, false);
    EXPECT_EQ(s.FileControls.DataPosnLbl, TimeAtPointerText(s, 318, 599) + "50kHz");
    s.Display.Counts.MinuteAngle[1] = -1;
    PointerMove(c, 318, 599, false);
    EXPECT_EQ(s.FileControls.DataPosnLbl,
              TimeAtPointerText(s, 318, 599) + "    angle=-1    " + "50kHz");
    // A move also names the file under the pointer and stores the pointer's time.
    EXPECT_EQ(s.FileControls.ProgressLbl, "ten.ZB1  (under pointer)");
    EXPECT_EQ(s.Display.Pointer.PointerTime, PixelToTime(s, 318));

    // The top edge toggles the menu once until the pointer leaves it.
    EXPECT_TRUE(PointerMove(c, 300, 10, false).ToggleMenu);
    EXPECT_FALSE(PointerMove(c, 300, 16, false).ToggleMenu);
    EXPECT_FALSE(PointerMove(c, 300, 17, false).ToggleMenu);
    EXPECT_TRUE(PointerMove(c, 300, 5, false).ToggleMenu);

    // A drag shows its line once it spans more than 10 pixels.
    PointerDown(c, TPointerButton::Left, 200, 300);
    EXPECT_FALSE(PointerMove(c, 210, 300, false).DragLine);
    const TPointerMove drag = PointerMove(c, 211, 300, false);
    EXPECT_TRUE(drag.DragLine);
    EXPECT_EQ(drag.DragFromX, 200);
    EXPECT_EQ(drag.DragToX, 211);

    // During a long job nothing changes; over a graph the graph's value shows.
    s.FileControls.DataPosnLbl = "kept";
    PointerMove(c, 400, 300, true);
    EXPECT_EQ(s.FileControls.DataPosnLbl, "kept");
    s.Display.Pointer.GraphOnScreen = true;
    s.Display.Pointer.GraphType = 7;
    // Left() + 41 reads 20 clicks/s, matching GraphType 7 in GraphReadouts.
    PointerMove(c, Left() + 41, 300, false);
    EXPECT_EQ(s.FileControls.DataPosnLbl, "20 clicks/s");
}

TEST_F(PointerTest, WheelStepsHalfAScreenOncePerTimerTick) {
    OpenTen();
    // At td100Ms the centre pixel is 450 × 20,000 = 9,000,000 ticks after the screen start.
    const TRecTime centre = PixelToTime(s, Left() + g().DisplayWidth / 2);
    s.FileControls.MinNToShowEditText = "5";
    EXPECT_TRUE(PointerWheel(c, true, 300, false));
    EXPECT_EQ(m().ScreenFrom, centre); // the next screen starts at the old centre
    EXPECT_EQ(s.FileControls.MinNToShowEditText, "5");
    EXPECT_FALSE(PointerWheel(c, true, 300, false)); // until ScrollTimer ticks
    ScrollTimerTimer(s.Display);
    EXPECT_FALSE(PointerWheel(c, false, 300, true)); // back, during a long job
    EXPECT_FALSE(PointerWheel(c, true, 86, false));  // above the display
    host.Menu = true;
    EXPECT_FALSE(PointerWheel(c, true, 300, false));
    host.Menu = false;
    EXPECT_TRUE(PointerWheel(c, false, 300, false));
    // Stepping back half a screen, 9,000,000 ticks, from the old centre returns to minute 0, tick
    // 0.
    EXPECT_EQ(m().ScreenFrom, AddTicks(centre, -HalfSpanTicks(s.Display)));
    ScrollTimerTimer(s.Display);
    SetResolution(tdMins);
    // At tdMins the wheel is refused even after the timer has ticked.
    EXPECT_FALSE(PointerWheel(c, true, 300, false));
}

TEST_F(PointerTest, DoubleClickPicksTheFileBand) {
    // A double click records its y as the file choice and sets IgnoreFiltersCaptionRed.
    PointerDblClick(s.Display, 432);
    EXPECT_EQ(g().FileChoiceY, 432);
    EXPECT_TRUE(s.Display.Pointer.IgnoreFiltersCaptionRed);
}

} // namespace
} // namespace zebo
