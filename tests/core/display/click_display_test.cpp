#include "display_test_support.h"

#include "core/display/click_display.h"
#include "core/display/palettes.h"
#include "core/shell/logger_values.h"

#include <algorithm>
#include <cmath>

namespace zebo {
namespace {

using test::At;
using test::DisplayTest;
using test::TFixtureFile;

// A ZB3 click of train `train` at `tick`: 10 cycles at 130 kHz, peak 100, a Hi NBHF train.
TZB3Click Zb3Click(uint32_t tick, uint8_t train, uint8_t qn = 3) {
    TZB3Click c;
    c.Time = tick;
    c.Ncyc = 10;
    c.BW = 2;
    c.avF = 130;
    c.EndFreq = 130;
    c.MaxPk = 100;
    c.Envelope = 3;
    c.Qn = qn;
    c.SpClass = spNBHF;
    c.TrainNumber = train;
    return c;
}

class ClickDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // Every record is drawn: the tests are about drawing, not filtering.
        s.Filters.Checked[fbIgnoreFilters] = true;
    }
    // Opens the file into slot 1, sets its Y view and draws the screen from its first minute.
    void Show(const TFixtureFile& f, const std::string& name, TYaxisType y,
              TDisplay resolution = td100Ms) {
        OpenFile(f, name);
        SetResolution(resolution);
        Fs(1).FileYaxisType = y;
        Redraw();
    }
    void Redraw() {
        canvas.Clear();
        StartBtnClick(c, TStartSender::StartBtn);
        ASSERT_EQ(m().ScreenFrom, At(0, 0));
    }
    int YOffset(int slot = 1) const { return g().Band[static_cast<size_t>(slot)].YOffset; }
    // The filled rectangles of the clicks (the display's clearing left out).
    std::vector<TCanvasOp> Marks() const {
        std::vector<TCanvasOp> out;
        for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::FillRect))
            if (op.Rect.Top != kDisplayTop) out.push_back(op);
        return out;
    }
    // The lines drawn in this pen colour.
    std::vector<TCanvasOp> LinesIn(TColour colour) const {
        std::vector<TCanvasOp> out;
        for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::LineTo))
            if (op.Pen.Colour == colour) out.push_back(op);
        return out;
    }
};

// The click's length in pixels is Ncyc × 200 div (avF × ticks per pixel), at least 1, plus the
// line width; the bandwidth view makes a click of bandwidth 0 at least 5 pixels wide and
// 2 × BW (at least 1) high.
TEST_F(ClickDisplayTest, ClickWidthsFollowCyclesKHzAndResolution) {
    struct TCase {
        TDisplay Resolution;
        TYaxisType View;
        int Ncyc, KHz, BW, LineWidth, Width, Height;
    };
    const TCase cases[] = {
        {td10us, tyNcyc, 10, 130, 2, 0, 7, 20}, // 10 × 200 div (130 × 2)
        {td10us, tyNcyc, 10, 130, 2, 2, 9, 20},    {td10us, tyMaxPk, 40, 50, 2, 0, 80, 200},
        {td100us, tyMaxPk, 10, 130, 2, 0, 1, 200}, // 2000 div 2600 is 0: at least 1
        {td100Ms, tyBW, 10, 130, 0, 0, 5, 1},      {td100Ms, tyBW, 10, 130, 3, 1, 2, 6},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "view " << t.View << " width " << t.Width);
        TZB1Click click =
            test::Zb1Click(1000, static_cast<uint8_t>(t.Ncyc), static_cast<uint8_t>(t.KHz));
        click.BW = static_cast<uint8_t>(t.BW);
        TFixtureFile f(ftZB1);
        f.Minute().Click(click).End();
        s.Display.Axis.LineWidth = t.LineWidth;
        CloseAllSlots(s, ui);
        Show(f, "w.ZB1", t.View, t.Resolution);
        const std::vector<TCanvasOp> marks = Marks();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].Rect.Width(), t.Width);
        EXPECT_EQ(marks[0].Rect.Height(), t.Height);
    }
}

