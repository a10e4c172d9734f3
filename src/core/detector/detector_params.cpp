/*
 * Keeps the detector's controls as box texts and check-box flags, sets them by name from the
 * command line, runs the handlers that tie boxes together, and turns the boxes into parameter
 * structs for the ZB2 maker and the train finder. SetControl searches the edit table first, then
 * the check-box table, then the two list controls. Each handler runs after its member already
 * holds the new value, as the window calls them. The two readers parse every box they need with
 * ParseBoxInt and fail with a message if any box holds no whole number.
 */
#include "core/detector/detector_params.h"

#include "core/shell/user_interface.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace zebo {

// Only spaces are trimmed, so a tab makes the text fail. Parsing into long long lets values beyond
// int be rejected rather than wrap. For example " +42 " becomes "42" and gives 42, "4x" stops
// before the end and gives nothing, and "3000000000" is above INT_MAX and gives nothing.
std::optional<int> ParseBoxInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars does not accept a leading '+', so one is dropped here; a minus sign is left
    // for from_chars to read.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // A blank box, an all-space box or a lone "+" holds no number.
    if (text.empty()) return std::nullopt;
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

namespace {

// Fewest clicks a train may end with; the train finder divides by values derived from it.
constexpr int kMinTrainClicks = 3;

using TEditMember = std::string TDetectorControls::*;
using TCheckMember = bool TDetectorControls::*;

// Links a control name to its string member and to an optional change handler, which SetControl
// calls after storing the text.
struct TEditEntry {
    const char* Name;
    TEditMember Member;
    void (TDetectorControls::*Change)();
};
struct TCheckEntry {
    const char* Name;
    TCheckMember Member;
};

// Each Name is spelled exactly like its member, and this order is the order ControlNames lists.
// Only three boxes have a change handler.
const TEditEntry kEdits[] = {
    {"TdaSPLminEdit", &TDetectorControls::TdaSPLminEdit, nullptr},
    {"TdaNcycMinEdit", &TDetectorControls::TdaNcycMinEdit,
     &TDetectorControls::TdaNcycMinEditChange},
    {"TDAFilterMinKHZedit", &TDetectorControls::TDAFilterMinKHZedit, nullptr},
    {"TDAMaxkHzEdit", &TDetectorControls::TDAMaxkHzEdit, nullptr},
    {"TDAMinLimEdit", &TDetectorControls::TDAMinLimEdit, nullptr},
    {"WeakFilterEdit", &TDetectorControls::WeakFilterEdit,
     &TDetectorControls::WeakFilterEditChange},
    {"ForcedBandLowerLimit", &TDetectorControls::ForcedBandLowerLimit, nullptr},
    {"ForcedBandUpperLimit", &TDetectorControls::ForcedBandUpperLimit, nullptr},
    {"MaxNinBandEdit", &TDetectorControls::MaxNinBandEdit, nullptr},
    {"MaxNinTimeSliceEdit", &TDetectorControls::MaxNinTimeSliceEdit, nullptr},
    {"MinNinTrainEdit", &TDetectorControls::MinNinTrainEdit,
     &TDetectorControls::MinNinTrainEditChange},
    {"Max64thsICIdropEdit", &TDetectorControls::Max64thsICIdropEdit, nullptr},
    {"Max64thsICIriseEdit", &TDetectorControls::Max64thsICIriseEdit, nullptr},
    {"TweenLimitEdit", &TDetectorControls::TweenLimitEdit, nullptr},
    {"FirstTwnLimit", &TDetectorControls::FirstTwnLimit, nullptr},
    {"FPLedit", &TDetectorControls::FPLedit, nullptr},
    {"NBfDiffToleranceEdit", &TDetectorControls::NBfDiffToleranceEdit, nullptr},
    {"nReportLinesEdit", &TDetectorControls::nReportLinesEdit, nullptr},
};

// Check boxes have no handler slot: SetControl compares the member pointer to find the two that
// have click handlers.
const TCheckEntry kChecks[] = {
    {"EnforceNBHFband", &TDetectorControls::EnforceNBHFband},
    {"ExcludeBand0", &TDetectorControls::ExcludeBand0},
    {"SuppressBanding", &TDetectorControls::SuppressBanding},
    {"ExcludeFreeRangers", &TDetectorControls::ExcludeFreeRangers},
    {"NoReclass", &TDetectorControls::NoReclass},
    {"ClassifyAllCetAsNN", &TDetectorControls::ClassifyAllCetAsNN},
    {"LogFalseGds", &TDetectorControls::LogFalseGds},
    {"Impose8cycLimit", &TDetectorControls::Impose8cycLimit},
    {"ReportTDAinResults", &TDetectorControls::ReportTDAinResults},
    {"RetainZB2", &TDetectorControls::RetainZB2},
    {"UseZB2", &TDetectorControls::UseZB2},
    {"LiteralSonarRules", &TDetectorControls::LiteralSonarRules},
    {"EncShowScoring", &TDetectorControls::EncShowScoring},
    {"ShowClassifierGraphs", &TDetectorControls::ShowClassifierGraphs},
};

} // namespace

