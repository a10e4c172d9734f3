#include "display_test_support.h"

#include "core/display/count_display.h"
#include "core/display/count_traces.h"
#include "core/slots/record_reader.h"

#include <cmath>

namespace zebo {
namespace {

using test::At;
using test::DisplayTest;
using test::kFirst;
using test::TFixtureFile;
using test::Zb1Click;

// Draws count screens only, so that these tests see nothing of the click display.
class TCountScreenDrawer : public TScreenDrawer {
public:
    void DrawClickScreen(TDisplayContext&) override {}
    void DrawCountScreen(TDisplayContext& c, bool fromFastForward) override {
        DrawCountScreenContent(c, fromFastForward);
    }
};

constexpr uint8_t kOff = 200; // an angle byte outside the switch range: the logger was off

TZB3Click Zb3Click(uint32_t tick, uint8_t qn, uint8_t khz = 130) {
    TZB3Click c;
    c.Time = tick;
    c.Ncyc = 10;
    c.BW = 2;
    c.avF = khz;
    c.EndFreq = khz;
    c.MaxPk = 100;
    c.Envelope = 3;
    c.Qn = qn;
    c.SpClass = spNBHF;
    c.TrainNumber = 5;
    return c;
}

// `clicks` ZB1 clicks spread over a minute at this kHz.
void AddClicks(TFixtureFile& f, int clicks, uint8_t khz = 130) {
    for (int i = 0; i < clicks; ++i)
        f.Click(Zb1Click(static_cast<uint32_t>(1000 + i * 100'000), 10, khz));
}

class CountDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        s.Filters.Checked[fbIgnoreFilters] = true; // counting, not filtering, is tested here
    }
    // Opens the file into slot 1 with this view and draws the screen from its first minute.
    void Show(const TFixtureFile& f, const std::string& name, TDisplay resolution,
              TYaxisType y = tyAvFreq) {
        OpenFile(f, name);
        SetResolution(resolution);
        Fs(1).FileYaxisType = y;
        canvas.Clear();
        StartBtnClick(cc, TStartSender::StartBtn);
    }
    int X(int column) const { return g().DisplayLeft + 3 * column; }
    int YOffset() const { return g().Band[1].YOffset; }
    // The rectangles filled in a column (the clearing of the display left out).
    std::vector<TCanvasOp> FillsAt(int column) const {
        std::vector<TCanvasOp> out;
        for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::FillRect))
            if (op.Rect.Top != kDisplayTop && op.Rect.Left == X(column)) out.push_back(op);
        return out;
    }
    // The lines 2 pixels wide (rate lines) ending in a column.
    std::vector<TCanvasOp> RateLinesAt(int column) const {
        std::vector<TCanvasOp> out;
        for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::LineTo))
            if (op.Pen.Width == 2 && op.X == X(column) + 2) out.push_back(op);
        return out;
    }

    TCountScreenDrawer countDrawer;
    TDisplayContext cc{s, ui, canvas, host, countDrawer};
};

// A column with fewer than 6 clicks is one plain colour over the band: silver when the logger
// logged in it, grey when it did not; the six-group views leave an unlogged column alone.
TEST_F(CountDisplayTest, ColumnsWithFewClicksArePlain) {
    TFixtureFile f(ftZB1);
    f.Minute();                            // logging, no clicks
    AddClicks(f.Minute(), 5);              // logging, 5 clicks
    f.Minute(test::MinuteWithAngle(kOff)); // off, no clicks
    f.End();
    for (TYaxisType y : {tyAvFreq, tyEnvelope}) {
        SCOPED_TRACE(y);
        CloseAllSlots(s, ui);
        Show(f, "few.ZB1", tdMins, y);
        for (int col : {0, 1}) {
            const std::vector<TCanvasOp> fills = FillsAt(col);
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_EQ(fills[0].Brush.Colour, clSilver);
            EXPECT_EQ(fills[0].Rect,
                      (TRect{X(col), YOffset() - g().BandHeight, X(col) + 3, YOffset()}));
        }
        const std::vector<TCanvasOp> off = FillsAt(2);
        if (y == tyAvFreq) {
            ASSERT_EQ(off.size(), 1u);
            EXPECT_EQ(off[0].Brush.Colour, clGray);
        } else {
            EXPECT_TRUE(off.empty());
        }
        EXPECT_TRUE(RateLinesAt(1).empty());
        // After the file's last minute the columns take the window colour.
        const std::vector<TCanvasOp> after = FillsAt(3);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].Brush.Colour, clWindow);
        EXPECT_EQ(after[0].Rect.Bottom, YOffset() + 1);
    }
}

