#pragma once

#include "core/display/display_geometry.h"
#include "core/display/display_resolution.h"

#include "core/shell/minute_time.h"

#include <cstdint>

namespace zebo {

// The drag zoom's choices, for DragZoom (navigation.h) and the pointer rules.

// Whether a left drag from dragStartX released at (releaseX, releaseY) zooms: at least 11
// pixels to the right, inside the display, and not at td10us.
bool DragCounts(const TDisplayGeometry& g, TDisplay current, int dragStartX, int releaseX,
                int releaseY);
// The dragged stretch from a to b in milliseconds; 35,000 minutes or more count as
// 2,100,000,000 ms.
int64_t DragDurationMs(const TRecTime& a, const TRecTime& b);
// The resolution a drag of `ms` milliseconds leads to: a low one whose columns hold it when it
// spans at least a td100Ms screen (never from tdMins), else the high one that spreads it over
// the display.
TDisplay DragZoomResolution(const TDisplayGeometry& g, TDisplay current, int64_t ms);

} // namespace zebo
