#pragma once

#include "core/analysis/analysis_state.h"

#include <cstdint>
#include <string>

namespace zebo {

struct TDisplaySession;
class UserInterface;

// The results analysis of the "Analysis" page: one open file summarised over the range in use
// under the filters in force. Nothing is written to any data file.

// How an analysis ended.
enum class TAnalysisEnd { Done, Stopped, NoFile };

// "Analyze" (ReCalcBtn) and a click on FileNoRadioGroup: the slot of the radio item (the
// first open slot when it holds no file), stepping through species when asked, the analysis.
// ReCalcBtn is enabled again in every case, also with no file open.
TAnalysisEnd ReCalcBtnClick(TDisplaySession& s, UserInterface& ui, TAnalysisState& a);
// The slot of a FileNoRadioGroup item (0 -> 3, 1 -> 2, 2 -> 1) and back.
int SlotOfFileNoItem(int item);
int FileNoItemOfSlot(int slot);

// Empties the page: labels, bars, memo and graphs.
void ClearAnalysis(TAnalysisPage& page);
// The scan and the page's results. The slots are sought back to ScreenCursor at the end.
TAnalysisEnd AnalyseFile(TDisplaySession& s, UserInterface& ui, TAnalysisState& a, int slot);

// The scan alone into `acc` (cleared first); false when STOP ended it.
bool ScanFile(TDisplaySession& s, UserInterface& ui, int slot, bool twoParam, bool twoParamNcyc,
              TAnalysisAccumulators& acc);
// The per-minute limit: the smaller of the file's and the filters' limits.
int PerMinuteLimit(const TDisplaySession& s, int slot);

// The page's labels, bars and memo from the accumulators of `slot`'s file; `tic` is the
// clustering index of ZB3 files (ignored for others).
struct TClusteringResult {
    float Value = 1.0f;
    int64_t N = 0;
};
void FillAnalysisResults(const TDisplaySession& s, TAnalysisState& a, int slot,
                         const TClusteringResult& tic);

// Clicks per minute, hour or day as the labels write them: up to 20 with two decimals,
// larger ones rounded with thousands separators.
std::string RateText(double r);
// The most frequent click rate of the rate histogram as the rate graph shows it: a single
// rate 0..100 or a bin of 20 above 100, written as the bin's first rate; 0 when empty.
int PrfMode(const TAnalysisAccumulators& acc);

// "put class totals in Results": the lines for the Results list.
void PutProfileInResults(TDisplaySession& s, const TAnalysisState& a, int slot);
// The two-parameter table's lines for the Results list: cycles (columns 0..200) by kHz (rows
// 20..170), or kHz (columns 40..170) by amplitude (rows 5..255).
void PutTwoParamTableInResults(TDisplaySession& s, const TAnalysisAccumulators& acc,
                               bool ncycByKHz);

} // namespace zebo
