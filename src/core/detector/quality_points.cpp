// Steps of the quality points: (1) bad points, rules 1..25 in their order; (2) good points in
// their order, the tGaps group (7), the amplitude-fit group and the up-step group (25)
// adding for their members. All divisions truncate; a rule adds only when its x is above 0,
// and a rule whose divisor is 0 gives its neutral result (it does not fire).

#include "core/detector/quality_points.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace zebo {

int TrainBandIndex(const TC2rec& t) {
    return std::clamp(t.BandN, 0, kFinderBands - 1);
}

TQualityContext QualityContextOf(const TC2rec& t, const TFinderMinute& m) {
    const size_t b = static_cast<size_t>(TrainBandIndex(t));
    TQualityContext c;
    c.GapsBand = m.GapsBand[b];
    c.MnClstrsPerSec = m.MnClstrsPerSec;
    c.bandNclstrs = m.bandNclstrs[b];
    c.ICIseqNband = m.ICIseqNband[b];
    c.bandQratio = m.bandQratio[b];
    c.SedKHZ = m.SedKHZ;
    return c;
}

namespace {

using i64 = int64_t;

// a div b with the divisor checked: false (the rule does not fire) when b is 0.
bool Quotient(i64 a, i64 b, i64& q) {
    if (b == 0) return false;
    q = a / b;
    return true;
}

} // namespace

void AddBadPoints(TC2rec& t, const TQualityContext& c) {
    i64 bad = 0;
    const i64 act = t.Act;
    const i64 mnPk = t.MnPk;
    i64 q = 0;
    i64 x = 0;
    // 1
    if (Quotient(16 * i64{t.eTwn}, t.ActMinus1, q) && (x = q - 22) > 0) bad += x / 8 + 1;
    // 2
    if ((x = act - (8 * i64{t.pTwn} + 18)) > 0) bad += x / 8 + 1;
    // 3
    if (Quotient(2 * i64{t.NofBests}, act, q) && q > 0) bad += q;
    // 4
    if (t.tGapsFraction >= -1 && (x = 9 - i64{t.tGapsFraction}) > 0) bad += x / 2 + 1;
    // 5
    if (t.eTwn > 1 && (x = mnPk - (18 - t.PRF / 16)) > 0) bad += x;
    // 6
    if (act / 2 + 12 - mnPk > 0) bad += 1;
    // 7
    if ((x = t.pTwn - (16 * mnPk - 210)) / 4 > 0) bad += x / 16 + 1;
    // 8
    if (mnPk < 70 && (x = t.ClstrDSum - (128 * mnPk - 1500)) > 0) bad += x / 256;
    // 9
    if (t.ClxOtherTrn - (2 * mnPk - 22) > 0) bad += 1;
    // 10
    if ((x = t.SumOfTimFts - (32 * mnPk - 360)) / 16 > 0) bad += x / 64 + 1;
    // 11
    if (t.nOfTimFt < 5 && (x = t.nOfTimFt - (3 * mnPk - 40)) > 0) bad += x / 4 + 1;
    // 12
    if (mnPk < 14 && Quotient(t.Ico, t.ActMinus2, q) && q >= 0 && mnPk - (q / 2 + 12) > 0) bad += 1;
    // 13
    if (c.GapsBand < 1 || c.MnClstrsPerSec > 40) bad += 2;
    // 14
    if (i64{t.ActMinus2} / 16 + 2 - t.PkBestSeq > 0) bad += 1;
    // 15
    if ((x = t.ClstrDSum - (16 * i64{t.tPkSum} - 1200)) > 0) bad += x / 256 + 1;
    // 16
    if (t.SumOfTimFts - (8 * act + 8) > 0) bad += 1;
    // 17
    if (t.LoudestClk - (8 * mnPk - 80) > 0) bad += 1;
    // 18
    if (c.GapsBand > 50) bad -= 1;
    // 19
    if (c.MnClstrsPerSec < 9) bad -= (10 - c.MnClstrsPerSec) / 2;
    // 20
    if (t.NofBests < i64{t.eTwn} + t.pTwn - 50) bad -= 1;
    // 21
    if (i64{t.tcFrangeSum} / std::max(1, t.NofClstrs) > 85) bad += 1;
    // 22
    if (Quotient(t.tEndFDfSum, act - 1, q) && q > 85) bad += 1;
    // 23
    if (Quotient(t.tFDfSum, act - 1, q) && q > 80) bad += 1;
    // 24
    if (Quotient(t.tsentBWsum, act, q) && q > act / 8 + 22) bad += 1;
    // 25
    if (t.nAllClstrs > 4 * act + 50) bad += 1;
    t.Bad = static_cast<int32_t>(std::clamp<i64>(t.Bad + bad, INT32_MIN, INT32_MAX));
}

