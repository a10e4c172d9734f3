// The train finder's work on one minute: the passes of the bands, the resolution of trains that
// share clicks, the minute checks and the full table.

#include "finder_test_support.h"

#include "core/detector/minute_checks.h"
#include "core/detector/minute_search.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::TFinderClick;
using test::TMinuteBlock;
using test::TTrackingBench;

// A minute with one band (120..140 kHz) holding a regular train of eight clicks (too short
// to return to an earlier, better class when it ends).
TMinuteBlock BandOneTrain() {
    TMinuteBlock block(1);
    block.BandKHz(1, 130);
    for (int i = 0; i < 8; ++i)
        block.Add({.Time = 1'000'000 + i * 20'000, .kHz = i % 2 == 0 ? 128 : 132, .Band = 1});
    return block;
}

TEST(TrainPasses, PassesOfTheBandsAndTheWeakBandZeroFlag) {
    struct TCase {
        int Interim, Final;
        bool ExcludeBand0;
        int Passes;
        bool Weak;
        int SurvivorBand; // -1: no train left
    };
    const std::vector<TCase> cases = {
        // A Mod train: a second pass of band 1, then two of band 0.
        {2, 2, false, 4, true, 1},
        // Only a "?" train in band 1's first pass: no second pass; band 0's first pass, not
        // yet known to be weak, clears it.
        {2, 0, false, 3, true, -1},
        // A Lo train: a second pass; it goes the same way.
        {2, 1, false, 4, true, -1},
        // Lo throughout: cleared in every pass until band 0 is weak, then found and kept there.
        {1, 1, false, 3, true, 0},
        // Without band 0 there is no band-0 pass and the flag stays clear: a "?" train stays;
        // a Lo train earns a second pass, at whose end it is cleared.
        {2, 0, true, 1, false, 1},
        {2, 1, true, 2, false, -1},
    };
    for (const TCase& c : cases) {
        TTrackingBench b;
        b.Grader.Interim = c.Interim;
        b.Grader.Final = c.Final;
        b.Params.ExcludeBand0 = c.ExcludeBand0;
        b.Load(BandOneTrain());
        TSearchCounters counters;
        SearchMinute(b.Minute, b.Table, *b.Tracker, b.Params, counters);
        const std::string what = std::to_string(c.Interim) + "/" + std::to_string(c.Final) +
                                 (c.ExcludeBand0 ? " without band 0" : "");
        EXPECT_EQ(counters.MaxPasses, c.Passes) << what;
        EXPECT_EQ(b.Minute.WeakBand0, c.Weak) << what;
        if (c.SurvivorBand < 0) {
            EXPECT_TRUE(b.Trains().empty()) << what;
            continue;
        }
        ASSERT_EQ(b.Trains().size(), 1u) << what;
        const TC2rec& t = b.Table[b.Trains()[0]];
        EXPECT_EQ(t.BandN, c.SurvivorBand) << what;
        EXPECT_EQ(t.Qclass, c.Final) << what;
        EXPECT_EQ(t.Act, 8) << what;
        // A kept train's clicks are taken for later passes.
        EXPECT_EQ(b.Minute.Rec(RecordPosn(t.ClickPosn[1]))[39], kTakenByTrain) << what;
    }
}

// Two ended trains of equal class that share their third click.
struct TSharedClick {
    TTrackingBench B;
    TSharedClick(int sumI, int sumJ) {
        B.Load(TMinuteBlock().Train(1'000'000, 20'000, 8));
        for (int s : {1, 2}) {
            TC2rec& t = B.Table[s];
            t.Act = 5;
            t.Nin = 5;
            t.Ended = true;
            t.Qclass = 2;
            t.Qat = 5;
            t.Start = 1'000'000 + (s - 1) * 40'000;
            t.LastClk.Time = t.Start + 80'000;
            for (int c = 1; c <= 5; ++c)
                t.ClickPosn[static_cast<size_t>(c)] = TFinderMinute::ClickPosn((s - 1) * 2 + c - 1);
        }
        B.Table[1].tPkSum = sumI;
        B.Table[2].tPkSum = sumJ;
        B.Table.n = 2;
    }
};

TEST(TrainResolution, OfTwoTrainsSharingAClickTheOneOfClearlyLessAmplitudeGoes) {
    struct TCase {
        int SumI, SumJ;
        int Survivor;
    };
    // Below two thirds of the other's sum loses; closer sums leave it to the lengths, and at
    // equal length the later slot goes.
    for (const TCase& c : {TCase{300, 500, 2}, TCase{500, 300, 1}, TCase{400, 500, 1}}) {
        TSharedClick f(c.SumI, c.SumJ);
        EXPECT_TRUE(f.B.Tracker->Decon(1, 2, false, 0));
        EXPECT_EQ(f.B.Trains(), std::vector<int>{c.Survivor}) << c.SumI << " " << c.SumJ;
    }
    // A virtual mark on the shared record is still the same click.
    TSharedClick marked(300, 500);
    marked.B.Table[2].ClickPosn[1] += 1;
    EXPECT_TRUE(marked.B.Tracker->Decon(1, 2, false, 0));
    // No common click: both stay.
    TSharedClick apart(300, 500);
    for (int c = 1; c <= 5; ++c) apart.B.Table[2].ClickPosn[static_cast<size_t>(c)] += 240;
    EXPECT_FALSE(apart.B.Tracker->Decon(1, 2, false, 0));
    EXPECT_EQ(apart.B.Trains().size(), 2u);
}

// A table of ended trains with the given classes, clicks and amplitude sums; trains overlap in
// time unless `apart`.
TTrainTable& Trains(TTrainTable& table, const std::vector<std::array<int, 3>>& trains,
                    bool apart = true) {
    int s = 0;
    for (const auto& [q, act, sum] : trains) {
        TC2rec& t = table[++s];
        t.Qclass = q;
        t.Act = act;
        t.tPkSum = sum;
        t.Ended = true;
        t.Start = apart ? s * 1'000'000 : 1'000'000 + s;
        t.LastClk.Time = t.Start + 500'000;
    }
    table.n = s;
    return table;
}

std::vector<int> Live(const TTrainTable& table) {
    std::vector<int> s;
    for (int i = 1; i <= table.n; ++i)
        if (table[i].Act > 0) s.push_back(i);
    return s;
}

TEST(MinuteChecks, DoubtfulAndLoTrainsOfABusyMinuteGo) {
    struct TCase {
        const char* What;
        std::vector<std::array<int, 3>> Trains; // Qclass, Act, tPkSum
        std::vector<int> Left;
    };
    const std::vector<TCase> cases = {
        {"25 doubtful clicks stay", {{0, 13, 100}, {0, 12, 100}}, {1, 2}},
        {"26 doubtful clicks go", {{0, 13, 100}, {0, 13, 100}, {2, 5, 100}}, {3}},
        {"51 Lo clicks without Mod/Hi: the weakest Lo trains go down to 50",
         {{1, 20, 900}, {1, 20, 300}, {1, 11, 500}, {0, 5, 100}},
         {1, 3}},
        {"150 Lo clicks beside a Mod train stay",
         {{2, 5, 100}, {1, 100, 900}, {1, 50, 100}},
         {1, 2, 3}},
    };
    for (const TCase& c : cases) {
        TTrainTable table;
        TFinderMinute m;
        Trains(table, c.Trains);
        MinuteChecks(table, m);
        EXPECT_EQ(Live(table), c.Left) << c.What;
    }
}

TEST(MinuteChecks, OfOverlappingTrainsTheLesserLoOrDoubtfulOneGoes) {
    struct TCase {
        std::vector<std::array<int, 3>> Trains;
        std::vector<int> Left;
    };
    for (const TCase& c : {TCase{{{2, 10, 500}, {1, 10, 900}}, {1}}, // lower class
                           TCase{{{1, 10, 900}, {1, 10, 500}}, {1}}, // less amplitude
                           TCase{{{0, 10, 300}, {0, 10, 500}}, {2}},
                           TCase{{{2, 10, 300}, {3, 10, 500}}, {1, 2}}}) { // both Mod or Hi
        TTrainTable table;
        TFinderMinute m;
        Trains(table, c.Trains, false);
        MinuteChecks(table, m);
        EXPECT_EQ(Live(table), c.Left);
    }
}

TEST(TrainTable, AFullTablePurgesItsShortestTrains) {
    TTrainTable table;
    for (int i = 0; i < kLastTrainSlot; ++i) {
        const int s = table.NewSlot();
        ASSERT_EQ(s, i + 1);
        table[s].Act = 1;
        table[s].Nin = s <= 790 ? 10 : 3; // ten short trains at the top
    }
    EXPECT_EQ(table.Purges, 0);
    EXPECT_EQ(table.n, 800);
    const int s = table.NewSlot(); // the 801st
    EXPECT_EQ(table.Purges, 1);
    // Rounds of growing length until more than 10 were counted: Nin < 3 clears none, < 4 the
    // ten short trains, < 5 counts those ten blank slots again and stops.
    EXPECT_EQ(s, 791);
    EXPECT_EQ(Live(table).size(), 790u);
    EXPECT_EQ(table.n, 791);
}

TEST(TrainTable, AResetTableIsANewTableInTheSameMemory) {
    TTrainTable table;
    for (int i = 0; i <= kLastTrainSlot; ++i) { // one more than fits: a purge
        const int s = table.NewSlot();
        table[s].Act = 1;
        table[s].Nin = s % 7;
        table[s].Qclass = 2;
        table[s].ClickPosn[1] = 40 * s;
    }
    ASSERT_EQ(table.Purges, 1);
    table[5].ClickPosn[401] = 40;
    table.BandGoodCount = 7;
    table.BandClass0Count = 7;
    table.MaxNinSeen = 12;
    const TC2rec* memory = &table[0];
    table.Reset();
    EXPECT_EQ(&table[0], memory);
    const TTrainTable fresh;
    EXPECT_EQ(table.n, 0);
    EXPECT_EQ(table.Purges, 0);
    EXPECT_EQ(table.MaxSlotUsed, 0);
    EXPECT_EQ(table.MaxNinSeen, 0);
    EXPECT_EQ(table.BandGoodCount, 0);
    EXPECT_EQ(table.BandClass0Count, 0);
    for (int i = 0; i <= kLastTrainSlot; ++i) {
        const TC2rec& t = table[i];
        const TC2rec& f = fresh[i];
        ASSERT_TRUE(t.Act == f.Act && t.Nin == f.Nin && t.Qclass == f.Qclass &&
                    t.ClickPosn == f.ClickPosn && t.FirstEarlyStart == f.FirstEarlyStart)
            << "slot " << i;
    }
    EXPECT_EQ(table.NewSlot(), 1);
}

} // namespace
} // namespace zebo
