/*
 * Tests TDetectorControls, the detector page's text boxes and check boxes, together with
 * ReadZB2MakerParams and ReadTrackingParams, which turn those texts into parameters or return
 * empty and fill the error string. A test assigns a box's text, then calls that box's change,
 * click or double-click handler, and checks which other boxes the handler rewrote. Assigning a
 * field alone runs no handler; SetControl is the one call that assigns and runs the handler by the
 * control's name. The readers apply their own rules too, so some limits hold even when a handler
 * was skipped.
 */
#include "core/detector/detector_params.h"

#include "detector_test_support.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

// The expected numbers pin the default box texts, so a change to any default in TDetectorControls
// shows up here as a failure.
TEST(DetectorControls, StartWithTheirDefaultTexts) {
    const TDetectorControls c;
    std::string error;
    const auto maker = ReadZB2MakerParams(c, error);
    ASSERT_TRUE(maker) << error;
    // With the default raw boxes FiltersOn is false, so by default no raw click is dropped.
    EXPECT_FALSE(TRawFilters::FiltersOn(maker->Raw));
    EXPECT_EQ(maker->MaxNinBand, 2000);
    EXPECT_EQ(maker->MaxNinTimeSlice, 150);
    EXPECT_EQ(maker->ForcedBandLowerLimit, 0);
    const auto t = ReadTrackingParams(c, error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->MinN, 5);
    EXPECT_EQ(t->Max64thsICIdrop, 33);
    EXPECT_EQ(t->Max64thsICIrise, 33);
    EXPECT_EQ(t->TweenLimit, 60);
    EXPECT_EQ(t->FirstTwnLimit, 6);
    EXPECT_EQ(t->FPL, 3);
    EXPECT_EQ(t->NBfDiffTolerance, 6);
    EXPECT_EQ(t->nReportLines, -1);
}

// The double click steps the box through the cycle 0, 1024, 4096, 65536 and back to 0; any text
// outside that cycle, such as 77 or an empty box, goes back to 0.
TEST(DetectorControls, MinuteLimitDoubleClickSteps) {
    TDetectorControls c;
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"0", "1024"}, {"1024", "4096"}, {"4096", "65536"}, {"65536", "0"}, {"77", "0"}, {"", "0"}};
    for (const auto& [from, to] : steps) {
        c.TDAMinLimEdit = from;
        c.TDAMinLimEditDblClick();
        EXPECT_EQ(c.TDAMinLimEdit, to) << from;
    }
}

// Clicking the label fills the five raw boxes; a double click on a raw filter box then zeroes all
// five, not just the one clicked.
TEST(DetectorControls, SensitivityLabelAndDoubleClickSetTheFiveRawBoxes) {
    TDetectorControls c;
    c.SetNormalSensitivityForTDAlblClick();
    EXPECT_EQ(c.TdaSPLminEdit, "12");
    EXPECT_EQ(c.TdaNcycMinEdit, "5");
    EXPECT_EQ(c.TDAFilterMinKHZedit, "0");
    EXPECT_EQ(c.TDAMinLimEdit, "4096");
    EXPECT_EQ(c.TDAMaxkHzEdit, "145");
    c.RawFilterEditDblClick();
    for (const std::string* box : {&c.TdaSPLminEdit, &c.TdaNcycMinEdit, &c.TDAFilterMinKHZedit,
                                   &c.TDAMinLimEdit, &c.TDAMaxkHzEdit})
        EXPECT_EQ(*box, "0");
}

// Checking the box writes 9 into the cycles box and Vov1 into the classifier list, and shows the
// warning about erasing old ZB3 files.
TEST(DetectorControls, EightCycleLimitAndCyclesBoxFollowEachOther) {
    TDetectorControls c;
    test::TDetectorUi ui;
    c.Impose8cycLimit = true;
    c.Impose8cycLimitClick(ui);
    EXPECT_EQ(c.TdaNcycMinEdit, "9");
    EXPECT_EQ(c.EncounterClassifierList, "Vov1");
    EXPECT_TRUE(ui.WasShown(
        "This will erase old ZB3 files. Move them to another directory to retain them."));
    c.TdaNcycMinEdit = "9";
    c.TdaNcycMinEditChange();
    EXPECT_TRUE(c.Impose8cycLimit);
    // Typing another count unchecks the box and keeps what was typed.
    c.TdaNcycMinEdit = "6";
    c.TdaNcycMinEditChange();
    EXPECT_FALSE(c.Impose8cycLimit);
    EXPECT_EQ(c.TdaNcycMinEdit, "6");
    // The user unchecking it resets the cycles box.
    c.Impose8cycLimit = true;
    c.TdaNcycMinEdit = "9";
    // The check state is set before calling the click handler because the handler acts on the new
    // state: checked writes 9, unchecked writes 0.
    c.Impose8cycLimit = false;
    c.Impose8cycLimitClick(ui);
    EXPECT_EQ(c.TdaNcycMinEdit, "0");
}

// A weak filter alone does not turn the raw filters on, so the handler raises an amplitude box to
// 2, the lowest minimum that filters anything. An amplitude box that already holds 12 is left
// alone.
TEST(DetectorControls, WeakFilterTurnsTheRawFiltersOnThroughTheAmplitudeBox) {
    TDetectorControls c;
    c.WeakFilterEdit = "30";
    c.WeakFilterEditChange();
    EXPECT_EQ(c.WeakFilter, 30);
    EXPECT_EQ(c.TdaSPLminEdit, "2");
    std::string error;
    EXPECT_TRUE(TRawFilters::FiltersOn(ReadZB2MakerParams(c, error)->Raw));

    c.TdaSPLminEdit = "12";
    c.WeakFilterEdit = "20";
    c.WeakFilterEditChange();
    EXPECT_EQ(c.TdaSPLminEdit, "12");

    // Text that is not a number resets both the box and the WeakFilter value to 0.
    c.WeakFilterEdit = "x1";
    c.WeakFilterEditChange();
    EXPECT_EQ(c.WeakFilterEdit, "0");
    EXPECT_EQ(c.WeakFilter, 0);
}

