/*
 * Splits a 64-bit tick count into minute and ticks, flooring toward minus infinity and clamping
 * the minute to the 32-bit range.
 */
#include "core/display/screen_time.h"

#include <climits>

namespace zebo {

TRecTime RecTimeFromTicks(int64_t total) {
    int64_t minute = total / kTicksPerMinute;
    int64_t ticks = total % kTicksPerMinute;
    // Example: -1 tick divides to minute 0 and ticks -1, and this step turns that into minute -1
    // and ticks 11,999,999.
    if (ticks < 0) {
        ticks += kTicksPerMinute;
        --minute;
    }
    if (minute > INT32_MAX) return TRecTime{INT32_MAX, kTicksPerMinute - 1};
    if (minute < INT32_MIN) return TRecTime{INT32_MIN, 0};
    return TRecTime{static_cast<int32_t>(minute), static_cast<int32_t>(ticks)};
}

} // namespace zebo
