#pragma once

#include "core/detector/band_types.h"

#include <array>
#include <cstdint>

namespace zebo {

inline constexpr int kZB2Bytes = 40;

// A ZB2 minute record as the band analysis writes it (byte 39 = 254). The record classes of
// the data file container (records.h) decode the bytes every reader uses; the train finder
// needs these as well.
struct TZB2MinuteRec {
    int NofBands = 0;                // 0
    int MeanAmplitude = 0;           // 1: band 0's amplitude sum / N
    int DegC = 0;                    // 3
    int AngleN = 0;                  // 4
    int Noise = 0;                   // 5
    int LastClkTimeInMin = 0;        // 6: units of 65,536 ticks; 0 = whole minute
    int NClxInMin = 0;               // 7-8; 65,535 = the file's minute click limit
    std::array<int, 5> BandKHz{};    // 12..16
    std::array<int, 5> SonarCount{}; // 17; 18 low/high; 19 low/high
    int SedNoiseKHz = 0;             // 21
    std::array<int, 5> GapsBand{};   // 26..30
    std::array<int, 5> Nclstrs{};    // 31..35, unpacked
};

TZB2MinuteRec DecodeZB2MinuteRec(const uint8_t* rec);

// Click record bytes 0..39 from the working click and its ZB1 record (bytes 3..7 are copied).
// The own-band feature block is written only when the click heads a cluster of its band.
void WriteZB2ClickRecord(const TClkRec2& c, const uint8_t* zb1, uint8_t* out);

// The feature-block bytes that are computed rather than copied.
int ClusterSlopeByte(const TClusterView& v);
int ClusterDurationValue(const TClusterView& v, int32_t clickTime); // before packing; 0 = none
int FrequencyFlagsByte(int cF105m, int cF120p);

} // namespace zebo
