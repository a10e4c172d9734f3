#pragma once

#include "core/shell/binary_file.h"

#include <string>
#include <vector>

namespace zebo {

// The sonar start list ".sn2" beside a ZB2 file: one whole number a line, the index (the
// file's first minute is 1) of the minute before each run of minutes with sonar evidence.
std::string SonarListPath(const std::string& zb2Path);

// Writes the list through a new file renamed over the old one; an empty list removes any list
// left from an earlier run, so that it cannot be taken for this file's.
TIoStatus WriteSonarStartList(const std::string& path, const std::vector<int>& starts);

// Reads a list; a line that is no whole number ends the reading with an error, keeping the
// entries before it. A missing file is an empty list (Ok).
TIoStatus ReadSonarStartList(const std::string& path, std::vector<int>& starts, bool& badLine);

} // namespace zebo
