/*
 * Edits header fields of open data files in place: the deployment texts, the saved processing
 * endpoints and the logged minute range. Each edit reads the header bytes around the fields it
 * changes, patches them in a buffer and writes the buffer back through WriteHeaderBytes with a
 * short reason, so bytes outside the change go back unchanged. The button handlers walk slots 1 to
 * kMaxSlots, carry on past a failing file and list failures in ErrorsMemo. The minute edits end by
 * reopening the slots, so that the slots show the header as written.
 */
#include "core/filetools/header_edits.h"

#include "core/datafiles/file_rec.h"
#include "core/datafiles/header_io.h"
#include "core/datafiles/repair_journal.h"
#include "core/sdcard/upload_controls.h"
#include "core/shell/big_endian.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zebo {

namespace {

TFileRec& Slot(TSlotState& s, int n) {
    return s.Fs[static_cast<size_t>(n)];
}

// `text` in the header's single bytes, cut to `width` and padded with bytes 0.
void PutText(uint8_t* field, const std::string& text, size_t width) {
    // The text is turned into single bytes, then the field is zeroed and at most `width` bytes are
    // copied. "Bay" in a width of 8 becomes B, a, y and five bytes 0, while a text of 8 or more
    // bytes fills the field with no 0 after it.
    const std::string latin1 = Utf8ToLatin1(text);
    std::memset(field, 0, width);
    std::memcpy(field, latin1.data(), std::min(width, latin1.size()));
}

// Text that ParseWholeNumber does not accept becomes 0, so a depth box that holds no whole number
// writes 0 and is not refused.
int64_t IntegerOrZero(const std::string& text) {
    return ParseWholeNumber(text).value_or(0);
}

void Put32(uint8_t* p, int64_t v) {
    WriteBigEndian(std::span<uint8_t>(p, 4), 0, v, 4);
}

// Writes the logged range and the saved endpoints (bytes 256..263 and 272..279) as one write
// of bytes 256..279, so that they never disagree after a failure; 264..271 are written back as
// they are.
TIoStatus WriteMinutes(TBinaryFile& file, const std::string& path, int64_t first, int64_t last,
                       int64_t storedFirst, int64_t storedLast, const std::string& why) {
    // Bytes 264..271 are read with the rest, so that the single write puts them back as they were.
    std::array<uint8_t, 24> bytes{};
    size_t got = 0;
    TIoStatus io = file.ReadAt(256, bytes.data(), bytes.size(), got);
    // A short read counts as an error: writing the buffer then would put zeros over the bytes that
    // were not read.
    if (io.Ok() && got != bytes.size()) io = TIoStatus::FromErrno(EIO);
    if (!io.Ok()) return io;
    // Offsets in the buffer: 0 is byte 256 (first logged minute), 4 is 260 (last logged minute),
    // and 16 and 20 are 272 and 276 (saved endpoints).
    Put32(bytes.data(), first);
    Put32(bytes.data() + 4, last);
    Put32(bytes.data() + 16, storedFirst);
    Put32(bytes.data() + 20, storedLast);
    return WriteHeaderBytes(file, path, 256, bytes.data(), bytes.size(), why);
}

// Closes the slot and opens its file into it again, so that it shows the header as it is now.
void Reopen(TSlotState& s, UserInterface& ui, int n) {
    // The name is copied before CloseSlot, so the reopen does not depend on what closing leaves in
    // the slot's record.
    const std::string name = Slot(s, n).Name;
    CloseSlot(s, ui, n);
    OpenFileIntoSlot(s, ui, name, n);
}

} // namespace

bool WriteHeaderTexts(TShellState& s, TFileRec& f, const THeaderTexts& t) {
    bool ok = true;
    // A failure always turns `ok` false; a missing file is only kept out of the memo.
    const auto report = [&](const TIoStatus& io, const char* prefix) {
        if (io.Ok()) return;
        ok = false;
        // A file gone from under its slot is not listed.
        if (io.Code != ENOENT) s.ErrorsMemo.Add(prefix + io.Text);
    };

    // Bytes 13..63: the position texts, the depths and the location, as one block.
    if (t.Lat || t.Long || t.Depth || t.WaterDepth || t.Location) {
        // The 51 bytes cover header bytes 13..63. Reading them first keeps any field of the block
        // that `t` does not name. Offsets in the block: latitude 0, longitude 8, depth 16, water
        // depth 18, location 20 to the end.
        std::array<uint8_t, 51> block{};
        size_t got = 0;
        TIoStatus io = f.Infile.ReadAt(13, block.data(), block.size(), got);
        if (io.Ok() && got != block.size()) io = TIoStatus::FromErrno(EIO);
        if (io.Ok()) {
            if (t.Lat) PutText(block.data(), *t.Lat, 8);
            if (t.Long) PutText(block.data() + 8, *t.Long, 8);
            if (t.Depth) WriteBigEndian(block, 16, IntegerOrZero(*t.Depth), 2);
            if (t.WaterDepth) WriteBigEndian(block, 18, IntegerOrZero(*t.WaterDepth), 2);
            if (t.Location) PutText(block.data() + 20, *t.Location, 31);
            io = WriteHeaderBytes(f.Infile, f.Name, 13, block.data(), block.size(),
                                  "deployment texts");
        }
        report(io, "SaveTxt IO error ");
    }
    // The notes (bytes 211..255) and the time zone (280..282) are whole fields, so they are
    // written without being read first.
    if (t.Notes) {
        std::array<uint8_t, 45> notes{};
        PutText(notes.data(), *t.Notes, notes.size());
        report(WriteHeaderBytes(f.Infile, f.Name, 211, notes.data(), notes.size(), "notes"),
               "SaveTxt2 IO error ");
    }
    if (t.GMT) {
        std::array<uint8_t, 3> gmt{};
        PutText(gmt.data(), *t.GMT, gmt.size());
        report(WriteHeaderBytes(f.Infile, f.Name, 280, gmt.data(), gmt.size(), "time zone"),
               "SaveTxt2 IO error ");
    }
    return ok;
}

