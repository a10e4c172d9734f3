#pragma once

#include "core/detector/raw_filters.h"
#include "core/detector/sonar_rules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zebo {

class UserInterface;

enum class TReportWhich { rwNone, rwQ, rwSp };

// The detector's controls on the Trains, Navigation and "view +" pages as core state: the
// texts of the edit boxes and the states of the check boxes, with the handlers that tie boxes
// together. (MinBandNEdit and ExactBandNEdit belong to the filter set, which reads them.) The
// window binds each control to its member (objectName = member name) and calls the handler after
// the user's change; the command line sets them by name.
class TDetectorControls {
public:
    // Edit boxes, with their default texts.
    std::string TdaSPLminEdit = "0";
    std::string TdaNcycMinEdit = "0";
    std::string TDAFilterMinKHZedit = "0";
    std::string TDAMaxkHzEdit = "0";
    std::string TDAMinLimEdit = "0";
    std::string WeakFilterEdit = "0";
    std::string ForcedBandLowerLimit = "0";
    std::string ForcedBandUpperLimit = "0";
    std::string MaxNinBandEdit = "2000";
    std::string MaxNinTimeSliceEdit = "150";
    std::string MinNinTrainEdit = "5";
    std::string Max64thsICIdropEdit = "33";
    std::string Max64thsICIriseEdit = "33";
    std::string TweenLimitEdit = "60";
    std::string FirstTwnLimit = "6";
    std::string FPLedit = "3";
    std::string NBfDiffToleranceEdit = "6";
    std::string nReportLinesEdit = "-1";

    // Check boxes, all unchecked at start.
    bool EnforceNBHFband = false;
    bool ExcludeBand0 = false;
    bool SuppressBanding = false;
    bool ExcludeFreeRangers = false;
    bool NoReclass = false;
    bool ClassifyAllCetAsNN = false;
    bool LogFalseGds = false;
    bool Impose8cycLimit = false;
    bool ReportTDAinResults = false;
    bool RetainZB2 = false;
    bool UseZB2 = false;
    // The sonar rules as first written, for comparison with files made before they were mended
    // (see sonar_rules.h).
    bool LiteralSonarRules = false;
    TReportWhich ReportWhich = TReportWhich::rwNone;

    // The weak-click threshold W as last read from its box.
    int WeakFilter = 0;
    // The encounter classifier chosen in EncounterClassifierList ("ZAZADA" or "Vov1"); empty
    // until one is chosen, when the first is used. The 8-cycle limit chooses the second.
    std::string EncounterClassifierList;
    // The classifier's check boxes on the Trains page.
    bool EncShowScoring = false;
    bool ShowClassifierGraphs = false;

    // Change handlers (the text is already in the box).
    void TdaNcycMinEditChange();
    void WeakFilterEditChange();
    void MinNinTrainEditChange();
    // Click handlers (the check box already shows its new state).
    void EnforceNBHFbandClick();
    void Impose8cycLimitClick(UserInterface& ui);
    // Double clicks and the label.
    void TDAMinLimEditDblClick();
    void
    RawFilterEditDblClick(); // TdaSPLminEdit, TdaNcycMinEdit, TDAFilterMinKHZedit, TDAMaxkHzEdit
    void SetNormalSensitivityForTDAlblClick();

    // By control name, as the command line gives them: an edit box takes its text and runs its
    // change handler; a check box is checked (and its click handler run); ReportWhich takes
    // "Q" or "Sp"; EncounterClassifierList a classifier's name ("ZAZADA", "Vov1") or an item's
    // text. False for an unknown name or value.
    bool SetControl(std::string_view name, const std::string& value, UserInterface& ui);
    static bool IsCheckBox(std::string_view name);
    static std::vector<std::string> ControlNames();
};

// Text boxes are read as whole numbers: optional spaces, an optional sign, decimal digits.
std::optional<int> ParseBoxInt(std::string_view text);

inline constexpr const char* kBoxReadError =
    "Error in reading values in boxes on Trains page\r\nPlease review values entered";

// What the ZB2 maker reads from the boxes.
struct TZB2MakerParams {
    TRawFilterBoxes Raw;
    int ForcedBandLowerLimit = 0;
    int ForcedBandUpperLimit = 0;
    int MaxNinBand = 2000;
    int MaxNinTimeSlice = 150;
    TSonarRules Rules;
};

// The train finder's limits (Parts that track and grade trains read these).
struct TTrackingParams {
    int MinN = 5; // at least 3: later steps divide by values derived from it
    int Max64thsICIdrop = 33;
    int Max64thsICIrise = 33;
    int TweenLimit = 60;
    int FirstTwnLimit = 6;
    int FPL = 3;
    int NBfDiffTolerance = 6;
    int nReportLines = -1;
    bool ExcludeBand0 = false;
    bool SuppressBanding = false;
    bool ExcludeFreeRangers = false;
    bool NoReclass = false;
    bool ClassifyAllCetAsNN = false;
    bool LogFalseGds = false;
    TReportWhich ReportWhich = TReportWhich::rwNone;
    TSonarRules Rules;
};

// Each reader gives nothing and the message to show when a box holds no number.
std::optional<TZB2MakerParams> ReadZB2MakerParams(const TDetectorControls& c, std::string& error);
std::optional<TTrackingParams> ReadTrackingParams(const TDetectorControls& c, std::string& error);

} // namespace zebo
