/*
 * Runs the Trains page's detector commands. In a batch, ProcessOne checks each input file, takes a
 * per-file run lock and clears what an unfinished run left. It then makes or reuses a ZB2 file and
 * hands it to RunPerFileWrapper, which makes the ZB3 file. RunBatch drives the list: it collects
 * one TFileOutcome per file, updates progress and an end-time estimate, then runs the encounter
 * classifier over the new ZB3 files. ReadAllParams must succeed first, because MakeZB2 and the
 * wrapper use the parameters it stores. The single-file buttons reuse MakeZB2 and the wrapper on
 * slot 1.
 */
#include "core/detector/detector_batch.h"

#include "core/datafiles/header_io.h"
#include "core/datafiles/minute_map_file.h"
#include "core/detector/sonar_start_list.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"
#include "core/shell/system_critical_scope.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <cmath>

namespace zebo {

namespace {

// Appended to the progress label after the "i of n" count, so each file's progress text points the
// user to STOP.
const char* const kStopHint =
    "                    STOP button (bottom of the window) safely halts process";

// A long job keeps the keys with the controls while it runs (STOP among them).
class TKeyPreviewOff {
public:
    // Saves the session's KeyPreview flag and clears it for the guard's lifetime; the destructor
    // writes the saved value back, so an early return from a job still restores it.
    explicit TKeyPreviewOff(TSlotState& s) : s_(s), previous_(s.KeyPreview) {
        s_.KeyPreview = false;
    }
    ~TKeyPreviewOff() { s_.KeyPreview = previous_; }
    // Copying is deleted because each copy's destructor would write the saved flag back again.
    TKeyPreviewOff(const TKeyPreviewOff&) = delete;
    TKeyPreviewOff& operator=(const TKeyPreviewOff&) = delete;

private:
    TSlotState& s_;
    bool previous_;
};

} // namespace

TDetectorBatch::TDetectorBatch(TSlotState& session, UserInterface& ui, TDetectorControls& controls,
                               TDetectorFiles& files)
    : session_(session), ui_(ui), controls_(controls), files_(files) {}

// Formats a time as the local minute in the session's date format; used for the end estimate and
// the start-to-finish label.
std::string TDetectorBatch::TimeText(std::time_t t) const {
    return MinuteDateText(LocalMinuteOf(t), session_.Format);
}

std::string TDetectorBatch::NowText() const {
    return TimeText(Clock());
}

// The tracking set is read only when the maker set succeeded, so error holds the first failure. On
// failure the message is shown and nothing stored changes. On success reportLines_ restarts from
// nReportLines, which RunBatch then grows per file in admin mode.
bool TDetectorBatch::ReadAllParams() {
    std::string error;
    const auto maker = ReadZB2MakerParams(controls_, error);
    const auto tracking = maker ? ReadTrackingParams(controls_, error) : std::nullopt;
    if (!maker || !tracking) {
        ui_.ShowMessage(error);
        return false;
    }
    makerParams_ = *maker;
    trackingParams_ = *tracking;
    reportLines_ = trackingParams_.nReportLines;
    return true;
}

// The path is empty when nothing was written. The maker's minute index is kept in lastMinStarts_,
// so ProcessOne can pass it on without reading the ZB2 file again.
std::string TDetectorBatch::MakeZB2(const TOpenedFile& f) {
    const TZB2MakerResult r = MakeZB2File(f.Source, makerParams_, session_, ui_);
    if (session_.AdminMode) state_.ShowAsLbl = r.ShowAsLblText;
    lastMinStarts_ = r.MinStarts;
    return r.ZB2Path;
}

std::string IntermediateMarkPath(const std::string& zb2Path) {
    return zb2Path + ".intermediate";
}

// The ZB3 step's temporary names are always checked, and the ZB2 step's only for a ZB1 input. The
// ZB2 file itself, its sonar list, map and mark are listed only when the intermediate mark exists.
// Example: for a.ZB1 with no mark, at most a.ZB3.tmp, the ZB3 map's .part, a.ZB2.tmp and the ZB2
// map's .part can be returned.
std::vector<std::string> UnfinishedRunLeftovers(const std::string& path) {
    const std::string zb2 = ChangeFileExt(path, ".ZB2");
    const std::string zb3 = ChangeFileExt(path, ".ZB3");
    std::vector<std::string> names = {zb3 + ".tmp", MapFileName(zb3, ftZB3) + ".part"};
    if (FileTypeFromPath(path) == ftZB1) {
        names.push_back(zb2 + ".tmp");
        names.push_back(MapFileName(zb2, ftZB2) + ".part");
        if (FileExists(IntermediateMarkPath(zb2))) {
            names.push_back(zb2);
            names.push_back(SonarListPath(zb2));
            names.push_back(MapFileName(zb2, ftZB2));
            names.push_back(IntermediateMarkPath(zb2));
        }
    }
    std::vector<std::string> found;
    for (const std::string& n : names)
        if (FileExists(n)) found.push_back(n);
    return found;
}

// The sonar list is deleted regardless of outcome. The map and mark go only if the ZB2 file itself
// was deleted, so a ZB2 file that could not be removed keeps its mark and is still found as a
// leftover by the next run. The status returned is that of the ZB2 delete.
TIoStatus TDetectorBatch::RemoveZB2Files(const std::string& zb2Path) {
    DeleteFile(SonarListPath(zb2Path));
    TIoStatus s = DeleteFile(zb2Path);
    if (s.Ok()) {
        DeleteFile(MapFileName(zb2Path, ftZB2));
        DeleteFile(IntermediateMarkPath(zb2Path));
    }
    return s;
}

// Checks run in this order: an input problem, a size under 400 bytes, a non-ZB1 file in the ZB1
// batch, then the requested ZB3 skip. Each check returns early with the reason in outcome.Skipped.
void TDetectorBatch::ProcessOne(TBatchKind kind, const std::string& path, int i, int n,
                                bool skipWithZB3, TFileOutcome& outcome) {
    outcome.Path = path;
    files_.CloseAll();
    const std::string name = ExtractFileName(path);
    // Inputs that cannot be processed are failures; only the skip the user asked for is not.
    if (const std::string why = InputFileProblem(path); !why.empty()) {
        ui_.ShowTimedMessage(5000, path + ": " + why);
        session_.AddResult(path + "\t" + why);
        outcome.Skipped = why;
        outcome.Failed = true;
        return;
    }
    if (FileSizeOnDisk(path, 0) < 400) {
        ui_.ShowTimedMessage(5000, name + " too small to contain a train");
        session_.AddResult(name + "\t" + " <400 bytes");
        outcome.Skipped = "<400 bytes";
        outcome.Failed = true;
        return;
    }
    if (kind == TBatchKind::FindTrainsInBatch && FileTypeFromPath(path) != ftZB1) {
        ui_.ShowTimedMessage(5000, path + " file not a .ZB1 file");
        session_.AddResult(path + "\t" + "Not *.ZB1");
        outcome.Skipped = "Not *.ZB1";
        outcome.Failed = true;
        return;
    }
    // A skip the user asked for leaves Failed false and shows no message; only the result line
    // records it.
    if (skipWithZB3 && FileExists(ChangeFileExt(path, ".ZB3"))) {
        session_.AddResult(path + "\t" + "not processed: ZB3 file present in directory");
        outcome.Skipped = "ZB3 file present";
        return;
    }
    // One run at a time per file: a second would write the same outputs and remove the first's
    // intermediates as leftovers.
    TRunLock lock;
    if (!lock.Take(path)) {
        const std::string text = path + " is being processed by another run";
        ui_.ShowTimedMessage(5000, text);
        session_.AddResult(path + "\t" + "is being processed by another run");
        outcome.Skipped = "is being processed by another run";
        outcome.Failed = true;
        return;
    }
    // Leftovers are cleared only after the lock is taken, so they cannot belong to a run that
    // still holds it.
    if (const std::vector<std::string> left = UnfinishedRunLeftovers(path); !left.empty()) {
        std::string names;
        for (const std::string& l : left) {
            DeleteFile(l);
            names += (names.empty() ? "" : ", ") + ExtractFileName(l);
        }
        ui_.ShowTimedMessage(5000, "Removed what an unfinished run left: " + names);
        session_.AddResult(path + "\t" + "removed what an unfinished run left: " + names);
    }
    // A file that cannot be opened is a failure with only a result line, because the opening has
    // already said why.
    const std::optional<TOpenedFile> opened = files_.OpenInSlot1(path, session_.RefreshMapFiles);
    if (!opened) {
        session_.AddResult(path + "\t" + "not opened");
        outcome.Failed = true;
        return;
    }
    // Example: file 3 of 5 shows "3 of 5", three spaces and the stop hint; the last file omits the
    // spaces.
    state_.ProgressLbl =
        std::to_string(i + 1) + " of " + std::to_string(n) + (i + 1 < n ? "   " : "") + kStopHint;
    // The title's opening part is set once, at the first file; RunBatch's end-time estimate later
    // replaces it.
    if (i == 0) state_.ApplicationTitle = "(1 of " + std::to_string(n);

    std::string zb2Path = ChangeFileExt(path, ".ZB2");
    std::vector<int64_t> minStarts;
    // An existing ZB2 file is used when the batch is of ZB2 files (the input itself), or in admin
    // mode with UseZB2 set when one sits beside the input. Otherwise the ZB2 file is made afresh.
    const bool useExisting = kind == TBatchKind::BatchProcessZB2 ||
                             (session_.AdminMode && controls_.UseZB2 && FileExists(zb2Path));
    if (useExisting) {
        if (kind == TBatchKind::BatchProcessZB2) zb2Path = path;
    } else {
        // Marked as an intermediate until it goes, so that a killed run's ZB2 file is known
        // for one by the next run; a ZB2 file kept on purpose is not marked.
        const bool kept = session_.AdminMode && controls_.RetainZB2;
        // The mark is written before the maker runs, so a run killed while making leaves a mark
        // that UnfinishedRunLeftovers finds.
        if (!kept) WriteWholeFile(IntermediateMarkPath(zb2Path), "");
        zb2Path = MakeZB2(*opened);
        // zb2Path is empty here, so the mark's path is rebuilt from the input path.
        if (zb2Path.empty() && !kept) DeleteFile(IntermediateMarkPath(ChangeFileExt(path, ".ZB2")));
        outcome.ZB2Made = !zb2Path.empty();
        // The files are closed afterwards, so the ZB2 file can be reopened on its own.
        minStarts = lastMinStarts_;
        files_.CloseAll();
        if (zb2Path.empty()) { // nothing was written: there is nothing to find trains in
            session_.AddResult(path + "\t" + "no ZB2 file made");
            outcome.Failed = true;
            return;
        }
    }
    outcome.ZB2Path = zb2Path;
    // A STOP during making returns with the ZB2 path recorded; RunBatch's stop handling may then
    // remove a ZB2 file this run made.
    if (session_.StopFlag) {
        outcome.Stopped = true;
        return;
    }

    // The reopen is only checked for success; the minute index is not taken from the slot.
    if (!files_.OpenInSlot1(zb2Path, false)) {
        session_.AddResult(zb2Path + "\t" + "not opened");
        outcome.Failed = true;
        return;
    }
    // Reached when an existing ZB2 file is used: its index comes from the map when that is valid,
    // else from a scan of the records.
    if (minStarts.empty()) {
        TBinaryFile f;
        THeaderReadResult hr;
        if (f.Open(zb2Path, TBinaryFile::TMode::Read).Ok()) hr = ReadHeader(f, ftZB2);
        minStarts = LoadZB2MinuteIndex(zb2Path, hr.Header, FileSizeOnDisk(zb2Path, 0), session_);
    }
    // Only a ZB3 file that cannot be created counts as a crash, which abandons the batch. Other
    // wrapper failures set outcome.Failed and return true, so the batch goes on.
    if (!RunPerFileWrapper(zb2Path, minStarts, i, n, outcome)) {
        session_.BatchRunning = false;
        state_.BigLbl = "VESKA crashed";
        ui_.ShowMessage("Error in train detection process in file " + zb2Path);
        state_.WaitCursor = false;
        outcome.Failed = true;
        crashed_ = true;
        // A run that fails takes its intermediates with it.
        if (outcome.ZB2Made && !(session_.AdminMode && controls_.RetainZB2))
            RemoveZB2Files(zb2Path);
    }
}

// The system-critical scope and the key-preview guard last the whole job, so every return path
// undoes them. outcomes_ and crashed_ are reset at the start, and inBatch_ is cleared on each
// exit.
void TDetectorBatch::RunBatch(TBatchKind kind, const std::vector<std::string>& paths,
                              bool skipWithZB3) {
    const TSystemCriticalScope awake(ui_);
    const TKeyPreviewOff keys(session_);
    outcomes_.clear();
    crashed_ = false;
    inBatch_ = true;
    session_.BatchRunning = true;
    session_.StopFlag = false;
    files_.CloseAll();
    if (!ReadAllParams()) {
        inBatch_ = false;
        return;
    }
    // The TDA header is added only when the results page is empty, so repeated batches do not
    // repeat it.
    if (controls_.ReportTDAinResults && session_.DataMemo().Count() == 0)
        session_.AddResult(kTDAResultsHeader);
    const std::time_t start = Clock();
    const int n = static_cast<int>(paths.size());

    // The ZB2-only batch makes and keeps each ZB2 file. It seeks no trains, takes no lock, removes
    // no leftovers and runs no classifier.
    if (kind == TBatchKind::ZB2Batch) {
        for (const std::string& path : paths) {
            TFileOutcome& o = outcomes_.emplace_back();
            o.Path = path;
            files_.CloseAll();
            if (const auto opened = files_.OpenInSlot1(path, session_.RefreshMapFiles))
                o.ZB2Path = MakeZB2(*opened);
            files_.CloseAll();
            o.ZB2Made = !o.ZB2Path.empty();
            o.Failed = !o.ZB2Made;
            // STOP is checked between files, so the loop ends after the file in progress.
            if (JobStopped(session_, ui_)) break;
        }
        inBatch_ = false;
        session_.StopFlag = false;
        return;
    }

    state_.BigLbl = "VESKA classifier: file 1 of " + std::to_string(n);
    state_.BigLblRed = true;
    state_.ProgressLbl = state_.BigLbl;
    // doneFraction[i] is the share of all input bytes held by files 0..i. Example: sizes 100, 300
    // and 600 give 0.1, 0.4 and 1.0. With one file, or zero total bytes, every entry stays 0 and
    // no estimate is shown.
    std::vector<double> doneFraction(paths.size(), 0.0);
    if (n >= 2) {
        std::vector<int64_t> sizes;
        int64_t total = 0;
        for (const std::string& p : paths) total += sizes.emplace_back(FileSizeOnDisk(p, 0));
        int64_t cum = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            cum += sizes[i];
            doneFraction[i] = total > 0 ? static_cast<double>(cum) / static_cast<double>(total) : 0;
        }
    }

