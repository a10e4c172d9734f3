#include "core/encounters/zazada_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zebo {
namespace {

// A feature set on which every vote is known: the modal band at 130 kHz, four trains, NB 0,
// BB 0 (8 cycles: BB -1, X +1 which goes to NB; 35 per cycle: NB -1, BB +1), C 0, s 0. The
// default class is NBposs. The tables below change a few fields of it.
TZazadaFeatures Baseline() {
    TZazadaFeatures f;
    f.nClk = 100;
    f.nRaw = 1000; // 10 ZB1 clicks per train click: no term
    f.nTrains = 4;
    f.nNB = 2;
    f.nBB = 2;
    f.D = 5;
    f.avTP = 100000;
    f.avPRF = 50;
    f.avSPL = 50;
    f.splSum = 5000;
    f.EncounterDPM = 8; // the sonar sum is then q itself
    f.MeanNcyc = 8;
    f.SplPerCycle = 35;
    f.MeanNinTrain = 10;
    f.ModalKHz = 130;
    f.MedianKHz = 130;
    f.LowerTailModeKHz = 125;
    f.SevenEighthsKHz = 135;
    f.RawModalKHz = 130;
    f.RawMedianKHz = 130;
    f.RawModalHeight = 10;
    f.RawPeakWidth = 5;
    return f;
}

TEST(ZazadaDecision, BaselineHoldsTheScoresTheTablesStartFrom) {
    const TZazadaDecision d = ZazadaDecide(Baseline());
    EXPECT_EQ(d.s, 0);
    EXPECT_EQ(d.NB, 0);
    EXPECT_EQ(d.BB, 0);
    EXPECT_EQ(d.X, 1);
    EXPECT_EQ(d.C, 0);
    EXPECT_EQ(d.V, 0);
    EXPECT_EQ(d.Class, TZazadaClass::NBposs);
    EXPECT_EQ(d.WrittenScore, 10);
}

TEST(ZazadaDecision, CodesAndScoringLabels) {
    struct TCase {
        TZazadaClass c;
        int code;
        const char* label;
    };
    const TCase cases[] = {
        {TZazadaClass::BB, 1, "BB\t1"},
        {TZazadaClass::BBposs, 2, "BBposs\t2"},
        {TZazadaClass::NB, 4, "NB\t4"},
        {TZazadaClass::NBposs, 5, "NBposs\t5"},
        {TZazadaClass::Sonar, 30, "Sonar\t7"},
        {TZazadaClass::SonarPoss, 31, "SonarPoss\t8"},
        {TZazadaClass::Unclassed, 0, "unclassed\t10"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ZazadaCode(c.c), c.code) << c.label;
        EXPECT_EQ(ZazadaScoringLabel(c.c), c.label);
    }
}

TEST(ZazadaDecision, ClickCountTerm) {
    const struct {
        int nClk, term;
    } cases[] = {{5, -10}, {6, -7},  {9, -4},  {10, -3}, {12, -3}, {14, -3}, {15, -2},
                 {20, -2}, {29, -2}, {30, -1}, {99, -1}, {100, 0}, {5000, 0}};
    for (const auto& c : cases) {
        TZazadaFeatures f = Baseline();
        f.nClk = c.nClk;
        f.nRaw = 10 * c.nClk;
        EXPECT_EQ(ZazadaDecide(f).s, c.term) << "nClk " << c.nClk;
    }
}

// Bad trains against good ones, both ratios rounded half to even.
TEST(ZazadaDecision, TrainQualityTerm) {
    const struct {
        int nQ0, nQ2, nHi, s;
    } cases[] = {
        {5, 2, 0, -2},                 // 5/2 = 2.5 rounds to 2
        {3, 2, 0, -2},                 // 1.5 rounds to 2
        {1, 2, 0, 2},                  // 0.5 rounds to 0: good/bad = 2 is added
        {2, 2, 0, 1},    {2, 5, 0, 2}, // 5/2 = 2.5 rounds to 2
        {0, 1, 0, 0},                  // +1, and -1 for a single good train
        {0, 0, 1, 2}, // +1 for the Hi train, +2 for good, -1 for a single good train
        {10, 0, 0, -10},
    };
    for (const auto& c : cases) {
        TZazadaFeatures f = Baseline();
        f.nQ0 = c.nQ0;
        f.nQ2 = c.nQ2;
        f.nHi = c.nHi;
        EXPECT_EQ(ZazadaDecide(f).s, c.s) << c.nQ0 << " " << c.nQ2 << " " << c.nHi;
    }
}

TEST(ZazadaDecision, WrittenScoreIsTenMoreLimitedToAByte) {
    const struct {
        int nQ0, nHi, nQ2, s, written;
    } cases[] = {
        {9, 0, 0, -9, 1},     {10, 0, 0, -10, 0},   {11, 0, 0, -11, 0},   {40, 0, 0, -40, 0},
        {0, 81, 1, 244, 254}, {0, 81, 2, 245, 255}, {0, 81, 3, 246, 255}, {0, 0, 0, 0, 10},
    };
    for (const auto& c : cases) {
        TZazadaFeatures f = Baseline();
        f.nQ0 = c.nQ0;
        f.nHi = c.nHi;
        f.nQ2 = c.nQ2;
        const TZazadaDecision d = ZazadaDecide(f);
        EXPECT_EQ(d.s, c.s) << "s " << c.s;
        EXPECT_EQ(d.WrittenScore, c.written) << "s " << c.s;
    }
}

TEST(ZazadaDecision, TrainSpeciesVotes) {
    const struct {
        int nNB, nBB, NB, BB;
    } cases[] = {
        {6, 2, 2, 0},  // 6/3
        {3, 2, 1, 0},  // 3/3
        {9, 0, 2, 0},  // the larger alone, capped at 2
        {2, 3, 0, 1},  // 3/3 for BB
        {0, 3, -1, 2}, // BB capped at 2; NB -1 with fewer than 2 NBHF trains
        {3, 3, 0, 0},  // equal: neither
        {2, 2, 0, 0},  // fewer than 3 of either: no vote
        {1, 0, -1, 0},
    };
    for (const auto& c : cases) {
        TZazadaFeatures f = Baseline();
        f.nNB = c.nNB;
        f.nBB = c.nBB;
        const TZazadaDecision d = ZazadaDecide(f);
        EXPECT_EQ(d.NB, c.NB) << c.nNB << " NB trains, " << c.nBB << " BB trains";
        EXPECT_EQ(d.BB, c.BB) << c.nNB << " NB trains, " << c.nBB << " BB trains";
    }
}

// Each row changes the baseline; the wanted NB, BB and V show which side of the boundary the
// row stands on. Knobs: nNB 6 -> NB +2, nNB 3 -> NB +1, nNB 1 -> NB -1, LowFrqPerHi 1 -> NB -1,
// raw modal height 1 or 0 -> BB +1 or +2, the sonar sum q -> C, nQ0 n -> s - n.
struct TClassCase {
    const char* name;
    void (*change)(TZazadaFeatures&);
    int NB, BB, V, s;
    TZazadaClass want;
};

void CheckClassCases(const TClassCase* begin, const TClassCase* end) {
    for (const TClassCase* c = begin; c != end; ++c) {
        TZazadaFeatures f = Baseline();
        c->change(f);
        const TZazadaDecision d = ZazadaDecide(f);
        EXPECT_EQ(d.NB, c->NB) << c->name;
        EXPECT_EQ(d.BB, c->BB) << c->name;
        EXPECT_EQ(d.V, c->V) << c->name;
        EXPECT_EQ(d.s, c->s) << c->name;
        EXPECT_EQ(d.Class, c->want) << c->name;
    }
}

TEST(ZazadaDecision, ClassBoundaries) {
    using C = TZazadaClass;
    const TClassCase cases[] = {
        {"NB 2, four trains", [](TZazadaFeatures& f) { f.nNB = 6; }, 2, 0, 0, 0, C::NB},
        {"NB 1", [](TZazadaFeatures& f) { f.nNB = 3; }, 1, 0, 0, 0, C::NBposs},
        {"NB 2, three trains",
         [](TZazadaFeatures& f) {
             f.nNB = 6;
             f.nTrains = 3;
         },
         2, 0, 0, 0, C::NBposs},
        {"NB 2, BB 1",
         [](TZazadaFeatures& f) {
             f.nNB = 6;
             f.RawModalHeight = 1;
         },
         2, 1, 0, 0, C::Unclassed},
        {"NB -1, two trains",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.nTrains = 2;
         },
         -1, 0, 0, 0, C::NBposs},
        {"NB -1, one train",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.nTrains = 1;
         },
         -1, 0, 0, 0, C::Unclassed},
        {"NB -2",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.LowFrqPerHi = 1;
         },
         -2, 0, 0, 0, C::Unclassed},
        {"BB: NB -2, BB 2, four trains",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.LowFrqPerHi = 1;
             f.RawModalHeight = 0;
         },
         -2, 2, 0, 0, C::BB},
        {"BB 1",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.LowFrqPerHi = 1;
             f.RawModalHeight = 1;
         },
         -2, 1, 0, 0, C::Unclassed},
        {"NB -1 against BB 2",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.RawModalHeight = 0;
         },
         -1, 2, 0, 0, C::Unclassed},
        {"BB with three trains",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.LowFrqPerHi = 1;
             f.RawModalHeight = 0;
             f.nTrains = 3;
         },
         -2, 2, 0, 0, C::Unclassed},
        // Outside 120..140 kHz the other votes (X) go to the sonar score.
        {"NB-BB -3 at 119 kHz",
         [](TZazadaFeatures& f) {
             f.ModalKHz = 119;
             f.RawModalHeight = 0;
         },
         -1, 2, 1, 0, C::BBposs},
        {"NB-BB -2 at 120 kHz",
         [](TZazadaFeatures& f) {
             f.ModalKHz = 120;
             f.RawModalHeight = 0;
         },
         0, 2, 0, 0, C::Unclassed},
        {"NB-BB -3 at 150 kHz",
         [](TZazadaFeatures& f) {
             f.ModalKHz = 150;
             f.RawModalHeight = 0;
         },
         -1, 2, 1, 0, C::Unclassed},
        {"NB-BB -3 at 151 kHz",
         [](TZazadaFeatures& f) {
             f.ModalKHz = 151;
             f.RawModalHeight = 0;
         },
         -1, 2, 1, 0, C::BBposs},
        {"NBHF at 150 kHz", [](TZazadaFeatures& f) { f.ModalKHz = 150; }, -1, 0, 1, 0, C::NBposs},
        // 112 kHz is NBHF, with NB - 3 for lying below 118 kHz.
        {"NBHF at 112 kHz",
         [](TZazadaFeatures& f) {
             f.ModalKHz = 112;
             f.nNB = 6;
             f.MeanNcyc = 22;
         },
         0, -4, 4, 0, C::NBposs},
        {"not NBHF at 111 kHz",
         [](TZazadaFeatures& f) {
             f.ModalKHz = 111;
             f.nNB = 6;
             f.MeanNcyc = 22;
         },
         3, -4, 4, 0, C::Unclassed},
        // An unclassed encounter of little sonar score (V < 2) gets a second look.
        {"NB-BB -1 outside the band, V 1", [](TZazadaFeatures& f) { f.ModalKHz = 100; }, -1, 0, 1,
         0, C::BBposs},
        {"NB-BB -1 outside the band, V 2",
         [](TZazadaFeatures& f) {
             f.ModalKHz = 100;
             f.SonarSum = 1;
         },
         -1, 0, 2, 0, C::Unclassed},
        {"NB-BB 0 outside the band",
         [](TZazadaFeatures& f) {
             f.ModalKHz = 100;
             f.nNB = 3;
         },
         0, 0, 1, 0, C::Unclassed},
        {"NB-BB 6 in the band, one train",
         [](TZazadaFeatures& f) {
             f.MeanNcyc = 20;
             f.nTrains = 1;
         },
         3, -3, 0, 0, C::NBposs},
        {"NB-BB 5 in the band, one train",
         [](TZazadaFeatures& f) {
             f.MeanNcyc = 20;
             f.nTrains = 1;
             f.LowFrqPerHi = 1;
         },
         2, -3, 0, 0, C::Unclassed},
    };
    CheckClassCases(std::begin(cases), std::end(cases));
}

