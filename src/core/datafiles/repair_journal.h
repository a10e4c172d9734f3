#pragma once

#include "core/shell/binary_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// Repairs of a data file can be undone: before a repair writes into the file, the bytes it will
// replace (and the file's size, for bytes it adds at the end) go to the file's repair journal
// NAME.repair beside it, which is rewritten whole under a temporary name and synced, so that it
// holds every repair or none of the one that failed. `zebo-cli repair --undo NAME` puts the
// bytes back, newest first.
std::string RepairJournalPath(const std::string& dataPath);

// One write of a repair, as the journal keeps it.
struct TRepairWrite {
    int64_t Offset = 0;
    int64_t SizeBefore = 0; // the file's size before the write
    int64_t SizeAfter = 0;
    std::vector<uint8_t> Old; // the bytes replaced (those below SizeBefore)
    std::vector<uint8_t> New; // the bytes written
    std::string Why;
};

// Writes `count` bytes at `offset` of the open data file `dataPath`, after the journal holds
// the bytes they replace. Nothing is written when the journal cannot be. Writes that change
// nothing are not made and not journaled.
TIoStatus JournaledWrite(TBinaryFile& file, const std::string& dataPath, int64_t offset,
                         const void* bytes, size_t count, const std::string& why);

// Writes `count` bytes at `offset` of an open data file: journaled first (so that
// `zebo-cli repair --undo` can put them back), then read back and compared. A failed or
// unconfirmed write is an error status.
TIoStatus WriteHeaderBytes(TBinaryFile& file, const std::string& path, int64_t offset,
                           const void* bytes, size_t count, const std::string& why);

// The writes of a journal's text, oldest first; false with the line that cannot be read.
bool ParseRepairJournal(const std::string& text, std::vector<TRepairWrite>& writes,
                        std::string& error);

struct TUndoResult {
    bool Ok = false;
    int Writes = 0; // the writes undone
    std::string Message;
};
// Puts back the bytes of every repair of `dataPath`, newest first, when the file is as the
// last repair left it, then renames the journal to NAME.repair.undone. The file is not touched
// when the journal cannot be read or the file has changed since.
TUndoResult UndoRepairs(const std::string& dataPath);

} // namespace zebo
