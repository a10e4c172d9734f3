#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TDisplaySession;
struct TDisplayContext;
class UserInterface;
struct TAnalysisState;

// Diel patterns: the mean of a click parameter by time of day over whole days.

// Ten-minute bins of the day (0..143) with their click counts and parameter sums.
struct TDielBins {
    std::array<int64_t, 145> Count{};
    std::array<int64_t, 145> Sum{};
    int64_t N = 0;        // clicks in bins 0..143
    int64_t FirstDay = 0; // d0: the first whole day's first minute
    int64_t EndDay = 0;   // d1: the minute after the last whole day
};

// The parameter a click adds for graph type 0..7 (4, "N of clicks", adds nothing).
int64_t DielParameter(int graphType, int avF, int ncyc, float maxPascals, int envelope, int bw,
                      int endFreq, int avPRF);

// Reads minutes firstDay .. endDay - 1 of `slot` into the bins; stops early on STOP.
TDielBins GetDielBins(TDisplaySession& s, UserInterface& ui, int slot, int graphType,
                      int64_t firstDay, int64_t endDay);

// Hourly values when N < 200,000 or the hourly box is checked, else ten-minute values; for
// "N of clicks" the counts, else the rounded means.
struct TDielValues {
    bool Hourly = true;
    std::vector<int64_t> Values; // 24 or 144
};
TDielValues DielValues(const TDielBins& b, int graphType, bool hourlyBox);

// Titles by graph type: the mean text, the Y title, the Results heading.
std::string DielMeanText(int graphType, bool pascals);
std::string DielYTitle(int graphType);
std::string DielResultsHeading(int graphType);

// The whole days of the screen: d0 after its left edge's midnight, d1 at the last midnight
// shown within the range. Empty text, or the refusal.
std::string DielDays(const TDisplaySession& s, int64_t& firstDay, int64_t& endDay);

// The diel branch of the "graph" button: refuses, or draws each open file's pattern in its
// band (slots 3, 2, 1) and, with PutAcfValuesInResults, lists the values.
std::string ShowDielPatterns(TDisplayContext& c, TAnalysisState& a);

// The Results lines of one file's pattern (header lines, then one line per hour or bin).
std::vector<std::string> DielResultLines(const TDisplaySession& s, int slot, int graphType,
                                         const TDielBins& b, const TDielValues& v);

// The Y-axis label step: 1 or 5 times a power of ten, from the first digit of largest / 10.
int64_t DielLabelStep(int64_t largest);

} // namespace zebo