namespace {

// The good points as they are gathered: the running sum, the GdID slot, the "why" text.
class TGoodPoints {
public:
    TGoodPoints(TC2rec& t, std::string* why) : t_(t), why_(why) {}

    // A rule fired: its identifier goes into the current slot, which moves on unless the rule
    // comes after rule 33 (those overwrite the slot they find).
    void Fire(int id, const char* label, i64 points, bool moveSlot = true) {
        t_.GdID[slot_] = id;
        if (moveSlot && slot_ < 3) ++slot_;
        if (why_ != nullptr && label[0] != '\0') {
            *why_ += label;
            *why_ += ' ';
        }
        gd_ += points;
    }
    void Add(i64 points) { gd_ += points; }
    i64 Sum() const { return gd_; }

private:
    TC2rec& t_;
    std::string* why_;
    size_t slot_ = 0;
    i64 gd_ = 0;
};

} // namespace

void AddGoodPoints(TC2rec& t, const TQualityContext& c, std::string* why) {
    TGoodPoints g(t, why);
    const i64 act = t.Act;
    const i64 mnPk = t.MnPk;
    const i64 gf = t.tGapsFraction;
    const i64 d = std::llabs(i64{c.SedKHZ} - t.tavF);
    const bool fewGaps = c.GapsBand < 4;
    const bool manyGaps = c.GapsBand > 3;
    i64 x = 0;
    i64 q = 0;

    bool fired1 = false;
    if (d >= 21 && mnPk >= 21 && (x = t.Fdfbelow1 - 5) > 0) {
        g.Fire(1, "FdfBelow1..MnPk", x / 4 + 1);
        fired1 = true;
    }
    if (!fired1 && d >= 21 && mnPk >= 23 && t.Fdfbelow5 - (15 - mnPk / 32) > 0)
        g.Fire(2, "FdfBelow5..MnPk", 1);

    // The tGaps group: each member that fires is named; the group adds one point.
    if (gf > 4 && gf < 16) {
        i64 largest = 0;
        const i64 x3 = 4 * gf - 55 - c.MnClstrsPerSec;
        if (x3 > 0) g.Fire(3, "tGapsFrac..MnClstrs/s", 0);
        const i64 x4 = mnPk - (550 - 32 * gf);
        if (x4 > 0) g.Fire(4, "tGapsFrac..MnPk", 0);
        const i64 x5 = 2 * gf - 20 - t.SumOfTimFts;
        if (x5 > 0) g.Fire(5, "tGaps..SumOfTimFts", 0);
        largest = std::max({x3, x4, x5});
        if (d < 30) {
            // The difference is shifted as an unsigned 32-bit value: a negative one is large.
            const uint32_t diff = static_cast<uint32_t>(gf - (14 - t.NofBests / 8));
            const i64 x6 = static_cast<i64>(diff >> 1);
            if (x6 > 0) g.Fire(6, "tGaps..NofBests", 0);
            largest = std::max(largest, x6);
        }
        if (largest > 0) g.Fire(7, " tGapsFrac group", 1);
    }

    if ((x = t.nFused - 150) > 0) g.Fire(8, "nFused", x / 32 + 1);
    if (!fewGaps && (x = t.ICIriseBestSeq - 10) > 0) g.Fire(9, "bICIriseSeq Bgaps>5", x / 4 + 1);
    if (fewGaps && (x = t.ICIriseBestSeq - 13) > 0) g.Fire(10, "bICIriseSeq Bgaps<5", x / 4 + 1);
    if ((x = t.ICIfallBestSeq - 13) > 0) g.Fire(12, "bICIfallSeq Bgaps<5", x / 4 + 1);
    if ((x = t.bClstrSeq - 14) > 0) g.Fire(13, "bClSeq", x / 4 + 1);
    if ((x = t.BestFusedSeq - (fewGaps ? 11 : 7)) > 0) g.Fire(14, "BestFusedSeq g", x / 4 + 1);
    bool fired15 = false;
    if ((x = t.nOfTimFt - 10) > 0) {
        g.Fire(15, "nTimFt..bGap g1", x / 4 + 1);
        fired15 = true;
    }
    if (!fired15 && (x = t.nOfTimFt - (act / 4 + 4)) > 0) g.Fire(16, "NofTmFts..Act g1", x / 2 + 1);
    if ((x = 16 * i64{t.nOfTimFt} - 80 - t.pTwn) > 0) g.Fire(17, "pTwn..NTimFt", x / 16 + 1);

    // The amplitude-fit group adds its largest member.
    {
        i64 largest = 0;
        bool fired18 = false;
        if (d >= 21) {
            const i64 x18 = t.nOfSplFt - (act / 4 + 14);
            if (x18 > 0) {
                g.Fire(18, "nOfSplFt..Act/PRF g2", 0);
                fired18 = true;
            }
            largest = std::max(largest, x18);
        }
        if (!fired18 && d >= 30) {
            const i64 x19 = t.nOfSplFt - (24 - i64{t.tPkSum} / 256);
            if (x19 > 0) g.Fire(19, "SplFt..tPkSum g2", 0);
            largest = std::max(largest, x19);
        }
        if (t.PRF < 300) largest = std::max(largest, t.nOfSplFt - (18 - i64{t.PRF} / 32));
        if (largest > 0) g.Add(largest);
    }

    // The up-step group (only where the band has gaps) adds one point.
    i64 x24 = 0;
    if (manyGaps) {
        bool any = false;
        const auto member = [&](i64 memberX, int id, const char* label) {
            if (memberX <= 0) return;
            any = true;
            g.Fire(id, label, 0);
        };
        member(t.PkBestSeq - 11, 20, "PkSeq g3");
        member(t.PkBestTrendSeq - (12 - mnPk / 32), 21, "bPkTrendSeq..MnPk g3");
        member(t.tUpStepsTotal - 13, 22, "UpStepsTotal g3");
        member(t.NofGoodUPsteps - 1, 23, "GoodUpSteps g3");
        x24 = t.bUPstepSeq - 5;
        member(x24, 24, "UPstepSeq g3");
        if (any) g.Fire(25, " Up group 3", 1);
    }
    x = manyGaps ? x24 : 2 * i64{t.Ico} - 40 - t.pTwn;
    if (x > 0) g.Fire(26, "Ico..pTwn", x / 16 + 1);
    if ((x = t.NvgTimeFts - 3) > 0) g.Fire(27, "NvgTimFits", x);
    if (t.NxtremeTimeFts - 2 > 0) g.Fire(28, "", 1);
    if (d < 30 && Quotient(16 * i64{t.NofClstrs}, act, q) && (x = t.bClstrSeq - (q + 1)) > 0)
        g.Fire(29, "bClstrSeq", x / 4 + 1);
    if ((x = t.BestEnvSeq - 7) > 0) g.Fire(30, "BestEnvSeq", x / 4 + 1);
    if ((x = t.BestCslopeSeq - 3) > 0) g.Fire(31, "CslopeSeq", x);
    if (t.PkReversals == 0 && (x = act - 9) > 0) g.Fire(32, "PkReversals", x);
    bool fired33 = false;
    if ((x = t.Pk32Count - 8) > 0) {
        g.Fire(33, "Pk32", x / 4 + 1);
        fired33 = true;
    }
    // From here on the identifiers overwrite the slot they find.
    if (!fired33 && (x = t.Pk16Count - 8) > 0) g.Fire(34, "Pk16", x / 4 + 1, false);
    if (t.Ended && t.tICIavDev < 1) g.Fire(35, "tICIavDev=0", 1, false);
    if (t.Ended && Quotient(512 * i64{t.nAllClstrs}, act, q) &&
        (x = t.TimeFor30clx - (q - 350)) > 0)
        g.Fire(11, "Tfor30..AllCl", x / 128 + 1, false);
    if (t.Ended && Quotient(16 * i64{t.nAllClstrs}, act, q)) {
        x = act + 6 - q;
        if (x <= 0 && q < 13) x = 1;
        if (x > 0 && d > 20) g.Fire(38, "nAllcl/Act", x / 16 + 1, false);
    }
    if (4 * act - 48 - t.tFDfSum > 0) g.Fire(36, "Fdf..Act", 1, false);
    if (d >= 21 && t.tavF >= 41 && Quotient(t.tEndFDfSum, act - 1, q) && (act / 2 - 2) - q > 0)
        g.Fire(37, "endFdf..Act", 1, false);

    t.Gd = static_cast<int32_t>(std::clamp<i64>(t.Gd + g.Sum(), INT32_MIN, INT32_MAX));
}

} // namespace zebo