    std::vector<std::string> zb3Files;
    for (int i = 0; i < n; ++i) {
        // In admin mode, file k (counting from 0) gets k+1 times nReportLines; otherwise the
        // budget stays at the setting.
        if (session_.AdminMode && i >= 1) reportLines_ += trackingParams_.nReportLines;
        TFileOutcome& o = outcomes_.emplace_back();
        ProcessOne(kind, paths[static_cast<size_t>(i)], i, n, skipWithZB3, o);
        // ProcessOne has already reported the crash, so the classifier and the end labels are
        // skipped.
        if (crashed_) {
            inBatch_ = false;
            return;
        }
        if (!o.ZB3Path.empty()) zb3Files.push_back(o.ZB3Path);
        if (JobStopped(session_, ui_)) break;
        const double f = doneFraction[static_cast<size_t>(i)];
        if (n >= 2 && i < n - 1 && f > 0) {
            const std::time_t now = Clock();
            // The remaining time scales the elapsed time by the bytes left. Example: 120 s elapsed
            // with f = 0.4 gives 120 / 0.4 * 0.6 = 180 s more. The last file shows no estimate.
            const double rest = static_cast<double>(now - start) / f * (1 - f);
            const std::string ends =
                "Process ends:  " + TimeText(now + static_cast<std::time_t>(std::llround(rest)));
            state_.BigLbl = ends;
            state_.ApplicationTitle = ends;
        }
    }