// 600 clicks over 10 logging minutes at YScale 2.0: a rate line 120 pixels high for a ZB3
// file, 3 for a ZB1 file with the divisor 40. A column with no logging minute draws no line.
TEST_F(CountDisplayTest, RateLineIsClicksPerLoggingMinute) {
    for (TFileType type : {ftZB3, ftZB1}) {
        SCOPED_TRACE(type);
        TFixtureFile f(type);
        for (int m = 0; m < 10; ++m) {
            f.Minute();
            for (int i = 0; i < 60; ++i) {
                const uint32_t tick = static_cast<uint32_t>(1000 + i * 150'000);
                if (type == ftZB3)
                    f.Click(Zb3Click(tick, 3));
                else
                    f.Click(Zb1Click(tick));
            }
        }
        for (int m = 0; m < 30; ++m) f.Minute(test::MinuteWithAngle(kOff));
        f.End();
        CloseAllSlots(s, ui);
        Show(f, type == ftZB3 ? "rate.ZB3" : "rate.ZB1", td30Mins);
        const std::vector<TCanvasOp> first = RateLinesAt(0);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0].Pen.Colour, clBlack);
        EXPECT_EQ(first[0].Y, YOffset() - (type == ftZB3 ? 120 : 3));
        EXPECT_EQ(first[0].FromX, X(0)); // held at the display's left edge
        EXPECT_TRUE(RateLinesAt(1).empty());
        EXPECT_EQ(s.Display.Counts.ClicksInThisScreen[1], 600);
    }
}

// The distribution views stack the bins upward over the whole band, each bin's share of the
// clicks in its colour; the group views stack their six groups the same way.
TEST_F(CountDisplayTest, ColumnsStackTheirBinsInTheirColours) {
    TFixtureFile f(ftZB1);
    f.Minute();
    AddClicks(f, 10, 50);
    AddClicks(f, 30, 130);
    f.End();
    struct TCase {
        TYaxisType View;
        std::vector<TColour> Colours;
        std::vector<int> Tops; // fractions of the band height in quarters
    };
    const TCase cases[] = {
        {tyAvFreq, {KHzColour(50), KHzColour(130)}, {1, 4}},
        {tyMaxPk, {KHzColour(70)}, {4}},               // peak 100: entry (100 + 40) div 2
        {tyNcyc, {KHzColour(38)}, {4}},                // 10 cycles: 3 × 10 + 8
        {tyEnvelope, {EnvelopeColourTable()[7]}, {4}}, // envelope 3: group 2
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.View);
        CloseAllSlots(s, ui);
        Show(f, "stack.ZB1", tdMins, t.View);
        const std::vector<TCanvasOp> fills = FillsAt(0);
        ASSERT_EQ(fills.size(), t.Colours.size());
        int bottom = YOffset();
        for (size_t i = 0; i < fills.size(); ++i) {
            EXPECT_EQ(fills[i].Brush.Colour, t.Colours[i]);
            EXPECT_EQ(fills[i].Rect.Bottom, bottom);
            EXPECT_EQ(fills[i].Rect.Top,
                      YOffset() - static_cast<int>(std::lround(g().BandHeight * t.Tops[i] / 4.0)));
            bottom = fills[i].Rect.Top;
        }
    }
}

