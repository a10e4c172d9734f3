/*
 * Builds the one-line progress text: a name, a bar of '#' and spaces, a percentage and the time
 * left, in at most width - 1 columns. Columns are counted as UTF-8 code points, and KeepEnd
 * shortens a name from its start without cutting into a code point. The time left is the rate so
 * far applied to the part not yet done.
 */
#include "progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zebo::cli {

namespace {

constexpr int kMaxBar = 40;
constexpr int kMinBar = 10;
constexpr size_t kMinName = 12;

// Columns of UTF-8 text: its code points, as names are rarely wider than that.
size_t Columns(const std::string& s) {
    // Counts bytes that are not continuation bytes (10xxxxxx), one per code point.
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The last `columns` code points of `s`, after "...", when it is longer.
std::string KeepEnd(const std::string& s, size_t columns) {
    if (Columns(s) <= columns) return s;
    if (columns <= 3) return std::string(columns, '.');
    size_t cut = s.size();
    // Walks back from the end counting lead bytes, so the cut lands on a code point's first byte:
    // "recording.ZB1" kept to 8 columns is "...g.ZB1".
    for (size_t kept = 0; kept < columns - 3;) {
        --cut;
        if ((s[cut] & 0xC0) != 0x80) ++kept;
    }
    return "..." + s.substr(cut);
}

} // namespace

std::string TimeLeftText(int64_t done, int64_t total, double elapsedSeconds) {
    if (done <= 0 || total <= 0 || elapsedSeconds < 1.0) return "";
    // Done 25 of 100 in 10 s gives 10 / 25 * 75 = 30 s, "0:30".
    const double rest = elapsedSeconds / static_cast<double>(done) *
                        static_cast<double>(std::max<int64_t>(0, total - done));
    // The cap keeps the conversion to whole seconds within range when done is small against total.
    const auto s = static_cast<long long>(std::ceil(std::min(rest, 1e9)));
    char text[32];
    if (s < 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::string ProgressLine(const std::string& name, int64_t done, int64_t total,
                         double elapsedSeconds, int width) {
    // A done above total would give a percentage over 100 and more '#' than the bar holds.
    done = std::clamp<int64_t>(done, 0, std::max<int64_t>(total, 0));
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    std::string tail = std::string(" ") + number;
    if (const std::string left = TimeLeftText(done, total, elapsedSeconds); !left.empty())
        tail += "  " + left + " left";

    // The last column is left empty.
    const size_t room = static_cast<size_t>(std::max(width - 1, 0));
    const size_t frame = 3; // " [" and "]"
    const size_t fixed = tail.size() + frame;
    size_t nameColumns = Columns(name);
    size_t bar = 0;
    // The bar is shown only when room holds the tail, the frame, up to 12 columns of name and a
    // 10-column bar. At width 80 (room 79), tail "  35%  1:02 left" (16) and a 20-column name:
    // spare 79 - 19 - 20 = 40 gives a 40-column bar, and the name keeps 79 - 19 - 40 = 20.
    if (room >= fixed + std::min(nameColumns, kMinName) + kMinBar) {
        const auto spare = static_cast<int64_t>(room) - static_cast<int64_t>(fixed + nameColumns);
        bar = static_cast<size_t>(std::clamp<int64_t>(spare, kMinBar, kMaxBar));
        nameColumns = std::min(nameColumns, room - fixed - bar);
    } else {
        // With no bar, the name gets what the tail leaves, possibly nothing.
        nameColumns = std::min(nameColumns, room > tail.size() ? room - tail.size() : 0);
    }

    std::string line = KeepEnd(name, nameColumns);
    if (bar > 0) {
        const size_t filled =
            total > 0 ? static_cast<size_t>(done * static_cast<int64_t>(bar) / total) : 0;
        line += " [" + std::string(filled, '#') + std::string(bar - filled, ' ') + "]";
    }
    line += tail;
    return Columns(line) <= room ? line : line.substr(0, room);
}

} // namespace zebo::cli
