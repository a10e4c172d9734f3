#pragma once

#include "core/display/display_resolution.h"
#include "core/display/y_axis.h"
#include "core/filters/filter_set.h"

#include "core/shell/minute_time.h"

#include <array>
#include <string>

namespace zebo {

// One high-resolution screen as it was shown: where it ended, how it was viewed and which
// train boxes were ticked (only the twelve Boolean fields of the filter set are filled).
struct tScreenShown {
    TRecTime ScreenStart; // the ScreenCursor of the screen
    TYaxisType Ytype = tyAvFreq;
    TYaxisType File1Ytype = tyAvFreq;
    TYaxisType File2Ytype = tyAvFreq;
    TYaxisType File3Ytype = tyAvFreq;
    TDisplay Xresolution = td100Ms;
    float ICIYscaler = 2.0F;
    float PRFYscaler = 2.0F;
    std::string YscaleEditText;
    tFilterSet ScreenFilters;
};

inline constexpr int kHistorySize = 20;

// The ring of the last 20 high-resolution screens, and the screens "go back" returns to.
struct TScreenHistory {
    std::array<tScreenShown, kHistorySize> ScreenHistory{};
    int HistoryNext = 0;
    tScreenShown CurrentScreen;
    tScreenShown PreviousScreen;
    int HistoryBackPos = 0;
    // Steps back through the ring are under way: the screens they redraw are not recorded,
    // so that each step reaches one screen further back. Any other screen ends the walk.
    bool SteppingBack = false;
    bool Redrawing = false; // the screen being drawn is a step back

    // Writes a screen at HistoryNext and advances it; returns where it was written.
    int Record(const tScreenShown& screen);
    // One step back (the first step starts from HistoryNext); the entry to restore.
    const tScreenShown& StepBack();
};

} // namespace zebo
