/*
 * Decodes and encodes ZB3 click records and minute records of every file type. Each decoder
 * branches on the file's version. Versions below 2 are read from the older ZB2-style offsets plus
 * a train byte, and the newer files from the full layouts named in zb3_format.h. The encoders
 * always write the current layout into a zeroed buffer, so any field of the older layouts alone
 * (LimitReached, ClstrStatus) has no place in the output. Bit-packed bytes go through the zb3 and
 * zb2 helpers in both directions.
 */
#include "core/datafiles/zb3_format.h"

#include <algorithm>
#include <cstring>

namespace zebo {

TMinuteRec DecodeMinuteRec(const uint8_t* r, TFileType type, int version) {
    using namespace zb3;
    TMinuteRec m;
    m.DegC = r[kMinDegC];
    m.AngleN = r[kMinAngleN];
    // ZB1 and ZB2 minute records yield only temperature and angle, and every other field keeps its
    // default.
    if (type != ftZB3) return m;
    m.NofBands = r[kMinNofBands];
    m.Noise = r[kMinNoise];
    if (version < 2) {
        // In older records a 255 in the last-click-time byte marks a minute that reached the click
        // limit, and then LastClkTimeInMin stays 0.
        if (r[kMinLastClkTime] == kOldLimitReached) {
            m.LimitReached = true;
            m.NClxInMin = 65'535;
        } else {
            m.LastClkTimeInMin = r[kMinLastClkTime];
            // Otherwise the count byte itself may be 255 for the limit; any other value is
            // mantissa and shift, e.g. 0x23 gives 3 << 2 = 12.
            m.LimitReached = r[kMinNClx] == kOldLimitReached;
            m.NClxInMin =
                m.LimitReached ? 65'535 : static_cast<uint16_t>(zb2::OldCount(r[kMinNClx]));
        }
        // The landmark score sits at the same byte in both layouts; the band, sonar and sighting
        // fields exist only from version 2.
        m.LandmarkScore = r[kMinLandmarkScore];
        return m;
    }
    m.LastClkTimeInMin = r[kMinLastClkTime];
    // The count is the 16-bit big-endian value, so 65,535 here already stands for the limit
    // without LimitReached being set.
    m.NClxInMin = static_cast<uint16_t>(MinNClx(r));
    // Both cetacean counts are stored packed, and a 0 byte unpacks to no clicks.
    m.CetHiClx = UnpackByte(r[kMinCetHiClx]);
    m.CetAllClx = UnpackByte(r[kMinCetAllClx]);
    for (int i = 0; i < 5; ++i) m.BandkHz[static_cast<size_t>(i)] = r[kMinBandKHz + i];
    m.BandSonarRisk = MinSonar(r);
    m.LandmarkScore = r[kMinLandmarkScore];
    m.SedNoiseKHz = r[kMinSedNoiseKHz];
    for (int i = 0; i < kMinSightedSpCount; ++i)
        m.SightedSp[static_cast<size_t>(i)] = r[kMinSightedSp + i];
    return m;
}

void EncodeMinuteRec(const TMinuteRec& m, TFileType type, uint8_t* r) {
    using namespace zb3;
    // ZB1 minute records are 10 bytes and ZB2 and ZB3 records are 40, so the class byte lands at
    // byte 9 or byte 39.
    const int recBytes = type == ftZB1 ? kZB1RecBytes : kZB23RecBytes;
    std::memset(r, 0, static_cast<size_t>(recBytes));
    r[kMinDegC] = m.DegC;
    r[kMinAngleN] = m.AngleN;
    r[recBytes - 1] = rcMinute;
    // A ZB1 minute record holds only temperature, angle and class.
    if (type == ftZB1) return;
    r[kMinNofBands] = m.NofBands;
    r[kMinNoise] = m.Noise;
    r[kMinLastClkTime] = m.LastClkTimeInMin;
    PutMinNClx(r, m.NClxInMin);
    // PackedCount keeps 0 as 0, so a minute with no cetacean clicks stays distinguishable from a
    // packed small count.
    r[kMinCetHiClx] = PackedCount(m.CetHiClx);
    r[kMinCetAllClx] = PackedCount(m.CetAllClx);
    for (int i = 0; i < 5; ++i) r[kMinBandKHz + i] = m.BandkHz[static_cast<size_t>(i)];
    r[kMinSonar0] = m.BandSonarRisk[0];
    // Bands 1..4 share two bytes as nibbles; the low value is masked to 0..15 while the high one
    // is shifted as given.
    r[kMinSonar12] = zb2::SonarPairByte(m.BandSonarRisk[1], m.BandSonarRisk[2]);
    r[kMinSonar34] = zb2::SonarPairByte(m.BandSonarRisk[3], m.BandSonarRisk[4]);
    r[kMinLandmarkScore] = m.LandmarkScore;
    r[kMinSedNoiseKHz] = m.SedNoiseKHz;
    for (int i = 0; i < kMinSightedSpCount; ++i)
        r[kMinSightedSp + i] = m.SightedSp[static_cast<size_t>(i)];
}

TZB3Click DecodeZB3Click(const uint8_t* r, int version) {
    using namespace zb3;
    TZB3Click c;
    zb1::DecodeClickStart(r, c);
    // The train number is the class byte and is read for every version.
    c.TrainNumber = r[kTrainNumber];
    // Older click records keep PreICI16 at byte 16, and they share byte 18 between the cluster
    // status (bits 0-6) and the train's values: preceding gap in bit 7, Qn in bits 0-1 and SpClass
    // in bits 2-4.
    if (version < 2) {
        c.NinClstr = zb2::OldNinClstr(r);
        c.cDur = zb2::OldDuration(r);
        c.Fmin = r[zb2::kOldFmin];
        c.Fmax = r[zb2::kOldFmax];
        c.tFclRange = r[zb2::kOldFclRange];
        c.BandN = r[zb2::kOldBandN];
        c.PreICI16 = OldPreICI16(r);
        c.Pmin = r[zb2::kOldPmin];
        c.ClstrStatus = static_cast<uint8_t>(zb2::OldStatus(r));
        c.PrecedingGap = OldPrecedingGap(r);
        c.Qn = static_cast<uint8_t>(OldQn(r));
        c.SpClass = static_cast<uint8_t>(OldSpClass(r));
        return c;
    }
    c.Byte9 = r[kByte9];
    c.NinClstr = r[kNinClstr];
    c.cSlope = r[kSlope];
    c.UPsteps = static_cast<uint8_t>(UPsteps(r));
    c.cFusedClks = static_cast<uint8_t>(FusedClks(r));
    c.cDur = Duration(r);
    c.MxCycDvSPL = r[kMxCycDvSPL];
    c.Byte15 = r[kByte15];
    c.Fmin = r[kFmin];
    c.Fmax = r[kFmax];
    // Byte 18 holds two fields: the low 7 bits are the range and bit 7 is the narrow-band flag.
    c.tFclRange = static_cast<uint8_t>(FclRange(r));
    c.NB = NarrowBand(r);
    c.cPkSum = PkSum(r);
    c.PreICI16 = PreICI16(r);
    c.Pmin = r[kPmin];
    c.cPmax = r[kPmax];
    c.NinTrain = NinTrain(r);
    c.tallModeF = r[kModeKHz];
    // PRF is the big-endian 16-bit value at bytes 25-26.
    c.avPRF = static_cast<uint16_t>(PRF(r));
    for (int i = 0; i < 4; ++i) c.TrainId[static_cast<size_t>(i)] = r[kTrainId + i];
    c.EncScore = r[kEncScore];
    c.spQscore = r[kSpQscore];
    c.tavSPL = r[kAvSPL];
    // Bytes 34, 35 and 36 each pack several fields, and they are split by the zb3 accessors.
    c.WUTrisk = static_cast<uint8_t>(WUTrisk(r));
    c.Marked = Marked(r);
    c.BandN = static_cast<uint8_t>(BandN(r));
    c.PrecedingGap = PrecedingGap(r);
    c.Qn = static_cast<uint8_t>(Qn(r));
    c.RateGood = RateGood(r);
    c.SpGood = SpGood(r);
    c.SpClass = static_cast<uint8_t>(SpClass(r));
    c.TrnSpN = r[kTrnSpN];
    c.EncSpN = r[kEncSpN];
    return c;
}

void EncodeZB3Click(const TZB3Click& c, uint8_t* r) {
    using namespace zb3;
    // The record is zeroed first, so the older-version ClstrStatus, which has no place in the
    // current layout, comes out as zero bits.
    std::memset(r, 0, kRecBytes);
    zb1::EncodeClickStart(c, r);
    r[kByte9] = c.Byte9;
    // NinClstr saturates into one byte, e.g. 400 becomes 255.
    r[kNinClstr] = static_cast<uint8_t>(std::clamp(c.NinClstr, 0, 255));
    r[kSlope] = c.cSlope;
    r[kSteps] = zb2::StepsByte(c.UPsteps, c.cFusedClks);
    r[kDur] = PackByte(c.cDur);
    r[kMxCycDvSPL] = c.MxCycDvSPL;
    r[kByte15] = c.Byte15;
    r[kFmin] = c.Fmin;
    r[kFmax] = c.Fmax;
    // Only the low 7 bits of tFclRange survive: 200 with NB set becomes (200 & 127) | 128 = 200,
    // and 200 without NB becomes 72.
    r[kFclRange] = FlagByte(c.tFclRange, c.NB);
    r[kPkSum] = PackByte(c.cPkSum);
    r[kPreICI16] = PackByte(c.PreICI16);
    r[kPmin] = c.Pmin;
    r[kPmax] = c.cPmax;
    r[kNinTrain] = PackByte(c.NinTrain);
    r[kModeKHz] = c.tallModeF;
    PutPRF(r, c.avPRF);
    for (int i = 0; i < 4; ++i) r[kTrainId + i] = c.TrainId[static_cast<size_t>(i)];
    r[kEncScore] = c.EncScore;
    r[kSpQscore] = c.spQscore;
    r[kAvSPL] = c.tavSPL;
    r[kWUTrisk] = FlagByte(c.WUTrisk, c.Marked);
    r[kBandN] = FlagByte(c.BandN, c.PrecedingGap);
    // The bits are packed as Qn, then rate, species and class, e.g. Qn 2 with RateGood and SpClass
    // 3 gives 2 | 4 | 48 = 54.
    r[kQuality] = QualityByte(c.Qn, c.RateGood, c.SpGood, c.SpClass);
    r[kTrnSpN] = c.TrnSpN;
    r[kEncSpN] = c.EncSpN;
    r[kTrainNumber] = c.TrainNumber;
}

} // namespace zebo
