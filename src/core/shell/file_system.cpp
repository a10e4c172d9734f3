/*
 * File helpers over POSIX calls and std::filesystem: sizes, recursive pattern-matched listings,
 * input-file checks, a per-run advisory lock, durable renames and whole-file writes, permissions,
 * and path splitting on '/'. WriteWholeFile and RenameFile form the replace path: the bytes go to
 * a ".part" file, which is synced and renamed over the target, and then the folder is synced. A
 * reader therefore finds either the old file or the whole new one. std::filesystem errors are
 * taken as error_code values and returned as TIoStatus.
 */
#include "core/shell/file_system.h"

#include "core/shell/binary_file.h"
#include "core/shell/text_helpers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zebo {

namespace {

// Makes a folder's entries durable; a folder that cannot be opened or synced (some file
// systems refuse it) is left as it is: the rename itself has succeeded.
void SyncFolderOf(const std::string& path) {
    // A bare file name has an empty parent, which means the current folder, hence ".".
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

namespace fs = std::filesystem;

int64_t FileSizeOnDisk(const std::string& path, int64_t fallback) {
    TBinaryFile f;
    if (!f.Open(path, TBinaryFile::TMode::Read).Ok()) return fallback;
    int64_t size = 0;
    // An empty file also gives the fallback, so a caller cannot tell a zero-byte file from one
    // that cannot be opened.
    if (!f.Size(size).Ok() || size == 0) return fallback;
    return size;
}

bool NameMatchesPattern(const std::string& name, const std::string& pattern) {
    const std::string n = AsciiLower(name);
    std::string p = AsciiLower(pattern);
    // With a trailing "*", the name loses its last character and the rest must end with the
    // pattern before the "*". For "data.zb1" against ".zb*", "data.zb" is compared with ".zb" and
    // matches.
    if (!p.empty() && p.back() == '*') {
        p.pop_back();
        // An empty name would make n.size() - 1 wrap round, so it is refused first.
        if (n.empty()) return false;
        const std::string stem = n.substr(0, n.size() - 1);
        return stem.size() >= p.size() && stem.compare(stem.size() - p.size(), p.size(), p) == 0;
    }
    // Without "*" this is a plain suffix test on lower-cased text: "X.ZB1" matches ".zb1", and an
    // empty pattern matches every name.
    return n.size() >= p.size() && n.compare(n.size() - p.size(), p.size(), p) == 0;
}

namespace {

void CollectFrom(const fs::path& folder, const std::vector<std::string>& patterns,
                 std::vector<std::string>& out) {
    std::vector<fs::path> files, folders;
    std::error_code ec;
    // An error opening or reading the folder quietly ends the listing of this folder; entries
    // gathered so far are kept.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        // Names starting with a dot are skipped, whether files or folders.
        if (name.empty() || name[0] == '.') continue;
        std::error_code sec;
        // symlink_status looks at the link itself, so a link to a folder is not taken as a folder
        // and is never descended into.
        const fs::file_status linkStatus = it->symlink_status(sec);
        if (sec) continue;
        if (fs::is_directory(linkStatus)) {
            folders.push_back(p);
            continue;
        }
        // A link to a folder is dropped; links to files, and links whose target cannot be found,
        // are listed as files.
        if (fs::is_symlink(linkStatus) && fs::is_directory(it->status(sec))) continue;
        files.push_back(p);
    }
    // Files and folders are sorted separately, so a folder's own files all come before anything in
    // its sub-folders.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& p : files) {
        const std::string name = p.filename().string();
        const bool take = patterns.empty() || std::any_of(patterns.begin(), patterns.end(),
                                                          [&](const std::string& pat) {
                                                              return NameMatchesPattern(name, pat);
                                                          });
        if (take) out.push_back(p.string());
    }
    // Sub-folders are walked depth first, in sorted order.
    for (const fs::path& p : folders) CollectFrom(p, patterns, out);
}

} // namespace

std::vector<std::string> GetAllFilePathsInSubDirsFromDir(const std::string& folder,
                                                         const std::vector<std::string>& patterns) {
    std::vector<std::string> out;
    CollectFrom(fs::path(folder), patterns, out);
    return out;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // is_regular_file follows links, so a link to a regular file counts; any error gives false.
    return fs::is_regular_file(fs::path(path), ec);
}

