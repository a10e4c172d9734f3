#include "core/detector/cluster_starts.h"
#include "core/detector/clusters.h"
#include "core/detector/pulse_intervals.h"
#include "core/detector/zb2_records.h"
#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"

#include <gtest/gtest.h>

#include <numeric>

namespace zebo {
namespace {

// A band-0 context over hand-made clicks: time, amplitude, kHz, cycles.
struct TBand {
    std::vector<TClkRec2> Clicks;
    std::vector<int> Idx;
    TBandEntry Entry;

    TClkRec2& Add(int32_t time, int pmax, int kHz = 130, int ncyc = 10) {
        TClkRec2& c = Clicks.emplace_back();
        c.time = time;
        c.Pmax = pmax;
        c.avF = kHz;
        c.nCyc = ncyc;
        c.CycDivSPL = 32 * ncyc / std::max(1, pmax);
        for (TClusterView& v : c.Clstr) v.cPmax = pmax;
        return c;
    }
    TBandContext Ctx() {
        Idx.resize(Clicks.size());
        std::iota(Idx.begin(), Idx.end(), 0);
        return TBandContext{Clicks, Idx, Entry, 0, kView0, kMinuteTicks};
    }
    int Status(size_t i) const { return Clicks[i].Clstr[kView0].Status; }
};

TEST(EchoesAndAbsorption, QuietFollowersBecomeEchoesOrAreAbsorbed) {
    struct TCase {
        int32_t Gap;
        int Pmax, KHz;
        int Status;
    };
    const TCase cases[] = {
        {100, 40, 130, csEcho},      // quieter, close, similar kHz
        {150, 40, 100, csEcho},      // 30 kHz apart: within a quarter of 130
        {100, 40, 97, csAbsorbed},   // 33 kHz apart: no echo, but starts as the click ends
        {100, 120, 130, csAbsorbed}, // louder: no echo
        {160, 40, 130, csAbsorbed},  // 160 - 15 ticks of the click's own cycles < 150
        {170, 40, 130, csSingle},    // 155: beyond the limit
    };
    for (const TCase& c : cases) {
        TBand b;
        b.Add(10'000, 100);
        b.Add(10'000 + c.Gap, c.Pmax, c.KHz);
        const TBandContext ctx = b.Ctx();
        MarkEchoesAndAbsorptions(ctx);
        EXPECT_EQ(b.Status(1), c.Status) << c.Gap << " " << c.Pmax << " " << c.KHz;
        if (c.Status == csAbsorbed) {
            EXPECT_EQ(b.Clicks[0].Clstr[kView0].cPmax, std::max(100, c.Pmax));
        }
    }
}

TEST(EchoesAndAbsorption, TheAbsorptionLimitAdaptsToCloseFollowers) {
    // After a follower absorbed at 145 ticks the limit is 155: the next, 152 ticks after its
    // click, is absorbed too. Without the first, it is not.
    TBand b;
    b.Add(10'000, 100);
    b.Add(10'160, 90); // d = 145
    b.Add(10'327, 80); // d = 167 - 15 = 152
    MarkEchoesAndAbsorptions(b.Ctx());
    EXPECT_EQ(b.Status(1), csAbsorbed);
    EXPECT_EQ(b.Status(2), csAbsorbed);

    TBand c;
    c.Add(10'000, 100);
    c.Add(10'167, 80);
    MarkEchoesAndAbsorptions(c.Ctx());
    EXPECT_EQ(c.Status(1), csSingle);
}

TEST(ClusterStarts, ALouderClickAfterTheTailOfTheClickBefore) {
    // 300 ticks after a click of amplitude 100 the threshold is 100 - 7 - 12 = 81.
    for (const auto& [pmax, status] : {std::pair{120, csStart}, std::pair{60, csSingle}}) {
        TBand b;
        b.Add(10'000, 100);
        b.Add(10'300, pmax);
        const TBandContext ctx = b.Ctx();
        FindClusterStarts(ctx);
        EXPECT_EQ(b.Status(0), csStart); // the first single click always starts a cluster
        EXPECT_EQ(b.Status(1), status) << pmax;
        EXPECT_EQ(b.Entry.Nclstrs, status == csStart ? 2 : 1);
    }
}

TEST(ClusterStarts, ASingleClickWellApartFromTheSingleBefore) {
    TBand b;
    for (int32_t t : {10'000, 10'700, 11'600, 11'900}) b.Add(t, 100).Clstr[kView0].cPmax = 255;
    FindClusterStarts(b.Ctx());
    EXPECT_EQ(b.Status(0), csStart);
    EXPECT_EQ(b.Status(1), csSingle); // 700 after
    EXPECT_EQ(b.Status(2), csStart);  // 900 after
    EXPECT_EQ(b.Status(3), csSingle); // 300 after
}

TEST(ClusterStarts, AClickAfterFourMuchQuieterOnes) {
    // The quiet clicks are absorbed already and every amplitude level is clipped, so that
    // neither of the first two rules makes the last click a start.
    for (int third : {20, 50}) {
        TBand b;
        b.Add(10'000, 100);
        for (int32_t t : {10'200, 10'300, 10'400, 10'500})
            b.Add(t, t == 10'300 ? third : 20).Clstr[kView0].Status = csAbsorbed;
        b.Add(10'700, 100);
        for (TClkRec2& c : b.Clicks) c.Clstr[kView0].cPmax = 255;
        FindClusterStarts(b.Ctx());
        // At half of the last click's amplitude a click ends the scan before the fourth.
        EXPECT_EQ(b.Status(5), third == 20 ? csStart : csSingle) << third;
    }
}

TEST(ClusterStarts, PrecedingIntervalIsToTheLastClickAboveAQuarter) {
    TBand b;
    b.Add(50'000, 100);
    b.Add(60'000, 20);
    b.Add(70'000, 200); // 20 is not above 200 div 4: back to 50,000
    b.Add(90'000, 60);
    const TBandContext ctx = b.Ctx();
    SetPrecedingIntervals(ctx);
    EXPECT_EQ(b.Clicks[0].Clstr[kView0].PreICI, 50'000); // from the start of the minute
    EXPECT_EQ(b.Clicks[1].Clstr[kView0].PreICI, 10'000);
    EXPECT_EQ(b.Clicks[2].Clstr[kView0].PreICI, 20'000);
    EXPECT_EQ(b.Clicks[3].Clstr[kView0].PreICI, 20'000);
}

TEST(FreeClicks, TheQuieterClicksOfARegularRunAreFreed) {
    TBand b;
    b.Add(100'000, 120);
    for (int i = 1; i < 25; ++i) b.Add(100'000 + 10'000 * i, 101 - i);
    for (TClkRec2& c : b.Clicks) c.Clstr[kView0].Status = csSingle;
    const TBandContext ctx = b.Ctx();
    EXPECT_EQ(MarkFreeClicks(ctx), 24);
    EXPECT_EQ(b.Status(0), csSingle);
    for (size_t i = 1; i < 25; ++i) EXPECT_EQ(b.Status(i), csFree) << i;
    EXPECT_EQ(b.Entry.Nclstrs, 24);

    // Intervals that never repeat free nothing.
    TBand irregular;
    int32_t t = 100'000;
    for (int i = 0; i < 25; ++i) irregular.Add(t += 5'000 + 4'000 * i, 120 - i);
    EXPECT_EQ(MarkFreeClicks(irregular.Ctx()), 0);
}

TEST(Clusters, ClustersTakeInTheClicksThatFollowTheirStart) {
    TBand b;
    const int status[] = {csStart, csSingle, csEcho, csSingle, csStart, csAbsorbed, csStart};
    const int pmax[] = {100, 50, 30, 20, 90, 70, 80};
    const int kHz[] = {130, 125, 100, 140, 60, 62, 40};
    for (int i = 0; i < 7; ++i)
        b.Add(10'000 + 1'000 * i, pmax[i], kHz[i]).Clstr[kView0].Status = status[i];
    FormClusters(b.Ctx());
    const TClusterView& first = b.Clicks[0].Clstr[kView0];
    EXPECT_EQ(first.Status, csMultiStart);
    EXPECT_EQ(first.NinClstr, 4);
    EXPECT_EQ(first.cFusedClks, 1);
    EXPECT_EQ(first.UPsteps, 3); // walking back: 20, then 30 > 23, then 50 > 33
    EXPECT_EQ(first.Fmin, 100);
    EXPECT_EQ(first.Fmax, 140);
    EXPECT_EQ(first.Pmin, 20);
    EXPECT_EQ(first.cPmax, 100);
    EXPECT_EQ(first.cPkSum, 200);
    EXPECT_EQ(first.cF120p, 3);
    EXPECT_EQ(first.cF105m, 1);
    EXPECT_EQ(first.EndTime, 13'000);
    EXPECT_EQ(b.Clicks[1].Clstr[kView0].NinClstr, 0);
    const TClusterView& second = b.Clicks[4].Clstr[kView0];
    EXPECT_EQ(second.Status, csMultiStart);
    EXPECT_EQ(second.NinClstr, 2);
    EXPECT_EQ(second.UPsteps, 0); // two clicks: no up-steps
    // The cluster that runs to the end of the minute keeps its status.
    EXPECT_EQ(b.Clicks[6].Clstr[kView0].Status, csStart);
    EXPECT_EQ(b.Clicks[6].Clstr[kView0].NinClstr, 1);
}

TEST(Clusters, TheLimitKeepsTheLoudestStartsOfEachSlice) {
    TBand b;
    for (int p : {60, 10, 50, 20, 40, 30}) b.Add(1'000 + p * 100, p).Clstr[kView0].Status = csStart;
    for (int p : {15, 25}) b.Add(300'000 + p * 100, p).Clstr[kView0].Status = csFree;
    const TBandContext ctx = b.Ctx();
    b.Entry.Nclstrs = 8;
    LimitClusterStarts(ctx, 8, 3); // not above the band's limit: nothing changes
    for (size_t i = 0; i < 8; ++i) EXPECT_GE(b.Status(i), csFree);
    LimitClusterStarts(ctx, 7, 3);
    const int expected[] = {csStart, csSingle, csStart, csSingle,
                            csStart, csSingle, csFree,  csFree};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(b.Status(i), expected[i]) << i;
}

TEST(ZB2ClickRecord, FeatureBlockBytes) {
    TClusterView v;
    v.NinClstr = 5;
    v.Amps = {0, 100, 80, 60, 40, 20};
    EXPECT_EQ(ClusterSlopeByte(v), 4 * 180 / (60 + 4)); // the middle place is left out
    v.NinClstr = 6;
    v.Amps[6] = 10;
    EXPECT_EQ(ClusterSlopeByte(v), 4 * 240 / (70 + 4));
    v.NinClstr = 4;
    EXPECT_EQ(ClusterSlopeByte(v), 0);
    EXPECT_EQ(FrequencyFlagsByte(20, 3), 10 + 16 * 1);
    EXPECT_EQ(FrequencyFlagsByte(3, 15), 3 + 16 * 15);

    TClkRec2 c;
    c.time = 5'000;
    c.BandN = 2;
    c.BandKhz = 131;
    c.Envelope = 0x35;
    c.nCycFused = 300;
    TClusterView& b0 = c.Clstr[kView0];
    b0 = TClusterView{};
    b0.NinClstr = 3;
    b0.EndTime = 5'100;
    b0.cPkSum = 300;
    b0.PreICI = 40'000;
    b0.Status = csMultiStart;
    b0.UPsteps = 40;
    b0.cFusedClks = 9;
    std::array<uint8_t, 10> zb1{0, 0, 0, 12, 4, 131, 128, 77, 0x35, 0};
    std::array<uint8_t, 40> out{};
    WriteZB2ClickRecord(c, zb1.data(), out.data());
    EXPECT_EQ(BE24(out.data()), 5'000u);
    EXPECT_EQ(out[3], 12);
    EXPECT_EQ(out[7], 77);
    EXPECT_EQ(out[8], 0x35);
    EXPECT_EQ(out[9], 131);
    EXPECT_EQ(out[10], 3);
    EXPECT_EQ(out[12], 7 * 32 + 31);
    EXPECT_EQ(UnpackByte(out[13]), 25); // (5,100 - 5,000) div 4
    EXPECT_EQ(out[18], 255);
    EXPECT_EQ(out[19], PackByte(300));
    EXPECT_EQ(out[20], PackByte(40'000 / 16));
    EXPECT_EQ(out[23], csMultiStart);
    // The click heads no cluster of its own band: that block stays empty.
    for (int i = 24; i <= 37; ++i) EXPECT_EQ(out[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ(out[38], 2);
    EXPECT_EQ(out[39], csMultiStart);

    c.Clstr[kOwnView].NinClstr = 1;
    c.Clstr[kOwnView].Status = csStart;
    c.Clstr[kView0].Status = csEcho;
    WriteZB2ClickRecord(c, zb1.data(), out.data());
    EXPECT_EQ(out[24], 1);
    EXPECT_EQ(out[27], 0); // a one-click cluster has no duration
    EXPECT_EQ(out[37], csStart);
    EXPECT_EQ(out[23], 0); // an echo is written as 0
    EXPECT_EQ(out[39], 0);
}

} // namespace
} // namespace zebo
