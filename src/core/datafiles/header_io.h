#pragma once

#include "core/datafiles/header.h"

#include "core/shell/binary_file.h"

#include <string>

namespace zebo {

struct THeaderReadResult {
    bool Ok = false;
    std::string Error; // why the header could not be read (no path in it)
    TIoStatus Io;      // the system's error, when there was one
    THeader Header;
    THeaderGeometry Geometry;
};

// Reads a header from the start of an open file: 360 bytes, then 720 when byte 0 says so.
// Never writes; refuses headers it cannot hold and record lengths too short for the type.
THeaderReadResult ReadHeader(TBinaryFile& file, TFileType type);

} // namespace zebo
