#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// Size of a file in bytes; `fallback` when it cannot be found or is empty.
int64_t FileSizeOnDisk(const std::string& path, int64_t fallback);

// Every file of a folder that one of the patterns accepts: the folder's own files first, then
// those of each sub-folder, depth first; names sorted within a folder; hidden entries and
// linked folders skipped; each file once. A pattern ending in "*" (".ZB*") accepts a name
// whose text without its last character ends with the pattern without its "*"; any other
// pattern accepts a name that ends with it; letter case is ignored. No patterns: every file.
std::vector<std::string> GetAllFilePathsInSubDirsFromDir(const std::string& folder,
                                                         const std::vector<std::string>& patterns);

bool NameMatchesPattern(const std::string& name, const std::string& pattern);

bool FileExists(const std::string& path);
// Why `path` cannot be read as an input file ("file not found", "is a folder, not a file",
// "is a FIFO (named pipe), not a file", ...); empty when it is a regular file.
std::string InputFileProblem(const std::string& path);

struct TIoStatus;
// Renames a file, replacing `to` when it exists (atomic on one file system).
TIoStatus RenameFile(const std::string& from, const std::string& to);
// Writes `bytes` as the whole of `path`: first under a temporary name beside it, synced, then
// renamed over `path`, so that `path` is either the old file or the whole new one. Nothing is
// left under the temporary name on failure.
TIoStatus WriteWholeFile(const std::string& path, const std::string& bytes);
// Gives `to` the permission bits of `from`.
TIoStatus CopyPermissions(const std::string& from, const std::string& to);
// Whether this process may write the file: false for a file without write permission bits
// (even for the administrator), one it may not write, or one it cannot find.
bool FileWritable(const std::string& path);
// Removes a file; a file that does not exist is no error.
TIoStatus DeleteFile(const std::string& path);
std::string ExtractFileName(const std::string& path);
std::string ExtractFileDir(const std::string& path);
// The folder of `path` as a message names it: absolute, "." resolved.
std::string FolderForMessages(const std::string& path);
// Extension with its dot (".ZB1"), as written; empty when there is none.
std::string ExtractFileExt(const std::string& path);
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// An advisory lock on a file for the length of a run, so that two runs (two windows, or the
// window and the command line) never work on the same file at once. It never writes the file
// and goes with the object or the process.
class TRunLock {
public:
    TRunLock() = default;
    ~TRunLock();
    TRunLock(const TRunLock&) = delete;
    TRunLock& operator=(const TRunLock&) = delete;
    // False when another run holds the lock; true also where the file system has no locks.
    bool Take(const std::string& path);

private:
    int fd_ = -1;
};

} // namespace zebo
