#pragma once

#include "core/shell/minute_time.h"

#include <cstdint>

namespace zebo {

// Record times as counts of ticks since minute 0, so that sums and differences of times and
// spans normalise the ticks into minutes. 64 bits: screens of days span more than 2^32 ticks.
inline int64_t TotalTicks(const TRecTime& t) {
    return int64_t{t.Mn} * kTicksPerMinute + t.FiveMuSec;
}

// The time of a tick count, ticks 0..11,999,999 (the minute rounded toward minus infinity);
// minutes beyond the 32-bit range are held at its ends.
TRecTime RecTimeFromTicks(int64_t total);

inline TRecTime AddTicks(const TRecTime& t, int64_t ticks) {
    return RecTimeFromTicks(TotalTicks(t) + ticks);
}
inline TRecTime AddMinutes(const TRecTime& t, int64_t minutes) {
    return AddTicks(t, minutes * kTicksPerMinute);
}
// b - a in ticks.
inline int64_t TicksBetween(const TRecTime& a, const TRecTime& b) {
    return TotalTicks(b) - TotalTicks(a);
}
inline TRecTime MinuteStart(int64_t minute) {
    return RecTimeFromTicks(minute * kTicksPerMinute);
}

} // namespace zebo