// A mark is cut at the display's right edge.
TEST_F(ClickDisplayTest, MarksAreCutAtTheRightEdge) {
    // 250 cycles at 20 kHz, logged at its end, start at tick 1000: pixel 500 of the 900 of a
    // 10 us screen, and 1250 pixels long.
    TFixtureFile f(ftZB1);
    f.Minute().Click(test::Zb1Click(3500, 250, 20)).End();
    Show(f, "edge.ZB1", tyNcyc, td10us);
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Marks()[0].Rect.Left, g().DisplayLeft + 500);
    EXPECT_EQ(Marks()[0].Rect.Right, g().DisplayRight);
}

// "colour by train": trains t and t + 68 share a colour; trains 5 and 9 get KHzColour[57] and
// KHzColour[61]. Black lines win over every colour.
TEST_F(ClickDisplayTest, AmplitudeViewColoursByTrain) {
    TFixtureFile f(ftZB3);
    f.Minute().Click(Zb3Click(100'000, 5)).Click(Zb3Click(200'000, 9)).Click(Zb3Click(300'000, 73));
    f.End();
    s.Display.Options.Set(doShowTrnasKhz, true);
    Show(f, "t.ZB3", tyMaxPk);
    std::vector<TColour> colours;
    for (const TCanvasOp& op : Marks()) colours.push_back(op.Brush.Colour);
    EXPECT_EQ(colours, (std::vector<TColour>{KHzColour(57), KHzColour(61), KHzColour(57)}));

    s.Display.Options.Set(doBlackLines, true);
    Redraw();
    for (const TCanvasOp& op : Marks()) EXPECT_EQ(op.Brush.Colour, clBlack);
}

// In the amplitude view the kHz colour is shaded by bandwidth, by cycles, or by both (the two
// factors multiplied). At 50 kHz the reader keeps bandwidths up to 17 as they are.
TEST_F(ClickDisplayTest, AmplitudeViewShadesTheKHzColour) {
    struct TCase {
        bool ByBW, ByNcyc;
        int BW, Ncyc;
        double Factor;
    };
    const TCase cases[] = {
        {false, false, 4, 7, 1.0}, {true, false, 4, 7, 0.7},   {false, true, 4, 7, 0.5},
        {true, true, 4, 7, 0.4},   {true, false, 13, 30, 0.3}, {true, true, 2, 5, 0.3},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "BW " << t.BW << " cycles " << t.Ncyc);
        TFixtureFile one(ftZB1);
        TZB1Click click = test::Zb1Click(100'000, static_cast<uint8_t>(t.Ncyc), 50);
        click.BW = static_cast<uint8_t>(t.BW);
        one.Minute().Click(click).End();
        s.Display.Options.Set(doShadeByBW, t.ByBW);
        s.Display.Options.Set(doShadeByNcyc, t.ByNcyc);
        CloseAllSlots(s, ui);
        Show(one, "shade.ZB1", tyMaxPk);
        ASSERT_EQ(Marks().size(), 1u);
        const TColour k = KHzColour(50);
        const auto part = [&](int v) { return static_cast<int>(std::lround(v * t.Factor)); };
        EXPECT_EQ(Marks()[0].Brush.Colour,
                  RGBColour(part(RedOf(k)), part(GreenOf(k)), part(BlueOf(k))));
    }
}

// In the interval view the first three clicks of a train after each minute marker are not
// drawn; the fourth is, joined to the third at the height of its interval.
TEST_F(ClickDisplayTest, IntervalViewDrawsFromTheFourthClickOfATrain) {
    TFixtureFile f(ftZB3);
    f.Minute();
    for (uint32_t i = 1; i <= 5; ++i) f.Click(Zb3Click(1'000'000 + 200'000 * i, 7));
    f.Minute();
    for (uint32_t i = 1; i <= 3; ++i) f.Click(Zb3Click(200'000 * i, 7));
    f.End();
    s.Display.Axis.ICIYscaler = 0.02F;
    Show(f, "ici.ZB3", tyICIs);

    const std::vector<TCanvasOp> lines = LinesIn(clRed); // quality 3
    ASSERT_EQ(lines.size(), 2u);
    const int y = YOffset() - 20;                    // 200,000 ticks × 0.02 / 200
    EXPECT_EQ(lines[0].FromX, g().DisplayLeft + 80); // the third click
    EXPECT_EQ(lines[0].X, g().DisplayLeft + 90);     // the fourth
    EXPECT_EQ(lines[0].Y, y);
    EXPECT_EQ(lines[0].FromY, y);
    EXPECT_EQ(lines[1].X, g().DisplayLeft + 100);
}

// A ZB1 file in the rate view: each mark is a short horizontal line from x + max(3, duration)
// to x, at the rate the interval gives, in the click's kHz colour.
TEST_F(ClickDisplayTest, RateViewOfAZb1FileDrawsShortLines) {
    TFixtureFile f(ftZB1);
    f.Minute();
    for (uint32_t i = 1; i <= 5; ++i) f.Click(test::Zb1ClickAt(100'000 * i, 10));
    f.End();
    s.Display.Axis.PRFYscaler = 1.0F;
    Show(f, "rate.ZB1", tyPRFs);
    const std::vector<TCanvasOp> lines = LinesIn(KHzColour(10));
    ASSERT_EQ(lines.size(), 2u);
    // 5,000,000 div 100,000 = 50 clicks a second; 50 × 1.0 / 25 = 2 pixels.
    EXPECT_EQ(lines[0].Y, YOffset() - 2);
    EXPECT_EQ(lines[0].FromX - lines[0].X, 3);
}

// The kHz view joins the clicks of each ZB3 train in its quality colour and draws the end
// frequency as a vertical line when asked; other files get a short white mark per click.
TEST_F(ClickDisplayTest, FrequencyViewJoinsTrainClicks) {
    TFixtureFile f(ftZB3);
    TZB3Click lo = Zb3Click(200'000, 6, 1);
    lo.EndFreq = 100;
    f.Minute().Click(Zb3Click(100'000, 5)).Click(lo).Click(Zb3Click(300'000, 5));
    f.End();
    s.Display.Options.Set(doShowEndFreq, true);
    Show(f, "f.ZB3", tyAvFreq);
    const std::vector<TCanvasOp> red = LinesIn(clRed);
    ASSERT_EQ(red.size(), 1u); // train 5: one line from its first click to its second
    EXPECT_EQ(red[0].FromX, g().DisplayLeft + 5);
    EXPECT_EQ(red[0].X, g().DisplayLeft + 15);
    EXPECT_EQ(red[0].Y, YOffset() - 260);
    const std::vector<TCanvasOp> end = LinesIn(KHzColour(100));
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].FromY, YOffset() - 260);
    EXPECT_EQ(end[0].Y, YOffset() - 200);
}

// The envelope view: two segments from the amplitude, by the low and the high half of the
// envelope code, in their envelope colours.
TEST_F(ClickDisplayTest, EnvelopeViewDrawsTwoSegments) {
    TFixtureFile f(ftZB1);
    TZB1Click click = test::Zb1ClickAt(100'000);
    click.Envelope = 0x3A; // e1 = 10, e2 = 3
    click.MaxPk = 50;
    f.Minute().Click(click).End();
    Show(f, "env.ZB1", tyEnvelope);
    const auto& env = EnvelopeColourTable();
    const std::vector<TCanvasOp> first = LinesIn(env[26]);
    const std::vector<TCanvasOp> second = LinesIn(env[19]);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    const int x = g().DisplayLeft + 5;
    EXPECT_EQ(first[0].FromX, x);
    EXPECT_EQ(first[0].FromY, YOffset() - 100);
    EXPECT_EQ(first[0].X, x + 12);
    EXPECT_EQ(first[0].Y, YOffset() - 103);
    EXPECT_EQ(second[0].X, x + 24);
    EXPECT_EQ(second[0].Y, YOffset() - 100);
}

// Marked clicks with "marked clicks dotted" become dotted lines in the quality view.
TEST_F(ClickDisplayTest, MarkedClicksAreDottedWhenAsked) {
    TFixtureFile f(ftZB3);
    TZB3Click marked = Zb3Click(200'000, 5, 2);
    marked.Marked = true;
    f.Minute().Click(Zb3Click(100'000, 5, 2)).Click(marked).End();
    s.Display.Options.Set(doDottedMarks, true);
    Show(f, "m.ZB3", tyQClass);
    EXPECT_EQ(Marks().size(), 1u);
    const std::vector<TCanvasOp> dotted = LinesIn(clYellow);
    ASSERT_EQ(dotted.size(), 1u);
    EXPECT_EQ(dotted[0].Pen.Style, psDot);
    EXPECT_EQ(dotted[0].FromY, YOffset());
    EXPECT_EQ(dotted[0].Y, YOffset() - 200);
}

// A ZB3 minute's annotation: sightings and sonar risk when asked, a noise source always, at
// the top of the file's band.
TEST_F(ClickDisplayTest, MinuteAnnotationsOfZb3Files) {
    TMinuteRec minute;
    minute.BandSonarRisk = {3, 0, 0, 0, 0};
    minute.SedNoiseKHz = 5;
    minute.SightedSp = {0, 0, 1, 0, 0, 0};
    TFixtureFile f(ftZB3);
    f.Minute(minute).Click(Zb3Click(100'000, 5)).End();
    Show(f, "a.ZB3", tyMaxPk);
    const TCanvasOp* plain = canvas.FindText("  Noise source 5kHz");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->X, g().DisplayLeft + 2);
    EXPECT_EQ(plain->Y, YOffset() - g().BandHeight - 21);
    EXPECT_EQ(plain->Font.Colour, clSilver);

    s.Display.Options.Set(doShowSightings, true);
    s.Display.Options.Set(doShowSonarRisk, true);
    Redraw();
    EXPECT_NE(canvas.FindText("  " + s.SpeciesNames[1] + "  Sonar  Noise source 5kHz"), nullptr);
}

// "Put raw data into clipboard" copies the table of the file under the pointer; outside the
// bands nothing is copied.
TEST_F(ClickDisplayTest, RawDataOfTheFileUnderThePointer) {
    TFixtureFile f(ftZB3);
    f.Minute().Click(Zb3Click(100'000, 5)).End();
    Show(f, "raw.ZB3", tyMaxPk);
    ClipRawDataClick(c, YOffset() - 10);
    ASSERT_EQ(host.Clipboard.size(), 1u);
    EXPECT_EQ(host.Clipboard[0], "time\tuS\tavF\tendF\tnCyc\tPmax\tTrain\n" +
                                     MinuteDateText(test::kFirst, s.Format) +
                                     "\t500000\t130\t130\t10\t100\t5\n");
    EXPECT_FALSE(Fs(1).PasteRaw);
    ClipRawDataClick(c, g().DisplayBottom + 5);
    EXPECT_EQ(host.Clipboard.size(), 1u);
}

// "av SPL": loud clicks more than 400 ticks apart raise the threshold, the others lower it;
// without loud clicks the label shows zeros rather than dividing by 0.
TEST_F(ClickDisplayTest, AverageSplOfLoudClicks) {
    TFixtureFile f(ftZB1);
    f.Minute();
    const std::pair<uint32_t, uint8_t> clicks[] = {
        {100'000, 100}, {200'000, 30}, {200'100, 90}, {300'000, 120}};
    for (auto [tick, peak] : clicks) {
        TZB1Click click = test::Zb1ClickAt(tick);
        click.MaxPk = peak;
        f.Click(click);
    }
    f.End();
    s.Display.Options.Set(doShowTopLineMean, true);
    Show(f, "spl.ZB1", tyMaxPk);
    EXPECT_EQ(s.Display.Click.AveSplLbl, "110.0   2  83%");

    TargetCalibAmpEditChange(s, "200");
    Redraw();
    EXPECT_EQ(s.Display.Click.AveSplLbl, "0.0   0  0%");

    // Text that is no whole number leaves the threshold as it was.
    for (const char* text : {"", "9x", "abc"}) {
        TargetCalibAmpEditChange(s, text);
        EXPECT_EQ(s.Display.Click.TargetCalibAmp, 200) << text;
    }
    TargetCalibAmpEditChange(s, "60");
    Redraw();
    EXPECT_EQ(s.Display.Click.AveSplLbl, "110.0   2  83%");
}

// "hide time errors": a record earlier than one already drawn is left out and reported.
TEST_F(ClickDisplayTest, HiddenTimeErrorsAreReported) {
    TFixtureFile f(ftZB1);
    f.Minute();
    for (uint32_t tick : {300'000u, 200'000u, 400'000u}) f.Click(test::Zb1ClickAt(tick));
    f.End();
    Show(f, "err.ZB1", tyNcyc);
    EXPECT_EQ(Marks().size(), 3u);

    s.Display.Options.Set(doSuppressTimeErrors, true);
    Redraw();
    EXPECT_EQ(Marks().size(), 2u);
    EXPECT_EQ(s.Display.Counts.ClicksInThisScreen[1], 2);
    EXPECT_NE(s.FileControls.ClickCountLbl.find("Time error in f1"), std::string::npos);
}

// "put displayed values in Results" lists x and height of each click, for one screen.
TEST_F(ClickDisplayTest, DisplayedValuesGoToResultsOnce) {
    TFixtureFile f(ftZB1);
    f.Minute().Click(test::Zb1ClickAt(100'000)).Click(test::Zb1ClickAt(300'000)).End();
    s.Display.Options.Set(doPutLineValsInResults, true);
    Show(f, "vals.ZB1", tyNcyc);
    EXPECT_EQ(s.DataMemo().Lines(), (std::vector<std::string>{"23\t20", "33\t20"}));
    EXPECT_FALSE(s.Display.Options.On(doPutLineValsInResults));
    Redraw();
    EXPECT_EQ(s.DataMemo().Count(), 2u);
}

// The kHz view of a ZB1 file: a mark MaxPk div 16 + 1 long (or, as Pascals, half the pressure
// + 1, at most 16) from its right end to x, white, or black on a white screen.
TEST_F(ClickDisplayTest, FrequencyViewMarkLengths) {
    struct TCase {
        bool White, Pascals;
        int Peak, KHz, Length;
        TColour Colour;
    };
    const TCase cases[] = {
        {false, false, 100, 130, 7, clWhite},
        {true, false, 100, 130, 7, clBlack},
        {false, true, 100, 130, 4, clWhite},  // 6 Pa
        {false, true, 255, 160, 16, clWhite}, // 51 Pa
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "peak " << t.Peak << " length " << t.Length);
        TZB1Click click = test::Zb1Click(100'000, 10, static_cast<uint8_t>(t.KHz));
        click.MaxPk = static_cast<uint8_t>(t.Peak);
        TFixtureFile f(ftZB1);
        f.Minute().Click(click).End();
        s.Display.Options.Set(doWhiteScreen, t.White);
        s.Filters.UsePascals = t.Pascals;
        CloseAllSlots(s, ui);
        Show(f, "len.ZB1", tyAvFreq);
        const std::vector<TCanvasOp> lines = LinesIn(t.Colour);
        ASSERT_FALSE(lines.empty());
        const TCanvasOp& mark = lines.back();
        EXPECT_EQ(mark.X, g().DisplayLeft + 4);
        EXPECT_EQ(mark.FromX, g().DisplayLeft + 4 + t.Length);
        EXPECT_EQ(mark.Y, YOffset() - 2 * t.KHz);
    }
}

// After a gap in its train a click's interval is halved; administrators see it dotted silver.
TEST_F(ClickDisplayTest, IntervalAfterAGapIsHalved) {
    for (bool admin : {false, true}) {
        SCOPED_TRACE(admin ? "administrator" : "user");
        TFixtureFile f(ftZB3);
        f.Minute();
        for (uint32_t i = 1; i <= 5; ++i) {
            TZB3Click click = Zb3Click(200'000 * i, 7);
            click.PrecedingGap = i == 5;
            f.Click(click);
        }
        f.End();
        s.AdminMode = admin;
        s.Display.Axis.ICIYscaler = 0.02F;
        CloseAllSlots(s, ui);
        Show(f, "gap.ZB3", tyICIs);
        const std::vector<TCanvasOp> after = LinesIn(admin ? clSilver : clRed);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back().X, g().DisplayLeft + 50);
        EXPECT_EQ(after.back().Y, YOffset() - 10);
        EXPECT_EQ(after.back().Pen.Style, admin ? psDot : psSolid);
    }
}

// With auto-advance, two ZB3 files that show different numbers of NBHF clicks of a quality
// stop it; the same numbers let it go on.
TEST_F(ClickDisplayTest, AutoAdvanceStopsWhereZb3FilesDisagree) {
    for (bool same : {true, false}) {
        SCOPED_TRACE(same ? "same" : "different");
        TFixtureFile a(ftZB3);
        a.Minute().Click(Zb3Click(100'000, 5)).Click(Zb3Click(200'000, 5)).End();
        TFixtureFile b(ftZB3);
        b.Minute().Click(Zb3Click(100'000, 5)).Click(Zb3Click(200'000, 5, same ? 3 : 2)).End();
        CloseAllSlots(s, ui);
        OpenFile(a, "a.ZB3", 1);
        OpenFile(b, "b.ZB3", 2);
        m().AutoAdvance = true;
        Redraw();
        EXPECT_EQ(m().AutoAdvance, same);
        EXPECT_EQ(s.Display.Counts.QualityCounts[2][3], same ? 2 : 1);
    }
}

// Slot 1's minute markers leave their angles in the minute-line interval that holds them.
TEST_F(ClickDisplayTest, MinuteAnglesOfSlot1) {
    TFixtureFile f(ftZB1);
    f.Minute(test::MinuteWithAngle(40)).Click(test::Zb1ClickAt(100'000));
    f.Minute(test::MinuteWithAngle(90)).Click(test::Zb1ClickAt(100'000)).End();
    Show(f, "angle.ZB1", tyAvFreq);
    ASSERT_EQ(s.Display.Counts.MinuteLineX.size(), 1u);
    const std::array<int, 11>& angles = s.Display.Counts.MinuteAngle;
    EXPECT_EQ(angles[0], AngleToDegrees(40));
    EXPECT_EQ(angles[1], AngleToDegrees(90));
    EXPECT_NE(angles[0], angles[1]);
    EXPECT_EQ(angles[2], -2);
}

// The species view colours ZB3 clicks by species class; "colour by bandN" colours the
// amplitude view by analysis band.
TEST_F(ClickDisplayTest, SpeciesAndBandColours) {
    TFixtureFile f(ftZB3);
    f.Minute();
    const int classes[] = {spNBHF, spNN, spUnClassed, spSonar};
    for (int i = 0; i < 4; ++i) {
        TZB3Click click = Zb3Click(100'000 * static_cast<uint32_t>(i + 1), 5);
        click.SpClass = static_cast<uint8_t>(classes[i]);
        click.BandN = static_cast<uint8_t>(i + 1);
        f.Click(click);
    }
    f.End();
    Show(f, "sp.ZB3", tySpClass);
    std::vector<TColour> colours;
    for (const TCanvasOp& op : Marks()) colours.push_back(op.Brush.Colour);
    EXPECT_EQ(colours, (std::vector<TColour>{KHzColour(155), KHzColour(48), clSilver, clMaroon}));

    Fs(1).FileYaxisType = tyMaxPk;
    s.Display.Options.Set(doShowBandsAsQclass, true);
    Redraw();
    colours.clear();
    for (const TCanvasOp& op : Marks()) colours.push_back(op.Brush.Colour);
    EXPECT_EQ(colours, (std::vector<TColour>{clBlue, kQualityColour1, clYellow, clRed}));
}

// Administrators get every field of a ZB3 click in the raw table, one value a column.
TEST_F(ClickDisplayTest, RawDataOfAdministrators) {
    TFixtureFile f(ftZB3);
    f.Minute().Click(Zb3Click(100'000, 9)).End();
    s.AdminMode = true;
    Show(f, "admin.ZB3", tyMaxPk);
    ClipRawDataClick(c, YOffset() - 10);
    ASSERT_EQ(host.Clipboard.size(), 1u);
    const std::string& text = host.Clipboard[0];
    const size_t headerEnd = text.find('\n');
    const std::string header = text.substr(0, headerEnd);
    const std::string line = text.substr(headerEnd + 1);
    EXPECT_EQ(header.rfind("time\tuS\tFband\tPmax\t", 0), 0u);
    EXPECT_EQ(std::count(header.begin(), header.end(), '\t'),
              std::count(line.begin(), line.end(), '\t'));
    EXPECT_EQ(line.substr(line.rfind('\t', line.size() - 2)), "\t9\n"); // the train
}

} // namespace
} // namespace zebo
