// Steps: (1) the pre-pass over the ended trains and the minute's ratios; per train (2) the
// sonar score, (3) the narrow-band score and its negative, (4) the broad-band scores, (5) the
// high-frequency unclassed-'Dolphins' score, (6) the WUTS scores. Every ratio whose divisor can
// be 0 (a train of one click, a minute without trains of a kind) gives the rule's neutral
// result: the rule does not fire, or the divisor is taken as at least 1 where the rule says so.

#include "core/detector/species_scores.h"

#include "core/detector/train_statistics.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

namespace {

using i64 = int64_t;

// Integer division that reports failure instead of dividing by zero, so any rule built on it
// simply does not fire when the divisor is 0; q keeps its old value then.
bool Quotient(i64 a, i64 b, i64& q) {
    if (b == 0) return false;
    q = a / b;
    return true;
}

// The cluster count is taken as at least 1, so a train with no clusters yields its raw sum.
i64 PerCluster(i64 sum, int32_t clusters) {
    return sum / std::max(1, clusters);
}

// The bitwise term of the fused-click and cycle-deviation limits.
i64 AndTerm(i64 act) {
    // Example: act 20 (bits 16 and 4) and 80 (bits 64 and 16) share bit 16, giving 32. Act 12 and
    // 48 share no bit, giving 0.
    return 2 * ((4 * act) & act);
}

} // namespace

// Adds a point each for NnrHalf and NofBests under their limits and for a zero WorstNrHalfSeq (a
// nonzero one subtracts itself instead). It takes points for a low Ico per click, a low 16 ×
// tSumOfGaps per time span, and a high ClxOtherTrn. Only a total above 0 rates.
bool RatesWell(const TC2rec& t) {
    const i64 act = t.Act;
    // Trains of 8 clicks or fewer never rate, nor does any where 16 × eTwn reaches Act. With Act
    // 32, eTwn 1 gives 16 / 32 = 0 and passes, while eTwn 2 gives 1 and fails.
    if (act <= 8 || 16 * i64{t.eTwn} / act != 0) return false;
    i64 s = 0;
    if (t.NnrHalf < act / 16 + 1) s += 1;
    if (t.NofBests < act + act / 8) s += 1;
    if (t.WorstNrHalfSeq == 0)
        s += 1;
    else
        s -= t.WorstNrHalfSeq;
    i64 q = 0;
    if (Quotient(t.Ico, t.ActMinus2, q) && q < act / 32 + 2) s -= 2;
    if (Quotient(16 * i64{t.tSumOfGaps}, i64{t.LastClk.Time} - t.Start, q) && q < act / 8 + 5)
        s -= 1;
    if (t.ClxOtherTrn > act / 4 - 2) s -= 1;
    return s > 0;
}

