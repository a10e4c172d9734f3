/*
 * Builds a minute's click-frequency distribution from its click records: per-kHz and
 * per-time-slice histograms, mean amplitude, a time-variability figure, a seven-bin smoothed
 * histogram with its peak, and then valley filling of that smoothed curve in place. CountOver sums
 * any histogram over a clipped kHz range.
 */
#include "core/detector/frequency_distribution.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

int CountOver(const std::array<int, 256>& h, int low, int high) {
    int n = 0;
    // Both ends are clipped, so a range wholly outside 0..255, or one with low above high, adds
    // nothing and returns 0.
    for (int f = std::max(0, low); f <= std::min(255, high); ++f) n += h[static_cast<size_t>(f)];
    return n;
}

namespace {

void FillValleys(std::array<int, 256>& S) {
    for (int f = 21; f <= 200; ++f) {
        const int base = S[static_cast<size_t>(f)];
        if (base < 1) continue;
        int best = base;
        int q = f;
        // j runs over f-4..f+4, so S is read at 17..204, and >= lets a later equal value win.
        // Example: S[50]=10, S[51]=3, S[52]=5, S[53]=12 with nothing higher nearby puts q at 53
        // and lifts 51..52 to 10; when q stays f, lo exceeds hi and nothing is filled.
        for (int j = f - 4; j <= f + 4; ++j) {
            if (S[static_cast<size_t>(j)] >= best) {
                best = S[static_cast<size_t>(j)];
                q = j;
            }
        }
        const int lo = std::min(f, q) + 1;
        const int hi = std::max(f, q) - 1;
        for (int j = lo; j <= hi; ++j)
            if (S[static_cast<size_t>(j)] < base) S[static_cast<size_t>(j)] = base;
    }
}

} // namespace

void BuildFrequencyDistribution(const std::vector<TClkRec2>& clicks, TFrequencyDistribution& d) {
    d = TFrequencyDistribution{};
    const int64_t n = static_cast<int64_t>(clicks.size());
    if (n == 0) return;

    // Histograms and mean amplitude.
    int64_t ampSum = 0;
    for (const TClkRec2& c : clicks) {
        ++d.h[static_cast<size_t>(c.avF & 255)];
        ++d.T[static_cast<size_t>((c.time >> 16) & 255)];
        ampSum += c.Pmax;
    }
    d.A = static_cast<int>(ampSum / n);
    for (int f = 120; f <= 145; ++f) d.HighFreqClicks += d.h[static_cast<size_t>(f)];

    // Time variability: only steps into a slice that holds clicks count.
    int64_t var = 0;
    for (size_t s = 0; s + 1 < d.T.size(); ++s)
        if (d.T[s + 1] >= 1) var += std::abs(d.T[s + 1] - d.T[s]);
    // Example: 5 clicks all in slice 1 give var = |5-0| = 5, since the step into empty slice 2 is
    // skipped, and V = 64*5/5 = 64.
    d.V = static_cast<int>(64 * var / n);

    // Smoothing over seven kHz; the peak is the first largest value in 18..170.
    for (int f = 18; f <= 200; ++f) {
        int sum = 0;
        for (int j = f - 3; j <= f + 3; ++j) sum += d.h[static_cast<size_t>(j)];
        d.S[static_cast<size_t>(f)] = sum / 2;
    }
    int best = 0;
    // Stays 20 when every smoothed value in 18..170 is 0.
    d.P = 20;
    for (int f = 18; f <= 170; ++f) {
        if (d.S[static_cast<size_t>(f)] > best) {
            best = d.S[static_cast<size_t>(f)];
            d.P = f;
        }
    }

    FillValleys(d.S);
}

} // namespace zebo
