#pragma once

#include "core/display/train_edits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TFileRec;
struct TSlotState;
class UserInterface;

inline constexpr uint8_t kMarkBit = 128; // byte 34 bit 7

// What every in-place edit needs of a file: a ZB3 file of version 2 that may be written. Empty
// when it has it, else the refusal (`notZB3` when it is no ZB3 file).
std::string EditRefusal(const TFileRec& f, const std::string& notZB3);
// A refusal shown as a message (timed: for 5 seconds), and a failure, which also goes to the
// errors list.
TEditResult RefuseEdit(UserInterface& ui, const std::string& text, bool timed = false);
TEditResult FailedEdit(TSlotState& s, UserInterface& ui, const std::string& text);

// In-place changes of the records in a slot's reading buffer. The edit changes records in the
// buffer; before the buffer is replaced (and at the end) the span of it that changed goes to
// the file as one write through the file's repair journal, so that `zebo-cli repair --undo`
// puts the old bytes back, and is read again and compared. One journal entry per buffer, never
// per record: the journal is rewritten whole at every entry.
class TRecordEditor {
public:
    TRecordEditor(TFileRec& f, std::string why);

    // The buffer as it stands is what the file holds (after a seek or a refill).
    void Snapshot();
    // Writes the bytes changed since the snapshot. False when the write failed or the bytes
    // read back differ: Error() then says which bytes of the file are not as intended, and the
    // buffer again holds what the file holds.
    bool Flush();
    // Flushes, then reads the next block of the slot's file into its buffer from BufPosn on.
    // False when the flush failed; otherwise the slot's NumRead tells whether records are left.
    bool NextBuffer(TSlotState& s, UserInterface& ui, int slot);

    bool Written() const { return written_; } // some bytes went to the file
    int64_t RecordsChanged() const { return recordsChanged_; }
    const std::string& Error() const { return error_; }

private:
    TFileRec& f_;
    std::string why_;
    std::vector<uint8_t> asRead_;
    int64_t pos_ = 0;
    bool written_ = false;
    int64_t recordsChanged_ = 0;
    std::string error_;
};

} // namespace zebo