TSpeciesMinuteSums SpeciesPrePass(TTrainTable& table, const TFinderMinute& m) {
    i64 fastNin = 0, slowNin = 0, lowAct = 0, highAct = 0, f105 = 0, f120 = 0, bad = 0;
    int trains = 0;
    TSpeciesMinuteSums s;
    // Slots run from 1 to table.n. Empty slots (Act < 1) and trains not yet ended are skipped, so
    // their derived fields and rateQ are left as they were.
    for (int i = 1; i <= table.n; ++i) {
        TC2rec& t = table[i];
        if (t.Act < 1 || !t.Ended) continue;
        t.ActMinus1 = t.Act - 1;
        t.ActMinus2 = t.Act - 2;
        // These derived fields are set before RatesWell and the later scores read them (ActMinus2,
        // avNinClstr, avClstrD, tFdivRat).
        t.Dur = (t.LastClk.Time - t.Start) / 200;
        t.avClstrD = static_cast<int32_t>(PerCluster(t.ClstrDSum, t.NofClstrs));
        t.avNinClstr = t.NinClstrs / t.Act;
        // A tF120p of 0 is taken as 1, so the ratio is then 16 × tF105m.
        t.tFdivRat = static_cast<int32_t>(16 * i64{t.tF105m} / std::max(1, t.tF120p));
        t.HFscore = (t.allFmodeF >= 121 && t.allFmodeF <= 144) ? 1 : 0;

        (t.PRF > 50 ? fastNin : slowNin) += t.Nin;
        if (t.sentFmodeF < 115) lowAct += t.Act;
        if (t.sentFmodeF > 120) highAct += t.Act;
        f105 += t.tF105m;
        f120 += t.tF120p;
        bad += t.Bad;
        ++trains;
        if (t.LoudestClk > 150) s.LoudMinute = true;

        // This pass only ever sets rateQ, never clears it.
        if (RatesWell(t)) t.rateQ = 1;
        ComputeIntervalTrend(t, m);
    }
    // Each ratio is scaled by 16, with a zero divisor taken as 1. For example, 48 fast clicks
    // against 16 slow ones give 48.
    s.HiPRFratio = 16 * fastNin / std::max<i64>(1, slowNin);
    s.LowFratio = 16 * lowAct / std::max<i64>(1, highAct);
    s.F105ratio = 16 * f105 / std::max<i64>(1, f120);
    // The count is divided by trains + 1, so a minute with no ended trains gives 0, and one train
    // with Bad 9 gives 9 / 2 = 4.
    s.MeanBad = bad / (trains + 1);
    return s;
}

int SonarScoreOf(const TC2rec& t, const TFinderMinute& m, int band) {
    const i64 act = t.Act;
    // c is the risk count of the train's own band. Above 2 it adds itself (c 5 adds 5); c of 1 or
    // 2, or any minute risk when c is 0, adds one point.
    const int c = m.bSonRisk[static_cast<size_t>(band)];
    i64 s = 0;
    i64 q = 0;
    if (c > 2)
        s += c;
    else if (c > 0 || m.MnSonarRisk > 0)
        s += 1;
    if (t.IntervalRange < 1) s += 1;
    if (CycPerAmplitudePointsApply(t.NcycSum, act, m.Rules)) {
        if (t.CycDvHiCount > kLiteralCycDvHiCount) s += 1;
        if (Quotient(t.MaxCycDvSum, act, q) && q > kLiteralMaxCycDvPerClick) s += 1;
    }
    // Either a total above 16 per click plus 900, or a mean above 70 per click, adds one point,
    // never two.
    if (t.NcycSum > 16 * act + 900 || (Quotient(t.NcycSum, act, q) && q > 70)) s += 1;
    if (t.NvgTimeFts > act / 8 + 10) s += 1;
    const TRegularIntervalLimits lim = RegularIntervalLimits(act, m.Rules);
    // Applies to slow trains only. Below PRF 25 either interval limit can fire; from 25 to 39 only
    // the ICIseqTot limit can.
    if (t.PRF < 40 &&
        ((t.PRF < 25 && t.ICIseqTot > lim.ICIseqTotSlow) || t.ICIseqTot > lim.ICIseqTot))
        s += 1;
    if (t.PRF < 40 && (t.MaxNici > lim.MaxNici || t.Max2ici > lim.Max2ici)) s += 1;
    // A PRF of exactly 40 gets neither this penalty nor the slow-train points above.
    if (t.PRF > 40) s -= 1;
    if (t.tICIrise != 0) s -= 1;
    if (Quotient(t.tFDfSum, act - 1, q) && q > 2) s -= 1;
    // Only a score below 2 is topped up, with one point for every band with sonar risk within 20
    // of sentFmodeF, so several nearby bands can add several points.
    if (s < 2)
        for (size_t b = 0; b < kFinderBands; ++b)
            if (m.bSonRisk[b] > 0 && std::abs(t.sentFmodeF - m.BandKHz[b]) < 20) s += 1;
    return static_cast<int>(s);
}

