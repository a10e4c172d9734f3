#pragma once

#include "core/detector/band_types.h"
#include "core/detector/frequency_distribution.h"

#include <array>
#include <cstdint>

namespace zebo {

// The bands of a minute: table entries 1..Count hold the chosen bands (entry 0 is band 0),
// and BandOfKHz maps every kHz to its band (0 = none).
struct TBandChoice {
    int Count = 0;
    std::array<uint8_t, 256> BandOfKHz{};
};

// Chooses up to four bands from the distribution. `lower`/`upper` are the imposed band limits
// (both 0: none; a lower limit of 21 or more below the upper limit imposes a band).
// Steps: imposed band, candidates from the smoothed peaks, their edges, band 0's count,
// widening, the porpoise band (126..141 kHz centres become 115..145 kHz), counts and small
// bands, bands that are band 0's noise floor, close bands, overlaps, at most four bands,
// narrow peaks, compaction into entries 1..n and the kHz map.
TBandChoice ChooseBands(const TFrequencyDistribution& d, int lower, int upper, TBandTable& t);

// Minute bytes 12 + i: a band's narrow-peak kHz when it has one, else its centre.
int BandKHzByte(const TBandEntry& e);

} // namespace zebo
