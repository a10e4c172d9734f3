/*
 * Parses the five start-time boxes of the card upload page into a start minute and keeps the
 * labels that show it. Each setter stores its text and reruns FileYearEditChange, which checks
 * every box with ParseWholeNumber and a calendar check, turns a valid date into a minute with
 * MinuteFromCivil, sets the labels and then notifies the listener. The constructor runs the same
 * check, so the labels match the default boxes from the start.
 */
#include "core/sdcard/upload_controls.h"

#include "core/shell/minute_time.h"
#include "core/shell/text_helpers.h"

namespace zebo {

// Empty or sign-only text gives nothing. At most 12 digits are taken after the sign, so v stays
// below 10^12 and cannot overflow. For example, " -07 " gives -7 and "+" gives nothing.
std::optional<int64_t> ParseWholeNumber(const std::string& text) {
    const std::string t = TrimSpaces(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size() || t.size() - i > 12) return std::nullopt;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    return negative ? -v : v;
}

std::optional<std::array<std::string, 5>> SplitStartTimeText(const std::string& text) {
    const std::string t = TrimSpaces(text);
    // Positions of the digits in "YYYY-MM-DD HH:MM".
    if (t.size() != 16 || t[4] != '-' || t[7] != '-' || (t[10] != ' ' && t[10] != 'T') ||
        t[13] != ':')
        return std::nullopt;
    std::array<std::string, 5> parts = {t.substr(0, 4), t.substr(5, 2), t.substr(8, 2),
                                        t.substr(11, 2), t.substr(14, 2)};
    for (std::string& p : parts) {
        for (const char c : p)
            if (c < '0' || c > '9') return std::nullopt;
        // stoi and to_string drop leading zeros, so "08" becomes "8", as the boxes hold it.
        p = std::to_string(std::stoi(p));
    }
    return parts;
}

TUploadControls::TUploadControls() {
    FileYearEditChange();
}

void TUploadControls::SetFileYearEdit(std::string t) {
    fileYear_ = std::move(t);
    FileYearEditChange();
}
void TUploadControls::SetFileMonthEdit(std::string t) {
    fileMonth_ = std::move(t);
    FileYearEditChange();
}
void TUploadControls::SetFileDayEdit(std::string t) {
    fileDay_ = std::move(t);
    FileYearEditChange();
}
void TUploadControls::SetFileHrEdit(std::string t) {
    fileHr_ = std::move(t);
    FileYearEditChange();
}
void TUploadControls::SetFileMnEdit(std::string t) {
    fileMn_ = std::move(t);
    FileYearEditChange();
}

namespace {
bool IsLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// m must be 1..12. FileYearEditChange checks the month range before it calls this, and && stops
// early, so kDays is never indexed out of range.
int DaysInMonth(int64_t y, int64_t m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
} // namespace

void TUploadControls::FileYearEditChange() {
    const auto y = ParseWholeNumber(fileYear_);
    const auto mo = ParseWholeNumber(fileMonth_);
    const auto d = ParseWholeNumber(fileDay_);
    const auto h = ParseWholeNumber(fileHr_);
    const auto mi = ParseWholeNumber(fileMn_);
    // 2011-02-29 fails because 2011 is not a leap year, while 2012-02-29 passes.
    const bool valid = y && mo && d && h && mi && *y >= 1 && *y <= 9999 && *mo >= 1 && *mo <= 12 &&
                       *d >= 1 && *d <= DaysInMonth(*y, *mo) && *h >= 0 && *h <= 23 && *mi >= 0 &&
                       *mi <= 59;
    // An invalid entry leaves startMinute_ as it was, so MinInBoxesLbl can still show the last
    // valid minute while TimeInBoxesLbl shows "error".
    if (!valid) {
        TimeInBoxesLbl = "error";
        TimeInBoxesError = true;
    } else {
        TCivilDateTime dt;
        dt.Year = static_cast<int>(*y);
        dt.Month = static_cast<int>(*mo);
        dt.Day = static_cast<int>(*d);
        dt.Hour = static_cast<int>(*h);
        dt.Minute = static_cast<int>(*mi);
        startMinute_ = MinuteFromCivil(dt);
        TimeInBoxesLbl = MinuteDateText(*startMinute_);
        TimeInBoxesError = false;
    }
    // Empty only until a first valid time has been entered.
    MinInBoxesLbl = startMinute_ ? std::to_string(*startMinute_) : std::string();
    Changed();
}

} // namespace zebo