void NarrowBandScores(TC2rec& t, const TSpeciesMinuteSums& s) {
    const i64 act = t.Act;
    // X is the excess of BestEnvSeq over 5 (0 at or below 5). It weights a cluster frequency-range
    // penalty here and in the broad-band scores.
    const i64 X = std::max(0, t.BestEnvSeq - 5);
    i64 q = 0;
    i64 nb = 0;
    if (t.NcycSum > 8 * act + 100) nb += 1;
    if (t.NcycSum > i64{t.tPkSum} / 16 + 200) nb += 1;
    if (t.Fdfbelow1 > 6) nb += 1;
    if (t.Fdfbelow5 > act / 4 + 10) nb += 1;
    if (t.BestEnvSeq > 5) nb += 1;
    if (4 * i64{t.NinClstrs} / std::max(1, t.NofClstrs) > i64{t.tPkSum} / 8 + 30) nb += 1;
    // Example: Act 20 gives an AndTerm of 32, so nFused must exceed 72.
    if (t.nFused > AndTerm(act) + 40) nb += 1;
    // These bandwidth and slope-count points, each 0 or 1 from a comparison, count only when
    // allFmodeF is above 115.
    if (t.allFmodeF > 115) {
        const auto& bw = t.tBW;
        const auto& sl = t.Slope5Counts;
        nb += (bw[1] > 4) + (bw[2] > act / 8 + 5) + (bw[3] > act / 8 + 8) + (bw[4] > act / 8 + 8) +
              (bw[5] > act / 8 + 5) + (bw[6] > act / 8 + 4) + (bw[7] > act / 16 + 5) +
              (bw[8] > act / 16 + 3);
        nb += (sl[8] > act / 4 + 7) + (sl[9] > act / 8 + 5) + (sl[10] > 3) + (sl[11] > 3) +
              (sl[12] > 3) + (sl[13] > 8);
    }
    // Both rules can fire. With Act 64 the limits are 7 and 9, so tF105m 5 adds 3 and tF105m 8
    // adds 1.
    if (t.tF105m < act / 8 - 1) nb += 2;
    if (t.tF105m < act / 8 + 1) nb += 1;
    if (t.tF120p > 3 * act + 55) nb += 2;
    // A zero tF105m is taken as 1. tF120p 30 with tF105m 1 gives R = 480 and two points; R also
    // gates the first negative point below.
    const i64 R = 16 * i64{t.tF120p} / std::max(1, t.tF105m);
    if (R > 400)
        nb += 2;
    else if (R > 200)
        nb += 1;
    const i64 sentMinusAv = i64{t.sentFmodeF} - t.tavF;
    const i64 allMinusAv = i64{t.allFmodeF} - t.tavF;
    if (t.sentFmodeF > 118 && sentMinusAv > -3 && sentMinusAv < 5) nb += 1;
    if (t.sentFmodeF > 118 && allMinusAv > -4 && allMinusAv < 5) nb += 1;
    if (t.tFdivRat > 500) nb += 1;
    // Lower minute ratios give more points: LowFratio 0 adds 4, 1 adds 2, and 2 to 4 add 1;
    // F105ratio 0 adds 4, and 1 to 9 add 1.
    if (s.LowFratio == 0)
        nb += 4;
    else if (s.LowFratio == 1)
        nb += 2;
    else if (s.LowFratio >= 2 && s.LowFratio <= 4)
        nb += 1;
    if (s.F105ratio == 0)
        nb += 4;
    else if (s.F105ratio >= 1 && s.F105ratio <= 9)
        nb += 1;

    i64 neg = 0;
    // Fires only while R is at most 200 and also below Act + 20.
    if (R <= 200 && R < act + 20) neg += 1;
    if (std::abs(t.allFmodeF - t.sentFmodeF) > 15) neg += 1;
    if (t.allFmodeN < i64{t.nAllCLks} / 4 - 10) neg += 1;
    if (t.sentFmodeN < act / 2 - 3)
        neg += 2;
    else if (t.sentFmodeN < act / 2)
        neg += 1;
    if (t.tFDfSum > 2 * act + 100) neg += 1;
    if (Quotient(t.tEndFDfSum, act - 1, q) && q > 18) neg += 1;
    if (t.tFrange > 35)
        neg += 2;
    else if (t.tFrange >= 26)
        neg += 1;
    // Adds X rather than 1, so a train with BestEnvSeq 5 or below never takes this penalty.
    if (PerCluster(t.tcFrangeSum, t.NofClstrs) > 25) neg += X;
    if (t.avNinClstr > 12) neg += 1;
    if (t.avClstrD > 300) neg += 1;
    if (t.NinClstrs > act + 200) neg += 1;
    if (4 * i64{t.NinClstrs} / std::max(1, t.NofClstrs) > act / 2 + 60) neg += 1;

    t.NBscore = static_cast<int32_t>(nb);
    t.NBnegScore = static_cast<int32_t>(neg);
}

