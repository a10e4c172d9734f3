#pragma once

#include "core/display/display_session.h"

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
};

// What the exports work on: everything below them and the Export page's controls.
struct TExportSession : TDisplaySession {
    TExportControls Export;
};

} // namespace zebo
