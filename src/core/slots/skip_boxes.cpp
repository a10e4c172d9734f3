/*
 * Makes at most one open slot the seek file. Its skip box alone is ticked and captioned, SeekFile
 * records it (0 for none), and the minimum-N text is kept valid.
 */
#include "core/slots/file_slots.h"

#include "core/slots/slot_state.h"

#include <charconv>

namespace zebo {

void SkipOnClick(TSlotState& s, int slot, bool checked) {
    if (slot < 1 || slot > kMaxSlots) return;
    TFileControls& fc = s.FileControls;
    // A vacant slot cannot be the seek file.
    checked = checked && s.Fs[static_cast<size_t>(slot)].Open;
    for (int n = 1; n <= kMaxSlots; ++n) {
        TSkipBox& box = fc.SkipOn[static_cast<size_t>(n)];
        box.Checked = checked && n == slot;
        box.Caption = box.Checked ? "Skip on " + s.Fs[static_cast<size_t>(n)].ShortName : "";
    }
    s.SeekFile = checked ? slot : 0;
    const std::string& t = fc.MinNToShowEditText;
    int minN = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), minN);
    // An empty text, a trailing non-digit as in "3a", an out-of-range number or a value below 2
    // all become "2".
    if (ec != std::errc{} || end != t.data() + t.size() || minN < 2)
        fc.MinNToShowEditText.assign(1, '2');
}

} // namespace zebo