void BroadBandScores(TC2rec& t) {
    const i64 act = t.Act;
    const i64 X = std::max(0, t.BestEnvSeq - 5);
    i64 q = 0;
    i64 neg = 0;
    if (t.CycDvHiCount > 0) neg += 1;
    if (t.CycDvSum > AndTerm(act) + 300) neg += 1;
    if (Quotient(t.tFDfSum, act, q) && q < 1) neg += 1;
    if (PerCluster(t.tcFrangeSum, t.NofClstrs) < act / 4 - 5) neg += X;
    i64 pos = 0;
    if (t.cSlopeTopQtr > 5) pos += 1;
    // The product is formed in 64 bits before dividing by Act.
    if (Quotient(i64{t.tPkSum} * t.NinClstrs, act, q) && q > 25'000) pos += 1;
    if (t.tFrange > 30) pos += 1;
    if (t.Slope1toMaxDiffSum > act / 2 + 60) pos += 1;
    if (t.BestSlope5 == 7) pos += 1;
    if (t.BestSlopeMx > 13) pos += 1;
    t.BBscore = static_cast<int32_t>(pos);
    t.BBnegScore = static_cast<int32_t>(neg);
}

int HFunClassNNScoreOf(const TC2rec& t, const TFinderMinute& m, const TSpeciesMinuteSums& s) {
    const auto& bw = t.tBW;
    const auto& sl = t.Slope5Counts;
    i64 h = 0;
    h += (t.nAllCLks > 400) + (t.cSlopeModVal > 10) + (t.cSlopeTopQtr > 8) + (t.cSlopeN > 9) +
         (t.BestCslopeSeq > 2) + (t.ClxWithUPs > 6) + (t.tUpStepsTotal > 4) +
         (t.NofGoodUPsteps > 0) + (t.bUPstepSeq > 5);
    // Reads NBscore, NBnegScore and BBscore, so this train's narrow- and broad-band scores must be
    // set before this call.
    if (t.NBscore > 5) h -= 1;
    if (t.NBnegScore > 7) h += 1;
    if (t.BBscore > 0) h += 1;
    if (s.MeanBad < 7) h -= 1;
    h += (bw[0] > 5) + (bw[3] > 7) + (bw[4] > 6) + (bw[10] > 2);
    h += (sl[0] > 3) + (sl[4] > 2) + (sl[5] > 1) + (sl[6] > 1) + (sl[8] > 1) + (sl[9] > 1) +
         (sl[10] > 2);
    h -= (sl[7] > 1) + (sl[14] > 6) + (sl[15] > 8);
    if (t.tPkSum < 64 * i64{m.MnClstrsPerSec} + 200) h += 1;
    if (t.nAllCLks > i64{t.tSumOfGaps} / 512 + 10) h -= 1;
    // Both click-count limits can fire together, taking up to 3 points.
    if (t.nAllCLks > 128 * i64{t.tGapsFraction} + 400) h -= 2;
    return static_cast<int>(h);
}

void WutsScores(TC2rec& t, const TFinderMinute& m, const TSpeciesMinuteSums& s, int band) {
    const i64 act = t.Act;
    const i64 tavF = t.tavF;
    const auto& sl = t.Slope5Counts;
    i64 q = 0;
    i64 pos = 0;
    i64 neg = 0;
    if (t.BestSlope5 >= 1 && t.BestSlope5 <= 5) pos += 1;
    if (t.BestSlope5 >= 10 && t.BestSlope5 <= 16) neg += 1;
    if (t.BestSlope5 == 15) neg += 1;
    pos += (sl[0] > 2) + (sl[1] > 1) + (sl[2] > 1) + (sl[3] > 2) + (sl[4] > 2);
    neg += (sl[10] > 3) + (sl[11] > 6) + (sl[12] > 4) + (sl[13] > 2) + (sl[14] > 0) + (sl[15] > 0);
    if (t.ICIUpCount < -10) neg += 1;
    if (t.ICIUpCount > t.ICIriseBestSeq / 2 + 12) pos += 1;
    if (t.PRF > 950) pos += 1;
    // Tiers against PRF / 128. With PRF 640 the limit is 5, so tGapsFraction 4 adds 2 and 5 to 7
    // add 1.
    if (t.tGapsFraction < t.PRF / 128)
        pos += 2;
    else if (t.tGapsFraction < t.PRF / 128 + 3)
        pos += 1;
    // A nonzero BestCslopeSeq weighs in by half of itself plus one: 4 adds 3.
    if (t.BestCslopeSeq > 0) neg += t.BestCslopeSeq / 2 + 1;
    if (t.LoudestClk > 150) neg += 1;
    if (t.NcycSum > 8 * act + 200) neg += 1;
    if (s.HiPRFratio < 8) neg += 1;
    // These limits scale with the train's mean frequency tavF.
    if (t.MnPk > 4 * tavF - 250) neg += 1;
    if (t.NofClstrs > 2 * tavF - 150) neg += 1;
    if (4 * i64{t.NinClstrs} / std::max(1, t.NofClstrs) > 2 * tavF - 130) neg += 1;
    if (PerCluster(t.tcFrangeSum, t.NofClstrs) > tavF / 2 - 35) neg += 1;
    if (Quotient(t.tEndFDfSum, act - 1, q) && q > tavF / 2 - 25) neg += 1;
    if (Quotient(t.tFDfSum, act - 1, q) && q > tavF / 4 - 15) neg += 1;
    if (t.NBnegScore > 3) neg += 1;
    if (t.Qclass < 2) neg += 1;
    // The mean interval times the mean amplitude, in 64-bit.
    if (Quotient(i64{t.LastClk.Time} - t.Start, act - 1, q)) {
        // q is the mean interval over Act - 1 gaps. With q 4096 and MnPk 512, V is 8 and adds 1; V
        // of 6 or 7 passes the test but adds 0.
        const i64 V = q * t.MnPk / 262'144;
        if (V > 5) neg += V / 8;
    }
    if (m.ICIseqNband[static_cast<size_t>(band)] > 20) neg += 1;
    t.WutPosScore = static_cast<int32_t>(pos);
    t.WutNegScore = static_cast<int32_t>(neg);
}

void ScoreSpecies(TC2rec& t, const TFinderMinute& m, const TSpeciesMinuteSums& s, int band) {
    // Every score is reset first, so a train scored again in a repeated run starts from zero.
    // WUTriskN is only cleared here.
    t.HFunClassNNscore = 0;
    t.NBscore = 0;
    t.NBnegScore = 0;
    t.BBsum = 0;
    t.BBscore = 0;
    t.BBnegScore = 0;
    t.WUTriskN = 0;
    t.WutPosScore = 0;
    t.WutNegScore = 0;
    t.SonarScore = SonarScoreOf(t, m, band);
    t.NNUpgradeScore = -2;
    // The order matters: the HF unclassed and WUTS scores read NBscore, NBnegScore and BBscore set
    // by the two calls before them.
    NarrowBandScores(t, s);
    BroadBandScores(t);
    t.HFunClassNNscore = HFunClassNNScoreOf(t, m, s);
    WutsScores(t, m, s, band);
    t.NBSum = t.NBscore - t.NBnegScore;
    t.BBsum = t.BBscore - t.BBnegScore;
}

} // namespace zebo
