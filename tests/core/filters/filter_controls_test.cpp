/*
 * Tests the filter controls as they are driven through the session. SetFilterEditText parses each
 * edit box into its value and may rewrite the box's text, and FilterBoxClick ticks boxes that then
 * change each other. Both of them rebuild the click and train filter descriptions. The fixture
 * starts the filters on a fresh Session and can mark file slot 1 as an open ZB3 file, which the
 * train description depends on. Further tests cover Ctrl F band stepping, which the user's own
 * edits end, and the snapshot and restore of the settings. TRecordingUi records the messages meant
 * for the user so the tests can check them.
 */
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

class FilterControlsTest : public ::testing::Test {
protected:
    void SetUp() override { StartUpFilters(s); }
    // Sets only the file's flags and OpenFileCount, with no handler run. Tests that need the
    // descriptions updated call RefreshFilterTexts or a box handler afterwards.
    void OpenZB3InSlot1() {
        s.Fs[1].Open = true;
        s.Fs[1].FileType = ftZB3;
        s.OpenFileCount = 1;
    }
    TFilters& f() { return s.Filters; }

    Session s;
    test::TRecordingUi ui;
};

TEST_F(FilterControlsTest, EachBoxParsesItsTextByItsOwnRule) {
    // Each case gives the text typed, the text the box holds afterwards and the value parsed from
    // it.
    struct TCase {
        TFilterEdit Edit;
        const char* Typed;
        const char* TextAfter;
        int Value;
    };
    // Blank or unparsable text falls back to each box's default. Some boxes write that default
    // back and others keep what was typed: "abc" becomes "0" in the minimum kHz box but stays
    // "abc", with value 5, in the minimum N box. Only whole numbers parse, so "1e2" and "2.5" fall
    // back, and " 120" with a leading space still gives 120. Of the negatives typed here, only the
    // minimum duration box refuses one. An overflowing number in the minimum PRF box keeps its
    // text but gives the default 1.
    const TCase cases[] = {
        {feMinKHzEdit, "abc", "0", 0},        {feMinKHzEdit, "", "", 0},
        {feMinKHzEdit, " 120", " 120", 120},  {feMaxKHzEdit, "", "", 255},
        {feMaxKHzEdit, "1e2", "255", 255},    {feMinDurationEdit, "", "0", 0},
        {feMinDurationEdit, "-3", "0", 0},    {feMaxDurationEdit, "", "9999", 9999},
        {feMaxDurationEdit, "40", "40", 40},  {feMinAmplitudeEdit, "-3", "-3", -3},
        {feMaxAmplitudeEdit, "", "", 9999},   {feMaxAmplitudeEdit, "x", "9999", 9999},
        {feMinSlopeEdit, "", "", 0},          {feMaxSlopeEdit, "", "", 15},
        {feMaxSlopeEdit, "q", "15", 15},      {feMaxBWEdit, "300", "300", 300},
        {feMinBWEdit, "2.5", "0", 0},         {feMaxNinEdit, "", "", 999},
        {feMinNinEdit, "abc", "abc", 5},      {feMinPRFedit, "99999999999", "99999999999", 1},
        {feMaxPRFedit, "-7", "-7", -7},       {fetAvSPLMinEdit, "", "", 1},
        {fetAvSPLMaxEdit, "200", "200", 200}, {feWeakFilterEdit, "abc", "0", 0},
        {feMinBandNEdit, "x", "x", 0},        {feExactBandNEdit, "", "", 5},
        {feExactBandNEdit, "3", "3", 3},
    };
    for (const TCase& c : cases) {
        // Each case gets its own session so that values from earlier cases cannot leak into it.
        Session fresh;
        StartUpFilters(fresh);
        SetFilterEditText(fresh, ui, c.Edit, c.Typed);
        EXPECT_EQ(fresh.Filters.Text(c.Edit), c.TextAfter)
            << FilterEditName(c.Edit) << " " << c.Typed;
        EXPECT_EQ(FilterValue(fresh.Filters, c.Edit), c.Value)
            << FilterEditName(c.Edit) << " " << c.Typed;
    }
    // A blank maximum N box resets MaxNin to its default of 999.
    SetFilterEditText(s, ui, feMaxNinEdit, "");
    EXPECT_EQ(f().MinNin, 5); // the other bound is left alone
    EXPECT_EQ(f().MaxNin, 999);
}

