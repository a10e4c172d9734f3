// Quality classes: the bad and good points of a train's features, the class of the adjusted
// scores, the band context and the caps.

#include "core/detector/quality_class.h"
#include "core/detector/quality_points.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zebo {
namespace {

// A train of 20 clicks whose features earn no point at all, in a band with gaps and an
// ordinary cluster rate.
TC2rec PlainTrain() {
    // Act, ActMinus1 and ActMinus2 are set together because the rules read the stored ActMinus1
    // and ActMinus2 and do not work them out from Act. tPkSum is 20 clicks times the MnPk of 100.
    TC2rec t;
    t.Act = t.Nin = 20;
    t.ActMinus1 = 19;
    t.ActMinus2 = 18;
    t.MnPk = 100;
    t.tPkSum = 2000;
    t.LoudestClk = 100;
    t.PkBestSeq = 10;
    t.PkReversals = 1;
    t.NofBests = 9;
    t.pTwn = 40;
    t.tavF = 130;
    t.tFDfSum = 100;
    t.tEndFDfSum = 380;
    t.PRF = 20;
    return t;
}

// GapsBand 10 and MnClstrsPerSec 20 sit between the values the cases below flip. GapsBand 0 fires
// rule 13 and 51 fires rule 18. MnClstrsPerSec 41 fires rule 13 and 3 fires rule 19.
TQualityContext PlainContext() {
    TQualityContext c;
    c.GapsBand = 10;
    c.MnClstrsPerSec = 20;
    return c;
}

// Change edits the plain train and context. Expected is the whole Bad after one AddBadPoints call,
// not the share of one rule.
struct TPointsCase {
    const char* Name;
    std::function<void(TC2rec&, TQualityContext&)> Change;
    int Expected;
};

TEST(QualityPoints, BadPointsRuleByRule) {
    // Names give the rule numbers that fire. Totals can fall below zero because rules 18, 19 and
    // 20 take points off, for example GapsBand 51 gives -1.
    const TPointsCase cases[] = {
        {"nothing", [](TC2rec&, TQualityContext&) {}, 0},
        {"2: few between-clicks", [](TC2rec& t, TQualityContext&) { t.pTwn = 0; }, 1},
        {"3: many best candidates", [](TC2rec& t, TQualityContext&) { t.NofBests = 20; }, 2},
        {"4: few gaps", [](TC2rec& t, TQualityContext&) { t.tGapsFraction = 0; }, 5},
        {"4: gaps not measured", [](TC2rec& t, TQualityContext&) { t.tGapsFraction = -2; }, 0},
        {"5: loud with between-clicks (rule 1 not yet)",
         [](TC2rec& t, TQualityContext&) {
             // With eTwn 2 and PRF 32 the total reaches 84, and rule 1 still gives nothing.
             t.eTwn = 2;
             t.PRF = 32;
         },
         84},
        {"1 and 5: many between-clicks",
         [](TC2rec& t, TQualityContext&) {
             t.eTwn = 30;
             t.MnPk = 17;
             t.tPkSum = 340;
             t.LoudestClk = 17;
             t.PRF = 0;
         },
         // 1: 480/19 - 22 = 3 -> 1; 5: 17 - 18 < 0; 6: 10 + 12 - 17 -> 1; 20: 9 < 30 + 40 - 50
         // -> -1
         1},
        {"12: faint and regular",
         [](TC2rec& t, TQualityContext&) {
             t.MnPk = 13;
             t.LoudestClk = 13;
             t.tPkSum = 260;
         },
         6}, // 6: 1, 7: 42 -> 3, 11: 1, 12: 1
        {"12: never with a negative Ico div ActMinus2",
         [](TC2rec& t, TQualityContext&) {
             t.MnPk = 13;
             t.LoudestClk = 13;
             t.tPkSum = 260;
             // This is the faint, regular train above plus Ico -18. That gives 5 instead of 6, so
             // rule 12 stays silent when Ico divided by ActMinus2 is negative (-18 / 18 = -1).
             t.Ico = -18;
         },
         5},
        {"13: band without gaps", [](TC2rec&, TQualityContext& c) { c.GapsBand = 0; }, 2},
        {"13: busy minute", [](TC2rec&, TQualityContext& c) { c.MnClstrsPerSec = 41; }, 2},
        {"18: many gaps", [](TC2rec&, TQualityContext& c) { c.GapsBand = 51; }, -1},
        {"19: few clusters", [](TC2rec&, TQualityContext& c) { c.MnClstrsPerSec = 3; }, -3},
        {"22 and 23: frequency jumps",
         [](TC2rec& t, TQualityContext&) {
             // Both sums are multiples of 19, the ActMinus1 of the plain train, so each divides to
             // a whole value per interval, 86 and 81.
             t.tEndFDfSum = 19 * 86;
             t.tFDfSum = 19 * 81;
         },
         2},
        {"one click: rules dividing by Act - 1 and Act - 2 stay silent",
         [](TC2rec& t, TQualityContext&) {
             // All counts change together, and ActMinus2 goes to -1. The expected 0 shows that the
             // rules dividing by them are skipped, not run with a zero or negative divisor.
             t.Act = t.Nin = 1;
             t.ActMinus1 = 0;
             t.ActMinus2 = -1;
             t.NofBests = 0;
             t.eTwn = 1;
             t.tEndFDfSum = 1000;
             t.tFDfSum = 1000;
         },
         0},
    };
    // Every case starts from a new plain train and context, so no change carries into the next
    // case.
    for (const TPointsCase& k : cases) {
        TC2rec t = PlainTrain();
        TQualityContext c = PlainContext();
        k.Change(t, c);
        AddBadPoints(t, c);
        EXPECT_EQ(t.Bad, k.Expected) << k.Name;
    }
}

// Gd is the total good points. GdID holds the identifiers of up to four rules that fired, and
// unused slots stay 0.
struct TGoodCase {
    const char* Name;
    std::function<void(TC2rec&, TQualityContext&)> Change;
    int Gd;
    std::array<int32_t, 4> GdID;
};

TEST(QualityPoints, GoodPointsAndTheRulesThatFired) {
    const TGoodCase cases[] = {
        {"nothing", [](TC2rec&, TQualityContext&) {}, 0, {0, 0, 0, 0}},
        {"1 fires and 2 is passed over",
         [](TC2rec& t, TQualityContext&) {
             t.Fdfbelow1 = 9;
             t.Fdfbelow5 = 40;
         },
         2,
         {1, 0, 0, 0}},
        {"6: a negative difference shifted unsigned is large",
         [](TC2rec& t, TQualityContext&) {
             // Rules 6 and 7 are both listed but Gd is only 1, so an identifier marks a rule that
             // fired, not one point each.
             t.tavF = 20; // D < 30
             t.tGapsFraction = 5;
             t.NofBests = 48; // 5 - (14 - 6) = -3
         },
         1,
         {6, 7, 0, 0}},
        {"6: a difference of 1 shifts to 0",
         [](TC2rec& t, TQualityContext&) {
             t.tavF = 20;
             t.tGapsFraction = 5;
             // A difference of 1 shifts down to 0, so rule 6 adds nothing and leaves no
             // identifier. Gd stays 0 and the reason text stays empty.
             t.NofBests = 80; // 5 - (14 - 10) = 1
         },
         0,
         {0, 0, 0, 0}},
        {"amplitude-fit group adds its largest member",
         [](TC2rec& t, TQualityContext&) { t.nOfSplFt = 30; }, // x18 = 11, PRF term 12
         12,
         {18, 0, 0, 0}},
        {"up group in a band with gaps",
         [](TC2rec& t, TQualityContext&) { t.PkBestSeq = 12; },
         1,
         {20, 25, 0, 0}},
        {"up group members are not looked at without gaps",
         [](TC2rec& t, TQualityContext& c) {
             // With GapsBand 3 the up group gives nothing and records no identifier. With the
             // plain GapsBand of 10 the same PkBestSeq fires rules 20 and 25.
             t.PkBestSeq = 12;
             c.GapsBand = 3;
         },
         0,
         {0, 0, 0, 0}},
        {"the fifth identifier overwrites slot 4",
         [](TC2rec& t, TQualityContext&) {
             // Five rules fire, but only four slots exist. Rule 31 lands in the fourth slot over
             // rule 30, while Gd still counts all five: 1 + 1 + 1 + 1 + 2 = 6.
             t.Fdfbelow1 = 6;     // 1: +1
             t.nFused = 151;      // 8: +1
             t.bClstrSeq = 15;    // 13: +1
             t.BestEnvSeq = 8;    // 30: +1
             t.BestCslopeSeq = 5; // 31: +2
         },
         6,
         {1, 8, 13, 31}},
        {"rules after 33 stay in the slot they find",
         [](TC2rec& t, TQualityContext&) {
             // Rule 34 fires but is not in the result. Rule 36 takes the third slot after it, so
             // rules after 33 do not move the slot on, and Gd still counts both.
             t.Fdfbelow1 = 6; // 1
             t.nFused = 151;  // 8
             t.Pk16Count = 9; // 34
             t.tFDfSum = 0;   // 36
         },
         4,
         {1, 8, 36, 0}},
        {"an ended train with an even interval trend",
         [](TC2rec& t, TQualityContext&) {
             // Only rule 35 fires on this ended train, for one point.
             t.Ended = true;
             t.tICIavDev = 0;
             t.nAllClstrs = 40; // 38: 20 + 6 - 32 <= 0, 32 >= 13: silent; 11: 0 - (1024 - 350)
         },
         1,
         {35, 0, 0, 0}},
    };
    for (const TGoodCase& k : cases) {
        TC2rec t = PlainTrain();
        TQualityContext c = PlainContext();
        k.Change(t, c);
        std::string why;
        AddGoodPoints(t, c, &why);
        EXPECT_EQ(t.Gd, k.Gd) << k.Name;
        EXPECT_EQ(t.GdID, k.GdID) << k.Name;
        // The reason text is filled exactly when good points were given.
        EXPECT_EQ(why.empty(), k.Gd == 0) << k.Name << ": " << why;
    }
}

TEST(QualityClass, ClassOfTheAdjustedScores) {
    struct TRow {
        int G, D, Class;
    };
    // Rows trace the table. G of 6 or more is 3 whatever D is. G 3 to 5 gives 2. With G 2, D 3
    // gives 2 and D 4 gives 1. With G 1, D 2 gives 2 and D 3 gives 1. With G 0, D 2 gives 1, D 3
    // to 9 gives 0 and D 10 gives -1. A negative G returns the third argument, here 7.
    const TRow rows[] = {
        {6, 500, 3}, {9, 0, 3}, {5, 40, 2}, {3, 0, 2}, {2, 3, 2},   {2, 4, 1},  {1, 2, 2},
        {1, 3, 1},   {0, 2, 1}, {0, 3, 0},  {0, 9, 0}, {0, 10, -1}, {-1, 0, 7}, {-4, 50, 7},
    };
    for (const TRow& r : rows)
        EXPECT_EQ(QualityClassOfScores(r.G, r.D, 7), r.Class) << r.G << " " << r.D;
}

// Gd and Bad are seeded before mapping. TempGd and TempBad are the scores after the band and train
// adjustments, and Qclass is the class mapped from them.
struct TMapCase {
    const char* Name;
    int Gd, Bad;
    std::function<void(TC2rec&, TQualityContext&)> Change;
    int TempGd, TempBad, Qclass;
};

TEST(QualityClass, BandContextAndCaps) {
    const auto none = [](TC2rec&, TQualityContext&) {};
    // Band adjustments shown here: bandQratio 3 adds one good point and 640 adds two at most.
    // ICIseqNband 5 cuts Bad from 9 to 4, and 16 lifts Gd from 4 to 6.
    const TMapCase cases[] = {
        {"Gd 6 is Hi", 6, 0, none, 6, 0, 3},
        {"Gd 6 with Bad 31 is still Hi", 6, 31, none, 6, 31, 3},
        {"Bad 32 costs a good point", 6, 32, none, 5, 32, 2},
        {"Gd 0 Bad 3 is ?", 0, 3, none, 0, 3, 0},
        {"Gd 0 Bad 10 is rejected", 0, 10, none, 0, 10, -1},
        {"a band without gaps adds a bad point", 0, 2,
         [](TC2rec&, TQualityContext& c) { c.GapsBand = 0; }, 0, 3, 0},
        {"good-train ratio above 2 adds a point", 1, 0,
         [](TC2rec&, TQualityContext& c) { c.bandQratio = 3; }, 2, 0, 2},
        {"a high ratio adds at most 2", 1, 0,
         [](TC2rec&, TQualityContext& c) { c.bandQratio = 640; }, 3, 0, 2},
        {"1 to 5 interval sequences take bad points off", 0, 9,
         [](TC2rec&, TQualityContext& c) { c.ICIseqNband = 5; }, 0, 4, 0},
        {"6 or more add good points", 4, 0, [](TC2rec&, TQualityContext& c) { c.ICIseqNband = 16; },
         6, 0, 3},
        {"sediment noise skips the band terms and adds a bad point", 0, 2,
         [](TC2rec& t, TQualityContext& c) {
             // SedKHZ is set, so the gap, ratio and sequence terms that would otherwise move the
             // scores are left out, and one bad point is added: Bad goes from 2 to 3.
             c.SedKHZ = 60;
             c.GapsBand = 0;
             c.bandQratio = 640;
             c.ICIseqNband = 16;
             t.sentFmodeF = 130;
         },
         0, 3, 0},
        {"many dropped clicks add a bad point", 0, 2,
         [](TC2rec& t, TQualityContext&) { t.Nin = 23; }, 0, 3, 0},
        {"cap: few good points and over 100 bad ones", 2, 101,
         [](TC2rec&, TQualityContext& c) {
             // The two band terms still lift TempGd to 3, but more than 100 bad points cap the
             // class at 1.
             c.bandQratio = 640;
             c.ICIseqNband = 16;
         },
         3, 101, 1},
        {"cap: too little amplitude for the band's clusters", 6, 0,
         [](TC2rec& t, TQualityContext& c) {
             // With 320 band clusters the amplitude limit falls between tPkSum 79, which caps the
             // class at 1, and 80, which leaves it at 3.
             c.bandNclstrs = 320;
             t.tPkSum = 79;
         },
         6, 0, 1},
        {"no cap at exactly enough amplitude", 6, 0,
         [](TC2rec& t, TQualityContext& c) {
             c.bandNclstrs = 320;
             t.tPkSum = 80;
         },
         6, 0, 3},
        {"cap: a weak train within 14 kHz of the sediment noise", 2, 0,
         [](TC2rec& t, TQualityContext& c) {
             // 74 is 14 kHz from SedKHZ 60, which caps the class at 1. At 75 there is no cap. Both
             // cases take the sediment bad point.
             c.SedKHZ = 60;
             t.sentFmodeF = 74;
         },
         2, 1, 1},
        {"no cap 15 kHz away", 2, 0,
         [](TC2rec& t, TQualityContext& c) {
             c.SedKHZ = 60;
             t.sentFmodeF = 75;
         },
         2, 1, 2},
    };
    // sentFmodeF is set to 130 before Change, so the cases that set SedKHZ can move the train to a
    // chosen distance from it.
    for (const TMapCase& k : cases) {
        TC2rec t = PlainTrain();
        t.Gd = k.Gd;
        t.Bad = k.Bad;
        t.sentFmodeF = 130;
        TQualityContext c = PlainContext();
        k.Change(t, c);
        MapQualityClassOf(t, c);
        EXPECT_EQ(t.tempGd, k.TempGd) << k.Name;
        EXPECT_EQ(t.tempBad, k.TempBad) << k.Name;
        EXPECT_EQ(t.Qclass, k.Qclass) << k.Name;
    }
}

} // namespace
} // namespace zebo
