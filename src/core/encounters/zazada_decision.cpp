/*
 * Turns one encounter's sums into features and the features into a class and a score, together
 * with the code and text forms of that result. ZazadaFeatures makes every mean 0 over an empty
 * set, walks the weighted and raw kHz histograms, and derives the coincidence ratios, the
 * lost-time share and the interval buckets. ZazadaDecide builds the score s and the NB, BB, C and
 * X tallies term by term, then chooses a class, lets sonar override it, and lets a low s demote
 * it. ZazadaScoringHeader and ZazadaScoringLine print the same columns in the same order.
 */
#include "core/encounters/zazada_features.h"

#include "core/shell/text_helpers.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {
namespace {

// num / den rounded to the nearest integer, halves to the even one; exact for integers (den > 0).
int64_t RoundRatio(int64_t num, int64_t den) {
    // A negative denominator is flipped first. For example, 7/2 gives 4, 5/2 gives 2, and -7/2
    // gives -4.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) { // floor, so that 0 <= r < den
        --q;
        r += den;
    }
    // Round half to even: a remainder above half rounds up; exactly half rounds up only from an
    // odd quotient.
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    return q;
}

int64_t DivOr0(int64_t num, int64_t den) {
    // Truncates toward zero.
    return den == 0 ? 0 : num / den;
}

int Clamp49(int64_t v) {
    // Caps only from above; negative values pass through.
    return static_cast<int>(std::min<int64_t>(49, v));
}

bool In(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

struct TKHzQuantiles {
    int Mode = 0, Median = 0, SevenEighths = 0, LowerTailMode = 0;
};

// The Pa-weighted kHz histogram walked upwards: the weights are tenths of a pascal, not clicks,
// so the tail and median points are fractions of the histogram's own total weight. A bin is in
// the lower tail while the sum of the bins below it has not passed total/8. An empty
// histogram gives 0 for every point.
TKHzQuantiles WalkWeightedKHz(const std::array<int64_t, 256>& hist, int lo, int hi) {
    // Ties keep the lowest bin, for the mode and the lower-tail mode alike. For example, weights
    // 1, 6, 1 at 120, 125 and 130 kHz give LowerTailMode 125, Mode 125, Median 125 and
    // SevenEighths 130.
    TKHzQuantiles q;
    int64_t total = 0;
    for (int k = lo; k <= hi; ++k) total += hist[k];
    if (total <= 0) return q;
    int64_t run = 0, best = -1, bestTail = -1;
    bool median = false, sevenEighths = false;
    for (int k = lo; k <= hi; ++k) {
        const int64_t w = hist[k];
        if (8 * run <= total && w > bestTail) {
            bestTail = w;
            q.LowerTailMode = k;
        }
        if (w > best) {
            best = w;
            q.Mode = k;
        }
        run += w;
        if (!median && 2 * run > total) {
            median = true;
            q.Median = k;
        }
        if (!sevenEighths && 8 * run > 7 * total) {
            sevenEighths = true;
            q.SevenEighths = k;
        }
    }
    return q;
}

// The ZB1 click counts per kHz: mode, median, modal height and the peak's mean half width.
// No ZB1 click gives 0 for each.
void WalkRawKHz(const TZazadaSums& s, TZazadaFeatures& f) {
    constexpr int lo = 20, hi = 160;
    const auto& hist = s.RawKHzHist;
    int64_t total = 0, best = 0;
    for (int k = lo; k <= hi; ++k) {
        total += hist[k];
        if (hist[k] > best) {
            best = hist[k];
            f.RawModalKHz = k;
        }
    }
    if (total <= 0) return;
    int64_t run = 0;
    for (int k = lo; k <= hi; ++k) {
        run += hist[k];
        if (2 * run > total) {
            f.RawMedianKHz = k;
            break;
        }
    }
    // Modal height is the mode's share of all ZB1 clicks in 32nds, bins outside 20..160 included
    // in nRaw: 40 of 320 clicks gives 4.
    f.RawModalHeight = static_cast<int>(32 * best / std::max(s.nRaw, 1));
    int64_t near = 0, spread = 0;
    // The width is the count-weighted mean distance from the mode within ±15 kHz. Ten clicks at
    // the mode and ten 2 kHz above it give 1.0.
    for (int k = std::max(lo, f.RawModalKHz - 15); k <= std::min(hi, f.RawModalKHz + 15); ++k) {
        near += hist[k];
        spread += hist[k] * std::abs(k - f.RawModalKHz);
    }
    f.RawPeakWidth = near > 0 ? static_cast<double>(spread) / static_cast<double>(near) : 0.0;
}

// The 1/4 point and median of the within-train intervals; both 0 without any interval.
void WalkTrainIntervals(const TZazadaSums& s, TZazadaFeatures& f) {
    const int64_t total = s.TrainIntervalTotal;
    if (total <= 0) return;
    int64_t run = 0;
    bool quarter = false;
    // The quarter point is always found at or before the median, because 2 * run > total implies 4
    // * run > total, so breaking at the median loses nothing.
    for (int b = 0; b < 256; ++b) {
        run += s.TrainIntervalHist[b];
        if (!quarter && 4 * run > total) {
            quarter = true;
            f.TrainIntervalQuarterBucket = b;
        }
        if (2 * run > total) {
            f.TrainIntervalMedianBucket = b;
            break;
        }
    }
}

int ClickCountTerm(int nClk) {
    // Exactly 5 clicks gives -10; otherwise under 10 clicks gives n - 13, so 8 clicks gives -5.
    if (nClk == 5) return -10;
    if (nClk < 10) return nClk - 13;
    if (nClk < 15) return -3;
    if (nClk < 30) return -2;
    if (nClk < 100) return -1;
    return 0;
}

int LowFrequencyTerm(int v, int top, int mid) {
    // From 11 up the result is 3 whatever top and mid are.
    if (v >= 11) return 3;
    if (v >= top) return 2;
    if (v >= mid) return 1;
    return 0;
}

} // namespace