// Checking the box writes the 117 to 155 band limits; unchecking it writes 0 into both limits.
TEST(DetectorControls, NBHFBandBoxWritesTheImposedLimits) {
    TDetectorControls c;
    c.EnforceNBHFband = true;
    c.EnforceNBHFbandClick();
    EXPECT_EQ(c.ForcedBandLowerLimit, "117");
    EXPECT_EQ(c.ForcedBandUpperLimit, "155");
    c.EnforceNBHFband = false;
    c.EnforceNBHFbandClick();
    EXPECT_EQ(c.ForcedBandLowerLimit, "0");
    EXPECT_EQ(c.ForcedBandUpperLimit, "0");
}

// The fewest train clicks is clamped to 3 twice: by the change handler, and again by
// ReadTrackingParams, as the unhandled "1" shows.
TEST(DetectorControls, FewestTrainClicksIsAtLeastThree) {
    TDetectorControls c;
    std::string error;
    for (const char* text : {"2", "0", "-4"}) {
        c.MinNinTrainEdit = text;
        c.MinNinTrainEditChange();
        EXPECT_EQ(c.MinNinTrainEdit, "3") << text;
        EXPECT_EQ(ReadTrackingParams(c, error)->MinN, 3);
    }
    c.MinNinTrainEdit = "8";
    c.MinNinTrainEditChange();
    EXPECT_EQ(ReadTrackingParams(c, error)->MinN, 8);
    // Set straight into the control without its handler, the reading still clamps.
    c.MinNinTrainEdit = "1";
    EXPECT_EQ(ReadTrackingParams(c, error)->MinN, 3);
}

// Each case builds fresh controls and uses a pointer to member to put "12a" into a single box, so
// the error seen comes from that box alone. The band limit boxes have their own messages, while
// the other boxes share kBoxReadError.
TEST(DetectorControls, BoxesThatHoldNoNumberStopTheMaker) {
    struct TCase {
        std::string TDetectorControls::*Box;
        const char* Error;
    };
    const TCase cases[] = {
        {&TDetectorControls::TdaSPLminEdit, kBoxReadError},
        {&TDetectorControls::TDAMinLimEdit, kBoxReadError},
        {&TDetectorControls::MaxNinTimeSliceEdit, kBoxReadError},
        {&TDetectorControls::ForcedBandLowerLimit,
         "Invalid entry for lower limit of the analysis band on the Trains page"},
        {&TDetectorControls::ForcedBandUpperLimit,
         "Invalid entry for upper limit of the analysis band on the Trains page"},
    };
    for (const TCase& c : cases) {
        TDetectorControls controls;
        controls.*c.Box = "12a";
        std::string error;
        EXPECT_FALSE(ReadZB2MakerParams(controls, error));
        EXPECT_EQ(error, c.Error);
    }
    TDetectorControls controls;
    // An empty box also fails, here in the tracking read rather than the maker read.
    controls.TweenLimitEdit = "";
    std::string error;
    EXPECT_FALSE(ReadTrackingParams(controls, error));
    EXPECT_EQ(error, kBoxReadError);
}

// Surrounding spaces and a leading sign are accepted. Empty text, a decimal, an exponent, or a
// value above the int range such as 99999999999 gives no value.
TEST(DetectorControls, ParseRuleOfTheBoxes) {
    EXPECT_EQ(ParseBoxInt("42"), 42);
    EXPECT_EQ(ParseBoxInt(" -7 "), -7);
    EXPECT_EQ(ParseBoxInt("+3"), 3);
    EXPECT_FALSE(ParseBoxInt(""));
    EXPECT_FALSE(ParseBoxInt("4.5"));
    EXPECT_FALSE(ParseBoxInt("1e3"));
    EXPECT_FALSE(ParseBoxInt("99999999999"));
}

// SetControl runs the same handler a click or edit would. Naming a check box with empty text
// leaves it checked here, so its band limits are written. An enum value the control does not know,
// or an unknown control name, returns false.
TEST(DetectorControls, SetByNameRunsTheHandlers) {
    TDetectorControls c;
    test::TDetectorUi ui;
    EXPECT_TRUE(c.SetControl("MinNinTrainEdit", "2", ui));
    EXPECT_EQ(c.MinNinTrainEdit, "3");
    EXPECT_TRUE(c.SetControl("EnforceNBHFband", "", ui));
    EXPECT_EQ(c.ForcedBandLowerLimit, "117");
    EXPECT_TRUE(c.SetControl("WeakFilterEdit", "10", ui));
    EXPECT_EQ(c.TdaSPLminEdit, "2");
    EXPECT_TRUE(c.SetControl("ReportWhich", "Sp", ui));
    EXPECT_EQ(c.ReportWhich, TReportWhich::rwSp);
    EXPECT_FALSE(c.SetControl("ReportWhich", "X", ui));
    EXPECT_FALSE(c.SetControl("NoSuchEdit", "1", ui));
    EXPECT_TRUE(TDetectorControls::IsCheckBox("RetainZB2"));
    EXPECT_FALSE(TDetectorControls::IsCheckBox("TweenLimitEdit"));
}

} // namespace
} // namespace zebo
