// Positioning a slot through its minute index, and the block I/O of the reader's buffer.
#include "core/datafiles/record_block.h"
#include "core/slots/minute_map.h"
#include "core/slots/record_reader.h"

#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace zebo {

namespace {

bool ValidSlot(int slot) {
    return slot >= 1 && slot <= kMaxSlots;
}

// The last minute (index entry) whose position the index knows: every minute of a mapped
// slot, only the first of an unmapped one (a failed mapping leaves entries that cannot be
// trusted).
int64_t LastKnownEntry(const TFileRec& f) {
    if (f.MinStarts.empty()) return 0;
    if (!f.Mapped) return 0;
    const int64_t last =
        std::min<int64_t>(f.MinStartsWritten - 1, static_cast<int64_t>(f.MinStarts.size()) - 1);
    return std::max<int64_t>(last, 0);
}

int64_t EntryPosition(const TFileRec& f, int64_t j) {
    if (j == 0 || f.MinStarts.empty()) return f.HeaderSize;
    return f.MinStarts[static_cast<size_t>(j)];
}

// The slot has nothing more to deliver: no current click, and the end as its record class.
void StopSlot(TFileRec& f) {
    f.InPlay = false;
    f.NRtypeN = rcEnd;
    f.NrClk.Ncyc = 0;
    f.NumRead = 0;
    f.BufPosn = 0;
    f.FBufAsReadValid = false;
}

void KeepBufferAsRead(const TSlotState& s, int slot, TFileRec& f) {
    f.FBufAsReadValid = false;
    if (!s.WriteBack || slot != 2) return;
    f.FBufAsRead.assign(f.FBuf.begin(), f.FBuf.begin() + f.NumRead);
    f.FBufAsReadValid = true;
}

// Writes bytes [from, to) of the buffer to their place in the file.
TIoStatus WriteBufferBytes(TFileRec& f, int from, int to) {
    return f.Infile.WriteAt(f.BufFilePos + from, f.FBuf.data() + from,
                            static_cast<size_t>(to - from));
}

} // namespace

void SeekSlot(TSlotState& s, UserInterface& ui, int slot, int64_t minute, int32_t tick) {
    if (!ValidSlot(slot)) return;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open) return;
    if (minute > f.LastLoggedMin) {
        f.InPlay = false;
        return;
    }
    if (minute > f.FirstLoggedMin && !f.Mapped) {
        MapSlot(s, ui, slot, s.RefreshMapFiles);
        // The data may end before the header said.
        if (minute > f.LastLoggedMin) {
            f.InPlay = false;
            return;
        }
    }

    // Start at the minute's record, or, where the index does not reach it, at the last minute
    // it knows, and read forward from there.
    const int64_t wanted = std::max<int64_t>(0, minute - f.FirstLoggedMin);
    const int64_t j = std::min(wanted, LastKnownEntry(f));
    const int64_t startMinute = f.FirstLoggedMin + j;
    const int64_t pos = EntryPosition(f, j);
    if (startMinute >= INT32_MAX || f.FBuf.size() < static_cast<size_t>(f.RecBytes)) {
        StopSlot(f);
        return;
    }
    f.BufFilePos = std::max<int64_t>(pos, 0);
    f.NumRead = 0;
    f.BufPosn = 0;
    const TIoStatus io = pos < 0 ? TIoStatus::FromErrno(EINVAL)
                                 : RefillRecordBuffer(f.Infile, f.FBuf, f.BufFilePos, f.NumRead, 0);
    if (!io.Ok()) {
        if (pos >= 0) s.ErrorsMemo.Add("MoveFilePos IO error " + io.Text);
        f.NumRead = 0;
        StopSlot(f);
        f.NrTime.FiveMuSec = 0;
        return;
    }
    KeepBufferAsRead(s, slot, f);
    if (f.NumRead < f.RecBytes) {
        StopSlot(f);
        return;
    }

    f.InPlay = true;
    f.NrTime.Mn = static_cast<int32_t>(startMinute);
    f.NRtypeN = rcMinute;
    s.ClickCounts.ClicksLastMinute = 0;
    f.lastReadTime = -2;
    f.oldParamX.fill(0);
    f.lastDegcYposn = 0;
    DecodeMinuteRecord(s, slot);
    f.BufPosn = f.RecBytes;

    const int64_t before = std::max(minute, f.FirstLoggedMin);
    const TRecTime target{static_cast<int32_t>(std::min<int64_t>(before, INT32_MAX)), tick};
    while (f.InPlay && TimeBefore(f.NrTime, target)) ReadNext(s, ui, slot);
    s.DisplayTimeErrors = -1;
}

void SeekAllSlots(TSlotState& s, UserInterface& ui, int64_t minute, int32_t tick) {
    for (int n = 1; n <= kMaxSlots; ++n) SeekSlot(s, ui, n, minute, tick);
}

void RefillBuffer(TSlotState& s, UserInterface& ui, int slot) {
    if (!ValidSlot(slot)) return;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (s.WriteBack && slot == 2) WriteBackBuffer(s, ui, slot);

    // Whatever is left unread (at most part of a record, when the reader asks) moves to the
    // front and the block is filled up behind it. Records never start inside the header (a
    // slot read before any seek).
    int consumed = std::clamp(f.BufPosn, 0, f.NumRead);
    if (f.BufFilePos + consumed < f.HeaderSize && consumed == f.NumRead) {
        f.BufFilePos = f.HeaderSize;
        f.NumRead = consumed = 0;
    }
    f.BufPosn = 0;
    f.FBufAsReadValid = false;
    const TIoStatus io = RefillRecordBuffer(f.Infile, f.FBuf, f.BufFilePos, f.NumRead, consumed);
    if (!io.Ok() && f.Infile.IsOpen()) s.ErrorsMemo.Add("ReadNext IO error " + io.Text);
    KeepBufferAsRead(s, slot, f);
    if (f.NumRead < f.RecBytes) {
        // No whole record is left: a partial record at the end of the file is never read.
        f.InPlay = false;
        f.NRtypeN = rcEnd;
        f.NrClk.Ncyc = 0;
    }
}

bool WriteBackBuffer(TSlotState& s, UserInterface& ui, int slot) {
    if (!ValidSlot(slot)) return false;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    const int n = std::min(f.NumRead, static_cast<int>(f.FBuf.size()));
    if (!f.Open || n <= 0) return true;

    TIoStatus io;
    if (f.FBufAsReadValid && f.FBufAsRead.size() == static_cast<size_t>(n)) {
        // Only the runs of bytes that differ from the buffer as read.
        const uint8_t* now = f.FBuf.data();
        uint8_t* read = f.FBufAsRead.data();
        for (int i = 0; i < n && io.Ok();) {
            if (now[i] == read[i]) {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < n && now[end] != read[end]) ++end;
            io = WriteBufferBytes(f, i, end);
            if (io.Ok()) std::memcpy(read + i, now + i, static_cast<size_t>(end - i));
            i = end;
        }
    } else {
        io = WriteBufferBytes(f, 0, n);
    }
    if (io.Ok()) return true;
    f.WriteBackFailed = true;
    s.ErrorsMemo.Add("WriteBack IO error " + io.Text);
    ui.ShowTimedMessage(5000, "Changes to " + f.ShortName + " could not be written: " + io.Text);
    return false;
}

} // namespace zebo
