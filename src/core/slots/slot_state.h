#pragma once

#include "core/datafiles/file_rec.h"
#include "core/filters/filter_state.h"
#include "core/shell/minute_time.h"
#include "core/slots/file_controls.h"

#include <array>
#include <cstdint>

namespace zebo {

// The slots' part of the program state: what the window shows of the file slots (the slot
// records themselves are TFileState's), the process range and the reading position that the
// reader, the file commands and the display share.
struct TSlotState : TFilterState {
    TFileControls FileControls;
    int SeekFile = 0;  // the seek-file slot, 0 = none
    int MetaGroup = 0; // the file information list shown for each slot (0..4)
    bool ArrayViewActive = false;
    bool TreatAsCorrupted = false; // "use default cycle": ignore the logged switch range
    bool RefreshMapFiles = false;  // "refresh maps"
    // The diagnostic readers (dump) open files read-only: no repair, no header correction on
    // disk (the minute index is built in memory; the map file beside, a cache, may be written).
    bool ReadInputsOnly = false;

    // The process range; the screen model owns it (set by SetFullRange and selections).
    int64_t RangeStartMin = 0;
    int64_t RangeEndMin = 0;
    bool SelectionInForce = false;
    TRecTime ScreenCursor;
    // The count of clicks read out of time order, which the display shows; the reader counts
    // them and a seek sets it to -1.
    int DisplayTimeErrors = 0;
    int64_t ScreenStartFallbackMin = 0; // where a screen starts when nothing else says

    // What a layer above does when SetFullRange has set the range (the display keeps its "go
    // to" point inside it and lays itself out again); none without a display.
    void (*AfterFullRange)(TSlotState&) = nullptr;
};

} // namespace zebo
