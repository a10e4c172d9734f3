/*
 * Tests ClickPassesFilters, the yes-or-no decision on one decoded click against the session's
 * filter settings for a file slot. Each case starts from StartUpFilters in a fresh Session,
 * changes settings only through FilterBoxClick and SetFilterEditText as the controls would, then
 * alters a ZB3 click before asking. A click that passes adds one to the minute's ClicksThisMinute
 * and a refused one adds nothing, the count the per-minute click limit is checked against.
 * Encounter species registered for a slot take over from the detector's species classes.
 */
#include "core/filters/click_filter.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <functional>

namespace zebo {
namespace {

// A click of a "Hi" NBHF train as the reader decodes it from a ZB3 file of version 2.
TFileRec Zb3Click() {
    // Every field the filters read is set so that the click passes at start-up filters; each case
    // then changes one thing.
    TFileRec r;
    r.Open = true;
    r.FileType = ftZB3;
    r.ZB3version = 2;
    r.NRtypeN = 7;
    tClk& c = r.NrClk;
    c.Ncyc = 10;
    c.BW = 2;
    c.avF = 130;
    c.MaxPk = 100;
    c.MaxPascals = 6.0f;
    c.Envelope = 0x13;
    c.BandN = 1;
    c.Qn = 3;
    c.SpClass = spNBHF;
    c.RateGood = true;
    c.SpGood = true;
    c.tallModeF = 130;
    c.tavSPL = 50;
    c.NinTrain = 20;
    c.avPRF = 100;
    return r;
}

TFileRec Zb1Click() {
    // A ZB1 click: no train quality, class number 0, and a sonar-risk class that start-up filters
    // still let through.
    TFileRec r = Zb3Click();
    r.FileType = ftZB1;
    r.ZB3version = 0;
    r.NRtypeN = 0;
    r.NrClk.Qn = 0; // nothing of a train is looked at
    r.NrClk.SpClass = spSonarRisk;
    r.NrClk.BandN = 0;
    return r;
}

// Slot is 1 unless a case sets 2, which only the case showing that the do-not-filter box covers
// slot 1 alone does.
struct TCase {
    const char* Name;
    std::function<void(Session&, UserInterface&)> Filters; // from the start-up filters
    std::function<void(TFileRec&)> Click;                  // from Zb3Click
    bool Passes;
    int Slot = 1;
};

// Short forms for the case table: one box click or one edit text, through the calls the controls
// use.
void Box(Session& s, UserInterface& ui, TFilterBox b, bool on) {
    FilterBoxClick(s, ui, b, on);
}
void Edit(Session& s, UserInterface& ui, TFilterEdit e, const char* t) {
    SetFilterEditText(s, ui, e, t);
}

TEST(ClickPassesFilters, DecidesEachCaseAsTheFiltersSay) {
    auto none = [](Session&, UserInterface&) {};
    auto same = [](TFileRec&) {};
    auto toZb1 = [](TFileRec& r) { r = Zb1Click(); };
    // Worked values: the envelope 0x13 has low four bits 3, above a bound of 2, so it is refused;
    // the train kHz bound of 131 refuses avF 130 but is skipped for ZB3 version 1.
    const TCase cases[] = {
        {"Hi NBHF train at start-up", none, same, true},
        {"Lo train", none, [](TFileRec& r) { r.NrClk.Qn = 1; }, false},
        {"Lo train, all Q", [](Session& s, UserInterface& u) { Box(s, u, fbAllQClass, true); },
         [](TFileRec& r) { r.NrClk.Qn = 1; }, true},
        {"'?' train with its box",
         [](Session& s, UserInterface& u) { Box(s, u, fbVdoubtfulBox, true); },
         [](TFileRec& r) { r.NrClk.Qn = 0; }, true},
        {"dolphin train", none, [](TFileRec& r) { r.NrClk.SpClass = spNN; }, false},
        {"dolphin train, Other cet box",
         [](Session& s, UserInterface& u) { Box(s, u, fbDolType, true); },
         [](TFileRec& r) { r.NrClk.SpClass = spNN; }, true},
        {"sonar-risk train, every species box",
         [](Session& s, UserInterface& u) {
             // Even with every species box checked a sonar-risk train is refused.
             Box(s, u, fbDolType, true);
             Box(s, u, fbUnclassedBox, true);
             Box(s, u, fbSonarBox, true);
         },
         [](TFileRec& r) { r.NrClk.SpClass = spSonarRisk; }, false},
        {"poor click rate, good ICIs only",
         [](Session& s, UserInterface& u) { Box(s, u, fbRateQHiBox, true); },
         [](TFileRec& r) { r.NrClk.RateGood = false; }, false},
        {"poor species ID, good ID only",
         [](Session& s, UserInterface& u) { Box(s, u, fbSpQHiBox, true); },
         [](TFileRec& r) { r.NrClk.SpGood = false; }, false},
        {"no WUTS risk, WUTS only",
         [](Session& s, UserInterface& u) { Box(s, u, fbExcludeNonWUTS, true); },
         [](TFileRec& r) { r.NrClk.WUTrisk = 0; }, false},
        {"WUTS risk, WUTS only",
         [](Session& s, UserInterface& u) { Box(s, u, fbExcludeNonWUTS, true); },
         [](TFileRec& r) { r.NrClk.WUTrisk = 5; }, true},
        {"noise minute excluded",
         [](Session& s, UserInterface& u) { Box(s, u, fbExcludeSedMins, true); },
         [](TFileRec& r) { r.SedNoiseKHz = 30; }, false},
        {"sonar minute excluded",
         [](Session& s, UserInterface& u) { Box(s, u, fbExcludeSonarMins, true); },
         [](TFileRec& r) { r.BandSonarRisk[4] = 1; }, false},
        {"marked, marked excluded",
         [](Session& s, UserInterface& u) { Box(s, u, fbExcludeMarked, true); },
         [](TFileRec& r) { r.NrClk.Marked = true; }, false},
        {"unmarked, only marked",
         [](Session& s, UserInterface& u) { Box(s, u, fbOnlyMarked, true); }, same, false},
        {"marked, only marked", [](Session& s, UserInterface& u) { Box(s, u, fbOnlyMarked, true); },
         [](TFileRec& r) { r.NrClk.Marked = true; }, true},
        {"train kHz below the bound",
         [](Session& s, UserInterface& u) { Edit(s, u, feMinTrainKHZedit, "131"); }, same, false},
        {"train kHz bound, older ZB3 version",
         [](Session& s, UserInterface& u) { Edit(s, u, feMinTrainKHZedit, "131"); },
         [](TFileRec& r) { r.ZB3version = 1; }, true},
        {"train too short", [](Session& s, UserInterface& u) { Edit(s, u, feMinNinEdit, "21"); },
         same, false},
        {"train rate above the bound",
         [](Session& s, UserInterface& u) { Edit(s, u, feMaxPRFedit, "99"); }, same, false},
        {"train SPL above the bound",
         [](Session& s, UserInterface& u) { Edit(s, u, fetAvSPLMaxEdit, "49"); }, same, false},
        {"ZB1 click ignores train boxes", none, toZb1, true},
        {"ZB1 click, kHz filter",
         [](Session& s, UserInterface& u) { Edit(s, u, feMinKHzEdit, "131"); }, toZb1, false},
        {"ZB1 click, band filters do not apply",
         [](Session& s, UserInterface& u) { Edit(s, u, feMinBandNEdit, "2"); }, toZb1, true},
        {"ZB1 class 253", none,
         [](TFileRec& r) {
             // A ZB1 click of class 253 is refused at start-up; ignoring filters lets it through,
             // the slot-1 do-not-filter box does not.
             r = Zb1Click();
             r.NRtypeN = 253;
         },
         false},
        {"ZB1 class 253, filters ignored",
         [](Session& s, UserInterface& u) { Box(s, u, fbIgnoreFilters, true); },
         [](TFileRec& r) {
             r = Zb1Click();
             r.NRtypeN = 253;
         },
         true},
        {"ZB1 class 253, slot 1 not filtered",
         [](Session& s, UserInterface& u) { Box(s, u, fbDoNotFilterF1, true); },
         [](TFileRec& r) {
             r = Zb1Click();
             r.NRtypeN = 253;
         },
         false},
        {"ZB3 class 253: the train test decides", none, [](TFileRec& r) { r.NRtypeN = 253; }, true},
        {"ZB2 class 1", none,
         [](TFileRec& r) {
             // For ZB2 files class 1 is refused and class 2 passes.
             r.FileType = ftZB2;
             r.NRtypeN = 1;
         },
         false},
        {"ZB2 class 2", none,
         [](TFileRec& r) {
             r.FileType = ftZB2;
             r.NRtypeN = 2;
         },
         true},
        {"slot 1 not filtered",
         [](Session& s, UserInterface& u) { Box(s, u, fbDoNotFilterF1, true); },
         [](TFileRec& r) {
             // With slot 1 not filtered a '?' train at 20 kHz passes there; the same '?' train in
             // slot 2 is still refused.
             r.NrClk.Qn = 0;
             r.NrClk.avF = 20;
         },
         true},
        {"slot 2 still filtered",
         [](Session& s, UserInterface& u) { Box(s, u, fbDoNotFilterF1, true); },
         [](TFileRec& r) { r.NrClk.Qn = 0; }, false, 2},
        {"everything ignored",
         [](Session& s, UserInterface& u) { Box(s, u, fbIgnoreFilters, true); },
         [](TFileRec& r) {
             // With filters ignored even a '?' sonar-risk click at 0 kHz passes.
             r.NrClk.Qn = 0;
             r.NrClk.SpClass = spSonarRisk;
             r.NrClk.avF = 0;
         },
         true},
        {"duration above", [](Session& s, UserInterface& u) { Edit(s, u, feMaxDurationEdit, "9"); },
         same, false},
        {"bandwidth above", [](Session& s, UserInterface& u) { Edit(s, u, feMaxBWEdit, "1"); },
         same, false},
        {"kHz at both bounds",
         [](Session& s, UserInterface& u) {
             // Bounds are inclusive: 130 kHz passes with both bounds at 130.
             Edit(s, u, feMinKHzEdit, "130");
             Edit(s, u, feMaxKHzEdit, "130");
         },
         same, true},
        {"amplitude above",
         [](Session& s, UserInterface& u) { Edit(s, u, feMaxAmplitudeEdit, "99"); }, same, false},
        {"amplitude in Pa, 6.0 above 5",
         [](Session& s, UserInterface& u) {
             // With amplitude shown in Pa the bound is compared with MaxPascals: 6.0 against 5 is
             // refused, while 5.9 passes, so the value is cut to a whole number first.
             Edit(s, u, feMaxAmplitudeEdit, "5");
             Box(s, u, fbShowSPLasPa, true);
         },
         same, false},
        {"amplitude in Pa, 5.9 taken as 5",
         [](Session& s, UserInterface& u) {
             Edit(s, u, feMaxAmplitudeEdit, "5");
             Box(s, u, fbShowSPLasPa, true);
         },
         [](TFileRec& r) { r.NrClk.MaxPascals = 5.9f; }, true},
        {"envelope: low four bits",
         [](Session& s, UserInterface& u) { Edit(s, u, feMaxSlopeEdit, "2"); }, same, false},
        {"weak click", [](Session& s, UserInterface& u) { Edit(s, u, feWeakFilterEdit, "61"); },
         same, false}, // 100 div 2 + 10 cycles = 60
        {"weak filter just met",
         [](Session& s, UserInterface& u) { Edit(s, u, feWeakFilterEdit, "60"); }, same, true},
        {"band below the minimum",
         [](Session& s, UserInterface& u) { Edit(s, u, feMinBandNEdit, "2"); }, same, false},
        {"exact band", [](Session& s, UserInterface& u) { Edit(s, u, feExactBandNEdit, "1"); },
         same, true},
        {"other band", [](Session& s, UserInterface& u) { Edit(s, u, feExactBandNEdit, "2"); },
         same, false},
    };
    // A fresh Session per case keeps one case's filter changes out of the next.
    for (const TCase& c : cases) {
        Session s;
        test::TRecordingUi ui;
        StartUpFilters(s);
        c.Filters(s, ui);
        TFileRec r = Zb3Click();
        c.Click(r);
        TMinuteClickCounts counts;
        EXPECT_EQ(ClickPassesFilters(s.Filters, c.Slot, r, counts), c.Passes) << c.Name;
        // The minute's count goes up by one on a pass and stays at zero on a refusal.
        EXPECT_EQ(counts.ClicksThisMinute, c.Passes ? 1 : 0) << c.Name;
    }
}

TEST(ClickPassesFilters, EncounterSpeciesReplaceTheDetectorsClasses) {
    Session s;
    test::TRecordingUi ui;
    StartUpFilters(s);
    // Slot 1 is made an open ZB3 file before codes 4 and 30 are registered for it.
    s.Fs[1].Open = true;
    s.Fs[1].FileType = ftZB3;
    RegisterEncounterSpecies(s, ui, 1, 4);
    RegisterEncounterSpecies(s, ui, 1, 30);
    // The first species box lets code 4 through; code 30 is registered but its box is unchecked, 5
    // was never registered, and 0 is unclassed.
    FilterBoxClick(s, ui, fbSp1Box, true); // "NBHF"
    ASSERT_TRUE(s.Filters.EncSpInUse);
    const std::pair<int, bool> cases[] = {{4, true}, {30, false}, {5, false}, {0, false}};
    for (const auto& [code, passes] : cases) {
        TFileRec r = Zb3Click();
        r.NrClk.EncSpN = code;
        r.NrClk.SpClass = spSonarRisk; // the detector's class no longer counts
        r.NrClk.Qn = 0;                // every quality: checking a species box checked "all Q"
        TMinuteClickCounts counts;
        EXPECT_EQ(ClickPassesFilters(s.Filters, 1, r, counts), passes) << code;
    }
    // Checking the unclassed box turns code 0 from refused to passing.
    FilterBoxClick(s, ui, fbSpUnclassedBox, true);
    TFileRec r = Zb3Click();
    TMinuteClickCounts counts;
    EXPECT_TRUE(ClickPassesFilters(s.Filters, 1, r, counts)); // EncSpN 0: unclassed
}

TEST(ClickPassesFilters, MinuteClickLimitLetsLimitPlusOneClicksThrough) {
    Session s;
    test::TRecordingUi ui;
    StartUpFilters(s);
    // Each label click steps the limit: 1024, then 4096, 65536 and "0", which means no limit.
    VirtualClickLimitLblClick(s, ui);
    ASSERT_EQ(s.Filters.VirtualClickLimitLbl, "1024");
    ASSERT_EQ(s.Filters.MinuteClickLimit, 1024);
    const TFileRec r = Zb3Click();
    TMinuteClickCounts counts;
    // A limit of 1024 lets 1025 clicks through.
    for (int i = 1; i <= 1025; ++i) ASSERT_TRUE(ClickPassesFilters(s.Filters, 1, r, counts)) << i;
    EXPECT_FALSE(ClickPassesFilters(s.Filters, 1, r, counts)); // the 1026th
    // The refused 1026th click is not counted.
    EXPECT_EQ(counts.ClicksThisMinute, 1025);

    FilterBoxClick(s, ui, fbIgnoreFilters, true); // no limit with filters ignored
    // counts is not reset, yet the click passes: the limit does not apply while filters are
    // ignored.
    EXPECT_TRUE(ClickPassesFilters(s.Filters, 1, r, counts));

    for (const char* next : {"4096", "65536", "0"}) {
        VirtualClickLimitLblClick(s, ui);
        EXPECT_EQ(s.Filters.VirtualClickLimitLbl, next);
    }
    EXPECT_EQ(s.Filters.MinuteClickLimit, kNoMinuteClickLimit);
}

} // namespace
} // namespace zebo