    state_.BigLbl = "Running encounter classifier";
    // Only the ZB3 files actually written are passed, which includes those of a batch cut short by
    // STOP.
    files_.RunEncounterClassifier(zb3Files);
    // The flag is read after the classifier has run, so a STOP during it also counts as stopped.
    const bool stopped = session_.StopFlag;
    if (stopped) {
        for (int k = 0; k < 3; ++k) session_.AddResult("");
        session_.AddResult("                                                                   "
                           "                     X ---------   Process aborted  --------- X");
        // The ZB2 file of the stopped file is incomplete; a ZB2 file given as input stays.
        if (!outcomes_.empty()) {
            TFileOutcome& last = outcomes_.back();
            // The last file counts as stopped only if it produced no ZB3 file and was neither
            // skipped nor failed.
            last.Stopped = last.ZB3Path.empty() && last.Skipped.empty() && !last.Failed;
            if (last.Stopped && last.ZB2Made) RemoveZB2Files(last.ZB2Path);
        }
    }
    state_.BigLbl = TimeText(start) + " to " + NowText();
    state_.BigLblRed = false;
    state_.FormCaption = stopped ? "File processing stopped" : "File processing completed";
    state_.ApplicationTitle = stopped ? "Zebo stopped" : "Zebo completed";
    files_.UncheckIgnoreFilters();
    files_.ReopenFileSet();
    // A stopped file is left as it was: no ZB3 file of part of it is written, so that nothing
    // takes a partial file for a finished one (nor skips it as done).
    state_.ProgressLbl =
        stopped ? std::string("VESKA classification stopped: the file it was processing has no "
                              "new ZB3 file. Summary on Results page.  Process aborted")
                : std::string("VESKA classification completed. Summary on Results page");
    // A missing train finder is reported once per batch, however many files hit it.
    for (const TFileOutcome& o : outcomes_) {
        if (o.TrainFinderMissing) {
            ui_.ShowMessage(kTrainFinderNotBuilt);
            break;
        }
    }
    // Cleared so that the next job does not start with a pending STOP.
    session_.StopFlag = false;
    inBatch_ = false;
}

