#pragma once

#include "core/datafiles/zb2_format.h"

#include <array>
#include <cstdint>

namespace zebo {

// The ZB3 record layout: the only place its bytes are named. A ZB3 record is the ZB2 record
// of a click of a train: the feature block of the train's band is kept at bytes 10..22 and
// bytes 23..39 take the train's attributes; the class byte is the train's number.
namespace zb3 {

inline constexpr int kRecBytes = kZB23RecBytes;

// Click record, bytes 0..8 as in ZB1 (the time is the click's start).
using zb1::kBW;
using zb1::kEndFreq;
using zb1::kEnvelope;
using zb1::kKHz;
using zb1::kMaxPk;
using zb1::kNcyc;
using zb1::kTime;
using zb1::Time;

inline constexpr int kByte9 = 9; // not used by readers
// Bytes 10..22: a ZB2 feature block (zb2::kNinClstr..zb2::kPmax), moved here from the own
// band's block when the train's band is above 0.
inline constexpr int kClusterBlock = zb2::kBand0Block;
inline constexpr int kClusterBlockBytes = 13;
inline constexpr int kNinClstr = kClusterBlock + zb2::kNinClstr;
inline constexpr int kSlope = kClusterBlock + zb2::kSlope;
inline constexpr int kSteps = kClusterBlock + zb2::kSteps;
inline constexpr int kDur = kClusterBlock + zb2::kDur;
inline constexpr int kMxCycDvSPL = kClusterBlock + zb2::kMxCycDvSPL;
inline constexpr int kByte15 = 15; // not read
inline constexpr int kFmin = kClusterBlock + zb2::kFmin;
inline constexpr int kFmax = kClusterBlock + zb2::kFmax;
inline constexpr int kFclRange = 18; // bits 0-6; bit 7 = narrow band
inline constexpr int kPkSum = kClusterBlock + zb2::kPkSum;
inline constexpr int kPreICI16 = kClusterBlock + zb2::kPreICI16;
inline constexpr int kPmin = kClusterBlock + zb2::kPmin;
inline constexpr int kPmax = kClusterBlock + zb2::kPmax;
static_assert(kPmax == kClusterBlock + kClusterBlockBytes - 1);
// The train's attributes.
inline constexpr int kNinTrain = 23; // packed
inline constexpr int kModeKHz = 24;  // the train's modal kHz
inline constexpr int kPRF = 25;      // 25-26, big-endian
inline constexpr int kTrainId = 27;  // 27..30
inline constexpr int kEncScore = 31;
inline constexpr int kSpQscore = 32;
inline constexpr int kAvSPL = 33;
inline constexpr int kWUTrisk = 34; // bits 0-6; bit 7 = marked
inline constexpr int kBandN = 35;   // bits 0-6; bit 7 = a virtual click stands before this one
inline constexpr int kQuality = 36; // Qn bits 0-1, rate good 2, species good 3, SpClass 4-6
inline constexpr int kTrnSpN = 37;
inline constexpr int kEncSpN = 38;
inline constexpr int kTrainNumber = 39; // the class byte
inline constexpr int kFirstTrainNumber = 5;
inline constexpr int kLastTrainNumber = 127;

inline bool IsTrainClass(int cls) {
    return cls >= kFirstTrainNumber && cls <= kLastTrainNumber;
}

inline int UPsteps(const uint8_t* r) {
    return zb2::UPsteps(r + kClusterBlock);
}
inline int FusedClks(const uint8_t* r) {
    return zb2::FusedClks(r + kClusterBlock);
}
inline int Duration(const uint8_t* r) {
    return zb2::Duration(r + kClusterBlock);
}
inline int FclRange(const uint8_t* r) {
    return r[kFclRange] & 127;
}
inline bool NarrowBand(const uint8_t* r) {
    return (r[kFclRange] & 128) != 0;
}
inline int PkSum(const uint8_t* r) {
    return zb2::PkSum(r + kClusterBlock);
}
inline int PreICI16(const uint8_t* r) {
    return zb2::PreICI16(r + kClusterBlock);
}
inline int NinTrain(const uint8_t* r) {
    return UnpackByte(r[kNinTrain]);
}
inline int PRF(const uint8_t* r) {
    return static_cast<int>(BE16(r + kPRF));
}
inline void PutPRF(uint8_t* r, uint32_t prf) {
    PutBE16(r + kPRF, prf);
}
inline int WUTrisk(const uint8_t* r) {
    return r[kWUTrisk] & 127;
}
inline bool Marked(const uint8_t* r) {
    return (r[kWUTrisk] & 128) != 0;
}
inline int BandN(const uint8_t* r) {
    return r[kBandN] & 127;
}
inline bool PrecedingGap(const uint8_t* r) {
    return (r[kBandN] & 128) != 0;
}
inline int Qn(const uint8_t* r) {
    return r[kQuality] & 3;
}
inline bool RateGood(const uint8_t* r) {
    return (r[kQuality] & 4) != 0;
}
inline bool SpGood(const uint8_t* r) {
    return (r[kQuality] & 8) != 0;
}
inline int SpClass(const uint8_t* r) {
    return (r[kQuality] >> 4) & 7;
}
inline uint8_t QualityByte(int qn, bool rateGood, bool spGood, int spClass) {
    return static_cast<uint8_t>((qn & 3) | (rateGood ? 4 : 0) | (spGood ? 8 : 0) |
                                ((spClass & 7) << 4));
}
inline uint8_t FlagByte(int low7, bool bit7) {
    return static_cast<uint8_t>((low7 & 127) | (bit7 ? 128 : 0));
}

// Click records of files before ZB3version 2: the ZB2 layout of those versions (zb2_format.h),
// with the interval at 16 and the train's values in byte 18 beside the cluster status.
inline constexpr int kOldPreICI16 = 16; // packed, units of 16 ticks
inline constexpr int kOldTrainByte = zb2::kOldStatus;
inline int OldPreICI16(const uint8_t* r) {
    return UnpackByte(r[kOldPreICI16]);
}
inline bool OldPrecedingGap(const uint8_t* r) {
    return (r[kOldTrainByte] & 128) != 0;
}
inline int OldQn(const uint8_t* r) {
    return r[kOldTrainByte] & 3;
}
inline int OldSpClass(const uint8_t* r) {
    return (r[kOldTrainByte] >> 2) & 7;
}

// Minute record: the ZB2 minute record (zb2_format.h) with the cetacean click counts, the
// landmark score and the sightings.
using zb2::kMinAngleN;
using zb2::kMinBandKHz;
using zb2::kMinDegC;
using zb2::kMinLastClkTime;
using zb2::kMinNClx;
using zb2::kMinNofBands;
using zb2::kMinNoise;
using zb2::kMinSedNoiseKHz;
using zb2::kMinSonar0;
using zb2::kMinSonar12;
using zb2::kMinSonar34;
using zb2::MinNClx;
using zb2::MinSonar;
using zb2::PutMinNClx;
inline constexpr int kMinCetHiClx = 10;  // packed; 0 = none
inline constexpr int kMinCetAllClx = 11; // packed; 0 = none
inline constexpr int kMinLandmarkScore = 20;
inline constexpr int kMinSightedSp = 26; // 26..31
inline constexpr int kMinSightedSpCount = 6;
// A count of at least 1 packed; 0 stays 0.
inline uint8_t PackedCount(int64_t n) {
    return n >= 1 ? PackByte(n) : 0;
}
// Older minute records: 255 at kMinLastClkTime, or 255 at kMinNClx, for a minute that reached
// the click limit; else the count is a zb2::OldCount byte at kMinNClx.
inline constexpr uint8_t kOldLimitReached = 255;

} // namespace zb3

// Minute record (class 254) of any type. ZB1 and ZB2 readers use DegC and AngleN only; the rest
// are the fields of ZB3 minute records as the train detector writes them.
struct TMinuteRec {
    uint8_t NofBands = 0;                   // 0
    uint8_t DegC = 0;                       // 3
    uint8_t AngleN = 0;                     // 4
    uint8_t Noise = 0;                      // 5
    uint8_t LastClkTimeInMin = 0;           // 6, units of 65,536 ticks
    uint16_t NClxInMin = 0;                 // 7-8; 65,535 = the file's minute click limit
    int CetHiClx = 0;                       // 10, packed
    int CetAllClx = 0;                      // 11, packed
    std::array<uint8_t, 5> BandkHz{};       // 12-16
    std::array<uint8_t, 5> BandSonarRisk{}; // 17, 18 low/high, 19 low/high (bands 2..5: 0..15)
    uint8_t LandmarkScore = 0;              // 20
    uint8_t SedNoiseKHz = 0;                // 21
    std::array<uint8_t, 6> SightedSp{};     // 26-31
    // Older ZB3 versions only: the minute reached the click limit.
    bool LimitReached = false;
};

struct TZB3Click {
    uint32_t Time = 0;
    uint8_t Ncyc = 0, BW = 0, avF = 0, EndFreq = 0, MaxPk = 0, Envelope = 0;
    uint8_t Byte9 = 0; // not used by readers
    int NinClstr = 0;
    uint8_t cSlope = 0;
    uint8_t UPsteps = 0;    // low 5 bits
    uint8_t cFusedClks = 0; // high 3 bits
    int cDur = 0;           // packed
    uint8_t MxCycDvSPL = 0;
    uint8_t Byte15 = 0; // not read
    uint8_t Fmin = 0, Fmax = 0;
    uint8_t tFclRange = 0; // low 7 bits of 18
    bool NB = false;       // bit 7 of 18
    int cPkSum = 0;        // packed
    int PreICI16 = 0;      // packed; units of 16 ticks
    uint8_t Pmin = 0, cPmax = 0;
    int NinTrain = 0; // packed
    uint8_t tallModeF = 0;
    uint16_t avPRF = 0;
    std::array<uint8_t, 4> TrainId{}; // 27..30
    uint8_t EncScore = 0;
    uint8_t spQscore = 0;
    uint8_t tavSPL = 0;
    uint8_t WUTrisk = 0;       // low 7 bits of 34
    bool Marked = false;       // bit 7 of 34
    uint8_t BandN = 0;         // low 7 bits of 35
    bool PrecedingGap = false; // bit 7 of 35: a virtual click stands before this one
    uint8_t Qn = 0;            // bits 0-1 of 36
    bool RateGood = false;     // bit 2
    bool SpGood = false;       // bit 3
    uint8_t SpClass = 0;       // bits 4-6, tSpClass order
    uint8_t TrnSpN = 0;
    uint8_t EncSpN = 0;
    uint8_t TrainNumber = 0; // class byte, 5..127
    // Older versions only.
    uint8_t ClstrStatus = 0;
};

// Decoders read exactly the record's bytes; `version` is the file's ZB3version (0..2).
// Encoders write the current formats: `out` has room for the record (10 or 40 bytes).
TMinuteRec DecodeMinuteRec(const uint8_t* rec, TFileType type, int version);
void EncodeMinuteRec(const TMinuteRec& m, TFileType type, uint8_t* out);
TZB3Click DecodeZB3Click(const uint8_t* rec, int version);
void EncodeZB3Click(const TZB3Click& c, uint8_t* out);

} // namespace zebo
