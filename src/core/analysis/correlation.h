#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TDisplaySession;
struct TDisplayContext;
class UserInterface;
struct TAnalysisState;

// Auto- and cross-correlation of click counts per time bin ("ac.F", "cc.F").

// The bin in minutes: the column of the current low resolution, 93 at the tide resolution;
// at a high resolution, which has no column, one minute. Never 0.
int64_t CorrelationBinMinutes(const TDisplaySession& s);

// Click counts of `slot` per bin from RangeStartMin: element 0 unused, elements 1.. the bins
// filled before the slot left play or `length` bins were read.
std::vector<int64_t> ReadCountSeries(TDisplaySession& s, UserInterface& ui, int slot, int64_t bin,
                                     int64_t length, const std::string& progress);

struct TAutocorrelation {
    int Filled = 0;         // bins read
    int L = 0;              // the largest lag
    int M = 0;              // the window
    std::vector<float> R;   // lags 0..L-1
    float Significance = 0; // 2 / sqrt(L)
    int FirstBelow = -1;    // first lag 0..900 below the significance, -1 when none
    bool AllNil = true;     // the largest r is not above 0
};
// The autocorrelation of series[1..filled] (after its three-bin smoothing, done here on a
// copy).
TAutocorrelation Autocorrelate(std::vector<int64_t> series);

struct TCrossCorrelation {
    int L = 0; // the largest offset
    int M = 0; // the window
    // R2[i]: file 2's counts i bins later against file 1's (file 1 earlier); R1[i] the reverse.
    std::vector<float> R1, R2;
    float Significance = 0;
    int BestOffset = 0; // positive: file 1 earlier
    float BestValue = 0;
};
TCrossCorrelation CrossCorrelate(const std::vector<int64_t>& series1,
                                 const std::vector<int64_t>& series2);

// The outcome of the buttons: empty, or the message shown.
struct TCorrelationRun {
    std::string Message;
    int64_t Bin = 0;
    TAutocorrelation Acf;
    TCrossCorrelation Ccf;
    bool Ok() const { return Message.empty(); }
};

// "ac.F": the file whose band holds FileChoiceY (slot 1 when none). Draws in place of the
// display; with PutAcfValuesInResults the values replace the Results list.
TCorrelationRun ACFbtnClick(TDisplayContext& c, TAnalysisState& a);
TCorrelationRun DoAutocorrelation(TDisplayContext& c, TAnalysisState& a, int slot);
// "cc.F": files 1 and 2, over the overlap of their process ranges (which stays in force).
TCorrelationRun CCFBtnClick(TDisplayContext& c, TAnalysisState& a);
TCorrelationRun DoCrossCorrelation(TDisplayContext& c, TAnalysisState& a);

} // namespace zebo
