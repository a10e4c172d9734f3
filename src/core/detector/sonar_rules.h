#pragma once

// The sonar rules of the detector, literal and mended, in one place.
//
// Several sonar rules count regularity or long-click evidence as absolute numbers: a regular
// porpoise train of a few hundred clicks collects them by chance and was classed sonar. The
// mended rules keep each rule's purpose with the smallest change of its threshold's form:
//
//   pulse-interval evidence of a band   the hits must also be more than half of the band's
//                                       counted cluster starts (a sonar's pings repeat one
//                                       interval, a porpoise's intervals only now and then)
//   cycles-per-amplitude points         only for trains of long clicks (cycles a click above
//                                       kLongClickCycles)
//   regular-interval counts of a train  thresholds grow with the train's clicks
//   sonar frequency memory              an unclassed train near a recent good sonar's kHz is a
//                                       sonar risk only when its own sonar score is 1 or more
//   envelope byte of generation 2       the 5 + 3 bit code is read on the 4-bit scales the
//                                       rules' constants were written for
//
// `TSonarRules::Literal` (the LiteralSonarRules box) restores every literal threshold, for
// comparison with files made before the mends. The ZB3 header records which set made a file.

#include "core/datafiles/envelope_code.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zebo {

struct TSonarRules {
    bool Literal = false;
};

// Literal thresholds.
inline constexpr int kLiteralPairHits = 8;          // pulse-interval pair: h(a) + h(b) > 8
inline constexpr int kLiteralCycDvHiCount = 2;      // CycDvHiCount > 2
inline constexpr int kLiteralMaxCycDvPerClick = 45; // MaxCycDvSum div Act > 45
inline constexpr int kLiteralMaxNici = 3;           // MaxNici > 3
inline constexpr int kLiteralMax2ici = 6;           // Max2ici > 6
inline constexpr int kLiteralICIseqTot = 7;         // ICIseqTot > 7
inline constexpr int kLiteralICIseqTotSlow = 6;     // PRF < 25 and ICIseqTot > 6
// Mended: a train of long clicks has more than this many cycles a click on average (sonar
// pings have tens to hundreds; porpoise clicks as logged about 5 to 20).
inline constexpr int kLongClickCycles = 20;

// ZB2 and ZB3 header byte 322: the rule set that made the file (0 literal, also every file made
// before the mends; 1 mended; 2 in a ZB3 file whose trains were found with the other set than
// the kept ZB2 file's bands).
inline constexpr int kRuleSetByte = 322;
inline constexpr uint8_t kLiteralRuleSet = 0;
inline constexpr uint8_t kMendedRuleSet = 1;
inline constexpr uint8_t kMixedRuleSet = 2;
inline uint8_t RuleSetCode(const TSonarRules& r) {
    return r.Literal ? kLiteralRuleSet : kMendedRuleSet;
}

// Pulse intervals: `hits` of an interval among `starts` counted cluster starts are sonar
// evidence.
inline bool PulseHitsAreEvidence(int hits, int starts, const TSonarRules& r) {
    return r.Literal || 2 * hits > starts;
}

// Cycles-per-amplitude sonar points apply to a train with these cycles and clicks.
inline bool CycPerAmplitudePointsApply(int64_t ncycSum, int64_t act, const TSonarRules& r) {
    return r.Literal || (act > 0 && ncycSum / act > kLongClickCycles);
}

struct TRegularIntervalLimits {
    int64_t MaxNici = kLiteralMaxNici;
    int64_t Max2ici = kLiteralMax2ici;
    int64_t ICIseqTot = kLiteralICIseqTot;
    int64_t ICIseqTotSlow = kLiteralICIseqTotSlow;
};

// The limits the regular-interval counts of a train of `act` clicks must exceed.
inline TRegularIntervalLimits RegularIntervalLimits(int64_t act, const TSonarRules& r) {
    TRegularIntervalLimits l;
    if (r.Literal) return l;
    const auto atLeast = [](int64_t a, int64_t b) { return a > b ? a : b; };
    l.MaxNici = atLeast(kLiteralMaxNici, act / 4);
    l.Max2ici = atLeast(kLiteralMax2ici, act / 2);
    l.ICIseqTot = atLeast(kLiteralICIseqTot, act / 2);
    l.ICIseqTotSlow = atLeast(kLiteralICIseqTotSlow, act / 2);
    return l;
}

// The sonar frequency memory makes an unclassed train with this sonar score a sonar risk. A
// train of score 1 or more leaves the sonar decision as sonar or sonar risk whenever it lies
// within 10 kHz of the remembered sonar, so mended the memory adds nothing of its own: an
// unclassed train is never made a sonar risk by its kHz alone.
inline bool SonarMemoryApplies(int sonarScore, const TSonarRules& r) {
    return r.Literal || sonarScore >= 1;
}

// The envelope byte as the detector's rules read it: the slope code (low 4 bits) and the peak
// code (high 4 bits); literal, the byte is split as it stands whatever the logger's generation.
struct TEnvelopeHalves {
    int Slope5 = 0;
    int SlopeMax = 0;
};
inline TEnvelopeHalves EnvelopeHalves(uint8_t byte8, int hardwareGeneration, const TSonarRules& r) {
    const int code = r.Literal ? byte8 : EnvelopeAs4BitCode(byte8, hardwareGeneration);
    return {code & 15, code >> 4};
}
inline std::array<TEnvelopeHalves, 256> EnvelopeTable(const TSonarRules& r,
                                                      int hardwareGeneration) {
    std::array<TEnvelopeHalves, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] =
            EnvelopeHalves(static_cast<uint8_t>(b), hardwareGeneration, r);
    return t;
}

} // namespace zebo
