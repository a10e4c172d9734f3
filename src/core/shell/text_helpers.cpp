/*
 * Provides text helpers for output: dates and times rendered with the patterns and separators of a
 * TFormatSettings, durations, numbers with thousands separators or fixed decimals,
 * search-and-replace, Latin-1/UTF-8 conversion, and ASCII case changes and trimming. FormatFixed
 * works through TDecimal. DecimalOf takes the decimal digits of a double, RoundDecimal cuts them
 * to a count of significant digits, and FormatFixed then places the decimal point.
 */
#include "core/shell/text_helpers.h"

#include "core/shell/minute_time.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zebo {

// A single default-constructed instance is built on the first call and shared by every caller.
const TFormatSettings& DefaultFormatSettings() {
    static const TFormatSettings settings;
    return settings;
}

namespace {

// Zeros go in front of the digits until minWidth is reached; a longer number is never cut.
void AppendNumber(std::string& out, int value, int minWidth) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minWidth)
        out.append(static_cast<size_t>(minWidth) - digits.size(), '0');
    out += digits;
}

// Renders the date tokens d, dd, m, mm, yy, yyyy; '/' stands for the date separator.
std::string FormatDate(const TCivilDateTime& dt, const TFormatSettings& fs) {
    std::string out;
    const std::string& f = fs.ShortDateFormat;
    // The pattern is read in runs of one letter, ignoring case, so "dd" is one run of 2. Any
    // character with no meaning here is copied as it stands.
    for (size_t i = 0; i < f.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        size_t run = 1;
        while (i + run < f.size() && std::tolower(static_cast<unsigned char>(f[i + run])) == c)
            ++run;
        if (c == 'd') {
            AppendNumber(out, dt.Day, run >= 2 ? 2 : 1);
        } else if (c == 'm') {
            AppendNumber(out, dt.Month, run >= 2 ? 2 : 1);
        } else if (c == 'y') {
            // One or two y give the last two digits of the year; three or more give all four.
            if (run <= 2)
                AppendNumber(out, dt.Year % 100, 2);
            else
                AppendNumber(out, dt.Year, 4);
        } else if (c == '/') {
            out.append(run, fs.DateSeparator);
        } else {
            out.append(f, i, run);
        }
        i += run;
    }
    return out;
}

// Renders the time tokens h, hh, n, nn (and m, mm as minutes), s, ss; ':' stands for the time
// separator.
std::string FormatTime(const TCivilDateTime& dt, const TFormatSettings& fs) {
    std::string out;
    const std::string& f = fs.TimeFormat;
    for (size_t i = 0; i < f.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        size_t run = 1;
        while (i + run < f.size() && std::tolower(static_cast<unsigned char>(f[i + run])) == c)
            ++run;
        // Seconds are truncated, not rounded, and 'm' means minutes here just as 'n' does.
        const int width = run >= 2 ? 2 : 1;
        if (c == 'h') {
            AppendNumber(out, dt.Hour, width);
        } else if (c == 'n' || c == 'm') {
            AppendNumber(out, dt.Minute, width);
        } else if (c == 's') {
            AppendNumber(out, static_cast<int>(dt.Second), width);
        } else if (c == ':') {
            out.append(run, fs.TimeSeparator);
        } else {
            out.append(f, i, run);
        }
        i += run;
    }
    return out;
}

} // namespace

std::string MinuteDateText(int64_t minute, const TFormatSettings& fs) {
    const TCivilDateTime dt = CivilFromMinute(minute);
    return FormatDate(dt, fs) + " " + FormatTime(dt, fs);
}

std::string DurationText(int64_t n) {
    std::string out;
    // A year here is 365 days, or 525,600 minutes. For example, 1500 gives "1d 1h ". Units that
    // come out 0 are left out, and zero or a negative n gives an empty string.
    if (n > 525'599) {
        out += std::to_string(n / 525'600) + "year ";
        n %= 525'600;
    }
    if (n >= 1440) {
        out += std::to_string(n / 1440) + "d ";
        n %= 1440;
    }
    if (n >= 60) {
        out += std::to_string(n / 60) + "h ";
        n %= 60;
    }
    if (n > 0) out += std::to_string(n) + "m";
    return out;
}

std::string ThousandsText(int64_t value) {
    const bool negative = value < 0;
    // Work on the unsigned magnitude so that the most negative value is safe.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    if (negative) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        const size_t fromRight = digits.size() - i - 1;
        // A comma follows each digit whose count of digits to its right is a positive multiple of
        // 3, so 1234567 gives 1,234,567.
        if (fromRight > 0 && fromRight % 3 == 0) out += ',';
    }
    return out;
}

std::string ReplaceAllText(std::string text, std::string_view pattern,
                           std::string_view replacement) {
    if (pattern.empty()) return text;
    // When the replacement contains the pattern, replacing in place and searching on would find
    // the pattern again in the text just inserted. So the result is built in a new string, from
    // left to right.
    if (replacement.find(pattern) != std::string_view::npos) {
        std::string out;
        size_t from = 0;
        for (size_t pos; (pos = text.find(pattern, from)) != std::string::npos;
             from = pos + pattern.size()) {
            out.append(text, from, pos - from);
            out.append(replacement);
        }
        out.append(text, from, std::string::npos);
        return out;
    }
    // Searching again from the start finds nothing before the last replacement point minus the
    // pattern's length, so the search resumes there: same result, without the quadratic cost.
    size_t from = 0;
    for (size_t pos; (pos = text.find(pattern, from)) != std::string::npos;) {
        text.replace(pos, pattern.size(), replacement);
        // Take pattern "ab", replacement "b" and text "aab". The match at 1 turns the text into
        // "ab", the search resumes at 0, and the result is "b".
        from = pos >= pattern.size() - 1 ? pos - (pattern.size() - 1) : 0;
    }
    return text;
}