TEST_F(FilterControlsTest, DoubleClickWritesTheInitialTextBack) {
    SetFilterEditText(s, ui, feMaxDurationEdit, "40");
    SetFilterEditText(s, ui, feMinTrainKHZedit, "100");
    // A double click puts back the box's initial text and value: 9999 for maximum duration and 0
    // for minimum train kHz.
    FilterEditDblClick(s, ui, feMaxDurationEdit);
    FilterEditDblClick(s, ui, feMinTrainKHZedit);
    EXPECT_EQ(f().Text(feMaxDurationEdit), "9999");
    // The maximum duration box stores its value in MaxNcyc; the click description shows it with a
    // "cyc" unit.
    EXPECT_EQ(f().MaxNcyc, 9999);
    EXPECT_EQ(f().Text(feMinTrainKHZedit), "0");
    EXPECT_EQ(f().MinTrainKHZ, 0);
}

TEST_F(FilterControlsTest, WeakFilterRaisesTheDetectorsAmplitudeBoxFromZero) {
    // With the detector amplitude box still at its start value, a weak filter of 3 writes 2 into
    // that box.
    SetFilterEditText(s, ui, feWeakFilterEdit, "3");
    EXPECT_EQ(f().WeakFilter, 3);
    EXPECT_EQ(f().TdaSPLminEditText, "2");
    // Writes the field directly, without any handler, as a value of the user's own.
    f().TdaSPLminEditText = "12";
    SetFilterEditText(s, ui, feWeakFilterEdit, "4");
    // A box that already holds a non-zero value is left alone by a later weak filter.
    EXPECT_EQ(f().TdaSPLminEditText, "12");
}

TEST_F(FilterControlsTest, ClickFilterTextNamesEachChangedPair) {
    // With every click box at its default, both the page and the export label say that no filter
    // applies.
    EXPECT_EQ(f().ClickFilterText, "No click filters");
    EXPECT_EQ(f().ExportClkFilterLbl, "No click filters");
    SetFilterEditText(s, ui, feMinKHzEdit, "100");
    SetFilterEditText(s, ui, feMaxKHzEdit, "160");
    // Only pairs that differ from their defaults are named. The frequency pair prints as min-max
    // kHz followed by a comma and a space.
    EXPECT_EQ(f().ClickFilterText, "Click filter:   Freq: 100-160kHz, ");

    Session t;
    StartUpFilters(t);
    SetFilterEditText(t, ui, feMinDurationEdit, "5");
    SetFilterEditText(t, ui, feMaxBWEdit, "20");
    SetFilterEditText(t, ui, feMinAmplitudeEdit, "010");
    SetFilterEditText(t, ui, feMaxSlopeEdit, "9");
    // Each changed pair shows both of its bounds, the unchanged one at its default. Text such as
    // "010" is quoted as it was typed, and the slope pair is labelled Envelope.
    EXPECT_EQ(t.Filters.ClickFilterText,
              "Click filter:   Duration: 5-9999cyc,  Amplitude: 010-9999,"
              "  Envelope: 0-9,  Bandwidth: 0-20");
    // Ignoring filters replaces the description, whatever the boxes hold.
    FilterBoxClick(t, ui, fbIgnoreFilters, true);
    EXPECT_EQ(t.Filters.ClickFilterText, "No click filters");
}

