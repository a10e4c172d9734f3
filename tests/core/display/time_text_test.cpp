/*
 * Checks the typed-time parser and the time texts. ParseTypedTime takes day-first dates with
 * slashes, or ISO dates with a blank or a T before the time, then optional hours, minutes, seconds
 * and fraction. It rounds the fraction to 5 µs ticks, and refused texts give no value.
 * FullTimeText and ScreenTimeText are checked for their fraction digits, and one case shows
 * FullTimeText output parsing back to the same time.
 */
#include "core/display/time_text.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

int64_t MinuteOf(int y, int mo, int d, int h, int mi) {
    // Builds the minute count held in TRecTime.Mn from DaysFromCivil's day count times 1440.
    return DaysFromCivil(y, mo, d) * 1440 + h * 60 + mi;
}

TEST(TypedTime, AcceptedFormats) {
    struct TCase {
        const char* Text;
        int64_t Minute;
        int32_t Ticks;
    };
    const TCase cases[] = {
        {"22/10/2008 05:55:42.3", MinuteOf(2008, 10, 22, 5, 55), 8'460'000},
        {"22/10/2008 05:55:42", MinuteOf(2008, 10, 22, 5, 55), 8'400'000},
        {"22/10/2008 05:55", MinuteOf(2008, 10, 22, 5, 55), 0},
        {"22/10/2008 5", MinuteOf(2008, 10, 22, 5, 0), 0},
        {"22/10/2008", MinuteOf(2008, 10, 22, 0, 0), 0},
        {"  1/2/2011    23:59:59.999995 ", MinuteOf(2011, 2, 1, 23, 59), 11'999'999},
        {"03/03/2011 10:05:42.", MinuteOf(2011, 3, 3, 10, 5), 8'400'000},
        {"29/02/2012 00:00:00.000001", MinuteOf(2012, 2, 29, 0, 0), 0},
        {"29/02/2012 00:00:00.000003", MinuteOf(2012, 2, 29, 0, 0), 1},
        // Rounding to the nearest tick may reach the next minute.
        {"04/04/2008 00:00:59.9999999", MinuteOf(2008, 4, 4, 0, 1), 0},
        // ISO order, with a blank or a 'T' between date and time.
        {"2024-06-01 14:29", MinuteOf(2024, 6, 1, 14, 29), 0},
        {"2024-06-01 14:29:30", MinuteOf(2024, 6, 1, 14, 29), 6'000'000},
        {"2024-6-1 7:05:00.25", MinuteOf(2024, 6, 1, 7, 5), 50'000},
        {"2024-06-01T14:29", MinuteOf(2024, 6, 1, 14, 29), 0},
        {" 2012-02-29 ", MinuteOf(2012, 2, 29, 0, 0), 0},
        {"2024-12-31 23:59:59.999995", MinuteOf(2024, 12, 31, 23, 59), 11'999'999},
    };
    // Ticks are 5 µs, so 42.3 s is 8,460,000 ticks. 0.000001 s is 0.2 of a tick and rounds to 0,
    // while 0.000003 s rounds to 1.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<TRecTime> t = ParseTypedTime(c.Text);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->Mn, c.Minute);
        EXPECT_EQ(t->FiveMuSec, c.Ticks);
    }
}

TEST(TypedTime, RefusedTexts) {
    for (const char* text :
         {"", "   ", "22/10", "22-10-2008", "22/13/2008", "30/02/2008", "0/1/2008", "22/10/08",
          "22/10/2008 24:00", "22/10/2008 10:60", "22/10/2008 10:10:60", "22/10/2008 10:10:1x",
          "22/10/2008 10:10:10.5.5", "22/10/2008 10:10:10:10", "x22/10/2008", "22/10/2008 10 11",
          "22/10/-2008", "22/10/2008 -1:00",
          // ISO order: the year first in four digits, the same ranges, one 'T' at most.
          "01-06-2024", "24-06-01", "2024-13-01", "2023-02-29", "2024-06-00", "2024-06",
          "2024-06-01-02", "2024/06/01", "2024-06-01T", "2024-06-01 14:29 x", "2024-06-01T14:60",
          "2024-06-01T14:29T10", "2024-06-1x 10:00", "T14:29"}) {
        // Two-digit years, out-of-range fields, trailing text and extra separators are all
        // refused.
        EXPECT_FALSE(ParseTypedTime(text).has_value()) << '"' << text << '"';
    }
}

TEST(FullTimeText, MicrosecondsWithoutTrailingZeros) {
    const int64_t m = MinuteOf(2011, 3, 3, 10, 5);
    // 8,500,000 ticks is 42.5 s, shown with trailing zeros dropped; 1,000,001 ticks is 5.000005 s.
    EXPECT_EQ(FullTimeText(TRecTime{static_cast<int32_t>(m), 8'500'000}), "03/03/2011 10:05:42.5");
    EXPECT_EQ(FullTimeText(TRecTime{static_cast<int32_t>(m), 1'000'001}),
              "03/03/2011 10:05:05.000005");
    // With the flag set, the text starts with an apostrophe and keeps the point with no digits
    // after it. ScreenTimeText drops the fraction entirely when it is zero.
    EXPECT_EQ(FullTimeText(TRecTime{static_cast<int32_t>(m), 0}, true), "'03/03/2011 10:05:00.");
    EXPECT_EQ(ScreenTimeText(TRecTime{static_cast<int32_t>(m), 0}), "03/03/2011 10:05:00");
    EXPECT_EQ(ScreenTimeText(TRecTime{static_cast<int32_t>(m), 8'500'000}),
              "03/03/2011 10:05:42.5");
    // What the paste writes, the go-to box reads back.
    const TRecTime t{static_cast<int32_t>(m), 1'234'567};
    EXPECT_EQ(ParseTypedTime(FullTimeText(t)), t);
}

} // namespace
} // namespace zebo
