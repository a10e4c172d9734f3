#pragma once

// The interval-sequence analysis of a minute: how many regular sequences of inter-click
// intervals each band's clicks hold (`ICIseqNband`), read by the quality and species classes.

#include "core/detector/finder_minute.h"

#include <string>

namespace zebo {

// Counts the sequences of band `band` in the minute block (pass A, and pass B when pass A met
// more than 10 loud clicks); the larger count, at least 0.
int CountIntervalSequences(const TFinderMinute& m, int band);

// Every band from the minute's band byte down to 0 whose cluster count (still the previous
// minute's) exceeds 20 gets its count. A band byte above 4 is not analysed: `error` then holds
// the line for the error list and false is returned.
bool AnalyseMinuteIntervalSequences(TFinderMinute& m, const std::string& shortName,
                                    std::string& error);

} // namespace zebo