TEST_F(FilterControlsTest, TrainFilterTextDescribesTheTrainBoxes) {
    EXPECT_EQ(f().TrainFilterText, "No ZB3 file open: train filters do not apply");
    OpenZB3InSlot1();
    // OpenZB3InSlot1 changes no text, so the description is rebuilt here. The default shows the
    // high and moderate quality classes and the NBHF species.
    RefreshFilterTexts(s);
    EXPECT_EQ(f().TrainFilterText, "Q: Hi, Mod. Species: NBHF.  ");

    FilterBoxClick(s, ui, fbDoubtfulBox, true);
    FilterBoxClick(s, ui, fbVdoubtfulBox, true);
    FilterBoxClick(s, ui, fbRateQHiBox, true);
    FilterBoxClick(s, ui, fbDolType, true);
    FilterBoxClick(s, ui, fbUnclassedBox, true);
    FilterBoxClick(s, ui, fbSonarBox, true);
    FilterBoxClick(s, ui, fbSpQHiBox, true);
    // Once the doubtful quality boxes and every species box are ticked, the wording turns to all Q
    // classes and all species. The two good-only qualifiers come from the rate and species quality
    // boxes.
    EXPECT_EQ(f().TrainFilterText,
              "All Q classes. (good ICIs only)   All species (good sp ID only). ");

    FilterBoxClick(s, ui, fbSonarBox, false);
    FilterBoxClick(s, ui, fbExcludeSedMins, true);
    FilterBoxClick(s, ui, fbExcludeMarked, true);
    FilterBoxClick(s, ui, fbqHiBox, false);
    SetFilterEditText(s, ui, feMinTrainKHZedit, "100");
    SetFilterEditText(s, ui, feMaxNinEdit, "50");
    SetFilterEditText(s, ui, feMinPRFedit, "10");
    RefreshFilterTexts(s); // the train boxes' handlers leave the descriptions as they were
    // Unticking Sonar and the high quality box brings the lists back. Each changed train edit adds
    // a range whose other bound stays at its default, for example 100-255 kHz.
    EXPECT_EQ(
        f().TrainFilterText,
        "Q: Mod, Lo, ?. (good ICIs only) Species: NBHF, 'Dolphins', unclassed, -Sed noise mins, "
        " (good ID). -marked.    Train av kHz: 100-255,    N Clx in train: 5-50,     Train "
        "Clx/s: 10-2000");

    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    EXPECT_EQ(f().TrainFilterText, "No train filters");
}

TEST_F(FilterControlsTest, TrainFilterTextOfEncounterSpecies) {
    OpenZB3InSlot1();
    // The classifier names in use begin the description once an encounter species box is ticked.
    s.EncounterClassifiersInUse = "ZAZADA";
    RegisterEncounterSpecies(s, ui, 1, 4);
    // Codes 4 and 30 fill slots 1 and 2, the slots that boxes Sp1 and Sp2 stand for.
    RegisterEncounterSpecies(s, ui, 1, 30);
    FilterBoxClick(s, ui, fbSp1Box, true);
    EXPECT_EQ(f().TrainFilterText, "ZAZADA: NBHF");
    FilterBoxClick(s, ui, fbSpUnclassedBox, true);
    EXPECT_EQ(f().TrainFilterText, "ZAZADA: unclassed NBHF");
    FilterBoxClick(s, ui, fbSp2Box, true);
    // Ticking both registered species and unclassed selects every species, so no species filter is
    // described.
    EXPECT_EQ(f().TrainFilterText, "No species filters");
}

TEST_F(FilterControlsTest, NoTrainsSelectedWhenNoBoxCanAcceptATrain) {
    EXPECT_FALSE(f().NoTrainsSelected);
    // NBHF is the only species ticked at the start, so unticking it leaves no species box that a
    // train could pass.
    FilterBoxClick(s, ui, fbNBHFchk, false);
    EXPECT_TRUE(f().NoTrainsSelected); // no species box
    FilterBoxClick(s, ui, fbSonarBox, true);
    FilterBoxClick(s, ui, fbqHiBox, false);
    FilterBoxClick(s, ui, fbQLoBox, false);
    EXPECT_TRUE(f().NoTrainsSelected); // no quality box
    // Ignoring filters lets trains through whatever the boxes hold.
    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    EXPECT_FALSE(f().NoTrainsSelected);
    FilterBoxClick(s, ui, fbIgnoreFilters, false);
    // An encounter species box counts as a species box here, even though slot 3 holds no species.
    FilterBoxClick(s, ui, fbSp3Box, true);
    EXPECT_FALSE(f().NoTrainsSelected); // an encounter species box
    FilterBoxClick(s, ui, fbSp3Box, false);
    EXPECT_TRUE(f().NoTrainsSelected);
}

