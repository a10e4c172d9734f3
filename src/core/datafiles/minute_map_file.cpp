/*
 * Stores a data file's minute map as 8-byte little-endian offsets, in a file named after the data
 * file with an extension for its type. Writes go through a .part file that is renamed into place.
 * ValidateMapEntries checks the entries against the data file's geometry, and
 * TMinuteMapBuilder::Finish either writes the map or deletes it.
 */
#include "core/datafiles/minute_map_file.h"

#include "core/shell/file_system.h"

#include <cerrno>

namespace zebo {

std::string MapFileName(const std::string& dataPath, TFileType type) {
    switch (type) {
    case ftZB1:
        return ChangeFileExt(dataPath, ".z1m");
    case ftZB2:
        return ChangeFileExt(dataPath, ".z2m");
    case ftZB3:
        return ChangeFileExt(dataPath, ".z3m");
    default:
        return {};
    }
}

TIoStatus ReadMapFile(const std::string& mapPath, std::vector<int64_t>& entries) {
    entries.clear();
    TBinaryFile f;
    if (TIoStatus s = f.Open(mapPath, TBinaryFile::TMode::Read); !s.Ok()) return s;
    int64_t size = 0;
    if (TIoStatus s = f.Size(size); !s.Ok()) return s;
    // Trailing bytes short of a whole entry are ignored: a 20-byte file gives 2 entries read from
    // 16 bytes.
    const size_t count = static_cast<size_t>(size / 8);
    std::vector<uint8_t> bytes(count * 8);
    size_t got = 0;
    if (TIoStatus s = f.Read(bytes.data(), bytes.size(), got); !s.Ok()) return s;
    // A short read is reported as EIO, and entries stays empty rather than partly filled.
    if (got != bytes.size()) return TIoStatus::FromErrno(EIO);
    entries.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint64_t v = 0;
        for (int b = 7; b >= 0; --b) v = (v << 8) | bytes[i * 8 + static_cast<size_t>(b)];
        entries[i] = static_cast<int64_t>(v);
    }
    return {};
}

TIoStatus WriteMapFile(const std::string& mapPath, const std::vector<int64_t>& entries) {
    std::vector<uint8_t> bytes(entries.size() * 8);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto v = static_cast<uint64_t>(entries[i]);
        for (int b = 0; b < 8; ++b)
            bytes[i * 8 + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
    }
    // Writing to a side file and then renaming means a failed write leaves no partial map under
    // the real name.
    const std::string tmp = mapPath + ".part";
    {
        TBinaryFile f;
        if (TIoStatus s = f.Open(tmp, TBinaryFile::TMode::CreateOrTruncate); !s.Ok()) return s;
        TIoStatus s = f.Write(bytes.data(), bytes.size());
        if (s.Ok()) s = f.Close();
        if (!s.Ok()) {
            DeleteFile(tmp);
            return s;
        }
    }
    TIoStatus s = RenameFile(tmp, mapPath);
    if (!s.Ok()) DeleteFile(tmp);
    return s;
}

bool ValidateMapEntries(std::vector<int64_t>& entries, int64_t headerSize, int recBytes,
                        int64_t dataFileSize) {
    // A repeated last entry is dropped first: 360, 1360, 2360, 2360 becomes 360, 1360, 2360.
    if (entries.size() >= 3 && entries[entries.size() - 1] == entries[entries.size() - 2])
        entries.pop_back();
    if (entries.size() < 2 || recBytes <= 0) return false;
    if (entries[0] != headerSize) return false;
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i] <= entries[i - 1]) return false;
        // Each offset must lie on a record boundary counted from the header: with a 360-byte
        // header and 10-byte records, 1360 passes and 1365 fails.
        if ((entries[i] - headerSize) % recBytes != 0) return false;
    }
    // The last entry's whole record must fit inside the data file.
    return entries.back() + recBytes <= dataFileSize;
}

TIoStatus TMinuteMapBuilder::Finish(const std::string& dataPath, TFileType type,
                                    int64_t dataFileSize) const {
    const std::string mapPath = MapFileName(dataPath, type);
    if (mapPath.empty()) return {};
    // Only files above kMapFileThreshold that have entries keep a map; otherwise any existing map
    // file is deleted.
    if (dataFileSize > kMapFileThreshold && !entries_.empty())
        return WriteMapFile(mapPath, entries_);
    return DeleteFile(mapPath);
}

} // namespace zebo
