/*
 * Decodes one ZB2 click record into a tTDAClk. Whole-click fields come from the record itself, and
 * cluster and band features come from the block at BlockOffset(band). The envelope byte is split
 * through the given table, or into its two nibbles when there is none. CycDvSPL, cFrange and
 * GoodUpStep are then derived, and three counters are zeroed.
 */
#include "core/detector/tda_click.h"

#include "core/datafiles/zb2_format.h"

#include <algorithm>

namespace zebo {

void DecodeTDAClk(const uint8_t* r, int32_t posn, int band, tTDAClk& k,
                  const TEnvelopeHalves* envelopeOf) {
    using namespace zb2;
    const uint8_t* b = r + BlockOffset(band);
    k.Time = static_cast<int32_t>(Time(r));
    k.ArrPosn = posn;
    k.Ncyc = r[kNcyc];
    k.sentBW = std::min<int32_t>(15, r[kBW]);
    k.avF = r[kKHz];
    k.EndF = r[kEndFreq];
    k.Pmax = r[kMaxPk];
    const uint8_t envelope = r[kEnvelope];
    if (envelopeOf != nullptr) {
        k.Slope5 = envelopeOf[envelope].Slope5;
        k.SlopeMax = envelopeOf[envelope].SlopeMax;
    } else {
        // Without a table, the low nibble gives Slope5 and the high nibble gives SlopeMax.
        k.Slope5 = envelope & 15;
        k.SlopeMax = envelope >> 4;
    }
    // A Pmax of 0 counts as 1. Ncyc 10 with Pmax 40 gives 320 / 40 = 8.
    k.CycDvSPL = k.Ncyc * 32 / std::max(k.Pmax, 1);
    k.NinClstr = b[kNinClstr];
    k.Cslope = b[kSlope];
    k.UPsteps = UPsteps(b);
    k.cFusedClks = FusedClks(b);
    k.ClDur = Duration(b);
    k.MxCycDvSPL = b[kMxCycDvSPL];
    k.cF105m = F105m(b);
    k.cF120p = F120p(b);
    k.Fmin = b[kFmin];
    k.Fmax = b[kFmax];
    k.nCycFused = r[kNCycFused];
    k.cPkSum = PkSum(b);
    k.PreICI = PreICI16(b) * 16;
    k.Pmin = b[kPmin];
    k.cPmax = b[kPmax];
    k.cStatus = b[kStatus];
    k.Status = r[kClass];
    k.cFrange = k.Fmax - k.Fmin;
    // NinClstr 32 gives a limit of 32 / 16 + 4 = 6, so UPsteps must be 7 or more.
    k.GoodUpStep = k.UPsteps > k.NinClstr / 16 + 4;
    k.FnbCount = 0;
    k.cFrat = 0;
    k.Background = 0;
}

} // namespace zebo
