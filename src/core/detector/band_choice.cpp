/*
 * Chooses a minute's frequency bands from the smoothed distribution S and the kHz histogram h,
 * filling a TBandTable whose entry 0 is the fixed all-click band. ChooseBands calls the helpers in
 * a fixed order: peaks found in S get edges, are widened and recounted in h, then are thinned by
 * the noise-floor, merge, overlap and four-band rules before narrow peaks are measured and the
 * survivors are compacted. At most one entry besides 0 is imposed, and the merge, overlap and
 * four-band rules never clear it.
 */
#include "core/detector/band_choice.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

void ResetBandTable(TBandTable& table) {
    table.fill(TBandEntry{});
    table[0].Centre = 20;
    table[0].Low = 18;
    table[0].High = 200;
    table[0].Imposed = true;
}

int BandKHzByte(const TBandEntry& e) {
    // FindNarrowPeaks only sets ratios above 15, so a ratio of 0 means no narrow peak and the
    // centre is written.
    return std::clamp(e.NarrowPeakRatio >= 1 ? e.NarrowPeakKHz : e.Centre, 0, 255);
}

namespace {

size_t U(int i) {
    return static_cast<size_t>(i);
}
bool Has(const TBandEntry& e) {
    return e.Centre > 0;
}
void Clear(TBandEntry& e) {
    e = TBandEntry{};
}

// Entry c's peak grows while S rises, and its threshold is 5/8 of the peak: a peak of 80 gives 80
// - 30 = 50. Once S falls below the threshold, the next entry collects the next peak. The scan
// stops when the table is full.
void FindCandidates(const std::array<int, 256>& S, int first, TBandTable& t) {
    int c = first;
    for (int f = 21; f <= 180; ++f) {
        TBandEntry& e = t[U(c)];
        const int s = S[U(f)];
        if (s > e.Peak) {
            e.Centre = f;
            e.Peak = s;
            e.Threshold = std::max(1, s - (3 * s) / 8);
        } else if (Has(e) && s < e.Threshold) {
            if (++c >= kBandEntries) break;
            continue;
        }
        // A peak still above its threshold 16 kHz past its centre is too broad. Clearing it zeroes
        // Peak, so the same entry starts again.
        if (Has(e) && f - e.Centre >= 16) Clear(e);
    }
}

// An edge is the first kHz within 15 of the centre where S drops below the threshold. With no
// upper drop, High stays 200 and the candidate is always cleared; with no lower drop, Low stays
// 20, which clears centres of 36 kHz or more.
void FindEdges(const std::array<int, 256>& S, TBandTable& t) {
    for (int i = 1; i < kBandEntries; ++i) {
        TBandEntry& e = t[U(i)];
        if (!Has(e) || e.Imposed) continue;
        e.Low = 20;
        for (int f = e.Centre; f >= std::max(20, e.Centre - 15); --f) {
            if (S[U(f)] < e.Threshold) {
                e.Low = f;
                break;
            }
        }
        e.High = 200;
        for (int f = e.Centre; f <= std::min(200, e.Centre + 15); ++f) {
            if (S[U(f)] < e.Threshold) {
                e.High = f;
                break;
            }
        }
        if (e.High - e.Low >= 16) Clear(e);
    }
}

void Widen(TBandTable& t) {
    for (int i = 1; i < kBandEntries; ++i) {
        TBandEntry& e = t[U(i)];
        if (!Has(e) || e.Imposed) continue;
        // Each non-imposed band here is under 16 kHz wide, so it grows by half its width on each
        // side: 126..134 becomes 122..138.
        const int w = e.High - e.Low < 22 ? (e.High - e.Low) / 2 : 10;
        e.Low -= w;
        e.High += w;
    }
}

// Porpoise clicks: a peak centred at 126..141 kHz takes the whole 115..145 kHz band.
void MakePorpoiseBand(TBandTable& t) {
    // The first such entry becomes the imposed band. Each later one only stretches its edges and
    // is cleared.
    int first = 0;
    for (int i = 1; i < kBandEntries; ++i) {
        TBandEntry& e = t[U(i)];
        if (!Has(e) || e.Imposed || e.Centre < 126 || e.Centre > 141) continue;
        if (first == 0) {
            first = i;
            e.Imposed = true;
            e.Low = 115;
            e.High = 145;
        } else {
            TBandEntry& p = t[U(first)];
            p.Low = std::min(p.Low, e.Low);
            p.High = std::max(p.High, e.High);
            Clear(e);
        }
    }
}

// When two centres are under 15 kHz apart, an imposed entry removes the other. Otherwise the lower
// entry takes both edges and is recounted, but keeps its own centre.
void MergeCloseBands(const std::array<int, 256>& h, TBandTable& t) {
    for (int i = 1; i < kBandEntries; ++i) {
        for (int k = i + 1; k < kBandEntries; ++k) {
            TBandEntry& a = t[U(i)];
            TBandEntry& b = t[U(k)];
            if (!Has(a)) break;
            if (!Has(b) || std::abs(a.Centre - b.Centre) >= 15) continue;
            if (a.Imposed || b.Imposed) {
                Clear(a.Imposed ? b : a);
                continue;
            }
            a.Low = std::min(a.Low, b.Low);
            a.High = std::max(a.High, b.High);
            Clear(b);
            a.Count = CountOver(h, a.Low, a.High);
        }
    }
}

// A split moves centres and can make new overlaps, so the passes repeat until none is found. For a
// 120..140 under b 130..150, m is 135: a becomes 120..135 and b 136..150, with centres 127 and
// 143.
void SplitOverlaps(const std::array<int, 256>& h, TBandTable& t) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 1; i < kBandEntries; ++i) {
            for (int k = i + 1; k < kBandEntries; ++k) {
                TBandEntry& a = t[U(i)];
                TBandEntry& b = t[U(k)];
                if (!Has(a)) break;
                if (!Has(b)) continue;
                const bool aLower = a.Centre < b.Centre && b.Low < a.High;
                const bool bLower = b.Centre < a.Centre && a.Low < b.High;
                if (!aLower && !bLower) continue;
                changed = true;
                if (a.Imposed || b.Imposed) {
                    Clear(a.Imposed ? b : a);
                    continue;
                }
                if (aLower) {
                    const int m = (a.High + b.Low) / 2;
                    a.High = m;
                    b.Low = m + 1;
                } else {
                    const int m = (b.High + a.Low) / 2;
                    b.High = m - 1;
                    a.Low = m;
                }
                a.Count = CountOver(h, a.Low, a.High);
                b.Count = CountOver(h, b.Low, b.High);
                a.Centre = (a.Low + a.High) / 2;
                b.Centre = (b.Low + b.High) / 2;
            }
        }
    }
}