TEST_F(FilterControlsTest, BoxesChangeEachOtherAsTheyShould) {
    FilterBoxClick(s, ui, fbAllQClass, true);
    // Unticking a quality box under AllQClass clears AllQClass.
    FilterBoxClick(s, ui, fbqHiBox, false);
    EXPECT_FALSE(f().Box(fbAllQClass));

    OpenZB3InSlot1();
    // Ticking an encounter species box switches to encounter species. It clears NBHF, ticks
    // AllQClass and warns that no open file has an encounter classification.
    FilterBoxClick(s, ui, fbSp2Box, true);
    EXPECT_TRUE(f().EncSpInUse);
    EXPECT_TRUE(f().Box(fbAllQClass));
    EXPECT_FALSE(f().Box(fbNBHFchk));
    EXPECT_TRUE(ui.WasShown("Note: none of the open files have any encounter classification"));
    // Unticking the box clears AllQClass again but leaves EncSpInUse set.
    FilterBoxClick(s, ui, fbSp2Box, false);
    EXPECT_FALSE(f().Box(fbAllQClass));
    EXPECT_TRUE(f().EncSpInUse);

    FilterBoxClick(s, ui, fbSp2Box, true);
    FilterBoxClick(s, ui, fbSpUnclassedBox, true);
    // Ticking a built-in species box, here Dolphins, ends the encounter species mode and clears
    // its boxes together with AllQClass.
    FilterBoxClick(s, ui, fbDolType, true);
    EXPECT_FALSE(f().EncSpInUse);
    EXPECT_FALSE(f().Box(fbSp2Box));
    EXPECT_FALSE(f().Box(fbSpUnclassedBox));
    EXPECT_FALSE(f().Box(fbAllQClass));

    FilterBoxClick(s, ui, fbOnlyMarked, true);
    EXPECT_EQ(MarkedTrainLblCaption(f()), "* ONLY marked trains shown *");
    // Each click on the marked-train label moves on to the next state: from only marked to
    // excluded, then from excluded to included.
    MarkedTrainLblClick(s, ui);
    EXPECT_TRUE(f().Box(fbExcludeMarked));
    EXPECT_FALSE(f().Box(fbOnlyMarked));
    EXPECT_EQ(MarkedTrainLblCaption(f()), "* marked trains excluded *");
    MarkedTrainLblClick(s, ui);
    EXPECT_EQ(MarkedTrainLblCaption(f()), "* marked trains included *");
}

TEST_F(FilterControlsTest, IgnoringFiltersDisablesTheClassBoxes) {
    EXPECT_TRUE(FilterBoxEnabled(f(), fbqHiBox));
    // The encounter species boxes stay disabled until a species fills their slot, while the
    // unclassed box starts enabled.
    EXPECT_FALSE(FilterBoxEnabled(f(), fbSp1Box)); // no species registered
    EXPECT_TRUE(FilterBoxEnabled(f(), fbSpUnclassedBox));
    EXPECT_EQ(IgnoreFiltersCaptionColour(f()), TColour{23080});
    // The toggle disables the quality and species boxes but not the marked-train box. It also
    // turns the caption red and asks for a single redraw.
    ToggleIgnoreFilters(s, ui);
    EXPECT_TRUE(f().Box(fbIgnoreFilters));
    for (TFilterBox b : {fbqHiBox, fbAllQClass, fbNBHFchk, fbSonarBox, fbSpUnclassedBox})
        EXPECT_FALSE(FilterBoxEnabled(f(), b)) << FilterBoxName(b);
    EXPECT_TRUE(FilterBoxEnabled(f(), fbExcludeMarked));
    EXPECT_EQ(IgnoreFiltersCaptionColour(f()), RGBColour(255, 0, 0));
    EXPECT_EQ(f().RedrawRequests, 1);
}

TEST_F(FilterControlsTest, AllQWithEveryQualityBoxAlreadyTickedSaysSo) {
    for (TFilterBox b : {fbDoubtfulBox, fbVdoubtfulBox}) FilterBoxClick(s, ui, b, true);
    // With the doubtful boxes ticked as well as the defaults, turning AllQClass on still ticks it
    // and adds one message explaining that it has no effect.
    ToggleAllQClass(s, ui);
    EXPECT_TRUE(f().Box(fbAllQClass));
    EXPECT_EQ(ui.Messages,
              std::vector<std::string>{
                  "At present this has no effect \r\nas all Q classes are already selected"});
    // Turning AllQClass off again adds no further message.
    ToggleAllQClass(s, ui);
    EXPECT_FALSE(f().Box(fbAllQClass));
    EXPECT_EQ(ui.Messages.size(), 1u);
}

