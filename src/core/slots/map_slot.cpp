#include "core/slots/minute_map.h"

#include "core/datafiles/minute_map_file.h"
#include "core/slots/file_slots.h"
#include "core/slots/map_scan.h"
#include "core/slots/slot_repairs.h"

#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/shell/video_buttons.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace zebo {

namespace {

// A map file describes the data file as it is now only when its positions are those of
// minute records and the last is that of the end marker: a map left by an older version of the
// data file, or by an interrupted write, is not used.
bool LoadMapFile(TSlotState& s, TFileRec& f, const std::string& mapPath) {
    int64_t dataSize = 0;
    if (!f.Infile.Size(dataSize).Ok()) return false;
    // A map cannot hold more entries than the file has records (plus the surplus end entry).
    const int64_t mostEntries = (dataSize - f.HeaderSize) / f.RecBytes + 2;
    if (FileSizeOnDisk(mapPath, 0) / 8 > mostEntries) return false;

    std::vector<int64_t> entries;
    const TIoStatus io = ReadMapFile(mapPath, entries);
    if (!io.Ok()) {
        if (io.Code != ENOENT && MapDiagnostics(s)) s.ErrorsMemo.Add("WMinArr IO error " + io.Text);
        return false;
    }
    if (!ValidateMapEntries(entries, f.HeaderSize, f.RecBytes, dataSize)) return false;
    auto classAt = [&](int64_t pos) {
        std::array<uint8_t, 64> rec{};
        size_t got = 0;
        const bool ok =
            f.Infile.ReadAt(pos, rec.data(), static_cast<size_t>(f.RecBytes), got).Ok() &&
            got == static_cast<size_t>(f.RecBytes);
        return ok ? rec[static_cast<size_t>(f.RecBytes - 1)] : -1;
    };
    // The end marker, the last minute and up to eight minutes spread over the file are looked
    // at: a few reads, where checking every entry would read the whole index's records.
    const size_t minutes = entries.size() - 1;
    if (classAt(entries.back()) != 255 || classAt(entries[minutes - 1]) != 254) return false;
    const size_t step = std::max<size_t>(1, minutes / 8);
    for (size_t i = 0; i < minutes; i += step)
        if (classAt(entries[i]) != 254) return false;

    f.MinStartsWritten = static_cast<int>(entries.size()) - 1;
    entries.push_back(0);
    f.MinStarts = std::move(entries);
    return true;
}

// What the window shows while the scan runs, and its end.
void BeginScan(TSlotState& s, UserInterface& ui, int slot, int64_t fileSize) {
    if (!s.BatchRunning) s.FileControls.VideoButtonsEnabled = false;
    s.FileControls.HourglassCursor = true;
    ui.ProgressStart("... mapping File" + std::to_string(slot) + " ...", fileSize, 0);
}

void EndMapping(TSlotState& s, UserInterface& ui) {
    TFileControls& fc = s.FileControls;
    if (!s.BatchRunning) {
        fc.VideoButtonsEnabled = true;
        fc.OpenFileBtnEnabled = true;
        fc.OpenBtnCaption = OpenBtnCaption(s.OpenFileCount);
        fc.AppendBtnCaption = AppendBtnCaption(s.Slot1IsZB3);
    }
    UpdateFileLabels(s);
    s.Mapping = false;
    fc.HourglassCursor = false;
    ui.ProgressEnd("");
}

// An I/O error while the records are read or repaired ends the mapping; the slot stays
// unmapped and reading falls back on the index's first minute.
bool FailMapping(TSlotState& s, UserInterface& ui, TFileRec& f, const TIoStatus& io) {
    s.ErrorsMemo.Add("MapSlot IO error " + io.Text);
    ui.ShowMessage("Error mapping " + f.ShortName + ": " + io.Text);
    f.Mapped = false;
    f.MinStartsWritten = 0;
    if (!f.MinStarts.empty()) f.MinStarts[0] = f.HeaderSize;
    EndMapping(s, ui);
    return false;
}

// What a file without its end marker lost, in a user's words: the minutes the header counts
// beyond the last one found, and a part record at the end.
std::string EndDamageText(const TSlotState& s, const TFileRec& f, const TMapScan& scan,
                          int64_t size) {
    const int64_t lastFound = f.FirstLoggedMin + std::max(f.MinStartsWritten, 1) - 1;
    const int64_t missing = f.LastLoggedMin - lastFound;
    std::string text =
        missing > 0
            ? "file ends early: " + std::to_string(missing) + " minutes missing after " +
                  MinuteDateText(lastFound, s.Format)
            : "file ends without its end marker after " + MinuteDateText(lastFound, s.Format);
    const int64_t part = size - scan.EndOfRecords;
    if (part > 0) text += " (and " + std::to_string(part) + " bytes of a part record)";
    return text;
}

// The scan path: the records read into the index, the end repaired, the map file written and
// the header corrected.
bool ScanSlot(TSlotState& s, UserInterface& ui, int slot, const std::string& mapPath) {
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    int64_t size = 0;
    f.Infile.Size(size);
    BeginScan(s, ui, slot, size);
    TMapScan scan;
    if (TIoStatus io = ScanMinuteIndex(s, ui, slot, scan); !io.Ok())
        return FailMapping(s, ui, f, io);
    if (!scan.MetEnd) {
        // The end marker goes after the last whole record, and the file is scanned again. A
        // file that is only read keeps its index in memory, which ends where the records do.
        if (TIoStatus io = RepairEndMarker(s, ui, f, EndDamageText(s, f, scan, size)); !io.Ok())
            return FailMapping(s, ui, f, io);
        if (f.Repairable) {
            if (TIoStatus io = ScanMinuteIndex(s, ui, slot, scan); !io.Ok())
                return FailMapping(s, ui, f, io);
        }
    }

    f.Infile.Size(size);
    if (scan.MetEnd && size > kMapFileThreshold && !mapPath.empty()) {
        const std::vector<int64_t> entries(f.MinStarts.begin(),
                                           f.MinStarts.begin() + f.MinStartsWritten + 1);
        const TIoStatus io = WriteMapFile(mapPath, entries);
        if (!io.Ok() && io.Code != ENOENT && MapDiagnostics(s))
            s.ErrorsMemo.Add("WMinArr2 IO error " + io.Text);
    }
    CorrectHeaderFromScan(s, ui, f, scan);
    return true;
}

} // namespace

bool MapSlot(TSlotState& s, UserInterface& ui, int slot, bool force) {
    if (slot < 1 || slot > kMaxSlots) return false;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open || !f.Infile.IsOpen()) return false;
    s.Mapping = true;
    const std::string mapPath = MapFileName(f.Name, f.FileType); // empty: no map file

    // The mapping reads through the slot's buffer; a reader that goes on without seeking
    // continues from where it was.
    const int64_t resumeAt = f.BufFilePos + std::clamp(f.BufPosn, 0, f.NumRead);

    bool scanned = false;
    if (force || f.Header.nLoggingMins() <= 0 || mapPath.empty() || !LoadMapFile(s, f, mapPath)) {
        scanned = true;
        const bool ok = ScanSlot(s, ui, slot, mapPath);
        ReportRepairs(s, ui, f);
        if (!ok) {
            f.BufFilePos = resumeAt;
            f.BufPosn = f.NumRead = 0;
            f.FBufAsReadValid = false;
            return false;
        }
    }
    f.BufFilePos = resumeAt;
    f.BufPosn = f.NumRead = 0;
    f.FBufAsReadValid = false;
    f.Mapped = true;
    EndMapping(s, ui);
    return scanned;
}

} // namespace zebo
