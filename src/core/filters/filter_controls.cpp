/*
 * Handlers of the filter controls keep each box's text and its integer copy in step, enforce the
 * links between check boxes and rebuild the descriptions. A user edit runs SetFilterEditText, then
 * FilterEditChange, which ends band stepping before ApplyEditText parses the text. A program write
 * goes straight to ApplyEditText through WriteFilterEdit. FilterBoxClick holds the rules between
 * boxes: quality against AllQClass, train-detector species against encounter species, and
 * OnlyMarked against ExcludeMarked. Any handler that can end band stepping calls EndBandStepping
 * before it changes its control, because the restore rewrites texts and ticks.
 */
#include "core/filters/filter_controls.h"

#include "core/filters/filter_state.h"
#include "core/shell/user_interface.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zebo {

namespace {

// A whole number as typed: leading blanks, a sign, digits, nothing after; within 32 bits.
std::optional<int> ParseInteger(const std::string& text) {
    // Only spaces are skipped; a tab or a trailing blank makes the text no integer.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Empty, blank or sign-only texts such as "  -" are no integer.
    if (i == text.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // The bound allows INT32_MAX + 1 so that "-2147483648" parses, while "2147483648" passes
        // here and is refused after the sign is applied.
        if (v > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// How a click filter box (and the weak filter box) reads its text. A text that is no integer
// is replaced by resetText, whose value is then stored.
struct TClickBoxRule {
    // True: an empty text is reset like any text that is no integer; false: it keeps its emptiness
    // and takes EmptyValue.
    bool EmptyIsNoInteger;
    int EmptyValue;
    const char* ResetText;
    // True: a negative number is also reset.
    bool NegativeIsNoInteger;
};

TClickBoxRule ClickBoxRule(TFilterEdit e) {
    // For example, MinDurationEdit "-3" is reset to "0", while an empty MaxKHzEdit stays empty
    // with MaxKHz 255.
    switch (e) {
    case feMinKHzEdit:
        return {false, 0, "0", false};
    case feMaxKHzEdit:
        return {false, 255, "255", false};
    case feMinDurationEdit:
        return {true, 0, "0", true};
    case feMaxDurationEdit:
        return {true, 0, "9999", false};
    case feMinAmplitudeEdit:
        return {false, 0, "0", false};
    case feMaxAmplitudeEdit:
        return {false, 9999, "9999", false};
    case feMinSlopeEdit:
        return {false, 0, "0", false};
    case feMaxSlopeEdit:
        return {false, 15, "15", false};
    case feMinBWEdit:
        return {false, 0, "0", false};
    case feMaxBWEdit:
        return {false, 255, "255", false};
    default:
        return {true, 0, "0", false}; // WeakFilterEdit
    }
}

// Reads a box's text into its value, as its change handler does; no band-stepping logic.
void ApplyEditText(TFilterState& s, TFilterEdit e) {
    TFilters& f = s.Filters;
    std::string& text = f.EditText[static_cast<size_t>(e)];
    int& value = FilterValue(f, e);
    if (IsClickFilterEdit(e) || e == feWeakFilterEdit) {
        const TClickBoxRule rule = ClickBoxRule(e);
        const std::optional<int> v = ParseInteger(text);
        // The empty text is left as it is; only the integer copy changes.
        if (text.empty() && !rule.EmptyIsNoInteger) {
            value = rule.EmptyValue;
        } else if (!v || (rule.NegativeIsNoInteger && *v < 0)) {
            text = rule.ResetText; // the reset text fires the handler again, storing its value
            // Every reset text is a plain number, so this parse always succeeds.
            value = *ParseInteger(text);
        } else {
            value = *v;
        }
        if (e == feWeakFilterEdit) {
            // A positive weak filter lifts the raw-amplitude box from "0" to "2"; any other text
            // there is left alone.
            if (value > 0 && f.TdaSPLminEditText == "0") f.TdaSPLminEditText = "2";
            // The weak filter box returns without rebuilding the descriptions.
            return;
        }
        RefreshFilterTexts(s);
        RefreshFilterLabels(s);
        return;
    }
    // Train and development boxes keep their text and use the default for what is no integer.
    const std::optional<int> v = ParseInteger(text);
    // For example, MinNinEdit holding "abc" keeps that text while MinNin takes 5 from the initial
    // text; MinBandN and ExactBandN are read this way too.
    value = v ? *v : *ParseInteger(FilterEditInitialText(e));
}

template <typename TBoxes> bool AnyChecked(const TFilters& f, const TBoxes& boxes) {
    for (TFilterBox b : boxes)
        if (f.Box(b)) return true;
    return false;
}

constexpr std::array<TFilterBox, 4> kVeskaSpeciesBoxes{fbNBHFchk, fbDolType, fbUnclassedBox,
                                                       fbSonarBox};
constexpr std::array<TFilterBox, 7> kEncounterBoxes{fbSpUnclassedBox, fbSp1Box, fbSp2Box, fbSp3Box,
                                                    fbSp4Box,         fbSp5Box, fbSp6Box};
constexpr std::array<TFilterBox, 6> kSpBoxes{fbSp1Box, fbSp2Box, fbSp3Box,
                                             fbSp4Box, fbSp5Box, fbSp6Box};

bool IsEncounterBox(TFilterBox b) {
    // The seven boxes whose ticks select encounter species, unclassed included.
    return (b >= fbSp1Box && b <= fbSp6Box) || b == fbSpUnclassedBox;
}

void Set(TFilters& f, TFilterBox b, bool v) {
    f.Checked[static_cast<size_t>(b)] = v;
}

} // namespace

void StartUpFilters(TFilterState& s) {
    TFilters& f = s.Filters;
    // Every box is parsed from its current text; each click box also refreshes the descriptions,
    // which are refreshed once more at the end.
    for (int e = 0; e < feCount; ++e) ApplyEditText(s, static_cast<TFilterEdit>(e));
    f.UsePascals = f.Box(fbShowSPLasPa);
    f.EncSpInUse = false;
    f.FilterBandStepping = false;
    f.BandStep = 0;
    f.VirtualClickLimitLbl = "0";
    f.MinuteClickLimit = kNoMinuteClickLimit;
    ResetEncounterSpecies(s);
    RefreshFilterTexts(s);
    RefreshFilterLabels(s);
}

void SetFilterEditText(TFilterState& s, UserInterface& ui, TFilterEdit e, std::string text) {
    s.Filters.EditText[static_cast<size_t>(e)] = std::move(text);
    FilterEditChange(s, ui, e);
}

void FilterEditChange(TFilterState& s, UserInterface& ui, TFilterEdit e) {
    // Ending band stepping writes the saved texts back; the user's new text is applied after.
    std::string typed = s.Filters.EditText[static_cast<size_t>(e)];
    EndBandStepping(s, ui);
    s.Filters.EditText[static_cast<size_t>(e)] = std::move(typed);
    ApplyEditText(s, e);
}

void FilterEditDblClick(TFilterState& s, UserInterface& ui, TFilterEdit e) {
    // Goes through the user path, so a double-click also ends band stepping.
    SetFilterEditText(s, ui, e, FilterEditInitialText(e));
}

void WriteFilterEdit(TFilterState& s, TFilterEdit e, std::string text) {
    s.Filters.EditText[static_cast<size_t>(e)] = std::move(text);
    ApplyEditText(s, e);
}

void FilterBoxClick(TFilterState& s, UserInterface& ui, TFilterBox b, bool checked) {
    TFilters& f = s.Filters;
    // These two boxes neither end band stepping nor request a redraw.
    if (b == fbIgnoreFilters || b == fbDoNotFilterF1) {
        // The mirrored "ignore all filters" boxes share one state.
        Set(f, b, checked);
        RefreshFilterLabels(s);
        return;
    }
    // Every other box ends band stepping first, so the restore cannot undo this click.
    EndBandStepping(s, ui);
    // The train boxes change which clicks a screen shows: a screen shown is drawn again.
    if (b <= fbExcludeMarked) ++f.RedrawRequests;
    if (b == fbAllQClass) {
        // Read before the tick is stored, so the note is shown only when the box goes from
        // unticked to ticked.
        const bool becomesChecked = checked && !f.Box(fbAllQClass);
        Set(f, b, checked);
        if (!f.EncSpInUse && becomesChecked && !AnyChecked(f, kSpBoxes) && f.Box(fbqHiBox) &&
            f.Box(fbQLoBox) && f.Box(fbDoubtfulBox) && f.Box(fbVdoubtfulBox))
            ui.ShowMessage(
                "At present this has no effect \r\nas all Q classes are already selected");
        // AllQClass returns without rebuilding the texts or labels; ToggleAllQClass refreshes the
        // labels itself.
        return;
    }
    Set(f, b, checked);
    // Clearing qHiBox also clears AllQClass, so "all classes" no longer hides the missing "Hi"
    // class.
    if (b == fbqHiBox && !checked) Set(f, fbAllQClass, false);
    if (b == fbNBHFchk || b == fbDolType || b == fbSonarBox || b == fbUnclassedBox) {
        if (checked) { // back to the train detector's species classes
            f.EncSpInUse = false;
            // All seven encounter boxes are cleared, along with encounter mode itself.
            for (TFilterBox e : kEncounterBoxes) Set(f, e, false);
            Set(f, fbAllQClass, false);
        }
    }
    if (IsEncounterBox(b)) {
        if (checked) {
            for (TFilterBox v : kVeskaSpeciesBoxes) Set(f, v, false);
            // AllQClass is forced on, so every quality class passes while encounter species select
            // the clicks.
            Set(f, fbAllQClass, true);
            f.EncSpInUse = true;
            bool anyEncSpecies = false;
            for (int n = 1; n <= kMaxSlots; ++n)
                if (s.Fs[static_cast<size_t>(n)].Open &&
                    s.Fs[static_cast<size_t>(n)].FileHasEncSpecies)
                    anyEncSpecies = true;
            if (s.OpenFileCount > 0 && !anyEncSpecies)
                ui.ShowTimedMessage(
                    5000, "Note: none of the open files have any encounter classification");
        } else if (!AnyChecked(f, kEncounterBoxes)) {
            Set(f, fbAllQClass, false);
        }
    }
    // OnlyMarked and ExcludeMarked are kept from both being ticked.
    if (b == fbOnlyMarked && checked) Set(f, fbExcludeMarked, false);
    if (b == fbExcludeMarked && checked) Set(f, fbOnlyMarked, false);
    if (b == fbShowSPLasPa) f.UsePascals = checked;
    RefreshFilterTexts(s);
    RefreshFilterLabels(s);
}

void ToggleAllQClass(TFilterState& s, UserInterface& ui) {
    FilterBoxClick(s, ui, fbAllQClass, !s.Filters.Box(fbAllQClass));
    RefreshFilterLabels(s);
}

void ToggleIgnoreFilters(TFilterState& s, UserInterface& ui) {
    FilterBoxClick(s, ui, fbIgnoreFilters, !s.Filters.Box(fbIgnoreFilters));
    // Toggling IgnoreFilters always requests a redraw, which FilterBoxClick does not do for this
    // box.
    ++s.Filters.RedrawRequests;
}

void CancelEncSpUse(TFilterState& s) {
    TFilters& f = s.Filters;
    f.EncSpInUse = false;
    // k from 0 to 6 gives SpUnclassedBox and Sp1Box..Sp6Box; this path neither ends band stepping
    // nor refreshes the labels.
    for (int k = 0; k <= 6; ++k) f.Checked[static_cast<size_t>(EncounterSpeciesBox(k))] = false;
    f.Checked[fbAllQClass] = false;
    RefreshFilterTexts(s);
}

void MarkedTrainLblClick(TFilterState& s, UserInterface& ui) {
    FilterBoxClick(s, ui, fbExcludeMarked, !s.Filters.Box(fbExcludeMarked));
}

void VirtualClickLimitLblClick(TFilterState& s, UserInterface& ui) {
    EndBandStepping(s, ui);
    TFilters& f = s.Filters;
    const std::string& c = f.VirtualClickLimitLbl;
    // The caption cycles 0, 1024, 4096, 65536, 0; any other caption goes to "0".
    f.VirtualClickLimitLbl = c == "0" ? "1024" : c == "1024" ? "4096" : c == "4096" ? "65536" : "0";
    // A caption of "0" means no limit, stored as INT_MAX.
    f.MinuteClickLimit =
        f.VirtualClickLimitLbl == "0" ? kNoMinuteClickLimit : std::stoi(f.VirtualClickLimitLbl);
}

} // namespace zebo
