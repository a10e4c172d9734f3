#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

inline constexpr const char* kRegisteredGainsFileName = "ZEBO specific settings.txt";

// The gain each logger was registered with, indexed by Zebo number (0 = none known).
struct TRegisteredGains {
    std::vector<uint8_t> Gains = std::vector<uint8_t>(3000, 0);
    int HighestNumber = 0;
    std::string SourcePath; // the file read, empty when none was found

    // 0 for a Zebo number outside the table.
    int GainOf(int zeboNumber) const;
};

// Parses the text of the settings file: lines between "--START--" and "--END--" hold
// "number,gain". Lines whose number is missing, not a number, negative or above 9999, or
// whose gain is not 0..255, are skipped.
TRegisteredGains ParseRegisteredGains(const std::string& text);

// Reads the first of the candidate paths that exists (the current folder, then beside the
// program); an empty table when none does.
TRegisteredGains ReadRegisteredGains(const std::vector<std::string>& candidatePaths);

} // namespace zebo