int ZazadaCode(TZazadaClass c) {
    switch (c) {
    case TZazadaClass::BB:
        return 1;
    case TZazadaClass::BBposs:
        return 2;
    case TZazadaClass::NB:
        return 4;
    case TZazadaClass::NBposs:
        return 5;
    case TZazadaClass::Sonar:
        return 30;
    case TZazadaClass::SonarPoss:
        return 31;
    case TZazadaClass::Unclassed:
        return 0;
    }
    return 0;
}

std::string ZazadaScoringLabel(TZazadaClass c) {
    switch (c) {
    case TZazadaClass::BB:
        return "BB\t1";
    case TZazadaClass::BBposs:
        return "BBposs\t2";
    case TZazadaClass::NB:
        return "NB\t4";
    case TZazadaClass::NBposs:
        return "NBposs\t5";
    case TZazadaClass::Sonar:
        return "Sonar\t7";
    case TZazadaClass::SonarPoss:
        return "SonarPoss\t8";
    case TZazadaClass::Unclassed:
        return "unclassed\t10";
    }
    return "unclassed\t10";
}

TZazadaFeatures ZazadaFeatures(const TZazadaSums& s) {
    TZazadaFeatures f;
    f.nClk = s.nClk;
    f.nHi = s.nHi;
    f.nQ2 = s.nQ2;
    f.nQ1 = s.nQ1;
    f.nQ0 = s.nQ0;
    f.nTrains = s.nTrains;
    f.nNB = s.nNB;
    f.nBB = s.nBB;
    f.nRaw = s.nRaw;
    f.D = s.D;
    f.splSum = s.splSum;
    f.EncounterDPM = s.EncounterDPM;
    f.SonarSum = s.SonarSum;
    f.SedimentMinutes = s.SedimentMinutes;
    f.nLoud = s.nLoud;
    // Means over an empty set (no minute, train, click, cycle or clustered click) are 0.
    f.avTP = DivOr0(s.trainTime, s.D);
    f.avPRF = static_cast<int>(DivOr0(s.avPRFSum, s.nTrains));
    f.avSPL = static_cast<int>(DivOr0(s.splSum, s.nClk));
    f.MeanNcyc = static_cast<int>(DivOr0(s.ncycSum, s.nClk));
    // Tenths of a pascal per cycle, times 8.
    f.SplPerCycle = static_cast<int>(DivOr0(8 * s.splSum, s.ncycSum));
    f.MeanMxCycDvSPL = static_cast<int>(DivOr0(s.MxCycDvSPLSum, s.nClustered));
    f.MeanNinTrain = static_cast<int>(DivOr0(s.NinTrainSum, s.nTrains));
    // The +1 keeps the divisor positive when there is no loud click.
    f.LoudRatio = static_cast<int>(s.loudSum / (s.nLoud + 1));

    const TKHzQuantiles q = WalkWeightedKHz(s.PaKHzHist, 20, 158);
    f.ModalKHz = q.Mode;
    f.MedianKHz = q.Median;
    f.SevenEighthsKHz = q.SevenEighths;
    f.LowerTailModeKHz = q.LowerTailMode;
    WalkRawKHz(s, f);

    // Coincident low-frequency clicks per 107..139 kHz click, in 16ths: 3 coincident clicks
    // against 12 gives 4.
    f.LowFrqPerHi = Clamp49(16 * int64_t{s.Coincident} / std::max(s.hiBandClk, 1));
    // The expected coincident count: low-frequency clicks per cell times the marked cells
    // (none without minutes), plus 2 so that it never divides by 0.
    const int64_t allLow = int64_t{s.Coincident} + s.NonCoincident;
    const int64_t cells = int64_t{s.D} * kCellsPerMinute;
    const int64_t e = (cells > 0 ? RoundRatio(allLow * s.MarkedCells, cells) : 0) + 2;
    // For example, 5 coincident clicks against an expected value e of 4 gives 16 * 5 / 4 = 20.
    f.LowXS = Clamp49(RoundRatio(16 * int64_t{s.Coincident}, e));
    // Per cent of the slots' time not recorded: 100 * lost / (183 * slots); 0 without slots.
    const int64_t slotCells = int64_t{kCellsPerMinute} * s.MinuteSlots;
    if (slotCells > 0) {
        // For example, 66 cells lost out of 366 gives 6600 / 366, which rounds to 18.
        f.TimeLostPercent =
            static_cast<int>(RoundRatio(100 * (slotCells - s.RecordedTime), slotCells));
    }

    WalkTrainIntervals(s, f);
    int64_t bestInterval = 0;
    // The lowest bucket wins on ties; without any raw interval the mode stays 0.
    for (int b = 1; b <= 253; ++b) {
        if (s.RawIntervalHist[b] > bestInterval) {
            bestInterval = s.RawIntervalHist[b];
            f.RawIntervalModeBucket = b;
        }
    }
    return f;
}

