/*
 * Implements TBinaryFile over POSIX descriptors, plus a process-wide fault plan that tests use to
 * make a chosen write, sync or rename fail. Open keeps a descriptor only for a regular file. Read,
 * Write and their positioned forms loop until the whole count is moved, retrying calls interrupted
 * by a signal. Write, WriteAt and Sync, and RenameFile in file_system.cpp, consult FaultInjected,
 * which counts each call whether or not it fails. Failures come back as a TIoStatus holding errno
 * and its text.
 */
#include "core/shell/binary_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zebo {

namespace {

// Each array is indexed by TFaultOp. Count is the number of calls so far, FailAt is the count that
// fails, and Error is the errno to report. A FailAt of 0 never matches, since counting starts at
// 1.
struct TFaultPlan {
    std::array<int64_t, 3> Count{};
    std::array<int64_t, 3> FailAt{};
    std::array<int, 3> Error{};
};

// A function-local static, so one plan exists from first use and is shared by every caller in the
// process.
TFaultPlan& Faults() {
    static TFaultPlan plan;
    return plan;
}

} // namespace

void InjectFault(TFaultOp op, int64_t nth, int error) {
    const auto i = static_cast<size_t>(op);
    // nth counts from the calls already made: after 5 writes, nth 2 sets FailAt to 7, so the
    // seventh write overall fails.
    Faults().FailAt[i] = Faults().Count[i] + nth;
    Faults().Error[i] = error;
}

void ClearFaults() {
    Faults() = TFaultPlan{};
}

int64_t FaultOpCount(TFaultOp op) {
    return Faults().Count[static_cast<size_t>(op)];
}

bool FaultInjected(TFaultOp op, int& error) {
    const auto i = static_cast<size_t>(op);
    TFaultPlan& f = Faults();
    // The count rises before the comparison, so the failing call is itself counted. A plan fires
    // once, because the count then moves past FailAt.
    if (++f.Count[i] != f.FailAt[i]) return false;
    error = f.Error[i];
    return true;
}

TIoStatus TIoStatus::FromErrno(int code) {
    TIoStatus s;
    // A code of 0 becomes EIO, so a status built from a failure never reads as success.
    s.Code = code == 0 ? EIO : code;
    s.Text = std::strerror(s.Code);
    return s;
}

TBinaryFile::~TBinaryFile() {
    Close();
}

// The moved-from object is left with -1, so its destructor's Close does nothing and the descriptor
// is closed once.
TBinaryFile::TBinaryFile(TBinaryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

TBinaryFile& TBinaryFile::operator=(TBinaryFile&& other) noexcept {
    // A self-move is skipped, since Close would otherwise shut the descriptor that is about to be
    // kept.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

TIoStatus NotAFileStatus(unsigned mode) {
    const char* what = S_ISDIR(mode)                    ? "is a folder, not a file"
                       : S_ISFIFO(mode)                 ? "is a FIFO (named pipe), not a file"
                       : S_ISSOCK(mode)                 ? "is a socket, not a file"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "is a device, not a file"
                                                        : "is not a regular file";
    // Folders get EISDIR so callers can tell them apart; every other kind gets EINVAL, with a text
    // naming the kind.
    return {S_ISDIR(mode) ? EISDIR : EINVAL, what};
}

TIoStatus TBinaryFile::Open(const std::string& path, TMode mode) {
    // Any file already open is closed first, so a failed Open leaves the object closed rather than
    // on its old file.
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
    case TMode::Read:
        flags |= O_RDONLY;
        break;
    case TMode::ReadWrite:
        flags |= O_RDWR;
        break;
    case TMode::CreateNew:
        // O_EXCL makes the open fail with EEXIST when the path already exists.
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    case TMode::CreateOrTruncate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    // Not blocking while opening, so that a FIFO given as a file is refused below instead of
    // waiting for a writer for ever; regular files ignore the flag, which is cleared after.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
    // Opening a folder for writing fails with EISDIR; it is reported with the same folder text
    // that the fstat check would give.
    if (fd < 0) return errno == EISDIR ? NotAFileStatus(S_IFDIR) : TIoStatus::FromErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is saved first, because close may overwrite it.
        const int e = errno;
        ::close(fd);
        return TIoStatus::FromErrno(e);
    }
    // Only regular files are kept; folders opened read-only, FIFOs, sockets and devices are closed
    // and refused here.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotAFileStatus(st.st_mode);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    path_ = path;
    return {};
}

TIoStatus TBinaryFile::Close() {
    // Closing a closed file succeeds, so the destructor and Open can call Close freely.
    if (fd_ < 0) return {};
    const int rc = ::close(fd_);
    // fd_ is cleared before rc is checked, so a descriptor whose close failed is never closed a
    // second time.
    fd_ = -1;
    if (rc != 0) return TIoStatus::FromErrno(errno);
    return {};
}

TIoStatus TBinaryFile::Read(void* buffer, size_t count, size_t& bytesRead) {
    bytesRead = 0;
    if (fd_ < 0) return TIoStatus::FromErrno(EBADF);
    auto* p = static_cast<char*>(buffer);
    while (bytesRead < count) {
        const ssize_t n = ::read(fd_, p + bytesRead, count - bytesRead);
        if (n < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) continue;
            return TIoStatus::FromErrno(errno);
        }
        // A return of 0 is end of file, the only way bytesRead ends below count without an error.
        if (n == 0) break;
        bytesRead += static_cast<size_t>(n);
    }
    return {};
}

