#pragma once

#include "core/shell/binary_file.h"

#include <cstdint>
#include <string>

namespace zebo {

// A new data file as the copy tools write it: under a temporary name beside its final name,
// renamed over it only when complete and synced. Dropped (closed and deleted) on every other
// way out, so that a failed write, a full disk or a STOP leaves nothing under the final name.
class TCopyOutput {
public:
    TCopyOutput() = default;
    ~TCopyOutput() { Abandon(); }
    TCopyOutput(const TCopyOutput&) = delete;
    TCopyOutput& operator=(const TCopyOutput&) = delete;

    static std::string TempPathOf(const std::string& finalPath) { return finalPath + ".tmp"; }

    TIoStatus Create(const std::string& finalPath);
    TIoStatus Write(const void* bytes, size_t count);
    TIoStatus WriteAt(int64_t offset, const void* bytes, size_t count);
    TBinaryFile& File() { return file_; }
    int64_t Written() const { return written_; }
    const std::string& FinalPath() const { return final_; }
    // Syncs, closes and renames the file to its final name; on failure the file is dropped.
    TIoStatus Commit();
    void Abandon();

private:
    TBinaryFile file_;
    std::string final_;
    int64_t written_ = 0;
    bool active_ = false;
};

// Whether an I/O error is the disk being full.
bool DiskFull(const TIoStatus& io);

// Copies `count` bytes from `offset` of `from` to the end of `to` in blocks of `blockSize`,
// calling `between` after each block: a false from it stops the copy (`stopped` set).
TIoStatus CopyFileBytes(TBinaryFile& from, int64_t offset, int64_t count, TCopyOutput& to,
                        size_t blockSize, bool (*between)(void*), void* context, bool& stopped,
                        bool& readFailed);

} // namespace zebo
