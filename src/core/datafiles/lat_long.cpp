#include "core/datafiles/lat_long.h"

#include "core/shell/text_helpers.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

namespace zebo {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A group of digits as a whole number; an empty group is 0, one too long to hold is nothing.
std::optional<int64_t> GroupNumber(const std::string& digits) {
    if (digits.size() > 15) return std::nullopt;
    int64_t v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

// A group of digits read as the decimal fraction "0." + digits.
double GroupFraction(const std::string& digits) {
    double v = 0;
    double scale = 0.1;
    for (char c : digits) {
        v += (c - '0') * scale;
        scale /= 10;
    }
    return v;
}

// Whether the trailing "S" of `t` labels the seconds: it follows the digits of the third
// number written without a gap. Standing alone, or after fewer numbers, it is the hemisphere.
bool TrailingSIsSecondsLabel(const std::string& t) {
    if (t.size() < 2 || t.back() != 'S' || !IsDigit(t[t.size() - 2])) return false;
    int numbers = 0;
    bool inNumber = false;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const bool digit = IsDigit(t[i]);
        const bool decimalMark =
            (t[i] == '.' || t[i] == ',') && inNumber && i + 1 < t.size() && IsDigit(t[i + 1]);
        if (digit && !inNumber) ++numbers;
        inNumber = digit || (decimalMark && inNumber);
    }
    return numbers >= 3;
}

tParseReport Error(std::string message) {
    return {"", std::move(message)};
}

} // namespace

tParseReport ParseLatLong(std::string_view text, bool isLatitude) {
    // 1. Nothing to read, or too little.
    if (text.empty()) return Error("valid entry not found");
    std::string t = AsciiUpper(text);
    if (t.size() <= 2) {
        const bool label = t.find_first_of("DMS") != std::string::npos;
        return Error(label ? "misplaced label" : "too short");
    }

    // 2. The hemisphere.
    t = TrimSpaces(t);
    char h = 0;
    if (!t.empty()) {
        const char last = t.back();
        // A trailing "s" straight after the seconds labels them; it is no hemisphere.
        if (last == 'S' && !TrailingSIsSecondsLabel(t))
            h = 'S';
        else if (last == 'N')
            h = 'N';
        else if (t.find('W') != std::string::npos)
            h = 'W';
        else if (last == 'E')
            h = 'E';
    }

    // 3. A hemisphere of the other kind.
    if (isLatitude && (h == 'E' || h == 'W')) return Error(std::string("Lat cannot be ") + h);
    if (!isLatitude && (h == 'N' || h == 'S')) return Error(std::string("Long cannot be ") + h);

    // 4. The digit groups: degrees, minutes, seconds and the seconds' decimals.
    std::array<std::string, 4> group;
    std::array<std::string, 4> after; // the separators that follow each group
    std::array<bool, 4> decimal{};
    bool negative = false;
    bool seenDigit = false;
    bool gap = false; // a non-digit since the last digit
    int g = 0;
    for (char c : t) {
        if (!seenDigit) {
            if (IsDigit(c)) {
                seenDigit = true;
                group[0] += c;
            } else if (c == '-') {
                negative = true;
            } else if (c == 'D' || c == 'M' || c == 'S') {
                return Error("misplaced label");
            }
            continue;
        }
        if (IsDigit(c)) {
            if (gap) {
                ++g;
            } else if ((g == 0 && group[0].size() == 3) ||
                       (g == 1 && group[1].size() == 2 && !decimal[0]) ||
                       (g == 2 && group[2].size() == 2 && !decimal[1])) {
                ++g;
            }
            if (g > 3) return Error("too many numbers");
            gap = false;
            group[static_cast<size_t>(g)] += c;
        } else {
            gap = true;
            after[static_cast<size_t>(g)] += c;
            if ((c == '.' || c == ',') && g < 3) decimal[static_cast<size_t>(g)] = true;
        }
    }
    const auto follows = [&](int n, char c) {
        return after[static_cast<size_t>(n)].find(c) != std::string::npos;
    };

    // 5. Labels in the wrong place and numbers out of range.
    if (follows(2, 'D')) return Error("deg label misplaced");
    if (h != 'S' && (follows(0, 'S') || follows(1, 'S'))) return Error("sec label misplaced");
    if (follows(0, 'M') || follows(3, 'M')) return Error("min label misplaced");
    if (follows(1, 'D') && !decimal[0]) return Error("deg label misplaced");
    if (follows(1, 'D') && decimal[0]) return Error("Degree type conflict");
    const auto deg = GroupNumber(group[0]);
    const auto min = GroupNumber(group[1]);
    const auto sec = GroupNumber(group[2]);
    if (!deg || !min || !sec) return Error("valid entry not found");
    // A latitude goes to 90 degrees, a longitude to 180.
    if (*deg > (isLatitude ? 90 : 180)) return Error("Deg too big");
    if (!decimal[0] && *min >= 60) return Error("Min too big");
    if (!decimal[0] && group[1].size() > 2) return Error("Min too long");
    if (decimal[0] && !group[2].empty()) return Error("too many numbers");
    if (decimal[0] && decimal[1]) return Error("too many dec separators");
    if (decimal[1] && follows(2, 'M')) return Error("Min type conflict");
    if (!decimal[1] && (*sec >= 60 || group[2].size() > 2)) return Error("Sec too big or long");
    if (!group[2].empty() && !group[3].empty() && !decimal[2]) return Error("Sec decimal?");

    // 6. The value.
    double value = 0;
    if (decimal[0]) {
        value = static_cast<double>(*deg) + GroupFraction(group[1]);
    } else {
        value = static_cast<double>(*deg) + static_cast<double>(*min) / 60;
        if (decimal[1]) {
            value += GroupFraction(group[2]) / 60;
        } else {
            value += static_cast<double>(*sec) / 3600;
            if (decimal[2]) value += GroupFraction(group[3]) / 3600;
        }
    }

    // 7. The text and its sign.
    tParseReport r;
    r.Value = FormatFixed(value, 15, 5);
    if (value > 180) return Error("Value > 180deg");
    if (isLatitude && value > 90) return Error("Deg too big");
    if (negative) {
        if (h == 'E')
            r.Errors = "E/- conflict";
        else if (h == 'N')
            r.Errors = "N/- conflict";
        else
            r.Value = "-" + r.Value;
    } else if ((isLatitude && h == 'S') || (!isLatitude && h == 'W')) {
        r.Value = "-" + r.Value;
    }
    return r;
}

} // namespace zebo
