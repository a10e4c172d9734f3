// The temporary-name output of the copy tools and their block copy.
#include "core/filetools/copy_output.h"

#include "core/shell/file_system.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace zebo {

TIoStatus TCopyOutput::Create(const std::string& finalPath) {
    // Any temporary file still active from an earlier Create on this object is dropped first, so
    // one object never leaves two temporary files behind.
    Abandon();
    final_ = finalPath;
    written_ = 0;
    const std::string temp = TempPathOf(finalPath);
    // A temporary file left by a run that was killed is no one's data.
    DeleteFile(temp);
    const TIoStatus io = file_.Open(temp, TBinaryFile::TMode::CreateNew);
    // Only a successful open makes the object active, so Abandon and the destructor delete the
    // temporary name only when this object created that file.
    active_ = io.Ok();
    return io;
}

TIoStatus TCopyOutput::Write(const void* bytes, size_t count) {
    const TIoStatus io = file_.Write(bytes, count);
    // Written counts only bytes that Write appended successfully; WriteAt overwrites in place and
    // leaves the count unchanged.
    if (io.Ok()) written_ += static_cast<int64_t>(count);
    return io;
}

TIoStatus TCopyOutput::WriteAt(int64_t offset, const void* bytes, size_t count) {
    return file_.WriteAt(offset, bytes, count);
}

TIoStatus TCopyOutput::Commit() {
    // A sync error takes precedence over a close error, and the rename is tried only when both
    // succeeded, so the final name never receives data that may not have reached the disk.
    TIoStatus io = file_.Sync();
    const TIoStatus closed = file_.Close();
    if (io.Ok()) io = closed;
    if (io.Ok()) io = RenameFile(TempPathOf(final_), final_);
    if (!io.Ok()) {
        Abandon();
        return io;
    }
    // Cleared after the rename so the destructor's Abandon does not try to delete a temporary name
    // that no longer exists.
    active_ = false;
    return io;
}

void TCopyOutput::Abandon() {
    // Inactive means that nothing was created, or that the file was already committed or dropped.
    if (!active_) return;
    if (file_.IsOpen()) file_.Close();
    DeleteFile(TempPathOf(final_));
    active_ = false;
}

bool DiskFull(const TIoStatus& io) {
    return io.Code == ENOSPC;
}

TIoStatus CopyFileBytes(TBinaryFile& from, int64_t offset, int64_t count, TCopyOutput& to,
                        size_t blockSize, bool (*between)(void*), void* context, bool& stopped,
                        bool& readFailed) {
    stopped = false;
    readFailed = false;
    std::vector<uint8_t> buf(blockSize);
    while (count > 0) {
        // Example: a count of 25,000 in blocks of 10,000 reads 10,000, then 10,000, then 5,000. A
        // count of zero or less writes nothing and returns success.
        const size_t want = static_cast<size_t>(std::min<int64_t>(count, int64_t(blockSize)));
        size_t got = 0;
        TIoStatus io = from.ReadAt(offset, buf.data(), want, got);
        // A short read becomes EIO so that a source ending early cannot produce a silently short
        // copy; readFailed tells the caller that the error came from the source and not from the
        // output.
        if (io.Ok() && got != want) io = TIoStatus::FromErrno(EIO);
        if (!io.Ok()) {
            readFailed = true;
            return io;
        }
        io = to.Write(buf.data(), got);
        if (!io.Ok()) return io;
        offset += static_cast<int64_t>(got);
        count -= static_cast<int64_t>(got);
        // The stop is polled only after a block has been written, and it returns success with
        // stopped set, so a caller must test stopped before it commits.
        if (between != nullptr && !between(context)) {
            stopped = true;
            return TIoStatus::Success();
        }
    }
    return TIoStatus::Success();
}

} // namespace zebo
