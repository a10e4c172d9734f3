#include "core/encounters/vov1_features.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zebo {
namespace {

constexpr int kFirstKHz = 20; // the kHz walks start here
constexpr int kCellsInMinute = 183;
constexpr int kTimeMapMinutes = 9; // minute slots that the density of low-frequency clicks uses

// Half to even, as the default rounding mode does.
int64_t RoundHalfEven(double x) {
    return static_cast<int64_t>(std::nearbyint(x));
}

struct TKHzPoints {
    int q12 = 0, med = 0, q87 = 0, mode = 0;
};

// Walking up from 20 kHz, a point is the bin where the running sum of weights first exceeds
// 1/8, 1/2 or 7/8 of the total weight of the walked bins; the mode is the lowest bin of highest
// weight. An empty histogram gives 0 for all four.
TKHzPoints WalkKHz(const std::array<int64_t, 256>& hist) {
    TKHzPoints p;
    int64_t total = 0;
    for (int k = kFirstKHz; k < 256; ++k) total += hist[k];
    if (total <= 0) return p;
    bool q12Found = false, medFound = false, q87Found = false;
    int64_t running = 0;
    int64_t modeWeight = 0;
    for (int k = kFirstKHz; k < 256; ++k) {
        running += hist[k];
        // Exact fractions: running > total/8 is 8 * running > total, and so on.
        if (!q12Found && 8 * running > total) q12Found = true, p.q12 = k;
        if (!medFound && 2 * running > total) medFound = true, p.med = k;
        if (!q87Found && 8 * running > 7 * total) q87Found = true, p.q87 = k;
        if (hist[k] > modeWeight) modeWeight = hist[k], p.mode = k;
    }
    return p;
}

// A term that may be positive or negative: positive adds to P, negative adds its size to N.
void AddSigned(TVov1Score& s, int term) {
    if (term > 0)
        s.P += term;
    else
        s.N -= term;
}

int ClickCountTerm(int n) {
    if (n == 5) return -50;
    if (n < 10) return n - 13;
    if (n == 10) return -3;
    if (n < 15) return -2;
    if (n < 20) return -1;
    return n / 32;
}

int NcycTerm(int avNcyc) {
    if (avNcyc >= 51) return -10;
    if (avNcyc >= 41) return -4;
    if (avNcyc >= 36) return -1;
    if (avNcyc >= 31) return 0;
    if (avNcyc >= 11) return 2;
    if (avNcyc >= 9) return 1;
    return 0;
}

int MaxPkSumTerm(int64_t sum) {
    if (sum < 150) return -2;
    if (sum < 300) return -1;
    if (sum < 401) return 0;
    return 1;
}

} // namespace

TVov1Features Vov1Features(const TVov1Sums& sums) {
    TVov1Features f;
    f.Clicks = sums.Clicks;
    f.Trains = sums.Trains;
    f.PositiveMinutes = sums.PositiveMinutes;
    f.MaxPkSum = sums.MaxPkSum;

    // Points of the MaxPk-weighted kHz histograms of the ZB3 and of the ZB1 clicks.
    const TKHzPoints zb3 = WalkKHz(sums.WeightedKHzHist);
    f.q12 = zb3.q12;
    f.med = zb3.med;
    f.q87 = zb3.q87;
    f.mode = zb3.mode;
    const TKHzPoints zb1 = WalkKHz(sums.RawWeightedKHzHist);
    f.RawMedian = zb1.med;
    f.RawMode = zb1.mode;

    // Means per click.
    if (sums.Clicks > 0) {
        f.avNcyc = static_cast<int>(sums.NcycSum / sums.Clicks);
        f.avSPL = static_cast<int>(sums.MaxPkSum / sums.Clicks);
        f.avFmin = static_cast<int>(sums.FminSum / sums.Clicks);
    }

    // Click rate from the mean interval (200,000 ticks a second). Without intervals, or
    // with a mean of 0, there is no rate: 0, marked unknown.
    if (sums.IntervalCount > 0) {
        const int64_t mean = sums.IntervalSum / sums.IntervalCount;
        if (mean > 0) {
            f.ClickRate = static_cast<int>(200000 / mean);
            f.ClickRateKnown = true;
        }
    }

    // Rate from the median interval bucket k (64 ticks each), at the bucket's middle. Bucket 0
    // (intervals under 64 ticks) is taken as bucket 1, so that the rate stays positive. An empty
    // interval histogram gives no rate: 0, marked unknown.
    int64_t intervals = 0;
    for (const int64_t n : sums.IntervalHist) intervals += n;
    if (intervals > 0) {
        int k = 0;
        for (int64_t running = 0; k < kVov1IntervalBuckets - 1; ++k) {
            running += sums.IntervalHist[k];
            if (2 * running > intervals) break;
        }
        f.MedianIntervalRate = static_cast<int>(RoundHalfEven(3125.0 / std::max(k - 0.5, 0.5)));
        f.MedianIntervalRateKnown = true;
    }

    // Coincidence of low-frequency ZB1 clicks with cells marked by ZB3 clicks, against what the
    // low-frequency clicks would hit by chance.
    const int s = std::min(sums.EncounterMinutes, kTimeMapMinutes);
    double e = 1.0;
    if (s > 0) {
        e = static_cast<double>(sums.LowFrequencyClicks) * sums.MarkedCells /
                (static_cast<double>(s) * kCellsInMinute) +
            1.0;
    }
    f.z = static_cast<int>(RoundHalfEven(8.0 * sums.Coincident / e));

    if (sums.EncounterMinutes > 0) {
        f.LostPerMinute =
            kCellsInMinute - static_cast<int>(sums.RecordedTime / sums.EncounterMinutes);
    }
    return f;
}

TVov1Score Vov1Decide(const TVov1Features& f) {
    TVov1Score s;

    // Spectrum: a narrow band centred on 128..138 kHz.
    if (f.q12 < 127 || f.q87 >= 143 || f.med < 128 || f.med >= 139) ++s.N;
    if (s.N == 0 && f.q87 - f.q12 < 3) ++s.P;
    const int e = std::abs(f.med - f.mode);
    if (e >= 7)
        s.N += 2;
    else if (e >= 2)
        s.N += 1;
    if (f.avFmin < 120) ++s.N;
    if (f.q12 < 112) ++s.N;
    if (f.q87 >= 151) ++s.N;

    // Rates: a rate without intervals counts neither as fast nor as slow.
    if (f.MedianIntervalRateKnown && f.MedianIntervalRate >= 201) ++s.N;
    if ((f.MedianIntervalRateKnown && f.MedianIntervalRate < 6) ||
        (f.ClickRateKnown && f.ClickRate < 6))
        ++s.N;

    // Clicks, their cycles and their amplitude.
    AddSigned(s, ClickCountTerm(f.Clicks));
    AddSigned(s, NcycTerm(f.avNcyc));
    AddSigned(s, MaxPkSumTerm(f.MaxPkSum));
    s.P += std::max(0, f.avSPL - 16) / 8;

    // Low-frequency clicks that coincide with the encounter's clicks.
    if (f.z >= 16)
        s.N += f.z / 16;
    else if (f.z >= 8)
        s.N += 1;

    if (f.Trains >= 3) s.P += std::max(1, f.Trains / 8);
    if (f.PositiveMinutes >= 2) s.P += f.PositiveMinutes;
    if (f.LostPerMinute >= 1) s.N += std::min(20, f.LostPerMinute / 8);

    s.Score = std::clamp(s.P + 9 - s.N, 0, 255);
    return s;
}

} // namespace zebo
