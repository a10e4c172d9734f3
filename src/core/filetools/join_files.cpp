// Joining ZB3 files: the records of several files of one deployment in one file.
#include "core/filetools/join_files.h"

#include "core/filetools/copy_output.h"

#include "core/datafiles/file_format.h"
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

// Each read in AppendRecords asks for this many records, e.g. 40,960 bytes at 10-byte records; a
// read that returns less marks the end of the file.
constexpr size_t kRecordsPerBlock = 4096;

// One input file, filled by OpenInput: the header bytes read from it, where its records begin, and
// its record length.
struct TJoinInput {
    TBinaryFile File;
    std::vector<uint8_t> Header; // the first 360 bytes, or the whole header of the first file
    int HeaderSize = kZB1HeaderSize;
    int RecBytes = kFallbackRecBytes;
};

// Reads the first kZB1HeaderSize bytes, then takes the record length from byte 1 and the header
// length from byte 0 times 10, never less than kZB1HeaderSize. Only with `wholeHeader` is a longer
// header read again in full. Other inputs keep just the first bytes, but their HeaderSize still
// says where their records begin.
TIoStatus OpenInput(const std::string& path, TJoinInput& in, bool wholeHeader) {
    TIoStatus io = in.File.Open(path, TBinaryFile::TMode::Read);
    if (!io.Ok()) return io;
    in.Header.assign(kZB1HeaderSize, 0);
    size_t got = 0;
    io = in.File.ReadAt(0, in.Header.data(), in.Header.size(), got);
    // A file shorter than the header reads short, and that counts as an EIO failure rather than a
    // header padded with zeros.
    if (io.Ok() && got != in.Header.size()) io = TIoStatus::FromErrno(EIO);
    if (!io.Ok()) return io;
    // Byte 1 of 25 gives 25-byte records; 5 or 60 falls back to kFallbackRecBytes.
    in.RecBytes = in.Header[1] >= 10 && in.Header[1] <= 50 ? in.Header[1] : kFallbackRecBytes;
    in.HeaderSize = std::max(kZB1HeaderSize, 10 * in.Header[0]);
    // No format has a longer header; such a byte 0 is damage, not a header to copy.
    if (in.HeaderSize > kMaxHeaderSize) return TIoStatus{EINVAL, "header length byte out of range"};
    // The first file's whole header is what the joined file starts with, so only that file needs
    // it all.
    if (wholeHeader && in.HeaderSize > kZB1HeaderSize) {
        in.Header.assign(static_cast<size_t>(in.HeaderSize), 0);
        io = in.File.ReadAt(0, in.Header.data(), in.Header.size(), got);
        if (io.Ok() && got != in.Header.size()) io = TIoStatus::FromErrno(EIO);
    }
    return io;
}

// Appends the records of `in` to `out` from its header's end up to its first end record (or
// its last whole record), counting its minute records.
TIoStatus AppendRecords(TJoinInput& in, TCopyOutput& out, int64_t& minutes) {
    // Each block is scanned record by record, using each record's last byte as its class. Minute
    // records are counted, and the block is written up to, but not including, the first end
    // record.
    const size_t r = static_cast<size_t>(in.RecBytes);
    std::vector<uint8_t> buf(r * kRecordsPerBlock);
    int64_t pos = in.HeaderSize;
    for (;;) {
        size_t got = 0;
        TIoStatus io = in.File.ReadAt(pos, buf.data(), buf.size(), got);
        if (!io.Ok()) return io;
        // The buffer holds a whole number of records, so a trailing part record can only come from
        // the file's end; it is not written.
        const size_t whole = got / r * r;
        size_t keep = 0;
        bool end = false;
        for (; keep < whole; keep += r) {
            const uint8_t cls = buf[keep + r - 1];
            if (cls == rcEnd) {
                end = true;
                break;
            }
            if (cls == rcMinute) ++minutes;
        }
        if (keep > 0) {
            io = out.Write(buf.data(), keep);
            if (!io.Ok()) return io;
        }
        // Either an end record or a short read ends this file; otherwise the next block starts
        // where this one stopped.
        if (end || got < buf.size()) return TIoStatus::Success();
        pos += static_cast<int64_t>(got);
    }
}

// `equivalent` reports an error when either path does not exist, e.g. an output not yet made; that
// counts as not the same file.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace

// "a.ZB3" gives "a.ZB3.before-join".
std::string JoinBackupName(const std::string& path) {
    return path + ".before-join";
}

