#pragma once

#include "core/detector/train_finder.h"

#include "core/shell/text_helpers.h"

#include <cstdint>
#include <string>

namespace zebo {

// The Results header line of a batch with "ReportTDAinResults".
extern const char* const kTDAResultsHeader;

// The start of a file's summary line: the output name (the file name with ".ZB3", or
// " 8cyc.ZB3" under the 8-cycle limit), then, each followed by a tab, the first and last minute
// as date and time, the days they span and the minutes on.
std::string SummaryLineStart(const std::string& path, bool impose8cyc, int64_t firstMin,
                             int64_t lastMin, int64_t minutesOn, const TFormatSettings& fs);

// The rest of the line, in the order of the Results header from "nClx" on.
std::string SummaryLineTail(const TFindTrainsOutput& o, const TFormatSettings& fs);

// The end-of-file texts of the window: the administrator labels and the summary texts.
struct TEndOfFileTexts {
    std::string ClxLbl;
    std::string PurgesLbl;
    std::string TrainsUsedLbl;
    std::string ClkRegUsedLbl;
    std::string PassesLbl;
    std::string AllClicks;
    std::string CetModHiClicks;
    std::string ClassificationRate;
    std::string NBHFDPMweek; // empty when no minute was processed
    std::string OtherDPMweek;
    std::string Aborted; // empty unless stopped
};

TEndOfFileTexts EndOfFileSummary(const TFindTrainsOutput& o, bool stopped,
                                 const TFormatSettings& fs);

// Detection-positive minutes per week from n positive minutes in `minutes`, at most 10080.
int64_t DPMPerWeek(int64_t positiveMinutes, int64_t minutes);

} // namespace zebo
