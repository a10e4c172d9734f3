#pragma once

#include "core/shell/binary_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace zebo {

// A Windows-style INI file: sections in square brackets, "key=value" lines. Keys are taken as
// written, "/", "?" and inner blanks included (a generic settings class would read "/" as a
// group and lose the order). Sections and keys keep their order; names match without regard
// to letter case, and the first of two equal names wins, as the system's own reader does.
class TIniFile {
public:
    struct TEntry {
        std::string Key;
        std::string Value;
    };
    struct TSection {
        std::string Name;
        std::vector<TEntry> Entries;
    };

    // Reading. A missing key, or a number that is no whole number, gives `fallback`; a Boolean
    // is any whole number other than 0.
    const std::string* Find(std::string_view section, std::string_view key) const;
    bool SectionExists(std::string_view section) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& fallback) const;
    long long ReadInteger(std::string_view section, std::string_view key, long long fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Writing: a key already there takes the new value in its place; a new key goes to the end
    // of its section, a new section to the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, long long value);
    void WriteBool(std::string_view section, std::string_view key, bool value); // "1" / "0"

    const std::vector<TSection>& Sections() const { return sections_; }
    // The file's text, with Windows line ends.
    std::string Text() const;

    // Lines may end in CR LF, LF or CR; blanks around keys and values are dropped; comment
    // lines (";"), lines without "=" and keys before the first section are skipped.
    static TIniFile Parse(std::string_view text);

private:
    TSection* FindSection(std::string_view name);
    const TSection* FindSection(std::string_view name) const;

    std::vector<TSection> sections_;
};

// Reads a settings file (at most 16 MB).
TIoStatus ReadIniFile(const std::string& path, TIniFile& ini);
// Writes the file whole under a temporary name and renames it over `path`.
TIoStatus WriteIniFile(const std::string& path, const TIniFile& ini);

} // namespace zebo
