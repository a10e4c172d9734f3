/*
 * Tests TRawFilters, built from six box values, and the two helpers that use it. The box order
 * follows from the cases: amplitude minimum, cycles minimum, kHz minimum, kHz maximum, clicks per
 * minute limit, and weak filter. Passes judges one raw record. FilterMinuteClicks keeps a minute's
 * passing clicks up to the limit, moving each time back to the click's start. ClickStartTime makes
 * that shift from a period table.
 */
#include "core/detector/raw_filters.h"

#include "detector_test_support.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

// Builds a 10-byte raw record with only cycles (byte 3), kHz (byte 5) and amplitude (byte 7) set.
// The time bytes stay zero unless the test writes them.
std::array<uint8_t, 10> Rec(int ncyc, int kHz, int amp) {
    std::array<uint8_t, 10> r{};
    r[3] = static_cast<uint8_t>(ncyc);
    r[5] = static_cast<uint8_t>(kHz);
    r[7] = static_cast<uint8_t>(amp);
    return r;
}

// A minimum of 1 filters nothing, so it does not turn the filters on. A kHz maximum or a minute
// limit of 1 does turn them on, and the weak filter by itself never does.
TEST(RawFilters, OnlyBoxesAskingForSomethingTurnThemOn) {
    EXPECT_FALSE(TRawFilters::FiltersOn({}));
    EXPECT_FALSE(TRawFilters::FiltersOn({1, 1, 1, 0, 0, 0}));  // minimum 1 filters nothing
    EXPECT_FALSE(TRawFilters::FiltersOn({0, 0, 0, 0, 0, 50})); // the weak filter alone
    EXPECT_TRUE(TRawFilters::FiltersOn({2, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(TRawFilters::FiltersOn({0, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(TRawFilters::FiltersOn({0, 0, 2, 0, 0, 0}));
    EXPECT_TRUE(TRawFilters::FiltersOn({0, 0, 0, 1, 0, 0}));
    EXPECT_TRUE(TRawFilters::FiltersOn({0, 0, 0, 0, 1, 0}));
}

// The weak rule needs amplitude div 2 plus cycles to be above W. For amplitude 41 and 10 cycles
// that gives 20 + 10 = 30, which fails against 30. Amplitude 42 gives 31, which passes.
TEST(RawFilters, EachBoundKeepsItsOwnValue) {
    struct TCase {
        TRawFilterBoxes Boxes;
        int Ncyc, KHz, Amp;
        bool Passes;
    };
    const TCase cases[] = {
        {{12, 0, 0, 0, 0, 0}, 5, 130, 12, true}, // amplitude minimum is kept
        {{12, 0, 0, 0, 0, 0}, 5, 130, 11, false},
        {{0, 5, 0, 0, 0, 0}, 5, 130, 40, true}, // cycles minimum is kept
        {{0, 5, 0, 0, 0, 0}, 4, 130, 40, false},
        {{0, 0, 100, 0, 0, 0}, 5, 100, 40, true}, // kHz minimum is kept
        {{0, 0, 100, 0, 0, 0}, 5, 99, 40, false},
        {{0, 0, 0, 145, 0, 0}, 5, 145, 40, true}, // "145" keeps up to 145 kHz
        {{0, 0, 0, 145, 0, 0}, 5, 146, 40, false},
        {{12, 0, 0, 0, 0, 0}, 5, 169, 40, true}, // maximum "0" keeps up to 169 kHz
        {{12, 0, 0, 0, 0, 0}, 5, 170, 40, false},
        {{2, 0, 0, 0, 0, 30}, 10, 130, 41, false}, // 41 div 2 + 10 = 30: not above W
        {{2, 0, 0, 0, 0, 29}, 10, 130, 41, true},
        {{2, 0, 0, 0, 0, 30}, 10, 130, 42, true},
        {{0, 0, 0, 0, 0, 200}, 1, 130, 2, true}, // filters off: the weak filter does nothing
    };
    for (const TCase& c : cases) {
        const TRawFilters f(c.Boxes);
        EXPECT_EQ(f.Passes(Rec(c.Ncyc, c.KHz, c.Amp).data()), c.Passes)
            << c.Ncyc << " cycles " << c.KHz << " kHz amplitude " << c.Amp;
    }
}

// Five records at 1000 to 5000 ticks; the second, at 40 kHz, fails the 100 kHz minimum. The limit
// of 3 then stops the run before the fifth record. Each time moves back by 10 cycles times 12
// (1600 div 130), divided by 8, which is 15 ticks.
TEST(RawFilters, MinuteLimitKeepsTheFirstPassingClicksAndMovesTimesToTheStart) {
    std::vector<uint8_t> recs;
    const int kHz[] = {130, 40, 130, 130, 130};
    for (int i = 0; i < 5; ++i) {
        auto r = Rec(10, kHz[i], 60);
        PutBE24(r.data(), static_cast<uint32_t>(1000 * (i + 1)));
        recs.insert(recs.end(), r.begin(), r.end());
    }
    std::vector<TMinuteClick> out;
    FilterMinuteClicks(TRawFilters({0, 0, 100, 0, 3, 0}), recs.data(), 5, 10, out);
    ASSERT_EQ(out.size(), 3u); // the 40 kHz click fails, then the limit of 3 stops
    EXPECT_EQ(out[0].Time, 1000 - 10 * 12 / 8);
    EXPECT_EQ(out[1].Time, 3000 - 15);
    EXPECT_EQ(out[2].Time, 4000 - 15);

    // The same vector now holds 5 clicks, not 8, so FilterMinuteClicks replaces the contents of
    // out rather than adding to them.
    FilterMinuteClicks(TRawFilters(TRawFilterBoxes{}), recs.data(), 5, 10, out);
    EXPECT_EQ(out.size(), 5u);
}

TEST(RawFilters, ClickStartTimeUsesThePeriodTableAndStaysPositive) {
    // The period is 1600 div kHz in integer steps, so 130 kHz gives 12 and 16 kHz gives 100.
    EXPECT_EQ(ClickStartTime(10'000, 10, 130), 10'000 - 10 * (1600 / 130) / 8);
    EXPECT_EQ(ClickStartTime(10'000, 255, 16), 10'000 - 255 * 100 / 8);
    // Two-cycle clicks read 0 kHz; 200 kHz and above have no period: the time stays.
    EXPECT_EQ(ClickStartTime(10'000, 2, 0), 10'000);
    // 15 kHz also has no period, so the time is not moved.
    EXPECT_EQ(ClickStartTime(10'000, 2, 15), 10'000);
    EXPECT_EQ(ClickStartTime(10'000, 2, 200), 10'000);
    // The result is held at 1 or more: 5 minus 255 times 100 div 8 would be negative, and a zero
    // time with zero cycles also gives 1.
    EXPECT_EQ(ClickStartTime(5, 255, 16), 1);
    EXPECT_EQ(ClickStartTime(0, 0, 130), 1);
}

} // namespace
} // namespace zebo
