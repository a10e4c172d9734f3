// Crop sync and Auto crop: copies cut to a common span or to the logger's settled time, and
// whole-day endpoints stored in the files.
#include "core/filetools/crop_tools.h"

#include "core/filetools/header_edits.h"

#include "core/display/display_session.h"
#include "core/shell/big_endian.h"
#include "core/shell/file_system.h"
#include "core/shell/system_critical_scope.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/minute_map.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace zebo {

namespace {

// The neighbour `step` (-1 or +1) away in the series, whether or not it exists.
std::string NeighbourName(const std::string& path, int step) {
    // The number must be one or two digits that make up the whole rest of the stem after its last
    // "file".
    const std::string ext = ExtractFileExt(path);
    const std::string stem = path.substr(0, path.size() - ext.size());
    const size_t at = stem.rfind("file");
    if (at == std::string::npos) return {};
    const std::string digits = stem.substr(at + 4);
    if (digits.empty() || digits.size() > 2 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const int number = std::stoi(digits);
    // Example: "file1" has no previous file and "file99" has no next file; "file07" with step +1
    // gives "file08".
    if ((step < 0 && number <= 1) || (step > 0 && number > 98)) return {};
    std::string next = std::to_string(number + step);
    // The same width as the name had: the upload writes two digits.
    while (next.size() < digits.size()) next.insert(next.begin(), '0');
    return stem.substr(0, at + 4) + next + ext;
}

std::string ExistingNeighbour(const std::string& path, int step) {
    const std::string name = NeighbourName(path, step);
    // An empty string means that no neighbour exists, whether the name did not fit the pattern or
    // the file is absent.
    return !name.empty() && FileExists(name) ? name : std::string();
}

// Whether the minute `minute` of slot 1 is ON: its angle within the file's switch range.
bool MinuteOn(TFileRec& f, int64_t minute) {
    // Minutes outside the file or beyond the written index count as OFF.
    const int64_t k = minute - f.FirstLoggedMin;
    if (k < 0 || k >= f.MinStartsWritten || k >= static_cast<int64_t>(f.MinStarts.size()))
        return false;
    uint8_t angle = 0;
    size_t got = 0;
    // The angle is the byte at offset 4 of the minute's record. A failed or short read also counts
    // as OFF.
    if (!f.Infile.ReadAt(f.MinStarts[static_cast<size_t>(k)] + 4, &angle, 1, got).Ok() || got != 1)
        return false;
    return f.SwitchNmin <= angle && angle <= f.SwitchNmax;
}

// An hour is ON when at most 3 of its minutes are OFF; `step` +1 looks forward from `m` (up
// to `limit`), -1 backward (down to `limit`).
bool HourOn(TFileRec& f, int64_t m, int step, int64_t limit) {
    int off = 0;
    // Minutes beyond limit are not counted, so a partial hour at the edge of the file can only
    // lower the OFF count. Example: 4 OFF minutes make the hour OFF.
    for (int i = 0; i < 60; ++i) {
        const int64_t minute = m + i * step;
        if ((step > 0 && minute > limit) || (step < 0 && minute < limit)) break;
        if (!MinuteOn(f, minute)) ++off;
    }
    return off <= 3;
}

// The first minute at which c + 1 ON minute records in a row are counted, walking from
// `from` by `step` while the minute has not reached `stopAt`; -1 when there is none.
int64_t SettledMinute(TFileRec& f, int64_t from, int step, int64_t stopAt, int c) {
    int run = 0;
    // stopAt itself is never examined.
    for (int64_t m = from; step > 0 ? m < stopAt : m > stopAt; m += step) {
        run = MinuteOn(f, m) ? run + 1 : 0;
        // The returned minute ends the run. Example: with c = 10 and every minute from 100 ON,
        // walking forward returns 110; walking backward returns the earliest minute of the run.
        if (run == c + 1) return m;
    }
    return -1;
}

// Whole-day mode for the file in slot 1: the line for the Results list.
std::string WholeDayLine(TDisplaySession& s, TFileRec& f, bool prev, bool next) {
    const int64_t F = f.FirstLoggedMin, L = f.LastLoggedMin;
    // When no previous file exists, start is rounded up to the next midnight. Example: F = 1500
    // with 1440 minutes per day gives 1500 + 1440 − 60 = 2880.
    int64_t start =
        prev ? F : (F % kMinutesPerDay == 0 ? F : F + kMinutesPerDay - F % kMinutesPerDay);
    // When no next file exists, end is rounded down to a midnight unless it already falls on one.
    // A neighbouring file keeps that end unchanged.
    int64_t end = (next || L % kMinutesPerDay == 0) ? L : L - L % kMinutesPerDay;
    if (!prev)
        while (start < L && !HourOn(f, start, 1, L)) start += kMinutesPerDay;
    if (!next) {
        while (end > F && !HourOn(f, end, -1, F)) end -= kMinutesPerDay;
        end -= 1;
    }
    // Days cut is the number of minutes left out of the span from F to L, divided by the minutes
    // in a day.
    const double daysCut = static_cast<double>(L - F - (end - start + 1)) / kMinutesPerDay;
    std::string line = f.ShortName + "\t" + std::to_string(start) + "\t" + std::to_string(end) +
                       "\t" + MinuteDateText(start, s.Format) + "\t" +
                       MinuteDateText(end, s.Format) + "\t" +
                       FormatFixed(daysCut, 15, 2, s.Format.DecimalSeparator);
    // When no whole day remains, the selection and the saved endpoints are left unchanged.
    if (start >= end) return line + "\tN\tNO WHOLE DAYS ON found";
    s.RangeStartMin = start;
    s.RangeEndMin = end;
    s.SelectionInForce = true;
    line += "\tY";
    // The endpoints are written into the file itself; a failure is noted on the line, but the
    // selection above still applies.
    if (!WriteSavedEndpoints(s, f, start, end, "SeveEndP IO error "))
        line += "\tendpoints not saved";
    return line;
}

// Crop mode for the file in slot 1: the line for the Results list, and the copy.
std::string CropLine(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c, TFileRec& f,
                     bool prev, bool next, int delay, TCropRunResult& r, bool& failed) {
    const int64_t F = f.FirstLoggedMin, L = f.LastLoggedMin;
    // A neighbouring file means that the logger was already running at that end, so that end is
    // kept. Otherwise the end is the minute at which delay+1 ON minutes in a row are reached,
    // searched no closer than 60 minutes to the other end.
    const int64_t start = prev ? F : SettledMinute(f, F, 1, L - 60, delay);
    const int64_t end = next ? L : SettledMinute(f, L, -1, F + 60, delay);
    std::string line = f.ShortName + "\t";
    // No run of ON minutes long enough: nothing is copied, and the line says so.
    if (start < 0 || end < 0 || start >= end)
        return line + (start >= 0 ? std::to_string(start - F) : "") + "\t" +
               (end >= 0 ? std::to_string(L - end) : "") + "\t" + DurationText(L - F + 1) +
               "\t\tAUTO-CROP not possible";
    line += std::to_string(start - F) + "\t" + std::to_string(L - end) + "\t" +
            DurationText(L - F + 1) + "\t" + DurationText(end - start + 1);
    s.RangeStartMin = start;
    s.RangeEndMin = end;
    s.SelectionInForce = true;
    // The copy is made of every open slot; AutoCropFiles leaves only slot 1 open, so exactly one
    // file is copied.
    const TCopyRunResult copy = ShortCopyBtnClick(s, ui, c, TCopyCaller::AutoCropBtn);
    r.Made.insert(r.Made.end(), copy.Made.begin(), copy.Made.end());
    if (copy.Stopped) r.Stopped = true;
    // A declined replacement does not make copy.Ok() false, so an empty Made list is tested as
    // well and the line is marked as failed.
    if (!copy.Ok() || copy.Made.empty()) {
        failed = true;
        line += "\tcopy not made";
    }
    return line;
}

void EnsureMapped(TDisplaySession& s, UserInterface& ui) {
    if (!s.Fs[1].Mapped) MapSlot(s, ui, 1, s.RefreshMapFiles);
}

} // namespace

std::string GetPreviousFileName(const std::string& path) {
    return ExistingNeighbour(path, -1);
}

std::string GetNextFileName(const std::string& path) {
    return ExistingNeighbour(path, +1);
}

TCropRunResult SameTimeSpanCopiesBtnClick(TDisplaySession& s, UserInterface& ui,
                                          TCopyToolControls& c) {
    TCropRunResult r;
    if (!s.Fs[1].Open) {
        ui.ShowTimedMessage(10'000, "File 1 must be Open");
        return r;
    }
    // The target span is read before the slots are closed, because closing them loses file 1's
    // times.
    const int64_t targetStart = s.Fs[1].FirstLoggedMin;
    const int64_t targetEnd = s.Fs[1].LastLoggedMin;
    s.Filters.BigLblCaption = "Creating copy files";
    TFileControls& fc = s.FileControls;
    fc.ScreenStartTimeLbl.clear();
    fc.ProgressLbl.clear();
    fc.DataPosnLbl.clear();
    fc.ShowAsLbl.clear();
    fc.ClickCountLbl.clear();
    TSystemCriticalScope awake(ui);
    s.StopFlag = false;
    s.BatchRunning = true;
    fc.HourglassCursor = true;
    CloseAllSlots(s, ui);
    const std::vector<std::string> paths =
        ui.ChooseOpenFiles("Open ZB3 files to copy", "ZB3 files (*.ZB3)", true, s.PCDataFolder);
    const size_t n = paths.size();
    for (size_t j = 0; j < n; ++j) {
        ui.ProcessMessages();
        if (ui.StopRequested()) s.StopFlag = true;
        if (s.StopFlag) {
            r.Stopped = true;
            break;
        }
        c.SameTimeSpanCopiesBtnCaption =
            "Copying " + std::to_string(j + 1) + " of " + std::to_string(n);
        // Each chosen file is opened alone into slot 1 and closed after its copy, so each copy
        // covers exactly one file.
        if (!OpenFileIntoSlot(s, ui, paths[j], 1)) {
            s.AddResult("ERROR\t\t" + paths[j]);
            ++r.Failed;
            continue;
        }
        TFileRec& f = s.Fs[1];
        // A file must cover the whole target span; a file that only partly overlaps it is refused.
        if (f.FirstLoggedMin > targetStart || f.LastLoggedMin < targetEnd) {
            s.AddResult(ExtractFileName(paths[j]) +
                        "starts later or ends earlier than target time span");
            ++r.Failed;
        } else {
            s.RangeStartMin = targetStart;
            s.RangeEndMin = targetEnd;
            const TCopyRunResult copy =
                ShortCopyBtnClick(s, ui, c, TCopyCaller::SameTimeSpanCopiesBtn);
            r.Made.insert(r.Made.end(), copy.Made.begin(), copy.Made.end());
            if (copy.Ok() && !copy.Made.empty())
                ++r.Done;
            else
                ++r.Failed;
            if (copy.Stopped) r.Stopped = true;
        }
        CloseSlot(s, ui, 1);
        if (r.Stopped) break;
    }
    CloseAllSlots(s, ui);
    s.BatchRunning = false;
    s.StopFlag = false;
    UpdateFileLabels(s);
    fc.ProgressLbl = r.Stopped ? "Stopped" : "Completed";
    // An empty selection runs no iteration and is still reported as completed.
    if (r.Failed > 0) ui.ShowTimedMessage(2'000, "BUT .....  some Files could not be processed");
    c.SameTimeSpanCopiesBtnCaption = "Create copies with same time span";
    s.Filters.BigLblCaption = "Zebo completed             ";
    fc.HourglassCursor = false;
    return r;
}

TCropRunResult AutoCropBtnClick(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c) {
    // Any answer other than Yes selects whole-day mode.
    const bool cropMode =
        ui.Ask("Do you wish to:  Make cropped copies of the files (Yes),  \r\nor\r\n Set "
               "whole-day end times in each file (No)?") == TAnswer::Yes;
    std::vector<std::string> paths;
    if (ui.Ask("Do you wish to select all files in a directory and its sub-directories?") ==
        TAnswer::Yes) {
        const auto folder = ui.ChooseFolder(
            "Select a directory: ZB1 files will be processed in it, and in its sub-directories",
            s.PCDataFolder);
        if (!folder) {
            ui.ShowTimedMessage(10'000, "No directory selected");
            return {};
        }
        // Only files ending in .ZB1 are collected from the folder and its subfolders.
        paths = GetAllFilePathsInSubDirsFromDir(*folder, {".ZB1"});
    } else {
        paths = ui.ChooseOpenFiles("Select ZB1 files", "ZB1 files (*.ZB1)", true, s.PCDataFolder);
        if (paths.empty()) {
            ui.ShowTimedMessage(5'000, "No Files selected");
            return {};
        }
    }
    return AutoCropFiles(s, ui, c, paths, cropMode);
}

TCropRunResult AutoCropFiles(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c,
                             const std::vector<std::string>& paths, bool cropMode) {
    TCropRunResult r;
    // The delay comes from the text box only when the whole text parses as an integer. Example:
    // "30" gives 30, while "30m" or an empty box leaves 10.
    int delay = 10;
    {
        const std::string& t = c.AutoCropDelayEditText;
        int v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec == std::errc() && end == t.data() + t.size()) delay = v;
    }
    TSystemCriticalScope awake(ui);
    s.StopFlag = false;
    s.FileControls.VideoButtonsEnabled = false;
    s.BatchRunning = true;
    s.FileControls.HourglassCursor = true;
    // The header row of the Results list differs by mode, matching the columns that CropLine or
    // WholeDayLine writes.
    s.AddResult(cropMode ? "File\tStart delay m\tEnd advance m\told duration\tnew duration"
                         : "File\tvStartMin\tvEndMin\tvStartTime\tvEndTime\tDays cut\tFile is "
                           "OK\tNotes");
    const size_t n = paths.size();
    for (size_t i = 0; i < n; ++i) {
        // Slots are closed before each file, so only the file being processed is open.
        CloseAllSlots(s, ui);
        ui.ProcessMessages();
        if (ui.StopRequested()) s.StopFlag = true;
        if (s.StopFlag) {
            r.Stopped = true;
            break;
        }
        s.Filters.BigLblCaption = (cropMode ? "Auto cropping " : "Setting midnight endpoints ") +
                                  std::to_string(i + 1) + " of " + std::to_string(n);
        const std::string& path = paths[i];
        if (!OpenFileIntoSlot(s, ui, path, 1)) {
            s.AddResult(path + "\tnot opened");
            ++r.Failed;
            continue;
        }
        TFileRec& f = s.Fs[1];
        EnsureMapped(s, ui);
        // The previous and next files count only when they exist on disk beside this one.
        const bool prev = !GetPreviousFileName(path).empty();
        const bool next = !GetNextFileName(path).empty();
        bool failed = false;
        std::string line;
        if (cropMode) {
            // Cropped copies leave the sources as they are, their saved endpoints too.
            line = CropLine(s, ui, c, f, prev, next, delay, r, failed);
        } else {
            // Whole-day mode sets the endpoints: those saved before go first.
            if (!WriteSavedEndpoints(s, f, f.FirstLoggedMin, f.LastLoggedMin,
                                     "DeleteEndP IO error "))
                failed = true;
            line = WholeDayLine(s, f, prev, next);
        }
        s.AddResult(line);
        if (failed)
            ++r.Failed;
        else
            ++r.Done;
        // A stop raised during the copy inside CropLine ends the batch once the current file's
        // line has been recorded.
        if (r.Stopped) break;
    }
    CloseAllSlots(s, ui);
    s.Filters.BigLblCaption =
        cropMode ? "Auto-crop completed" : "Setting whole day endpoints completed";
    s.FileControls.VideoButtonsEnabled = true;
    s.StopFlag = false;
    s.BatchRunning = false;
    UpdateFileLabels(s);
    s.FileControls.HourglassCursor = false;
    // The request asks the window to show the Results page with the lines added above.
    ++c.ResultsPageRequests;
    return r;
}

} // namespace zebo
