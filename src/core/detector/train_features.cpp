// Feature updates of a train, one group per function: clusters and frequency differences,
// amplitudes, the last-click rule, the spectrum and envelope.

#include "core/detector/train_features.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

void AddFirstClickFeatures(TC2rec& t, const tTDAClk& k) {
    t.tPkSum = k.cPmax;
    t.LoudestClk = k.cPmax;
    t.Nof255s = k.cPmax == 255 ? 2 : (k.cPmax == 254 ? 1 : 0);
    if (k.cPmax >= 254) t.Best255Seq = 1;
    t.tBW[static_cast<size_t>(k.sentBW)] += 1;
    t.tsentBWsum += k.sentBW;
    t.NcycSum = k.Ncyc;
    t.CycDvSum = k.CycDvSPL;
    t.MaxCycDvSum = k.MxCycDvSPL;
    t.CycDvHiCount = k.MxCycDvSPL > 60 ? 1 : 0;
    if (k.nCycFused > 0) {
        t.nFused = k.nCycFused;
        t.BestFusedSeq = 1;
        t.CurrentFusedSeq = 1;
    }
    t.Slope5Counts[static_cast<size_t>(k.Slope5)] += 1;
    t.CurrentSlope5 = k.Slope5;
    t.CurrentSlopeMx = k.SlopeMax;
    t.CurrentEnvSeq = 1;
    t.tFmin = k.avF;
    t.tFmax = k.avF;
    t.tFSum = k.avF;
    t.tF105m = k.cF105m;
    t.tF120p = k.cF120p;
    if (k.NinClstr > 1) {
        t.NinClstrs = k.NinClstr;
        t.tcFrangeSum += k.cFrange;
        t.NofClstrs = 1;
        t.CurrentClstrSeq = 1;
        t.LastClstrSize = k.NinClstr;
        t.ClstrDSum = k.ClDur;
        if (k.UPsteps > 0) {
            t.ClxWithUPs = 1;
            t.tUpStepsTotal = k.UPsteps;
            t.CurrentUPseq = 1;
            if (k.UPsteps > k.NinClstr / 16 + 4) t.NofGoodUPsteps = 1;
        }
        if (k.Cslope > 9) t.cSlopeSeq = 1;
    }
}

void AddClusterFeatures(TC2rec& t, const tTDAClk& b, const tTDAClk& l) {
    if (b.NinClstr > 1) {
        t.NinClstrs += b.NinClstr;
        t.NofClstrs += 1;
        t.tcFrangeSum += b.cFrange;
        t.ClstrDSum += b.ClDur;
        // Runs of clusters of about the same size (single clicks neither extend nor break them).
        if (std::abs(b.NinClstr - t.LastClstrSize) <
            std::max(b.NinClstr, t.LastClstrSize) / 2 + 3) {
            t.CurrentClstrSeq += 1;
        } else {
            t.bClstrSeq = std::max(t.bClstrSeq, t.CurrentClstrSeq);
            t.CurrentClstrSeq = 1;
        }
        t.LastClstrSize = b.NinClstr;
    }
    if (b.UPsteps > 0) {
        t.ClxWithUPs += 1;
        t.CurrentUPseq += 1;
        t.tUpStepsTotal += b.UPsteps;
        if (b.UPsteps > b.NinClstr / 16 + 4) t.NofGoodUPsteps += 1;
    } else {
        t.bUPstepSeq = std::max(t.bUPstepSeq, t.CurrentUPseq);
        t.CurrentUPseq = 0;
    }
    if (b.Cslope >= 10) {
        t.cSlopeSeq += 1;
    } else {
        t.BestCslopeSeq = std::max(t.BestCslopeSeq, t.cSlopeSeq);
        t.cSlopeSeq = 0;
    }
    t.tFDfSum += std::abs(l.avF - b.avF);
    t.tEndFDfSum += std::abs(l.avF - b.EndF);
    t.tF105m += b.cF105m;
    t.tF120p += b.cF120p;
    const int32_t d = std::max(l.Fmax - b.Fmin, b.Fmax - l.Fmin);
    if (d == 0) t.Fdfbelow1 += 1;
    if (d < 5) t.Fdfbelow5 += 1;
    if (t.Fdfbelow1 >= 2 || t.Fdfbelow5 >= 4) t.NB = true;
}

