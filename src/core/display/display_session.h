#pragma once

#include "core/display/display_state.h"
#include "core/slots/slot_state.h"

namespace zebo {

// The display's part of SetFullRange: the "go to" point stays inside the new range and the
// display is laid out again for the open files. `s` is a TDisplaySession.
void FullRangeOfDisplay(TSlotState& s);

// What the display works on: the slots and everything below them, and its own state
// (resolution, screen times, geometry and file bands, axes, history).
struct TDisplaySession : TSlotState {
    TDisplayState Display;
    TDisplaySession() { AfterFullRange = &FullRangeOfDisplay; }
};

} // namespace zebo
