#pragma once

#include "core/detector/band_analysis.h"

#include <cstdint>
#include <vector>

namespace zebo {

// The raw data filters and the weak-click filter that the ZB2 maker applies to ZB1 clicks
// before the band analysis, from the values of their boxes.
struct TRawFilterBoxes {
    int SPLmin = 0;      // TdaSPLminEdit
    int NcycMin = 0;     // TdaNcycMinEdit
    int KHzMin = 0;      // TDAFilterMinKHZedit
    int KHzMax = 0;      // TDAMaxkHzEdit; 0 = up to 169 kHz
    int MinuteLimit = 0; // TDAMinLimEdit; 0 = no limit
    int Weak = 0;        // WeakFilterEdit
};

class TRawFilters {
public:
    TRawFilters() = default;
    explicit TRawFilters(const TRawFilterBoxes& boxes);

    // The filters are on when any box asks for more than nothing; only then does the weak
    // filter apply.
    static bool FiltersOn(const TRawFilterBoxes& boxes);
    bool On() const { return on_; }

    // Whether one ZB1 click record passes every filter (the minute limit aside).
    bool Passes(const uint8_t* zb1) const;
    // The clicks that pass, in order, up to the minute limit. With the filters off every
    // click passes.
    int64_t MinuteLimit() const { return minuteLimit_; }

private:
    bool on_ = false;
    int splMinMinus1_ = -1;
    int ncycMinMinus1_ = -1;
    int kHzMinMinus1_ = -1;
    int kHzMaxPlus1_ = 256; // exclusive
    int64_t minuteLimit_ = INT64_MAX;
    int weak_ = 0;
};

// Ticks x 8 of a cycle at kHz, as the period table gives it: 0 below 16 and above 199 kHz.
// The logger stamps a click at its end; the detector wants its start:
// logged - Ncyc x period / 8, at least 1.
int32_t ClickStartTime(int64_t loggedTime, int ncyc, int kHz);

// Takes a minute's ZB1 click records (`recBytes` apart) through the filters, moves each kept
// click's time to its start, and appends it to `out` (cleared first).
void FilterMinuteClicks(const TRawFilters& filters, const uint8_t* records, int count, int recBytes,
                        std::vector<TMinuteClick>& out);

} // namespace zebo
