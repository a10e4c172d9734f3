/*
 * Checks two steps: Vov1Features turns one encounter's accumulated sums (TVov1Sums) into features,
 * and Vov1Decide turns features into positive and negative tallies and a score. The feature tests
 * fill only the sums a feature reads, including kHz and interval histograms, and trace the derived
 * points, means, rates, coincidence and lost time. The decision tests start from Neutral features,
 * on which every term gives 0. They change one feature at a time and compare the P and N tallies.
 * The whole-encounter tests chain both steps, starting from the shared Activity sums, and expect
 * one encounter accepted and one rejected.
 */
#include "core/encounters/vov1_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zebo {
namespace {

using KHzWeights = std::vector<std::pair<int, int64_t>>; // (kHz, weight)

// Builds a 256-bin histogram indexed directly by kHz. Repeated kHz entries add their weights into
// the same bin.
std::array<int64_t, 256> Hist(const KHzWeights& weights) {
    std::array<int64_t, 256> h{};
    for (const auto& [kHz, w] : weights) h[kHz] += w;
    return h;
}

// ---- Features ----

TEST(Vov1Features, KHzPointsWalkUpFromTwentyOverTheWalkedWeight) {
    struct Case {
        std::string name;
        KHzWeights weights;
        int q12, med, q87, mode;
    };
    // The points use 1/8, 1/2 and 7/8 of the weight at or above 20 kHz. In "exact fractions" the
    // total is 8. The running sum is 1 at 130, which only equals 1/8, so q12 moves on to 131. At
    // 131 the sum is 7, which passes 4 (median) but only equals 7 (7/8), so q87 is 132.
    const std::vector<Case> cases = {
        {"one bin", {{133, 50}}, 133, 133, 133, 133},
        // A point is where the running sum exceeds the fraction: reaching it exactly is not
        // enough (1 of 8 at 130, 7 of 8 at 131).
        {"exact fractions", {{130, 1}, {131, 6}, {132, 1}}, 131, 131, 132, 131},
        {"below 20 kHz ignored", {{10, 1000}, {140, 10}}, 140, 140, 140, 140},
        {"mode tie goes to the lower bin", {{128, 5}, {138, 5}}, 128, 138, 138, 128},
        {"walk goes on past 158 kHz", {{130, 10}, {200, 30}}, 130, 200, 200, 200},
        {"empty", {}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVov1Sums sums;
        sums.Clicks = 1;
        // Both histograms get the same weights, so the raw median and raw mode must match med and
        // mode.
        sums.WeightedKHzHist = Hist(c.weights);
        sums.RawWeightedKHzHist = Hist(c.weights);
        const TVov1Features f = Vov1Features(sums);
        EXPECT_EQ(f.q12, c.q12);
        EXPECT_EQ(f.med, c.med);
        EXPECT_EQ(f.q87, c.q87);
        EXPECT_EQ(f.mode, c.mode);
        EXPECT_EQ(f.RawMedian, c.med);
        EXPECT_EQ(f.RawMode, c.mode);
    }
}

TEST(Vov1Features, KHzPointsDoNotDependOnTheClickCount) {
    // Four clicks whose MaxPk weights sum to 500: thresholds taken from the click count (4/8,
    // 4/2) would put every point in the first bin.
    TVov1Sums sums;
    // Total weight 500. The running sum passes 62.5 at 125 (100), passes 250 at 133 (400) and
    // passes 437.5 at 140 (500).
    sums.Clicks = 4;
    sums.WeightedKHzHist = Hist({{125, 100}, {133, 300}, {140, 100}});
    const TVov1Features f = Vov1Features(sums);
    EXPECT_EQ(f.q12, 125);
    EXPECT_EQ(f.med, 133);
    EXPECT_EQ(f.q87, 140);
    EXPECT_EQ(f.mode, 133);
}

TEST(Vov1Features, MeansPerClickTruncate) {
    TVov1Sums sums;
    sums.Clicks = 3;
    // Each mean is the sum divided by Clicks, truncated toward zero.
    sums.NcycSum = 50;   // 16.7
    sums.MaxPkSum = 301; // 100.3
    sums.FminSum = 380;  // 126.7
    const TVov1Features f = Vov1Features(sums);
    EXPECT_EQ(f.avNcyc, 16);
    EXPECT_EQ(f.avSPL, 100);
    EXPECT_EQ(f.avFmin, 126);
    EXPECT_EQ(f.MaxPkSum, 301);

    // With default sums (no clicks), every mean is 0.
    const TVov1Features none = Vov1Features(TVov1Sums{});
    EXPECT_EQ(none.avNcyc, 0);
    EXPECT_EQ(none.avSPL, 0);
    EXPECT_EQ(none.avFmin, 0);
}

TEST(Vov1Features, ClickRateFromTheMeanInterval) {
    struct Case {
        int64_t sum, count;
        int rate;
        bool known;
    };
    // The cases fit rate = 200000 / (IntervalSum / IntervalCount), truncated. For example, a mean
    // of 2500 ticks gives 80, and 250000 ticks gives 0 but still counts as known. A mean that
    // truncates to 0 ticks leaves the rate unknown, as do no intervals at all.
    const std::vector<Case> cases = {
        {10000, 4, 80, true}, {66667, 1, 2, true}, // 2.99 truncates
        {500000, 2, 0, true},                      // a mean above a second is a real rate of 0
        {0, 0, 0, false},                          // no intervals
        {3, 4, 0, false},                          // a mean of 0 ticks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sum) + " ticks in " + std::to_string(c.count));
        TVov1Sums sums;
        sums.IntervalSum = c.sum;
        sums.IntervalCount = c.count;
        const TVov1Features f = Vov1Features(sums);
        EXPECT_EQ(f.ClickRate, c.rate);
        EXPECT_EQ(f.ClickRateKnown, c.known);
    }
}

TEST(Vov1Features, MedianIntervalRateFromTheMedianBucket) {
    struct Case {
        std::vector<std::pair<int, int64_t>> buckets; // (bucket, intervals)
        int rate;
    };
    // The cases fit rate = 3125 / (bucket − 0.5), rounded to nearest. Bucket 16 gives 201.6, so
    // 202, and bucket 568 gives 5.507, so 6. In the two-bucket cases the half is 2 or 2.5. A
    // running count of 2 does not pass 2, so the median moves on to bucket 20, while 3 passes 2.5
    // at bucket 10.
    const std::vector<Case> cases = {
        {{{0, 5}}, 6250}, // under 64 ticks: taken as bucket 1
        {{{1, 5}}, 6250},
        {{{2, 5}}, 2083},
        {{{16, 5}}, 202},
        {{{17, 5}}, 189},
        {{{568, 5}}, 6}, // 5.507
        {{{569, 5}}, 5}, // 5.497
        {{{1000, 5}}, 3},
        // The median is where the running count exceeds half the intervals.
        {{{10, 2}, {20, 2}}, 160}, // bucket 20: 3125 / 19.5
        {{{10, 3}, {20, 2}}, 329}, // bucket 10: 3125 / 9.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("first bucket " + std::to_string(c.buckets.front().first));
        TVov1Sums sums;
        for (const auto& [k, n] : c.buckets) sums.IntervalHist[k] = n;
        const TVov1Features f = Vov1Features(sums);
        EXPECT_EQ(f.MedianIntervalRate, c.rate);
        EXPECT_TRUE(f.MedianIntervalRateKnown);
    }

    // An empty interval histogram leaves the median rate 0 and unknown.
    const TVov1Features none = Vov1Features(TVov1Sums{});
    EXPECT_EQ(none.MedianIntervalRate, 0);
    EXPECT_FALSE(none.MedianIntervalRateKnown);
}

TEST(Vov1Features, CoincidenceAgainstTheExpectedHits) {
    struct Case {
        std::string name;
        int coincident, lowFrequency, markedCells, minutes;
        int z;
    };
    // The cases fit z = 8 × Coincident / e, rounded half to even. Here e = LowFrequencyClicks ×
    // MarkedCells / (183 × minutes) + 1, with minutes capped at 9 and e = 1 when there are no
    // minutes. For "three minutes", e = 1647 × 183 / 549 + 1 = 550, and 184 / 550 rounds to 0.
    const std::vector<Case> cases = {
        {"e = 183 * 183 / 183 + 1", 23, 183, 183, 1, 1},
        {"nine minutes", 23, 1647, 183, 9, 1}, // e = 184
        {"minutes beyond nine count as nine", 23, 1647, 183, 20, 1},
        {"three minutes", 23, 1647, 183, 3, 0}, // e = 550
        {"no minutes: e = 1", 5, 15, 183, 0, 40},
        {"2.5 rounds to even", 5, 15, 183, 1, 2}, // e = 16
        {"3.5 rounds to even", 7, 15, 183, 1, 4}, // e = 16
        {"nothing coincident", 0, 400, 50, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVov1Sums sums;
        sums.Coincident = c.coincident;
        sums.LowFrequencyClicks = c.lowFrequency;
        sums.MarkedCells = c.markedCells;
        sums.EncounterMinutes = c.minutes;
        EXPECT_EQ(Vov1Features(sums).z, c.z);
    }
}

TEST(Vov1Features, LostTimePerMinute) {
    struct Case {
        int64_t recorded;
        int minutes;
        int lost;
    };
    // The cases fit lost = 183 − RecordedTime / minutes, with the mean truncated, and 0 when there
    // are no minutes. For example, 300 in 2 minutes is 150 per minute, so 33 is lost, and 365 in 2
    // minutes truncates to 182, so 1 is lost.
    const std::vector<Case> cases = {
        {549, 3, 0}, {300, 2, 33}, {365, 2, 1}, {0, 0, 0}, {100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.recorded) + " units in " + std::to_string(c.minutes));
        TVov1Sums sums;
        sums.RecordedTime = c.recorded;
        sums.EncounterMinutes = c.minutes;
        EXPECT_EQ(Vov1Features(sums).LostPerMinute, c.lost);
    }
}

// ---- Decision ----

// Features on which every term of the decision gives 0: P 0, N 0, score 9.
TVov1Features Neutral() {
    TVov1Features f;
    f.q12 = 130;
    f.med = 133;
    f.q87 = 136;
    f.mode = 133;
    f.avFmin = 125;
    // Each value sits inside the zero band of its term, as the tally tests below show. Clicks 20
    // lies in 20–31, avNcyc 31 in 31–35 and MaxPkSum 350 in 300–400. avSPL 16 is below 24 and
    // avFmin 125 is at least 120. The spectrum is six kHz wide, inside the band, with the mode on
    // the median.
    f.Clicks = 20;
    f.avNcyc = 31;
    f.MaxPkSum = 350;
    f.avSPL = 16;
    return f;
}

// value is handed to the setter, and P and N are the tallies expected after that one change.
struct TallyCase {
    int value;
    int P, N;
};

template <typename Set> void CheckTallies(const std::vector<TallyCase>& cases, Set set) {
    for (const TallyCase& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        TVov1Features f = Neutral();
        set(f, c.value);
        const TVov1Score s = Vov1Decide(f);
        EXPECT_EQ(s.P, c.P);
        EXPECT_EQ(s.N, c.N);
        // The score is expected to be P + 9 − N, clamped to 0..255, so 9 is the starting point
        // before any terms.
        EXPECT_EQ(s.Score, std::clamp(c.P + 9 - c.N, 0, 255));
    }
}

TEST(Vov1Decide, NeutralFeaturesScoreNineAndOneMoreIsAccepted) {
    const TVov1Score neutral = Vov1Decide(Neutral());
    EXPECT_EQ(neutral.P, 0);
    EXPECT_EQ(neutral.N, 0);
    EXPECT_EQ(neutral.Score, 9);
    // A score of 9 is not accepted, while 10 (Trains 3 adds P 1) is, so acceptance starts at 10 on
    // these cases.
    EXPECT_FALSE(neutral.Accepted());

    TVov1Features f = Neutral();
    f.Trains = 3;
    const TVov1Score one = Vov1Decide(f);
    EXPECT_EQ(one.Score, 10);
    EXPECT_TRUE(one.Accepted());
}

TEST(Vov1Decide, ClickCountTerm) {
    // Fewer than 20 clicks costs N, which mostly falls as clicks rise: 3 at 10, then 1 from 15 to
    // 19. Five clicks alone costs 50. From 32 clicks P is 1, and at 64 it is 2.
    CheckTallies({{4, 0, 9},
                  {5, 0, 50},
                  {6, 0, 7},
                  {9, 0, 4},
                  {10, 0, 3},
                  {11, 0, 2},
                  {12, 0, 2},
                  {14, 0, 2},
                  {15, 0, 1},
                  {17, 0, 1},
                  {19, 0, 1},
                  {20, 0, 0},
                  {31, 0, 0},
                  {32, 1, 0},
                  {64, 2, 0}},
                 [](TVov1Features& f, int v) { f.Clicks = v; });
}

TEST(Vov1Decide, MeanCyclesTerm) {
    // 9–10 cycles earn P 1 and 11–30 earn P 2. 36–40 cost N 1, 41–50 cost N 4 and 51 or more cost
    // N 10. Eight cycles or fewer give nothing.
    CheckTallies({{8, 0, 0},
                  {9, 1, 0},
                  {10, 1, 0},
                  {11, 2, 0},
                  {30, 2, 0},
                  {31, 0, 0},
                  {35, 0, 0},
                  {36, 0, 1},
                  {40, 0, 1},
                  {41, 0, 4},
                  {50, 0, 4},
                  {51, 0, 10}},
                 [](TVov1Features& f, int v) { f.avNcyc = v; });
}

TEST(Vov1Decide, MaxPkSumTerm) {
    CheckTallies(
        {{0, 0, 2}, {149, 0, 2}, {150, 0, 1}, {299, 0, 1}, {300, 0, 0}, {400, 0, 0}, {401, 1, 0}},
        [](TVov1Features& f, int v) { f.MaxPkSum = v; });
}

TEST(Vov1Decide, AmplitudeCoincidenceTrainsMinutesAndLostTime) {
    // avSPL 24–31 earns P 1 and 32 earns P 2.
    CheckTallies({{0, 0, 0}, {23, 0, 0}, {24, 1, 0}, {31, 1, 0}, {32, 2, 0}},
                 [](TVov1Features& f, int v) { f.avSPL = v; });
    // z from 8 to 31 costs N 1, and 32 costs N 2.
    CheckTallies({{7, 0, 0}, {8, 0, 1}, {15, 0, 1}, {16, 0, 1}, {31, 0, 1}, {32, 0, 2}},
                 [](TVov1Features& f, int v) { f.z = v; });
    // 3–15 trains earn P 1, 16 earn P 2 and 24 earn P 3.
    CheckTallies({{2, 0, 0}, {3, 1, 0}, {15, 1, 0}, {16, 2, 0}, {24, 3, 0}},
                 [](TVov1Features& f, int v) { f.Trains = v; });
    // One positive minute earns nothing. From 2 minutes on, P equals the minutes.
    CheckTallies({{1, 0, 0}, {2, 2, 0}, {7, 7, 0}},
                 [](TVov1Features& f, int v) { f.PositiveMinutes = v; });
    // The cases fit N = lost / 8, capped at 20. Values of 7 or below, including negatives, give
    // nothing.
    CheckTallies({{-5, 0, 0}, {0, 0, 0}, {7, 0, 0}, {8, 0, 1}, {160, 0, 20}, {183, 0, 20}},
                 [](TVov1Features& f, int v) { f.LostPerMinute = v; });
    // avFmin below 120 costs N 1.
    CheckTallies({{119, 0, 1}, {120, 0, 0}}, [](TVov1Features& f, int v) { f.avFmin = v; });
}

TEST(Vov1Decide, SpectrumTerms) {
    struct Case {
        std::string name;
        int q12, med, q87, mode;
        int P, N;
    };
    // A spread of at most two kHz from q12 to q87 earns P 1, but only inside the band where q12 ≥
    // 127, 128 ≤ median ≤ 138 and q87 ≤ 142. Leaving the band costs N 1. A mode 2–6 kHz from the
    // median costs N 1, and 7 kHz away costs N 2. A q12 of 111 or a q87 of 151 adds a further N 1
    // on top of the band term.
    const std::vector<Case> cases = {
        {"narrow", 131, 132, 133, 132, 1, 0},
        {"band edges inside", 127, 128, 129, 128, 1, 0},
        {"three wide is not narrow", 130, 131, 133, 131, 0, 0},
        // Outside the band, a narrow spectrum earns nothing.
        {"q12 below 127", 126, 128, 128, 128, 0, 1},
        {"median below 128", 127, 127, 129, 127, 0, 1},
        {"median 139", 137, 139, 140, 139, 0, 1},
        {"q87 143", 135, 138, 143, 138, 0, 1},
        {"q87 142", 135, 138, 142, 138, 0, 0},
        {"mode 1 from median", 130, 133, 136, 134, 0, 0},
        {"mode 2 from median", 130, 133, 136, 135, 0, 1},
        {"mode 6 from median", 130, 133, 136, 139, 0, 1},
        {"mode 7 above median", 130, 133, 136, 140, 0, 2},
        {"mode 7 below median", 130, 133, 136, 126, 0, 2},
        {"q12 below 112", 111, 133, 136, 133, 0, 2},
        {"q87 151", 130, 133, 151, 133, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVov1Features f = Neutral();
        f.q12 = c.q12;
        f.med = c.med;
        f.q87 = c.q87;
        f.mode = c.mode;
        const TVov1Score s = Vov1Decide(f);
        EXPECT_EQ(s.P, c.P);
        EXPECT_EQ(s.N, c.N);
    }
}

TEST(Vov1Decide, RateTermsIgnoreMissingRates) {
    struct Case {
        std::string name;
        bool medianKnown;
        int medianRate;
        bool clickKnown;
        int clickRate;
        int N;
    };
    // A median rate above 200 costs N 1, and a rate below 6 costs N 1 once, even when both rates
    // are below 6. A rate that is not known adds nothing, whatever its value.
    const std::vector<Case> cases = {
        {"ordinary rates", true, 200, true, 50, 0},
        {"median rate 201", true, 201, true, 50, 1},
        {"both 6", true, 6, true, 6, 0},
        {"median rate 5", true, 5, true, 50, 1},
        {"click rate 5", true, 50, true, 5, 1},
        {"both below 6 count once", true, 5, true, 5, 1},
        {"fast median, slow clicks", true, 250, true, 3, 2},
        {"click rate 0 from a long mean interval", true, 50, true, 0, 1},
        {"no intervals at all", false, 0, false, 0, 0},
        {"no click rate", true, 50, false, 0, 0},
        {"no median rate", false, 0, true, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVov1Features f = Neutral();
        f.MedianIntervalRateKnown = c.medianKnown;
        f.MedianIntervalRate = c.medianRate;
        f.ClickRateKnown = c.clickKnown;
        f.ClickRate = c.clickRate;
        const TVov1Score s = Vov1Decide(f);
        EXPECT_EQ(s.P, 0);
        EXPECT_EQ(s.N, c.N);
    }
}

TEST(Vov1Decide, EncounterWithoutIntervalsGetsNoRatePenalty) {
    // Clicks that never share a train leave no intervals; the same clicks in a train of slow
    // clicks (2 s apart) do count as slow.
    TVov1Sums sums;
    sums.Clicks = 20;
    const TVov1Score alone = Vov1Decide(Vov1Features(sums));

    // slow differs from alone only in its intervals. A 400000-tick mean gives a click rate of 0,
    // and the last bucket gives a median rate of 3, so the extra N comes from the rate terms
    // alone.
    TVov1Sums slow = sums;
    slow.IntervalCount = 3;
    slow.IntervalSum = 3 * 400000;
    slow.IntervalHist[kVov1IntervalBuckets - 1] = 3;
    const TVov1Features slowFeatures = Vov1Features(slow);
    ASSERT_EQ(slowFeatures.ClickRate, 0);
    ASSERT_EQ(slowFeatures.MedianIntervalRate, 3);
    const TVov1Score slowScore = Vov1Decide(slowFeatures);

    EXPECT_EQ(slowScore.N, alone.N + 1);
    EXPECT_EQ(slowScore.P, alone.P);
}

TEST(Vov1Decide, ScoreIsClampedButTalliesAreNot) {
    TVov1Features low = Neutral();
    low.Clicks = 5;
    low.MaxPkSum = 100;
    const TVov1Score l = Vov1Decide(low);
    // 5 clicks cost N 50 and MaxPkSum 100 costs N 2. The score 9 − 52 clamps to 0, while N keeps
    // 52.
    EXPECT_EQ(l.N, 52);
    EXPECT_EQ(l.Score, 0);
    EXPECT_FALSE(l.Accepted());

    TVov1Features high = Neutral();
    high.PositiveMinutes = 300;
    const TVov1Score h = Vov1Decide(high);
    // 300 positive minutes give P 300, and the score 309 clamps to 255.
    EXPECT_EQ(h.P, 300);
    EXPECT_EQ(h.Score, 255);
    EXPECT_TRUE(h.Accepted());
}

// ---- Whole encounters ----

// Sixty clicks in four trains over three fully recorded minutes; MaxPk sums to 2700 (mean 45).
TVov1Sums Activity() {
    TVov1Sums s;
    s.Clicks = 60;
    s.MaxPkSum = 2700;
    s.Trains = 4;
    s.PositiveMinutes = 3;
    s.EncounterMinutes = 3;
    // 183 units per minute give LostPerMinute 0. 56 intervals are 60 clicks minus one per train.
    // 60 clicks earn P 1, and the MaxPk mean of 45 earns the amplitude term.
    s.RecordedTime = 3 * 183;
    s.MarkedCells = 40;
    s.IntervalCount = 56;
    return s;
}

TEST(Vov1Decide, PorpoiseEncounterIsAccepted) {
    TVov1Sums s = Activity();
    // The total weight is 2700. The running sum passes 337.5 at 131 (900), passes 1350 at 132
    // (1800) and passes 2362.5 at 133 (2400). In the raw histogram the 50 kHz bin counts toward
    // the total of 1240, and the half of 620 is first passed at 132.
    s.WeightedKHzHist = Hist({{130, 300}, {131, 600}, {132, 900}, {133, 600}, {134, 300}});
    s.RawWeightedKHzHist = Hist({{50, 40}, {131, 500}, {132, 700}});
    s.NcycSum = 60 * 14;
    s.FminSum = 60 * 125;
    s.IntervalSum = 56 * 6000; // 30 ms
    s.IntervalHist[93] = 56;
    s.LowFrequencyClicks = 20;
    s.Coincident = 1;

    // The mean interval of 6000 ticks gives 33. Bucket 93 gives 3125 / 92.5 = 33.8, which rounds
    // to 34. e = 800 / 549 + 1 ≈ 2.457, so z = 8 / 2.457 ≈ 3.26, which rounds to 3.
    const TVov1Features f = Vov1Features(s);
    EXPECT_EQ(f.q12, 131);
    EXPECT_EQ(f.med, 132);
    EXPECT_EQ(f.q87, 133);
    EXPECT_EQ(f.mode, 132);
    EXPECT_EQ(f.RawMedian, 132);
    EXPECT_EQ(f.ClickRate, 33);
    EXPECT_EQ(f.MedianIntervalRate, 34);
    EXPECT_EQ(f.z, 3);

    // P: narrow 1, clicks 1, cycles 2, MaxPk sum 1, amplitude 3, trains 1, minutes 3.
    const TVov1Score score = Vov1Decide(f);
    EXPECT_EQ(score.P, 12);
    EXPECT_EQ(score.N, 0);
    // The score is 9 + 12 − 0.
    EXPECT_EQ(score.Score, 21);
    EXPECT_TRUE(score.Accepted());
}

TEST(Vov1Decide, DolphinLikeEncounterIsRejected) {
    // The same activity with a broad low-frequency spectrum, short fast clicks and many
    // low-frequency ZB1 clicks in the cells of the ZB3 clicks.
    TVov1Sums s = Activity();
    // The total is 2700. The running sum passes 337.5 at 45 (900), 1350 at 70 (1800) and 2362.5
    // only at 120 (2700). Ten cycles per click earn nothing.
    s.WeightedKHzHist = Hist({{45, 900}, {60, 400}, {70, 500}, {90, 500}, {120, 400}});
    s.RawWeightedKHzHist = Hist({{45, 3000}, {70, 2000}});
    s.NcycSum = 60 * 6;
    s.FminSum = 60 * 40;
    s.IntervalSum = 56 * 400; // 2 ms
    s.IntervalHist[6] = 56;
    s.LowFrequencyClicks = 400;
    s.Coincident = 300;

    // Bucket 6 gives 3125 / 5.5 = 568.2, which rounds to 568. e = 16000 / 549 + 1 ≈ 30.14, so z =
    // 2400 / 30.14 ≈ 79.6, which rounds to 80.
    const TVov1Features f = Vov1Features(s);
    EXPECT_EQ(f.q12, 45);
    EXPECT_EQ(f.med, 70);
    EXPECT_EQ(f.q87, 120);
    EXPECT_EQ(f.mode, 45);
    EXPECT_EQ(f.RawMode, 45);
    EXPECT_EQ(f.MedianIntervalRate, 568);
    EXPECT_EQ(f.z, 80);

    // P: clicks 1, MaxPk sum 1, amplitude 3, trains 1, minutes 3. N: band 1, mode 25 kHz from
    // the median 2, Fmin 1, q12 below 112 1, fast median interval 1, coincidence 80 div 16 = 5.
    const TVov1Score score = Vov1Decide(f);
    EXPECT_EQ(score.P, 9);
    EXPECT_EQ(score.N, 11);
    // The score is 9 + 9 − 11.
    EXPECT_EQ(score.Score, 7);
    EXPECT_FALSE(score.Accepted());
}

} // namespace
} // namespace zebo
