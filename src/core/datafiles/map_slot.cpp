#include "minute_map.h"

#include "../shell/session.h"
#include "../shell/user_interface.h"

namespace zebo {

// Placeholder until the minute-map work fills this in with the scan, the map file and the
// header repairs. For now the slot keeps the index it was opened with (entry 0 at the header),
// which lets a file be read from its first minute, and LastLoggedMin stays as the header gives
// it.
bool MapSlot(Session& s, UserInterface& /*ui*/, int slot, bool /*force*/) {
    if (slot < 1 || slot > kMaxSlots) return false;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open) return false;
    f.Mapped = true;
    return true;
}

} // namespace zebo