TIoStatus TBinaryFile::Write(const void* buffer, size_t count) {
    // The fault check comes before the open check, so a planned failure is counted and reported
    // even on a closed file.
    if (int e = 0; FaultInjected(TFaultOp::Write, e)) return TIoStatus::FromErrno(e);
    if (fd_ < 0) return TIoStatus::FromErrno(EBADF);
    const auto* p = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return TIoStatus::FromErrno(errno);
        }
        // A short write goes on with the rest; only an error ends the loop early.
        done += static_cast<size_t>(n);
    }
    return {};
}

TIoStatus TBinaryFile::ReadAt(int64_t offset, void* buffer, size_t count, size_t& bytesRead) {
    bytesRead = 0;
    if (fd_ < 0) return TIoStatus::FromErrno(EBADF);
    // A negative offset gives EINVAL without a system call.
    if (offset < 0) return TIoStatus::FromErrno(EINVAL);
    auto* p = static_cast<char*>(buffer);
    while (bytesRead < count) {
        // Each pread's offset moves on by what has been read, so a partial read resumes where it
        // stopped and the descriptor's own position is unchanged.
        const ssize_t n = ::pread(fd_, p + bytesRead, count - bytesRead,
                                  static_cast<off_t>(offset + static_cast<int64_t>(bytesRead)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return TIoStatus::FromErrno(errno);
        }
        if (n == 0) break;
        bytesRead += static_cast<size_t>(n);
    }
    return {};
}

TIoStatus TBinaryFile::WriteAt(int64_t offset, const void* buffer, size_t count) {
    if (int e = 0; FaultInjected(TFaultOp::Write, e)) return TIoStatus::FromErrno(e);
    if (fd_ < 0) return TIoStatus::FromErrno(EBADF);
    if (offset < 0) return TIoStatus::FromErrno(EINVAL);
    const auto* p = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // As in ReadAt, the offset moves on by what has been written, so the current position
        // stays where it was.
        const ssize_t n = ::pwrite(fd_, p + done, count - done,
                                   static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return TIoStatus::FromErrno(errno);
        }
        done += static_cast<size_t>(n);
    }
    return {};
}

TIoStatus TBinaryFile::Seek(int64_t offset) {
    if (fd_ < 0) return TIoStatus::FromErrno(EBADF);
    if (offset < 0) return TIoStatus::FromErrno(EINVAL);
    // The offset is always counted from the start of the file.
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return TIoStatus::FromErrno(errno);
    return {};
}

TIoStatus TBinaryFile::Position(int64_t& offset) const {
    offset = 0;
    if (fd_ < 0) return TIoStatus::FromErrno(EBADF);
    const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos < 0) return TIoStatus::FromErrno(errno);
    offset = pos;
    return {};
}

TIoStatus TBinaryFile::Size(int64_t& size) const {
    size = 0;
    if (fd_ < 0) return TIoStatus::FromErrno(EBADF);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return TIoStatus::FromErrno(errno);
    // The size comes from fstat, so it is the file's length wherever the current position is.
    size = st.st_size;
    return {};
}

TIoStatus TBinaryFile::Truncate(int64_t size) {
    if (fd_ < 0) return TIoStatus::FromErrno(EBADF);
    // ftruncate can also lengthen the file, and the added bytes read as zeros.
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return TIoStatus::FromErrno(errno);
    return {};
}

TIoStatus TBinaryFile::Sync() {
    if (fd_ < 0) return TIoStatus::FromErrno(EBADF);
    // Unlike Write, the closed-file check comes first here, so Sync on a closed file is not
    // counted as a sync call.
    if (int e = 0; FaultInjected(TFaultOp::Sync, e)) return TIoStatus::FromErrno(e);
    if (::fsync(fd_) != 0) return TIoStatus::FromErrno(errno);
    return {};
}

} // namespace zebo