TZazadaDecision ZazadaDecide(const TZazadaFeatures& f) {
    TZazadaDecision d;
    int s = 0, NB = 0, BB = 0, C = 0, X = 0;
    // All three bands include both ends.
    const bool fNBHF = In(f.ModalKHz, 112, 150);
    const bool fNarrow = In(f.ModalKHz, 120, 150);
    const bool medianNBHF = In(f.MedianKHz, 126, 140);

    // The encounter score: clicks, trains, ZB1 click density, time in trains, rate, quality.
    s = ClickCountTerm(f.nClk) + f.nHi;
    // ZB1 clicks per train click.
    const int r = static_cast<int>(DivOr0(f.nRaw, f.nClk)); // 0 without train clicks
    if (r < 6) {
        s += 1;
    } else if (r >= 26) {
        s -= 1;
    }
    if (f.avTP < 15000) {
        s -= 2;
    } else if (f.avTP < 30000) {
        s -= 1;
    }
    if (f.avPRF >= 101) s -= f.avPRF / 100;
    const int bad = f.nQ0 + f.nQ1;
    const int good = 2 * f.nHi + f.nQ2;
    // t is bad trains per good train, rounded. Bad 3 and good 4 give t = 1, so s gains round(4/3)
    // = 1; bad 9 and good 4 give t = 2, so s loses 2.
    const int64_t t = RoundRatio(bad, std::max(good, 1));
    if (t < 2) {
        s += static_cast<int>(RoundRatio(good, std::max(bad, 1)));
    } else {
        s -= static_cast<int>(t);
    }
    // Exactly one train of Qn 2 or more.
    if (f.nHi + f.nQ2 == 1) s -= 1;
    if (f.avSPL < 15) s -= 1;

    // Species votes of the trains.
    if (std::max(f.nNB, f.nBB) >= 3) {
        const int lo = std::min(f.nNB, f.nBB), hi = std::max(f.nNB, f.nBB);
        // The vote is the majority over the minority plus one, rounded and capped at 2. With NB 5
        // and BB 1, round(2.5) is 2 (half to even), so NB gains 2.
        const int a = std::min<int>(2, lo != 0 ? static_cast<int>(RoundRatio(hi, lo + 1)) : hi);
        if (f.nBB < f.nNB) NB += a;
        if (f.nNB < f.nBB) BB += a;
    }
    if (f.nNB < 2) NB -= 1;

    // Sonar risk of the minutes.
    const int q = static_cast<int>(8 * int64_t{f.SonarSum} / std::max(f.EncounterDPM, 1));
    // q is 8 times the sonar risk per positive minute. q of 0 gives C 0 and any other q gives 1,
    // plus q / 2 from 5 up: q 6 gives C 4.
    C = q < 2 ? q : 1;
    if (q >= 5) C += q / 2;

    // Cycles per click.
    const int v = f.MeanNcyc;
    if (v <= 6) {
        NB -= 1;
    } else if (v == 7) {
        BB -= 6;
        C += 4;
    } else if (v <= 9) {
        BB -= 1;
        X += 1;
    } else if (v == 10) {
        BB -= 2;
        X += 2;
    } else if (v <= 15) {
        BB -= 3;
        X += 3;
    } else if (v <= 20) {
        BB -= 4;
        X += 4;
    } else if (v <= 24) {
        BB -= 5;
        C += 4;
        if (medianNBHF) NB += 2;
    } else {
        BB -= 6;
        C += 4;
    }

    // Amplitude per cycle.
    const int y = f.SplPerCycle;
    if (y >= 61) {
        NB -= 3;
        BB += 3;
    } else if (y >= 41) {
        NB -= 2;
        BB += 2;
    } else if (y >= 31) {
        NB -= 1;
        BB += 1;
    } else if (y < 12) {
        NB += 2;
        BB -= 1;
    } else if (y <= 19) {
        NB += 1;
    }

    const int m = f.MeanMxCycDvSPL;
    if (In(m, 1, 8)) {
        BB += 1;
    } else if (In(m, 30, 45)) {
        BB -= 1;
        X += 1;
    } else if (In(m, 46, 255)) {
        BB -= 4;
        NB -= 1;
        C += 4;
    }

    // LoudRatio 20..28 changes nothing.
    if (In(f.LoudRatio, 1, 19)) {
        if (medianNBHF) NB += 1;
    } else if (In(f.LoudRatio, 29, 255)) {
        BB += 1;
        NB -= 1;
    }
    if (f.nLoud >= 46) X += 1;
    if (f.RawPeakWidth < 3) X += 1;

    if (std::abs(f.RawModalKHz - f.RawMedianKHz) >= 11) BB += 1;

    // The band of the train clicks.
    if (fNarrow && f.SevenEighthsKHz - f.LowerTailModeKHz < 4) NB += 1;
    // Modal kHz 112 takes 3 from NB; from 118 up nothing is taken.
    if (fNBHF) NB -= std::max(0, 118 - f.ModalKHz) / 2;

    const int h = f.RawModalHeight;
    // Height 0 adds 2 to BB and height 1 adds 1.
    if (h < 2) BB += 2 - h;
    if (h >= 17) C += 1;

    // Low-frequency clicks that coincide with the NBHF clicks.
    int k = LowFrequencyTerm(f.LowFrqPerHi, 4, 1) + LowFrequencyTerm(f.LowXS, 6, 1);
    if (k >= 1) k = std::max(1, k / 2);
    NB -= k;

    if (f.avPRF < 5) BB += 1;
    if (fNarrow && f.avSPL < 10) NB += 1;

    // Regular pulse intervals of sonar.
    if (f.TrainIntervalQuarterBucket == 100 || f.TrainIntervalQuarterBucket == 200) C += 1;
    if (f.TrainIntervalMedianBucket == 200) C += 1;
    // From bucket 65 up: 64 * 1024 is 65,536, which is below the limit, and 65 * 1024 is 66,560.
    if (int64_t{f.RawIntervalModeBucket} * 1024 >= 65537) C += 1;

    // X supports NB inside 120..140 kHz and counts as sonar evidence elsewhere.
    if (In(f.ModalKHz, 120, 140)) {
        NB += X;
    } else {
        C += X;
    }
    const int V = std::min(C, 49);
    const int NBminusBB = NB - BB;

    // For example, 18% of time lost costs 2.
    if (f.TimeLostPercent > 0) s -= f.TimeLostPercent / 8;
    if (f.SedimentMinutes > 0) s -= 1;

    // The class.
    TZazadaClass c = TZazadaClass::Unclassed;
    // The first matching rule sets the class; the rules after it run only when no earlier one
    // matched.
    if (NB < -1 && BB >= 2 && f.nTrains >= 4) {
        c = TZazadaClass::BB;
    } else if (NBminusBB < -1 && !fNarrow) {
        c = TZazadaClass::BBposs;
    } else if (fNBHF) {
        if (NB >= 2 && BB < 1 && f.nTrains >= 4) {
            c = TZazadaClass::NB;
        } else if (NB >= -1 && BB < 1 && f.nTrains >= 2) {
            c = TZazadaClass::NBposs;
        }
    }
    // This fallback runs only when the sonar tally V is under 2.
    if (c == TZazadaClass::Unclassed && V < 2) {
        if (!fNarrow && NBminusBB < 0) {
            c = TZazadaClass::BBposs;
        } else if (fNBHF && NBminusBB >= 6) {
            c = TZazadaClass::NBposs;
        }
    }

    // splSum 70 costs (150 - 70) / 16 = 5.
    if (c == TZazadaClass::NBposs) s -= static_cast<int>(std::max<int64_t>(0, 150 - f.splSum) / 16);
    if (c == TZazadaClass::BBposs) {
        s -= static_cast<int>(std::max<int64_t>(0, 300 - f.splSum) / 32);
        s -= std::max(0, 50 - f.avSPL) / 8;
    }
    if (f.MeanNinTrain < 6) s -= 1;

    // Sonar overrides any class found above: V of 13 or more gives Sonar and 7..12 gives
    // SonarPoss.
    if (V >= 13) {
        c = TZazadaClass::Sonar;
    } else if (V >= 7) {
        c = TZazadaClass::SonarPoss;
    }
    // Only Sonar is exempt, so SonarPoss and the other classes fall to Unclassed when s is under
    // -12.
    if (c != TZazadaClass::Sonar) {
        if (s < -12) {
            c = TZazadaClass::Unclassed;
        } else if (s < -5 && c == TZazadaClass::BB) {
            c = TZazadaClass::BBposs;
        } else if (s < -6 && c == TZazadaClass::NB) {
            c = TZazadaClass::NBposs;
        }
    }

    d.Class = c;
    d.s = s;
    d.NB = NB;
    d.BB = BB;
    d.C = C;
    d.X = X;
    d.V = V;
    // For example, s of -4 writes 6.
    d.WrittenScore = std::clamp(s + 10, 0, 255);
    return d;
}

