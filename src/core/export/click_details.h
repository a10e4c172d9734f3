#pragma once

#include "core/export/export_controls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

class UserInterface;

// The click details export: one tab-separated line for every click of a batch of files that
// passes the filters in force (time, cycles, amplitude, frequency, bandwidth, end frequency,
// and for train files the quality class and train number), into one text file. Lines are
// written as the clicks are read; nothing is held per click.

// "file_export.txt" in the folder of `firstFile`: where the batch's lines go.
std::string ClickDetailsOutputName(const std::string& firstFile);

// The column header line. `trainColumns`: the batch holds a ZB3 file, so every line carries
// Qn and TrN (empty for files without trains). The time columns are named as the lines carry
// them: none for the date format "none".
std::string ClickDetailsHeader(const TExportSession& s, bool nameColumn, bool trainColumns);

// What a run over a batch did.
struct TClickDetailsResult {
    bool Cancelled = false; // refused or cancelled before any file was read
    int Exported = 0;       // files read to their end without error
    int Failed = 0;         // not opened, or the output failed
    bool Stopped = false;
    int64_t Lines = 0;      // click lines written
    std::string OutputName; // the text file written; empty when none was completed
    std::string Reason;     // why the batch did not complete
    bool Ok() const { return !Cancelled && Failed == 0 && !Stopped; }
};

// "Click details!": asks for the files (a folder and its sub-folders, or files) and whether
// the lines start with the abbreviated file name, then ExportClickDetails into
// "file_export.txt" beside the first file. Asks before the Results list's unsaved lines are
// cleared and before an existing "file_export.txt" is replaced; No cancels.
TClickDetailsResult ExportClickDetailsBtnClick(TExportSession& s, UserInterface& ui);

// The batch over `paths` into `outputName`, written under a temporary name and renamed when
// the batch is complete (a stop or a failed write drops it); an empty `outputName` sends the
// lines where the Results lines go (`TExportControls::ResultsSink`, else the Results list).
TClickDetailsResult ExportClickDetails(TExportSession& s, UserInterface& ui,
                                       const std::vector<std::string>& paths, bool nameColumn,
                                       const std::string& outputName);

} // namespace zebo
