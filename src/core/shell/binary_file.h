#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zebo {

// Result of an I/O call: the operating system's error code (0 = success) and its text.
struct TIoStatus {
    int Code = 0;
    std::string Text;
    bool Ok() const { return Code == 0; }
    static TIoStatus Success() { return {}; }
    static TIoStatus FromErrno(int code);
};

// What a path that exists but is no regular file is (a folder, a FIFO, a device), for the
// mode bits of its stat; TBinaryFile refuses such paths with this status.
TIoStatus NotAFileStatus(unsigned mode);

// The one place where the program touches files as bytes: 64-bit offsets, block reads and
// writes, and the system's error code and text on failure. Move-only; closes on destruction.
class TBinaryFile {
public:
    enum class TMode {
        Read,      // existing file, read only
        ReadWrite, // existing file, read and write
        CreateNew, // new file, fails when it exists
        CreateOrTruncate
    };

    TBinaryFile() = default;
    ~TBinaryFile();
    TBinaryFile(const TBinaryFile&) = delete;
    TBinaryFile& operator=(const TBinaryFile&) = delete;
    TBinaryFile(TBinaryFile&& other) noexcept;
    TBinaryFile& operator=(TBinaryFile&& other) noexcept;

    TIoStatus Open(const std::string& path, TMode mode);
    TIoStatus Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // Reads up to `count` bytes at the current position; `bytesRead` < count only at the end.
    TIoStatus Read(void* buffer, size_t count, size_t& bytesRead);
    // Writes all `count` bytes at the current position.
    TIoStatus Write(const void* buffer, size_t count);
    // Positioned forms that leave the current position alone.
    TIoStatus ReadAt(int64_t offset, void* buffer, size_t count, size_t& bytesRead);
    TIoStatus WriteAt(int64_t offset, const void* buffer, size_t count);

    TIoStatus Seek(int64_t offset);
    TIoStatus Position(int64_t& offset) const;
    TIoStatus Size(int64_t& size) const;
    TIoStatus Truncate(int64_t size);
    TIoStatus Sync();

private:
    int fd_ = -1;
    std::string path_;
};

// A seam for tests of what a job leaves behind when one of its writes fails: the `nth` write,
// sync or rename (counted from 1, from the call on) fails with `error` (ENOSPC, EIO, ...) as if
// the system had said so. It is the one piece of mutable state outside the Session, and only
// tests set it; the program never does.
enum class TFaultOp { Write, Sync, Rename };
void InjectFault(TFaultOp op, int64_t nth, int error);
// No fault planned, counts from 0.
void ClearFaults();
// Calls of `op` since the last ClearFaults (failed ones included).
int64_t FaultOpCount(TFaultOp op);
// Counts a call of `op`; true (and the error) when it is the one planned to fail.
bool FaultInjected(TFaultOp op, int& error);

} // namespace zebo
