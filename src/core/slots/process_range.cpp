#include "core/slots/file_slots.h"
#include "core/slots/slot_state.h"

#include <algorithm>

namespace zebo {

void SetFullRange(TSlotState& s) {
    s.FileControls.SelectionHint.clear(); // the hint line shows the key summary again
    // With no file open the range is empty: its start lies after its end.
    int64_t first = 1'234'567'890;
    int64_t last = -12'345'678;
    for (int n = 1; n <= kMaxSlots; ++n) {
        TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (!f.Open) continue;
        first = std::min(first, f.FirstLoggedMin);
        last = std::max(last, f.LastLoggedMin);
        f.FirstProcessMin = f.FirstLoggedMin;
        f.LastProcessMin = f.LastLoggedMin;
    }
    s.RangeStartMin = first;
    s.RangeEndMin = last;
    UpdateRangeLabels(s);
    if (s.AfterFullRange != nullptr) s.AfterFullRange(s);
}

} // namespace zebo
