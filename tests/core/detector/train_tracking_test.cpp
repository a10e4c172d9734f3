/*
 * These tests check the click-train tracker through a bench. The bench loads a minute block of
 * clicks, offers the records one at a time, and the tests then read the train slots in its table.
 * Windows for the next click are scaled from the last interval in 64ths. Forked versions of a
 * train, virtual clicks, the 399-click limit, replacing a candidate, ending a train and its
 * statistics are each checked from those slots. TriageRule is tested apart, on hand-built records,
 * for whether a train is kept, cleared or ended.
 */
#include "finder_test_support.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::TFinderClick;
using test::TMinuteBlock;
using test::TTrackingBench;

// kT0 is the start time and kI the spacing of most test trains, in ticks.
constexpr int32_t kT0 = 1'000'000;
constexpr int32_t kI = 20'000;

TEST(TrainWindows, LimitsScaleTheIntervalInSixtyFourthsWithoutOverflow) {
    struct TCase {
        int32_t Interval;
        int Factor;
        int32_t Expected;
    };
    // 20,000 × 31 / 64 = 9,687.5 and 20,000 × 97 / 64 = 30,312.5, both truncated. 30,000,000 × 97
    // is past the int32 range, yet the result 45,468,750 is exact.
    for (const TCase& c : {TCase{20'000, 31, 9'687}, TCase{20'000, 97, 30'312},
                           TCase{3'200'000, 97, 4'850'000}, TCase{30'000'000, 97, 45'468'750}})
        EXPECT_EQ(Scale64ths(c.Interval, c.Factor), c.Expected) << c.Interval << " x " << c.Factor;
}