std::string InputFileProblem(const std::string& path) {
    struct stat st {};
    // ENOTDIR, where a part of the path is a file, is reported the same way as a missing file.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "file not found"
                                                   : TIoStatus::FromErrno(errno).Text;
    if (S_ISREG(st.st_mode)) return {};
    return NotAFileStatus(st.st_mode).Text;
}

std::string FolderForMessages(const std::string& path) {
    std::error_code ec;
    const fs::path abs = fs::absolute(fs::path(path), ec);
    // When the path cannot be made absolute it is used as given; lexically_normal removes "."
    // parts before the last part is dropped.
    return (ec ? fs::path(path) : abs).lexically_normal().parent_path().string();
}

TRunLock::~TRunLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool TRunLock::Take(const std::string& path) {
    // A lock this object already holds is released by closing its descriptor, since closing it
    // drops a flock taken through it.
    if (fd_ >= 0) ::close(fd_);
    // O_NONBLOCK keeps a FIFO path from blocking the open.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return true; // the run itself will say why the file cannot be read
    // LOCK_NB returns at once instead of waiting for the other run to finish.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    // Only EWOULDBLOCK means another holder. Any other flock error counts as success, with no
    // descriptor kept.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    return !held;
}

TIoStatus RenameFile(const std::string& from, const std::string& to) {
    // The new file's bytes reach the disk before its name does, and the folder's entry after
    // the rename: a power cut then leaves the old file or the whole new one under `to`.
    TBinaryFile f;
    TIoStatus s = f.Open(from, TBinaryFile::TMode::Read);
    // The source is synced before the rename; if it cannot be opened or synced, nothing is
    // renamed.
    if (s.Ok()) s = f.Sync();
    f.Close();
    if (!s.Ok()) return s;
    // The planned-fault check sits after the sync, so a test can make the rename alone fail.
    if (int e = 0; FaultInjected(TFaultOp::Rename, e)) return TIoStatus::FromErrno(e);
    std::error_code ec;
    fs::rename(fs::path(from), fs::path(to), ec);
    if (ec) return TIoStatus::FromErrno(ec.value());
    SyncFolderOf(to);
    return {};
}

TIoStatus WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::string part = path;
    part.append(".part");
    TBinaryFile f;
    TIoStatus s = f.Open(part, TBinaryFile::TMode::CreateOrTruncate);
    if (s.Ok()) s = f.Write(bytes.data(), bytes.size());
    if (s.Ok()) s = f.Sync();
    // Close runs even after a failed write; its error is kept only when every step before it
    // succeeded.
    if (TIoStatus c = f.Close(); s.Ok()) s = c;
    if (s.Ok()) s = RenameFile(part, path);
    // The temporary file is removed on any failure, including a failed rename.
    if (!s.Ok()) DeleteFile(part);
    return s;
}

TIoStatus CopyPermissions(const std::string& from, const std::string& to) {
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(from), ec);
    // The permission bits of `to` are replaced as a whole; if `from` cannot be examined, `to` is
    // left alone and the error is returned.
    if (!ec) fs::permissions(fs::path(to), st.permissions(), fs::perm_options::replace, ec);
    if (ec) return TIoStatus::FromErrno(ec.value());
    return {};
}

bool FileWritable(const std::string& path) {
    // A file without any write permission bit is read-only to this program even where the
    // system would let the administrator write it.
    struct stat st {};
    // stat comes first, so a missing file gives false; access alone would pass for the
    // administrator on a file with no write bits.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

TIoStatus DeleteFile(const std::string& path) {
    std::error_code ec;
    fs::remove(fs::path(path), ec);
    // A file that does not exist counts as removed.
    if (ec && ec != std::errc::no_such_file_or_directory) return TIoStatus::FromErrno(ec.value());
    return {};
}

std::string ExtractFileName(const std::string& path) {
    // Only '/' separates folders; a backslash stays part of the name.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileDir(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ExtractFileExt(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const size_t dot = name.find_last_of('.');
    // Only the name is searched, so a dot in a folder never counts: "a.d/file" gives an empty
    // extension, and "x.tar.gz" gives ".gz".
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const std::string name = ExtractFileName(path);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return path + ext;
    // The text from the name's last dot is replaced: "a/b.zb2" with ".zb1" gives "a/b.zb1". A name
    // without a dot gets ext appended.
    return path.substr(0, path.size() - (name.size() - dot)) + ext;
}

} // namespace zebo
