#pragma once

#include "../datafiles/header.h"
#include "../datafiles/minute_map_file.h"
#include "../shell/binary_file.h"

#include <cstdint>
#include <string>

namespace zebo {

// One ZB1 file as the upload writes it: header, minutes, end marker, corrected header, and its
// minute map. The data go to a temporary file beside the chosen path, which takes the chosen
// name only when the file is complete: an interrupted upload never leaves a half-written file
// under that name, nor a half-replaced one when the user agreed to replace a file.
class TZB1Output {
public:
    TZB1Output() = default;
    TZB1Output(const TZB1Output&) = delete;
    TZB1Output& operator=(const TZB1Output&) = delete;
    ~TZB1Output() { Discard(); }

    TIoStatus Create(const std::string& path);
    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Path() const { return path_; }
    std::string TempPath() const { return path_ + ".part"; }

    TIoStatus WriteHeader(const THeader& header); // the first 360 bytes, at the start
    // Appends records; a block that begins with a minute record gets its map entry. A failed
    // write is undone, so the file still ends after its last whole minute.
    TIoStatus WriteRecords(const uint8_t* data, size_t count, bool startsMinute);
    int64_t BytesWritten() const { return bytes_; }
    int MinutesMapped() const { return map_.MinuteCount(); }

    TIoStatus WriteEndMarker();
    // Moves the file to its chosen name, then writes or removes its map by its size.
    TIoStatus Commit(TIoStatus& mapStatus);
    // Closes and removes the unfinished file.
    void Discard();

private:
    TBinaryFile file_;
    std::string path_;
    int64_t bytes_ = 0;
    TMinuteMapBuilder map_;
};

} // namespace zebo
