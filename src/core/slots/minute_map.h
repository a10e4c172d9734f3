#pragma once

namespace zebo {

struct TSlotState;
class UserInterface;

// Builds or loads the minute index of the file in slot 1..3: with `force` false an existing
// map file is loaded (when the header counts logging minutes), otherwise the file is scanned.
// True when the index was built by scanning; false when it was loaded from the map file or
// nothing was done (slot outside 1..3, an error before the scan). Marks the slot Mapped. Uses
// the slot's read buffer: a caller seeks before reading again.
bool MapSlot(TSlotState& s, UserInterface& ui, int slot, bool force);

} // namespace zebo
