#include "core/detector/cluster_starts.h"

#include "core/shell/logger_values.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zebo {

namespace {

// Ticks x 8 of one cycle at k kHz; 0 outside 16..199 kHz (two-cycle clicks read 0 kHz).
int Period(int kHz) {
    return PeriodTable()[static_cast<size_t>(kHz & 255)];
}

} // namespace

void MeasureBandActivity(const TBandContext& b) {
    const size_t n = b.Size();
    TBandEntry& band = b.Band;

    // Gap seconds: silences of more than half a second, the one to the minute's end included.
    int64_t gaps = 0;
    int32_t prev = 0;
    for (size_t k = 0; k < n; ++k) {
        const int32_t gap = b.C(k).time - prev;
        if (gap > 100'000) gaps += gap;
        prev = b.C(k).time;
    }
    if (b.MinuteEnd - prev > 100'000) gaps += b.MinuteEnd - prev;
    band.GapsBand = static_cast<int>(std::min<int64_t>(60, gaps / 200'000));

    // Busiest two seconds.
    int32_t boundary = 200'000;
    int count = 0;
    for (size_t k = 0; k < n; ++k) {
        if (b.C(k).time > boundary) {
            boundary += 400'000;
            count = 0;
        }
        band.Busiest2s = std::max(band.Busiest2s, ++count);
    }

    // Long clicks: many cycles for their amplitude, or very many cycles.
    for (size_t k = 0; k < n; ++k) {
        const TClkRec2& c = b.C(k);
        if (c.CycDivSPL >= 61)
            ++band.CycDivHi;
        else if (c.nCyc >= 71)
            ++band.LongClicks;
    }
    if (n >= 11) {
        const int cnt = std::max(1, band.Count);
        band.LongClickExcess = std::max(0, 256 * band.LongClicks / cnt - (1400 / cnt + 4));
    }

    // Fusion: a click of the same frequency starting as the click before ends.
    for (size_t k = 0; k + 1 < n; ++k) {
        TClkRec2& a = b.C(k);
        const TClkRec2& c = b.C(k + 1);
        if (std::abs(c.avF - a.avF) >= 8) continue;
        if ((c.time - a.time) - Period(a.avF) * a.nCyc / 8 >= 200) continue;
        band.FusedCycSum += c.nCyc;
        if (b.BandN == 0) a.nCycFused += c.nCyc;
    }
}

void MarkEchoesAndAbsorptions(const TBandContext& b) {
    const size_t n = b.Size();
    if (n == 0) return;

    // Echoes: a quieter click of similar frequency right after a click.
    for (size_t k = 0; k + 1 < n; ++k) {
        const TClkRec2& a = b.C(k);
        const TClkRec2& c = b.C(k + 1);
        if (c.Pmax < a.Pmax && c.time - a.time <= 150 &&
            std::abs(c.avF - a.avF) < std::max(a.avF, c.avF) / 4)
            b.V(k + 1).Status = csEcho;
    }

    // Absorption: a follower inside an adaptive limit, or much quieter than the running level.
    int g = 150;
    int r = 12 * b.C(0).Pmax;
    for (size_t k = 0; k + 1 < n; ++k) {
        TClusterView& vk = b.V(k);
        TClusterView& vn = b.V(k + 1);
        if (vn.Status != csSingle) continue;
        const TClkRec2& a = b.C(k);
        const TClkRec2& c = b.C(k + 1);
        const int d = c.time - a.time - Period(c.avF) * c.nCyc / 8;
        if (d < 150 || (d < g && c.Pmax < r / 4)) {
            vk.cPmax = std::max(a.Pmax, c.Pmax);
            vn.Status = csAbsorbed;
            if (d < 150) g = std::min(300, g + (150 - d));
            r = r - r / 4 + c.Pmax;
        } else {
            g = std::max(150, g - (d - 150));
            r = 12 * c.Pmax;
        }
    }
}

void FindClusterStarts(const TBandContext& b) {
    const size_t n = b.Size();
    if (n == 0) return;
    TBandEntry& band = b.Band;

    // First rule: a loud click after the tail of the click before.
    for (size_t k = 0; k < n;) {
        const int L = b.V(k).cPmax;
        const int W = L == 255 ? 2000 : L == 254 ? 400 : L / 2 + 100;
        const int32_t E = b.C(k).time + Period(b.C(k).avF) * b.C(k).nCyc / 16;
        size_t next = k + 1;
        for (size_t l = k + 1; l <= std::min(k + 100, n - 1); ++l) {
            const int32_t dt = b.C(l).time - E;
            if (dt >= 4000) break;
            TClusterView& v = b.V(l);
            if (v.Status == csSingle && dt > W && v.cPmax > L - (L * dt) / 4096 - L / 8) {
                v.Status = csStart;
                v.NinClstr = 1;
                ++band.Nclstrs;
                next = l;
                break;
            }
        }
        k = next;
    }

    // Second rule: a single click well apart from the single click before.
    bool first = true;
    int32_t prevSingle = 0;
    for (size_t k = 0; k < n; ++k) {
        TClusterView& v = b.V(k);
        if (v.Status != csSingle) continue;
        if (first || b.C(k).time - prevSingle > 800) {
            v.Status = csStart;
            v.NinClstr = 1;
            ++band.Nclstrs;
        }
        first = false;
        prevSingle = b.C(k).time;
    }

    // Third rule: a click after four much quieter ones. The scan back passes over the
    // minute's clicks, so it sees clicks of other bands, which end it when long past.
    const std::vector<TClkRec2>& all = b.Clicks;
    for (size_t m = n - 1; m >= 1; --m) {
        TClusterView& vm = b.V(m);
        if (vm.Status < csSingle || vm.Status >= csStart) continue;
        const TClkRec2& cm = b.C(m);
        int counted = 0;
        for (int x = b.Idx[m] - 1; x >= 0; --x) {
            const TClkRec2& cx = all[static_cast<size_t>(x)];
            if (b.BandN > 0 && cx.BandN != b.BandN) {
                if (cm.time - cx.time > 1000) break;
                continue;
            }
            const TClusterView& vx = cx.Clstr[static_cast<size_t>(b.View)];
            if (vx.Status >= csStart) break;
            if (2 * cx.Pmax >= cm.Pmax) break;
            if (++counted == 4) {
                vm.Status = csStart;
                vm.NinClstr = 1;
                ++band.Nclstrs;
                break;
            }
        }
    }
}

void SetPrecedingIntervals(const TBandContext& b) {
    // For each amplitude, the latest band click with that amplitude; a small max-tree over
    // reversed amplitudes gives the latest click above any threshold (0 = none; else index + 1).
    std::array<int, 257> tree{};
    auto update = [&tree](int amp, int position) {
        for (int i = 256 - amp; i <= 256; i += i & -i)
            tree[static_cast<size_t>(i)] = std::max(tree[static_cast<size_t>(i)], position);
    };
    auto latestAbove = [&tree](int amp) { // latest click with Pmax > amp
        int position = 0;
        for (int i = 255 - amp; i > 0; i -= i & -i)
            position = std::max(position, tree[static_cast<size_t>(i)]);
        return position;
    };
    for (size_t l = 0; l < b.Size(); ++l) {
        const TClkRec2& c = b.C(l);
        TClusterView& v = b.V(l);
        if (b.BandN == 0 || v.Status >= csSingle) {
            const int before = latestAbove(c.Pmax / 4);
            v.PreICI = c.time - (before > 0 ? b.C(static_cast<size_t>(before - 1)).time : 0);
        }
        update(std::clamp(c.Pmax, 0, 255), static_cast<int>(l) + 1);
    }
}

} // namespace zebo
