#pragma once

#include "core/shell/binary_file.h"
#include "core/shell/user_interface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

class TUploadControls;

// The bytes of 512-byte block n (from 1) of any file: "index\tvalue" lines, indices from 0.
// Positions are 64-bit, so any block of any card can be shown; a block beyond the end gives no
// lines, one that the file ends inside gives the bytes there are. A failure is returned with
// its text ("Seek error reading file " / "Read failed in file " + name).
struct TBlockDump {
    std::vector<std::string> Lines;
    std::string Error;
};
TBlockDump BlockLines(const std::string& path, int64_t n);

// "Show block n of data from any file:": block `BlockNEdit` of a chosen file into SDMemo (a
// number below 1 sets the box to "1").
bool ShowBlockBtnClick(TUploadControls& page, UserInterface& ui);

} // namespace zebo