bool SaveTextBtnClick(TSlotState& s, UserInterface& ui, const THeaderTextBoxes& boxes) {
    // Slot 1 must be open because the boxes belong to file 1, yet the texts go into the file of
    // every open slot.
    if (!Slot(s, 1).Open) {
        ui.ShowTimedMessage(3'000, "No file open");
        return false;
    }
    // Every box is assigned, so every field is engaged and written: an empty box clears its text
    // field to bytes 0 and sets a depth to 0.
    THeaderTexts t;
    t.Lat = boxes.Lat1Edit;
    t.Long = boxes.Long1Edit;
    t.Depth = boxes.Depth1Edit;
    t.WaterDepth = boxes.WaterDepth1Edit;
    t.Location = boxes.Location1Edit;
    t.Notes = boxes.Notes1Edit;
    t.GMT = boxes.GMT1Edit;
    bool ok = true;
    for (int n = 1; n <= kMaxSlots; ++n)
        if (Slot(s, n).Open && !WriteHeaderTexts(s, Slot(s, n), t)) ok = false;
    return ok;
}

bool WriteSavedEndpoints(TShellState& s, TFileRec& f, int64_t first, int64_t last,
                         const std::string& prefix) {
    std::array<uint8_t, 8> stored{};
    Put32(stored.data(), first);
    Put32(stored.data() + 4, last);
    const TIoStatus io =
        WriteHeaderBytes(f.Infile, f.Name, 272, stored.data(), stored.size(), "saved endpoints");
    if (!io.Ok()) {
        // A file gone from under its slot is not listed.
        if (io.Code != ENOENT) s.ErrorsMemo.Add(prefix + io.Text);
        return false;
    }
    // The slot takes the new endpoints only after the write succeeded, so it never shows endpoints
    // that the file does not hold.
    f.StoredFirstProcessMin = first;
    f.StoredLastProcessMin = last;
    return true;
}

bool SaveEndPoints(TSlotState& s, UserInterface& ui) {
    if (!s.SelectionInForce) {
        ui.ShowTimedMessage(10'000, "No time selection exists at present");
        return false;
    }
    bool ok = true;
    for (int n = 1; n <= kMaxSlots; ++n) {
        TFileRec& f = Slot(s, n);
        if (!f.Open) continue;
        // The file must cover the whole selection. A file logged from minute 100 to 500 takes a
        // selection of 200..400, but not 50..300, since 100 > 50.
        if (f.FirstLoggedMin > s.RangeStartMin || f.LastLoggedMin < s.RangeEndMin) {
            ui.ShowTimedMessage(
                10'000, "Time range goes beyond time limits of this file. \r\nNo change made.");
            ok = false;
            continue;
        }
        if (!WriteSavedEndpoints(s, f, s.RangeStartMin, s.RangeEndMin, "SeveEndP IO error "))
            ok = false;
    }
    return ok;
}

bool SaveEndPointsBtnClick(TSlotState& s, UserInterface& ui) {
    return SaveEndPoints(s, ui);
}

bool DeleteSavedEndpointsClick(TSlotState& s, UserInterface& ui) {
    (void)ui;
    bool ok = true;
    for (int n = 1; n <= kMaxSlots; ++n) {
        TFileRec& f = Slot(s, n);
        if (!f.Open) continue;
        std::array<uint8_t, 24> bytes{};
        size_t got = 0;
        TIoStatus io = f.Infile.ReadAt(256, bytes.data(), bytes.size(), got);
        if (io.Ok() && got != bytes.size()) io = TIoStatus::FromErrno(EIO);
        if (io.Ok()) {
            // Bytes 256..263 (first and last logged minute) are copied over 272..279, so the saved
            // endpoints become the logged range in one write.
            std::memcpy(bytes.data() + 16, bytes.data(), 8);
            io = WriteHeaderBytes(f.Infile, f.Name, 256, bytes.data(), bytes.size(),
                                  "saved endpoints deleted");
        }
        if (io.Ok()) {
            f.StoredFirstProcessMin = f.FirstLoggedMin;
            f.StoredLastProcessMin = f.LastLoggedMin;
        } else {
            ok = false;
            if (io.Code != ENOENT) s.ErrorsMemo.Add("DeleteEndP IO error " + io.Text);
        }
    }
    // Refreshes the file labels after the slots have changed, whether or not every write
    // succeeded.
    UpdateFileLabels(s);
    return ok;
}

bool ChangeFileTimeBtnClick(TSlotState& s, UserInterface& ui, int64_t startMinute) {
    if (CountOpenFiles(s) == 0) return false;
    if (ui.Ask("The start time on the Read SD page will be applied to all Open files and the rest "
               "of their sets. OK?") != TAnswer::Yes)
        return false;
    const int64_t c = std::max<int64_t>(startMinute, 1);
    bool ok = true;
    const auto report = [&](const TIoStatus& io, const std::string& path) {
        if (io.Ok()) return;
        ok = false;
        s.ErrorsMemo.Add("ChangeTime IO error " + io.Text + " (" + ExtractFileName(path) + ")");
    };

    // The open files, through their slots.
    std::vector<std::string> done;
    // `done` holds every path already written, so a set member that is open in another slot is
    // written only once. `reopen` holds the slots to open again once all writes are done.
    std::vector<int> reopen;
    for (int n = 1; n <= kMaxSlots; ++n) {
        TFileRec& f = Slot(s, n);
        if (!f.Open) continue;
        // Each file keeps its length: logged 1000..2440 with c = 500 becomes 500..1940, and its
        // saved endpoints are set to the same 500..1940.
        const int64_t span = f.LastLoggedMin - f.FirstLoggedMin;
        report(WriteMinutes(f.Infile, f.Name, c, c + span, c, c + span, "start time"), f.Name);
        done.push_back(f.Name);
        reopen.push_back(n);
    }
    // The rest of each open file's set: the whole set keeps one start time.
    const std::vector<std::string> opened = done;
    // The loop walks a copy because `done` grows inside it, which would invalidate iterators over
    // `done` itself.
    for (const std::string& name : opened) {
        for (const char* ext : {".ZB1", ".ZB2", ".ZB3"}) {
            const std::string path = ChangeFileExt(name, ext);
            if (std::find(done.begin(), done.end(), path) != done.end() || !FileExists(path))
                continue;
            done.push_back(path);
            TBinaryFile file;
            TIoStatus io = file.Open(path, TBinaryFile::TMode::ReadWrite);
            if (io.Ok()) {
                // A set member that is not open is opened here and its own header is read, since
                // its span may differ from that of the open file.
                const THeaderReadResult h = ReadHeader(file, FileTypeFromPath(path));
                if (!h.Ok) {
                    ok = false;
                    s.ErrorsMemo.Add("ChangeTime: " + ExtractFileName(path) + ": " + h.Error);
                    continue;
                }
                const int64_t span = h.Header.LastLoggedMin() - h.Header.FirstLoggedMin();
                io = WriteMinutes(file, path, c, c + span, c, c + span, "start time");
            }
            report(io, path);
        }
    }
    // Slots are reopened only after every file of every set has been written, including when some
    // writes failed.
    for (int n : reopen) Reopen(s, ui, n);
    return ok;
}

bool AddMinsToStartBtnClick(TSlotState& s, UserInterface& ui, const std::string& minsToAddText) {
    if (CountOpenFiles(s) == 0) return false;
    const std::optional<int64_t> parsed = ParseWholeNumber(minsToAddText);
    if (!parsed) {
        ui.ShowTimedMessage(10'000, "The minutes to add must be a whole number");
        return false;
    }
    const int64_t a = *parsed;
    // No stored minute may go below minute 1: the amount that would take one there is refused
    // whole, so that the logged range and the endpoints keep moving together.
    int64_t lowest = INT64_MAX;
    for (int n = 1; n <= kMaxSlots; ++n) {
        const TFileRec& f = Slot(s, n);
        if (!f.Open) continue;
        lowest = std::min({lowest, f.FirstLoggedMin, f.LastLoggedMin, f.StoredFirstProcessMin,
                           f.StoredLastProcessMin});
    }
    // Example: a lowest minute of 30 with a = -40 gives -10, so the change is refused and 1 - 30 =
    // -29 is shown as the smallest amount allowed; a = -29 moves that minute to exactly 1.
    if (lowest + a < 1) {
        ui.ShowTimedMessage(10'000, "Cannot add " + std::to_string(a) +
                                        " minutes: the start would go before minute 1. The "
                                        "smallest amount allowed is " +
                                        std::to_string(1 - lowest));
        return false;
    }
    bool ok = true;
    for (int n = 1; n <= kMaxSlots; ++n) {
        TFileRec& f = Slot(s, n);
        if (!f.Open) continue;
        const TIoStatus io =
            WriteMinutes(f.Infile, f.Name, f.FirstLoggedMin + a, f.LastLoggedMin + a,
                         f.StoredFirstProcessMin + a, f.StoredLastProcessMin + a, "minutes added");
        if (!io.Ok()) {
            ok = false;
            s.ErrorsMemo.Add("AddMins IO error " + io.Text);
        }
        // Each slot is reopened even after a failed write, so it shows what the header now holds.
        Reopen(s, ui, n);
    }
    return ok;
}

} // namespace zebo
