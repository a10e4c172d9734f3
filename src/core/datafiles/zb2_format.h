#pragma once

#include "core/datafiles/zb1_format.h"
#include "core/shell/logger_values.h"

#include <array>
#include <cstdint>

namespace zebo {

// The ZB2 record layout: the only place its bytes are named. A ZB2 file is the band analysis's
// output: each click record carries the cluster features of band 0 and of the click's own band.
namespace zb2 {

inline constexpr int kRecBytes = kZB23RecBytes;

// Click record, bytes 0..8 as in ZB1 (the time is the click's start).
using zb1::kBW;
using zb1::kEndFreq;
using zb1::kEnvelope;
using zb1::kKHz;
using zb1::kMaxPk;
using zb1::kNcyc;
using zb1::kTime;
using zb1::PutTime;
using zb1::Time;

inline constexpr int kBandKHz = 9;
inline constexpr int kBand0Block = 10; // band 0's feature block
inline constexpr int kNCycFused = 18;  // the byte band 0's block leaves out
inline constexpr int kOwnBlock = 24;   // the click's own band's block
inline constexpr int kByte32 = 32;     // the byte the own block leaves out, kept as written
inline constexpr int kBandN = 38;
inline constexpr int kClass = 39; // band 0's cluster status

// A feature block: offsets from the block's start (byte 8 of it belongs to the record).
inline constexpr int kBlockBytes = 14;
inline constexpr int kNinClstr = 0;
inline constexpr int kSlope = 1;
inline constexpr int kSteps = 2; // UPsteps in bits 0-4, fused clicks in 5-7
inline constexpr int kDur = 3;   // packed
inline constexpr int kMxCycDvSPL = 4;
inline constexpr int kFreqFlags = 5; // cF105m in bits 0-3, cF120p in 4-7
inline constexpr int kFmin = 6;
inline constexpr int kFmax = 7;
inline constexpr int kPkSum = 9;     // packed
inline constexpr int kPreICI16 = 10; // packed, units of 16 ticks
inline constexpr int kPmin = 11;
inline constexpr int kPmax = 12;
inline constexpr int kStatus = 13;

// The block the features of `band` are read from: band 0's for band 0, the own one above it.
inline constexpr int BlockOffset(int band) {
    return band == 0 ? kBand0Block : kOwnBlock;
}

// Block fields that are not a plain byte; `b` points at the block.
inline int UPsteps(const uint8_t* b) {
    return b[kSteps] & 31;
}
inline int FusedClks(const uint8_t* b) {
    return b[kSteps] >> 5;
}
inline int Duration(const uint8_t* b) {
    return UnpackByte(b[kDur]);
}
inline int F105m(const uint8_t* b) {
    return b[kFreqFlags] & 15;
}
inline int F120p(const uint8_t* b) {
    return b[kFreqFlags] >> 4;
}
inline int PkSum(const uint8_t* b) {
    return UnpackByte(b[kPkSum]);
}
inline int PreICI16(const uint8_t* b) {
    return UnpackByte(b[kPreICI16]);
}
inline uint8_t StepsByte(int upSteps, int fusedClks) {
    return static_cast<uint8_t>((upSteps & 31) | (fusedClks << 5));
}
inline uint8_t FreqFlagsByte(int f105m, int f120p) {
    return static_cast<uint8_t>((f105m & 15) | (f120p << 4));
}

// Click records of files before ZB3version 2 (ZB2 and ZB3 alike).
inline constexpr int kOldNinClstr = 9; // a power of two: 1 << bits 0-3
inline constexpr int kOldDur = 10;     // bits 0-3 shifted left by bits 4-7
inline constexpr int kOldFmin = 12;
inline constexpr int kOldFmax = 13;
inline constexpr int kOldFclRange = 14;
inline constexpr int kOldBandN = 15;
inline constexpr int kOldPmin = 17;
inline constexpr int kOldStatus = 18; // bits 0-6
inline int OldNinClstr(const uint8_t* r) {
    return 1 << (r[kOldNinClstr] & 15);
}
// A count held as bits 0-3 shifted left by bits 4-7 (also the older ZB3 minute counts).
inline int OldCount(uint8_t b) {
    return (b & 15) << (b >> 4);
}
inline int OldDuration(const uint8_t* r) {
    return OldCount(r[kOldDur]);
}
inline int OldStatus(const uint8_t* r) {
    return r[kOldStatus] & 127;
}

// Minute record (class 254 at kClass).
using zb1::kMinAngleN;
using zb1::kMinDegC;
inline constexpr int kMinNofBands = 0;
inline constexpr int kMinMeanAmplitude = 1; // band 0's amplitude sum / N
using zb1::kMinNoise;
inline constexpr int kMinLastClkTime = 6; // units of 65,536 ticks; 0 = whole minute
inline constexpr int kMinNClx = 7;        // 7-8, big-endian; 65,535 = the file's limit
inline constexpr int kMinBandKHz = 12;    // 12..16
inline constexpr int kMinSonar0 = 17;     // band 0's sonar count
inline constexpr int kMinSonar12 = 18;    // bands 1 (bits 0-3) and 2 (bits 4-7)
inline constexpr int kMinSonar34 = 19;    // bands 3 and 4
inline constexpr int kMinSedNoiseKHz = 21;
inline constexpr int kMinGapsBand = 26; // 26..30
inline constexpr int kMinNclstrs = 31;  // 31..35, packed

inline int MinNClx(const uint8_t* m) {
    return static_cast<int>(BE16(m + kMinNClx));
}
inline void PutMinNClx(uint8_t* m, uint32_t n) {
    PutBE16(m + kMinNClx, n);
}
// The sonar counts of bands 0..4 (bands 1..4: 0..15).
inline std::array<uint8_t, 5> MinSonar(const uint8_t* m) {
    return {m[kMinSonar0], static_cast<uint8_t>(m[kMinSonar12] & 15),
            static_cast<uint8_t>(m[kMinSonar12] >> 4), static_cast<uint8_t>(m[kMinSonar34] & 15),
            static_cast<uint8_t>(m[kMinSonar34] >> 4)};
}
inline uint8_t SonarPairByte(int low, int high) {
    return static_cast<uint8_t>((low & 15) | (high << 4));
}

} // namespace zb2

// The cluster features of one band as the band analysis writes them into a ZB2 record.
struct TBandFeatures {
    int NinClstr = 0; // a byte in current files; older ones hold a power of two
    uint8_t Cslope = 0;
    uint8_t UPsteps = 0;    // low 5 bits
    uint8_t cFusedClks = 0; // high 3 bits
    int ClDur = 0;          // packed
    uint8_t MxCycDvSPL = 0;
    uint8_t cF105m = 0; // low 4 bits
    uint8_t cF120p = 0; // high 4 bits
    uint8_t Fmin = 0;
    uint8_t Fmax = 0;
    int cPkSum = 0;   // packed
    int PreICI16 = 0; // packed; units of 16 ticks
    uint8_t Pmin = 0;
    uint8_t cPmax = 0;
    uint8_t cStatus = 0;
};

struct TZB2Click {
    uint32_t Time = 0; // ticks to the start of the click
    uint8_t Ncyc = 0, BW = 0, avF = 0, EndFreq = 0, MaxPk = 0, Envelope = 0;
    uint8_t BandKHz = 0;   // 9
    TBandFeatures Band0;   // 10..23 (without 18)
    uint8_t nCycFused = 0; // 18
    TBandFeatures Own;     // 24..37 (without 32)
    uint8_t Byte32 = 0;    // kept as written
    uint8_t BandN = 0;     // 38
    uint8_t Class = 0;     // 39
    uint8_t tFclRange = 0; // older versions only
};

// A ZB2 minute record as the band analysis writes it; the train finder reads it whole.
struct TZB2MinuteRec {
    int NofBands = 0;
    int MeanAmplitude = 0;
    int DegC = 0;
    int AngleN = 0;
    int Noise = 0;
    int LastClkTimeInMin = 0;
    int NClxInMin = 0;
    std::array<int, 5> BandKHz{};
    std::array<int, 5> SonarCount{};
    int SedNoiseKHz = 0;
    std::array<int, 5> GapsBand{};
    std::array<int, 5> Nclstrs{}; // unpacked
};

// `version` is the file's ZB3version (0..2); the encoder writes the current layout into 40
// bytes at `out`.
TZB2Click DecodeZB2Click(const uint8_t* rec, int version);
void EncodeZB2Click(const TZB2Click& c, uint8_t* out);
TZB2MinuteRec DecodeZB2MinuteRec(const uint8_t* rec);

} // namespace zebo