// The header is written first as it stands and rewritten at the end with totals. Clicks and
// logging minutes are summed from each file's header; minute records are counted from the records
// themselves.
TJoinResult JoinZB3Files(TDisplaySession& s, UserInterface& ui, const std::string& firstPath,
                         const std::vector<std::string>& others, const std::string& outPath) {
    TJoinResult r;
    TJoinInput first;
    TIoStatus io = OpenInput(firstPath, first, true);
    if (!io.Ok()) {
        r.Why = firstPath + ": " + io.Text;
        return r;
    }
    TCopyOutput out;
    io = out.Create(outPath);
    if (!io.Ok()) {
        r.Why = outPath + ": " + io.Text;
        ui.ShowTimedMessage(10'000, "Join not made: " + r.Why);
        return r;
    }
    THeader h;
    std::copy(first.Header.begin(), first.Header.end(), h.Bytes.begin());
    int64_t totalClicks = h.nZB1Clks();
    int64_t loggingMins = h.nLoggingMins();
    int64_t minutes = 0;
    io = out.Write(first.Header.data(), first.Header.size());
    if (io.Ok()) io = AppendRecords(first, out, minutes);
    const size_t n = others.size();
    // The loop also ends on the first write or read error; `io` then carries that error to the
    // failure path.
    for (size_t j = 0; j < n && io.Ok(); ++j) {
        const std::string& path = others[j];
        ui.ProcessMessages();
        // A stop request is polled between files only, so a file being appended is always
        // finished.
        if (ui.StopRequested()) s.StopFlag = true;
        if (s.StopFlag) {
            r.Stopped = true;
            break;
        }
        // A file joined to itself would double its records: it is left out.
        if (SameFile(path, firstPath) || SameFile(path, outPath)) {
            ui.ShowTimedMessage(3'000, "File 1 cannot be appended to itself: " + path);
            r.Skipped.push_back(path);
            continue;
        }
        TJoinInput in;
        const TIoStatus opened = OpenInput(path, in, false);
        if (!opened.Ok()) {
            // A file that no longer exists is skipped quietly; other open errors are shown.
            if (opened.Code != ENOENT) ui.ShowTimedMessage(10'000, opened.Text);
            r.Skipped.push_back(path);
            continue;
        }
        // Records of another length would break the record grid of the joined file.
        if (in.RecBytes != first.RecBytes) {
            ui.ShowTimedMessage(3'000, "Record length differs.  File not Appended: " + path);
            r.Skipped.push_back(path);
            continue;
        }
        // Progress caption, e.g. "2of 5".
        s.FileControls.AppendBtnCaption = std::to_string(j + 1) + "of " + std::to_string(n);
        THeader ih;
        std::copy(in.Header.begin(), in.Header.end(), ih.Bytes.begin());
        totalClicks += ih.nZB1Clks();
        loggingMins += ih.nLoggingMins();
        io = AppendRecords(in, out, minutes);
        if (!io.Ok()) break;
        r.Appended.push_back(path);
        s.AddResult(ExtractFileName(path));
    }
    // A stop leaves without the end marker or the header update, and Ok stays false.
    if (r.Stopped) {
        r.Why = "stopped";
        return r;
    }
    // One end marker closes the joined records, whichever files were appended.
    const std::vector<uint8_t> marker(static_cast<size_t>(2 * first.RecBytes), 255);
    if (io.Ok()) io = out.Write(marker.data(), marker.size());
    if (io.Ok()) {
        // The last minute is the first file's first logged minute plus the minute records counted
        // over all files, less one. For example, first minute 1,000 and 90 minute records give
        // 1,089. At least one minute is assumed.
        const int64_t last = h.FirstLoggedMin() + std::max<int64_t>(minutes, 1) - 1;
        // The stored last processed minute is moved only when it covered the whole file before.
        const bool storedWasWhole = h.StoredLastProcessMin() == h.LastLoggedMin();
        h.SetU32(128, totalClicks);
        h.SetU32(260, last);
        if (storedWasWhole) h.SetU32(276, last);
        // This field is 24 bits wide, so the sum is capped at 16,777,215.
        h.SetU24(340, std::min<int64_t>(loggingMins, 0xFFFFFF));
        io = out.WriteAt(0, h.Data(), first.Header.size());
    }
    // The output's old minute map is removed before the commit, so that no map built from the
    // earlier records is kept with the joined file.
    if (io.Ok()) io = DeleteFile(MapFileName(outPath, ftZB3));
    if (io.Ok()) io = out.Commit();
    if (!io.Ok()) {
        out.Abandon();
        if (io.Code != ENOENT) s.ErrorsMemo.Add("Append IO error " + io.Text);
        if (DiskFull(io)) ui.ShowMessage("Error: drive is full");
        r.Why = outPath + ": " + io.Text;
        ui.ShowTimedMessage(10'000, "Join not made: " + r.Why);
        return r;
    }
    r.Ok = true;
    return r;
}

// The user confirms, then chooses files. Slot 1's file is copied to the backup, then joined with
// the chosen files into itself. After a successful join it is reopened and mapped; after a failed
// one the backup is removed.
TJoinResult AppendBtnClick(TDisplaySession& s, UserInterface& ui) {
    TJoinResult r;
    if (!s.Fs[1].Open || s.Fs[1].FileType != ftZB3) {
        ui.ShowTimedMessage(4'000, "File 1 must be a ZB3 file.");
        r.Why = "File 1 must be a ZB3 file.";
        return r;
    }
    if (ui.Ask("Files you select will be appended in alphabetical order to File 1\r\nDo you "
               "wish to proceed?") != TAnswer::Yes) {
        r.Why = "not confirmed";
        return r;
    }
    // Slots 2 and 3 are closed before any file is chosen.
    CloseSlot(s, ui, 2);
    CloseSlot(s, ui, 3);
    std::vector<std::string> paths = ui.ChooseOpenFiles("Open ZB3 files to be appended to File 1",
                                                        "ZB3 files (*.ZB3)", true, s.PCDataFolder);
    if (paths.empty()) {
        ui.ShowTimedMessage(2'000, "No Files selected");
        r.Why = "no files selected";
        return r;
    }
    // This is std::string order, so upper-case names sort before lower-case ones.
    std::sort(paths.begin(), paths.end());
    // One chosen file that is not ZB3 cancels the whole join.
    for (const std::string& p : paths)
        if (AsciiUpper(ExtractFileExt(p)) != ".ZB3") {
            ui.ShowMessage("Please repeat, selecting only ZB3 files");
            r.Why = "not a ZB3 file: " + p;
            return r;
        }
    // `awake` is held until the function returns, across the backup and the join.
    TSystemCriticalScope awake(ui);
    s.StopFlag = false;
    s.BatchRunning = true;
    s.FileControls.AppendBtnCaption = "wait";
    const std::string path = s.Fs[1].Name;
    s.AddResult("Files appended to      " + s.Fs[1].ShortName);
    // The slot is closed so its file can be read whole and then replaced by the join's commit.
    CloseSlot(s, ui, 1);
    // The file as it was stays beside the joined one, so that the join can be taken back.
    TIoStatus io;
    {
        TBinaryFile in;
        int64_t size = 0;
        io = in.Open(path, TBinaryFile::TMode::Read);
        if (io.Ok()) io = in.Size(size);
        TCopyOutput backup;
        if (io.Ok()) io = backup.Create(JoinBackupName(path));
        bool stopped = false, readFailed = false;
        if (io.Ok())
            io = CopyFileBytes(in, 0, size, backup, 65'536, nullptr, nullptr, stopped, readFailed);
        if (io.Ok()) io = backup.Commit();
    }
    // Without a backup no join is attempted, and `r` stays not Ok.
    if (!io.Ok()) {
        if (DiskFull(io)) ui.ShowMessage("Error: drive is full");
        r.Why = JoinBackupName(path) + ": " + io.Text;
        ui.ShowTimedMessage(10'000, "Join not made: " + r.Why);
    } else {
        // The same path is both the first input and the output; if slot 1's file is among the
        // chosen ones, JoinZB3Files skips it.
        r = JoinZB3Files(s, ui, path, paths, path);
        if (r.Ok) {
            r.Backup = JoinBackupName(path);
            // The index of the joined file is built afresh; the header is checked against it.
            if (OpenFileIntoSlot(s, ui, path, 1)) MapSlot(s, ui, 1, true);
            CloseSlot(s, ui, 1);
            ui.ShowTimedMessage(5'000, "File 1 as it was before the join is kept as " + r.Backup);
        } else {
            // A failed join leaves slot 1's file unchanged, so its backup is removed.
            DeleteFile(JoinBackupName(path));
        }
    }
    // These resets run on every way out after the confirmation and file checks.
    s.BatchRunning = false;
    s.StopFlag = false;
    s.FileControls.AppendBtnCaption = "Join ZB3 files";
    UpdateFileLabels(s);
    return r;
}

} // namespace zebo