// The test is an exact string compare against the "9" that Impose8cycLimitClick writes, so " 9" or
// "09" also unchecks the box.
void TDetectorControls::TdaNcycMinEditChange() {
    // Only the user's click on the 8-cycle box resets the cycles box; unchecking it from here
    // keeps what the user typed.
    if (TdaNcycMinEdit != "9") Impose8cycLimit = false;
}

// Text that is not a number resets both the box and WeakFilter to 0. For example, "5" while
// TdaSPLminEdit is "0" sets WeakFilter to 5 and the amplitude box to "2". A negative value is
// stored but leaves the amplitude box alone.
void TDetectorControls::WeakFilterEditChange() {
    const std::optional<int> w = ParseBoxInt(WeakFilterEdit);
    if (!w) {
        WeakFilterEdit = "0";
        WeakFilter = 0;
        return;
    }
    WeakFilter = *w;
    // The weak filter acts only with the raw filters on; an amplitude minimum of 2 turns them on.
    if (WeakFilter > 0 && TdaSPLminEdit == "0") TdaSPLminEdit = "2";
}

// Raises any number below 3 to "3", so "2" becomes "3". Text that does not parse is left as typed,
// and ReadTrackingParams then reports it.
void TDetectorControls::MinNinTrainEditChange() {
    const std::optional<int> n = ParseBoxInt(MinNinTrainEdit);
    if (n && *n < kMinTrainClicks) MinNinTrainEdit = std::to_string(kMinTrainClicks);
}

// Writes both band limits every time, so unchecking erases any limits the user typed.
void TDetectorControls::EnforceNBHFbandClick() {
    ForcedBandLowerLimit = EnforceNBHFband ? "117" : "0";
    ForcedBandUpperLimit = EnforceNBHFband ? "155" : "0";
}

// Checking the box shows the warning, then sets the cycles box and the classifier. Unchecking
// resets only the cycles box and leaves the classifier as it was.
void TDetectorControls::Impose8cycLimitClick(UserInterface& ui) {
    if (Impose8cycLimit) {
        ui.ShowMessage("This will erase old ZB3 files. Move them to another directory to retain "
                       "them.");
        TdaNcycMinEdit = "9";
        EncounterClassifierList = "Vov1";
    } else {
        TdaNcycMinEdit = "0";
    }
}

// Steps 0 → 1024 → 4096 → 65536 → 0. Any other text, including a typed value, goes straight to
// "0".
void TDetectorControls::TDAMinLimEditDblClick() {
    if (TDAMinLimEdit == "0")
        TDAMinLimEdit = "1024";
    else if (TDAMinLimEdit == "1024")
        TDAMinLimEdit = "4096";
    else if (TDAMinLimEdit == "4096")
        TDAMinLimEdit = "65536";
    else
        TDAMinLimEdit = "0";
}

// Clears the five raw-filter boxes but leaves WeakFilterEdit alone. Calling the cycles handler
// afterwards unchecks the 8-cycle limit, since the cycles box is no longer "9".
void TDetectorControls::RawFilterEditDblClick() {
    TdaSPLminEdit = "0";
    TdaNcycMinEdit = "0";
    TDAFilterMinKHZedit = "0";
    TDAMinLimEdit = "0";
    TDAMaxkHzEdit = "0";
    TdaNcycMinEditChange();
}

// With cycles set to "5", the handler call unchecks the 8-cycle limit.
void TDetectorControls::SetNormalSensitivityForTDAlblClick() {
    TdaSPLminEdit = "12";
    TdaNcycMinEdit = "5";
    TDAFilterMinKHZedit = "0";
    TDAMinLimEdit = "4096";
    TDAMaxkHzEdit = "145";
    TdaNcycMinEditChange();
}

// A linear search by exact name: the first table entry that matches wins.
bool TDetectorControls::SetControl(std::string_view name, const std::string& value,
                                   UserInterface& ui) {
    for (const TEditEntry& e : kEdits) {
        if (name != e.Name) continue;
        // The text is stored as given; only the change handler, if any, or the later readers check
        // it.
        this->*e.Member = value;
        if (e.Change) (this->*e.Change)();
        return true;
    }
    for (const TCheckEntry& e : kChecks) {
        if (name != e.Name) continue;
        // The value is ignored: naming a check box always checks it, so it cannot be unchecked
        // this way.
        this->*e.Member = true;
        if (e.Member == &TDetectorControls::EnforceNBHFband) EnforceNBHFbandClick();
        if (e.Member == &TDetectorControls::Impose8cycLimit) Impose8cycLimitClick(ui);
        return true;
    }
    // An unknown value returns false and leaves ReportWhich unchanged.
    if (name == "ReportWhich") {
        if (value == "Q")
            ReportWhich = TReportWhich::rwQ;
        else if (value == "Sp")
            ReportWhich = TReportWhich::rwSp;
        else
            return false;
        return true;
    }
    if (name == "EncounterClassifierList") {
        // The name is an item's text up to its first ":".
        const std::string chosen = value.substr(0, value.find(':'));
        if (chosen != "ZAZADA" && chosen != "Vov1") return false;
        EncounterClassifierList = chosen;
        return true;
    }
    return false;
}