// Quality and species classes stack from the zero line in their order, each top at the running
// count per logging minute × YScale; a class with fewer than 2 clicks draws nothing; with black
// lines every segment is white.
TEST_F(CountDisplayTest, ClassesStackFromTheZeroLine) {
    TFixtureFile f(ftZB3);
    f.Minute();
    for (int i = 0; i < 10; ++i) f.Click(Zb3Click(1000 + i * 10'000, 3)); // Hi NBHF
    for (int i = 0; i < 5; ++i) {
        TZB3Click c = Zb3Click(200'000 + i * 10'000, 2); // Mod 'Dolphins'
        c.SpClass = spNN;
        f.Click(c);
    }
    TZB3Click lone = Zb3Click(400'000, 1); // Lo unclassed
    lone.SpClass = spUnClassed;
    f.Click(lone);
    f.Minute();
    f.End();
    struct TCase {
        TYaxisType View;
        bool BlackLines;
        TColour Lower, Upper;
    };
    const TCase cases[] = {{tyQClass, false, KHzColour(30), KHzColour(68)},
                           {tySpClass, false, KHzColour(155), KHzColour(48)},
                           {tySpClass, true, clWindow, clWindow}};
    for (const TCase& t : cases) {
        SCOPED_TRACE(testing::Message() << t.View << " " << t.BlackLines);
        s.Display.Options.Set(doBlackLines, t.BlackLines);
        CloseAllSlots(s, ui);
        Show(f, "q.ZB3", td5mins, t.View);
        // Two logging minutes: 10 clicks → 10 px, 5 more → 15 px; the lone click is not drawn.
        const std::vector<TCanvasOp> fills = FillsAt(0);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].Brush.Colour, t.Lower);
        EXPECT_EQ(fills[0].Rect, (TRect{X(0), YOffset() - 10, X(0) + 3, YOffset()}));
        EXPECT_EQ(fills[1].Brush.Colour, t.Upper);
        EXPECT_EQ(fills[1].Rect, (TRect{X(0), YOffset() - 15, X(0) + 3, YOffset() - 10}));
    }
}

// At tdTides the tidal offset lengthens the first column only: with 30 minutes the first covers
// 216 minutes, the others 186.
TEST_F(CountDisplayTest, TidalOffsetLengthensTheFirstColumn) {
    const int64_t start = kFirst - kFirst % 186; // the screen's first minute
    const int64_t lastOfFirst = start + 215;     // in the first column only with the offset
    TFixtureFile f(ftZB1);
    for (int64_t m = kFirst; m <= start + 216; ++m) {
        f.Minute();
        if (m == lastOfFirst || m == start + 216) AddClicks(f, 10);
    }
    f.End();
    for (int offset : {0, 30}) {
        SCOPED_TRACE(offset);
        s.Display.Axis.TidalOffset = offset;
        CloseAllSlots(s, ui);
        Show(f, "tide.ZB1", tdTides);
        ASSERT_EQ(FillsAt(0).size(), 1u);
        EXPECT_EQ(FillsAt(0)[0].Brush.Colour, offset == 30 ? KHzColour(130) : clSilver);
        ASSERT_EQ(FillsAt(1).size(), 1u);
        EXPECT_EQ(FillsAt(1)[0].Brush.Colour, KHzColour(130));
    }
}

// Screen after screen to the end of the data, then back to the start: the end is shown only
// while no file has data left.
TEST_F(CountDisplayTest, EndOfDataShowsOnlyAtTheEnd) {
    TFixtureFile f(ftZB1);
    for (int m = 0; m < 20; ++m) AddClicks(f.Minute(), 1);
    f.End();
    Layout(18 + 36 + 50, 740); // 12 one-minute columns a screen
    Show(f, "end.ZB1", tdMins);
    EXPECT_EQ(s.FileControls.ProgressLbl, "");
    StartBtnClick(cc, TStartSender::GoOnBtn);
    EXPECT_EQ(s.ScreenCursor, At(24));
    EXPECT_EQ(s.FileControls.ProgressLbl, "END OF DATA  ");
    StartBtnClick(cc, TStartSender::StartBtn);
    EXPECT_EQ(s.ScreenCursor, At(12));
    EXPECT_EQ(s.FileControls.ProgressLbl, "");
}

// A column that ends before the file's first minute takes the window colour; the screen
// starts at the cursor minute rounded down to a whole column.
TEST_F(CountDisplayTest, ColumnsBeforeTheFileAreWindowColoured) {
    TFixtureFile f(ftZB1);
    AddClicks(f.Minute(), 10);
    f.End();
    OpenFile(f, "late.ZB1");
    SetResolution(td5mins);
    s.ScreenCursor = At(-7, 123); // inside the column of minutes -10 .. -6
    canvas.Clear();
    ShowScreen(cc, g().DisplayLeft, smUnchanged);
    EXPECT_EQ(s.FileControls.ScreenStartTimeLbl, MinuteDateText(kFirst - 10, s.Format));
    EXPECT_EQ(s.ScreenCursor, At(-10 + 5 * g().LowResColumns));
    ASSERT_EQ(FillsAt(0).size(), 1u);
    EXPECT_EQ(FillsAt(0)[0].Brush.Colour, clWindow);
    ASSERT_EQ(FillsAt(1).size(), 1u); // minutes -5 .. -1
    EXPECT_EQ(FillsAt(1)[0].Brush.Colour, clWindow);
    ASSERT_EQ(FillsAt(2).size(), 1u);
    EXPECT_EQ(FillsAt(2)[0].Brush.Colour, KHzColour(130));
}

// The needle's end by angle, at the table's boundaries.
TEST(CountTraces, NeedleEnds) {
    struct TCase {
        int Degrees, Dx, Dy;
    };
    const TCase cases[] = {{0, 0, -9},  {3, 0, -9},  {4, 1, -9},  {46, 7, -9}, {47, 7, -8},
                           {90, 7, 0},  {112, 7, 4}, {134, 7, 8}, {135, 7, 9}, {146, 7, 9},
                           {147, 6, 9}, {177, 1, 9}, {178, 0, 9}, {180, 0, 9}};
    for (const TCase& t : cases) {
        const TNeedleEnd e = NeedleEnd(t.Degrees);
        EXPECT_EQ(e.Dx, t.Dx) << t.Degrees;
        EXPECT_EQ(e.Dy, t.Dy) << t.Degrees;
    }
}

// The angle needle is red over a column without clicks, white over one with clicks; the
// temperature line joins the columns' mean temperatures; sightings and no-logging columns
// divide nothing.
TEST_F(CountDisplayTest, TracesAboveTheBand) {
    s.Display.Options.Set(doShowSwitch, true);
    s.Display.Options.Set(doShowTemps, true);
    TFixtureFile f(ftZB1);
    TMinuteRec upright;
    upright.AngleN = 0;
    upright.DegC = 75;
    AddClicks(f.Minute(upright), 10);
    TMinuteRec level;
    level.AngleN = 128; // 90 degrees
    level.DegC = 125;
    f.Minute(level);
    f.End();
    Show(f, "traces.ZB1", tdMins);
    const TSlotBand& b = g().Band[1];
    std::vector<TCanvasOp> needles;
    for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::LineTo))
        if (op.FromY == b.YSwitch && op.Pen.Width == 1) needles.push_back(op);
    ASSERT_EQ(needles.size(), 2u);
    EXPECT_EQ(needles[0].Pen.Colour, clWhite);
    EXPECT_EQ(needles[0].X, X(0) + 5);
    EXPECT_EQ(needles[0].Y, b.YSwitch - 9);
    EXPECT_EQ(needles[1].Pen.Colour, clRed);
    EXPECT_EQ(needles[1].X, X(1) + 12);
    EXPECT_EQ(needles[1].Y, b.YSwitch);

    // The first column only starts the line (no position before it).
    std::vector<TCanvasOp> temps;
    for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::LineTo))
        if (op.FromX == X(1) - 1) temps.push_back(op);
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_EQ(temps[0].FromY, b.Yvoltages + 50);
    EXPECT_EQ(temps[0].Y, b.Yvoltages + 25);
    EXPECT_EQ(Fs(1).lastDegcYposn, b.Yvoltages + 25);
}

