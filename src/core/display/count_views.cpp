#include "core/display/count_views.h"

#include "core/display/canvas.h"
#include "core/shell/colour_tables.h"

#include "core/datafiles/click.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zebo {

namespace {

// Fewer clicks than these leave a column to its plain colour (distribution and group views) or
// draw no noise bar.
constexpr int64_t kFewClicks = 6;
constexpr int64_t kFewNoiseClicks = 16;
// The six groups' colours: envelope palette entries 2, 7, 12, 17, 22, 27.
constexpr std::array<size_t, 7> kGroupColourEntry{0, 2, 7, 12, 17, 22, 27};
constexpr TColour kQ1Colour = 33350; // 0x008246
constexpr TColour kUnclassedEncounterColour = 9868950;

int Clamp2(int h, int bandHeight) {
    return std::clamp(h, 2, std::max(2, bandHeight));
}

void Fill(TCanvas& cv, const TCountColumnView& v, int from, int to, TColour colour) {
    if (to <= from) return;
    cv.Brush = TCanvasBrush{colour, bsSolid};
    cv.FillRect(TRect{v.X, v.YOffset - to, v.X + 3, v.YOffset - from});
}

void FillWholeBand(TCanvas& cv, const TCountColumnView& v, TColour colour) {
    Fill(cv, v, 0, v.BandHeight, colour);
}

// A line 2 pixels wide from the previous column's height to this one's.
void RateLine(TCanvas& cv, const TCountColumnView& v, int h, int& oldParamX, TColour colour) {
    cv.SetPen(colour, 2);
    cv.Line(std::max(v.X - 1, v.DisplayLeft), v.YOffset - oldParamX, v.X + 2, v.YOffset - h);
    oldParamX = h;
}

void BlackRateLine(TCanvas& cv, const TCountColumnView& v, const TColumnCounts& k, int& oldParamX) {
    const int h = RateLineHeight(v, k);
    if (h >= 0) RateLine(cv, v, h, oldParamX, clBlack);
}

// One colour column over the whole band: the bins from 1 upwards, each taking its share.
void DrawDistribution(TCanvas& cv, const TCountColumnView& v, const TColumnCounts& k,
                      int& oldParamX) {
    if (k.N < kFewClicks) {
        FillWholeBand(cv, v, k.LoggingMinutes == 0 ? clGray : clSilver);
        return;
    }
    const TColourShift shift = ColourShiftOf(v.YType);
    const double perPixel = static_cast<double>(k.N) / v.BandHeight;
    int64_t running = 0;
    int previous = 0;
    for (int bin = 1; bin < 256; ++bin) {
        running += k.Hist[static_cast<size_t>(bin)];
        const int top = static_cast<int>(
            std::min<double>(v.BandHeight, std::round(static_cast<double>(running) / perPixel)));
        if (top <= previous) continue;
        const int index =
            v.YType == tyMaxPk ? (bin + 40) / 2 : std::min(160, shift.Mult * bin + shift.Offset);
        Fill(cv, v, previous, top, KHzColour(index));
        previous = top;
    }
    BlackRateLine(cv, v, k, oldParamX);
}

// Six groups stacked over the whole band in proportion to their counts.
void DrawSixGroups(TCanvas& cv, const TCountColumnView& v, const TColumnCounts& k, int& oldParamX) {
    if (k.N < kFewClicks) {
        if (k.LoggingMinutes > 0) FillWholeBand(cv, v, clSilver);
        return;
    }
    int64_t running = 0;
    int previous = 0;
    for (size_t group = 1; group <= 6; ++group) {
        running += k.Hist[group];
        const int top =
            group == 6
                ? v.BandHeight
                : static_cast<int>(std::lround(static_cast<double>(running) * v.BandHeight / k.N));
        if (top <= previous) continue;
        Fill(cv, v, previous, top, EnvelopeColourTable()[kGroupColourEntry[group]]);
        previous = top;
    }
    BlackRateLine(cv, v, k, oldParamX);
}

// The modal kHz's colour as a bar of the logarithm of the mean squared amplitude per logging
// minute, and a white line of the estimated clicks per logging minute.
void DrawNoise(TCanvas& cv, const TCountColumnView& v, const TColumnCounts& k, int& oldParamX) {
    if (k.N < kFewNoiseClicks || k.LoggingMinutes == 0) {
        oldParamX = 0;
        return;
    }
    int modal = 20;
    for (int kHz = 20; kHz <= 160; ++kHz)
        if (k.Hist[static_cast<size_t>(kHz)] > k.Hist[static_cast<size_t>(modal)]) modal = kHz;
    const TColour colour = k.Hist[static_cast<size_t>(modal)] < 3 ? clWhite : KHzColour(modal);
    const double minutes = static_cast<double>(k.LoggingMinutes);
    const double mean = std::round(k.SqPascalSum / minutes);
    const int bar = mean < 1 ? 0 : static_cast<int>(std::lround(std::log10(mean) * v.YScale * 30));
    Fill(cv, v, 0, Clamp2(bar, v.BandHeight), colour);
    const double perMinute = k.EstimatedClicks / minutes;
    const int h =
        static_cast<int>(std::min<double>(v.BandHeight, std::round(perMinute * v.YScale / 100)));
    RateLine(cv, v, h, oldParamX, clWhite);
}

// Classes stacked from the zero line in the order given, each segment's top at the running
// count per logging minute; a class with fewer than 2 clicks draws no segment.
void DrawStacked(TCanvas& cv, const TCountColumnView& v, const TColumnCounts& k,
                 const std::vector<std::pair<int, TColour>>& classes) {
    if (k.LoggingMinutes == 0) return;
    const double perClick =
        v.YScale / static_cast<double>(k.LoggingMinutes) / (v.ZB3 ? 1 : std::max(1, v.ZB1Divisor));
    int64_t running = 0;
    int previous = 0;
    for (const auto& [cls, colour] : classes) {
        const int64_t n = k.Hist[static_cast<size_t>(cls)];
        running += n;
        const int top = Clamp2(static_cast<int>(std::lround(running * perClick)), v.BandHeight);
        if (n >= 2 && top > previous) Fill(cv, v, previous, top, v.BlackLines ? clWindow : colour);
        previous = std::max(previous, top);
    }
}

void DrawQuality(TCanvas& cv, const TCountColumnView& v, const TColumnCounts& k) {
    DrawStacked(cv, v, k, {{3, KHzColour(30)}, {2, KHzColour(68)}, {1, kQ1Colour}, {0, clGray}});
}

void DrawSpecies(TCanvas& cv, const TCountColumnView& v, const TColumnCounts& k) {
    std::vector<std::pair<int, TColour>> classes;
    if (v.EncSpInUse) {
        classes.emplace_back(0, kUnclassedEncounterColour);
        for (size_t sp = 1; sp <= 6; ++sp)
            classes.emplace_back(static_cast<int>(sp), v.LocalSpColour[sp]);
    } else {
        classes = {{spNBHF, KHzColour(155)},
                   {spNN, KHzColour(48)},
                   {spUnClassed, clSilver},
                   {spSonar, clMaroon},
                   {spSonarRisk, clMaroon}};
    }
    DrawStacked(cv, v, k, classes);
}

} // namespace

