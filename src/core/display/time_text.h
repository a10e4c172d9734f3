#pragma once

#include "core/shell/minute_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zebo {

// A time to the microsecond: an apostrophe first when asked, then dd/mm/yyyy hh:mm:ss.ffffff,
// the six digits of microseconds stripped of trailing zeros (all six may go, leaving the text
// ending in ".").
std::string FullTimeText(const TRecTime& t, bool apostrophe = false);
// The same for the time labels of a screen, without a point when no digit follows it.
std::string ScreenTimeText(const TRecTime& t);

// A typed time "day/month/year hour:minute:seconds.fraction" or, in ISO order,
// "year-month-day hour:minute:seconds.fraction" (the year in four digits; a 'T' may join date
// and time): blanks between the date and the time, the time optional from the hour on, the
// seconds' fraction of any length. The minute
// number from the date, hour and minute; the ticks from the seconds (rounded to a tick).
// Nothing when a field is missing, not a number or out of its range.
std::optional<TRecTime> ParseTypedTime(std::string_view text);

// The formats ParseTypedTime takes, as the user is told them.
inline constexpr const char* kTypedTimeFormats =
    "dd/mm/yyyy hh:mm:ss  or  yyyy-mm-dd hh:mm:ss (the time, or its seconds, may be left out)";
inline constexpr const char* kTimeFormatError =
    "Format error: type dd/mm/yyyy hh:mm:ss  or  yyyy-mm-dd hh:mm:ss (the time, or its seconds, "
    "may be left out). \r\nOr drag the slider on the bar above the display, and then zoom in";

} // namespace zebo
