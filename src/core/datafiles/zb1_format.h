#pragma once

#include "core/datafiles/file_format.h"
#include "core/shell/big_endian.h"

#include <algorithm>
#include <cstdint>

namespace zebo {

// The ZB1 record layout: the only place its bytes are named. ZB2 and ZB3 click records start
// with the same nine bytes, and every minute record holds the temperature and angle where a
// ZB1 minute record does; zb2_format.h and zb3_format.h take those names from here.
namespace zb1 {

inline constexpr int kRecBytes = kZB1RecBytes;

// Click record. The logger stamps a ZB1 click with its end; ZB2 and ZB3 hold its start.
inline constexpr int kTime = 0;     // 0..2, big-endian ticks in the minute
inline constexpr int kNcyc = 3;     // cycles
inline constexpr int kBW = 4;       // bandwidth
inline constexpr int kKHz = 5;      // average frequency (avF)
inline constexpr int kEndFreq = 6;  // kHz at the end of the click
inline constexpr int kMaxPk = 7;    // peak amplitude
inline constexpr int kEnvelope = 8; // envelope code
inline constexpr int kClass = 9;    // record class; a click is 1 when its duration gave 200 kHz

// Minute record (class 254 at kClass).
inline constexpr int kMinDegC = 3;
inline constexpr int kMinAngleN = 4;
inline constexpr int kMinNoise = 5; // the upload leaves it 0; the detector copies it on

inline uint32_t Time(const uint8_t* r) {
    return BE24(r + kTime);
}
// Time and cycles in one load: the tick in the top three bytes, Ncyc in the lowest.
static_assert(kNcyc == kTime + 3);
inline uint32_t TimeAndNcyc(const uint8_t* r) {
    return BE32(r + kTime);
}
inline void PutTime(uint8_t* r, uint32_t ticks) {
    PutBE24(r + kTime, ticks);
}

// The first nine bytes of a click, shared by the three record structures.
template <class T> void DecodeClickStart(const uint8_t* r, T& c) {
    c.Time = Time(r);
    c.Ncyc = r[kNcyc];
    c.BW = r[kBW];
    c.avF = r[kKHz];
    c.EndFreq = r[kEndFreq];
    c.MaxPk = r[kMaxPk];
    c.Envelope = r[kEnvelope];
}
template <class T> void EncodeClickStart(const T& c, uint8_t* r) {
    PutTime(r, std::min<uint32_t>(c.Time, 0xFFFFFF));
    r[kNcyc] = c.Ncyc;
    r[kBW] = c.BW;
    r[kKHz] = c.avF;
    r[kEndFreq] = c.EndFreq;
    r[kMaxPk] = c.MaxPk;
    r[kEnvelope] = c.Envelope;
}

} // namespace zb1

// A ZB1 click record as a plain structure.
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

TZB1Click DecodeZB1Click(const uint8_t* rec);
// `out` has room for 10 bytes.
void EncodeZB1Click(const TZB1Click& c, uint8_t* out);

// Record class of a record of any type: its last byte.
inline uint8_t RecordClass(const uint8_t* rec, int recBytes) {
    return rec[recBytes - 1];
}
// The end marker of any type: two records of 255.
void EncodeEndMarker(int recBytes, uint8_t* out);

} // namespace zebo
