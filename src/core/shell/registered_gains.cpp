/*
 * Builds a table of registered gains indexed by Zebo number from a text file. ReadRegisteredGains
 * loads the first usable candidate file, ParseRegisteredGains fills a TRegisteredGains from the
 * file's marked blocks, and GainOf looks up a number with a bounds check.
 */
#include "core/shell/registered_gains.h"

#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"

#include <charconv>

namespace zebo {

int TRegisteredGains::GainOf(int zeboNumber) const {
    if (zeboNumber < 0 || static_cast<size_t>(zeboNumber) >= Gains.size()) return 0;
    return Gains[static_cast<size_t>(zeboNumber)];
}

namespace {

// Tabs are dropped as well, and blanks inside the line as well as at its ends, so "12 , 34" reads
// as "12,34".
std::string WithoutSpacesAndCR(std::string_view s) {
    std::string out;
    for (const char c : s)
        if (c != ' ' && c != '\r' && c != '\t') out += c;
    return out;
}

// The whole string must be a decimal int; from_chars accepts a leading "-" but not a "+".
bool ParseInt(const std::string& s, int& value) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(b, e, value);
    return ec == std::errc() && ptr == e;
}

} // namespace

TRegisteredGains ParseRegisteredGains(const std::string& text) {
    TRegisteredGains t;
    bool on = false;
    size_t start = 0;
    // The loop runs while start <= size, so a last line with no newline after it is still read.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line =
            WithoutSpacesAndCR(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line == "--START--") {
            on = true;
            continue;
        }
        if (line == "--END--") {
            on = false;
            continue;
        }
        // Several START..END blocks may appear; lines outside them are ignored.
        if (!on) continue;
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        // Anything after a second comma is ignored.
        const size_t comma2 = line.find(',', comma + 1);
        int number = 0, gain = 0;
        if (!ParseInt(line.substr(0, comma), number) ||
            !ParseInt(line.substr(comma + 1, comma2 == std::string::npos ? std::string::npos
                                                                         : comma2 - comma - 1),
                      gain))
            continue;
        if (number < 0 || number > 9999 || gain < 0 || gain > 255) continue;
        // The table grows to 1000 slots past the number, so a number of 9999 gives a size of
        // 10999.
        if (static_cast<size_t>(number) >= t.Gains.size())
            t.Gains.resize(static_cast<size_t>(number) + 1000, 0);
        // When a number appears more than once, the gain on its last line wins.
        t.Gains[static_cast<size_t>(number)] = static_cast<uint8_t>(gain);
        if (number > t.HighestNumber) t.HighestNumber = number;
    }
    return t;
}

TRegisteredGains ReadRegisteredGains(const std::vector<std::string>& candidatePaths) {
    for (const std::string& path : candidatePaths) {
        if (!FileExists(path)) continue;
        TBinaryFile f;
        if (!f.Open(path, TBinaryFile::TMode::Read).Ok()) continue;
        int64_t size = 0;
        // A file that cannot be opened, sized or read, or that is larger than 16 MiB, passes to
        // the next candidate. The first file that reads wins, even if it holds no entries.
        if (!f.Size(size).Ok() || size > (16 << 20)) continue;
        std::string text(static_cast<size_t>(size), '\0');
        size_t got = 0;
        if (!f.Read(text.data(), text.size(), got).Ok()) continue;
        text.resize(got);
        TRegisteredGains t = ParseRegisteredGains(text);
        t.SourcePath = path;
        return t;
    }
    return {};
}

} // namespace zebo
