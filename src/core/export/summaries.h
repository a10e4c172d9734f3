#pragma once

#include "core/export/export_controls.h"
#include "core/export/listings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

class UserInterface;
struct TFileRec;

// The batch summaries of the Export and dev pages, into the Results list (or
// TExportControls::ResultsSink): the detection and noise summary of ZB3 files, the logger-days
// of each calendar day, and the summary of the minutes on the screen.

// ---- Detection and noise summaries ----

// The counters of one file. tenCount and hourCount are the 10-minute blocks and hours tallied:
// a block is tallied when its end is reached and its start was read (a file that starts inside
// a block leaves that partial block out).
struct TNoiseCounters {
    int minsOn = 0;
    int allClicks = 0;
    int noisyHours = 0;
    int truncMins = 0;
    int lostUnits = 0;
    int tenCount = 0;
    int hourCount = 0;
    int nbAllMin = 0, nbAllTen = 0, nbAllHour = 0;
    int nbModMin = 0, nbModTen = 0, nbModHour = 0;
    int dolModMin = 0, dolModTen = 0, dolModHour = 0;
    bool TooShort() const { return minsOn < 1 || tenCount < 1 || hourCount < 1; }
};

// Reads every record of the ZB3 file open in slot 1 once and counts. `threshold`: clicks in an
// hour above which it is noisy.
TNoiseCounters SummariseNoise(TExportSession& s, UserInterface& ui, int threshold);

// The column header, and the line of one file. `clx120` is the file's count of clicks of 120
// kHz and more (its ZB3 statistics; `hasClx120` false when the file carries none). In tidy
// tables a too-short file keeps its columns, empty, and says why in a last "Note" column.
std::string NoiseSummaryHeader(bool tidy);
std::string NoiseSummaryLine(const std::string& shortName, const TNoiseCounters& c, bool hasClx120,
                             int clx120, bool tidy, char decimalSeparator = '.');
// The "% >120kHz" field: the 120 kHz clicks as a percentage of All Clks; empty without the
// statistics or without clicks.
std::string Above120kHzField(bool hasClx120, int clx120, int allClicks, char decimalSeparator);

// "Batch detection and noise summaries": asks for the files, then NoiseSummaries.
TListingResult ListNoiseBtnClick(TExportSession& s, UserInterface& ui);
// The summaries of `paths` (each taken as its ".ZB3" file). A threshold text that is not an
// integer refuses the run before anything changes. The filters are ignored while it runs and
// IgnoreFilters is as it was afterwards.
TListingResult NoiseSummaries(TExportSession& s, UserInterface& ui,
                              const std::vector<std::string>& paths);

// ---- Tabulate days ----

// The minutes logged on each calendar day by the files: index 0 is day `FirstDay` (day number
// = minute number div 1440).
struct TDayTable {
    int64_t FirstDay = 0;
    std::vector<int32_t> Minutes;
};
// Adds a file's range [start, end]: the minutes from start up to end, end itself not counted.
void AddFileToDays(TDayTable& t, int64_t start, int64_t end);
std::string DayLine(const TDayTable& t, size_t index, const TFormatSettings& fs);

// "Tabulate days" (TabulateDaysBtnClick calls TabulateDays).
TListingResult TabulateDaysBtnClick(TExportSession& s, UserInterface& ui);
TListingResult TabulateDays(TExportSession& s, UserInterface& ui,
                            const std::vector<std::string>& paths, const TListingClip& span = {});

// ---- Minute summaries ----

// One minute as the summary shows it: the values of its minute record, the ON value and time
// lost taken at the previous minute record and the class counts of the clicks since then.
struct TMinuteSummary {
    int64_t Minute = 0;
    int AngleN = 0;
    int DegC = 0;
    int On = 0;
    int LastClkTimeInMin = 0;
    int Lost = 0;
    int64_t NClxInMin = 0;
    std::array<int, 4> Counts{}; // by Qn: 0 "?", 1 Lo, 2 Mod, 3 Hi
    int SonarRisk = 0;
    int SedNoiseKHz = 0;
    std::array<int, 6> SightedSp{};
};
std::string MinuteSummaryHeader(bool zb3);
std::string MinuteSummaryLine(const TExportSession& s, const TMinuteSummary& m, bool zb3);

// What the minute summaries did. The window redraws the screen when `Redraw` is set.
struct TMinuteSummariesResult {
    bool Done = false;
    int Slot = 0;
    int Lines = 0;
    bool Redraw = false;
    std::string Reason;
};
// "Summary of displayed minutes": the minutes on the screen of the file whose band holds the
// pointer (slot 1 when none does). ScreenCursor is as it was afterwards, on every way out.
TMinuteSummariesResult MinuteSummariesBtnClick(TExportSession& s, UserInterface& ui);

} // namespace zebo
