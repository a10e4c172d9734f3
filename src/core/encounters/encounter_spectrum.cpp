// The encounter export's histogram statistics.
#include "core/encounters/encounter_spectrum.h"

#include <algorithm>

namespace zebo {

namespace {

constexpr int kScanFirst = 20; // the scans walk up from this bin
constexpr int kScanLast = 158; // ... to this one
constexpr int kRateScanLast = 252;
constexpr int kMaxCountedPeaks = 6;
constexpr int kMaxWrittenPeaks = 5;
constexpr int kPeakSlots = 10;
constexpr int kTroughSlots = 4;
// A histogram whose peaks never fall to six would smooth for ever; integer smoothing flattens
// any real histogram long before this.
constexpr int kMaxPasses = 10'000;

size_t B(int k) {
    return static_cast<size_t>(k);
}

int SevenBinSum(const TEncHistogram& h, int k) {
    return h[B(k - 3)] + h[B(k - 2)] + h[B(k - 1)] + 2 * h[B(k)] + h[B(k + 1)] + h[B(k + 2)] +
           h[B(k + 3)];
}

// One smoothing pass over bins 20..160; the peaks of the result are counted.
int SmoothAndCount(const TEncHistogram& raw, TEncHistogram& smooth) {
    for (int j = kScanFirst; j <= kEncTotalLastBin; ++j) smooth[B(j)] = SevenBinSum(raw, j) / 8;
    bool rising = true;
    int count = 0;
    for (int j = kScanFirst; j <= kEncTotalLastBin; ++j) {
        if (rising && smooth[B(j + 1)] < smooth[B(j)]) {
            ++count;
            rising = false;
        }
        if (smooth[B(j + 1)] > smooth[B(j)])
            rising = true;
        else if (smooth[B(j + 1)] < smooth[B(j)])
            rising = false;
    }
    return count;
}

} // namespace

int EncounterHistogramTotal(const TEncHistogram& kHzHist) {
    int total = 0;
    for (int k = kEncTotalFirstBin; k <= kEncTotalLastBin; ++k) total += kHzHist[B(k)];
    return total;
}

TEncSpectrumStats SpectrumStatistics(const TEncHistogram& h, int total) {
    TEncSpectrumStats r;
    int cumulative = 0, best = 0, k = kScanFirst - 1;
    const auto step = [&] {
        ++k;
        if (h[B(k)] > best) {
            r.Mode = k;
            best = h[B(k)];
        }
    };
    const int targets[3] = {total / 8, total / 2, total - total / 8};
    int* const out[3] = {&r.Q12, &r.Median, &r.Q87};
    for (int t = 0; t < 3; ++t) {
        while (targets[t] >= cumulative && k < kScanLast) {
            step();
            cumulative += h[B(k)];
        }
        *out[t] = k;
    }
    while (k < kScanLast) step();
    return r;
}

TClickRateStats ClickRateStatistics(const TEncHistogram& h, int nClx) {
    TClickRateStats r;
    // Bins 0..2 start the running sum; bin 3 never enters it.
    int cumulative = h[0] + h[1] + h[2], best = 0, k = 3;
    const auto step = [&] {
        ++k;
        const int s = SevenBinSum(h, k);
        if (s > best) {
            r.Mode = k;
            best = s;
        }
    };
    const int targets[3] = {nClx / 4, nClx / 2, nClx - nClx / 4};
    int* const out[3] = {&r.Q25, &r.Median, &r.Q75};
    for (int t = 0; t < 3; ++t) {
        while (targets[t] >= cumulative && k < kRateScanLast) {
            step();
            cumulative += h[B(k)];
        }
        *out[t] = k;
    }
    while (k < kRateScanLast) step();
    r.ModeText = std::to_string(r.Mode);
    // A low mode is written to the half step towards a clearly heavier neighbour.
    if (r.Mode >= 2 && r.Mode <= 9) {
        const int a = h[B(r.Mode - 1)], b = h[B(r.Mode + 1)], m = h[B(r.Mode)] / 8 + 2;
        if (a - b > m)
            r.ModeText = std::to_string(r.Mode - 1) + ".5";
        else if (b - a > m)
            r.ModeText = std::to_string(r.Mode) + ".5";
    }
    return r;
}

TSpectralPeaks FindSpectralPeaks(TEncHistogram raw, bool atLeastOne) {
    TSpectralPeaks r;
    r.LargestRaw = *std::max_element(raw.begin(), raw.end());
    if (atLeastOne) r.LargestRaw = std::max(r.LargestRaw, 1);
    // The low edge is mirrored so that the smoothing does not pull it down.
    raw[17] = raw[23];
    raw[18] = raw[22];
    raw[19] = raw[21];
    TEncHistogram smooth{};
    int count = SmoothAndCount(raw, smooth);
    ++r.Passes;
    r.PassCurves.push_back(smooth);
    r.PassCounts.push_back(count);
    while (count > kMaxCountedPeaks && r.Passes < kMaxPasses) {
        raw = smooth;
        smooth.fill(0);
        count = SmoothAndCount(raw, smooth);
        ++r.Passes;
        r.PassCurves.push_back(smooth);
        r.PassCounts.push_back(count);
    }
    r.Count = count;
    // One more pass, not counted, for the curve the peaks are picked on.
    raw = smooth;
    smooth.fill(0);
    SmoothAndCount(raw, smooth);
    r.Final = smooth;

    const int maxPeaks = std::min(count, kMaxWrittenPeaks);
    const int limit = r.LargestRaw / 32;
    bool rising = true;
    for (int j = kScanFirst; j <= kScanLast; ++j) {
        if (rising && smooth[B(j + 1)] < smooth[B(j)]) {
            if (smooth[B(j)] > limit) {
                r.Peaks.push_back({j, smooth[B(j)]});
                const int n = static_cast<int>(r.Peaks.size());
                if (n == maxPeaks || n == kPeakSlots) break;
            }
            rising = false;
        }
        if (smooth[B(j + 1)] > smooth[B(j)]) rising = true;
    }

    // A trough is the lowest bin between two neighbouring peaks that lies below a quarter of
    // the higher one and half of the lower one.
    int troughs = 0;
    for (size_t i = 0; i + 1 < r.Peaks.size() && troughs < kTroughSlots; ++i) {
        const TSpectralPeak p = r.Peaks[i], q = r.Peaks[i + 1];
        int level = std::max(std::max(p.Height, q.Height) / 4, std::min(p.Height, q.Height) / 2);
        int at = 0;
        for (int j = p.KHz + 1; j <= q.KHz - 1; ++j) {
            if (smooth[B(j)] < level) {
                at = j;
                level = smooth[B(j)];
            }
        }
        if (at > 0) r.Troughs[B(troughs++)] = at;
    }
    return r;
}

} // namespace zebo
