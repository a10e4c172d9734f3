/*
 * Converts between calendar dates and the minute numbers used in data files. Minutes count from
 * day 0 of DaysFromCivil, which lies kDays1899To1970 days before the Unix epoch day. The two
 * private helpers do the calendar arithmetic against the Unix epoch, and the public functions
 * shift their results by that constant.
 */
#include "core/shell/minute_time.h"

#include <cmath>

namespace zebo {

namespace {
// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromEpoch1970(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// This is the inverse of DaysFromEpoch1970 by the same algorithm: it turns z days from the Unix
// epoch into year, month and day.
void CivilFromEpoch1970(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

constexpr int64_t kDays1899To1970 = 25569;
} // namespace

int64_t DaysFromCivil(int year, int month, int day) {
    return DaysFromEpoch1970(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
           kDays1899To1970;
}

TCivilDateTime CivilFromMinute(int64_t minute) {
    // This is floor division. Minute -1 first gives days 0 and rest -1, which is corrected to days
    // -1 and rest 1439, that is 23:59 on the day before day 0.
    int64_t days = minute / kMinutesPerDay;
    int64_t rest = minute % kMinutesPerDay;
    if (rest < 0) {
        rest += kMinutesPerDay;
        --days;
    }
    TCivilDateTime dt;
    CivilFromEpoch1970(days - kDays1899To1970, dt.Year, dt.Month, dt.Day);
    dt.Hour = static_cast<int>(rest / 60);
    dt.Minute = static_cast<int>(rest % 60);
    dt.Second = 0;
    return dt;
}

int64_t MinuteFromCivil(const TCivilDateTime& dt) {
    // The sum is done in double so that fractional seconds count. Thirty seconds add half a
    // minute, and std::nearbyint under the default rounding mode sends 0.5 to 0 and 1.5 to 2.
    const double minutes = static_cast<double>(DaysFromCivil(dt.Year, dt.Month, dt.Day)) * 1440.0 +
                           dt.Hour * 60.0 + dt.Minute + dt.Second / 60.0;
    return static_cast<int64_t>(std::nearbyint(minutes));
}

int64_t LocalMinuteOf(std::time_t t, bool roundSeconds) {
    std::tm local{};
    localtime_r(&t, &local); // the reentrant form: nothing shared between callers
    TCivilDateTime dt;
    dt.Year = local.tm_year + 1900;
    dt.Month = local.tm_mon + 1;
    dt.Day = local.tm_mday;
    dt.Hour = local.tm_hour;
    dt.Minute = local.tm_min;
    // Without roundSeconds the seconds stay 0, so the time falls to the start of its minute.
    if (roundSeconds) dt.Second = local.tm_sec;
    return MinuteFromCivil(dt);
}

} // namespace zebo
