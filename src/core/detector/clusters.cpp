/*
 * Groups a band's clicks, in one cluster view, into clusters. Each click whose status is csFree or
 * higher heads a cluster, and it takes in the following lower-status clicks through TakeIn. A
 * cluster is only marked csMultiStart and given UPsteps once the next head is found, so the
 * minute's last cluster keeps its status. LimitClusterStarts then demotes quiet heads in crowded
 * time slices.
 */
#include "core/detector/clusters.h"

#include <algorithm>
#include <array>

namespace zebo {

namespace {

void OpenCluster(TClusterView& v, const TClkRec2& g) {
    v.NinClstr = 1;
    v.Fmin = v.Fmax = v.LastKHz = g.avF;
    v.cF120p = (g.avF >= 121 && g.avF < 155) ? 1 : 0;
    v.cF105m = g.avF < 105 ? 1 : 0;
    v.MxCycDvSPL = g.CycDivSPL;
    v.cPkSum = v.Pmin = v.cPmax = g.Pmax;
    v.Amps.fill(0);
    v.Amps[1] = g.Pmax;
    v.MaxNcyc = g.nCyc;
    v.EndTime = 0;
}

void TakeIn(TClusterView& v, const TClkRec2& f, int fStatus) {
    const int c = ++v.NinClstr;
    v.EndTime = f.time;
    v.LastKHz = f.avF;
    v.cPkSum += f.Pmax;
    // Members past 12 cycle through places 7..12: member 13 goes to 8 and member 18 to 7.
    v.Amps[static_cast<size_t>(c <= kAmpPlaces ? c : c % 6 + 7)] = f.Pmax;
    v.MxCycDvSPL = std::max(v.MxCycDvSPL, f.CycDivSPL);
    v.MaxNcyc = std::max(v.MaxNcyc, f.nCyc);
    v.cPmax = std::max(v.cPmax, f.Pmax);
    v.Fmax = std::max(v.Fmax, f.avF);
    v.Pmin = std::min(v.Pmin, f.Pmax);
    v.Fmin = std::min(v.Fmin, f.avF);
    if (fStatus == csEcho) ++v.cFusedClks;
    if (f.avF >= 121 && f.avF < 155) ++v.cF120p;
    if (f.avF < 105) ++v.cF105m;
}

// Counts, walking back over the cluster's clicks (g + 1 .. last), the clicks more than 3
// louder than the last one counted; the first examined always counts.
int UpSteps(const TBandContext& b, size_t g, size_t last) {
    int steps = 0;
    int level = 0;
    // The level moves only when a click counts. Walking back over 50, 52, 60, 58, 70 counts 50, 60
    // and 70, which gives 3.
    for (size_t x = last; x > g; --x) {
        const int p = b.C(x).Pmax;
        if (steps == 0 || p > level + 3) {
            ++steps;
            level = p;
        }
    }
    return steps;
}

} // namespace

void FormClusters(const TBandContext& b) {
    const size_t n = b.Size();
    size_t k = 0;
    while (k < n && b.V(k).Status < csFree) ++k;
    while (k < n) {
        const size_t g = k;
        TClusterView& v = b.V(g);
        OpenCluster(v, b.C(g));
        size_t f = g + 1;
        for (; f < n && b.V(f).Status < csFree; ++f) TakeIn(v, b.C(f), b.V(f).Status);
        if (f < n) { // the next cluster starts: this one is complete
            if (v.NinClstr >= 2) v.Status = csMultiStart;
            if (v.NinClstr >= 3) v.UPsteps = UpSteps(b, g, f - 1);
        }
        k = f;
    }
}

// Each slice covers 2^18 ticks. Its level is the Pmax, not below 5, at which the count of heads
// from 255 down reaches maxInSlice, and heads quieter than that level revert to csSingle. Heads
// equal to the level stay, and a slice that never reaches the limit keeps all its heads.
void LimitClusterStarts(const TBandContext& b, int maxInBand, int maxInSlice) {
    if (b.Band.Nclstrs <= maxInBand) return;
    constexpr int kSlices = 47;
    std::array<std::array<int, 256>, kSlices> counts{};
    for (size_t k = 0; k < b.Size(); ++k) {
        if (b.V(k).Status < csFree) continue;
        const size_t s = static_cast<size_t>(std::min(kSlices - 1, b.C(k).time >> 18));
        ++counts[s][static_cast<size_t>(std::clamp(b.C(k).Pmax, 0, 255))];
    }
    std::array<int, kSlices> level{};
    for (size_t s = 0; s < kSlices; ++s) {
        int sum = 0;
        for (int p = 255; p >= 5; --p) {
            sum += counts[s][static_cast<size_t>(p)];
            if (sum >= maxInSlice) {
                level[s] = p;
                break;
            }
        }
    }
    for (size_t k = 0; k < b.Size(); ++k) {
        TClusterView& v = b.V(k);
        if (v.Status < csFree) continue;
        const size_t s = static_cast<size_t>(std::min(kSlices - 1, b.C(k).time >> 18));
        if (level[s] > 0 && b.C(k).Pmax < level[s]) v.Status = csSingle;
    }
}

} // namespace zebo
