#pragma once

#include <array>
#include <string>
#include <vector>

namespace zebo {

// The statistics of the encounter export: the percentiles and mode of an encounter's
// amplitude-weighted kHz histogram, the percentiles and mode of its click-rate histogram, and
// the spectral peaks and troughs of its kHz histogram after repeated smoothing. Pure arithmetic
// on 256-bin histograms.

using TEncHistogram = std::array<int, 256>;

// The first and last bin of the histogram total (bins 19..160).
inline constexpr int kEncTotalFirstBin = 19;
inline constexpr int kEncTotalLastBin = 160;

// Sum of bins 19..160: the encounter's total.
int EncounterHistogramTotal(const TEncHistogram& kHzHist);

struct TEncSpectrumStats {
    int Q12 = 0, Median = 0, Q87 = 0, Mode = 0;
};
// The 12.5 %, 50 % and 87.5 % points of `total` and the mode, walking up from bin 20 to 158.
// Bin 19 counts in the total but not in the running sum; the first of equal maxima is the mode.
TEncSpectrumStats SpectrumStatistics(const TEncHistogram& kHzHist, int total);

struct TClickRateStats {
    int Q25 = 0, Median = 0, Q75 = 0;
    int Mode = 0;
    std::string ModeText; // the mode as written: a half step between 2 and 9
};
// The quartiles of `nClx` clicks over the click-rate histogram and the mode of its
// 7-bin weighted sums (bins 4..252).
TClickRateStats ClickRateStatistics(const TEncHistogram& prfHist, int nClx);

struct TSpectralPeak {
    int KHz = 0;
    int Height = 0;
};

// What the peak search found, with each smoothing pass's curve for the graphs.
struct TSpectralPeaks {
    int Passes = 0;                        // counted smoothing passes
    int Count = 0;                         // peaks counted by the last counted pass
    std::vector<TSpectralPeak> Peaks;      // at most 10, in rising kHz
    std::array<int, 4> Troughs{};          // kHz; 0 = none
    std::vector<TEncHistogram> PassCurves; // the smoothed curve of each counted pass
    std::vector<int> PassCounts;           // the peak count of each counted pass
    TEncHistogram Final{};                 // the curve the peaks are picked on
    int LargestRaw = 0;                    // the largest bin of the histogram as given
};

// Smooths the histogram until it shows at most six peaks, once more, then picks up to five
// peaks above 1/32 of the largest raw bin and the troughs between neighbouring peaks.
// `atLeastOne`: the largest raw bin counts as at least 1 (the ZB1 side).
TSpectralPeaks FindSpectralPeaks(TEncHistogram kHzHist, bool atLeastOne);

} // namespace zebo
