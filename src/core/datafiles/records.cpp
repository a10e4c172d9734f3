/*
 * Converts between the fixed-size byte records of the three data file types and their decoded
 * structs. All click decoders read bytes 0-8 through DecodeCommon, then a layout that depends on
 * type and file version. Records older than version 2 use a packing that OldNinClstr and
 * OldDuration unpack. Every encoder writes only the version 2 layout. The ZB2, ZB3 and minute
 * encoders clear the record first, so any field they do not set is stored as zero.
 */
#include "core/datafiles/records.h"

#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"

#include <algorithm>
#include <cstring>

namespace zebo {

namespace {

// These split a byte into its low and high four bits, for fields packed two to a byte.
uint8_t Lo4(uint8_t b) { return b & 15; }
uint8_t Hi4(uint8_t b) { return static_cast<uint8_t>(b >> 4); }

// Feature block at offset k (10 for band 0, 24 for the click's own band).
TBandFeatures DecodeFeatures(const uint8_t* r, int k) {
    // The block spans bytes k to k+13. Byte k+8 is skipped because in a ZB2 record it holds a
    // record-level field: r[18] for band 0 and r[32] for the own band, which the ZB2 codec reads
    // separately.
    TBandFeatures f;
    f.NinClstr = r[k];
    f.Cslope = r[k + 1];
    f.UPsteps = r[k + 2] & 31;
    f.cFusedClks = static_cast<uint8_t>(r[k + 2] >> 5);
    f.ClDur = UnpackByte(r[k + 3]);
    f.MxCycDvSPL = r[k + 4];
    f.cF105m = Lo4(r[k + 5]);
    f.cF120p = Hi4(r[k + 5]);
    f.Fmin = r[k + 6];
    f.Fmax = r[k + 7];
    f.cPkSum = UnpackByte(r[k + 9]);
    f.PreICI16 = UnpackByte(r[k + 10]);
    f.Pmin = r[k + 11];
    f.cPmax = r[k + 12];
    f.cStatus = r[k + 13];
    return f;
}

void EncodeFeatures(const TBandFeatures& f, uint8_t* r, int k) {
    // NinClstr is an int and can exceed a byte (the old layout decodes up to 1 << 15), so it is
    // clamped rather than wrapped.
    r[k] = static_cast<uint8_t>(std::clamp(f.NinClstr, 0, 255));
    r[k + 1] = f.Cslope;
    // Masking keeps UPsteps to the low five bits so it cannot spill into the top three bits, which
    // hold cFusedClks.
    r[k + 2] = static_cast<uint8_t>((f.UPsteps & 31) | (f.cFusedClks << 5));
    r[k + 3] = PackByte(f.ClDur);
    r[k + 4] = f.MxCycDvSPL;
    r[k + 5] = static_cast<uint8_t>((f.cF105m & 15) | (f.cF120p << 4));
    r[k + 6] = f.Fmin;
    r[k + 7] = f.Fmax;
    // Byte k+8 is left untouched here too. As a result, r[18] and r[32] can be written in either
    // order without being overwritten.
    r[k + 9] = PackByte(f.cPkSum);
    r[k + 10] = PackByte(f.PreICI16);
    r[k + 11] = f.Pmin;
    r[k + 12] = f.cPmax;
    r[k + 13] = f.cStatus;
}

// Bytes 0-8 are laid out alike in every click type: a big-endian 24-bit time, then six single-byte
// fields.
template <class T> void DecodeCommon(const uint8_t* r, T& c) {
    c.Time = BE24(r);
    c.Ncyc = r[3];
    c.BW = r[4];
    c.avF = r[5];
    c.EndFreq = r[6];
    c.MaxPk = r[7];
    c.Envelope = r[8];
}

template <class T> void EncodeCommon(const T& c, uint8_t* r) {
    // A time above 0xFFFFFF, the largest value 24 bits hold, is stored as that maximum instead of
    // losing its high bits.
    PutBE24(r, std::min<uint32_t>(c.Time, 0xFFFFFF));
    r[3] = c.Ncyc;
    r[4] = c.BW;
    r[5] = c.avF;
    r[6] = c.EndFreq;
    r[7] = c.MaxPk;
    r[8] = c.Envelope;
}

// The old layout stores sizes as exponents. NinClstr is 1 shifted left by the low four bits (0x03
// gives 8). A duration is the low four bits shifted left by the high four (0x25 gives 5 << 2 =
// 20).
int OldNinClstr(uint8_t b9) { return 1 << Lo4(b9); }
int OldDuration(uint8_t b10) { return Lo4(b10) << Hi4(b10); }

} // namespace

// Only DegC and AngleN are read for ZB1 and ZB2; the remaining fields are read for ZB3 only, in a
// layout set by the version.
TMinuteRec DecodeMinuteRec(const uint8_t* r, TFileType type, int version) {
    TMinuteRec m;
    m.DegC = r[3];
    m.AngleN = r[4];
    if (type != ftZB3) return m;
    m.NofBands = r[0];
    m.Noise = r[5];
    if (version < 2) {
        // Before version 2, a 255 in byte 6 marks a minute whose limit was reached. NClxInMin then
        // takes 65 535, the largest uint16, and no last click time is read.
        if (r[6] == 255) {
            m.LimitReached = true;
            m.NClxInMin = 65'535;
        } else {
            m.LastClkTimeInMin = r[6];
            m.LimitReached = r[7] == 255;
            // The old count is packed like a duration, so OldDuration unpacks it; a 255 in byte 7
            // also means the limit was reached.
            m.NClxInMin = m.LimitReached ? 65'535 : static_cast<uint16_t>(OldDuration(r[7]));
        }
        m.LandmarkScore = r[20];
        return m;
    }
    m.LastClkTimeInMin = r[6];
    // From version 2 the count is a full big-endian 16-bit value.
    m.NClxInMin = static_cast<uint16_t>(BE16(r + 7));
    m.CetHiClx = UnpackByte(r[10]);
    m.CetAllClx = UnpackByte(r[11]);
    for (int i = 0; i < 5; ++i) m.BandkHz[static_cast<size_t>(i)] = r[12 + i];
    // Byte 17 holds the first band's value whole; bytes 18 and 19 each pack two bands into
    // nibbles.
    m.BandSonarRisk = {r[17], Lo4(r[18]), Hi4(r[18]), Lo4(r[19]), Hi4(r[19])};
    m.LandmarkScore = r[20];
    m.SedNoiseKHz = r[21];
    for (int i = 0; i < 6; ++i) m.SightedSp[static_cast<size_t>(i)] = r[26 + i];
    return m;
}

void EncodeMinuteRec(const TMinuteRec& m, TFileType type, uint8_t* r) {
    // The class byte rcMinute always goes in the record's last byte, whose position depends on the
    // record size.
    const int recBytes = type == ftZB1 ? kZB1RecBytes : kZB23RecBytes;
    std::memset(r, 0, static_cast<size_t>(recBytes));
    r[3] = m.DegC;
    r[4] = m.AngleN;
    r[recBytes - 1] = rcMinute;
    // A ZB1 minute record holds only DegC, AngleN and the class; all other bytes stay zero.
    if (type == ftZB1) return;
    r[0] = m.NofBands;
    r[5] = m.Noise;
    r[6] = m.LastClkTimeInMin;
    PutBE16(r + 7, m.NClxInMin);
    // Values below 1 are stored as 0 instead of being packed.
    r[10] = m.CetHiClx >= 1 ? PackByte(m.CetHiClx) : 0;
    r[11] = m.CetAllClx >= 1 ? PackByte(m.CetAllClx) : 0;
    for (int i = 0; i < 5; ++i) r[12 + i] = m.BandkHz[static_cast<size_t>(i)];
    r[17] = m.BandSonarRisk[0];
    r[18] = static_cast<uint8_t>((m.BandSonarRisk[1] & 15) | (m.BandSonarRisk[2] << 4));
    r[19] = static_cast<uint8_t>((m.BandSonarRisk[3] & 15) | (m.BandSonarRisk[4] << 4));
    r[20] = m.LandmarkScore;
    r[21] = m.SedNoiseKHz;
    for (int i = 0; i < 6; ++i) r[26 + i] = m.SightedSp[static_cast<size_t>(i)];
}

TZB1Click DecodeZB1Click(const uint8_t* r) {
    TZB1Click c;
    DecodeCommon(r, c);
    c.Class = r[9];
    return c;
}

void EncodeZB1Click(const TZB1Click& c, uint8_t* r) {
    EncodeCommon(c, r);
    r[9] = c.Class;
}

TZB2Click DecodeZB2Click(const uint8_t* r, int version) {
    TZB2Click c;
    DecodeCommon(r, c);
    // The class sits in byte 39 in both layouts.
    c.Class = r[39];
    // The old layout holds only some of the own-band features, at other offsets; Band0 and the
    // other fields keep their defaults.
    if (version < 2) {
        c.Own.NinClstr = OldNinClstr(r[9]);
        c.Own.ClDur = OldDuration(r[10]);
        c.Own.Fmin = r[12];
        c.Own.Fmax = r[13];
        c.tFclRange = r[14];
        c.BandN = r[15];
        c.Own.Pmin = r[17];
        c.Own.cStatus = r[18] & 127;
        return c;
    }
    c.BandKHz = r[9];
    // Band 0's features occupy bytes 10-23 and the own band's bytes 24-37. Bytes 18 and 32 inside
    // those ranges are separate fields.
    c.Band0 = DecodeFeatures(r, 10);
    c.nCycFused = r[18];
    c.Own = DecodeFeatures(r, 24);
    c.Byte32 = r[32];
    c.BandN = r[38];
    return c;
}

void EncodeZB2Click(const TZB2Click& c, uint8_t* r) {
    std::memset(r, 0, kZB23RecBytes);
    EncodeCommon(c, r);
    r[9] = c.BandKHz;
    EncodeFeatures(c.Band0, r, 10);
    // This is safe after EncodeFeatures because that function never writes byte k+8.
    r[18] = c.nCycFused;
    EncodeFeatures(c.Own, r, 24);
    r[32] = c.Byte32;
    r[38] = c.BandN;
    r[39] = c.Class;
}

TZB3Click DecodeZB3Click(const uint8_t* r, int version) {
    TZB3Click c;
    DecodeCommon(r, c);
    // TrainNumber sits in byte 39 in both layouts.
    c.TrainNumber = r[39];
    // The old layout reads byte 18 several ways: ClstrStatus from bits 0-6, PrecedingGap from bit
    // 7, Qn from bits 0-1 and SpClass from bits 2-4.
    if (version < 2) {
        c.NinClstr = OldNinClstr(r[9]);
        c.cDur = OldDuration(r[10]);
        c.Fmin = r[12];
        c.Fmax = r[13];
        c.tFclRange = r[14];
        c.BandN = r[15];
        c.PreICI16 = UnpackByte(r[16]);
        c.Pmin = r[17];
        c.ClstrStatus = r[18] & 127;
        c.PrecedingGap = (r[18] & 128) != 0;
        c.Qn = r[18] & 3;
        c.SpClass = (r[18] >> 2) & 7;
        return c;
    }
    c.Byte9 = r[9];
    c.NinClstr = r[10];
    c.cSlope = r[11];
    // Byte 12 packs UPsteps in its low five bits and cFusedClks in its top three. Bytes 18, 34 and
    // 35 each pair a seven-bit value with a flag in bit 7.
    c.UPsteps = r[12] & 31;
    c.cFusedClks = static_cast<uint8_t>(r[12] >> 5);
    c.cDur = UnpackByte(r[13]);
    c.MxCycDvSPL = r[14];
    c.Byte15 = r[15];
    c.Fmin = r[16];
    c.Fmax = r[17];
    c.tFclRange = r[18] & 127;
    c.NB = (r[18] & 128) != 0;
    c.cPkSum = UnpackByte(r[19]);
    c.PreICI16 = UnpackByte(r[20]);
    c.Pmin = r[21];
    c.cPmax = r[22];
    c.NinTrain = UnpackByte(r[23]);
    c.tallModeF = r[24];
    c.avPRF = static_cast<uint16_t>(BE16(r + 25));
    for (int i = 0; i < 4; ++i) c.TrainId[static_cast<size_t>(i)] = r[27 + i];
    c.EncScore = r[31];
    c.spQscore = r[32];
    c.tavSPL = r[33];
    c.WUTrisk = r[34] & 127;
    c.Marked = (r[34] & 128) != 0;
    c.BandN = r[35] & 127;
    c.PrecedingGap = (r[35] & 128) != 0;
    c.Qn = r[36] & 3;
    c.RateGood = (r[36] & 4) != 0;
    c.SpGood = (r[36] & 8) != 0;
    c.SpClass = (r[36] >> 4) & 7;
    c.TrnSpN = r[37];
    c.EncSpN = r[38];
    return c;
}

void EncodeZB3Click(const TZB3Click& c, uint8_t* r) {
    std::memset(r, 0, kZB23RecBytes);
    EncodeCommon(c, r);
    r[9] = c.Byte9;
    // NinClstr is clamped for the same reason as in EncodeFeatures.
    r[10] = static_cast<uint8_t>(std::clamp(c.NinClstr, 0, 255));
    r[11] = c.cSlope;
    r[12] = static_cast<uint8_t>((c.UPsteps & 31) | (c.cFusedClks << 5));
    r[13] = PackByte(c.cDur);
    r[14] = c.MxCycDvSPL;
    r[15] = c.Byte15;
    r[16] = c.Fmin;
    r[17] = c.Fmax;
    r[18] = static_cast<uint8_t>((c.tFclRange & 127) | (c.NB ? 128 : 0));
    r[19] = PackByte(c.cPkSum);
    r[20] = PackByte(c.PreICI16);
    r[21] = c.Pmin;
    r[22] = c.cPmax;
    r[23] = PackByte(c.NinTrain);
    r[24] = c.tallModeF;
    PutBE16(r + 25, c.avPRF);
    for (int i = 0; i < 4; ++i) r[27 + i] = c.TrainId[static_cast<size_t>(i)];
    r[31] = c.EncScore;
    r[32] = c.spQscore;
    r[33] = c.tavSPL;
    r[34] = static_cast<uint8_t>((c.WUTrisk & 127) | (c.Marked ? 128 : 0));
    r[35] = static_cast<uint8_t>((c.BandN & 127) | (c.PrecedingGap ? 128 : 0));
    // Byte 36 packs Qn in bits 0-1, RateGood in bit 2, SpGood in bit 3 and SpClass in bits 4-6,
    // leaving bit 7 zero.
    r[36] = static_cast<uint8_t>((c.Qn & 3) | (c.RateGood ? 4 : 0) | (c.SpGood ? 8 : 0) |
                                 ((c.SpClass & 7) << 4));
    r[37] = c.TrnSpN;
    r[38] = c.EncSpN;
    r[39] = c.TrainNumber;
}

void EncodeEndMarker(int recBytes, uint8_t* out) {
    // The end marker is two whole records of 255 bytes, so out must have room for 2 * recBytes.
    std::memset(out, 255, static_cast<size_t>(2 * recBytes));
}

} // namespace zebo
