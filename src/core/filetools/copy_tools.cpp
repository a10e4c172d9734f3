// The time-period copy ("PART") and the edit copies ("EDIT"): new data files made of the
// header and whole records of existing ones, without decoding a record.
#include "core/filetools/copy_tools.h"

#include "core/filetools/copy_output.h"

#include "core/datafiles/minute_map_file.h"
#include "core/display/display_session.h"
#include "core/shell/big_endian.h"
#include "core/shell/file_system.h"
#include "core/shell/system_critical_scope.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/minute_map.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace zebo {

namespace {

// The block size for time-period copies; each block is followed by a stop poll, so smaller blocks
// let STOP take effect sooner.
constexpr size_t kShortCopyBlock = 10'000;
constexpr size_t kEditCopyBlock = 65'536;

// Carries the session and the UI through the void* context that CopyFileBytes passes to GoOn.
struct TStopPoll {
    TDisplaySession* s;
    UserInterface* ui;
};

// Pumps window messages so that a STOP click can arrive during a long copy. The stop is recorded
// in the session's StopFlag, which stays set, so the caller's loops also see it.
bool GoOn(void* context) {
    auto* p = static_cast<TStopPoll*>(context);
    p->ui->ProcessMessages();
    if (p->ui->StopRequested()) p->s->StopFlag = true;
    return !p->s->StopFlag;
}

void LogIoError(TDisplaySession& s, const char* prefix, const TIoStatus& io) {
    // A file that is not there says so itself; other errors are listed.
    if (io.Code != ENOENT) s.ErrorsMemo.Add(prefix + io.Text);
}

// One slot's copy, prepared before any file is written.
struct TPartCopy {
    // The source slot; its header, record size and file type are read again when the copy is
    // written.
    int Slot = 0;
    std::string Name;
    // StartPos..EndPos is the byte range of whole minute records copied from the source, with the
    // header excluded.
    int64_t StartPos = 0;
    int64_t EndPos = 0; // the minute record after the range, or the end marker
    int64_t FirstMin = 0;
    int64_t LastMin = 0;
    // Minute start offsets as they will lie in the new file. The last entry is where the end
    // marker is written.
    std::vector<int64_t> MapEntries;
};

// What failed while a copy was written: how the operation goes on.
enum class TWriteOutcome { Done, Failed, Stopped };

TWriteOutcome WritePartCopy(TDisplaySession& s, UserInterface& ui, TCopyOutput& out,
                            const TPartCopy& p, TCopyRunResult& r) {
    // The header is copied from offset 0 of the source and its span fields are patched, so the
    // copy's header describes only the copied minutes.
    TFileRec& f = s.Fs[static_cast<size_t>(p.Slot)];
    std::vector<uint8_t> header(static_cast<size_t>(f.HeaderSize));
    size_t got = 0;
    TIoStatus io = f.Infile.ReadAt(0, header.data(), header.size(), got);
    if (io.Ok() && got != header.size()) io = TIoStatus::FromErrno(EIO);
    if (io.Ok()) {
        PutBE32(header.data() + 256, static_cast<uint32_t>(p.FirstMin));
        PutBE32(header.data() + 272, static_cast<uint32_t>(p.FirstMin));
        PutBE32(header.data() + 260, static_cast<uint32_t>(p.LastMin));
        PutBE32(header.data() + 276, static_cast<uint32_t>(p.LastMin));
        PutBE32(header.data() + 128, 0);
        // The flag is set only for a ZB3 copy that is narrower than its source at either end; a
        // copy of the full span keeps the source's value.
        if (f.FileType == ftZB3 && (p.FirstMin > f.FirstLoggedMin || p.LastMin < f.LastLoggedMin))
            header[5] = 1;
        io = out.Write(header.data(), header.size());
    }
    bool stopped = false, readFailed = false;
    TStopPoll poll{&s, &ui};
    if (io.Ok())
        io = CopyFileBytes(f.Infile, p.StartPos, p.EndPos - p.StartPos, out, kShortCopyBlock, &GoOn,
                           &poll, stopped, readFailed);
    // A stopped copy is returned without Abandon; the caller's TCopyOutput drops the temporary
    // file when it goes out of scope.
    if (io.Ok() && stopped) return TWriteOutcome::Stopped;
    if (io.Ok()) {
        // The end marker is two records of 0xFF bytes, placed after the last copied minute and at
        // the offset given by the last map entry.
        const std::vector<uint8_t> marker(static_cast<size_t>(2 * f.RecBytes), 255);
        io = out.Write(marker.data(), marker.size());
    }
    // Stale maps of an older file of this name would describe the wrong records.
    if (io.Ok()) io = DeleteFile(MapFileName(p.Name, f.FileType));
    // The old map is deleted before the rename, so the new file never sits under its final name
    // beside a map of the file it replaced.
    if (io.Ok()) io = out.Commit();
    if (io.Ok()) return TWriteOutcome::Done;
    // A full disk or a failed write leaves no short copy: it is dropped and reported.
    out.Abandon();
    LogIoError(s, "ShortCopy IO error ", io);
    r.Why = p.Name + ": " + io.Text;
    if (DiskFull(io)) ui.ShowMessage("Error: drive is full");
    ui.ShowTimedMessage(10'000, "Copy not made: " + ExtractFileName(p.Name) + "  " + io.Text);
    return TWriteOutcome::Failed;
}

// The positions and name of slot `n`'s copy; false (with the message) when the range is not
// inside the file.
bool PreparePartCopy(TDisplaySession& s, UserInterface& ui, int n, TPartCopy& p) {
    // The minute index MinStarts comes from mapping, so an unmapped slot is mapped first.
    TFileRec& f = s.Fs[static_cast<size_t>(n)];
    if (!f.Mapped) MapSlot(s, ui, n, s.RefreshMapFiles);
    p.Slot = n;
    // Example: with FirstLoggedMin 1000 and a range of 1010..1019, startIndex is 10.
    const int64_t startIndex = s.RangeStartMin - f.FirstLoggedMin;
    // A range that runs outside the file has no place in its minute index: the copy is refused.
    if (s.RangeStartMin > s.RangeEndMin || s.RangeStartMin < f.FirstLoggedMin ||
        s.RangeEndMin > f.LastLoggedMin || startIndex >= f.MinStartsWritten ||
        startIndex + 1 >= static_cast<int64_t>(f.MinStarts.size())) {
        ui.ShowTimedMessage(10'000, "No copy of " + f.ShortName + ": the time period " +
                                        MinuteDateText(s.RangeStartMin, s.Format) + " to " +
                                        MinuteDateText(s.RangeEndMin, s.Format) +
                                        " is not inside the file, which runs from " +
                                        MinuteDateText(f.FirstLoggedMin, s.Format) + " to " +
                                        MinuteDateText(f.LastLoggedMin, s.Format));
        return false;
    }
    // Continuing the example, endIndex is min(20, MinStartsWritten, size−1). The checks above keep
    // every term at least startIndex+1, so at least one minute is always copied.
    const int64_t endIndex =
        std::min({s.RangeEndMin - f.FirstLoggedMin + 1, int64_t{f.MinStartsWritten},
                  static_cast<int64_t>(f.MinStarts.size()) - 1});
    p.StartPos = f.MinStarts[static_cast<size_t>(startIndex)];
    // The range's last minute is copied whole, up to the record that follows it.
    p.EndPos = f.MinStarts[static_cast<size_t>(endIndex)];
    p.FirstMin = s.RangeStartMin;
    // When MinStartsWritten or the index size caps endIndex, the last minute stored in the header
    // shrinks with it. In the example it is 1000+20−1 = 1019.
    p.LastMin = f.FirstLoggedMin + endIndex - 1;
    // The name uses the requested length of the period, even when the copied span was capped.
    p.Name = PartCopyName(f.Name, s.RangeEndMin - s.RangeStartMin + 1);
    // The loop runs from startIndex to endIndex inclusive, 11 entries in the example. The first
    // entry is HeaderSize, because the copied records begin right after the header.
    for (int64_t k = startIndex; k <= endIndex; ++k)
        p.MapEntries.push_back(f.MinStarts[static_cast<size_t>(k)] - p.StartPos + f.HeaderSize);
    return true;
}

} // namespace

std::string PartCopyName(const std::string& sourcePath, int64_t minutes) {
    const std::string ext = ExtractFileExt(sourcePath);
    // The last four characters are taken as the extension and dropped; min keeps a path shorter
    // than four characters from underflowing.
    const std::string stem =
        sourcePath.substr(0, sourcePath.size() - std::min<size_t>(sourcePath.size(), 4));
    return stem + " PART " + DurationText(minutes) + ext;
}

std::string EditCopyName(const std::string& sourcePath) {
    return ChangeFileExt(sourcePath, " EDIT" + ExtractFileExt(sourcePath));
}

bool MayReplace(UserInterface& ui, const std::string& path) {
    if (!FileExists(path)) return true;
    return ui.Ask(ExtractFileName(path) + " already exists.  Replace it?") == TAnswer::Yes;
}

TCopyRunResult ShortCopyBtnClick(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c,
                                 TCopyCaller caller, const std::string& slot1Path) {
    TCopyRunResult r;
    // Only the button's own click clears StopFlag. When a batch tool calls this function for each
    // file, a STOP given during an earlier file still ends this one.
    if (caller == TCopyCaller::ShortCopyBtn) s.StopFlag = false;
    s.Filters.BigLblCaption = "Creating copy file";
    c.ShortCopyBtnCaption = "wait";
    // All slots are checked before anything is written, so refused slots are counted before the
    // user is asked about any replacement.
    std::vector<TPartCopy> copies;
    for (int n = 1; n <= kMaxSlots; ++n) {
        if (!s.Fs[static_cast<size_t>(n)].Open) continue;
        TPartCopy p;
        if (!PreparePartCopy(s, ui, n, p)) {
            ++r.Failed;
            r.Why = s.Fs[static_cast<size_t>(n)].ShortName + ": the time period is not inside it";
            continue;
        }
        if (n == 1 && !slot1Path.empty()) p.Name = slot1Path;
        // A copy never replaces its own source.
        std::error_code ec;
        // With an error_code, equivalent returns false when either path is missing, so a copy name
        // that does not exist yet passes this check.
        if (std::filesystem::equivalent(p.Name, s.Fs[static_cast<size_t>(n)].Name, ec)) {
            ui.ShowTimedMessage(10'000, "A copy cannot replace its own file: " + p.Name);
            ++r.Failed;
            r.Why = p.Name + ": the copy would replace its own file";
            continue;
        }
        copies.push_back(std::move(p));
    }
    std::string slot1Copy;
    for (const TPartCopy& p : copies) {
        // An existing file of that name is the user's: replaced only when they say so.
        if (!MayReplace(ui, p.Name)) {
            ++r.Declined;
            continue;
        }
        TCopyOutput out;
        // A failure to create any copy ends the whole run, including slots not yet written.
        const TIoStatus io = out.Create(p.Name);
        if (!io.Ok()) {
            LogIoError(s, "ShortCopy IO error ", io);
            ui.ShowTimedMessage(60'000, "Failed to create copy file ");
            r.Why = p.Name + ": " + io.Text;
            r.Ended = true;
            break;
        }
        const TWriteOutcome w = WritePartCopy(s, ui, out, p, r);
        // Breaking here leaves out to its destructor, which deletes the partly written temporary
        // file.
        if (w == TWriteOutcome::Stopped) {
            r.Stopped = true;
            break;
        }
        if (w == TWriteOutcome::Failed) {
            r.Ended = true;
            break;
        }
        TMinuteMapBuilder map;
        // Every entry but the last marks a minute start; the last marks the end marker.
        for (size_t k = 0; k + 1 < p.MapEntries.size(); ++k) map.AddMinute(p.MapEntries[k]);
        map.AddEnd(p.MapEntries.back());
        const int64_t size = FileSizeOnDisk(p.Name, 0);
        // The map is a cache: a copy whose map cannot be written is mapped when it is opened.
        map.Finish(p.Name, s.Fs[static_cast<size_t>(p.Slot)].FileType, size);
        r.Made.push_back(p.Name);
        if (p.Slot == 1) slot1Copy = p.Name;
        // Auto crop calls this once per file, so the per-copy message is left out for that caller.
        if (caller != TCopyCaller::AutoCropBtn)
            ui.ShowTimedMessage(1'500, ExtractFileName(p.Name) + " saved.  Size " +
                                           ThousandsText(size / 1024) + "k");
    }
    c.ShortCopyBtnCaption = "Copy selected time period into new file(s)";
    // Slot 1's copy is offered as the next file to open, except during Crop sync, which makes many
    // copies one after another.
    if (!slot1Copy.empty() && caller != TCopyCaller::SameTimeSpanCopiesBtn)
        s.FileControls.OpenDialogFileName = slot1Copy;
    s.Filters.BigLblCaption.clear();
    return r;
}

TCopyRunResult CreateEditCopiesBtnClick(TDisplaySession& s, UserInterface& ui,
                                        TCopyToolControls& c) {
    const std::vector<std::string> paths = ui.ChooseOpenFiles(
        "Select ZB3 files to duplicate", "ZB3 files (*.ZB3)", true, s.PCDataFolder);
    // An empty selection counts as the operation ending, with no file attempted.
    if (paths.empty()) {
        ui.ShowTimedMessage(2'000, "No Files selected");
        TCopyRunResult r;
        r.Ended = true;
        r.Why = "no files selected";
        return r;
    }
    return CreateEditCopies(s, ui, c, paths);
}

TCopyRunResult CreateEditCopies(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c,
                                const std::vector<std::string>& paths) {
    TCopyRunResult r;
    TSystemCriticalScope awake(ui);
    s.FileControls.VideoButtonsEnabled = false;
    // No slot stays open while the copies are written.
    CloseAllSlots(s, ui);
    s.BatchRunning = true;
    s.FileControls.HourglassCursor = true;
    const size_t n = paths.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& path = paths[i];
        // The extension check ignores case, so ".zb3" is accepted as well.
        if (AsciiUpper(ExtractFileExt(path)) != ".ZB3") {
            ui.ShowTimedMessage(5'000, "Not a ZB3 file: " + path);
            ++r.Failed;
            r.Why = path + ": not a ZB3 file";
            continue;
        }
        c.CreateEditCopiesBtnCaption =
            "Copying " + std::to_string(i + 1) + " of " + std::to_string(n);
        // The stop is polled before each file as well as after each block, so STOP between files
        // ends the batch before the next replacement question.
        ui.ProcessMessages();
        if (ui.StopRequested()) s.StopFlag = true;
        if (s.StopFlag) {
            r.Stopped = true;
            break;
        }
        const std::string target = EditCopyName(path);
        if (!MayReplace(ui, target)) {
            ++r.Declined;
            continue;
        }
        TBinaryFile in;
        TIoStatus io = in.Open(path, TBinaryFile::TMode::Read);
        int64_t size = 0;
        if (io.Ok()) io = in.Size(size);
        TCopyOutput out;
        if (io.Ok()) io = out.Create(target);
        bool stopped = false, readFailed = false;
        TStopPoll poll{&s, &ui};
        if (io.Ok())
            io = CopyFileBytes(in, 0, size, out, kEditCopyBlock, &GoOn, &poll, stopped, readFailed);
        // The temporary copy of a stopped file is deleted when out goes out of scope at the break.
        if (io.Ok() && stopped) {
            r.Stopped = true;
            break;
        }
        // The old copy's map would describe an older file: it goes, and opening maps afresh.
        if (io.Ok()) io = DeleteFile(MapFileName(target, ftZB3));
        if (io.Ok()) io = out.Commit();
        // Unlike the time-period copy, a failed edit copy is counted and the batch continues with
        // the next file.
        if (!io.Ok()) {
            out.Abandon();
            LogIoError(s, "EditCopy IO error ", io);
            if (DiskFull(io)) ui.ShowMessage("Error: drive is full");
            ui.ShowTimedMessage(5'000, "Edit copy not made: " + target + "  " + io.Text);
            ++r.Failed;
            r.Why = target + ": " + io.Text;
            continue;
        }
        r.Made.push_back(target);
    }
    // StopFlag is cleared so that a stop ending this batch does not carry over into the next
    // operation.
    s.StopFlag = false;
    c.CreateEditCopiesBtnCaption = "Create edit copies";
    s.FileControls.VideoButtonsEnabled = true;
    s.BatchRunning = false;
    UpdateFileLabels(s);
    s.FileControls.HourglassCursor = false;
    s.Filters.BigLblCaption =
        r.Stopped ? "Edit copies stopped" : "Edit copies Zebo created            ";
    return r;
}

} // namespace zebo
