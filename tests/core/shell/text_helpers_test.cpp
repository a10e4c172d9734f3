/*
 * Checks the text and time helpers: durations in minutes as year, day, hour and minute text,
 * minute counts from 30/12/1899 as dates, civil date conversion with rounding, digit grouping,
 * repeated replacement, fixed-point formatting, and Latin-1/UTF-8 conversion.
 */
#include "core/shell/minute_time.h"
#include "core/shell/text_helpers.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

TEST(DurationText, BreaksMinutesIntoYearsDaysHoursMinutes) {
    const struct {
        int64_t minutes;
        const char* text;
    } cases[] = {
        {0, ""},
        {-5, ""},
        {1, "1m"},
        {59, "59m"},
        {60, "1h "},
        {61, "1h 1m"},
        {1440, "1d "},
        {1441, "1d 1m"},
        {525'599, "364d 23h 59m"},
        {525'600, "1year "},
        {527'041, "1year 1d 1m"},
    };
    // Years, days and hours are each followed by a space and minutes by none, so 60 gives "1h "
    // with a trailing blank. Units that are zero are left out, and a year is 525,600 minutes, that
    // is 365 days.
    for (const auto& c : cases) EXPECT_EQ(DurationText(c.minutes), c.text) << c.minutes;
}

TEST(MinuteDateText, CountsMinutesFrom1899AndAlwaysShowsTheTime) {
    // Minute 0 is midnight on 30/12/1899. By default, day and month are shown without leading
    // zeros.
    EXPECT_EQ(MinuteDateText(0), "30/12/1899 00:00");
    // The formula puts minute 56,940,000 at 16:00 on 3 April; 4 April 00:00 is 56,940,480.
    EXPECT_EQ(MinuteDateText(56'940'000), "3/4/2008 16:00");
    EXPECT_EQ(MinuteDateText(56'940'480), "4/4/2008 00:00");
    EXPECT_EQ(MinuteDateText(56'940'480 + 13 * 60 + 7), "4/4/2008 13:07");
    EXPECT_EQ(MinuteDateText(DaysFromCivil(2024, 2, 29) * 1440 + 1439), "29/2/2024 23:59");

    TFormatSettings fs;
    fs.ShortDateFormat = "yyyy/mm/dd";
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    // These custom settings give year-month-day order with '-' between date parts and '.' in the
    // time, and the "mm/dd" pattern pads the month and day to two digits.
    EXPECT_EQ(MinuteDateText(56'940'480 + 5, fs), "2008-04-04 00.05");
}

TEST(MinuteTime, CivilDatesRoundToTheNearestMinuteHalvesToEven) {
    // DaysFromCivil counts days from 30/12/1899, so 1/1/1970 is day 25569.
    EXPECT_EQ(DaysFromCivil(1899, 12, 30), 0);
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 25569);
    TCivilDateTime dt{2008, 4, 4, 0, 0, 0};
    EXPECT_EQ(MinuteFromCivil(dt), 56'940'480);
    dt.Second = 30; // exactly half a minute: to the even minute
    // Thirty seconds is exactly half a minute, and the halving goes to the even minute, ...480.
    // With Minute set to 1, the value ...481.5 rounds up to ...482.
    EXPECT_EQ(MinuteFromCivil(dt), 56'940'480);
    dt.Minute = 1;
    EXPECT_EQ(MinuteFromCivil(dt), 56'940'482);
    // CivilFromMinute reverses the count, so 61 minutes after midnight gives 01:01 on the same
    // day.
    const TCivilDateTime back = CivilFromMinute(56'940'480 + 61);
    EXPECT_EQ(back.Year, 2008);
    EXPECT_EQ(back.Month, 4);
    EXPECT_EQ(back.Day, 4);
    EXPECT_EQ(back.Hour, 1);
    EXPECT_EQ(back.Minute, 1);
}

TEST(ThousandsText, GroupsDigitsInThrees) {
    EXPECT_EQ(ThousandsText(0), "0");
    EXPECT_EQ(ThousandsText(999), "999");
    EXPECT_EQ(ThousandsText(1000), "1,000");
    EXPECT_EQ(ThousandsText(1'234'567), "1,234,567");
    EXPECT_EQ(ThousandsText(-1234), "-1,234");
    // The most negative 64-bit value is grouped correctly, even though it has no positive
    // counterpart.
    EXPECT_EQ(ThousandsText(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(ReplaceAllText, RestartsSoRunsCollapseAndAlwaysEnds) {
    // Searching starts again after each replacement, so the six blanks shrink to one, and "aaaa"
    // with "aa" becomes "a".
    EXPECT_EQ(ReplaceAllText("a      b", "  ", " "), "a b");
    EXPECT_EQ(ReplaceAllText("abcabc", "b", ""), "acac");
    EXPECT_EQ(ReplaceAllText("aaaa", "aa", "a"), "a");
    // An empty pattern returns the text unchanged.
    EXPECT_EQ(ReplaceAllText("abc", "", "x"), "abc");
    // A replacement containing the pattern would be found again for ever: one pass.
    EXPECT_EQ(ReplaceAllText("aXbX", "X", "XX"), "aXXbXX");
    EXPECT_EQ(ReplaceAllText("", "a", "b"), "");
}

TEST(FormatFixed, RoundsToPrecisionThenPadsDecimals) {
    const struct {
        double value;
        int precision, digits;
        const char* text;
    } cases[] = {
        {3.14159, 4, 3, "3.142"},   {123.456, 4, 2, "123.50"}, {0.125, 15, 2, "0.13"},
        {2.5, 15, 0, "3"},          {-2.5, 15, 0, "-3"},       {0, 15, 2, "0.00"},
        {-0.001, 15, 2, "0.00"},    {0.004, 15, 3, "0.004"},   {9.9996, 15, 3, "10.000"},
        {12345.6, 4, 2, "1.235E4"}, {1234, 4, 1, "1234.0"},    {0.000123, 2, 5, "0.00012"},
        {1.005, 15, 2, "1.00"},    // the binary value lies just below the half
        {99.995, 15, 2, "100.00"}, // and this one just above
    };
    // Precision counts significant digits, and the value is rounded to that many before digits
    // sets the decimals shown, so 123.456 at precision 4 gives 123.5, then "123.50". When the
    // integer part needs more digits than the precision allows, exponent form is used: 12345.6
    // gives "1.235E4". Halves round away from zero, and -0.001 loses its sign.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.precision, c.digits), c.text)
            << c.value << " P" << c.precision << " D" << c.digits;
    // The optional fourth argument sets the decimal separator.
    EXPECT_EQ(FormatFixed(1.5, 15, 2, ','), "1,50");
}

TEST(Latin1, ConvertsBothWays) {
    const std::string latin1 = "Bah\xED"
                               "a \xB0N";
    const std::string utf8 = Latin1ToUtf8(latin1);
    // Each byte from 0x80 upward becomes a two-byte UTF-8 sequence, and plain ASCII is left as it
    // is.
    EXPECT_EQ(utf8, "Bah\xC3\xAD"
                    "a \xC2\xB0N");
    EXPECT_EQ(Utf8ToLatin1(utf8), latin1);
    EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC!"), "?!"); // the euro sign has no Latin-1 byte
    EXPECT_EQ(Utf8ToLatin1("\xC3"), "?");           // a cut sequence
}

} // namespace
} // namespace zebo
