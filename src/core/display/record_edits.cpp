#include "core/display/record_edits.h"

#include "core/datafiles/repair_journal.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <cstring>

namespace zebo {

std::string EditRefusal(const TFileRec& f, const std::string& notZB3) {
    if (!f.Open || f.FileType != ftZB3) return notZB3;
    // Files before version 2 keep quality and species elsewhere and their reader takes no mark
    // from byte 34, so no edit of them would be seen: every edit refuses them.
    if (f.ZB3version < 2) return kTooEarlyVersion;
    if (!f.Repairable || !FileWritable(f.Name))
        return f.ShortName + " is read-only: no change made";
    return {};
}

TEditResult RefuseEdit(UserInterface& ui, const std::string& text, bool timed) {
    TEditResult r;
    r.Status = TEditResult::esRefused;
    r.Message = text;
    if (timed)
        ui.ShowTimedMessage(5000, text);
    else
        ui.ShowMessage(text);
    return r;
}

TEditResult FailedEdit(TSlotState& s, UserInterface& ui, const std::string& text) {
    TEditResult r;
    r.Status = TEditResult::esFailed;
    r.Message = text;
    s.ErrorsMemo.Add(text);
    ui.ShowMessage(text);
    return r;
}

TRecordEditor::TRecordEditor(TFileRec& f, std::string why) : f_(f), why_(std::move(why)) {
    Snapshot();
}

void TRecordEditor::Snapshot() {
    const int n = std::clamp(f_.NumRead, 0, static_cast<int>(f_.FBuf.size()));
    asRead_.assign(f_.FBuf.begin(), f_.FBuf.begin() + n);
    pos_ = f_.BufFilePos;
}

bool TRecordEditor::Flush() {
    const int n = std::min(static_cast<int>(asRead_.size()), f_.NumRead);
    const uint8_t* now = f_.FBuf.data();
    int first = 0;
    while (first < n && now[first] == asRead_[static_cast<size_t>(first)]) ++first;
    if (first >= n) return true;
    int end = n;
    while (end > first && now[end - 1] == asRead_[static_cast<size_t>(end - 1)]) --end;
    const size_t count = static_cast<size_t>(end - first);
    const int64_t offset = pos_ + first;

    // The buffer is record-aligned: count the records that change, for the caller's summary.
    int64_t changed = 0;
    const int rec = std::max(f_.RecBytes, 1);
    for (int r = (first / rec) * rec; r < end; r += rec)
        if (std::memcmp(now + r, asRead_.data() + r, static_cast<size_t>(std::min(rec, n - r))) !=
            0)
            ++changed;

    const TIoStatus io = JournaledWrite(f_.Infile, f_.Name, offset, now + first, count, why_);
    std::vector<uint8_t> back(count);
    size_t got = 0;
    const TIoStatus reread = f_.Infile.ReadAt(offset, back.data(), count, got);
    const bool holdsNew =
        reread.Ok() && got == count && std::memcmp(back.data(), now + first, count) == 0;
    if (io.Ok() && holdsNew) {
        written_ = true;
        recordsChanged_ += changed;
        Snapshot();
        return true;
    }

    // Say which bytes of the file are not as the edit meant them to be.
    const bool holdsOld =
        reread.Ok() && got == count && std::memcmp(back.data(), asRead_.data() + first, count) == 0;
    const std::string from = std::to_string(offset);
    error_ = f_.ShortName + ": the edit could not be written";
    if (!io.Ok()) error_ += " (" + io.Text + ")";
    if (holdsOld) {
        error_ += ": the records from byte " + from + " on are unchanged";
    } else {
        int bad = 0;
        while (reread.Ok() && bad < static_cast<int>(got) &&
               (back[static_cast<size_t>(bad)] == now[first + bad] ||
                back[static_cast<size_t>(bad)] == asRead_[static_cast<size_t>(first + bad)]))
            ++bad;
        error_ += ": the record at byte " +
                  std::to_string(offset + bad - (offset + bad - f_.HeaderSize) % rec) +
                  " may hold neither its old nor its new bytes";
    }
    if (written_)
        error_ += "; records before byte " + from +
                  " were changed (zebo-cli repair --undo puts the old bytes back)";
    // The buffer goes back to what the file held when it was read, so that nothing later
    // takes the unwritten change for the file's.
    std::memcpy(f_.FBuf.data(), asRead_.data(), static_cast<size_t>(n));
    return false;
}

bool TRecordEditor::NextBuffer(TSlotState& s, UserInterface& ui, int slot) {
    if (!Flush()) return false;
    // The buffer is written here, never by the reader's own write-back.
    const bool writeBack = s.WriteBack;
    s.WriteBack = false;
    RefillBuffer(s, ui, slot);
    s.WriteBack = writeBack;
    Snapshot();
    return true;
}

} // namespace zebo
