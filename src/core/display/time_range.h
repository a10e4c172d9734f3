#pragma once

#include <cstdint>
#include <string>

namespace zebo {

struct TDisplaySession;
class UserInterface;
struct TDisplayContext;

// The time range in use (RangeStartMin..RangeEndMin, SelectionInForce) and each open file's
// part of it (FirstProcessMin..LastProcessMin). SetFullRange is declared with the file slots,
// which call it whenever files open or close.

// Clears SelectionInForce and sets the full range.
void ClearSelection(TDisplaySession& s);
inline void ClearSelectionLblClick(TDisplaySession& s) {
    ClearSelection(s);
}

// Every open slot's process period becomes its part of the range in use.
void ClipOpenSlotsToRange(TDisplaySession& s);

// The pop-up menu items at the pointer's x: the minute there starts or ends the selection.
// A start after the end moves the end to the end of the open files' data, an end before the
// start moves the start to their beginning, so the range never turns inside out.
void SetSelecStart(TDisplayContext& c, int pointerX);
void SetSelecEnd(TDisplayContext& c, int pointerX);

// The "Set selection start" / "Set selection end" buttons: the minute typed in
// DropTimeTextEdit. False when the box is empty or its text is no time (with the message).
bool SetSelectionStartFromText(TDisplaySession& s, UserInterface& ui, const std::string& text);
bool SetSelectionEndFromText(TDisplaySession& s, UserInterface& ui, const std::string& text);

// A click on Duration<n>Lbl: the endpoints stored in that file become the range.
void DurationLblClick(TDisplaySession& s, int slot);

} // namespace zebo