namespace {

// Decimal digits of |v| (v != 0): value = 0.d1d2d3... x 10^exp10.
struct TDecimal {
    std::string digits;
    int exp10 = 0;
};

TDecimal DecimalOf(double v) {
    char buf[64];
    // "%.19e" gives 20 significant digits. 1234.5 becomes "1.2345000000000000000e+03", so digits
    // are "12345" followed by zeros and exp10 is 3 + 1 = 4, meaning 0.12345 x 10^4. v must not be
    // 0.
    std::snprintf(buf, sizeof buf, "%.19e", std::fabs(v));
    TDecimal d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exp10 = (*p == 'e') ? std::atoi(p + 1) + 1 : 1;
    return d;
}

// Rounds to `keep` significant digits, halves away from zero.
TDecimal RoundDecimal(TDecimal d, int keep) {
    // A negative keep rounds away every digit. A keep at or above the digit count returns the
    // digits unchanged, trailing zeros included.
    if (keep < 0) return TDecimal{"", d.exp10};
    if (static_cast<size_t>(keep) >= d.digits.size()) return d;
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[static_cast<size_t>(i)] == '9') {
                d.digits[static_cast<size_t>(i)] = '0';
            } else {
                ++d.digits[static_cast<size_t>(i)];
                break;
            }
        }
        // This handles a carry out of the first digit: "996" kept to 2 becomes "00", then "100"
        // with exp10 one higher, and is stripped to "1" below. With keep 0, a first digit of 5 or
        // more gives "1" in the same way.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp10;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

} // namespace

std::string FormatFixed(double value, int precision, int digits, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // precision counts significant digits (1..18), and digits counts the places after the
    // separator (0..18).
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    auto zeroText = [&] {
        std::string z = "0";
        if (digits > 0) z += decimalSeparator + std::string(static_cast<size_t>(digits), '0');
        return z;
    };
    if (value == 0) return zeroText();

    const TDecimal exact = DecimalOf(value);
    const TDecimal sig = RoundDecimal(exact, precision);
    std::string sign = value < 0 ? "-" : "";
    // A number with more integer digits than precision switches to scientific form. For example,
    // 1234567 at precision 3 rounds to digits "123" with exp10 7 and prints "1.23E6".
    if (sig.exp10 > precision) {
        std::string out = sign + sig.digits.substr(0, 1);
        if (sig.digits.size() > 1) out += decimalSeparator + sig.digits.substr(1);
        const int e = sig.exp10 - 1;
        out += "E" + std::to_string(e);
        return out;
    }
    // Rounding stops at the smaller of precision and the last decimal place shown. For 0.006 with
    // 2 digits, exp10 is -2, so 0 digits are kept; the "6" rounds up to "1" with exp10 -1 and
    // prints "0.01". A value like 0.001 rounds to nothing.
    const TDecimal r = RoundDecimal(exact, std::min(precision, exact.exp10 + digits));
    // A value that rounds to zero prints as unsigned zero.
    if (r.digits.empty()) return zeroText();
    auto digitAt = [&](int pos) -> char { // pos 0 = first digit after the point of 0.ddd
        return pos >= 0 && pos < static_cast<int>(r.digits.size())
                   ? r.digits[static_cast<size_t>(pos)]
                   : '0';
    };
    std::string out = sign;
    // When exp10 <= 0 there are no integer digits, so a single 0 stands before the separator;
    // digitAt fills positions outside the digits with '0'.
    if (r.exp10 <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < r.exp10; ++i) out += digitAt(i);
    }
    if (digits > 0) {
        out += decimalSeparator;
        for (int i = 0; i < digits; ++i) out += digitAt(r.exp10 + i);
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Each byte is its own code point, so 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length. A stray continuation byte, or a length that
        // runs past the end, costs one replacement character and one byte, and decoding resumes at
        // the next byte.
        int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        if (len == 1 || i + static_cast<size_t>(len) > utf8.size()) {
            out += replacement;
            ++i;
            continue;
        }
        // 0x7F >> len keeps the payload bits of the lead byte: 5 bits for a 2-byte sequence, 4 for
        // a 3-byte one and 3 for a 4-byte one.
        uint32_t cp = c & (0x7F >> len);
        bool valid = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!valid) {
            out += replacement;
            ++i;
            continue;
        }
        // A code point above 0xFF has no Latin-1 byte, so the whole sequence becomes one
        // replacement character.
        out += cp <= 0xFF ? static_cast<char>(cp) : replacement;
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string TrimSpaces(std::string_view text) {
    // Only the space character is trimmed, not tabs, and text made only of spaces gives an empty
    // string.
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    // Only ASCII letters change; bytes of 0x80 and above pass through untouched, whatever the
    // locale.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace zebo
