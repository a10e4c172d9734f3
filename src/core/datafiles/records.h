#pragma once

#include "core/datafiles/file_format.h"

#include <array>
#include <cstdint>

namespace zebo {

// Plain structures of the records of the three file types, decoded from and encoded to their
// bytes. Counts that a record holds as packed bytes are unpacked here (and packed again when
// encoded); fields split over bits of one byte are separate members. A ZB1 time is the
// logged end of the click; moving it to the click's start is the reader's work.

// Minute record (class 254). ZB1 and ZB2 readers use DegC and AngleN only; the rest are the
// fields of ZB2/ZB3 minute records as the train detector writes them.
struct TMinuteRec {
    uint8_t NofBands = 0;         // 0
    uint8_t DegC = 0;             // 3
    uint8_t AngleN = 0;           // 4
    uint8_t Noise = 0;            // 5
    uint8_t LastClkTimeInMin = 0; // 6, units of 65,536 ticks
    uint16_t NClxInMin = 0;       // 7-8; 65,535 = the file's minute click limit
    int CetHiClx = 0;             // 10, packed
    int CetAllClx = 0;            // 11, packed
    std::array<uint8_t, 5> BandkHz{};       // 12-16
    std::array<uint8_t, 5> BandSonarRisk{}; // 17, 18 low/high, 19 low/high (bands 2..5: 0..15)
    uint8_t LandmarkScore = 0;              // 20
    uint8_t SedNoiseKHz = 0;                // 21
    std::array<uint8_t, 6> SightedSp{};     // 26-31
    // Older ZB3 versions only: the minute reached the click limit.
    bool LimitReached = false;
};

struct TZB1Click {
    uint32_t Time = 0; // ticks from the start of the minute to the logged end of the click
    uint8_t Ncyc = 0;
    uint8_t BW = 0;
    uint8_t avF = 0;
    uint8_t EndFreq = 0;
    uint8_t MaxPk = 0;
    uint8_t Envelope = 0;
    uint8_t Class = 0; // 1 when the click's duration gave exactly 200 kHz
};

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
    uint8_t BandKHz = 0;     // 9
    TBandFeatures Band0;     // 10..23 (without 18)
    uint8_t nCycFused = 0;   // 18
    TBandFeatures Own;       // 24..37 (without 32)
    uint8_t Byte32 = 0;      // kept as written
    uint8_t BandN = 0;       // 38
    uint8_t Class = 0;       // 39
    uint8_t tFclRange = 0;   // older versions only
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
    uint8_t Byte15 = 0;     // not read
    uint8_t Fmin = 0, Fmax = 0;
    uint8_t tFclRange = 0;  // low 7 bits of 18
    bool NB = false;        // bit 7 of 18
    int cPkSum = 0;         // packed
    int PreICI16 = 0;       // packed; units of 16 ticks
    uint8_t Pmin = 0, cPmax = 0;
    int NinTrain = 0;       // packed
    uint8_t tallModeF = 0;
    uint16_t avPRF = 0;
    std::array<uint8_t, 4> TrainId{}; // 27..30
    uint8_t EncScore = 0;
    uint8_t spQscore = 0;
    uint8_t tavSPL = 0;
    uint8_t WUTrisk = 0;    // low 7 bits of 34
    bool Marked = false;    // bit 7 of 34
    uint8_t BandN = 0;      // low 7 bits of 35
    bool PrecedingGap = false; // bit 7 of 35: a virtual click stands before this one
    uint8_t Qn = 0;         // bits 0-1 of 36
    bool RateGood = false;  // bit 2
    bool SpGood = false;    // bit 3
    uint8_t SpClass = 0;    // bits 4-6, tSpClass order
    uint8_t TrnSpN = 0;
    uint8_t EncSpN = 0;
    uint8_t TrainNumber = 0; // class byte, 5..127
    // Older versions only.
    uint8_t ClstrStatus = 0;
};

// Record class of a record: its last byte.
inline uint8_t RecordClass(const uint8_t* rec, int recBytes) { return rec[recBytes - 1]; }

// Decoders read exactly the record's bytes; `version` is the file's ZB3version (0..2).
TMinuteRec DecodeMinuteRec(const uint8_t* rec, TFileType type, int version);
TZB1Click DecodeZB1Click(const uint8_t* rec);
TZB2Click DecodeZB2Click(const uint8_t* rec, int version);
TZB3Click DecodeZB3Click(const uint8_t* rec, int version);

// Encoders write the current formats: `out` has room for the record (10 or 40 bytes).
void EncodeMinuteRec(const TMinuteRec& m, TFileType type, uint8_t* out);
void EncodeZB1Click(const TZB1Click& c, uint8_t* out);
void EncodeZB2Click(const TZB2Click& c, uint8_t* out);
void EncodeZB3Click(const TZB3Click& c, uint8_t* out);
// Two records of 255.
void EncodeEndMarker(int recBytes, uint8_t* out);

} // namespace zebo
