/*
 * Finds regular pulse intervals among a band's cluster starts and frees the quieter clicks of
 * regular runs. FindPulseIntervals feeds the interval of each counted start into four slots that
 * gain hits or are replaced, then writes the band's pulse interval, hits and score from them.
 * MarkFreeClicks tallies the spacing of runs of up to 20 loud clicks in three slots and, when one
 * spacing repeats enough, lets FreeRun relabel quieter clicks as free. Both read through the
 * TBandContext and write its band entry.
 */
#include "core/detector/pulse_intervals.h"

#include "core/shell/logger_values.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zebo {

namespace {

int Period(int kHz) {
    return PeriodTable()[static_cast<size_t>(kHz & 255)];
}

struct TIntervalSlot {
    int32_t I = 0; // interval, ticks
    int h = 0;     // hits
    int64_t S = 0; // score
    int32_t T = 0; // time of the last hit
    int X = 0;     // start number of the last hit
    int G = 0;     // last gap, in starts
};

void MatchOrReplace(std::array<TIntervalSlot, 4>& slots, int32_t i, int32_t t, int n) {
    // The tolerance is about 1/256 of the interval: i = 25,600 gives tau = 95. Empty slots (I = 0)
    // never match, and the first matching slot in array order takes the hit.
    const int32_t tau = (i >> 8) - 5;
    for (TIntervalSlot& s : slots) {
        if (std::abs(s.I - i) >= tau) continue;
        ++s.h;
        // A bonus hit when the gap in start numbers repeats the previous gap and skips at least
        // one start.
        if (n - s.X > 1 && n - s.X == s.G) ++s.h;
        s.G = n - s.X;
        s.X = n;
        s.T = t;
        s.S = static_cast<int64_t>(s.h) * std::min<int32_t>(s.I, 55'000);
        return;
    }
    int64_t m = slots[0].S;
    for (const TIntervalSlot& s : slots) m = std::min(m, s.S);
    int s1 = -1;
    for (int q = 0; q < 4 && s1 < 0; ++q)
        if (slots[static_cast<size_t>(q)].h < 2 && slots[static_cast<size_t>(q)].S == m) s1 = q;
    if (s1 < 0) return; // every lowest-scoring slot holds a confirmed interval: drop this one
    int s2 = s1;
    for (int q = s1 + 1; q < 4; ++q) {
        if (slots[static_cast<size_t>(q)].S == m) {
            s2 = q;
            break;
        }
    }
    // Of s1 and the next slot sharing the lowest score, the one with the shorter interval is
    // reused.
    const int r =
        (s2 != s1 && slots[static_cast<size_t>(s2)].I < slots[static_cast<size_t>(s1)].I) ? s2 : s1;
    TIntervalSlot& s = slots[static_cast<size_t>(r)];
    s.h = 1;
    s.I = i;
    s.T = t;
    s.S = std::min<int32_t>(i, 55'000);
    s.G = 0;
    s.X = n;
}

void EmptyStaleSlots(std::array<TIntervalSlot, 4>& slots, int32_t now) {
    for (TIntervalSlot& s : slots) {
        if ((s.h == 1 && now - s.T > 1'000'000) || (s.h == 2 && now - s.T > 4'000'000)) {
            s.h = 0;
            s.I = 0;
            s.T = 0;
            s.S = 0;
        }
    }
}

} // namespace

void FindPulseIntervals(const TBandContext& b, const TSonarRules& rules) {
    std::array<TIntervalSlot, 4> slots{};
    int n = 0;
    int32_t t = 0;
    int c = 0;
    for (size_t k = 0; k + 1 < b.Size(); ++k) {
        if (b.V(k).Status != csStart) continue;
        const TClkRec2& ck = b.C(k);
        const int32_t i = ck.time - t;
        // A gap of 200,000 ticks or more restarts the reference at this start without counting it.
        if (i >= 200'000) {
            c = ck.nCyc;
            t = ck.time;
            continue;
        }
        // A start counts only more than 5,000 ticks after the last counted one and with more
        // cycles than that start's count less a share growing with the gap: c = 40, i = 16,384
        // needs nCyc above 20. Skipped starts leave t and c unchanged.
        if (i <= 5000 || ck.nCyc <= c - ((c * i) >> 15)) continue;
        c = ck.nCyc;
        t = ck.time;
        ++n;
        MatchOrReplace(slots, i, ck.time, n);
        EmptyStaleSlots(slots, ck.time);
    }

    TBandEntry& band = b.Band;
    band.StartsExamined = n;
    bool pair = false;
    for (size_t a = 0; a < 3; ++a) {
        for (size_t q = a + 1; q < 4; ++q) {
            const TIntervalSlot& x = slots[a];
            const TIntervalSlot& y = slots[q];
            // Intervals must agree within (x.I + y.I)/128: 20,000 and 20,100 differ by 100, under
            // 313, and give 20,050. A later matching pair overwrites an earlier one.
            if (x.I > 6000 && std::abs(x.I - y.I) < ((x.I + y.I) >> 7) &&
                x.h + y.h > kLiteralPairHits && PulseHitsAreEvidence(x.h + y.h, n, rules)) {
                band.PulseInterval = (x.I + y.I) >> 1;
                band.PIscore = 1;
                pair = true;
            }
        }
    }
    int H = 0;
    for (const TIntervalSlot& s : slots)
        if (s.I > 6000 && s.I < 200'000) H = std::max(H, s.h);
    if (!pair) {
        // Without a pair, the first slot in array order with hits and an interval strictly between
        // 6,000 and 200,000 sets the interval; it need not be the slot holding H.
        for (const TIntervalSlot& s : slots) {
            if (s.h >= 1 && s.I > 6000 && s.I < 200'000) {
                band.PulseInterval = s.I;
                break;
            }
        }
    }
    band.PIhits = H;
    if (H >= 4 && PulseHitsAreEvidence(H, n, rules)) {
        // Example: H = 8, n = 128 and an interval of 60,000 give 8 - 2 - 5 = 1, and 8 * 60,000 =
        // 480,000 lifts the score to at least 1.
        band.PIscore = std::max(band.PIscore, H - (n >> 6) - 5);
        const int64_t hp = static_cast<int64_t>(H) * band.PulseInterval;
        if (hp > 600'000)
            band.PIscore = std::max(band.PIscore, 2);
        else if (hp > 400'000)
            band.PIscore = std::max(band.PIscore, 1);
    }
}

namespace {

struct TRunSlot {
    int hits = 0;
    int32_t interval = 0;
};

// Frees the quieter clicks of a run k..last whose best interval slot is confirmed.
int FreeRun(const TBandContext& b, size_t k, size_t last) {
    int freed = 0;
    // e is where click k is taken to end, a quarter of Period times its cycles after its time; p
    // is its amplitude.
    int32_t e = b.C(k).time + ((Period(b.C(k).avF) * b.C(k).nCyc) >> 2);
    int p = b.C(k).Pmax;
    for (size_t j = k + 1; j <= last; ++j) {
        TClusterView& v = b.V(j);
        const TClkRec2& cj = b.C(j);
        // A click is freed only if its status is below csStart, it begins at least 150 ticks after
        // the reference's end and it is quieter than the reference; it then becomes the reference,
        // so the freed chain falls in amplitude.
        if (v.Status >= csStart || cj.time - e < 150 || cj.Pmax >= p) continue;
        if (v.Status != csFree) { // a click freed by an overlapping run counts once
            v.Status = csFree;
            ++b.Band.Nclstrs;
            ++freed;
        }
        e = cj.time + ((Period(cj.avF) * cj.nCyc) >> 2);
        p = cj.Pmax;
    }
    return freed;
}

} // namespace

int MarkFreeClicks(const TBandContext& b) {
    const size_t n = b.Size();
    int freed = 0;
    size_t k = 0;
    while (n >= 5 && k <= n - 5) {
        std::array<TRunSlot, 3> s{};
        if (k > 0) s[0].interval = b.C(k).time - b.C(k - 1).time;
        int L = b.C(k).Pmax >> 1;
        int32_t u = b.C(k).time;
        int count = 0;
        size_t last = k;
        bool ended = false;
        for (size_t l = k + 1; l < n && !ended; ++l) {
            if (b.V(l).Status <= 0) continue;
            const TClkRec2& cl = b.C(l);
            if (cl.Pmax > L) {
                // d is the gap from the last loud click less an eighth of Period times cycles;
                // gaps of 70 or less are not tallied.
                const int32_t d = cl.time - u - ((Period(cl.avF) * cl.nCyc) >> 3);
                u = cl.time;
                ++count;
                if (d > 70) {
                    const int32_t tau = d >> 5;
                    bool matched = false;
                    for (TRunSlot& r : s) {
                        if (std::abs(r.interval - d) < tau) {
                            ++r.hits;
                            matched = true;
                            break;
                        }
                    }
                    if (!matched) {
                        const size_t q = (s[0].hits <= s[1].hits && s[0].hits <= s[2].hits) ? 0
                                         : s[1].hits <= s[2].hits                           ? 1
                                                                                            : 2;
                        s[q] = {1, d};
                    }
                }
                last = l;
                if (count >= 20 || l == n - 1) {
                    ended = true;
                    break;
                }
            }
            // Every examined click, loud or not, moves the bar to a quarter of its amplitude plus
            // the bar: L = 40 and Pmax = 60 give 25.
            L = (cl.Pmax + L) >> 2;
        }
        if (!ended) break; // the minute ran out before the run ended

        const TRunSlot* best = s[1].hits >= s[0].hits ? &s[1] : &s[0];
        if (s[2].hits > best->hits) best = &s[2];
        if (best->hits > 4 && best->interval > 100) freed += FreeRun(b, k, last);
        // The next run starts one click before the run's last loud click, and always at least one
        // click on: last = k + 25 moves k to k + 24.
        k = std::max(k + 1, last - 1);
    }
    return freed;
}

} // namespace zebo
