/*
 * Tests the y-axis and time-axis parts of the display: grid steps, quantity names, axis titles,
 * colour keys and time labels come from pure functions. The edit-box handlers, the F5/F6 scaling
 * and the per-slot view types are tested against a DisplayTest fixture. Box handlers keep or fall
 * back on their values from the text they are given. The drawing checks read the text and
 * rectangle operations that the fixture's canvas recorded.
 */
#include "display_test_support.h"

#include "core/display/axis_controls.h"
#include "core/display/axis_drawing.h"
#include "core/display/y_axis.h"

namespace zebo {
namespace {

using test::DisplayTest;
using test::MinutesWithClicks;

TEST(YAxis, GridStepTable) {
    // Each pair is a largest value and the step expected up to it. The boundaries are not regular:
    // 256 still gives 10, but 257 jumps to 50.
    const std::pair<int, int> rows[] = {
        {1, 1},          {10, 1},         {11, 2},         {20, 2},        {21, 5},
        {50, 5},         {51, 10},        {100, 10},       {256, 10},      {257, 50},
        {500, 50},       {501, 100},      {1000, 100},     {1001, 200},    {2000, 200},
        {2001, 500},     {5000, 500},     {5001, 1000},    {10000, 1000},  {10001, 2000},
        {20000, 2000},   {20001, 5000},   {50000, 5000},   {50001, 10000}, {100000, 10000},
        {100001, 20000}, {200000, 20000}, {200001, 50000}, {500000, 50000}};
    for (const auto& [v, step] : rows) EXPECT_EQ(GridStepFor(v, 7), step) << v;
    // A value of 0, or one above 500000, falls outside the table, and the function returns the
    // fallback argument (7).
    EXPECT_EQ(GridStepFor(0, 7), 7);
    EXPECT_EQ(GridStepFor(500001, 7), 7);
}

TEST(YAxis, BigLblNamesAndTitles) {
    // The padding differs between the two resolutions and is part of the expected string.
    EXPECT_EQ(YQuantityName(tyAvFreq, true, false, false), "kHz                 ");
    EXPECT_EQ(YQuantityName(tyAvFreq, false, false, false), "kHz                               ");
    EXPECT_EQ(YQuantityName(tyMaxPk, true, true, false), "Pa p-p");
    EXPECT_EQ(YQuantityName(tyMaxPk, false, false, false), "SPL                               ");
    EXPECT_EQ(YQuantityName(tyNoise, true, false, false), "Noise: est Nclicks/m; meanPa^2");
    EXPECT_EQ(YQuantityName(tySpClass, true, false, true),
              "Sp class                - encounter classifier");
    EXPECT_EQ(YQuantityName(tySpClass, false, false, false),
              "Sp class                       - VESKA classifier");

    EXPECT_EQ(AxisTitle(tyQClass, true, false, 0), "SPL - raw value (0-255)");
    EXPECT_EQ(AxisTitle(tyQClass, true, true, 0), "SPL Pa (max p-p)");
    // The last argument is the bin length in minutes: 5 gives "5min", 60 "1hr", 186 "1/4 tide",
    // 720 "12hr" and 10080 "1week".
    EXPECT_EQ(AxisTitle(tyAvFreq, false, false, 5), "kHz. Counts/min  in 5min bins");
    EXPECT_EQ(AxisTitle(tyEnvelope, false, false, 60), "Click duration. Counts/min  in 1hr bins");
    EXPECT_EQ(AxisTitle(tyMaxPk, false, false, 186),
              "SPL - raw value.  Counts/min  in 1/4 tide bins");
    EXPECT_EQ(AxisTitle(tyNcyc, false, false, 720), "Click duration. Counts/min  in 12hr bins");
    EXPECT_EQ(AxisTitle(tyICIs, false, false, 10080),
              "Inter-click intervals. Counts/min  in 1week bins");
    // The species, click-rate and noise titles have no bin text, whatever the bin length.
    EXPECT_EQ(AxisTitle(tySpClass, false, false, 14400), "Species. Counts/min");
    EXPECT_EQ(AxisTitle(tyPRFs, false, false, 5), "Click rates. Counts/min");
    EXPECT_EQ(AxisTitle(tyNoise, false, false, 5), "Noise Line ~ Clicks/min; Bars ~ Log(Pa^2)");
}

TEST(YAxis, ColourKeys) {
    // The first checks use the context's default fields. Later steps change one field at a time
    // and rebuild the keys.
    TColourKeyContext k;
    k.Type = tyAvFreq;
    auto keys = ColourKeys(k);
    EXPECT_EQ(keys[1].Text, "High Q");
    EXPECT_EQ(keys[1].Colour, clRed);
    EXPECT_EQ(keys[3].Colour, TColour{0x008246});
    EXPECT_EQ(keys[5].Text, "");
    k.HighResolution = false;
    keys = ColourKeys(k);
    EXPECT_EQ(keys[6].Text, "150kHz");
    EXPECT_EQ(keys[6].Colour, KHzColour(150));
    k.Type = tyNcyc;
    keys = ColourKeys(k);
    // For the cycles view, keys 2 to 6 run from "10cycles" to "80cycles" and take their colours
    // from KHzColour(38) to KHzColour(160).
    EXPECT_EQ(keys[2].Text, "10cycles");
    EXPECT_EQ(keys[2].Colour, KHzColour(38));
    EXPECT_EQ(keys[6].Text, "80cycles");
    EXPECT_EQ(keys[6].Colour, KHzColour(160));
    k.Type = tyBW;
    keys = ColourKeys(k);
    EXPECT_EQ(keys[1].Text, "Low bandwidth");
    EXPECT_FALSE(keys[2].Visible);
    k.Type = tyQClass;
    EXPECT_EQ(ColourKeys(k)[2].Text, "ModQ");
    k.Type = tySpClass;
    keys = ColourKeys(k);
    EXPECT_EQ(keys[3].Colour, clWhite);
    EXPECT_EQ(keys[4].Text, "");
    k.HighResolution = true;
    keys = ColourKeys(k);
    EXPECT_EQ(keys[2].Text, "'Dolphins'");
    EXPECT_EQ(keys[4].Text, "Boat sonar");
    // With encounter species on, key 1 is blank, key 2 takes the name set for species 2, and key 7
    // is "unclassed" in grey.
    k.EncounterSpecies = true;
    k.SpeciesUsed[2] = true;
    k.SpeciesName[2] = "Harbour porpoise";
    k.SpeciesColour[2] = 0x123456;
    keys = ColourKeys(k);
    EXPECT_EQ(keys[1].Text, "");
    EXPECT_EQ(keys[2].Text, "Harbour porpoise");
    EXPECT_EQ(keys[7].Text, "unclassed");
    EXPECT_EQ(keys[7].Colour, TColour{0x969696});
    k.Type = tyEnvelope;
    EXPECT_FALSE(ColourKeys(k)[7].Visible);
}

TEST(YAxis, TimeAxisLabels) {
    EXPECT_EQ(TimeAxisLabel(td10us, 0, false), "I   0 msecs");
    EXPECT_EQ(TimeAxisLabel(td10us, 3, false), "I   3ms");
    EXPECT_EQ(TimeAxisLabel(td500us, 2, false), "I   100ms");
    // With the last argument true, the label is a distance: at td20us, 3 steps read "6m", and the
    // offset is 66 pixels per step.
    EXPECT_EQ(TimeAxisLabel(td20us, 0, true), "I   0 metres");
    EXPECT_EQ(TimeAxisLabel(td20us, 3, true), "I   6m");
    EXPECT_EQ(TimeAxisLabelOffset(td20us, 3, true), 3 * 66);
    EXPECT_EQ(TimeAxisLabel(td1Ms, 3, false), "I   0.3s");
    EXPECT_EQ(TimeAxisLabel(td5Ms, 5, false), "I   2.5s");
    EXPECT_EQ(TimeAxisLabel(td100Ms, 2, false), "I   20s");
    EXPECT_EQ(TimeAxisLabel(tdMins, 2, false), "I   60m");
    EXPECT_EQ(TimeAxisLabel(td5mins, 2, false), "I   6h");
    EXPECT_EQ(TimeAxisLabel(tdTides, 2, false), "I   8~");
    EXPECT_EQ(TimeAxisLabel(tdWk, 1, false), "I   30wk");
    EXPECT_EQ(TimeAxisLabel(td10days, 1, false), "I   300d");
    EXPECT_EQ(TimeAxisLabelOffset(tdTides, 2, false), 96);
}

TEST(YAxis, ScaleParsing) {
    double v = 0;
    // A comma is read as the decimal point, and surrounding spaces are ignored.
    EXPECT_TRUE(ParseScaleText("1,5", v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_TRUE(ParseScaleText(" 3.25 ", v));
    EXPECT_DOUBLE_EQ(v, 3.25);
    // Empty text, trailing characters, a doubled point, and the texts "nan" and "inf" are all
    // rejected.
    for (const char* bad : {"", "abc", "1.5x", "nan", "inf", "1..5"})
        EXPECT_FALSE(ParseScaleText(bad, v)) << bad;
}

TEST_F(DisplayTest, ScaleBoxesFallBackAsTheyShould) {
    struct TCase {
        const char* Text;
        float Scale;
        const char* BoxAfter;
    };
    // Parsable text below 0.01 keeps the box text and sets the scale to 0.05. Unparsable or empty
    // text sets the scale to 2.0 and rewrites the box to "2.0".
    const TCase cases[] = {{"0", 0.05F, "0"},         {"abc", 2.0F, "2.0"},    {"1,5", 1.5F, "1,5"},
                           {"0.009", 0.05F, "0.009"}, {"0.01", 0.01F, "0.01"}, {"", 2.0F, "2.0"}};
    for (const TCase& tc : cases) {
        YScaleEditChange(c, tc.Text);
        EXPECT_FLOAT_EQ(s.Display.Axis.YScale, tc.Scale) << tc.Text;
        EXPECT_EQ(s.Display.Axis.YScaleEditText, tc.BoxAfter) << tc.Text;
    }
    // Unparsable text resets the divisor to 40, a negative value gives 1, and double-clicking the
    // label resets it to 40.
    ZB1DivisorEditChange(s, "x");
    EXPECT_EQ(s.Display.Axis.ZB1Divisor, 40);
    EXPECT_EQ(s.Display.Axis.ZB1DivisorEditText, "40");
    ZB1DivisorEditChange(s, "-3");
    EXPECT_EQ(s.Display.Axis.ZB1Divisor, 1);
    ZB1DivisorEditChange(s, "200");
    EXPECT_EQ(s.Display.Axis.ZB1Divisor, 200);
    File1ScalerLblDblClick(s);
    EXPECT_EQ(s.Display.Axis.ZB1Divisor, 40);
    TidalOffsetEditChange(s, "30");
    // "3o" does not parse, so the offset keeps 30.
    TidalOffsetEditChange(s, "3o");
    EXPECT_EQ(s.Display.Axis.TidalOffset, 30);
    // Four clicks bring the width back to 0, and the next click changes the label's text.
    for (int i = 0; i < 4; ++i) LineWidthLblClick(s);
    EXPECT_EQ(s.Display.Axis.LineWidth, 0);
    LineWidthLblClick(s);
    EXPECT_EQ(s.Display.Axis.LineWidthLbl, "Display line width + 1");
}

TEST_F(DisplayTest, F5AndF6) {
    OpenFile(MinutesWithClicks(2, {1000}), "a.ZB1");
    YScaleEditChange(c, "2.0");
    // F5 doubles the scale (2.0 to 4.0), and each F6 halves it (4.0 to 2.0 to 1.0).
    F5Click(c);
    EXPECT_EQ(s.Display.Axis.YScaleEditText, "4.0");
    F6Click(c);
    F6Click(c);
    EXPECT_EQ(s.Display.Axis.YScaleEditText, "1.0");
    YScaleEditChange(c, "0.01");
    F6Click(c); // 0.005 would be below 0.01
    EXPECT_EQ(s.Display.Axis.YScaleEditText, "2.0");
    // The interval view at a high resolution doubles its own scaler; the box stays.
    SetYAxis(c, tyICIs, false);
    const std::string box = s.Display.Axis.YScaleEditText;
    F5Click(c);
    // The interval view's own scaler goes from 2.0 to 4.0 after F5 and back to 1.0 after two F6
    // presses, while the scale box keeps its text.
    EXPECT_FLOAT_EQ(s.Display.Axis.ICIYscaler, 4.0F);
    EXPECT_EQ(s.Display.Axis.YScaleEditText, box);
    F6Click(c);
    F6Click(c);
    EXPECT_FLOAT_EQ(s.Display.Axis.ICIYscaler, 1.0F);
}

TEST_F(DisplayTest, QualityViewOnlyChangesZB3Files) {
    OpenFile(MinutesWithClicks(2, {1000}), "a.ZB1", 1);
    test::TFixtureFile zb3(ftZB3);
    zb3.Minute().End();
    OpenFile(zb3, "b.ZB3", 2);
    SetYAxis(c, tyMaxPk, true);
    // The quality view is set only for the ZB3 file in slot 2. The ZB1 file in slot 1 keeps the
    // view chosen before.
    SetYAxis(c, tyQClass, true);
    EXPECT_EQ(s.Fs[1].FileYaxisType, tyMaxPk);
    EXPECT_EQ(s.Fs[2].FileYaxisType, tyQClass);
    EXPECT_EQ(s.Display.Axis.YLabelColour[tyQClass], clRed);
    EXPECT_EQ(s.Display.Axis.YLabelColour[tyMaxPk], kUnselectedLabelColour);
    // BigLbl names the view of slot 2 at a high resolution.
    EXPECT_EQ(s.Filters.YQuantityName, "Q class                 ");
    EXPECT_EQ(s.Filters.BigLblCaption, "Q class                 ");
}

TEST_F(DisplayTest, DefaultScaleFollowsTheBandHeight) {
    OpenFile(MinutesWithClicks(2, {1000}), "a.ZB1");
    ASSERT_EQ(g().BandHeight, 610);
    SetYAxis(c, tyBW, true);
    // The default scale is the band height divided by the view's range, shown to one decimal
    // place: 610 / 260 = 2.35 shows as "2.3", and 610 / 180 = 3.39 shows as "3.4".
    EXPECT_EQ(s.Display.Axis.YScaleEditText, "2.3"); // 610 / 260
    SetYAxis(c, tyAvFreq, true);
    EXPECT_EQ(s.Display.Axis.YScaleEditText, "3.4"); // 610 / 180
    EXPECT_FLOAT_EQ(s.Display.Axis.YScale, 3.4F);
}

TEST_F(DisplayTest, GridAndYLabels) {
    // A band 200 pixels high at scale 2: grid lines every 20 pixels, labels 10, 20, ... kHz.
    Layout(968, 330);
    OpenFile(MinutesWithClicks(2, {1000}), "a.ZB1");
    ASSERT_EQ(g().BandHeight, 200);
    YScaleEditChange(c, "2.0");
    EXPECT_EQ(s.Display.Axis.GridStep, 10);
    const auto texts = canvas.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "10kHz"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "90kHz"), texts.end());
    // Pixel 200 would sit on the band's top, and a label at 188 or above is not drawn.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "100kHz"), texts.end()); // 200 >= 200 - 12
    const TCanvasOp* label = canvas.FindText("10kHz");
    EXPECT_EQ(label->X, g().DisplayRight + 6);
    // The 10 kHz line is 20 pixels above the band's base, and its label is raised 5 pixels more.
    EXPECT_EQ(label->Y, g().Band[1].YOffset - 20 - 5);
    EXPECT_EQ(s.Display.Labels.TimeResLbl, "1 pixel = 0.1s");
    // The band title, rotated, on a strip cleared of any longer title drawn before it.
    canvas.Clear();
    DrawAxisTitles(c);
    const TCanvasOp* title = canvas.FindText("kHz");
    ASSERT_NE(title, nullptr);
    // An escapement of 900 tenths of a degree turns the title 90 degrees.
    EXPECT_EQ(title->Font.Escapement, 900);
    EXPECT_EQ(title->X, g().DisplayLeft - 17);
    EXPECT_EQ(title->Font.Height, 10);
    ASSERT_FALSE(canvas.Ops.empty());
    const TCanvasOp& strip = canvas.Ops.front();
    EXPECT_EQ(strip.Kind, TCanvasOp::FillRect);
    EXPECT_EQ(strip.Brush.Colour, clWhite);
    // The white strip is 18 pixels wide, left of the display, and runs from the top of the display
    // to one pixel below its bottom.
    EXPECT_EQ(strip.Rect,
              (TRect{g().DisplayLeft - 18, kDisplayTop, g().DisplayLeft, g().DisplayBottom + 1}));
}

} // namespace
} // namespace zebo
