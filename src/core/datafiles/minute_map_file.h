#pragma once

#include "core/datafiles/file_format.h"

#include "core/shell/binary_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// A minute map file keeps a data file's minute index on disk: the byte position of every
// minute record in file order, then the position of the end marker, as 64-bit little-endian
// integers with no header. Only files larger than this many bytes get one; smaller files are
// quick to scan.
inline constexpr int64_t kMapFileThreshold = 12'000'000;

// ".z1m", ".z2m" or ".z3m" in place of the data file's extension; empty for other types.
std::string MapFileName(const std::string& dataPath, TFileType type);

TIoStatus ReadMapFile(const std::string& mapPath, std::vector<int64_t>& entries);

// Writes the entries to a new file beside the map, then renames it over the map, so that an
// interrupted write never leaves a half-written map behind.
TIoStatus WriteMapFile(const std::string& mapPath, const std::vector<int64_t>& entries);

// Whether a map can be trusted for the data file as it is now: at least the end entry, entry 0
// at the header, positions strictly increasing on record boundaries, and the last (the end
// marker) inside the file. A surplus copy of the end entry (left by writers that record the
// end twice) is removed first. A stale map (from an older version of the data file, or an
// interrupted write) fails, and the caller scans instead.
bool ValidateMapEntries(std::vector<int64_t>& entries, int64_t headerSize, int recBytes,
                        int64_t dataFileSize);

// Collects the minute positions while a data file is written, and writes or removes the map
// file when the data file is finished.
class TMinuteMapBuilder {
public:
    void Reset() { entries_.clear(); }
    void AddMinute(int64_t position) { entries_.push_back(position); }
    void AddEnd(int64_t position) { entries_.push_back(position); }
    const std::vector<int64_t>& Entries() const { return entries_; }
    int MinuteCount() const { return entries_.empty() ? 0 : static_cast<int>(entries_.size()) - 1; }

    // A data file above the threshold gets its map written; a smaller one has any old map of
    // the same name removed, since it would no longer describe the file.
    TIoStatus Finish(const std::string& dataPath, TFileType type, int64_t dataFileSize) const;

private:
    std::vector<int64_t> entries_;
};

} // namespace zebo
