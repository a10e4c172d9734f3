/*
 * Formats record times as day/month/year text and parses the user's typed times back into a minute
 * number and ticks. A tick is five microseconds, so a second holds 200,000 of them. The formatter
 * splits the ticks into seconds and microseconds. The parser cuts the text with Split and checks
 * each numeric field through Field, so an empty piece left by doubled separators fails the parse.
 */
#include "core/display/time_text.h"

#include <cstdio>
#include <vector>

namespace zebo {

namespace {

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A field of at most `maxDigits` digits.
std::optional<int> Field(std::string_view s, size_t maxDigits) {
    // Empty input fails through AllDigits; no caller allows more than four digits, so v cannot
    // overflow.
    if (!AllDigits(s) || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// Keeps empty pieces and always returns at least one: "12::30" gives "12", "", "30".
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

bool LeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// The seconds field "ss" or "ss.fraction" in ticks, rounded to the nearest tick.
std::optional<int64_t> SecondsInTicks(std::string_view s) {
    const size_t dot = s.find('.');
    const auto whole = Field(s.substr(0, dot), 2);
    if (!whole || *whole > 59) return std::nullopt;
    int64_t ticks = int64_t{*whole} * 200'000;
    if (dot == std::string_view::npos) return ticks;
    const std::string_view fraction = s.substr(dot + 1);
    // "30." counts as whole seconds.
    if (fraction.empty()) return ticks;
    if (!AllDigits(fraction)) return std::nullopt;
    // Seven digits resolve a fiftieth of a tick; later ones cannot change the rounding much.
    int64_t n = 0;
    // Pads or cuts the fraction to seven digits, tenths of a microsecond; a tick is 50 of them,
    // and adding 25 rounds half up. "12.3456789": 12 s gives 2,400,000 ticks, n = 3,456,789,
    // (3,456,789 + 25) / 50 = 69,136, total 2,469,136.
    for (size_t i = 0; i < 7; ++i) n = n * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    return ticks + (n + 25) / 50;
}

} // namespace

std::string FullTimeText(const TRecTime& t, bool apostrophe) {
    const TCivilDateTime dt = CivilFromMinute(t.Mn);
    // A negative tick count is shown as zero seconds.
    const int ticks = t.FiveMuSec < 0 ? 0 : t.FiveMuSec;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02d/%02d/%04d %02d:%02d:%02d.%06d", apostrophe ? "'" : "",
                  dt.Day, dt.Month, dt.Year, dt.Hour, dt.Minute, ticks / 200'000,
                  ticks % 200'000 * 5);
    // The loop below trims zeros back only as far as the point, the text's only '.': 2,469,136
    // ticks give 12 s and 69,136 × 5 = 345,680 µs, so "12.345680" becomes "12.34568", and a whole
    // second leaves "12.".
    std::string text = buf;
    while (text.back() == '0' && text.size() > text.rfind('.') + 1) text.pop_back();
    return text;
}

std::string ScreenTimeText(const TRecTime& t) {
    std::string text = FullTimeText(t);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::optional<TRecTime> ParseTypedTime(std::string_view text) {
    // Date and time are separated by blanks; blanks around them do not count.
    std::vector<std::string_view> words;
    for (std::string_view w : Split(text, ' '))
        if (!w.empty()) words.push_back(w);
    // An ISO date may be joined to its time by a 'T'.
    if (words.size() == 1 && words[0].find('-') != std::string_view::npos) {
        // The first 'T' or 't' splits the word; a '/' date is never split.
        const size_t t = words[0].find_first_of("Tt");
        if (t != std::string_view::npos) {
            const std::string_view whole = words[0];
            words = {whole.substr(0, t), whole.substr(t + 1)};
        }
    }
    // A blank string and three or more words fail.
    if (words.empty() || words.size() > 2) return std::nullopt;

    // dd/mm/yyyy, or the ISO order yyyy-mm-dd (the year in four digits, so that neither
    // order can be taken for the other).
    std::optional<int> day, month, year;
    if (const std::vector<std::string_view> dmy = Split(words[0], '/'); dmy.size() == 3) {
        day = Field(dmy[0], 2);
        month = Field(dmy[1], 2);
        year = Field(dmy[2], 4);
    } else if (const std::vector<std::string_view> iso = Split(words[0], '-');
               iso.size() == 3 && iso[0].size() == 4) {
        year = Field(iso[0], 4);
        month = Field(iso[1], 2);
        day = Field(iso[2], 2);
    } else {
        return std::nullopt;
    }
    // Years 1900 to 3000 and the real month length: 29/02/2024 passes, while 29/02/2023 and
    // 29/02/1900 fail.
    if (!day || !month || !year || *year < 1900 || *year > 3000 || *month < 1 || *month > 12 ||
        *day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;

    int hour = 0, minute = 0;
    int64_t ticks = 0;
    if (words.size() == 2) {
        const std::vector<std::string_view> time = Split(words[1], ':');
        // time[0] always exists; "12:" fails on its empty minute field.
        if (time.size() > 3) return std::nullopt;
        const auto h = Field(time[0], 2);
        if (!h || *h > 23) return std::nullopt;
        hour = *h;
        if (time.size() >= 2) {
            const auto m = Field(time[1], 2);
            if (!m || *m > 59) return std::nullopt;
            minute = *m;
        }
        if (time.size() == 3) {
            const auto t = SecondsInTicks(time[2]);
            if (!t) return std::nullopt;
            ticks = *t;
        }
    }
    const int64_t minuteNumber =
        DaysFromCivil(*year, *month, *day) * kMinutesPerDay + hour * 60 + minute;
    // 59.9999999 s rounds up into the next minute.
    const int64_t total = minuteNumber * kTicksPerMinute + ticks;
    // Ticks may reach a whole minute: 59.9999999 s gives 59 × 200,000 + 200,000 = 12,000,000
    // ticks. Dividing the total moves whole minutes into Mn, and the remainder becomes the ticks.
    return TRecTime{static_cast<int32_t>(total / kTicksPerMinute),
                    static_cast<int32_t>(total % kTicksPerMinute)};
}

} // namespace zebo
