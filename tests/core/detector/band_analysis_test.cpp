#include "core/detector/band_analysis.h"
#include "core/detector/zb2_records.h"
#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"

#include "detector_test_support.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::ClickRecord;
using test::Clk;

std::array<uint8_t, 10> MinuteRec(int degC = 21, int angle = 40, int noise = 3) {
    std::array<uint8_t, 10> m{};
    m[3] = static_cast<uint8_t>(degC);
    m[4] = static_cast<uint8_t>(angle);
    m[5] = static_cast<uint8_t>(noise);
    m[9] = 254;
    return m;
}

std::vector<TMinuteClick> Spread(int n, int kHz, int pmax, int32_t step = 50'000) {
    std::vector<TMinuteClick> clicks;
    for (int i = 0; i < n; ++i)
        clicks.push_back(Clk(100'000 + step * i + (i * i * 977) % 3000, 10, kHz, pmax));
    return clicks;
}

TEST(BandAnalysisMinute, FewerThanFiveClicksGiveTheMinuteRecordAlone) {
    TBandAnalysis a({});
    std::vector<uint8_t> out;
    const auto m = MinuteRec(17, 99, 6);
    a.AnalyseMinute(m.data(), Spread(4, 130, 50), false, out);
    ASSERT_EQ(out.size(), 40u);
    EXPECT_EQ(out[3], 17);
    EXPECT_EQ(out[4], 99);
    EXPECT_EQ(out[5], 6);
    EXPECT_EQ(BE16(out.data() + 7), 4u);
    EXPECT_EQ(out[39], 254);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[12], 0);
}

TEST(BandAnalysisMinute, FiveToTenClicksAreAllBandZero) {
    TBandAnalysis a({});
    std::vector<uint8_t> out;
    const auto m = MinuteRec();
    a.AnalyseMinute(m.data(), Spread(10, 130, 50), false, out);
    ASSERT_EQ(out.size(), 11u * 40);
    const TZB2MinuteRec rec = DecodeZB2MinuteRec(out.data());
    EXPECT_EQ(rec.NofBands, 0);
    EXPECT_EQ(rec.NClxInMin, 10);
    EXPECT_EQ(rec.BandKHz[0], 20);
    EXPECT_EQ(rec.MeanAmplitude, 50);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(ClickRecord(out, i)[38], 0) << i;
        EXPECT_EQ(ClickRecord(out, i)[9], 20) << i;
    }
}

