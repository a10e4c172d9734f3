/*
 * Keeps an INI file as an ordered list of sections, each an ordered list of key/value entries.
 * Parse builds the lists from text and Text writes them back out. Every lookup goes through
 * FindSection and SameName, so the Read and Write methods and Parse all treat names that differ
 * only in ASCII letter case as one name. ReadIniFile loads a file through TBinaryFile and hands
 * its text to Parse, and WriteIniFile passes Text to WriteWholeFile.
 */
#include "core/shell/ini_file.h"

#include "core/shell/file_system.h"

#include <cerrno>
#include <charconv>

namespace zebo {

namespace {

// Only the ASCII letters A to Z are folded, so bytes of 0x80 and above must match exactly; names
// of different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// 16 << 20 is 16,777,216 bytes, and ReadIniFile refuses any larger file with EFBIG.
constexpr int64_t kLargestSettingsFile = 16 << 20;

} // namespace

// This is a linear search that returns the first match, so of two sections with the same name only
// the first is ever found. The pointer aims into sections_ and is valid only until that vector
// grows.
TIniFile::TSection* TIniFile::FindSection(std::string_view name) {
    for (TSection& s : sections_)
        if (SameName(s.Name, name)) return &s;
    return nullptr;
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const {
    for (const TSection& s : sections_)
        if (SameName(s.Name, name)) return &s;
    return nullptr;
}

// The pointer aims into the entry itself, so a later WriteString that grows the lists can leave it
// dangling.
const std::string* TIniFile::Find(std::string_view section, std::string_view key) const {
    const TSection* s = FindSection(section);
    if (!s) return nullptr;
    for (const TEntry& e : s->Entries)
        if (SameName(e.Key, key)) return &e.Value;
    return nullptr;
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& fallback) const {
    const std::string* v = Find(section, key);
    return v ? *v : fallback;
}

long long TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                long long fallback) const {
    const std::string* v = Find(section, key);
    if (!v || v->empty()) return fallback;
    const char* first = v->data();
    const char* last = first + v->size();
    if (*first == '+') ++first; // "-" is read by from_chars, "+" is not
    long long n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    // Any value that is not a whole decimal number filling the string gives the fallback. "0x10"
    // stops at the "x", a number out of range reports result_out_of_range, and a lone "+" leaves
    // nothing to parse.
    if (ec != std::errc() || end != last || first == last) return fallback;
    return n;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    // The fallback goes in as 1 or 0, so a value that cannot be read gives it back unchanged; any
    // readable number other than 0, such as "2" or "-1", reads as true.
    const long long none = fallback ? 1 : 0;
    return ReadInteger(section, key, none) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    TSection* s = FindSection(section);
    if (!s) {
        sections_.push_back({std::string(section), {}});
        s = &sections_.back();
    }
    for (TEntry& e : s->Entries)
        if (SameName(e.Key, key)) {
            e.Value = value;
            return;
        }
    s->Entries.push_back({std::string(key), std::string(value)});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::string TIniFile::Text() const {
    std::string out;
    for (const TSection& s : sections_) {
        out += '[';
        out += s.Name;
        out += "]\r\n";
        for (const TEntry& e : s.Entries) {
            out += e.Key;
            out += '=';
            out += e.Value;
            out += "\r\n";
        }
    }
    return out;
}

TIniFile TIniFile::Parse(std::string_view text) {
    TIniFile ini;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a UTF-8 mark
    TSection* current = nullptr;
    while (!text.empty()) {
        // A line ends at the first CR or LF, and a CR followed directly by an LF counts as one
        // line end. So CR LF, LF and CR each end a single line, while LF CR yields an empty line
        // that is skipped below.
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        line = Trim(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A "[" line with no "]" is ignored and leaves the current section unchanged, so the
            // keys below it go to the previous section; any text after "]" is dropped.
            if (close == std::string_view::npos) continue;
            const std::string_view name = Trim(line.substr(1, close - 1));
            // A repeated section header merges into the first section of that name rather than
            // adding a second one.
            current = ini.FindSection(name);
            if (!current) {
                ini.sections_.push_back({std::string(name), {}});
                current = &ini.sections_.back();
            }
            continue;
        }
        const size_t eq = line.find('=');
        // Only the first "=" splits the line, so a value may itself contain more of them.
        if (!current || eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        // When a key appears twice in one section, the first value is kept, which matches what
        // Find returns.
        bool known = false;
        for (const TEntry& e : current->Entries)
            if (SameName(e.Key, key)) known = true;
        if (!known)
            current->Entries.push_back({std::string(key), std::string(Trim(line.substr(eq + 1)))});
    }
    return ini;
}

TIoStatus ReadIniFile(const std::string& path, TIniFile& ini) {
    TBinaryFile f;
    TIoStatus s = f.Open(path, TBinaryFile::TMode::Read);
    int64_t size = 0;
    if (s.Ok()) s = f.Size(size);
    if (s.Ok() && size > kLargestSettingsFile) s = TIoStatus::FromErrno(EFBIG);
    std::string text;
    if (s.Ok()) {
        text.resize(static_cast<size_t>(size));
        size_t got = 0;
        s = f.Read(text.data(), text.size(), got);
        text.resize(got);
    }
    // On failure `ini` is left untouched; on success it is replaced as a whole, not merged.
    if (!s.Ok()) return s;
    ini = TIniFile::Parse(text);
    return s;
}

TIoStatus WriteIniFile(const std::string& path, const TIniFile& ini) {
    return WriteWholeFile(path, ini.Text());
}

} // namespace zebo
