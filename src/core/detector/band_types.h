#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zebo {

// Working state of the band analysis of one minute: the clicks as the analysis holds them,
// their two cluster views (band 0 and the click's own band), and the band table.

// Click status in a cluster view.
inline constexpr int csEcho = -1;      // echo of the click before
inline constexpr int csAbsorbed = 0;   // absorbed into the click before
inline constexpr int csSingle = 1;     // every click starts here
inline constexpr int csFree = 2;       // regular click that starts no cluster
inline constexpr int csStart = 3;      // cluster start
inline constexpr int csMultiStart = 4; // start of a cluster of two or more clicks

inline constexpr int kBandEntries = 17; // band table entries 0..16
inline constexpr int kMaxBands = 4;     // bands besides band 0 in a minute
inline constexpr int kAmpPlaces = 12;   // cluster amplitude list
inline constexpr int32_t kMinuteTicks = 12'000'000;

// Views: 0 is band 0 (all clicks), 1 the click's own band.
inline constexpr int kView0 = 0;
inline constexpr int kOwnView = 1;

struct TClusterView {
    int NinClstr = 0; // clicks in the cluster this click heads; 0 when it heads none
    int32_t EndTime = 0;
    int UPsteps = 0;
    int cFusedClks = 0;
    int MxCycDvSPL = 0;
    int cF120p = 0;
    int cF105m = 0;
    int Fmin = 0;
    int Fmax = 0;
    int LastKHz = 0;
    int cPkSum = 0;
    int PreICI = 0; // ticks
    int Pmin = 0;
    int MaxNcyc = 0;
    int cPmax = 0;
    std::array<int, kAmpPlaces + 1> Amps{}; // places 1..12; place 0 unused
    int Status = csSingle;
};

struct TClkRec2 {
    int32_t time = 1; // click start, at least 1
    int nCyc = 0;
    int nCycFused = 0;
    int BW = 0;
    int avF = 0;
    int endF = 0;
    int Pmax = 0;
    int NcycMax = 0;
    int Envelope = 0;
    int BandN = 0;
    int BandKhz = 0;
    int CycDivSPL = 0;
    std::array<TClusterView, 2> Clstr;
};

struct TBandEntry {
    int Centre = 0; // kHz; 0 = empty entry
    int Peak = 0;
    int Threshold = 0;
    int Low = 0;
    int High = 0;
    int Count = 0;
    int64_t AmpSum = 0;
    int Busiest2s = 0;
    int CycDivHi = 0;   // clicks with CycDivSPL >= 61
    int LongClicks = 0; // CycDivSPL < 61 and nCyc >= 71
    int64_t CycleMeasure = 0;
    int StartsExamined = 0;
    int NarrowPeakRatio = 0;
    int NarrowPeakKHz = 0;
    int PIscore = 0;
    int PIhits = 0;
    int PulseInterval = 0;
    int LongClickExcess = 0;
    int SonarCount = 0;
    int64_t FusedCycSum = 0;
    bool Imposed = false;
    int Nclstrs = 0; // bandNclstrs
    int GapsBand = 0;
};

// Entry 0 is band 0 (all clicks): centre 20, edges 18..200, imposed; the others empty.
using TBandTable = std::array<TBandEntry, kBandEntries>;
void ResetBandTable(TBandTable& table);

// The clicks of one band being analysed: indices into the minute's clicks, in time order.
struct TBandContext {
    std::vector<TClkRec2>& Clicks;
    const std::vector<int>& Idx;
    TBandEntry& Band;
    int BandN = 0; // 0..4
    int View = kView0;
    int32_t MinuteEnd = kMinuteTicks; // the last click's time when the minute was cut short

    TClkRec2& C(std::size_t k) const { return Clicks[static_cast<std::size_t>(Idx[k])]; }
    TClusterView& V(std::size_t k) const { return C(k).Clstr[static_cast<std::size_t>(View)]; }
    std::size_t Size() const { return Idx.size(); }
};

} // namespace zebo