TEST_F(FilterControlsTest, CtrlFStepsThroughTheBandsUntilTheUserChangesAFilter) {
    // Stepping works only with a file open, so the count is set by hand. The y quantity name
    // begins the big label.
    s.OpenFileCount = 1;
    f().YQuantityName = "kHz";
    SetFilterEditText(s, ui, feMinKHzEdit, "10");
    SetFilterEditText(s, ui, feMaxKHzEdit, "200");
    // Ignore filters is ticked before stepping so the test can see stepping untick it and the end
    // of stepping tick it again.
    FilterBoxClick(s, ui, fbIgnoreFilters, true);

    // The bands cover 20 to 120 kHz in five 20 kHz steps, then one band up to 220. The seventh
    // step wraps round to the first band.
    const std::pair<int, int> bands[] = {{20, 40},   {40, 60},   {60, 80}, {80, 100},
                                         {100, 120}, {120, 220}, {20, 40}};
    for (const auto& [lo, hi] : bands) {
        StepThroughFreqFilters(s, ui);
        // The program's own writes into the kHz boxes leave the stepping in force.
        ASSERT_TRUE(f().FilterBandStepping);
        EXPECT_EQ(f().MinKHz, lo);
        EXPECT_EQ(f().MaxKHz, hi);
        EXPECT_EQ(f().Text(feMinKHzEdit), std::to_string(lo));
        EXPECT_FALSE(f().Box(fbIgnoreFilters));
        EXPECT_EQ(f().BigLblCaption, "kHz    " + std::to_string(lo) + "-" + std::to_string(hi) +
                                         "kHz   Ctrl F for next band, Esc or Stop exits");
    }
    // The click description follows the band in force, not the user's 10-200 range.
    EXPECT_EQ(f().ClickFilterText, "Click filter:   Freq: 20-40kHz, ");

    // Stored so the test can check that ending the stepping asks for exactly one more redraw.
    const int redraws = f().RedrawRequests;
    SetFilterEditText(s, ui, feMinDurationEdit, "5"); // the user's change ends the stepping
    EXPECT_FALSE(f().FilterBandStepping);
    // Ending the stepping restores the user's kHz values, their text and the ignore box, and keeps
    // the new duration.
    EXPECT_EQ(f().MinKHz, 10);
    EXPECT_EQ(f().MaxKHz, 200);
    EXPECT_EQ(f().Text(feMaxKHzEdit), "200");
    EXPECT_TRUE(f().Box(fbIgnoreFilters));
    EXPECT_EQ(f().MinNcyc, 5);
    EXPECT_EQ(f().RedrawRequests, redraws + 1);
    EXPECT_EQ(f().BigLblCaption, "kHz");

    StepThroughFreqFilters(s, ui);
    EXPECT_EQ(f().MinKHz, 20); // a new stepping starts at the first band
    // EndBandStepping likewise restores the user's 10 kHz.
    EndBandStepping(s, ui);    // Esc
    EXPECT_FALSE(f().FilterBandStepping);
    EXPECT_EQ(f().MinKHz, 10);
}

TEST_F(FilterControlsTest, RestoringGivesBackEverySavedSetting) {
    FilterBoxClick(s, ui, fbSonarBox, true);
    FilterBoxClick(s, ui, fbShowSPLasPa, true);
    SetFilterEditText(s, ui, feMaxAmplitudeEdit, "77");
    SetFilterEditText(s, ui, feMaxNinEdit, "33");
    // SnapshotFilters copies the boxes and values into SavedFilters. RestoreFilters later puts
    // them back, rewrites the edit texts and brings back the ignore box unticked, as it was when
    // saved.
    SnapshotFilters(s);
    EXPECT_TRUE(f().SavedFilters.SonarBox);
    EXPECT_EQ(f().SavedFilters.MaxNin, 33);
    FilterBoxClick(s, ui, fbSonarBox, false);
    FilterBoxClick(s, ui, fbShowSPLasPa, false);
    SetFilterEditText(s, ui, feMaxAmplitudeEdit, "9999");
    SetFilterEditText(s, ui, feMaxNinEdit, "999");
    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    RestoreFilters(s, ui);
    EXPECT_TRUE(f().Box(fbSonarBox));
    EXPECT_TRUE(f().UsePascals);
    EXPECT_EQ(f().MaxAmplitude, 77);
    EXPECT_EQ(f().Text(feMaxAmplitudeEdit), "77");
    EXPECT_EQ(f().MaxNin, 33);
    EXPECT_FALSE(f().Box(fbIgnoreFilters));
}

TEST_F(FilterControlsTest, StepsEndOnlyWithFilesOpen) {
    // With no file open, EndBandStepping leaves the stepping flag set.
    StepThroughFreqFilters(s, ui);
    EndBandStepping(s, ui);
    EXPECT_TRUE(f().FilterBandStepping);
}

} // namespace
} // namespace zebo
