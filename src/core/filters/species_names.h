#pragma once

#include "core/shell/colour_tables.h"

#include <array>
#include <string>

namespace zebo {

// One-byte species and annotation codes: encounter species written by the encounter
// classifiers, sighting codes and user codes. Codes 246..255 are the user codes, whose names a
// file may replace (header bytes 360..439).
inline constexpr int kFirstUserSpeciesCode = 246;
inline constexpr int kLastUserSpeciesCode = 255;

// The built-in names of all 256 codes; entries without a name are empty.
const std::array<std::string, 256>& DefaultSpeciesNames();
// "U0:" .. "U9:" for 246..255, the built-in name for the others, empty outside 0..255.
std::string DefaultSpeciesName(int code);

// Display colour of each code (0xBBGGRR); white unless the code is one the classifiers assign.
const std::array<TColour, 256>& SpeciesColourTable();
TColour SpeciesColour(int code);

// The names in use, program-wide: the built-in table, with the user codes renamed by the file
// opened last. Names are ISO 8859-1 as stored in data files.
class TSpeciesNames {
public:
    TSpeciesNames() { Reset(); }
    void Reset() { names_ = DefaultSpeciesNames(); }
    const std::string& operator[](int code) const;
    // Only the user codes 246..255 can be renamed; other codes are left as they are.
    void SetUserName(int code, std::string name);

private:
    std::array<std::string, 256> names_;
};

} // namespace zebo