TEST(ZazadaDecision, SonarAndScoreOverrides) {
    using C = TZazadaClass;
    const TClassCase cases[] = {
        {"V 13, s -20",
         [](TZazadaFeatures& f) {
             f.SonarSum = 24;
             f.nQ0 = 20;
         },
         0, 0, 13, -20, C::Sonar},
        {"V 12", [](TZazadaFeatures& f) { f.SonarSum = 22; }, 0, 0, 12, 0, C::SonarPoss},
        {"V 12, s -12",
         [](TZazadaFeatures& f) {
             f.SonarSum = 22;
             f.nQ0 = 12;
         },
         0, 0, 12, -12, C::SonarPoss},
        {"V 12, s -13",
         [](TZazadaFeatures& f) {
             f.SonarSum = 22;
             f.nQ0 = 13;
         },
         0, 0, 12, -13, C::Unclassed},
        {"V 7", [](TZazadaFeatures& f) { f.SonarSum = 12; }, 0, 0, 7, 0, C::SonarPoss},
        {"V 6", [](TZazadaFeatures& f) { f.SonarSum = 10; }, 0, 0, 6, 0, C::NBposs},
        {"BB, s -6",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.LowFrqPerHi = 1;
             f.RawModalHeight = 0;
             f.nQ0 = 6;
         },
         -2, 2, 0, -6, C::BBposs},
        {"BB, s -5",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.LowFrqPerHi = 1;
             f.RawModalHeight = 0;
             f.nQ0 = 5;
         },
         -2, 2, 0, -5, C::BB},
        {"NB, s -7",
         [](TZazadaFeatures& f) {
             f.nNB = 6;
             f.nQ0 = 7;
         },
         2, 0, 0, -7, C::NBposs},
        {"NB, s -6",
         [](TZazadaFeatures& f) {
             f.nNB = 6;
             f.nQ0 = 6;
         },
         2, 0, 0, -6, C::NB},
        {"NB, s -12",
         [](TZazadaFeatures& f) {
             f.nNB = 6;
             f.nQ0 = 12;
         },
         2, 0, 0, -12, C::NBposs},
        {"NB, s -13",
         [](TZazadaFeatures& f) {
             f.nNB = 6;
             f.nQ0 = 13;
         },
         2, 0, 0, -13, C::Unclassed},
        // The weak classes pay for little amplitude before the score limits are applied.
        {"NBposs, splSum 100", [](TZazadaFeatures& f) { f.splSum = 100; }, 0, 0, 0, -3, C::NBposs},
        {"NBposs, splSum 150", [](TZazadaFeatures& f) { f.splSum = 150; }, 0, 0, 0, 0, C::NBposs},
        {"NBposs, splSum 0, s -4 before",
         [](TZazadaFeatures& f) {
             f.splSum = 0;
             f.nQ0 = 4;
         },
         0, 0, 0, -13, C::Unclassed},
        {"BBposs, splSum 200, avSPL 18",
         [](TZazadaFeatures& f) {
             f.ModalKHz = 100;
             f.splSum = 200;
             f.avSPL = 18;
         },
         -1, 0, 1, -7, C::BBposs},
        {"BB pays nothing for splSum 0",
         [](TZazadaFeatures& f) {
             f.nNB = 1;
             f.LowFrqPerHi = 1;
             f.RawModalHeight = 0;
             f.splSum = 0;
         },
         -2, 2, 0, 0, C::BB},
        {"mean NinTrain 5", [](TZazadaFeatures& f) { f.MeanNinTrain = 5; }, 0, 0, 0, -1, C::NBposs},
        {"mean NinTrain 6", [](TZazadaFeatures& f) { f.MeanNinTrain = 6; }, 0, 0, 0, 0, C::NBposs},
    };
    CheckClassCases(std::begin(cases), std::end(cases));
}

