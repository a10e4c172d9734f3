#pragma once

#include "core/export/export_controls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

class UserInterface;

// The data export: one tab-separated time series per data file (detection-positive minutes,
// 10-minute blocks or hours, click counts, train durations, inter-click intervals, noise
// measures, detections with their environment), to a text file beside the data file or to the
// Results list. Each file is read once through the record reader, so the filters in force are
// part of the export's definition.
//
// An output text file is written under a temporary name beside its final name and renamed
// when it is complete; an export that is refused, fails or is stopped leaves nothing under the
// final name.

// What became of the export of one data file.
enum class TExportStatus {
    Exported,
    NotOpen,             // the slot holds no file
    NotZB3,              // the data type needs a ZB3 file
    ClickFiltersInForce, // durations and intervals are refused while a click filter is on
    CreateFailed,        // the output file could not be created
    WriteFailed,         // writing the output failed; the output was dropped
    Stopped,             // STOP; the output was dropped
};

struct TExportResult {
    TExportStatus Status = TExportStatus::Exported;
    // The output's final name; "File" when the export continued an output already started
    // (a batch into one file) or wrote to the Results list.
    std::string OutputName = "File";
    std::string Reason; // why the file was not exported; empty when it was
    int64_t Lines = 0;  // data lines written (header block and column header not counted)
    bool Ok() const { return Status == TExportStatus::Exported; }
};

// What a run over several files did.
struct TExportRunResult {
    int Exported = 0;
    int Failed = 0; // refused, not opened, not written
    bool Stopped = false;
    std::vector<TExportResult> Files; // one per data file tried, in order
    bool Ok() const { return Failed == 0 && !Stopped; }
};

// Period length P in minutes of a period index: 1, 10, 60, 186, 1440, 12,000,000 ("all");
// any other index gives 1.
int64_t ExportPeriodMinutes(int periodIndex);

// The leading time fields of an export line for minute `m`, each followed by a tab, after the
// date format and date unit chosen; empty for "none".
std::string ExportTimeColumns(const TExportSession& s, int64_t m);
// The Julian day of minute `m`.
int64_t JulianDayOfMinute(int64_t m);

// " NB DPM.txt": the species suffix from the species boxes and the data type's ending.
std::string ExportFileSuffix(const TExportSession& s);
// The output name for the data file `dataFileName` (full path): beside it (or in
// TExportControls::OutputFolder), "X NB DPM.txt", or while that exists "X file2  NB DPM.txt",
// "X file3  NB DPM.txt", ... Without `avoidExisting` the first name is given as it is.
std::string ExportOutputName(const TExportSession& s, const std::string& dataFileName,
                             bool avoidExisting = true);

// The column header line (without its line end) for a file of `fileType`.
std::string ExportColumnHeader(const TExportSession& s, TFileType fileType);

// Exports the file in slot FN (1..3). `defaultName` is the output name reported when no new
// output file is made. Uses the Export page's controls, the filters and the time selection,
// and the output shared across a batch (TExportSession::ExportOutput). Refusals say so (timed
// message, Results line) and return their status; nothing is reported as exported here.
TExportResult ExportDataFrom(TExportSession& s, UserInterface& ui, int FN,
                             const std::string& defaultName = "File");

// Closes the output text file: renamed to its final name when `keep`, else removed. False
// (with the failure in ErrorsMemo) when the output could not be completed.
bool FinishExportOutput(TExportSession& s, UserInterface& ui, bool keep);

// "Export from File:": the checked open slots, each to its own output.
TExportRunResult ExportFromOpenFilesBtnClick(TExportSession& s, UserInterface& ui);

// "Export from batch of files": asks for a folder (Yes) or files (No), then ExportBatch.
TExportRunResult ExportBatchBtnClick(TExportSession& s, UserInterface& ui);
// The batch over the files given: each opened into slot 1, exported and closed.
TExportRunResult ExportBatch(TExportSession& s, UserInterface& ui,
                             const std::vector<std::string>& paths);

// The radio groups and the two time boxes, as the user's clicks.
void ExpWhatRadioGpClick(TExportSession& s, UserInterface& ui, int index);
void ExpPeriodRadioGpClick(TExportSession& s, UserInterface& ui, int index);
void ExportSelectedTimeClick(TExportSession& s, bool checked);
void ExportSavedTimeClick(TExportSession& s, bool checked);

} // namespace zebo
