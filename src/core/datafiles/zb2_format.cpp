/*
 * Converts ZB2 click and minute records to and from plain structures. Click records come in two
 * layouts chosen by the file's version. Files at version 2 and later hold two feature blocks, band
 * 0's and the click's own band's, which DecodeFeatures and EncodeFeatures translate. Older files
 * hold a single set of fields at fixed offsets. Minute records are only decoded, and in one layout
 * whatever the version.
 */
#include "core/datafiles/zb2_format.h"

#include <algorithm>
#include <cstring>

namespace zebo {

namespace {

// The feature block at `b` (band 0's or the click's own band's).
TBandFeatures DecodeFeatures(const uint8_t* b) {
    using namespace zb2;
    // Every field is read at its offset from `b`, so the same routine serves both blocks; byte 8
    // of the block is never touched here.
    TBandFeatures f;
    f.NinClstr = b[kNinClstr];
    f.Cslope = b[kSlope];
    f.UPsteps = static_cast<uint8_t>(UPsteps(b));
    f.cFusedClks = static_cast<uint8_t>(FusedClks(b));
    f.ClDur = Duration(b);
    f.MxCycDvSPL = b[kMxCycDvSPL];
    f.cF105m = static_cast<uint8_t>(F105m(b));
    f.cF120p = static_cast<uint8_t>(F120p(b));
    f.Fmin = b[kFmin];
    f.Fmax = b[kFmax];
    f.cPkSum = PkSum(b);
    f.PreICI16 = PreICI16(b);
    f.Pmin = b[kPmin];
    f.cPmax = b[kPmax];
    f.cStatus = b[kStatus];
    return f;
}

void EncodeFeatures(const TBandFeatures& f, uint8_t* b) {
    using namespace zb2;
    // NinClstr is an int, so it saturates to fit one byte: 300 is written as 255 and -3 as 0.
    b[kNinClstr] = static_cast<uint8_t>(std::clamp(f.NinClstr, 0, 255));
    b[kSlope] = f.Cslope;
    // UPsteps and the fused click count share one byte, and the packed fields are written through
    // PackByte, the inverse of the UnpackByte used when decoding.
    b[kSteps] = StepsByte(f.UPsteps, f.cFusedClks);
    b[kDur] = PackByte(f.ClDur);
    b[kMxCycDvSPL] = f.MxCycDvSPL;
    b[kFreqFlags] = FreqFlagsByte(f.cF105m, f.cF120p);
    b[kFmin] = f.Fmin;
    b[kFmax] = f.Fmax;
    b[kPkSum] = PackByte(f.cPkSum);
    b[kPreICI16] = PackByte(f.PreICI16);
    b[kPmin] = f.Pmin;
    b[kPmax] = f.cPmax;
    b[kStatus] = f.cStatus;
}

} // namespace

TZB2Click DecodeZB2Click(const uint8_t* r, int version) {
    using namespace zb2;
    TZB2Click c;
    zb1::DecodeClickStart(r, c);
    c.Class = r[kClass];
    // Versions 0 and 1 carry only one band's values, and they land in Own. Band0, BandKHz,
    // nCycFused and Byte32 keep their defaults.
    if (version < 2) {
        c.Own.NinClstr = OldNinClstr(r);
        c.Own.ClDur = OldDuration(r);
        c.Own.Fmin = r[kOldFmin];
        c.Own.Fmax = r[kOldFmax];
        c.tFclRange = r[kOldFclRange];
        c.BandN = r[kOldBandN];
        c.Own.Pmin = r[kOldPmin];
        c.Own.cStatus = static_cast<uint8_t>(OldStatus(r));
        // The old layout ends here; reading on would take bytes the old records use for other
        // fields.
        return c;
    }
    c.BandKHz = r[kBandKHz];
    // Each block is decoded in place from the record, so the record bytes between them (18 and 32)
    // come from their own assignments.
    c.Band0 = DecodeFeatures(r + kBand0Block);
    c.nCycFused = r[kNCycFused];
    c.Own = DecodeFeatures(r + kOwnBlock);
    c.Byte32 = r[kByte32];
    c.BandN = r[kBandN];
    return c;
}

void EncodeZB2Click(const TZB2Click& c, uint8_t* r) {
    using namespace zb2;
    // The whole record is zeroed first, so no bytes from an earlier record survive in `r`. The
    // output is always the current layout, whatever version was decoded, and tFclRange is not
    // written.
    std::memset(r, 0, kRecBytes);
    zb1::EncodeClickStart(c, r);
    r[kBandKHz] = c.BandKHz;
    EncodeFeatures(c.Band0, r + kBand0Block);
    r[kNCycFused] = c.nCycFused;
    EncodeFeatures(c.Own, r + kOwnBlock);
    r[kByte32] = c.Byte32;
    r[kBandN] = c.BandN;
    r[kClass] = c.Class;
}

TZB2MinuteRec DecodeZB2MinuteRec(const uint8_t* r) {
    using namespace zb2;
    TZB2MinuteRec m;
    m.NofBands = r[kMinNofBands];
    m.MeanAmplitude = r[kMinMeanAmplitude];
    m.DegC = r[kMinDegC];
    m.AngleN = r[kMinAngleN];
    m.Noise = r[kMinNoise];
    m.LastClkTimeInMin = r[kMinLastClkTime];
    // The click count is the 16-bit big-endian value at bytes 7-8, where 65,535 marks the file's
    // limit.
    m.NClxInMin = MinNClx(r);
    for (size_t i = 0; i < 5; ++i) {
        m.BandKHz[i] = r[kMinBandKHz + i];
        m.GapsBand[i] = r[kMinGapsBand + i];
        // The per-band cluster counts are stored packed and are expanded here, while the band kHz
        // and gap bytes are copied as they are.
        m.Nclstrs[i] = UnpackByte(r[kMinNclstrs + i]);
    }
    // Band 0's sonar count is a full byte, and bands 1..4 come from the low and high nibbles of
    // bytes 18 and 19.
    const std::array<uint8_t, 5> sonar = MinSonar(r);
    std::copy(sonar.begin(), sonar.end(), m.SonarCount.begin());
    m.SedNoiseKHz = r[kMinSedNoiseKHz];
    return m;
}

} // namespace zebo
