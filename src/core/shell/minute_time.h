#pragma once

#include <cstdint>
#include <ctime>

namespace zebo {

// A moment in a data file: the minute number and 5-microsecond ticks into that minute.
struct TRecTime {
    int32_t Mn = 0;
    int32_t FiveMuSec = 0;
    bool operator==(const TRecTime&) const = default;
};

inline constexpr int32_t kTicksPerMinute = 12'000'000;
inline constexpr int32_t kTicksPerMs = 200;
inline constexpr int32_t kMinutesPerDay = 1440;

struct TCivilDateTime {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    double Second = 0; // may carry a fraction
};

// Days since 1899-12-30 of a calendar date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
TCivilDateTime CivilFromMinute(int64_t minute);

// Minute number of a date and time, rounded to the nearest minute (halves to even).
int64_t MinuteFromCivil(const TCivilDateTime& dt);
// The minute number of a clock time in the machine's local time zone: the minute it falls in,
// or with `roundSeconds` the nearest minute (as a typed date and time is read).
int64_t LocalMinuteOf(std::time_t t, bool roundSeconds = false);

// Comparison of record times: minutes first, then ticks.
inline bool TimeBefore(const TRecTime& a, const TRecTime& b) {
    return a.Mn < b.Mn || (a.Mn == b.Mn && a.FiveMuSec < b.FiveMuSec);
}

} // namespace zebo