std::string ZazadaScoringHeader() {
    // The column order here must match ZazadaScoringLine. The last two columns come from
    // ZazadaScoringLabel's tab-separated name and number.
    return "File\tStartMin\tD\tnClk\tnRaw\tnTrains\tnHi\tnQ2\tnQ1\tnQ0\tnNB\tnBB\tavTP\tavPRF\t"
           "avSPL\tsplSum\tEncounterDPM\tSonarSum\tSedimentMinutes\tMeanNcyc\tSplPerCycle\t"
           "MeanMxCycDvSPL\tLoudRatio\tnLoud\tMeanNinTrain\tModalKHz\tMedianKHz\t"
           "SevenEighthsKHz\tLowerTailModeKHz\tRawModalKHz\tRawMedianKHz\tRawModalHeight\t"
           "RawPeakWidth\tLowFrqPerHi\tLowXS\tTimeLostPercent\tTrainIntervalQuarterBucket\t"
           "TrainIntervalMedianBucket\tRawIntervalModeBucket\ts\tNB\tBB\tC\tX\tV\tNBminusBB\t"
           "WrittenScore\tClass\tCode";
}

std::string ZazadaScoringLine(const std::string& shortName, int64_t startMin,
                              const TZazadaFeatures& f, const TZazadaDecision& d) {
    std::string line = shortName;
    const auto add = [&line](int64_t v) { line += '\t' + std::to_string(v); };
    add(startMin);
    for (int64_t v : {int64_t{f.D},
                      int64_t{f.nClk},
                      int64_t{f.nRaw},
                      int64_t{f.nTrains},
                      int64_t{f.nHi},
                      int64_t{f.nQ2},
                      int64_t{f.nQ1},
                      int64_t{f.nQ0},
                      int64_t{f.nNB},
                      int64_t{f.nBB},
                      f.avTP,
                      int64_t{f.avPRF},
                      int64_t{f.avSPL},
                      f.splSum,
                      int64_t{f.EncounterDPM},
                      int64_t{f.SonarSum},
                      int64_t{f.SedimentMinutes},
                      int64_t{f.MeanNcyc},
                      int64_t{f.SplPerCycle},
                      int64_t{f.MeanMxCycDvSPL},
                      int64_t{f.LoudRatio},
                      int64_t{f.nLoud},
                      int64_t{f.MeanNinTrain},
                      int64_t{f.ModalKHz},
                      int64_t{f.MedianKHz},
                      int64_t{f.SevenEighthsKHz},
                      int64_t{f.LowerTailModeKHz},
                      int64_t{f.RawModalKHz},
                      int64_t{f.RawMedianKHz},
                      int64_t{f.RawModalHeight}}) {
        add(v);
    }
    // RawPeakWidth, the only non-integer value, sits between RawModalHeight and LowFrqPerHi as in
    // the header.
    line += '\t' + FormatFixed(f.RawPeakWidth, 15, 2);
    for (int v : {f.LowFrqPerHi, f.LowXS, f.TimeLostPercent, f.TrainIntervalQuarterBucket,
                  f.TrainIntervalMedianBucket, f.RawIntervalModeBucket, d.s, d.NB, d.BB, d.C, d.X,
                  d.V, d.NB - d.BB, d.WrittenScore}) {
        add(v);
    }
    line += '\t' + ZazadaScoringLabel(d.Class);
    return line;
}

} // namespace zebo
