// The fields of ZB2 and ZB3 click records beyond the first nine bytes, the minute records, and
// the error reports of the reader.
#include "core/slots/record_fields.h"
#include "core/slots/record_reader.h"

#include "core/datafiles/file_rec.h"

#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"
#include "core/slots/slot_state.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"

#include <algorithm>
#include <array>

namespace zebo {

namespace {

inline int Lo4(uint8_t b) {
    return b & 15;
}
inline int Hi4(uint8_t b) {
    return b >> 4;
}

void ReportBandError(TSlotState& s, UserInterface& ui, TFileRec& f) {
    if (f.RecordClassErrorFound) return;
    const std::string minute = std::to_string(f.NrTime.Mn);
    ui.ShowTimedMessage(5000, "Band N error in file " + f.ShortName + " at minute \t" + minute);
    s.AddResult("Band N error in file " + f.ShortName + "\t at minute \t" + minute);
    f.RecordClassErrorFound = true;
}

// Cluster values of the older ZB2/ZB3 records (ZB3version 0 or 1).
void DecodeOlderClusterFields(TFileRec& f, const uint8_t* r) {
    tClk& c = f.NrClk;
    c.NinClstr = 1 << Lo4(r[9]);
    c.cDur = Lo4(r[10]) << Hi4(r[10]);
    c.Fmin = r[12];
    c.Fmax = r[13];
    c.tFclRange = r[14];
    c.BandN = r[15];
    c.Pmin = r[17];
    c.ClstrStatus = r[18] & 127;
    if (f.FileType != ftZB3) return;
    c.PreICI = UnpackByte(r[16]) * 16;
    f.PrecedingGap = (r[18] & 128) != 0;
    c.Qn = r[18] & 3;
    c.SpClass = (r[18] >> 2) & 7;
    c.EncSpN = 0;
}

// The first eight bytes of a ZB2 feature block (offset 10 for band 0, 24 for the click's own
// band) as nine values of NrClstr from index `at` (the layout is in file_rec.h).
void DecodeClusterBlock(std::array<int, 28>& v, size_t at, const uint8_t* r, int k) {
    v[at + 0] = r[k];
    v[at + 1] = r[k + 1];
    v[at + 2] = r[k + 2] & 31;
    v[at + 3] = r[k + 2] >> 5;
    v[at + 4] = UnpackByte(r[k + 3]);
    v[at + 5] = r[k + 4];
    v[at + 6] = r[k + 5];
    v[at + 7] = r[k + 6];
    v[at + 8] = r[k + 7];
}

void DecodeZB2Clusters(TFileRec& f, const uint8_t* r) {
    std::array<int, 28>& v = f.NrClstr;
    DecodeClusterBlock(v, 0, r, 10);
    v[9] = r[19];
    v[10] = UnpackByte(r[20]) * 16;
    v[11] = r[21];
    v[12] = r[22];
    DecodeClusterBlock(v, 13, r, 24);
    v[22] = r[32];
    v[23] = r[33];
    v[24] = UnpackByte(r[34]) * 16;
    v[25] = r[35];
    v[26] = r[36];
    v[27] = r[37];
    tClk& c = f.NrClk;
    c.nCycFused = r[18];
    c.ClstrStatus = r[23];
    f.NRtypeN = r[23];
    c.BandN = r[38];
    c.MaxPk = std::max({c.MaxPk, int{r[22]}, int{r[36]}});
    c.EncSpN = 0;
}

void DecodeZB3Fields(TSlotState& s, UserInterface& ui, TFileRec& f, const uint8_t* r) {
    tClk& c = f.NrClk;
    c.NinClstr = r[10];
    c.cSlope = r[11];
    c.UPsteps = r[12] & 31;
    c.cFusedClks = r[12] >> 5;
    c.cDur = UnpackByte(r[13]);
    c.MxCycDvSPL = r[14];
    c.Fmin = r[16];
    c.Fmax = r[17];
    c.tFclRange = r[18] & 127;
    c.NB = (r[18] & 128) != 0;
    c.cPkSum = UnpackByte(r[19]);
    c.PreICI = UnpackByte(r[20]) * 16;
    c.Pmin = r[21];
    c.cPmax = r[22];
    c.NinTrain = UnpackByte(r[23]);
    c.tallModeF = r[24];
    c.avPRF = static_cast<int>(BE16(r + 25));
    c.EncScore = r[31];
    c.spQscore = r[32];
    c.tavSPL = r[33];
    c.WUTrisk = r[34] & 127;
    c.Marked = (r[34] & 128) != 0;
    c.BandN = r[35] & 127;
    f.PrecedingGap = (r[35] & 128) != 0;
    c.Qn = r[36] & 3;
    c.RateGood = (r[36] & 4) != 0;
    c.SpGood = (r[36] & 8) != 0;
    c.SpClass = (r[36] >> 4) & 7;
    c.TrnSpN = r[37];
    c.EncSpN = r[38];
    if (c.BandN > 4) {
        ReportBandError(s, ui, f);
        c.BandN = 0;
    }
}

} // namespace

void DecodeClusterFields(TSlotState& s, UserInterface& ui, TFileRec& f, const uint8_t* r) {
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

void DecodeMinuteRecord(TSlotState& s, int slot) {
    if (slot < 1 || slot > kMaxSlots) return;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (f.BufPosn < 0 || f.BufPosn + f.RecBytes > f.NumRead) return;
    const uint8_t* r = f.FBuf.data() + f.BufPosn;
    f.NrClk.Ncyc = 0;
    f.NrTime.FiveMuSec = 0;
    f.lastReadTime = -2;
    s.ClickCounts.ClicksLastMinute = s.ClickCounts.ClicksThisMinute;
    s.ClickCounts.ClicksThisMinute = 0;
    f.DetectionText.clear();

    f.DegC = r[3];
    f.AngleN = r[4];
    f.PrevMinON = f.MinON;
    f.MinON = f.SwitchNmin <= f.AngleN && f.AngleN <= f.SwitchNmax;
    if (f.FileType != ftZB3) return;

    f.NofBands = r[0];
    f.Noise = r[5];
    if (!f.MinON && f.NClxInMin > 0) f.MinON = true; // the previous minute's count
    if (f.ZB3version < 2) {
        if (r[6] == 255) {
            f.NClxInMin = f.FileMinutecountLimit;
            f.MinTruncated = true;
            f.LastClkTimeInMin = 0;
        } else {
            f.LastClkTimeInMin = r[6];
            f.MinTruncated = r[7] == 255;
            f.NClxInMin = f.MinTruncated ? f.FileMinutecountLimit : Lo4(r[7]) << Hi4(r[7]);
        }
        f.SightingLogged = false;
        f.LandmarkScore = r[20];
        return;
    }
    f.LastClkTimeInMin = r[6];
    f.NClxInMin = static_cast<int>(BE16(r + 7));
    if (f.NClxInMin == 65'535) f.NClxInMin = f.FileMinutecountLimit;
    f.MinTruncated = f.LastClkTimeInMin > 0 && f.MinON;
    for (size_t b = 0; b < 5; ++b) f.BandkHz[b] = r[12 + b];
    f.BandSonarRisk = {r[17], Lo4(r[18]), Hi4(r[18]), Lo4(r[19]), Hi4(r[19])};
    f.MinSonarRisk = 0;
    for (int risk : f.BandSonarRisk) f.MinSonarRisk += risk;
    f.LandmarkScore = r[20];
    f.SedNoiseKHz = r[21];
    int sighted = 0;
    for (size_t k = 0; k < 6; ++k) sighted += f.SightedSp[k] = r[26 + k];
    f.SightingLogged = sighted > 0;
}

} // namespace zebo
