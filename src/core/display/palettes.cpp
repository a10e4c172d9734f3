/*
 * Maps small integer classes (quality, analysis band, species class, train, count group) to
 * display colours, and gives the factors by which the kHz colour is dimmed for bandwidth and
 * cycles, which Shaded then applies to each channel. Each function stands alone and keeps no
 * state; inputs outside the expected range fall to a default case or are clamped to the nearest
 * end.
 */
#include "core/display/palettes.h"

#include "core/display/canvas.h"

#include <algorithm>
#include <cmath>

namespace zebo {

TColour QualityColour(int q, bool qualityView, bool intervalOrRateView, bool whiteScreen) {
    switch (q) {
    case 1:
        return kQualityColour1;
    case 2:
        return clYellow;
    case 3:
        return clRed;
    default:
        // Class 0 and any other value, negative or above 3, land here; for example, interval view
        // on a white screen with the quality view off gives grey.
        return qualityView || (intervalOrRateView && !whiteScreen) ? clWhite : clGray;
    }
}

TColour CountQualityColour(int q) {
    switch (q) {
    case 3:
        return KHzColour(30);
    case 2:
        return KHzColour(68);
    case 1:
        return kQualityColour1;
    default:
        return clGray;
    }
}

TColour BandColour(int band) {
    static constexpr TColour kBands[5] = {clWhite, clBlue, kQualityColour1, clYellow, clRed};
    // The clamp maps band -2 to white and band 9 to red, so no input can index outside the table.
    return kBands[std::clamp(band, 0, 4)];
}

TColour SpClassColour(int spClass) {
    switch (spClass) {
    case 0:
        return KHzColour(155); // spNBHF
    case 1:
        return KHzColour(48); // spNN
    case 3:
        return clMaroon; // spSonar
    default:
        return clSilver; // unclassed (and sonar risk, shown as unclassed)
    }
}

TColour TrainColour(int train) {
    const int t = std::max(0, train);
    // Negative trains count as 0 (index 20). Train 5 gives 20 + 32 + 5 = 57, train 33 gives 20 +
    // 32 + 16 = 68, and the largest index reachable is 20 + 96 + 16 = 132.
    return KHzColour(20 + 32 * (t % 4) + t % 17);
}

TColour GroupColour(int group) {
    // Groups outside 1..6 take the nearest end, so group 0 gets index 2 and group 9 gets index 27.
    return EnvelopeColourTable()[static_cast<size_t>(5 * std::clamp(group, 1, 6) - 3)];
}

double BandwidthShade(int bw, bool withCycles) {
    static constexpr double kAlone[7] = {1.0, 0.9, 0.7, 0.6, 0.5, 0.4, 0.3};
    static constexpr double kWithCycles[7] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4};
    // For example, bw 10 gives i = 5: 0.4 alone and 0.5 with cycles. From i = 2 on, the row with
    // cycles is a tenth brighter.
    const int i = bw <= 2    ? 0
                  : bw == 3  ? 1
                  : bw == 4  ? 2
                  : bw == 5  ? 3
                  : bw <= 7  ? 4
                  : bw <= 12 ? 5
                             : 6;
    return withCycles ? kWithCycles[i] : kAlone[i];
}

double CyclesShade(int ncyc) {
    // For example, 9 cycles falls in the 9..11 step and gives 0.7.
    if (ncyc <= 5) return 0.3;
    if (ncyc == 6) return 0.4;
    if (ncyc <= 8) return 0.5;
    if (ncyc <= 11) return 0.7;
    if (ncyc <= 15) return 0.8;
    if (ncyc <= 20) return 0.9;
    return 1.0;
}

TColour Shaded(TColour c, double factor) {
    auto part = [factor](int v) {
        // Rounding comes before the clamp, so a factor above 1 cannot overflow a channel: 200 ×
        // 1.3 = 260 becomes 255.
        return std::clamp(static_cast<int>(std::lround(v * factor)), 0, 255);
    };
    return RGBColour(part(RedOf(c)), part(GreenOf(c)), part(BlueOf(c)));
}

} // namespace zebo