TColourShift ColourShiftOf(TYaxisType yType) {
    switch (yType) {
    case tyNcyc:
        return {8, 3};
    case tyBW:
        return {0, 5};
    case tyMaxPk:
        return {20, 0};
    default:
        return {0, 1};
    }
}

int RateLineHeight(const TCountColumnView& v, const TColumnCounts& k) {
    if (k.LoggingMinutes == 0) return -1;
    double n = static_cast<double>(k.N);
    if (!v.ZB3) n /= std::max(1, v.ZB1Divisor);
    const double h = std::round(n * v.YScale / static_cast<double>(k.LoggingMinutes));
    return Clamp2(static_cast<int>(std::min<double>(h, v.BandHeight)), v.BandHeight);
}

void DrawCountColumn(TCanvas& cv, const TCountColumnView& v, const TColumnCounts& k,
                     int& oldParamX) {
    switch (v.YType) {
    case tyAvFreq:
    case tyNcyc:
    case tyBW:
    case tyMaxPk:
        DrawDistribution(cv, v, k, oldParamX);
        break;
    case tyEnvelope:
    case tyICIs:
    case tyPRFs:
        DrawSixGroups(cv, v, k, oldParamX);
        break;
    case tyNoise:
        DrawNoise(cv, v, k, oldParamX);
        break;
    case tyQClass:
        // Quality classes exist in ZB3 files only; other files show their kHz.
        if (v.ZB3) {
            DrawQuality(cv, v, k);
        } else {
            TCountColumnView kHz = v;
            kHz.YType = tyAvFreq;
            DrawDistribution(cv, kHz, k, oldParamX);
        }
        break;
    case tySpClass:
        if (v.ZB3) {
            DrawSpecies(cv, v, k);
        } else {
            // Files without species show their clicks as one grey segment.
            TColumnCounts all;
            all.LoggingMinutes = k.LoggingMinutes;
            all.Hist[0] = k.Delivered;
            DrawStacked(cv, v, all, {{0, clGray}});
        }
        break;
    }
}

} // namespace zebo
