#pragma once

#include "core/display/y_axis.h"

#include <array>
#include <cstdint>

namespace zebo {

struct TDisplaySession;
class UserInterface;

// What the count display gathers from one file over the minutes of one column.
struct TColumnCounts {
    std::array<int64_t, 256> Hist{}; // clicks by the bin of the file's Y quantity
    int64_t Delivered = 0;           // clicks with at least one cycle
    int64_t N = 0;                   // those of them the view counts in a bin
    int64_t LoggingMinutes = 0;      // minutes the logger was on, or that held clicks
    int64_t AngleSum = 0;            // degrees, over every minute record
    int64_t TempSum = 0;             // raw temperature bytes, over every minute record
    int64_t SensorMinutes = 0;       // minute records in the two sums
    int MaxSedNoiseKHz = 0;
    std::array<int, 5> MaxBandSonarRisk{};
    bool Sighting = false;
    // Noise view: squared Pascal amplitudes and clicks, truncated minutes made whole.
    double SqPascalSum = 0;
    double EstimatedClicks = 0;

    void Clear() { *this = TColumnCounts{}; }
};

// Bins of the six-group views: the envelope code (low 4 bits) and the interval in ticks to the
// previous click of the column (0 for the first).
int EnvelopeGroup(int envelope);
int IntervalGroup(int64_t ticks);

// Reads slot `slot` from its current record up to the minute record of `columnEnd` (which is
// left as the current record for the next column), counting into `out` by the file's Y type
// `yType`. Only clicks the filters accept reach it.
void CountColumn(TDisplaySession& s, UserInterface& ui, int slot, int64_t columnEnd,
                 TYaxisType yType, TColumnCounts& out);

} // namespace zebo
