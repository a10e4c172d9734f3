#pragma once

#include "core/display/display_session.h"
#include "core/shell/binary_file.h"

#include <functional>
#include <string>

namespace zebo {

// The Export page's controls, by their control names, in their start-up state. Radio groups
// hold the index of the item chosen.
struct TExportControls {
    // " data  ": 0 DPM, 1 DP10M, 2 DPH, 3 N of clicks, 4 train duration total,
    // 5 inter-click intervals, 6 noise levels, 7 detections and environment.
    int ExpWhatRadioGp = 1;
    // " period ": 0 "1 min", 1 "10 mins", 2 "hours", 3 "1/4 tides", 4 "days", 5 "all".
    int ExpPeriodRadioGp = 2;
    int FileOrJotter = 1;        // " to ": 0 "text file", 1 "Results"
    int ExportTimeFormatsGp = 0; // " date format ": 0 "d/m/y", 1 "unit", 2 "both", 3 "none"
    int DayOrMinGp = 0;          // " date units ": 0 "Minute", 1 "Julian day"
    bool DropBlanksChkBox = false;
    bool OmitSpreadsheetHeaders = false;
    bool SeparateFiles = false;
    bool ExportSelectedTime = false;
    bool ExportSavedTime = false;
    bool ExportSightingsText = false;
    bool ReportSPLasPa = false;
    bool ExportFile1 = true;
    bool ExportFile2 = false;
    bool ExportFile3 = false;
    bool SeparateFilesEnabled = true;
    bool ExpPeriodRadioGpEnabled = true;
    // Kept with the export definition, used by the encounter export and the batch listings.
    std::string SilentGapEdit = "10";
    bool ShowEncGraphs = false;
    std::string HourNoiseThresholdEdit = "100000";
    // The batch listings: "Display Lat and Long as decimal degrees" and "list bands" (dev page).
    bool DisplayLatAndLongAsDecimal = false;
    bool ListMinuteBands = false;
    std::string ListFilesBtnCaption = "List Files";
    std::string ListSettingsBtnCaption = "List Settings";
    std::string TabulateDaysBtnCaption = "Tabulate days";
    std::string MinuteSummariesBtnCaption = "Summary of displayed minutes";

    // What the command line chooses beyond the page. Empty: outputs go beside each data file.
    std::string OutputFolder;
    // Tidy tables: one column header, numbers only in numeric columns, no header blocks.
    bool TidyTables = false;
    // Replace an output of the same name instead of numbering a new one (" file2 ").
    bool OverwriteExisting = false;
    // Where lines for the Results list go instead of the list (the command line's standard
    // output); none: the list.
    std::function<void(const std::string&)> ResultsSink;

    // Captions and labels the export changes while it runs.
    std::string ExportFromOpenFilesBtnCaption = "Export data from:";
    std::string ExportBatchBtnCaption = "Export from batch of files";
    std::string ExportClickDetailsBtnCaption = "Click details!";
    std::string ProgressLbl;
    int ResultsPageRequests = 0; // times an export asked for the Results page to be shown
};

// The output shared by the exports of a batch: one text file, written under a temporary name
// and renamed to its final name when complete.
struct TExportOutput {
    TBinaryFile File;
    std::string FinalName;
    std::string TempName;
    std::string Pending;        // text not yet written, flushed in blocks
    bool OutputStarted = false; // the column header is written and later files continue it
    bool WriteFailed = false;
    std::string FailureText; // the system's text for the last failure
};

// What the exports work on: everything below them and the Export page's controls.
struct TExportSession : TDisplaySession {
    TExportControls Export;
    TExportOutput ExportOutput;
};

} // namespace zebo
