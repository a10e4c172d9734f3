#pragma once

#include "core/shell/binary_file.h"

#include <array>
#include <cstdint>
#include <string>

namespace zebo {

// The copy a ZB3 file is classified in, written beside it: the file's bytes with every
// record's encounter species and score cleared (records of class 250 or less, up to the end
// record) and the classifier's header bytes 440..459 zeroed, synced, with the file's
// permissions.
TIoStatus MakeClearedWorkingCopy(const std::string& zb3Path, const std::string& copyPath);

// Writes header bytes 440..459 into the copy and syncs it.
TIoStatus WriteClassifierHeader(const std::string& copyPath, const std::array<uint8_t, 20>& bytes);

} // namespace zebo
