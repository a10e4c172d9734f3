/*
 * Sets and clears the selected range of minutes the session works on. Setters write RangeStartMin
 * or RangeEndMin from the pointer, typed text or a slot's stored limits, then call SelectionSet.
 * SelectionSet marks the selection in force, clips every open slot's processing minutes to the
 * range and refreshes the file labels. The pointer and text setters also move the other end of the
 * range when the two ends cross. ClearSelection returns to the full range through SetFullRange.
 */
#include "core/display/time_range.h"

#include "core/display/display_context.h"
#include "core/display/screen_model.h"
#include "core/display/time_text.h"

#include "core/display/display_session.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"

#include <algorithm>
#include <optional>

namespace zebo {

namespace {

// With no open slot, DataStart returns kNoFirst and DataEnd returns kNoLast, so the callers' min
// and max keep their own value.
constexpr int64_t kNoFirst = 1'234'567'890;
constexpr int64_t kNoLast = -12'345'678;

int64_t DataStart(const TDisplaySession& s) {
    int64_t first = kNoFirst;
    for (int n = 1; n <= kMaxSlots; ++n)
        if (s.Fs[static_cast<size_t>(n)].Open)
            first = std::min(first, s.Fs[static_cast<size_t>(n)].FirstLoggedMin);
    return first;
}

int64_t DataEnd(const TDisplaySession& s) {
    int64_t last = kNoLast;
    for (int n = 1; n <= kMaxSlots; ++n)
        if (s.Fs[static_cast<size_t>(n)].Open)
            last = std::max(last, s.Fs[static_cast<size_t>(n)].LastLoggedMin);
    return last;
}

void SelectionSet(TDisplaySession& s) {
    s.SelectionInForce = true;
    ClipOpenSlotsToRange(s);
    UpdateFileLabels(s);
}

std::string SelectionText(const TDisplaySession& s) {
    return "Selection start " + MinuteDateText(s.RangeStartMin, s.Format) + "\r\n" +
           "Selection end  " + MinuteDateText(s.RangeEndMin, s.Format) + "\r\n" + "Range  " +
           DurationText(RangeMinutes(s));
}

std::optional<int64_t> TypedMinute(UserInterface& ui, const std::string& text,
                                   const char* emptyMessage) {
    if (text.empty()) {
        ui.ShowMessage(emptyMessage);
        return std::nullopt;
    }
    const std::optional<TRecTime> t = ParseTypedTime(text);
    if (!t) {
        ui.ShowTimedMessage(10'000, kTimeFormatError);
        return std::nullopt;
    }
    return t->Mn;
}

} // namespace

void FullRangeOfDisplay(TSlotState& slots) {
    // The caller must pass an object that is a TDisplaySession.
    TDisplaySession& s = static_cast<TDisplaySession&>(slots);
    TScreenModel& m = s.Display.Screen;
    // A go-to point outside the range is moved to the start of the range.
    if (m.GoToPoint.Mn < s.RangeStartMin || m.GoToPoint.Mn > s.RangeEndMin)
        m.GoToPoint = MinuteStart(s.RangeStartMin);
    LayOutDisplay(s);
}

void ClearSelection(TDisplaySession& s) {
    s.SelectionInForce = false;
    SetFullRange(s);
    UpdateFileLabels(s);
}

void ClipOpenSlotsToRange(TDisplaySession& s) {
    // Every open slot, also those after a closed one.
    for (int n = 1; n <= kMaxSlots; ++n) {
        TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (!f.Open) continue;
        // A slot with no minutes in the range keeps its limit on the far side unchanged. For
        // example, a slot logged 100..200 against the range 300..400 keeps its FirstProcessMin and
        // gets LastProcessMin 200.
        if (f.LastLoggedMin >= s.RangeStartMin)
            f.FirstProcessMin = std::max(f.FirstLoggedMin, s.RangeStartMin);
        if (f.FirstLoggedMin <= s.RangeEndMin)
            f.LastProcessMin = std::min(f.LastLoggedMin, s.RangeEndMin);
    }
}

void SetSelecStart(TDisplayContext& c, int pointerX) {
    TDisplaySession& s = c.s;
    if (s.OpenFileCount == 0) return;
    s.RangeStartMin = PixelToTime(s, pointerX).Mn;
    // When the new start passes the end, the end moves to the later of the start and the data end.
    // For example, start 500, end 400 and data end 900 give end 900.
    if (s.RangeStartMin > s.RangeEndMin) s.RangeEndMin = std::max(s.RangeStartMin, DataEnd(s));
    SelectionSet(s);
}

void SetSelecEnd(TDisplayContext& c, int pointerX) {
    TDisplaySession& s = c.s;
    if (s.OpenFileCount == 0) return;
    c.host.HideMenu();
    s.RangeEndMin = PixelToTime(s, pointerX).Mn;
    // The mirror of the start case: end 300 below start 400, with data start 100, gives start 100.
    if (s.RangeEndMin < s.RangeStartMin) s.RangeStartMin = std::min(s.RangeEndMin, DataStart(s));
    SelectionSet(s);
}

bool SetSelectionStartFromText(TDisplaySession& s, UserInterface& ui, const std::string& text) {
    const std::optional<int64_t> start =
        TypedMinute(ui, text, "Enter the start time in the box below");
    if (!start) return false;
    s.RangeStartMin = *start;
    // An end before the start, or beyond 110,000,000, is replaced by the start plus 2,628,000
    // minutes.
    if (s.RangeEndMin < s.RangeStartMin || s.RangeEndMin > 110'000'000)
        s.RangeEndMin = s.RangeStartMin + 2'628'000;
    SelectionSet(s);
    s.Display.Labels.SelectionMessage = SelectionText(s);
    ui.ShowMessage(s.Display.Labels.SelectionMessage);
    return true;
}

bool SetSelectionEndFromText(TDisplaySession& s, UserInterface& ui, const std::string& text) {
    const std::optional<int64_t> end = TypedMinute(ui, text, "Enter the end time in the box below");
    if (!end) return false;
    s.RangeEndMin = *end;
    if (s.RangeEndMin < s.RangeStartMin) s.RangeStartMin = std::min(s.RangeEndMin, DataStart(s));
    SelectionSet(s);
    s.Display.Labels.SelectionMessage = SelectionText(s);
    ui.ShowMessage(s.Display.Labels.SelectionMessage);
    return true;
}

// Restores the range to the slot's stored processing limits and takes them as they are, without
// the crossing checks of the other setters. Slot numbers outside 1..kMaxSlots and closed slots are
// ignored.
void DurationLblClick(TDisplaySession& s, int slot) {
    if (slot < 1 || slot > kMaxSlots) return;
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open) return;
    s.RangeStartMin = f.StoredFirstProcessMin;
    s.RangeEndMin = f.StoredLastProcessMin;
    SelectionSet(s);
}

} // namespace zebo
