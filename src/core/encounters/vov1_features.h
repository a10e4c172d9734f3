#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zebo {

// The porpoise classifier for very low densities: what one encounter's scan collects, and the
// score drawn from it. The scan (vov1.cpp) fills TVov1Sums from the ZB3 clicks of bands without
// sonar risk and from the ZB1 clicks of the encounter's minutes.

inline constexpr int kVov1Code = 142; // "Harbour Porpoise"
inline constexpr int kVov1TimeMapSlots = 10;
inline constexpr int kVov1IntervalBuckets = 1001; // buckets of 64 ticks, the last open-ended

struct TVov1Sums {
    // ZB3 clicks.
    int Clicks = 0;
    int64_t NcycSum = 0;
    int64_t MaxPkSum = 0;
    int64_t FminSum = 0;
    std::array<int64_t, 256> WeightedKHzHist{}; // MaxPk at avF
    // Intervals between consecutive clicks of one train: buckets of 64 ticks (capped at 1000),
    // and their sum (ticks) and count.
    std::array<int64_t, kVov1IntervalBuckets> IntervalHist{};
    int64_t IntervalSum = 0;
    int64_t IntervalCount = 0;
    int Trains = 0;
    int PositiveMinutes = 0;
    int EncounterMinutes = 0; // minute slots from the encounter's start to its end
    int64_t RecordedTime = 0; // units of 65,536 ticks (183 for a whole minute)
    int MarkedCells = 0;      // time map cells (first ten minute slots) marked by ZB3 clicks
    // ZB1 clicks of the encounter's minutes with Ncyc above 0.
    std::array<int64_t, 256> RawWeightedKHzHist{}; // MaxPk at avF
    int LowFrequencyClicks = 0;                    // below 107 kHz, in the first ten minute slots
    int Coincident = 0;                            // of those, in a cell that a ZB3 click marked
};

struct TVov1Features {
    int Clicks = 0;
    int q12 = 0, med = 0, q87 = 0, mode = 0; // kHz: 1/8, 1/2 and 7/8 points, mode
    int RawMedian = 0, RawMode = 0;          // kHz of the ZB1 clicks
    int avNcyc = 0, avSPL = 0, avFmin = 0;
    int64_t MaxPkSum = 0;
    int ClickRate = 0;          // 200,000 div the mean interval; 0 without intervals
    int MedianIntervalRate = 0; // Round(3125 / (k - 0.5)) for the median interval bucket k
    // Whether each rate rests on intervals at all. A rate without intervals is 0 but gives no
    // evidence: it must not count as a slow rate, which a real rate of 0 (a mean interval
    // above a second) does.
    bool ClickRateKnown = false;
    bool MedianIntervalRateKnown = false;
    int z = 0;             // coincidence of low-frequency ZB1 clicks with ZB3 clicks
    int LostPerMinute = 0; // 183 - recorded units div minutes
    int Trains = 0;
    int PositiveMinutes = 0;
};

TVov1Features Vov1Features(const TVov1Sums& sums);

struct TVov1Score {
    int P = 0;     // positive tally
    int N = 0;     // negative tally
    int Score = 0; // P + 9 - N in 0..255
    bool Accepted() const { return Score >= 10; }
};

TVov1Score Vov1Decide(const TVov1Features& f);

} // namespace zebo
