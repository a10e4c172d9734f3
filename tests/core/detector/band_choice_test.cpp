#include "core/detector/band_choice.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zebo {
namespace {

// The distribution of a minute with `n` clicks at each given kHz.
TFrequencyDistribution Dist(const std::vector<std::pair<int, int>>& kHzCounts) {
    std::vector<TClkRec2> clicks;
    int32_t t = 1000;
    for (const auto& [kHz, n] : kHzCounts) {
        for (int i = 0; i < n; ++i) {
            TClkRec2& c = clicks.emplace_back();
            c.time = (t += 30'000);
            c.avF = kHz;
            c.Pmax = 50;
        }
    }
    TFrequencyDistribution d;
    BuildFrequencyDistribution(clicks, d);
    return d;
}

struct TChosen {
    TBandTable Table{};
    TBandChoice Choice;
};

TChosen Choose(const std::vector<std::pair<int, int>>& kHzCounts, int lower = 0, int upper = 0) {
    TChosen c;
    c.Choice = ChooseBands(Dist(kHzCounts), lower, upper, c.Table);
    return c;
}

TEST(FrequencyDistribution, SmoothsFillsValleysAndFindsThePeak) {
    const TFrequencyDistribution d = Dist({{80, 20}, {84, 6}});
    // S[f] = (h[f-3] + ... + h[f+3]) div 2: 80 kHz lifts 77..83, 84 kHz lifts 81..87.
    EXPECT_EQ(d.S[76], 0);
    EXPECT_EQ(d.S[77], 10);
    EXPECT_EQ(d.S[81], 13);
    EXPECT_EQ(d.S[87], 3);
    EXPECT_EQ(d.P, 81); // the first of the largest values
    EXPECT_EQ(d.A, 50);
    EXPECT_EQ(d.HighFreqClicks, 0);

    // A two-kHz dip between two peaks is filled up to the level of the side that is scanned.
    const TFrequencyDistribution v = Dist({{80, 20}, {88, 20}});
    EXPECT_EQ(v.S[83], 10);
    EXPECT_EQ(v.S[84], 10); // was 0
    EXPECT_EQ(v.S[85], 10);
    // Too wide a dip stays.
    const TFrequencyDistribution w = Dist({{70, 20}, {85, 20}});
    EXPECT_EQ(w.S[74], 0);
    EXPECT_EQ(w.S[81], 0);
}

TEST(FrequencyDistribution, TimeVariabilityCountsStepsIntoSlicesWithClicks) {
    std::vector<TClkRec2> clicks(8);
    // Slices 2 and 3 hold 3 clicks each; slice 10 holds 2.
    const int32_t times[] = {2 << 16,       (2 << 16) + 5, (2 << 16) + 9, 3 << 16,
                             (3 << 16) + 1, (3 << 16) + 2, 10 << 16,      (10 << 16) + 3};
    for (size_t i = 0; i < clicks.size(); ++i) {
        clicks[i].time = times[i];
        clicks[i].avF = 130;
        clicks[i].Pmax = 20;
    }
    TFrequencyDistribution d;
    BuildFrequencyDistribution(clicks, d);
    // Steps into slices 2 (|3-0|), 3 (|3-3|) and 10 (|2-0|): 64 x 5 div 8 = 40.
    EXPECT_EQ(d.V, 40);
    EXPECT_EQ(d.HighFreqClicks, 8);
}

TEST(BandChoice, PorpoiseClicksTakeTheWholeNBHFBand) {
    // 40 clicks at 130 kHz: their own edges are 126..134 (122..138 widened), yet the band is
    // 115..145.
    const TChosen c = Choose({{130, 40}});
    ASSERT_EQ(c.Choice.Count, 1);
    EXPECT_EQ(c.Table[1].Low, 115);
    EXPECT_EQ(c.Table[1].High, 145);
    EXPECT_TRUE(c.Table[1].Imposed);
    EXPECT_EQ(c.Table[1].Count, 40);
    EXPECT_EQ(c.Choice.BandOfKHz[115], 1);
    EXPECT_EQ(c.Choice.BandOfKHz[145], 1);
    EXPECT_EQ(c.Choice.BandOfKHz[114], 0);
    EXPECT_EQ(c.Choice.BandOfKHz[146], 0);
    EXPECT_EQ(c.Table[0].Count, 40);
}

TEST(BandChoice, ABandAtTheFloorThatHoldsMostClicksIsDropped) {
    // 100 of 110 clicks at 25 kHz: the band centred at 22 kHz is within 9 kHz of 20 kHz and
    // holds more than three quarters of the minute.
    const TChosen noisy = Choose({{25, 100}, {130, 10}});
    ASSERT_EQ(noisy.Choice.Count, 1);
    EXPECT_EQ(noisy.Choice.BandOfKHz[25], 0);
    EXPECT_EQ(noisy.Choice.BandOfKHz[130], 1);
    // Half the clicks there: the band stays.
    const TChosen half = Choose({{25, 50}, {80, 50}});
    ASSERT_EQ(half.Choice.Count, 2);
    EXPECT_EQ(half.Choice.BandOfKHz[25], 1);
    EXPECT_EQ(half.Choice.BandOfKHz[80], 2);
}

TEST(BandChoice, OfFiveBandsTheOneWithFewestClicksGoes) {
    const TChosen c = Choose({{40, 30}, {60, 25}, {80, 20}, {100, 15}, {160, 10}});
    ASSERT_EQ(c.Choice.Count, 4);
    EXPECT_EQ(c.Choice.BandOfKHz[40], 1);
    EXPECT_EQ(c.Choice.BandOfKHz[60], 2);
    EXPECT_EQ(c.Choice.BandOfKHz[80], 3);
    EXPECT_EQ(c.Choice.BandOfKHz[100], 4);
    EXPECT_EQ(c.Choice.BandOfKHz[160], 0);
    EXPECT_EQ(c.Table[1].Centre, 37); // the first kHz of the smoothed plateau
    EXPECT_EQ(c.Table[1].Low, 32);
    EXPECT_EQ(c.Table[1].High, 48);
    for (int i = 5; i < kBandEntries; ++i) EXPECT_EQ(c.Table[static_cast<size_t>(i)].Centre, 0);
}

TEST(BandChoice, AnImposedBandComesLastAndClearsBandsNearIt) {
    // The user's 117..155 band (centre 136) clears the porpoise peak 9 kHz from its centre.
    const TChosen c = Choose({{60, 30}, {130, 30}}, 117, 155);
    ASSERT_EQ(c.Choice.Count, 2);
    EXPECT_EQ(c.Table[2].Low, 117);
    EXPECT_EQ(c.Table[2].High, 155);
    EXPECT_TRUE(c.Table[2].Imposed);
    EXPECT_EQ(c.Choice.BandOfKHz[130], 2);
    EXPECT_EQ(c.Choice.BandOfKHz[60], 1);
    // A lower limit below 21, or not below the upper limit, imposes nothing.
    for (const auto& [lo, hi] : {std::pair{20, 155}, std::pair{155, 117}}) {
        const TChosen none = Choose({{60, 30}, {130, 30}}, lo, hi);
        ASSERT_EQ(none.Choice.Count, 2) << lo;
        EXPECT_EQ(none.Table[2].Low, 115) << lo; // the porpoise band instead
    }
}

TEST(BandChoice, CloseBandsMergeAndOverlappingBandsSplit) {
    // Centres 77 and 89 (12 kHz apart): one band from the lower one's low edge to the higher
    // one's high edge.
    const TChosen merged = Choose({{80, 20}, {92, 20}});
    ASSERT_EQ(merged.Choice.Count, 1);
    EXPECT_EQ(merged.Table[1].Low, 72);
    EXPECT_EQ(merged.Table[1].High, 100);
    EXPECT_EQ(merged.Table[1].Count, 40);

    // Centres 67 and 82: 15 kHz apart, but the widened edges 62..78 and 77..93 overlap; they
    // meet at (78 + 77) div 2.
    const TChosen split = Choose({{70, 20}, {85, 20}});
    ASSERT_EQ(split.Choice.Count, 2);
    EXPECT_EQ(split.Table[1].Low, 62);
    EXPECT_EQ(split.Table[1].High, 77);
    EXPECT_EQ(split.Table[2].Low, 78);
    EXPECT_EQ(split.Table[2].High, 93);
    EXPECT_EQ(split.Table[1].Centre, 69);
    EXPECT_EQ(split.Table[2].Centre, 85);
}

TEST(BandChoice, NarrowPeaksGiveTheBandKHz) {
    // 150 clicks at exactly 140 kHz: 16 x 150 div 100 = 24 at 139 kHz (the first best).
    const TChosen c = Choose({{140, 150}});
    ASSERT_EQ(c.Choice.Count, 1);
    EXPECT_EQ(c.Table[1].NarrowPeakRatio, 24);
    EXPECT_EQ(c.Table[1].NarrowPeakKHz, 139);
    EXPECT_EQ(BandKHzByte(c.Table[1]), 139);
    EXPECT_EQ(BandKHzByte(c.Table[0]), 139);
    // Too few at one kHz for a narrow peak: the centre.
    const TChosen wide = Choose({{60, 30}});
    EXPECT_EQ(wide.Table[1].NarrowPeakRatio, 0);
    EXPECT_EQ(BandKHzByte(wide.Table[1]), wide.Table[1].Centre);
    EXPECT_EQ(BandKHzByte(wide.Table[0]), 20);
}

TEST(BandChoice, APlateauWiderThanFifteenKHzIsNoBand) {
    // Clicks spread evenly over 60..80 kHz smooth into one broad plateau.
    std::vector<std::pair<int, int>> spread;
    for (int k = 60; k <= 80; ++k) spread.emplace_back(k, 4);
    EXPECT_EQ(Choose(spread).Choice.Count, 0);
}

} // namespace
} // namespace zebo