// The noise view: a bar of log10 of the mean squared Pascal amplitude per logging minute in the
// modal kHz's colour, and a white line of the clicks per logging minute; a minute cut by the
// click limit counts as a whole minute.
TEST_F(CountDisplayTest, NoiseViewExtrapolatesTruncatedMinutes) {
    TFixtureFile f(ftZB1);
    f.Minute();
    // 20 clicks in the first 183 / 3 units of the minute: the limit was reached a third in.
    for (int i = 0; i < 20; ++i)
        f.Click(Zb1Click(static_cast<uint32_t>(1000 + i * 200'000), 10, 60));
    f.End();
    OpenFile(f, "noise.ZB1");
    Fs(1).FileMinutecountLimit = 20;
    SetResolution(tdMins);
    Fs(1).FileYaxisType = tyNoise;
    s.Display.Axis.YScale = 100;
    canvas.Clear();
    StartBtnClick(cc, TStartSender::StartBtn);
    // The 20th click lies at tick 1000 + 19 × 200,000, unit 57: × 183 / 57 clicks and sums.
    const double whole = 183.0 / 57;
    const std::vector<TCanvasOp> line = RateLinesAt(0);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].Pen.Colour, clWhite);
    EXPECT_EQ(line[0].Y, YOffset() - static_cast<int>(std::lround(20 * whole)));
    const std::vector<TCanvasOp> bar = FillsAt(0);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].Brush.Colour, KHzColour(60));
    const double pa = MaxPascalsOf(100, 60);
    const double mean = std::round(20 * pa * pa * whole);
    EXPECT_EQ(
        bar[0].Rect.Height(),
        std::clamp(static_cast<int>(std::lround(std::log10(mean) * 100 * 30)), 2, g().BandHeight));
}

// STOP ends the screen after the column and puts the cursor back; fast forward goes on past
// a count screen it draws itself.
TEST_F(CountDisplayTest, StopRestoresTheCursor) {
    TFixtureFile f(ftZB1);
    for (int m = 0; m < 5; ++m) AddClicks(f.Minute(), 10);
    f.End();
    OpenFile(f, "stop.ZB1");
    SetResolution(tdMins);
    s.ScreenCursor = At(0);
    // STOP is pressed while the first column's messages are pumped.
    struct TStoppingUi : test::TRecordingUi {
        Session* S = nullptr;
        void ProcessMessages() override { S->StopFlag = true; }
    } stopping;
    stopping.S = &s;
    TDisplayContext stopped{s, stopping, canvas, host, countDrawer};
    ShowScreen(stopped, g().DisplayLeft, smUnchanged);
    EXPECT_EQ(s.ScreenCursor, At(0));
    EXPECT_FALSE(s.StopFlag);
    EXPECT_EQ(s.Display.Counts.ClicksInThisScreen[1], 10);
}

} // namespace
} // namespace zebo