// Only kChecks names count; ReportWhich and EncounterClassifierList are not check boxes.
bool TDetectorControls::IsCheckBox(std::string_view name) {
    return std::any_of(std::begin(kChecks), std::end(kChecks),
                       [name](const TCheckEntry& e) { return name == e.Name; });
}

// Lists edits, then check boxes, then the two list controls, which is the same order SetControl
// searches.
std::vector<std::string> TDetectorControls::ControlNames() {
    std::vector<std::string> names;
    for (const TEditEntry& e : kEdits) names.emplace_back(e.Name);
    for (const TCheckEntry& e : kChecks) names.emplace_back(e.Name);
    names.emplace_back("ReportWhich");
    names.emplace_back("EncounterClassifierList");
    return names;
}

// The seven main boxes share one message, and each band limit has its own message, checked after
// them. `error` is written only on failure. The weak filter comes from WeakFilter as last parsed,
// not from WeakFilterEdit.
std::optional<TZB2MakerParams> ReadZB2MakerParams(const TDetectorControls& c, std::string& error) {
    TZB2MakerParams p;
    const auto spl = ParseBoxInt(c.TdaSPLminEdit);
    const auto ncyc = ParseBoxInt(c.TdaNcycMinEdit);
    const auto kHzMax = ParseBoxInt(c.TDAMaxkHzEdit);
    const auto kHzMin = ParseBoxInt(c.TDAFilterMinKHZedit);
    const auto limit = ParseBoxInt(c.TDAMinLimEdit);
    const auto maxBand = ParseBoxInt(c.MaxNinBandEdit);
    const auto maxSlice = ParseBoxInt(c.MaxNinTimeSliceEdit);
    if (!spl || !ncyc || !kHzMax || !kHzMin || !limit || !maxBand || !maxSlice) {
        error = kBoxReadError;
        return std::nullopt;
    }
    const auto lower = ParseBoxInt(c.ForcedBandLowerLimit);
    if (!lower) {
        error = "Invalid entry for lower limit of the analysis band on the Trains page";
        return std::nullopt;
    }
    const auto upper = ParseBoxInt(c.ForcedBandUpperLimit);
    if (!upper) {
        error = "Invalid entry for upper limit of the analysis band on the Trains page";
        return std::nullopt;
    }
    // The minimum kHz goes before the maximum here, although the two are parsed in the other
    // order.
    p.Raw = {*spl, *ncyc, *kHzMin, *kHzMax, *limit, c.WeakFilter};
    p.ForcedBandLowerLimit = *lower;
    p.ForcedBandUpperLimit = *upper;
    p.MaxNinBand = *maxBand;
    p.MaxNinTimeSlice = *maxSlice;
    p.Rules.Literal = c.LiteralSonarRules;
    return p;
}

// All eight boxes share the general message; `error` is left untouched on success.
std::optional<TTrackingParams> ReadTrackingParams(const TDetectorControls& c, std::string& error) {
    const auto minN = ParseBoxInt(c.MinNinTrainEdit);
    const auto drop = ParseBoxInt(c.Max64thsICIdropEdit);
    const auto rise = ParseBoxInt(c.Max64thsICIriseEdit);
    const auto tween = ParseBoxInt(c.TweenLimitEdit);
    const auto firstTwn = ParseBoxInt(c.FirstTwnLimit);
    const auto fpl = ParseBoxInt(c.FPLedit);
    const auto nbTol = ParseBoxInt(c.NBfDiffToleranceEdit);
    const auto lines = ParseBoxInt(c.nReportLinesEdit);
    if (!minN || !drop || !rise || !tween || !firstTwn || !fpl || !nbTol || !lines) {
        error = kBoxReadError;
        return std::nullopt;
    }
    TTrackingParams p;
    // Clamped again here in case the change handler never ran, so a box holding "1" still gives
    // MinN 3.
    p.MinN = std::max(kMinTrainClicks, *minN);
    p.Max64thsICIdrop = *drop;
    p.Max64thsICIrise = *rise;
    p.TweenLimit = *tween;
    p.FirstTwnLimit = *firstTwn;
    p.FPL = *fpl;
    p.NBfDiffTolerance = *nbTol;
    p.nReportLines = *lines;
    p.ExcludeBand0 = c.ExcludeBand0;
    p.SuppressBanding = c.SuppressBanding;
    p.ExcludeFreeRangers = c.ExcludeFreeRangers;
    p.NoReclass = c.NoReclass;
    p.ClassifyAllCetAsNN = c.ClassifyAllCetAsNN;
    p.LogFalseGds = c.LogFalseGds;
    p.ReportWhich = c.ReportWhich;
    p.Rules.Literal = c.LiteralSonarRules;
    return p;
}

} // namespace zebo