TEST(TrainTracking, ANewTrainWaitsForItsSecondClickLongerAfterSonar) {
    for (const int sonar : {0, 1}) {
        TTrackingBench b;
        b.Load(TMinuteBlock().Byte(17, sonar).Train(kT0, kI, 1));
        b.Offer(0);
        ASSERT_EQ(b.Trains(), std::vector<int>{1});
        const TC2rec& t = b.Table[1];
        EXPECT_EQ(t.Nin, 1);
        EXPECT_EQ(t.Start, kT0);
        EXPECT_EQ(t.PriorSonarRisk, sonar);
        // The early limit is 133 ticks after the first click, or 5,000 after sonar. The late limit
        // of 200,000 does not change.
        EXPECT_EQ(t.FirstEarly, kT0 + (sonar == 0 ? 133 : 5'000));
        EXPECT_EQ(t.FirstLate, kT0 + 200'000);
    }
}

TEST(TrainTracking, WindowsFollowTheSecondClickAndEachCommit) {
    TTrackingBench b;
    b.Load(TMinuteBlock().Train(kT0, kI, 4));
    b.Offer(0);
    b.Offer(1);
    const TC2rec& t = b.Table[1];
    ASSERT_EQ(t.Nin, 2);
    EXPECT_EQ(t.Interval, kI);
    // From the last click l, the early window opens 31/64 of an interval on and the late one 97/64
    // on. The second windows are one interval later, and the mid windows lie half an interval on,
    // give or take kI/16.
    const int32_t l = kT0 + kI;
    EXPECT_EQ(t.FirstEarly, l + 9'687);
    EXPECT_EQ(t.FirstLate, l + 30'312);
    EXPECT_EQ(t.FirstEarlyStart, l + 9'687 + kI / 8);
    EXPECT_EQ(t.SecondEarly, l + 9'687 + kI);
    EXPECT_EQ(t.SecondLate, l + 30'312 + kI);
    EXPECT_EQ(t.ThirdLate, 0); // set by the first candidate, not by the second click
    EXPECT_EQ(t.MidEarly1, l + kI / 2 - kI / 16);
    EXPECT_EQ(t.MidLate2, l + kI + kI / 2 + kI / 16);

    b.Offer(2); // the candidate for click 3
    EXPECT_EQ(t.BestClk.Time, kT0 + 2 * kI);
    EXPECT_EQ(t.ThirdLate, kT0 + 2 * kI + 30'312 + kI);
    EXPECT_EQ(t.Act, 2);
    b.Offer(3); // past FirstLate: click 3 is committed, click 4 becomes the candidate
    const int32_t l3 = kT0 + 2 * kI;
    EXPECT_EQ(t.Act, 3);
    EXPECT_EQ(t.LastClk.Time, l3);
    EXPECT_EQ(t.FirstEarly, l3 + 9'687);
    EXPECT_EQ(t.FirstLate, l3 + 30'312);
    EXPECT_EQ(t.MidEarly1, l3 + kI / 2 - kI / 16);
    EXPECT_EQ(t.BestClk.Time, l3 + kI);
    // Train clicks count from 1 and minute records from 0, so click 3 is record 2.
    EXPECT_EQ(t.ClickPosn[3], TFinderMinute::ClickPosn(2));
}

TEST(TrainTracking, ASecondClickTooLateClearsTheOneClickTrain) {
    TTrackingBench b;
    // 250,000 ticks is past the 200,000 late limit. The first train is cleared and the late click
    // opens the only train left.
    b.Load(TMinuteBlock().Train(kT0, 250'000, 2));
    b.OfferAll();
    ASSERT_EQ(b.Trains().size(), 1u);
    EXPECT_EQ(b.Table[b.Trains()[0]].Start, kT0 + 250'000); // only the train the late click opens
}

TEST(TrainTracking, AnEarlySecondClickForksTheTrainAndBothVersionsGoOn) {
    TTrackingBench b;
    b.Load(TMinuteBlock().Add({.Time = kT0}).Add({.Time = kT0 + kI}).Add({.Time = kT0 + 50'000}));
    b.Offer(0);
    b.Offer(1);
    // The train took click 2; a copy still waiting for its second click counted it as a click
    // between; click 2 opened a train of its own.
    ASSERT_EQ(b.Trains().size(), 3u);
    const TC2rec& copy = b.Table[2];
    EXPECT_EQ(copy.Start, kT0);
    EXPECT_EQ(copy.Nin, 1);
    EXPECT_EQ(copy.FirstEarly, kT0 + kI + 100);
    EXPECT_EQ(copy.eTwn, 3);

    // Click 3, 50,000 ticks on, is taken by the copy, so both a 20,000 and a 50,000 first interval
    // are kept.
    b.Offer(2);
    bool shortVersion = false;
    bool longVersion = false;
    for (int s : b.Trains()) {
        const TC2rec& t = b.Table[s];
        if (t.Start != kT0 || t.Nin < 2) continue;
        shortVersion |= t.FirstInterval == kI;
        longVersion |= t.FirstInterval == 50'000 && t.LastClk.Time == kT0 + 50'000;
    }
    EXPECT_TRUE(shortVersion);
    EXPECT_TRUE(longVersion);
}

TEST(TrainTracking, AMissedClickIsBridgedByAVirtualClick) {
    TMinuteBlock block;
    // Record 10 holds the click at 11 intervals, so the time slot at 10 intervals has no click.
    for (int i = 0; i < 16; ++i)
        if (i != 10) block.Add({.Time = kT0 + i * kI});
    TTrackingBench b;
    b.Load(block);
    b.OfferAll();
    const int s = b.LongestFrom(kT0);
    ASSERT_NE(s, 0);
    const TC2rec& t = b.Table[s];
    EXPECT_EQ(t.Act, 14); // the last click is still a candidate
    EXPECT_EQ(t.Nin, t.Act + 1);
    // The click after the gap (record 10) stands for the virtual click as well.
    EXPECT_EQ(t.ClickPosn[11], TFinderMinute::ClickPosn(10) + 1);
    int virtualClicks = 0;
    for (int c = 1; c <= t.Act; ++c)
        virtualClicks += IsVirtualPosn(t.ClickPosn[static_cast<size_t>(c)]);
    EXPECT_EQ(virtualClicks, 1);
}

TEST(TrainTracking, ATrainHoldsAtMost399Clicks) {
    TTrackingBench b;
    // 402 clicks give the train more than 399, and the train's last time lies at click index 400.
    b.Load(TMinuteBlock().Train(100'000, 25'000, 402));
    b.OfferAll();
    int longest = 0;
    for (int s : b.Trains()) longest = std::max(longest, b.Table[s].Act);
    EXPECT_EQ(longest, 399);
    const TC2rec& t = b.Table[b.LongestFrom(100'000)];
    EXPECT_EQ(t.Nin, 399);
    EXPECT_EQ(t.ClickPosn[399], TFinderMinute::ClickPosn(398));
    EXPECT_EQ(t.LastClk.Time, 100'000 + 400 * 25'000); // it follows on without taking clicks
}

TEST(TrainTracking, ABetterCandidateInTheSameWindowReplacesTheFirst) {
    // Clicks at t0 and t0 + I make the train; a well placed third click comes with a poorly
    // placed one before or after it.
    const int32_t good = kT0 + 2 * kI;
    for (const bool poorFirst : {true, false}) {
        const int32_t poor = poorFirst ? good - 3'000 : good + 3'000;
        TTrackingBench b;
        b.Load(TMinuteBlock()
                   .Add({.Time = kT0})
                   .Add({.Time = kT0 + kI})
                   .Add({.Time = good})
                   .Add({.Time = poor}));
        b.OfferAll();
        const TC2rec& t = b.Table[1];
        EXPECT_EQ(t.BestClk.Time, good) << poorFirst;
        // NofBests counts the candidates that took the best place: 2 when the poor click came
        // first, 1 when it came after.
        EXPECT_EQ(t.NofBests, poorFirst ? 2 : 1);
        EXPECT_EQ(t.FitOfBest.TimFt, 0); // the fit kept is the winner's, not the loser's
        EXPECT_EQ(t.pTwn, 3);            // the click that lost counts as a click between
        EXPECT_FALSE(t.Ended);
    }
}

// n clicks at kI from kT0, alternating 128 and 132 kHz.
TMinuteBlock TwoToneTrain(int n) {
    TMinuteBlock block;
    for (int i = 0; i < n; ++i) block.Add({.Time = kT0 + i * kI, .kHz = i % 2 == 0 ? 128 : 132});
    return block;
}

TEST(TrainTracking, EndingLeavesOutALastClickThatBreaksTheRhythm) {
    // The eighth interval of 28,000 breaks the 20,000 rhythm. The click at 5,000,000 ends the
    // train, and the late click is left out while LastInterval keeps its 28,000.
    TMinuteBlock block = TwoToneTrain(8);
    block.Add({.Time = kT0 + 7 * kI + 28'000}).Add({.Time = 5'000'000});
    TTrackingBench b;
    b.Load(block);
    b.OfferAll(); // the far click ends the train, which commits its candidate first
    const int s = b.LongestFrom(kT0);
    ASSERT_NE(s, 0);
    const TC2rec& t = b.Table[s];
    EXPECT_TRUE(t.Ended);
    EXPECT_TRUE(t.DropLastClk);
    EXPECT_EQ(t.Act, 8);
    EXPECT_EQ(t.LastInterval, 28'000);
    EXPECT_EQ(t.Qclass, 2);
}

TEST(TrainTracking, EndingDropsACandidateAtTheEdgeOfTheTrainsFrequencies) {
    // All clicks at 130 kHz: the range has no width, and a candidate on its edge is outside.
    TTrackingBench b;
    // The twelfth click, a candidate at the edge of a range with no width, is dropped, leaving 11.
    b.Load(TMinuteBlock().Train(kT0, kI, 12).Add({.Time = 5'000'000}));
    b.OfferAll();
    const TC2rec& t = b.Table[b.LongestFrom(kT0)];
    ASSERT_TRUE(t.Ended);
    EXPECT_EQ(t.Act, 11);
}

TEST(TrainTracking, EndedTrainsGetTheirStatistics) {
    TTrackingBench b;
    b.Load(TwoToneTrain(12).Add({.Time = 5'000'000}));
    b.OfferAll();
    const TC2rec& t = b.Table[b.LongestFrom(kT0)];
    ASSERT_TRUE(t.Ended);
    EXPECT_EQ(t.Act, 12);
    EXPECT_EQ(t.sentFmodeF, 129); // bins 64 and 66 equal: the first, 128 + 1
    EXPECT_EQ(t.sentFmodeN, 6);
    EXPECT_EQ(t.allFmodeF, 129);
    EXPECT_EQ(t.tSumOfGaps, 11 * kI);
    EXPECT_EQ(t.tGapsFraction, 16);
    EXPECT_EQ(t.tICIrise, 0);
    EXPECT_EQ(t.tICIavDev, 0);
    EXPECT_EQ(t.IntervalRange, 0);
    EXPECT_EQ(t.ValMaxICI, kI);
    EXPECT_EQ(t.MaxNici, 11);
    EXPECT_EQ(t.PRF, 10);
    EXPECT_EQ(t.NvgTimeFts, 10); // every interval exact, from the third click on
    EXPECT_EQ(t.NxtremeTimeFts, 10);
}

TEST(TrainTriage, RulesInOrder) {
    TTrackingParams p;
    struct TCase {
        const char* Rule;
        std::function<void(TC2rec&)> Set;
        TTriageAction Expected;
    };
    // A healthy train of a given length: Ico 4 and tPkSum 100 per click, and NofBests equal to the
    // click count.
    auto base = [](int act) {
        TC2rec t;
        t.Act = act;
        t.Nin = act;
        t.Ico = 4 * act;
        t.MnPk = 100;
        t.tPkSum = 100 * act;
        t.NofBests = act;
        t.BestEnvSeq = 5;
        return t;
    };
    // Each case changes a few fields. With 11 clicks NnrHalf 6 clears, while 12 clicks with
    // NnrHalf 7 only ends the train.
    const std::vector<TCase> cases = {
        {"healthy", [](TC2rec&) {}, TTriageAction::Keep},
        {"A: irregular and quiet",
         [](TC2rec& t) {
             t.Act = 4;
             t.Ico = -2;
             t.MnPk = 10;
         },
         TTriageAction::Clear},
        {"B: many clicks between, short",
         [](TC2rec& t) {
             t.eTwn = 42;
             t.Nin = 7;
         },
         TTriageAction::Clear},
        {"B: many clicks between, long", [](TC2rec& t) { t.eTwn = 42; }, TTriageAction::End},
        {"C: 11 clicks", [](TC2rec& t) { t.NnrHalf = 6; }, TTriageAction::Clear},
        {"C: 12 clicks",
         [](TC2rec& t) {
             t.Act = 12;
             t.NnrHalf = 7;
         },
         TTriageAction::End},
        {"D", [](TC2rec& t) { t.NofBests = 28; }, TTriageAction::Clear},
        {"E", [](TC2rec& t) { t.pTwn = 109; }, TTriageAction::Clear},
        {"F", [](TC2rec& t) { t.eTwn = 6; }, TTriageAction::Clear},
        {"G",
         [](TC2rec& t) {
             t.Act = 14;
             t.Ico = 17;
         },
         TTriageAction::End},
        {"H: six uneven clicks",
         [](TC2rec& t) {
             t.Act = 6;
             t.tPkSum = 300;
             t.PkDiffSum = 490;
         },
         TTriageAction::Clear},
        {"I: twenty clicks of changing envelope",
         [](TC2rec& t) {
             t.Act = 20;
             t.Ico = 80;
             t.NofBests = 20;
             t.BestEnvSeq = 2;
         },
         TTriageAction::Clear},
    };
    for (const TCase& c : cases) {
        // Every case starts from an 11-click base, so one case's changes never reach the next.
        TC2rec t = base(11);
        c.Set(t);
        EXPECT_EQ(TriageRule(t, p), c.Expected) << c.Rule;
    }
}

} // namespace
} // namespace zebo
