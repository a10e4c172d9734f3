#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zebo {

// The user's date, time and number format. Start-up values are the defaults below.
struct TFormatSettings {
    std::string ShortDateFormat = "d/m/yyyy";
    std::string TimeFormat = "hh:mm";
    char DecimalSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
};

const TFormatSettings& DefaultFormatSettings();

// Date and time of a minute number (minutes since 1899-12-30 00:00), always with its time.
std::string MinuteDateText(int64_t minute, const TFormatSettings& fs = DefaultFormatSettings());

// "1year 1d 1m" style text of a count of minutes; empty for 0 or less.
std::string DurationText(int64_t minutes);

// 1234567 -> "1,234,567".
std::string ThousandsText(int64_t value);

// Replaces every occurrence of pattern, looking again from the start after each replacement,
// so runs collapse ("a   b" with "  " -> " " gives "a b"). An empty pattern leaves the text
// as it is; a replacement that contains the pattern is done in a single pass, since
// searching again would never end.
std::string ReplaceAllText(std::string text, std::string_view pattern,
                           std::string_view replacement);

// A number rounded to `precision` significant digits and written with exactly `digits`
// decimals; scientific notation when it has more than `precision` integer digits.
std::string FormatFixed(double value, int precision, int digits, char decimalSeparator = '.');

// Data files hold single-byte ISO 8859-1 text; everything outside them is UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);
std::string Utf8ToLatin1(std::string_view utf8, char replacement = '?');

// Leading and trailing spaces removed (only ' ').
std::string TrimSpaces(std::string_view text);

// Lower-case ASCII copy, for case-insensitive comparisons of names and extensions.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

} // namespace zebo
