#pragma once

// The minute buffer of the train finder and the values of the minute that the passes, the
// tracking, the minute checks and the classes read.

#include "core/detector/sonar_rules.h"
#include "core/detector/tda_click.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zebo {

inline constexpr int kZB2RecBytes = 40;
inline constexpr int kFinderBands = 5; // band 0 and bands 1..4

struct TFinderMinute {
    // The whole ZB2 minute block, its first 40 bytes the minute record. It only grows, so a
    // file is read without allocating per minute.
    std::vector<uint8_t> Buf;
    int32_t BlockLen = 0;
    int32_t N = 0;            // click records in the block
    int64_t Index = 0;        // from 1
    int64_t Number = 0;       // minute number (first logged minute + index - 1)
    int BandCount = 0;        // b: minute byte 0, at most 4 (0 with SuppressBanding)
    int LastClkTimeInMin = 0; // byte 6: 0 = the whole minute
    int SedKHZ = 0;           // byte 21: sediment-transport noise, 0 = none
    std::array<int, kFinderBands> BandKHz{};
    std::array<int, kFinderBands> bSonRisk{}; // band 0 with the sonar start list's one added
    std::array<int, kFinderBands> GapsBand{};
    std::array<int, kFinderBands> bandNclstrs{};
    std::array<int, kFinderBands> ICIseqNband{}; // the interval-sequence analysis fills it
    std::array<int, kFinderBands> bandQratio{};
    int MnSonarRisk = 0; // the largest bSonRisk
    int MnClstrsPerSec =
        0; // 3 x band 0's clusters / the logged part of the minute (units of 65,536 ticks)

    // Clicks of the minute's trains by Q class 0..3.
    std::array<int64_t, 4> ClicksByQ{};

    // The search of the minute.
    int Band = 0;      // band being searched
    int Pass = 0;      // P, counted over the minute
    int PassLimit = 1; // L
    int LocalPass = 0; // p, counted within the band
    int HiThisPass = 0;
    bool WeakBand0 = false;
    // The last click time of the previous minute, in units of 65,536 ticks.
    int PrevLastClkHigh = 0;

    // Of the whole file: the sonar rules in force and the logger's hardware generation (which
    // envelope code its clicks carry).
    TSonarRules Rules;
    int HardwareGeneration = 0;
    // The envelope halves of every byte 8 value under these two.
    std::array<TEnvelopeHalves, 256> EnvelopeOf = EnvelopeTable(TSonarRules{true}, 0);
    void SetFileRules(const TSonarRules& rules, int hardwareGeneration) {
        Rules = rules;
        HardwareGeneration = hardwareGeneration;
        EnvelopeOf = EnvelopeTable(rules, hardwareGeneration);
    }

    uint8_t* Rec(int32_t posn) { return Buf.data() + posn; }
    const uint8_t* Rec(int32_t posn) const { return Buf.data() + posn; }
    int32_t TimeAt(int32_t posn) const { return RecordTime(Buf.data(), posn); }
    // Byte position of click record i (0-based).
    static int32_t ClickPosn(int32_t i) { return (i + 1) * kZB2RecBytes; }
};

// Sets the band values from the minute record in the buffer (after the interval-sequence
// analysis, which reads the previous minute's cluster counts).
void ReadMinuteBandValues(TFinderMinute& m, bool suppressBanding, bool sonarStartHere);

} // namespace zebo
