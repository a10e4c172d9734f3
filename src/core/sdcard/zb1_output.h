#pragma once

#include "core/datafiles/header.h"
#include "core/datafiles/minute_map_file.h"
#include "core/shell/binary_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zebo {

// One ZB1 file as the upload writes it: header, minutes, end marker, corrected header, and its
// minute map. The data go to a temporary file beside the chosen path, which takes the chosen
// name only when the file is complete: an interrupted upload never leaves a half-written file
// under that name, nor a half-replaced one when the user agreed to replace a file.
//
// Minutes are gathered into writes of a few MiB (many small writes cost the system more). A
// write that fails is undone, so the file always ends after a whole minute; what it holds then
// is told by the Durable counts.
class TZB1Output {
public:
    static constexpr size_t kWriteBatch = 4 << 20;
    static constexpr size_t kMaxRoom = 1 << 20; // the most one call of Room may ask for

    TZB1Output() = default;
    TZB1Output(const TZB1Output&) = delete;
    TZB1Output& operator=(const TZB1Output&) = delete;
    ~TZB1Output() { Discard(); }

    TIoStatus Create(const std::string& path);
    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Path() const { return path_; }
    std::string TempPath() const { return path_ + ".part"; }

    TIoStatus WriteHeader(const THeader& header); // the first 360 bytes, at the start
    // Room for up to `count` bytes of records after those gathered, where the caller puts them
    // (what is gathered is written out first when they would not fit). The place stays valid
    // until the next Room or Flush.
    TIoStatus Room(size_t count, uint8_t*& at);
    // The first `count` bytes at the place Room gave join the file: a block that begins with a
    // minute record gets its map entry; `logging` and `clicks` say what it adds to the counts.
    void Gathered(size_t count, bool startsMinute, bool logging, int64_t clicks);
    TIoStatus Flush();
    int64_t BytesWritten() const { return bytes_; } // including what is still gathered
    int64_t DurableMinutes() const { return durable_.Minutes; }
    int64_t DurableLoggingMinutes() const { return durable_.Logging; }
    int64_t DurableClicks() const { return durable_.Clicks; }

    TIoStatus WriteEndMarker();
    // Moves the file to its chosen name, then writes or removes its map by its size.
    TIoStatus Commit(TIoStatus& mapStatus);
    // Closes and removes the unfinished file.
    void Discard();

private:
    struct TCounts {
        int64_t Minutes = 0, Logging = 0, Clicks = 0;
    };

    TBinaryFile file_;
    std::string path_;
    int64_t bytes_ = 0;   // logical end of the file
    int64_t written_ = 0; // end of what is in the file
    // kWriteBatch + kMaxRoom bytes, left uninitialised: only bytes written into it are read, and
    // clearing megabytes for each file costs more than a small upload's conversion.
    std::unique_ptr<uint8_t[]> pending_;
    size_t used_ = 0; // of pending_
    std::vector<int64_t> pendingMinutes_;
    TCounts pendingCounts_, durable_;
    TMinuteMapBuilder map_;
};

} // namespace zebo
