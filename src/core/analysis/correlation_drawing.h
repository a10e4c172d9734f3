#pragma once

#include <string>

namespace zebo {

struct TDisplayContext;
struct TDisplaySession;
struct TCorrelationRun;

// The correlation graphs in place of the display: white ground, silver grid and zero line,
// Y labels in tenths, X labels as time lags, the values as a red line.
void DrawAutocorrelation(TDisplayContext& c, const std::string& shortName,
                         const TCorrelationRun& run);
void DrawCrossCorrelation(TDisplayContext& c, const TCorrelationRun& run);

// The values in the Results list (emptied first for the autocorrelation).
void PutAutocorrelationInResults(TDisplaySession& s, const std::string& shortName,
                                 const TCorrelationRun& run);
void PutCrossCorrelationInResults(TDisplaySession& s, const TCorrelationRun& run);

// A lag of `minutes` as the X labels write it: days "d", hours "h" or minutes "m".
std::string LagText(long long minutes);

} // namespace zebo