void TDetectorBatch::FindTrainsInBatchBtnClick(TBatchKind kind) {
    const TSystemCriticalScope awake(ui_);
    state_.ControlPanelHidden = true;
    state_.FindTrainsInBatchBtnEnabled = false;
    session_.BatchRunning = true;
    state_.WaitCursor = true;
    files_.CloseAll();
    // Clears the end-of-file summary of an earlier job before a new one starts.
    state_.EndOfFile = TEndOfFileTexts{};

    const bool folderMode =
        ui_.Ask("Do you wish to select all files in a directory and its sub-directories?") ==
        TAnswer::Yes;
    const bool skip =
        ui_.Ask("Do you wish to skip files that already have a ZB3 file?") == TAnswer::Yes;
    const bool zb2 = kind == TBatchKind::BatchProcessZB2;
    std::vector<std::string> paths;
    if (folderMode) {
        if (const auto folder =
                ui_.ChooseFolder("Select a directory to recursively find files to process", ""))
            paths = GetAllFilePathsInSubDirsFromDir(*folder, {zb2 ? ".ZB2" : ".ZB1"});
        if (paths.empty()) ui_.ShowMessage("No Files selected");
    } else {
        paths = ui_.ChooseOpenFiles("Select one or more files to process",
                                    zb2 ? "ZB2 files (*.ZB2)" : "ZB1 files (*.ZB1)", true, "");
        if (paths.empty()) ui_.ShowMessage("No files selected");
    }
    if (!paths.empty()) RunBatch(kind, paths, skip);

    session_.BatchRunning = false;
    state_.WaitCursor = false;
    state_.FindTrainsInBatchBtnEnabled = true;
    state_.ControlPanelHidden = false;
    state_.ShowFilesPage = true;
}

