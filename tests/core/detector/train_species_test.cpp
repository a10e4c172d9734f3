// Species classes: the sonar and narrow-band scores, the decision steps, the WUTS threshold,
// the memory of recent minutes with its one reclassification, and the interval sequences of a
// band.

#include "finder_test_support.h"

#include "core/detector/grading_listings.h"
#include "core/detector/interval_sequences.h"
#include "core/detector/species_decision.h"
#include "core/detector/species_scores.h"

#include <gtest/gtest.h>

#include <functional>

namespace zebo {
namespace {

using test::TMinuteBlock;

// Builds a minute from the test block's bytes. BlockLen must be set before N, which is the number
// of 40-byte records less one, and the band values are then read from the buffer.
TFinderMinute MinuteOf(const TMinuteBlock& block, int64_t index = 1) {
    TFinderMinute m;
    m.Buf = block.Bytes();
    m.BlockLen = static_cast<int32_t>(m.Buf.size());
    m.N = m.BlockLen / 40 - 1;
    m.Index = index;
    ReadMinuteBandValues(m, false, false);
    return m;
}

// An ended train of 20 clicks at 130 kHz that no sonar rule scores.
TC2rec Train130() {
    // Qclass 3 and matching 130 kHz modes are the base that the decision cases lower or move.
    TC2rec t;
    t.Ended = true;
    t.Act = t.Nin = 20;
    t.BandN = 0;
    t.Qclass = 3;
    t.PRF = 40;
    t.sentFmodeF = t.allFmodeF = t.tavF = 130;
    t.MnPk = 100;
    t.tPkSum = 2000;
    return t;
}

// Change edits the train or minute. Expected is what SonarScoreOf returns for band 0.
struct TScoreCase {
    const char* Name;
    std::function<void(TC2rec&, TFinderMinute&)> Change;
    int Expected;
};

// Band evidence above 2 counts in full. Evidence of 2 counts only with the band's kHz near the
// train's: 111 against 130 gives 2. Evidence in band 2 at 50 kHz adds 1.
TEST(SpeciesScores, SonarScore) {
    const TScoreCase cases[] = {
        {"nothing", [](TC2rec&, TFinderMinute&) {}, 0},
        {"band sonar evidence above 2 counts in full",
         [](TC2rec&, TFinderMinute& m) { m.bSonRisk[0] = m.MnSonarRisk = 3; }, 3},
        {"weak evidence, then the band's kHz near the train's",
         [](TC2rec&, TFinderMinute& m) {
             m.bSonRisk[0] = m.MnSonarRisk = 2;
             m.BandKHz[0] = 111;
         },
         2},
        {"evidence in another band far in kHz",
         [](TC2rec&, TFinderMinute& m) {
             m.bSonRisk[2] = m.MnSonarRisk = 1;
             m.BandKHz[2] = 50;
         },
         1},
        {"slow, even intervals, literal limits",
         [](TC2rec& t, TFinderMinute& m) {
             // The same ICIseqTot 8 and MaxNici 4 score 2 under the literal limits. Under the
             // mended limits they score 0 until 11 and 6 are reached.
             m.Rules.Literal = true;
             t.PRF = 20;
             t.ICIseqTot = 8;
             t.MaxNici = 4;
         },
         2},
        {"slow, even intervals of a longer train stay below the mended limits",
         [](TC2rec& t, TFinderMinute&) {
             t.PRF = 20;
             t.ICIseqTot = 8;
             t.MaxNici = 4;
         },
         0},
        {"slow, even intervals over most of the train",
         [](TC2rec& t, TFinderMinute&) {
             t.PRF = 20;
             t.ICIseqTot = 11;
             t.MaxNici = 6;
         },
         2},
        {"fast, rising intervals and changing kHz",
         [](TC2rec& t, TFinderMinute&) {
             // 19 times 3 makes the kHz change 3 per interval. Together with PRF 41 and rising
             // intervals the score falls to -3, so it can be negative.
             t.PRF = 41;
             t.tICIrise = 3;
             t.tFDfSum = 19 * 3;
         },
         -3},
        {"a train of one click divides by nothing",
         [](TC2rec& t, TFinderMinute&) {
             // A tFDfSum of 500 would be large per interval, but with no interval to divide by the
             // rule is skipped and the score stays 0.
             t.Act = t.Nin = 1;
             t.tFDfSum = 500;
         },
         0},
    };
    for (const TScoreCase& k : cases) {
        TC2rec t = Train130();
        // Train(start, spacing, count) gives 5 clicks 20,000 ticks apart, starting at 1,000,000.
        TFinderMinute m = MinuteOf(TMinuteBlock().Train(1'000'000, 20'000, 5));
        k.Change(t, m);
        EXPECT_EQ(SonarScoreOf(t, m, 0), k.Expected) << k.Name;
    }
}

TEST(SpeciesScores, NarrowBandScoresAndTheMinuteRatios) {
    TC2rec t = Train130();
    TSpeciesMinuteSums alone; // the only train: no low-frequency clicks
    NarrowBandScores(t, alone);
    // Fewer than Act/8 - 1 and Act/8 + 1 clicks below 105 kHz (2 + 1), mode near the mean
    // (1 + 1), no low-frequency and no sub-105 kHz clicks in the minute (4 + 4).
    EXPECT_EQ(t.NBscore, 13);
    // Few clicks above 120 kHz per click below 105 (R = 0) and few clicks in the modal bin.
    EXPECT_EQ(t.NBnegScore, 3);

    // Setting both minute ratios takes off the two 4-point terms for the minute and adds 2 and 1,
    // leaving 8.
    TSpeciesMinuteSums mixed;
    mixed.LowFratio = 1;
    mixed.F105ratio = 5;
    NarrowBandScores(t, mixed);
    EXPECT_EQ(t.NBscore, 13 - 4 + 2 - 4 + 1);
}

TEST(SpeciesScores, ATrainOfOneClickIsScoredWithoutDividingByZero) {
    // A default train with one click at time 1000. The equal kHz sums would be large per interval
    // if divided.
    TC2rec t;
    t.Ended = true;
    t.Act = t.Nin = 1;
    t.LastClk.Time = 1000;
    t.tEndFDfSum = 400;
    t.tFDfSum = 400;
    TFinderMinute m = MinuteOf(TMinuteBlock().Train(1'000'000, 20'000, 5));
    ScoreSpecies(t, m, TSpeciesMinuteSums{}, 0);
    // Negative: few fast trains, amplitude, clusters, cluster range and kHz per cluster against
    // a mean of 0 kHz, Q class; the interval and kHz-difference rules are silent.
    EXPECT_EQ(t.WutNegScore, 6);
    EXPECT_EQ(t.WutPosScore, 2);
}

TEST(SpeciesDecision, TheWutsThresholdOfASingleTrain) {
    struct TRow {
        int Pos, Neg, W;
    };
    // In these rows W is 1 exactly when the positive score does not exceed the negative one, and a
    // negative positive score also gives 1.
    for (const TRow& r : {TRow{0, 0, 1}, TRow{1, 0, 0}, TRow{1, 1, 1}, TRow{2, 2, 1}, TRow{3, 2, 0},
                          TRow{-1, 0, 1}}) {
        TC2rec t;
        t.WutPosScore = r.Pos;
        t.WutNegScore = r.Neg;
        TSpeciesRun run;
        AddToSpeciesRun(t, run);
        EXPECT_EQ(run.W, r.W) << r.Pos << " " << r.Neg;
    }
}

// Setup prepares the train, minute, memory and sums. Sp and spQ are the expected class and
// quality. Check then looks at the memory or the train.
struct TDecisionCase {
    const char* Name;
    std::function<void(TC2rec&, TFinderMinute&, TSpeciesMemory&, TSpeciesMinuteSums&)> Setup;
    tSpClass Sp;
    int spQ;
    std::function<void(const TC2rec&, const TSpeciesMemory&)> Check;
};

// Slow, uneven intervals at 40 kHz. Without these fields a sonar score gives only spSonarRisk.
void SonarLike(TC2rec& t) {
    t.PRF = 20;
    t.tICIavDev = 10;
    t.IntervalRange = 100;
    t.sentFmodeF = 40;
}

TEST(SpeciesDecision, StepByStep) {
    using M = TFinderMinute;
    using Mem = TSpeciesMemory;
    using S = TSpeciesMinuteSums;
    const auto noCheck = [](const TC2rec&, const Mem&) {};
    const TDecisionCase cases[] = {
        {"nothing: unclassed", [](TC2rec&, M&, Mem&, S&) {}, spUnClassed, 0, noCheck},
        {"good sonar in a sonar minute",
         [](TC2rec& t, M& m, Mem&, S&) {
             // A good sonar records its kHz and the minute it was seen, 5, in the memory.
             SonarLike(t);
             t.SonarScore = 2;
             m.MnSonarRisk = 1;
         },
         spSonar, 1,
         [](const TC2rec&, const Mem& mem) {
             EXPECT_EQ(mem.SonarPossKHZ, 40);
             EXPECT_EQ(mem.LastSonarMin, 5);
         }},
        {"sonar score without a sonar's timing",
         [](TC2rec& t, M& m, Mem&, S&) {
             t.SonarScore = 2;
             m.MnSonarRisk = 1;
             t.sentFmodeF = 40;
         },
         spSonarRisk, 0, noCheck},
        {"sonar-like but 20 kHz from the sonar seen last",
         [](TC2rec& t, M& m, Mem& mem, S&) {
             SonarLike(t);
             t.SonarScore = 2;
             m.MnSonarRisk = 1;
             // The remembered sonar is at 60 kHz and this train is at 40, 20 kHz away, so it drops
             // to spSonarRisk.
             mem.SonarPossKHZ = 60;
         },
         spSonarRisk, 0, noCheck},
        {"score 2 without minute evidence: sonar, memory unchanged",
         [](TC2rec& t, M&, Mem&, S&) {
             // Without minute evidence the class is still spSonar, but spQ is 0 and no kHz is
             // remembered.
             SonarLike(t);
             t.SonarScore = 2;
         },
         spSonar, 0, [](const TC2rec&, const Mem& mem) { EXPECT_EQ(mem.SonarPossKHZ, 0); }},
        {"score 1 without minute evidence", [](TC2rec& t, M&, Mem&, S&) { t.SonarScore = 1; },
         spSonarRisk, 0, noCheck},
        {"near the sonar's kHz, literal rules",
         [](TC2rec&, M& m, Mem& mem, S&) {
             // 125 kHz remembered against a 130 kHz train gives spSonarRisk under the literal
             // rules. Under the mended rules the next case stays unclassed.
             m.Rules.Literal = true;
             mem.SonarPossKHZ = 125;
         },
         spSonarRisk, 0, noCheck},
        {"near the sonar's kHz without sonar points of its own",
         [](TC2rec&, M&, Mem& mem, S&) { mem.SonarPossKHZ = 125; }, spUnClassed, 0, noCheck},
        {"good NBHF",
         [](TC2rec& t, M&, Mem&, S&) {
             // NBSum 9 gives spQ 1 and marks minute 5. NBSum 5 gives spQ 0 and leaves the mark at
             // -10.
             t.HFscore = 1;
             t.NBSum = 9;
         },
         spNBHF, 1, [](const TC2rec&, const Mem& mem) { EXPECT_EQ(mem.LastNBmin, 5); }},
        {"NBHF",
         [](TC2rec& t, M&, Mem&, S&) {
             t.HFscore = 1;
             t.NBSum = 5;
         },
         spNBHF, 0, [](const TC2rec&, const Mem& mem) { EXPECT_EQ(mem.LastNBmin, -10); }},
        {"NBHF score among many low-frequency clicks",
         [](TC2rec& t, M&, Mem&, S& s) {
             t.HFscore = 1;
             t.NBSum = 5;
             // LowFratio 20 takes the NBHF class away.
             s.LowFratio = 20;
         },
         spUnClassed, 0, noCheck},
        {"NBHF at 130 kHz in a sonar minute stays",
         [](TC2rec& t, M& m, Mem&, S&) {
             // In a sonar minute 130 kHz keeps spNBHF, while 125 and 135 kHz both drop to
             // spSonarRisk.
             t.HFscore = 1;
             t.NBSum = 5;
             m.MnSonarRisk = 1;
         },
         spNBHF, 0, noCheck},
        {"NBHF at 125 kHz in a sonar minute",
         [](TC2rec& t, M& m, Mem&, S&) {
             t.HFscore = 1;
             t.NBSum = 5;
             t.sentFmodeF = 125;
             m.MnSonarRisk = 1;
         },
         spSonarRisk, 0, noCheck},
        {"NBHF at 135 kHz in a sonar minute",
         [](TC2rec& t, M& m, Mem&, S&) {
             t.HFscore = 1;
             t.NBSum = 5;
             t.sentFmodeF = 135;
             m.MnSonarRisk = 1;
         },
         spSonarRisk, 0, noCheck},
        {"broad band Hi: good 'Dolphins'", [](TC2rec& t, M&, Mem&, S&) { t.BBsum = 6; }, spNN, 1,
         [](const TC2rec&, const Mem& mem) { EXPECT_EQ(mem.LastNNmin, 5); }},
        {"broad band Lo: 'Dolphins'",
         [](TC2rec& t, M&, Mem&, S&) {
             // Qclass 1 gives spQ 0 and leaves LastNNmin at -10. A Hi train marks minute 5.
             t.BBsum = 6;
             t.Qclass = 1;
         },
         spNN, 0, [](const TC2rec&, const Mem& mem) { EXPECT_EQ(mem.LastNNmin, -10); }},
        {"'Dolphins' seen lately",
         [](TC2rec& t, M&, Mem& mem, S&) {
             // NNPoss lets a train with no broad-band score of its own be classed spNN.
             mem.NNPoss = true;
             t.Qclass = 1;
         },
         spNN, 0, noCheck},
        {"NBHF seen lately, a Hi train at high frequency",
         [](TC2rec& t, M&, Mem& mem, S&) {
             mem.NBPoss = true;
             t.HFscore = 1;
             t.allFmodeF = 140; // not at the sent mode: step 5 leaves it
         },
         spNBHF, 0, noCheck},
        {"'Dolphins' in a sonar minute",
         [](TC2rec& t, M& m, Mem&, S&) {
             // A broad-band class in a sonar minute drops to spSonarRisk but keeps spQ 1.
             t.BBsum = 6;
             m.MnSonarRisk = 1;
         },
         spSonarRisk, 1, noCheck},
        {"all cetaceans as 'Dolphins': NBHF goes, a low broad-band score caps at Lo",
         [](TC2rec& t, M&, Mem&, S&) {
             // Only this case passes true as the last argument, chosen by its name prefix. The
             // NBHF train becomes spNN, and its Qclass is lowered to 1.
             t.HFscore = 1;
             t.NBSum = 9;
             t.BBscore = 1;
         },
         spNN, 1, [](const TC2rec& t, const Mem&) { EXPECT_EQ(t.Qclass, 1); }},
    };
    for (const TDecisionCase& k : cases) {
        TC2rec t = Train130();
        // The minute index 5 and StartMinute(5) match, so the marks the checks read are 5.
        // LoudMinute defaults to true for every case.
        TFinderMinute m = MinuteOf(TMinuteBlock().Train(1'000'000, 20'000, 5), 5);
        TSpeciesMemory mem;
        mem.StartMinute(5);
        TSpeciesMinuteSums s;
        s.LoudMinute = true;
        k.Setup(t, m, mem, s);
        TSpeciesRun run;
        DecideSpecies(t, m, 0, s, mem, run, std::string(k.Name).rfind("all cet", 0) == 0);
        EXPECT_EQ(t.SpClass, k.Sp) << k.Name;
        EXPECT_EQ(t.spQ, k.spQ) << k.Name;
        k.Check(t, mem);
    }
}

TEST(SpeciesDecision, WutsRiskAgainstTheThreshold) {
    struct TRow {
        int Pos, Neg, W;
        bool Loud;
        int Risk;
    };
    // The first and last rows differ only in LoudMinute, and a loud minute takes the risk away.
    for (const TRow& r : {TRow{2, 5, 1, false, 1}, TRow{1, 1, 1, false, 1}, TRow{1, 2, 1, false, 0},
                          TRow{0, 0, 0, false, 1}, TRow{2, 5, 1, true, 0}}) {
        TC2rec t = Train130();
        t.WutPosScore = r.Pos;
        t.WutNegScore = r.Neg;
        TFinderMinute m = MinuteOf(TMinuteBlock().Train(1'000'000, 20'000, 5));
        TSpeciesMemory mem;
        TSpeciesMinuteSums s;
        s.LoudMinute = r.Loud;
        TSpeciesRun run;
        run.W = r.W;
        DecideSpecies(t, m, 0, s, mem, run, false);
        EXPECT_EQ(t.WUTriskN, r.Risk) << r.Pos << " " << r.Neg << " " << r.W;
    }
}

// A minute with good NBHF trains of 20 clicks at 130 kHz, each 20,000 ticks apart.
struct TNBHFMinute {
    // The constructor puts trains 3,000,000 ticks apart in the block and gives each a table record
    // of 20 clicks. Click positions are multiples of 40, numbered on from one train to the next.
    TTrainTable Table;
    TFinderMinute M;

    TNBHFMinute(int64_t index, int trains) {
        TMinuteBlock block;
        for (int k = 0; k < trains; ++k) block.Train(1'000'000 + k * 3'000'000, 20'000, 20);
        M = MinuteOf(block, index);
        for (int k = 0; k < trains; ++k) {
            const int s = Table.NewSlot();
            TC2rec& t = Table[s];
            t = Train130();
            t.PRF = 100;
            t.Start = 1'000'000 + k * 3'000'000;
            t.LastClk.Time = t.Start + 19 * 20'000;
            t.FirstInterval = t.LastInterval = t.MinInterval = t.MaxInterval = 20'000;
            for (int c = 1; c <= 20; ++c) t.ClickPosn[static_cast<size_t>(c)] = 40 * (k * 20 + c);
        }
    }
    // StartMinute must come before classification. The callback runs once per reported row,
    // including rows of a minute classed again.
    int Run(TSpeciesMemory& mem, bool noReclass) {
        mem.StartMinute(M.Index);
        int rows = 0;
        ClassifySpeciesOfMinute(
            Table, M, mem, false, noReclass,
            [&](const TC2rec&, int, const TSpeciesMemory&, const TSpeciesRun&) { ++rows; });
        return rows;
    }
};

// The second minute, 10, is within ten minutes of the first, so NBPoss is set. With reclassing
// allowed, the callback fires a second time and PrevNBmin becomes 10. Without it, PrevNBmin stays
// 1.
TEST(SpeciesMemory, ASecondGoodNBHFTrainWithinTenMinutesClassesItsMinuteAgain) {
    for (const bool noReclass : {false, true}) {
        TSpeciesMemory mem;
        TNBHFMinute first(1, 1);
        EXPECT_EQ(first.Run(mem, noReclass), 1);
        EXPECT_EQ(first.Table[1].SpClass, spNBHF);
        EXPECT_EQ(first.Table[1].spQ, 1);
        EXPECT_FALSE(mem.NBPoss); // the mark before is still -10

        TNBHFMinute second(10, 1);
        EXPECT_EQ(second.Run(mem, noReclass), noReclass ? 1 : 2) << noReclass;
        EXPECT_TRUE(mem.NBPoss);
        EXPECT_EQ(mem.PrevNBmin, noReclass ? 1 : 10);
        EXPECT_EQ(mem.LastNBmin, 10);
    }
}

// Only in admin mode does the species listing fill the memo.
TEST(GradingListings, SpeciesRowsOnlyForTheAdministrator) {
    for (const bool admin : {false, true}) {
        Session s;
        s.AdminMode = admin;
        TTrackingParams params;
        params.ReportWhich = TReportWhich::rwSp;
        TGradingEnv env;
        env.Params = &params;
        env.session = &s;
        env.ReportLines = 10;
        TTrainGrading grader;
        grader.StartFile(env);
        TNBHFMinute minute(1, 2);
        grader.StartMinute(minute.M, env);
        grader.ClassifyMinute(minute.Table, minute.M, env);
        if (!admin) {
            EXPECT_TRUE(s.ReportMemo1.Empty());
            continue;
        }
        ASSERT_EQ(s.ReportMemo1.Count(), 5u); // header, two trains, and both once more
        EXPECT_EQ(s.ReportMemo1.Lines()[0], kSpeciesListingHeader);
        // Q, Sp3 (spNBHF), sFmodeF, bKHZ ...
        EXPECT_EQ(s.ReportMemo1.Lines()[1].rfind("3\t0\t130\t0\t", 0), 0u)
            << s.ReportMemo1.Lines()[1];
    }
}

// ReportLines 3 allows the header and two quality lines, so the third ended round writes nothing.
// A train not yet ended writes nothing at all.
TEST(GradingListings, QualityLinesOfEndedTrainsWhileTheMemoHasRoom) {
    Session s;
    TTrackingParams params;
    params.ReportWhich = TReportWhich::rwQ;
    params.LogFalseGds = true;
    TGradingEnv env;
    env.Params = &params;
    env.session = &s;
    env.ShortName = "dep.ZB2";
    env.ReportLines = 3;
    TFinderMinute m = MinuteOf(TMinuteBlock().Train(1'000'000, 20'000, 5), 4);
    TTrainGrading grader;
    TC2rec t = Train130();
    // Nin 21 against Act 20 shows as 1 in the virtual-click column.
    t.Nin = 21;
    t.Fdfbelow1 = 30; // the first good rule fires

    TC2rec interim = t;
    interim.Ended = false;
    grader.ScoreQuality(interim, m, env, true);
    EXPECT_TRUE(s.ReportMemo1.Empty());

    for (int i = 0; i < 3; ++i) {
        grader.ScoreQuality(t, m, env, true);
        grader.MapQualityClass(t, m, env);
    }
    ASSERT_EQ(s.ReportMemo1.Count(), 3u);
    EXPECT_EQ(s.ReportMemo1.Lines()[0], kQualityListingHeader);
    const std::string& line = s.ReportMemo1.Lines()[1];
    // File, minute, interval sequences, good-train ratio, Act, virtual clicks, Gd, Bad, Qclass,
    // the labels of the good rules that fired, then the labelled values.
    const std::string start = "dep.ZB2\t4\t0\t0\t20\t1\t" + std::to_string(t.Gd) + "\t" +
                              std::to_string(t.Bad) + "\t3\tFdfBelow1..MnPk ";
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    EXPECT_NE(line.find(" \tQclass=3\tGapsBand=10\t"), std::string::npos) << line;
}

// Two good NBHF trains in minute 3 set both marks to 3 and NBPoss.
TEST(SpeciesMemory, TwoGoodNBHFTrainsInOneMinuteSetBothMarks) {
    TSpeciesMemory mem;
    TNBHFMinute two(3, 2);
    EXPECT_EQ(two.Run(mem, true), 2);
    EXPECT_EQ(mem.LastNBmin, 3);
    EXPECT_EQ(mem.PrevNBmin, 3);
    EXPECT_TRUE(mem.NBPoss);
}

// A sonar marked only at minute 10 is forgotten at 11. With an earlier mark at 8, the kHz is kept
// at 11.
TEST(SpeciesMemory, AGoodSonarIsRememberedWhileItsPreviousMarkIsRecent) {
    TSpeciesMemory once;
    once.StartMinute(10);
    once.SonarPossKHZ = 40;
    once.ShiftSonar(10);
    once.StartMinute(11);
    EXPECT_EQ(once.SonarPossKHZ, 0);

    TSpeciesMemory twice;
    twice.ShiftSonar(8);
    twice.StartMinute(10);
    twice.SonarPossKHZ = 40;
    twice.ShiftSonar(10);
    twice.StartMinute(11);
    EXPECT_EQ(twice.SonarPossKHZ, 40);
}

TEST(IntervalSequences, RegularLoudClicksCountAndQuietBandsAreLeftOut) {
    struct TRow {
        const char* Name;
        int Clicks;
        int PreviousClusters;
        int Expected;
    };
    // Every click examined before the next expected window counts as missed, an accepted one
    // too (the window has moved past it): the k-th accepted click counts when k - k div 2 > 2,
    // from the fifth on. The last two records of the minute are not examined; more than 10
    // loud clicks add pass B, which finds the same.
    for (const TRow& r : {TRow{"12 clicks", 12, 21, 5}, TRow{"20 clicks", 20, 21, 13},
                          TRow{"few clusters before", 20, 20, 0}}) {
        // The PreviousClusters column shows 21 keeps the band while 20 leaves it out with a count
        // of 0.
        TFinderMinute m = MinuteOf(TMinuteBlock().Train(1'000'000, 10'000, r.Clicks));
        m.bandNclstrs[0] = r.PreviousClusters;
        std::string error;
        EXPECT_TRUE(AnalyseMinuteIntervalSequences(m, "dep.ZB2", error));
        EXPECT_EQ(m.ICIseqNband[0], r.Expected) << r.Name;
    }
}

TEST(IntervalSequences, ABandCountAbove4IsReported) {
    // All bands get 100 clusters, so none is left out. The call fails, reports the file, minute 7
    // and the count, and leaves every band count at 0.
    TFinderMinute m = MinuteOf(TMinuteBlock(5).Train(1'000'000, 10'000, 12), 7);
    m.bandNclstrs.fill(100);
    std::string error;
    EXPECT_FALSE(AnalyseMinuteIntervalSequences(m, "dep.ZB2", error));
    EXPECT_EQ(error, "dep.ZB2\t7\t5");
    EXPECT_EQ(m.ICIseqNband, (std::array<int, kFinderBands>{}));
}

} // namespace
} // namespace zebo
