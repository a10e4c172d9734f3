/*
 * Holds the table of the 21 display resolutions and the conversions that rest on it.
 * ResolutionInfo clamps any out-of-range value to the nearest end before indexing. PixelsForTicks
 * divides with floor rounding, so ticks before a reference point land on the pixel to its left.
 */
#include "core/display/display_resolution.h"

#include <array>
#include <cstddef>

namespace zebo {

namespace {

// Rows follow TDisplay order. High resolutions have TicksPerPixel set and MinutesPerColumn 0, and
// low ones the reverse; 10us at 2 ticks per pixel makes one tick 5us.
constexpr std::array<TResolutionInfo, kDisplayCount> kResolutions{{
    {"Lbl10us", "10us", "1 pixel = 10us", 2, 0, 100},
    {"Lbl20us", "20us", "1 pixel = 20us", 4, 0, 100},
    {"Lbl100us", "100us", "1 pixel = 100us", 20, 0, 100},
    {"Lbl500us", "500us", "1 pixel = 500us", 100, 0, 100},
    {"Lbl1Ms", "1ms", "1 pixel = 1ms", 200, 0, 100},
    {"Lbl2Ms", "2ms", "1 pixel = 2ms", 400, 0, 100},
    {"Lbl5Ms", "5ms", "1 pixel = 5ms", 1000, 0, 100},
    {"Lbl10Ms", "10ms", "1 pixel = 10ms", 2000, 0, 100},
    {"Lbl20Ms", "20ms", "1 pixel = 20ms", 4000, 0, 100},
    {"Lbl50Ms", "50ms", "1 pixel = 50ms", 10000, 0, 100},
    {"Lbl100Ms", "100ms", "1 pixel = 0.1s", 20000, 0, 100},
    {"Lbl1min", "1min", "1min", 0, 1, 90},
    {"Lbl5min", "5min", "5mins", 0, 5, 108},
    {"Lbl30min", "30min", "30mins", 0, 30, 144},
    {"Lbl1h", "1hr", "1h", 0, 60, 72},
    {"Lbltide", "tide", "tide/4", 0, 186, 48},
    {"Lbl6h", "6hr", "6h", 0, 360, 120},
    {"Lbl12h", "12hr", "12h", 0, 720, 120},
    {"Lblday", "day", "1 day", 0, 1440, 90},
    {"Lblweek", "wk", "1 week", 0, 10080, 90},
    {"Lb10days", "10d", "10 days", 0, 14400, 90},
}};

// C++ division truncates toward zero; this variant rounds toward minus infinity. For example, -5 /
// 2 gives q = -2 with remainder -1, the signs differ, so the result is -3. b must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

const TResolutionInfo& ResolutionInfo(TDisplay d) {
    // For example, -1 reads row 0 and 25 reads row 20, so a stray value never indexes past the
    // table.
    const int i = d < 0 ? 0 : d >= kDisplayCount ? kDisplayCount - 1 : d;
    return kResolutions[static_cast<size_t>(i)];
}

int64_t TZoomLevel::PixelsForTicks(int64_t ticks) const {
    // Low resolutions return 0 without dividing, since their TicksPerPixel is 0.
    return High() ? FloorDiv(ticks, TicksPerPixel()) : 0;
}

} // namespace zebo
