// The mended sonar rules against the literal ones: a long regular porpoise-like train must not
// collect sonar evidence by its length alone, while an exact-interval sonar of long clicks keeps
// every piece of evidence it had; and generation 2 envelope codes are read on the 4-bit scales.

#include "detector_test_support.h"
#include "finder_test_support.h"

#include "core/datafiles/envelope_code.h"
#include "core/detector/species_decision.h"
#include "core/detector/species_scores.h"
#include "core/detector/zb2_records.h"
#include "core/sdcard/click_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zebo {
namespace {

using test::Clk;

constexpr TSonarRules kLiteral{true};
constexpr TSonarRules kMended{false};

std::array<uint8_t, 10> MinuteRec() {
    std::array<uint8_t, 10> m{};
    m[4] = 40; // angle
    m[9] = 254;
    return m;
}

// 300 clicks at 60 ms, each interval within +-3 % (a fixed pseudo-random walk), 130 +- 2 kHz,
// 12 cycles, moderate amplitudes: a porpoise passing close to the logger.
std::vector<TMinuteClick> PorpoiseTrain() {
    std::vector<TMinuteClick> clicks;
    uint32_t x = 12345;
    auto next = [&x](int span) {
        x = x * 1103515245u + 12345u;
        return static_cast<int>((x >> 16) % static_cast<uint32_t>(2 * span + 1)) - span;
    };
    int32_t t = 100'000;
    for (int i = 0; i < 300; ++i) {
        clicks.push_back(Clk(t, 12, 130 + next(2), 60 + next(20)));
        t += 12'000 + 12'000 * next(30) / 1000;
    }
    return clicks;
}

// A boat's echosounder: 50 kHz pings of 60 cycles, exactly every 100 ms.
std::vector<TMinuteClick> SonarPings() {
    std::vector<TMinuteClick> clicks;
    for (int i = 1; i <= 500; ++i) clicks.push_back(Clk(20'000 * i, 60, 50, 90));
    return clicks;
}

struct TEvidence {
    int PIscore = 0;     // band 0's pulse-interval score
    int SonarCount0 = 0; // minute byte 17
};

TEvidence Analyse(const std::vector<TMinuteClick>& clicks, const TSonarRules& rules) {
    TBandAnalysisSettings s;
    s.Rules = rules;
    TBandAnalysis a(s);
    std::vector<uint8_t> out;
    const auto m = MinuteRec();
    a.AnalyseMinute(m.data(), clicks, false, out);
    return {a.Table()[0].PIscore, DecodeZB2MinuteRec(out.data()).SonarCount[0]};
}

TEST(SonarRules, PulseIntervalEvidenceNeedsMostStartsToRepeatTheInterval) {
    const TEvidence porpoiseLiteral = Analyse(PorpoiseTrain(), kLiteral);
    const TEvidence porpoiseMended = Analyse(PorpoiseTrain(), kMended);
    // The literal rule counts chance coincidences of a long regular train as sonar.
    EXPECT_GT(porpoiseLiteral.PIscore, 0);
    EXPECT_GT(porpoiseLiteral.SonarCount0, 0);
    EXPECT_EQ(porpoiseMended.PIscore, 0);
    EXPECT_EQ(porpoiseMended.SonarCount0, 0);

    const TEvidence sonarLiteral = Analyse(SonarPings(), kLiteral);
    const TEvidence sonarMended = Analyse(SonarPings(), kMended);
    EXPECT_GT(sonarMended.PIscore, 1);
    EXPECT_EQ(sonarMended.PIscore, sonarLiteral.PIscore);
    EXPECT_EQ(sonarMended.SonarCount0, sonarLiteral.SonarCount0);
}

// Train features as the finder leaves them for a porpoise-like train of 300 weak clicks (many
// cycles for their amplitude, regular intervals now and then) and for a sonar of long pings.
TC2rec PorpoiseFeatures() {
    TC2rec t;
    t.Ended = true;
    t.Act = t.Nin = 300;
    t.Qclass = 3;
    t.PRF = 17; // 60 ms
    t.sentFmodeF = t.allFmodeF = t.tavF = 132;
    t.NcycSum = 12 * 300;
    t.CycDvHiCount = 40;
    t.MaxCycDvSum = 50 * 300;
    t.MaxNici = 12;
    t.Max2ici = 20;
    t.ICIseqTot = 30;
    t.IntervalRange = 900;
    return t;
}

TC2rec SonarFeatures() {
    TC2rec t = PorpoiseFeatures();
    t.sentFmodeF = t.allFmodeF = t.tavF = 50;
    t.PRF = 10;
    t.NcycSum = 60 * 300;
    t.MaxNici = 290;
    t.Max2ici = 295;
    t.ICIseqTot = 298;
    return t;
}

int SonarScoreWith(const TC2rec& t, const TSonarRules& rules) {
    TFinderMinute m;
    m.Rules = rules;
    return SonarScoreOf(t, m, 0);
}

TEST(SonarRules, CycleAndRegularIntervalPointsGoToLongClicksAndExactIntervalsOnly) {
    // Literal: two cycles-per-amplitude points and two regular-interval points.
    EXPECT_EQ(SonarScoreWith(PorpoiseFeatures(), kLiteral), 4);
    EXPECT_EQ(SonarScoreWith(PorpoiseFeatures(), kMended), 0);
    // The sonar keeps them, and its long clicks give one point more.
    EXPECT_EQ(SonarScoreWith(SonarFeatures(), kMended), 5);
    EXPECT_EQ(SonarScoreWith(SonarFeatures(), kLiteral), 5);

    // The regular-interval limits grow with the train: a short train keeps the literal ones.
    const TRegularIntervalLimits shortTrain = RegularIntervalLimits(12, kMended);
    EXPECT_EQ(shortTrain.MaxNici, 3);
    EXPECT_EQ(shortTrain.Max2ici, 6);
    EXPECT_EQ(shortTrain.ICIseqTot, 7);
    EXPECT_EQ(shortTrain.ICIseqTotSlow, 6);
    const TRegularIntervalLimits longTrain = RegularIntervalLimits(300, kMended);
    EXPECT_EQ(longTrain.MaxNici, 75);
    EXPECT_EQ(longTrain.Max2ici, 150);
    EXPECT_EQ(longTrain.ICIseqTot, 150);
    EXPECT_EQ(longTrain.ICIseqTotSlow, 150);
}

TEST(SonarRules, TheSonarFrequencyMemoryTakesOnlyTrainsWithSonarPoints) {
    for (const bool literal : {true, false}) {
        TFinderMinute m;
        m.Rules.Literal = literal;
        m.Index = 5;
        TSpeciesMemory mem;
        mem.SonarPossKHZ = 130; // a good sonar at the porpoise's kHz two minutes ago
        mem.PrevSonarMin = 3;
        TC2rec t = PorpoiseFeatures();
        t.SonarScore = 0;
        t.HFscore = 1;
        t.NBSum = 10;
        TSpeciesRun run;
        DecideSpecies(t, m, 0, TSpeciesMinuteSums{}, mem, run, false);
        EXPECT_EQ(t.SpClass, literal ? spSonarRisk : spNBHF) << literal;
    }
}

// Raw envelope samples A and B and the amplitude, converted by the upload for generation 0 and
// for generation 2: read on the 4-bit scale, the generation 2 code says what the generation 0
// code says (which sample is larger, and by about how much), where the literal split of its byte
// does not.
TEST(SonarRules, GenerationTwoEnvelopeCodesAreReadOnTheFourBitScales) {
    int pairs = 0, near = 0, sameSide = 0, literalNear = 0, peakNear = 0;
    for (int a = 10; a < 256; a += 3) {
        for (int b = 10; b < 256; b += 3) {
            if (std::abs(a - b) < std::max(a, b) / 4) continue;
            const int amp = std::min(255, 2 * std::max(a, b));
            uint8_t raw[10] = {0,
                               0,
                               100,
                               11,
                               3,
                               40,
                               10,
                               static_cast<uint8_t>(amp),
                               static_cast<uint8_t>(a),
                               static_cast<uint8_t>(b)};
            uint8_t gen0[10]{}, gen2[10]{};
            ConvertRawClick(raw, 0, 0, gen0);
            ConvertRawClick(raw, 0, 2, gen2);
            const int slope0 = gen0[8] & 15;
            const TEnvelopeHalves mended = EnvelopeHalves(gen2[8], 2, kMended);
            const TEnvelopeHalves literal = EnvelopeHalves(gen2[8], 2, kLiteral);
            ++pairs;
            near += std::abs(mended.Slope5 - slope0) <= 1;
            sameSide += (mended.Slope5 >= 7) == (slope0 >= 7);
            literalNear += std::abs(literal.Slope5 - slope0) <= 1;
            peakNear += std::abs(mended.SlopeMax - std::min(gen0[8] >> 4, 10)) <= 1;
        }
    }
    ASSERT_GT(pairs, 3000);
    EXPECT_GT(near, pairs * 95 / 100);
    EXPECT_GT(sameSide, pairs * 99 / 100);
    EXPECT_LT(literalNear, pairs / 2);
    EXPECT_GT(peakNear, pairs * 80 / 100);
    // Generations 0 and 1 keep their byte.
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(EnvelopeAs4BitCode(static_cast<uint8_t>(b), 0), b);
        EXPECT_EQ(EnvelopeAs4BitCode(static_cast<uint8_t>(b), 1), b);
    }
}

} // namespace
} // namespace zebo