// Shows the new ZB2 file in slot 1 after reopening the file set. The parameters are read before
// the critical scope starts, so a bad setting returns without entering it.
void TDetectorBatch::ZB2BtnClick() {
    const std::optional<TOpenedFile> f = files_.Slot1();
    if (!f || f->Type != ftZB1) {
        ui_.ShowTimedMessage(5000, "Wrong file type");
        return;
    }
    if (!ReadAllParams()) return;
    const TSystemCriticalScope awake(ui_);
    const TKeyPreviewOff keys(session_);
    session_.StopFlag = false;
    const std::string zb2Path = MakeZB2(*f);
    session_.StopFlag = false;
    files_.ReopenFileSet();
    if (!zb2Path.empty()) files_.ShowFile(zb2Path, 1);
}

// The slot's minute index is used when it has at least two entries, else it is loaded from the map
// or scanned. With inBatch_ false, the wrapper shows the ZB3 file in slot 2 instead of reopening
// slot 1.
void TDetectorBatch::ProcessZB2fileBtnClick() {
    const std::optional<TOpenedFile> f = files_.Slot1();
    if (!f || f->Type != ftZB2) {
        ui_.ShowMessage("File 1 not Open, or not ZB2");
        return;
    }
    if (!ReadAllParams()) return;
    const TSystemCriticalScope awake(ui_);
    const TKeyPreviewOff keys(session_);
    session_.StopFlag = false;
    outcomes_.clear();
    TFileOutcome& o = outcomes_.emplace_back();
    o.Path = f->Source.Path;
    std::vector<int64_t> minStarts = f->MinStarts;
    if (minStarts.size() < 2)
        minStarts =
            LoadZB2MinuteIndex(f->Source.Path, f->Source.Header, f->Source.FileSize, session_);
    inBatch_ = false;
    RunPerFileWrapper(f->Source.Path, minStarts, 0, 1, o);
    if (o.TrainFinderMissing) ui_.ShowMessage(kTrainFinderNotBuilt);
    session_.StopFlag = false;
}

} // namespace zebo