// The Pa-weighted histogram holds tenths of a pascal per click, far more than the click count:
// its points are fractions of its own total weight. Bins below 20 and above 158 kHz are left
// out.
TEST(ZazadaFeatures, WeightedKHzPoints) {
    struct TCase {
        const char* name;
        std::vector<std::pair<int, int64_t>> bins;
        int f, median, sevenEighths, lowerTail;
    };
    const TCase cases[] = {
        // Total 160: the tail is the bins below a sum of 20, the median passes 80 at 130 kHz.
        {"peak at 130",
         {{19, 1000}, {110, 10}, {120, 30}, {125, 5}, {130, 100}, {140, 15}, {159, 1000}},
         130,
         130,
         130,
         120},
        // The sum reaches exactly half at 110 kHz and passes it only at 130.
        {"exact half", {{100, 40}, {110, 40}, {130, 80}}, 130, 130, 130, 100},
        {"tie: the lower bin", {{120, 50}, {140, 50}}, 120, 140, 140, 120},
        {"empty", {}, 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        TZazadaSums s;
        s.nClk = 5;
        for (const auto& [kHz, w] : c.bins) s.PaKHzHist[kHz] = w;
        const TZazadaFeatures f = ZazadaFeatures(s);
        EXPECT_EQ(f.ModalKHz, c.f) << c.name;
        EXPECT_EQ(f.MedianKHz, c.median) << c.name;
        EXPECT_EQ(f.SevenEighthsKHz, c.sevenEighths) << c.name;
        EXPECT_EQ(f.LowerTailModeKHz, c.lowerTail) << c.name;
    }
}

TEST(ZazadaFeatures, RawKHzPeak) {
    TZazadaSums s;
    // 100 clicks at 161 kHz count in nRaw but lie outside the histogram's 20..160 kHz.
    s.nRaw = 116;
    for (const auto& [kHz, n] :
         {std::pair{60, 4}, {125, 2}, {130, 6}, {140, 2}, {150, 2}, {161, 100}}) {
        s.RawKHzHist[kHz] = n;
    }
    const TZazadaFeatures f = ZazadaFeatures(s);
    EXPECT_EQ(f.RawModalKHz, 130);
    EXPECT_EQ(f.RawMedianKHz, 130); // 4, 6, then 12 of 16 at 130 kHz
    EXPECT_EQ(f.RawModalHeight, 1); // 32 * 6 div 116
    // 150 kHz is more than 15 kHz away: (2 * 5 + 2 * 10) / 10.
    EXPECT_DOUBLE_EQ(f.RawPeakWidth, 3.0);

    const TZazadaFeatures none = ZazadaFeatures(TZazadaSums{});
    EXPECT_EQ(none.RawModalKHz, 0);
    EXPECT_EQ(none.RawModalHeight, 0);
    EXPECT_DOUBLE_EQ(none.RawPeakWidth, 0.0);
}

TEST(ZazadaFeatures, IntervalQuantilesAndRawIntervalMode) {
    TZazadaSums s;
    s.TrainIntervalHist[40] = 3;
    s.TrainIntervalHist[100] = 2;
    s.TrainIntervalHist[200] = 5;
    s.TrainIntervalTotal = 10;
    s.RawIntervalHist[0] = 50; // not an interval bucket
    s.RawIntervalHist[3] = 7;  // ties with 70: the lower
    s.RawIntervalHist[70] = 7;
    s.RawIntervalHist[254] = 100;
    TZazadaFeatures f = ZazadaFeatures(s);
    EXPECT_EQ(f.TrainIntervalQuarterBucket, 40);
    EXPECT_EQ(f.TrainIntervalMedianBucket, 200); // 5 of 10 at 100 is not past half
    EXPECT_EQ(f.RawIntervalModeBucket, 3);

    const TZazadaFeatures none = ZazadaFeatures(TZazadaSums{});
    EXPECT_EQ(none.TrainIntervalQuarterBucket, 0);
    EXPECT_EQ(none.TrainIntervalMedianBucket, 0);
    EXPECT_EQ(none.RawIntervalModeBucket, 0);
}

TEST(ZazadaFeatures, LowFrequencyExcessAndTimeLost) {
    struct TCase {
        int coincident, nonCoincident, hiBandClk, D, marked, slots;
        int64_t recorded;
        int lowFrqPerHi, lowXS, T;
    };
    const TCase cases[] = {
        // 80 / 7; e = Round(100 * 30 / 366) + 2 = 10, 80 / 10.
        {5, 95, 7, 2, 30, 2, 366, 11, 8, 0},
        // e = Round(366 * 30 / 366) + 2 = 32: 80 / 32 = 2.5 rounds to 2.
        {5, 361, 7, 2, 30, 2, 366, 11, 2, 0},
        // No high-band click: divided by 1. Capped at 49. No minutes: e = 2.
        {200, 0, 0, 0, 0, 0, 0, 49, 49, 0},
        {3, 0, 0, 1, 0, 1, 0, 48, 24, 100},
        // 92 of 183 units lost is 50.3 %; 66 of 366 is 18.03 %.
        {0, 0, 1, 1, 0, 1, 91, 0, 0, 50},
        {0, 0, 1, 2, 0, 2, 300, 0, 0, 18},
    };
    for (const TCase& c : cases) {
        TZazadaSums s;
        s.Coincident = c.coincident;
        s.NonCoincident = c.nonCoincident;
        s.hiBandClk = c.hiBandClk;
        s.D = c.D;
        s.MarkedCells = c.marked;
        s.MinuteSlots = c.slots;
        s.RecordedTime = c.recorded;
        const TZazadaFeatures f = ZazadaFeatures(s);
        EXPECT_EQ(f.LowFrqPerHi, c.lowFrqPerHi) << c.coincident << "/" << c.nonCoincident;
        EXPECT_EQ(f.LowXS, c.lowXS) << c.coincident << "/" << c.nonCoincident;
        EXPECT_EQ(f.TimeLostPercent, c.T) << c.slots << " slots, " << c.recorded;
    }
}

// Whole encounters, from the sums of a scan. Each has D whole minutes recorded (no time lost)
// and no sediment noise.
TZazadaSums Minutes(int D) {
    TZazadaSums s;
    s.D = D;
    s.MinuteSlots = D;
    s.RecordedTime = int64_t{kCellsPerMinute} * D;
    s.EncounterDPM = D;
    return s;
}

// 20 trains of 30 clicks at 3 Pa, nearly all Hi or Q2 and NBHF, in a narrow band at 130 kHz.
TZazadaSums NbhfEncounter() {
    TZazadaSums s = Minutes(10);
    s.nTrains = 20;
    s.nHi = 12;
    s.nQ2 = 6;
    s.nQ1 = 2;
    s.nNB = 18;
    s.nBB = 1;
    s.nClk = 600;
    s.hiBandClk = 600;
    s.splSum = 18000;
    s.ncycSum = 7200; // 12 cycles
    s.nClustered = 100;
    s.MxCycDvSPLSum = 1500;
    s.PaKHzHist[129] = 2000;
    s.PaKHzHist[130] = 14000;
    s.PaKHzHist[131] = 2000;
    s.nRaw = 3000;
    s.RawKHzHist[130] = 1200;
    for (int k : {127, 128, 129, 131, 132, 133}) s.RawKHzHist[k] = 300;
    s.NonCoincident = 100;
    s.MarkedCells = 200;
    s.avPRFSum = 20 * 60;
    s.NinTrainSum = 600;
    s.TrainIntervalHist[3] = 20 * 29;
    s.TrainIntervalTotal = 20 * 29;
    s.RawIntervalHist[1] = 2000;
    s.RawIntervalHist[5] = 900;
    s.trainTime = 2000000;
    return s;
}

TEST(ZazadaEncounter, ClearNbhfEncounterIsNb) {
    const TZazadaDecision d = ZazadaDecide(ZazadaFeatures(NbhfEncounter()));
    // s: 12 Hi trains, +1 few ZB1 clicks, +15 good/bad. NB: +2 votes, +1 narrow band,
    // +4 other votes in the band (12 cycles, narrow raw peak). BB: -3 (12 cycles).
    EXPECT_EQ(d.s, 28);
    EXPECT_EQ(d.NB, 7);
    EXPECT_EQ(d.BB, -3);
    EXPECT_EQ(d.V, 0);
    EXPECT_EQ(d.Class, TZazadaClass::NB);
    EXPECT_EQ(ZazadaCode(d.Class), 4);
    EXPECT_EQ(d.WrittenScore, 38);
}

// Ten loud broadband trains of other-cetacean class with few cycles and the energy near 60 kHz.
TZazadaSums DolphinEncounter() {
    TZazadaSums s = Minutes(5);
    s.nTrains = 10;
    s.nHi = 6;
    s.nQ2 = 3;
    s.nQ1 = 1;
    s.nBB = 9;
    s.nClk = 300;
    s.splSum = 60000;
    s.ncycSum = 1500; // 5 cycles
    s.nLoud = 100;
    s.loudSum = 4400;
    s.PaKHzHist[40] = 10000;
    s.PaKHzHist[60] = 20000;
    s.PaKHzHist[80] = 15000;
    s.PaKHzHist[100] = 15000;
    s.nRaw = 3000;
    for (const auto& [kHz, n] :
         {std::pair{30, 400}, {40, 300}, {50, 700}, {58, 100}, {70, 600}, {90, 600}, {110, 300}}) {
        s.RawKHzHist[kHz] = n;
    }
    s.NonCoincident = 2500;
    s.avPRFSum = 10 * 150;
    s.NinTrainSum = 300;
    s.TrainIntervalHist[1] = 290;
    s.TrainIntervalTotal = 290;
    s.RawIntervalHist[2] = 2000;
    s.trainTime = 2000000;
    return s;
}

TEST(ZazadaEncounter, ClearOtherCetaceanEncounterIsBb) {
    const TZazadaDecision d = ZazadaDecide(ZazadaFeatures(DolphinEncounter()));
    // s: 6 Hi, -1 fast trains (150 a second), +15 good/bad. NB: -1 few NBHF trains, -1 five
    // cycles, -3 loud per cycle, -1 loud clicks. BB: +2 votes, +3, +1, +1 raw mode 50 against
    // median 70. X (46 loud clicks or more) goes to C outside the band.
    EXPECT_EQ(d.s, 20);
    EXPECT_EQ(d.NB, -6);
    EXPECT_EQ(d.BB, 7);
    EXPECT_EQ(d.V, 1);
    EXPECT_EQ(d.Class, TZazadaClass::BB);
    EXPECT_EQ(ZazadaCode(d.Class), 1);
    EXPECT_EQ(d.WrittenScore, 30);
}

// Six slow, regular trains of long tonal pulses at 70 kHz in minutes of high sonar risk.
TZazadaSums SonarEncounter() {
    TZazadaSums s = Minutes(3);
    s.SonarSum = 12;
    s.nTrains = 6;
    s.nHi = 2;
    s.nQ2 = 2;
    s.nQ1 = 2;
    s.nSonarTrains = 6;
    s.nClk = 120;
    s.splSum = 6000;
    s.ncycSum = 4800; // 40 cycles
    s.nClustered = 60;
    s.MxCycDvSPLSum = 3000;
    s.PaKHzHist[70] = 6000;
    s.nRaw = 600;
    s.RawKHzHist[70] = 600;
    s.avPRFSum = 12; // 2 a second
    s.NinTrainSum = 120;
    s.TrainIntervalHist[100] = 114;
    s.TrainIntervalTotal = 114;
    s.RawIntervalHist[97] = 500; // half a second
    s.trainTime = 12000000;
    return s;
}

TEST(ZazadaEncounter, SonarRiskEncounterIsSonar) {
    const TZazadaDecision d = ZazadaDecide(ZazadaFeatures(SonarEncounter()));
    // C: 1 + 32 div 2 sonar risk, +4 40 cycles, +4 unsteady cycles, +1 one raw kHz, +1 quarter
    // interval bucket 100, +1 raw interval mode, +1 X (a single raw kHz).
    EXPECT_EQ(d.C, 29);
    EXPECT_EQ(d.V, 29);
    EXPECT_EQ(d.s, 6);
    EXPECT_EQ(d.Class, TZazadaClass::Sonar);
    EXPECT_EQ(ZazadaCode(d.Class), 30);
    EXPECT_EQ(ZazadaScoringLabel(d.Class), "Sonar\t7");
    EXPECT_EQ(d.WrittenScore, 16);
}

// One Q2 NBHF train of five clicks at 2 Pa in one minute.
TZazadaSums OneShortTrain() {
    TZazadaSums s = Minutes(1);
    s.nTrains = 1;
    s.nQ2 = 1;
    s.nNB = 1;
    s.nClk = 5;
    s.hiBandClk = 5;
    s.splSum = 100;
    s.ncycSum = 60;
    s.PaKHzHist[130] = 100;
    s.nRaw = 40;
    s.RawKHzHist[125] = 10;
    s.RawKHzHist[130] = 20;
    s.RawKHzHist[135] = 10;
    s.avPRFSum = 40;
    s.NinTrainSum = 5;
    s.TrainIntervalHist[5] = 4;
    s.TrainIntervalTotal = 4;
    s.RawIntervalHist[1] = 39;
    s.trainTime = 20000; // a tenth of a second
    return s;
}

TEST(ZazadaEncounter, OneTrainOfFiveClicksEndsUnclassed) {
    const TZazadaDecision d = ZazadaDecide(ZazadaFeatures(OneShortTrain()));
    // The votes favour NBHF (NB-BB 8 makes it NBposs), but s: -10 five clicks, -1 short train
    // time, +1 -1 one good train, -3 little amplitude for NBposs, -1 short train gives -15.
    EXPECT_EQ(d.NB - d.BB, 8);
    EXPECT_EQ(d.s, -15);
    EXPECT_EQ(d.Class, TZazadaClass::Unclassed);
    EXPECT_EQ(ZazadaCode(d.Class), 0);
    EXPECT_EQ(d.WrittenScore, 0);
}

int FieldCount(const std::string& line) {
    return static_cast<int>(std::count(line.begin(), line.end(), '\t')) + 1;
}

TEST(ZazadaScoring, LineMatchesHeader) {
    const std::string header = ZazadaScoringHeader();
    const TZazadaFeatures f = ZazadaFeatures(NbhfEncounter());
    const TZazadaDecision d = ZazadaDecide(f);
    const std::string line = ZazadaScoringLine("X.ZB3", 1234, f, d);
    EXPECT_EQ(FieldCount(line), FieldCount(header));
    EXPECT_EQ(line.rfind("X.ZB3\t1234\t10\t600\t3000\t", 0), 0u) << line;
    EXPECT_NE(line.find("\t1.20\t"), std::string::npos) << line; // the raw peak width
    ASSERT_GT(line.size(), 5u);
    EXPECT_EQ(line.substr(line.size() - 5), "\tNB\t4") << line;
    EXPECT_EQ(header.substr(header.size() - 11), "\tClass\tCode") << header;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

} // namespace
} // namespace zebo
