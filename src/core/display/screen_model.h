#pragma once

#include "core/display/display_state.h"
#include "core/display/screen_time.h"

#include <cstdint>

namespace zebo {

struct TDisplaySession;

// The span of the screen: at a high resolution DisplayWidth pixels, at a low one
// LowResColumns columns. In ticks (minutes × 12,000,000 at a low resolution).
int64_t ScreenSpanTicks(const TDisplayState& d);
// Half the span (an odd number of minutes gives a half minute), and half of that.
inline int64_t HalfSpanTicks(const TDisplayState& d) {
    return ScreenSpanTicks(d) / 2;
}
inline int64_t QuarterSpanTicks(const TDisplayState& d) {
    return HalfSpanTicks(d) / 2;
}
// The ticks of one pixel at a high resolution; 0 at a low one.
inline int64_t OnePixelTicks(const TDisplayState& d) {
    return d.Screen.Zoom.High() ? d.Screen.Zoom.TicksPerPixel() : 0;
}

// The time at pixel x of the screen ending at `cursor`: x is held inside the display; at a low
// resolution whole columns of 3 pixels count.
TRecTime PixelToTime(const TDisplayState& d, const TRecTime& cursor, int x);
TRecTime PixelToTime(const TDisplaySession& s, int x);

// RangeEndMin - RangeStartMin + 1.
int64_t RangeMinutes(const TDisplaySession& s);

// Lays the display out again for the window's size (TDisplayState::LayoutInputs) and the open
// slots; a file opened since the last layout takes the Y type in force where it applies.
void LayOutDisplay(TDisplaySession& s);

// Whether any open slot still has records to deliver.
bool AnyFileInPlay(const TDisplaySession& s);

} // namespace zebo
