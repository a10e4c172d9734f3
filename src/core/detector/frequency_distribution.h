#pragma once

#include "core/detector/band_types.h"

#include <array>
#include <vector>

namespace zebo {

// The click-frequency distribution of a minute (11 clicks or more), from which the bands
// are chosen.
struct TFrequencyDistribution {
    std::array<int, 256> h{};   // clicks per kHz of avF
    std::array<int, 256> T{};   // clicks per 65,536-tick slice of the minute
    std::array<int, 256> S{};   // smoothed h for 18..200 kHz, valleys filled; 0 elsewhere
    int A = 0;                  // mean amplitude
    int V = 0;                  // time variability
    int P = 20;                 // peak frequency
    int64_t HighFreqClicks = 0; // clicks at 120..145 kHz
};

// Steps: histograms and mean amplitude, time variability, smoothing and the peak frequency,
// then valley filling (in place, so a filled valley counts in later steps of the scan).
void BuildFrequencyDistribution(const std::vector<TClkRec2>& clicks, TFrequencyDistribution& d);

// Sum of h over low..high, clipped to 0..255.
int CountOver(const std::array<int, 256>& h, int low, int high);

} // namespace zebo