// A band that kept its centre but lost every click to its neighbours is no band; then, while
// more than four bands remain, the non-imposed band with the fewest clicks goes.
void KeepFourBands(TBandTable& t) {
    for (int i = 1; i < kBandEntries; ++i)
        if (Has(t[U(i)]) && !t[U(i)].Imposed && t[U(i)].Count <= 0) Clear(t[U(i)]);
    for (;;) {
        int n = 0;
        int smallest = 0;
        for (int i = 1; i < kBandEntries; ++i) {
            const TBandEntry& e = t[U(i)];
            if (!Has(e)) continue;
            ++n;
            if (!e.Imposed && (smallest == 0 || e.Count < t[U(smallest)].Count)) smallest = i;
        }
        if (n <= kMaxBands || smallest == 0) return;
        Clear(t[U(smallest)]);
    }
}

// Band 0 is included. A spike of h 60 and 60 with four flanks of 5 scores 1920 / 120 = 16, which
// passes 15. On equal ratios the lowest kHz wins.
void FindNarrowPeaks(const std::array<int, 256>& h, TBandTable& t) {
    for (TBandEntry& e : t) {
        if (!Has(e) || e.Count < 11) continue;
        for (int f = std::max(2, e.Low + 4); f <= std::min(252, e.High - 4); ++f) {
            const int num = 16 * (h[U(f)] + h[U(f + 1)]);
            const int den = h[U(f - 2)] + h[U(f - 1)] + h[U(f + 2)] + h[U(f + 3)] + 100;
            const int r = num / den;
            if (r > 15 && r > e.NarrowPeakRatio) {
                e.NarrowPeakRatio = r;
                e.NarrowPeakKHz = f;
            }
        }
    }
}

// The imposed band goes last; the others fill positions 1..n in table order.
int Compact(TBandTable& t) {
    int n = 0;
    int imposed = 0;
    for (int i = 1; i < kBandEntries; ++i) {
        if (!Has(t[U(i)])) continue;
        ++n;
        if (t[U(i)].Imposed) imposed = i;
    }
    // Only one entry can be imposed. Moving it to n and then filling the gaps below n from entries
    // above n leaves every band in 1..n.
    if (imposed > 0) std::swap(t[U(imposed)], t[U(n)]);
    for (int pos = 1; pos <= n; ++pos) {
        if (Has(t[U(pos)])) continue;
        for (int q = n + 1; q < kBandEntries; ++q) {
            if (!Has(t[U(q)])) continue;
            t[U(pos)] = t[U(q)];
            Clear(t[U(q)]);
            break;
        }
    }
    return n;
}

} // namespace

TBandChoice ChooseBands(const TFrequencyDistribution& d, int lower, int upper, TBandTable& t) {
    TBandChoice choice;
    ResetBandTable(t);
    // A user band takes entry 1, so candidates start at entry 2 and no porpoise band is made.
    const bool userBand = lower >= 21 && lower < upper;
    if (userBand) {
        TBandEntry& e = t[1];
        e.Low = lower;
        e.High = upper;
        e.Centre = (lower + upper) / 2;
        e.Imposed = true;
    }
    FindCandidates(d.S, userBand ? 2 : 1, t);
    FindEdges(d.S, t);
    t[0].Count = CountOver(d.h, 18, 200);
    Widen(t);
    if (!userBand) MakePorpoiseBand(t);

    for (int i = 1; i < kBandEntries; ++i) {
        TBandEntry& e = t[U(i)];
        if (!Has(e)) continue;
        e.Count = CountOver(d.h, e.Low, e.High);
        // An imposed band with fewer than 5 clicks is dropped too.
        if (e.Count < 5) Clear(e);
    }
    // A band at the bottom of the range that holds most clicks is the noise floor of band 0.
    const int all = t[0].Count;
    for (int i = 1; i < kBandEntries; ++i) {
        TBandEntry& e = t[U(i)];
        if (Has(e) && std::abs(e.Centre - t[0].Centre) <= 9 && e.Count > all - all / 4) Clear(e);
    }
    MergeCloseBands(d.h, t);
    SplitOverlaps(d.h, t);
    KeepFourBands(t);
    FindNarrowPeaks(d.h, t);

    choice.Count = Compact(t);
    // Later entries overwrite shared kHz, so the imposed band, placed last, owns them.
    for (int i = 1; i <= choice.Count; ++i) {
        const TBandEntry& e = t[U(i)];
        for (int f = std::max(0, e.Low); f <= std::min(255, e.High); ++f)
            choice.BandOfKHz[U(f)] = static_cast<uint8_t>(i);
    }
    return choice;
}

} // namespace zebo
