// The Export page's buttons and radio groups: which slots or files are exported, and what the
// Results list and the labels say afterwards. A file counts as exported only when its export
// returned Exported and its output was completed.
#include "core/export/data_export.h"

#include "core/display/time_range.h"
#include "core/export/export_output.h"
#include "core/filters/filter_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"

namespace zebo {

namespace {

// Index 0 of the FileOrJotter group means a text file. Output-name reporting and shared-output
// handling below depend on this test.
bool TextFileTarget(const TExportSession& s) {
    return s.Export.FileOrJotter == 0;
}

// Types 0, 1, 5 and 7 are exported from ZB3 files only in a batch's choice of files.
bool BatchTakesZB3Only(int type) {
    return type == 0 || type == 1 || type == 5 || type == 7;
}

// A file that was not exported, in the Results list (refusals for want of a ZB3 file have
// their own line already).
void ReportNotExported(TExportSession& s, const std::string& who, const TExportResult& r) {
    // NotZB3 refusals already added their own Results line where they were refused, so skipping
    // them here avoids a second entry.
    if (r.Status == TExportStatus::NotZB3) return;
    if (r.Status == TExportStatus::Stopped)
        s.AddResult(who + " export stopped: nothing was kept");
    else
        s.AddResult(who + " not exported: " + r.Reason);
}

// The box is unchecked through its click handler, so the handler's own updates run, and only when
// it is set. The filter texts are refreshed in either case.
void UncheckDoNotFilterF1(TExportSession& s, UserInterface& ui) {
    if (s.Filters.Box(fbDoNotFilterF1)) FilterBoxClick(s, ui, fbDoNotFilterF1, false);
    RefreshFilterTexts(s);
}

} // namespace

// Applies the same rules as DataTypeChosen to the session. Type 1 with period 0 moves to period 4,
// and type 2 always moves to period 4. No message is shown here.
void ExpWhatRadioGpClick(TExportSession& s, UserInterface& /*ui*/, int index) {
    TExportControls& c = s.Export;
    c.ExpWhatRadioGp = index;
    c.SeparateFilesEnabled = true;
    c.ExpPeriodRadioGpEnabled = true;
    if (index == 1 && c.ExpPeriodRadioGp < 1) c.ExpPeriodRadioGp = 4;
    if (index == 2) c.ExpPeriodRadioGp = 4;
}

// The chosen index is stored first and then overridden when the data type cannot use it. For
// example, type 2 with index 1 shows the Hours message and ends at period 4.
void ExpPeriodRadioGpClick(TExportSession& s, UserInterface& ui, int index) {
    TExportControls& c = s.Export;
    c.ExpPeriodRadioGp = index;
    if (c.ExpWhatRadioGp == 1 && index < 1) {
        ui.ShowMessage("Time period changed to enable export of Detection Postive Ten Minutes");
        c.ExpPeriodRadioGp = 4;
    } else if (c.ExpWhatRadioGp == 2 && index < 2) {
        ui.ShowMessage("Time period changed to enable export of Detection Postive Hours");
        c.ExpPeriodRadioGp = 4;
    }
}

void ExportSelectedTimeClick(TExportSession& s, bool checked) {
    s.Export.ExportSelectedTime = checked;
    if (checked) s.Export.ExportSavedTime = false;
}

void ExportSavedTimeClick(TExportSession& s, bool checked) {
    s.Export.ExportSavedTime = checked;
    if (checked) s.Export.ExportSelectedTime = false;
}

TExportRunResult ExportFromOpenFilesBtnClick(TExportSession& s, UserInterface& ui) {
    TExportRunResult run;
    TExportControls& c = s.Export;
    UncheckDoNotFilterF1(s, ui);
    // Index 0 is unused, so checked[n] lines up with slot number n.
    const bool checked[4] = {false, c.ExportFile1, c.ExportFile2, c.ExportFile3};
    bool any = false;
    for (int n = 1; n <= kMaxSlots; ++n)
        any = any || (checked[n] && s.Fs[static_cast<size_t>(n)].Open);
    // With no checked open slot nothing is exported, and the returned run has zero counts and no
    // Files entries.
    if (!any) {
        ui.ShowTimedMessage(10'000, "Please select an open file to export from");
        return run;
    }
    s.Filters.BigLblCaption = "Exporting data";
    // Cleared before the busy scope so a STOP left over from an earlier run does not end this one.
    // The loop tests it before each slot.
    s.StopFlag = false;
    {
        TExportBusyScope busy(s, ui);
        for (int n = 1; n <= kMaxSlots && !s.StopFlag; ++n) {
            const TFileRec& f = s.Fs[static_cast<size_t>(n)];
            if (!checked[n] || !f.Open) continue;
            const std::string who = "File" + std::to_string(n);
            // Clearing OutputStarted before each slot makes ExportDataFrom begin a new output
            // rather than continue the previous slot's.
            s.ExportOutput.OutputStarted = false;
            TExportResult r;
            // Only data type 1 is refused here for a non-ZB3 file. The refusal writes its own
            // Results line, which ReportNotExported then skips.
            if (f.FileType != ftZB3 && c.ExpWhatRadioGp == 1) {
                ui.ShowTimedMessage(5'000, "File " + std::to_string(n) +
                                               ": Detections can only be exported from .ZB3 files");
                r.Status = TExportStatus::NotZB3;
                r.Reason = "not a ZB3 file: this data type needs one";
                s.AddResult(f.ShortName + "  -  not a ZB3 file");
            } else {
                c.ExportFromOpenFilesBtnCaption = "...File " + std::to_string(n);
                r = ExportDataFrom(s, ui, n, "File");
                // Each exported slot's output is finished here and kept only if the export
                // succeeded. A failure to complete turns a success into WriteFailed, while an
                // earlier failure keeps its own status and reason.
                if (!FinishExportOutput(s, ui, r.Ok()) && r.Ok()) {
                    r.Status = TExportStatus::WriteFailed;
                    r.Reason =
                        "cannot complete " + r.OutputName + ": " + s.ExportOutput.FailureText;
                }
            }
            if (r.Ok()) {
                ++run.Exported;
                // Results-list targets get no "exported to" line, because there is no output file
                // name to report.
                if (TextFileTarget(s)) s.AddResult(who + " exported to \t" + r.OutputName);
            } else {
                ++run.Failed;
                run.Stopped = run.Stopped || r.Status == TExportStatus::Stopped;
                ReportNotExported(s, who, r);
            }
            run.Files.push_back(std::move(r));
        }
    }
    // Runs after the busy scope has ended. The captions are reset, a Results page request is
    // counted, and StopFlag is cleared so the next run starts unstopped.
    c.ExportFromOpenFilesBtnCaption = "Export data from:";
    ++c.ResultsPageRequests;
    s.StopFlag = false;
    s.Filters.BigLblCaption.clear();
    return run;
}

TExportRunResult ExportBatchBtnClick(TExportSession& s, UserInterface& ui) {
    // Types 0, 1, 5 and 7 restrict both the folder scan and the file dialog to ZB3 files.
    const bool zb3Only = BatchTakesZB3Only(s.Export.ExpWhatRadioGp);
    std::vector<std::string> paths;
    if (ui.Ask("Do you wish to select all files in a directory and its sub-directories?") ==
        TAnswer::Yes) {
        const auto folder = ui.ChooseFolder(
            "Select a directory: ZB3 files will be processed in it, and in its sub-directories",
            s.PCDataFolder);
        // Cancelling the folder choice leaves paths empty, and ExportBatch still runs with zero
        // files. Only a cancelled file dialog returns early with an empty run.
        if (!folder) {
            ui.ShowMessage("Please select a directory");
        } else {
            paths = GetAllFilePathsInSubDirsFromDir(*folder, {zb3Only ? ".ZB3" : ".ZB*"});
        }
    } else {
        paths = zb3Only ? ui.ChooseOpenFiles("Select one or more ZB3 files to process",
                                             "ZB3 files (*.ZB3)", true, s.PCDataFolder)
                        : ui.ChooseOpenFiles("Select one or more files to process",
                                             kZeboDataFileFilter, true, s.PCDataFolder);
        if (paths.empty()) {
            ui.ShowTimedMessage(2'000, "No Files selected");
            return {};
        }
    }
    return ExportBatch(s, ui, paths);
}

TExportRunResult ExportBatch(TExportSession& s, UserInterface& ui,
                             const std::vector<std::string>& paths) {
    TExportRunResult run;
    TExportControls& c = s.Export;
    UncheckDoNotFilterF1(s, ui);
    s.Filters.BigLblCaption.clear();
    s.ExportOutput.OutputStarted = false;
    s.StopFlag = false;
    // Re-applying the current data type enforces its period rules before any file is read. For
    // example, type 2 with period 1 becomes period 4.
    ExpWhatRadioGpClick(s, ui, c.ExpWhatRadioGp);
    // Opening a file sets the full range: a selection in use is put back for every file.
    const bool keepSelection = c.ExportSelectedTime;
    const int64_t selStart = s.RangeStartMin, selEnd = s.RangeEndMin;
    // Without a selection in use, it is cleared once, so each file is exported over the full range
    // its opening sets.
    if (!keepSelection) ClearSelection(s);

    // Separate outputs apply only to text files. Otherwise every file goes into one shared output
    // that is finished only after the loop.
    const bool separate = c.SeparateFiles && TextFileTarget(s);
    bool outputLost = false; // the shared output failed or was stopped: nothing of it is kept
    const size_t total = paths.size();
    {
        TExportBusyScope busy(s, ui);
        for (size_t i = 0; i < total && !s.StopFlag && !outputLost; ++i) {
            // Every slot is closed before each file, so the file goes into an empty slot 1. This
            // also closes files left open from before the batch.
            CloseAllSlots(s, ui);
            const std::string caption =
                "Exporting from " + std::to_string(i + 1) + " of " + std::to_string(total);
            c.ExportBatchBtnCaption = caption;
            s.Filters.BigLblCaption = caption;
            // Lets the new caption show and a STOP click register. STOP is polled once per file,
            // before that file is opened.
            ui.ProcessMessages();
            if (ui.StopRequested()) s.StopFlag = true;
            if (s.StopFlag) break;
            TExportResult r;
            // An unopenable file counts as failed but leaves the shared output untouched, and the
            // batch goes on to the next path.
            if (!OpenFileIntoSlot(s, ui, paths[i], 1)) {
                s.AddResult("ERROR\t\t" + paths[i]);
                r.Status = TExportStatus::NotOpen;
                r.Reason = "cannot be opened";
                ++run.Failed;
                run.Files.push_back(std::move(r));
                continue;
            }
            // The saved selection is restored after the open because opening sets the full range.
            // For example, a selection of 600..1200 is put back for every file.
            if (keepSelection) {
                s.RangeStartMin = selStart;
                s.RangeEndMin = selEnd;
                s.SelectionInForce = true;
            }
            const std::string shortName = s.Fs[1].ShortName;
            r = ExportDataFrom(s, ui, 1, "File");
            // In separate mode each file's output is finished here. In shared mode the single
            // FinishExportOutput call after the loop does this instead.
            if (separate && !FinishExportOutput(s, ui, r.Ok()) && r.Ok()) {
                r.Status = TExportStatus::WriteFailed;
                r.Reason = "cannot complete " + r.OutputName + ": " + s.ExportOutput.FailureText;
            }
            if (r.Ok()) {
                ++run.Exported;
                if (TextFileTarget(s)) s.AddResult(shortName + " exported to \t" + r.OutputName);
            } else {
                ++run.Failed;
                run.Stopped = run.Stopped || r.Status == TExportStatus::Stopped;
                ReportNotExported(s, shortName, r);
                // A stop or write failure spoils the shared text output and ends the loop, while
                // refusals such as NotZB3 leave it usable for later files.
                if (!separate && TextFileTarget(s) &&
                    (r.Status == TExportStatus::Stopped || r.Status == TExportStatus::WriteFailed))
                    outputLost = true;
            }
            run.Files.push_back(std::move(r));
            CloseSlot(s, ui, 1);
        }
        // A StopFlag set by the poll or during an export counts as stopped, even when no file
        // result has said so.
        run.Stopped = run.Stopped || s.StopFlag;
        // The shared output is complete only when the batch ran to its end.
        const bool keep = !run.Stopped && !outputLost;
        // Read before FinishExportOutput closes the output, so the report and the lost-output test
        // still have them.
        const bool hadOutput = s.ExportOutput.File.IsOpen();
        const std::string finalName = s.ExportOutput.FinalName;
        if (!FinishExportOutput(s, ui, keep) && keep) {
            s.AddResult("Output not completed: " + finalName + ": " + s.ExportOutput.FailureText);
            outputLost = true;
        }
        // An open shared output discarded because of STOP or failure also counts as lost.
        if (hadOutput && !keep) outputLost = true;
        // For example, with 5 exported and 1 failed before a STOP, Failed becomes 6 and Exported
        // becomes 0.
        if (outputLost && !separate && TextFileTarget(s)) {
            // Nothing of the shared output was kept: no file counts as exported.
            run.Failed += run.Exported;
            run.Exported = 0;
        }
        UpdateFileLabels(s);
        CloseSlot(s, ui, 1);
    }
    std::string text;
    // The stopped text takes priority over failures. For example, stopping during file 4 of 10
    // with 2 exported gives "2 of 10 files exported".
    if (run.Stopped)
        text = "Batch export stopped. " + std::to_string(run.Exported) + " of " +
               std::to_string(total) + " files exported";
    else if (run.Failed > 0) // every file not exported counts: refused, unreadable or failed
        text = "Batch export completed. " + std::to_string(run.Failed) +
               " files could not be processed";
    else
        text = "Batch export completed      ";
    // The same text goes to the progress label, the big label and ProgressEnd.
    c.ProgressLbl = text;
    s.Filters.BigLblCaption = text;
    ui.ProgressEnd(text);
    c.ExportBatchBtnCaption = "Export from batch of files";
    ++c.ResultsPageRequests;
    // Cleared so the next run is not started already stopped.
    s.StopFlag = false;
    return run;
}

} // namespace zebo