void AddAmplitudeFeatures(TC2rec& t, const tTDAClk& b, const tTDAClk& l) {
    t.NcycSum += b.Ncyc;
    t.CycDvSum += b.CycDvSPL;
    t.MaxCycDvSum += b.MxCycDvSPL;
    if (b.MxCycDvSPL > 60) t.CycDvHiCount += 1;
    t.nFused += b.nCycFused;
    if (b.nCycFused > 0) {
        t.CurrentFusedSeq += 1;
    } else {
        t.BestFusedSeq = std::max(t.BestFusedSeq, t.CurrentFusedSeq);
        t.CurrentFusedSeq = 0;
    }
    t.LoudestClk = std::max(t.LoudestClk, b.cPmax);
    t.tPkSum += b.cPmax;
    t.MnPk = std::min(255, t.tPkSum / std::max(1, t.Act));
    const int32_t diff = b.cPmax - l.cPmax;
    const int32_t step = std::abs(diff);
    const int32_t sum = l.cPmax + b.cPmax;
    t.PkDiffSum += step;

    // Monotonic runs: a step in the run's direction, or a level one, extends it.
    const bool rising = diff > 0;
    if (diff == 0 || rising == t.PkRising) {
        t.PkCurrentSeq += 1;
    } else {
        t.PkBestSeq = std::max(t.PkBestSeq, t.PkCurrentSeq);
        t.PkCurrentSeq = 1;
        t.PkRising = rising;
    }
    if (diff < 0) t.tPdowns += 1;
    // A sharp reversal: this step and the one before go opposite ways, each by more than an
    // eighth of the amplitude sum (the jitter of chance alignments, not a beam's sweep).
    if (static_cast<int64_t>(diff) * t.PkDifflast < 0 && 8 * step > sum &&
        8 * std::abs(t.PkDifflast) > sum)
        t.PkReversals += 1;
    t.PkDifflast = diff;
    // Trend runs: steps of at most an eighth of the amplitude sum.
    if (8 * step <= sum) {
        t.PkCurrentTrendSeq += 1;
    } else {
        t.PkBestTrendSeq = std::max(t.PkBestTrendSeq, t.PkCurrentTrendSeq);
        t.PkCurrentTrendSeq = 0;
    }
    if (l.cPmax > 50) {
        if (32 * step < sum) t.Pk16Count += 1;
        if (l.cPmax > 80 && 64 * step < sum) t.Pk32Count += 1;
    }
    t.Nof255s += b.cPmax == 255 ? 2 : (b.cPmax == 254 ? 1 : 0);
    if (l.cPmax >= 254 && b.cPmax >= 254) {
        t.Current255Seq += 1;
    } else {
        t.Best255Seq = std::max(t.Best255Seq, t.Current255Seq);
        t.Current255Seq = 0;
    }
}

void SetDropLastClk(TC2rec& t, const tTDAClk& b, int minN) {
    t.DropLastClk =
        !(t.Act >= minN && b.avF >= t.tFmin - 8 && b.avF <= t.tFmax + 8 && b.Pmax <= t.LoudestClk);
}

void AddSpectrumFeatures(TC2rec& t, const tTDAClk& b, const tTDAClk& l) {
    t.tFmin = std::min(t.tFmin, b.avF);
    t.tFmax = std::max(t.tFmax, b.avF);
    if (t.Act > 3) t.tFrange = std::max(4, t.tFmax - t.tFmin);
    t.tFSum += b.avF;
    t.tavF = t.tFSum / std::max(1, t.Act);
    t.tsentBWsum += b.sentBW;
    t.tBW[static_cast<size_t>(b.sentBW)] += 1;
    t.Slope1toMaxDiffSum += std::abs(l.SlopeMax - b.SlopeMax);
    t.Slope5Counts[static_cast<size_t>(b.Slope5)] += 1;
    // Envelope runs: the longest run so far, the open one included, of clicks with the same
    // envelope codes; long clicks (21 cycles or more) do not set it.
    if (b.Slope5 == t.CurrentSlope5 && b.SlopeMax == t.CurrentSlopeMx) {
        t.CurrentEnvSeq += 1;
    } else {
        t.CurrentSlope5 = b.Slope5;
        t.CurrentSlopeMx = b.SlopeMax;
        t.CurrentEnvSeq = 1;
    }
    if (b.Ncyc < 21 && t.CurrentEnvSeq > t.BestEnvSeq) {
        t.BestEnvSeq = t.CurrentEnvSeq;
        t.BestSlope5 = t.CurrentSlope5;
        t.BestSlopeMx = t.CurrentSlopeMx;
    }
}

void AddSecondClickFeatures(TC2rec& t, const tTDAClk& b, const tTDAClk& l, int minN) {
    AddClusterFeatures(t, b, l);
    AddAmplitudeFeatures(t, b, l);
    SetDropLastClk(t, b, minN);
    AddSpectrumFeatures(t, b, l);
}

} // namespace zebo
