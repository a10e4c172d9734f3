#include "core/detector/tda_click.h"

#include "core/shell/logger_values.h"

#include <algorithm>

namespace zebo {

void DecodeTDAClk(const uint8_t* r, int32_t posn, int band, tTDAClk& k,
                  const TEnvelopeHalves* envelopeOf) {
    const int b = BandBlockOffset(band);
    k.Time = (int32_t{r[0]} << 16) | (int32_t{r[1]} << 8) | r[2];
    k.ArrPosn = posn;
    k.Ncyc = r[3];
    k.sentBW = std::min<int32_t>(15, r[4]);
    k.avF = r[5];
    k.EndF = r[6];
    k.Pmax = r[7];
    if (envelopeOf != nullptr) {
        k.Slope5 = envelopeOf[r[8]].Slope5;
        k.SlopeMax = envelopeOf[r[8]].SlopeMax;
    } else {
        k.Slope5 = r[8] & 15;
        k.SlopeMax = r[8] >> 4;
    }
    k.CycDvSPL = k.Ncyc * 32 / std::max(k.Pmax, 1);
    k.NinClstr = r[b];
    k.Cslope = r[b + 1];
    k.UPsteps = r[b + 2] & 31;
    k.cFusedClks = r[b + 2] >> 5;
    k.ClDur = UnpackByte(r[b + 3]);
    k.MxCycDvSPL = r[b + 4];
    k.cF105m = r[b + 5] & 15;
    k.cF120p = r[b + 5] >> 4;
    k.Fmin = r[b + 6];
    k.Fmax = r[b + 7];
    k.nCycFused = r[18];
    k.cPkSum = UnpackByte(r[b + 9]);
    k.PreICI = UnpackByte(r[b + 10]) * 16;
    k.Pmin = r[b + 11];
    k.cPmax = r[b + 12];
    k.cStatus = r[b + 13];
    k.Status = r[39];
    k.cFrange = k.Fmax - k.Fmin;
    k.GoodUpStep = k.UPsteps > k.NinClstr / 16 + 4;
    k.FnbCount = 0;
    k.cFrat = 0;
    k.Background = 0;
}

} // namespace zebo