TEST(BandAnalysisMinute, ClickCountAtTheLoggersLimitAndTheCutShortMinute) {
    TBandAnalysisSettings s;
    s.FileClickLimit = 1024;
    TBandAnalysis a(s);
    std::vector<uint8_t> out;
    const auto m = MinuteRec();
    std::vector<TMinuteClick> clicks;
    for (int i = 0; i < 1024; ++i) clicks.push_back(Clk(1'000 + 4'000 * i, 10, 40 + i % 100, 30));
    a.AnalyseMinute(m.data(), clicks, true, out);
    EXPECT_EQ(out[7], 255);
    EXPECT_EQ(out[8], 255);
    EXPECT_EQ(out[6], (1'000 + 4'000 * 1023) / 65'536); // the part of the minute logged
    EXPECT_EQ(out[1], 30);

    clicks.pop_back();
    a.AnalyseMinute(m.data(), clicks, false, out);
    EXPECT_EQ(BE16(out.data() + 7), 1023u);
    EXPECT_EQ(out[6], 0);
}

TEST(BandAnalysisMinute, ClicksWithEchoesFormClustersInBothViews) {
    // Porpoise clicks at irregular intervals, each followed 100 ticks later by an echo of 40%.
    TBandAnalysis a({});
    std::vector<TMinuteClick> clicks;
    std::vector<int32_t> heads;
    for (int k = 0; k < 20; ++k) {
        const int32_t t = 200'000 + 15'000 * k * k;
        heads.push_back(t);
        clicks.push_back(Clk(t, 10, 130, 100));
        clicks.push_back(Clk(t + 100, 10, 130, 40));
    }
    std::vector<uint8_t> out;
    const auto m = MinuteRec();
    a.AnalyseMinute(m.data(), clicks, false, out);
    const TZB2MinuteRec rec = DecodeZB2MinuteRec(out.data());
    ASSERT_EQ(rec.NofBands, 1);
    EXPECT_EQ(rec.Nclstrs[0], 20);
    EXPECT_EQ(rec.Nclstrs[1], 20);

    for (size_t k = 0; k < 20; ++k) {
        const uint8_t* head = ClickRecord(out, 2 * k);
        const uint8_t* echo = ClickRecord(out, 2 * k + 1);
        const int status = k < 19 ? csMultiStart : csStart; // the last runs to the minute's end
        for (int block : {10, 24}) {
            SCOPED_TRACE(testing::Message() << "click " << k << " block " << block);
            EXPECT_EQ(head[block + 0], 2);              // NinClstr
            EXPECT_EQ(head[block + 2], 1 * 32 + 0);     // one fused (echo) click
            EXPECT_EQ(UnpackByte(head[block + 3]), 25); // 100 ticks div 4
            EXPECT_EQ(head[block + 4], 32 * 10 / 40);   // MxCycDvSPL
            EXPECT_EQ(head[block + 5], 16 * 2);         // two clicks at 121..154 kHz
            EXPECT_EQ(head[block + 6], 130);
            EXPECT_EQ(head[block + 7], 130);
            EXPECT_EQ(head[block + 9], PackByte(140));
            EXPECT_EQ(head[block + 11], 40);
            EXPECT_EQ(head[block + 12], 100);
            EXPECT_EQ(head[block + 13], status);
        }
        EXPECT_EQ(head[38], 1);
        EXPECT_EQ(head[39], status);
        EXPECT_EQ(head[9], a.Table()[1].Centre);
        const int32_t pre = k == 0 ? heads[0] : heads[k] - (heads[k - 1] + 100);
        EXPECT_EQ(head[20], PackByte(pre / 16));
        EXPECT_EQ(echo[39], 0); // an echo is class 0
        EXPECT_EQ(echo[23], 0);
        EXPECT_EQ(echo[10], 1);
        EXPECT_EQ(echo[24], 0); // heads no cluster: no own-band block
        EXPECT_EQ(echo[20], PackByte(100 / 16));
    }
}

// 40 pings every 100,000 ticks at 50 kHz: a boat sonar.
std::vector<TMinuteClick> Sonar() {
    std::vector<TMinuteClick> clicks;
    for (int i = 1; i <= 40; ++i) clicks.push_back(Clk(100'000 * i, 30, 50, 80));
    return clicks;
}

TEST(BandAnalysisMinute, RegularPingsGiveSonarCountsGapsAndTheSonarStartList) {
    TBandAnalysis a({});
    std::vector<uint8_t> out;
    const auto m = MinuteRec();
    a.AnalyseMinute(m.data(), Sonar(), false, out);
    TZB2MinuteRec rec = DecodeZB2MinuteRec(out.data());
    // 39 starts, one interval: hits 39, score 39 - 0 - 5 = 34, sonar count min(34 div 2, 5).
    EXPECT_EQ(a.Table()[0].PIhits, 39);
    EXPECT_EQ(a.Table()[0].PIscore, 34);
    EXPECT_EQ(a.Table()[0].PulseInterval, 100'000);
    EXPECT_EQ(rec.SonarCount[0], 5);
    EXPECT_EQ(rec.SonarCount[1], 5);
    EXPECT_EQ(rec.SedNoiseKHz, 0);
    // The band is silent from its last ping (4,000,000) to the minute's end: 8,000,000 ticks.
    EXPECT_EQ(rec.GapsBand[0], 40);
    EXPECT_EQ(rec.GapsBand[1], 40);
    EXPECT_EQ(out[31], PackByte(40));
    EXPECT_EQ(a.File().SonarMinutes, 1);
    ASSERT_EQ(a.File().SonarStarts.size(), 1u);
    EXPECT_EQ(a.File().SonarStarts[0], 0); // the minute before the first minute

    // A second sonar minute continues the run; a quiet minute ends it; the next one starts a
    // new run, listed by the index of the quiet minute (the third).
    a.AnalyseMinute(m.data(), Sonar(), false, out);
    EXPECT_EQ(a.File().SonarStarts.size(), 1u);
    a.AnalyseMinute(m.data(), {}, false, out);
    a.AnalyseMinute(m.data(), Sonar(), false, out);
    ASSERT_EQ(a.File().SonarStarts.size(), 2u);
    EXPECT_EQ(a.File().SonarStarts[1], 3);

    // A minute without sonar of its own right after sonar keeps a count of 1 in band 0.
    a.AnalyseMinute(m.data(), Spread(30, 130, 60, 300'000), false, out);
    rec = DecodeZB2MinuteRec(out.data());
    EXPECT_EQ(rec.SonarCount[0], 1);
    EXPECT_EQ(a.File().SonarStarts.size(), 2u);
    a.AnalyseMinute(m.data(), Spread(30, 130, 60, 300'000), false, out);
    EXPECT_EQ(DecodeZB2MinuteRec(out.data()).SonarCount[0], 0);
}

// Two clicks in each 65,536-tick slice of the minute at broadly spread frequencies.
std::vector<TMinuteClick> EvenNoise(int slices, int pmax) {
    std::vector<TMinuteClick> clicks;
    for (int s = 0; s < slices; ++s) {
        const int32_t base = s * 65'536;
        clicks.push_back(Clk(base + 100 + (s * 7919) % 30'000, 5, 20 + (2 * s * 37) % 61, pmax));
        clicks.push_back(
            Clk(base + 32'768 + (s * 104'729) % 20'000, 5, 20 + (2 * s * 37 + 37) % 61, pmax));
    }
    return clicks;
}

TEST(BandAnalysisMinute, SteadyQuietClicksAreSedimentNoise) {
    TBandAnalysis a({});
    std::vector<uint8_t> out;
    const auto m = MinuteRec();
    a.AnalyseMinute(m.data(), EvenNoise(183, 10), false, out);
    EXPECT_EQ(a.Distribution().V, 0);
    EXPECT_EQ(out[18], 0);
    EXPECT_EQ(out[19], 0);
    EXPECT_EQ(out[21], a.Distribution().P);
    EXPECT_GE(out[21], 20);
    // 200 clicks or fewer: no sediment noise.
    a.AnalyseMinute(m.data(), EvenNoise(100, 10), false, out);
    EXPECT_EQ(out[21], 0);
}

TEST(BandAnalysisMinute, HighFrequencyClicksAreCountedForTheHeader) {
    TBandAnalysis a({});
    std::vector<uint8_t> out;
    const auto m = MinuteRec();
    std::vector<TMinuteClick> clicks = Spread(12, 120, 50);
    for (const TMinuteClick& c : Spread(7, 146, 50)) clicks.push_back(c);
    a.AnalyseMinute(m.data(), clicks, false, out);
    a.AnalyseMinute(m.data(), Spread(10, 130, 50), false, out); // below 11: not counted
    EXPECT_EQ(a.File().HighFreqClicks, 12);
}

TEST(BandAnalysisMinute, ClicksWithoutAPeriodAreAnalysedToo) {
    // Two-cycle clicks read 0 kHz, and the logger can report up to 255 kHz: neither has a
    // period in the table, so their fusion, absorption and cluster tails take it as 0. Ten
    // clicks at 60 kHz give band 0 enough clicks in 18..200 kHz to be analysed.
    TBandAnalysis a({});
    std::vector<TMinuteClick> clicks;
    for (int i = 0; i < 40; ++i) {
        const int32_t t = 10'000 + 15'000 * (i / 2) * (i / 2) + (i % 2) * 120;
        clicks.push_back(Clk(t, 2, i % 4 < 2 ? 0 : 255, i % 2 ? 30 : 90));
    }
    for (int i = 0; i < 10; ++i) clicks.push_back(Clk(6'000'000 + 97'000 * i, 8, 60, 50));
    std::vector<uint8_t> out;
    const auto m = MinuteRec();
    a.AnalyseMinute(m.data(), clicks, false, out);
    ASSERT_EQ(out.size(), 51u * 40);
    EXPECT_EQ(a.Table()[0].Count, 10);
    for (size_t i = 0; i < 40; i += 2) {
        // A quiet click 120 ticks after a loud one is absorbed (0 kHz) or its echo (255 kHz):
        // it joins the loud click's cluster.
        EXPECT_EQ(ClickRecord(out, i)[39], csMultiStart) << i;
        EXPECT_EQ(ClickRecord(out, i)[10], 2) << i;
        EXPECT_EQ(ClickRecord(out, i + 1)[39], 0) << i;
    }
    EXPECT_EQ(ClickRecord(out, 0)[12] >> 5, 0); // absorbed, not an echo
    EXPECT_EQ(ClickRecord(out, 2)[12] >> 5, 1); // an echo
}

TEST(BandAnalysisMinute, EnvelopeCodeOfOldFiles) {
    EXPECT_EQ(EnvelopeCode(1, 0x47, 3, 100), 0x47); // copied
    // a >= b: low 7 - a div (b + 2); high min(15, 2 Pmax div b).
    EXPECT_EQ(EnvelopeCode(0, 12, 4, 30), (7 - 2) | (15 << 4));
    EXPECT_EQ(EnvelopeCode(0, 40, 0, 3), 0 | (6 << 4));
    // a < b: low min(15, b div (a + 2) + 7).
    EXPECT_EQ(EnvelopeCode(0, 1, 9, 20), (3 + 7) | (4 << 4));
    EXPECT_EQ(EnvelopeCode(0, 0, 200, 20), 15 | (0 << 4));
}

} // namespace
} // namespace zebo
