// The fields of ZB2 and ZB3 click records beyond the first nine bytes, the minute records, and
// the error reports of the reader.
#include "core/slots/record_fields.h"
#include "core/slots/record_reader.h"

#include "core/datafiles/file_rec.h"
#include "core/datafiles/zb3_format.h"

#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <array>

namespace zebo {

namespace {

// This shares RecordClassErrorFound with ReportClassError, so after either one fires, neither
// reports again for this file. This message gives the raw minute number, where ReportClassError
// gives date text.
void ReportBandError(TSlotState& s, UserInterface& ui, TFileRec& f) {
    if (f.RecordClassErrorFound) return;
    const std::string minute = std::to_string(f.NrTime.Mn);
    ui.ShowTimedMessage(5000, "Band N error in file " + f.ShortName + " at minute \t" + minute);
    s.AddResult("Band N error in file " + f.ShortName + "\t at minute \t" + minute);
    f.RecordClassErrorFound = true;
}

// Cluster values of the older ZB2/ZB3 records (ZB3version 0 or 1).
void DecodeOlderClusterFields(TFileRec& f, const uint8_t* r) {
    // The older layout holds fewer values. ZB3 adds the train fields, and EncSpN is set to 0
    // because older records carry no encounter species.
    tClk& c = f.NrClk;
    c.NinClstr = zb2::OldNinClstr(r);
    c.cDur = zb2::OldDuration(r);
    c.Fmin = r[zb2::kOldFmin];
    c.Fmax = r[zb2::kOldFmax];
    c.tFclRange = r[zb2::kOldFclRange];
    c.BandN = r[zb2::kOldBandN];
    c.Pmin = r[zb2::kOldPmin];
    c.ClstrStatus = zb2::OldStatus(r);
    if (f.FileType != ftZB3) return;
    // The preceding inter-click interval is stored in units of 16 ticks and scaled back here: a
    // stored 5 becomes 80.
    c.PreICI = zb3::OldPreICI16(r) * 16;
    f.PrecedingGap = zb3::OldPrecedingGap(r);
    c.Qn = zb3::OldQn(r);
    c.SpClass = zb3::OldSpClass(r);
    c.EncSpN = 0;
}

// The first eight bytes of a ZB2 feature block `b` as nine values of NrClstr from index `at`
// (the layout is in file_rec.h).
void DecodeClusterBlock(std::array<int, 28>& v, size_t at, const uint8_t* b) {
    v[at + 0] = b[zb2::kNinClstr];
    v[at + 1] = b[zb2::kSlope];
    v[at + 2] = zb2::UPsteps(b);
    v[at + 3] = zb2::FusedClks(b);
    v[at + 4] = zb2::Duration(b);
    v[at + 5] = b[zb2::kMxCycDvSPL];
    v[at + 6] = b[zb2::kFreqFlags];
    v[at + 7] = b[zb2::kFmin];
    v[at + 8] = b[zb2::kFmax];
}

// The rest of a block from index `at`.
void DecodeClusterBlockEnd(std::array<int, 28>& v, size_t at, const uint8_t* b) {
    v[at + 0] = b[zb2::kPkSum];
    v[at + 1] = zb2::PreICI16(b) * 16;
    v[at + 2] = b[zb2::kPmin];
    v[at + 3] = b[zb2::kPmax];
}

void DecodeZB2Clusters(TFileRec& f, const uint8_t* r) {
    // NrClstr layout: 0..8 are the band-0 block's nine values and 9..12 its end values; 13..21 are
    // the own block's nine values, 22 is byte 32 of the record, 23..26 are the own block's end
    // values, and 27 is the own block's status. For example, band 0's Pmax lands at 9 + 3 = 12.
    std::array<int, 28>& v = f.NrClstr;
    const uint8_t* band0 = r + zb2::kBand0Block;
    const uint8_t* own = r + zb2::kOwnBlock;
    DecodeClusterBlock(v, 0, band0);
    DecodeClusterBlockEnd(v, 9, band0);
    DecodeClusterBlock(v, 13, own);
    v[22] = r[zb2::kByte32];
    DecodeClusterBlockEnd(v, 23, own);
    v[27] = own[zb2::kStatus];
    tClk& c = f.NrClk;
    c.nCycFused = r[zb2::kNCycFused];
    c.ClstrStatus = band0[zb2::kStatus];
    f.NRtypeN = band0[zb2::kStatus];
    c.BandN = r[zb2::kBandN];
    // MaxPk already holds the click's own peak from its first nine bytes. The largest of that and
    // both blocks' Pmax is kept: a peak of 40 with block values 60 and 55 gives 60.
    c.MaxPk = std::max({c.MaxPk, int{band0[zb2::kPmax]}, int{own[zb2::kPmax]}});
    c.EncSpN = 0;
}

void DecodeZB3Fields(TSlotState& s, UserInterface& ui, TFileRec& f, const uint8_t* r) {
    using namespace zb3;
    tClk& c = f.NrClk;
    c.NinClstr = r[kNinClstr];
    c.cSlope = r[kSlope];
    c.UPsteps = UPsteps(r);
    c.cFusedClks = FusedClks(r);
    c.cDur = Duration(r);
    c.MxCycDvSPL = r[kMxCycDvSPL];
    c.Fmin = r[kFmin];
    c.Fmax = r[kFmax];
    c.tFclRange = FclRange(r);
    c.NB = NarrowBand(r);
    c.cPkSum = PkSum(r);
    c.PreICI = PreICI16(r) * 16;
    c.Pmin = r[kPmin];
    c.cPmax = r[kPmax];
    c.NinTrain = NinTrain(r);
    c.tallModeF = r[kModeKHz];
    c.avPRF = PRF(r);
    c.EncScore = r[kEncScore];
    c.spQscore = r[kSpQscore];
    c.tavSPL = r[kAvSPL];
    c.WUTrisk = WUTrisk(r);
    c.Marked = Marked(r);
    c.BandN = BandN(r);
    f.PrecedingGap = PrecedingGap(r);
    c.Qn = Qn(r);
    c.RateGood = RateGood(r);
    c.SpGood = SpGood(r);
    c.SpClass = SpClass(r);
    c.TrnSpN = r[kTrnSpN];
    c.EncSpN = r[kEncSpN];
    // A band number above 4 is reported once per file, and the click is kept with band 0.
    if (c.BandN > 4) {
        ReportBandError(s, ui, f);
        c.BandN = 0;
    }
}

} // namespace

void DecodeClusterFields(TSlotState& s, UserInterface& ui, TFileRec& f, const uint8_t* r) {
    // For both ZB2 and ZB3, a version below 2 uses the older layout. From version 2 on, the file
    // type chooses the layout.
    if (f.ZB3version < 2)
        DecodeOlderClusterFields(f, r);
    else if (f.FileType == ftZB2)
        DecodeZB2Clusters(f, r);
    else
        DecodeZB3Fields(s, ui, f, r);
}

// Invalid record classes and band numbers are each reported once per opened file; the two
// share the flag.
void ReportClassError(TSlotState& s, UserInterface& ui, TFileRec& f, int cls) {
    if (f.RecordClassErrorFound) return;
    const std::string text =
        "Serious error (Record class: " + std::to_string(cls) + ") in file " + f.ShortName;
    s.AddResult(text + " at " + MinuteDateText(f.NrTime.Mn, s.Format));
    ui.ShowTimedMessage(5000, text);
    f.RecordClassErrorFound = true;
}

// This returns without changes unless the slot is valid and the whole record lies within the bytes
// read into the buffer.
void DecodeMinuteRecord(TSlotState& s, int slot) {
    if (slot < 1 || slot > kMaxSlots) return;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (f.BufPosn < 0 || f.BufPosn + f.RecBytes > f.NumRead) return;
    const uint8_t* r = f.FBuf.data() + f.BufPosn;
    f.NrClk.Ncyc = 0;
    f.NrTime.FiveMuSec = 0;
    // At -2, any tick from 1 up passes CheckClickTime's order test for the first click of the new
    // minute. The click counts roll over so that the last minute's total stays readable.
    f.lastReadTime = -2;
    s.ClickCounts.ClicksLastMinute = s.ClickCounts.ClicksThisMinute;
    s.ClickCounts.ClicksThisMinute = 0;
    f.DetectionText.clear();

    f.DegC = r[zb1::kMinDegC];
    f.AngleN = r[zb1::kMinAngleN];
    f.PrevMinON = f.MinON;
    // The bounds are inclusive: with a switch range of 10..20, an angle of 20 makes the minute on.
    f.MinON = f.SwitchNmin <= f.AngleN && f.AngleN <= f.SwitchNmax;
    if (f.FileType != ftZB3) return;

    using namespace zb3;
    f.NofBands = r[kMinNofBands];
    f.Noise = r[kMinNoise];
    // NClxInMin is only updated further down, so here it still holds the previous minute's count.
    // A minute that follows counted clicks is taken as on even when its angle lies outside the
    // range.
    if (!f.MinON && f.NClxInMin > 0) f.MinON = true; // the previous minute's count
    if (f.ZB3version < 2) {
        // In the older layout, the limit marker in the last-click-time byte means the count
        // reached the file's limit and the time is unknown.
        if (r[kMinLastClkTime] == kOldLimitReached) {
            f.NClxInMin = f.FileMinutecountLimit;
            f.MinTruncated = true;
            f.LastClkTimeInMin = 0;
        } else {
            f.LastClkTimeInMin = r[kMinLastClkTime];
            f.MinTruncated = r[kMinNClx] == kOldLimitReached;
            f.NClxInMin = f.MinTruncated ? f.FileMinutecountLimit : zb2::OldCount(r[kMinNClx]);
        }
        f.SightingLogged = false;
        f.LandmarkScore = r[kMinLandmarkScore];
        return;
    }
    f.LastClkTimeInMin = r[kMinLastClkTime];
    f.NClxInMin = MinNClx(r);
    // 65535 in the count field stands for the reached limit, which is replaced by the file's own
    // limit.
    if (f.NClxInMin == 65'535) f.NClxInMin = f.FileMinutecountLimit;
    f.MinTruncated = f.LastClkTimeInMin > 0 && f.MinON;
    for (size_t b = 0; b < 5; ++b) f.BandkHz[b] = r[kMinBandKHz + b];
    const std::array<uint8_t, 5> sonar = MinSonar(r);
    std::copy(sonar.begin(), sonar.end(), f.BandSonarRisk.begin());
    f.MinSonarRisk = 0;
    // MinSonarRisk is the sum of the five band risks; for example, 1, 0, 2, 0 and 0 give 3.
    for (int risk : f.BandSonarRisk) f.MinSonarRisk += risk;
    f.LandmarkScore = r[kMinLandmarkScore];
    f.SedNoiseKHz = r[kMinSedNoiseKHz];
    int sighted = 0;
    for (size_t k = 0; k < kMinSightedSpCount; ++k)
        sighted += f.SightedSp[k] = r[kMinSightedSp + k];
    f.SightingLogged = sighted > 0;
}

} // namespace zebo
