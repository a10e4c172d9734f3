/*
 * Draws the traces above one file's band for a single count column from its counts: a tilt needle
 * at the mean angle, a temperature line joined to the previous column, a sighting mark, sonar-risk
 * strips and a sediment-noise bar. The caller keeps `lastDegcYposn` per file between calls, so the
 * columns must be drawn left to right.
 */
#include "core/display/count_traces.h"

#include "core/display/canvas.h"
#include "core/shell/colour_tables.h"

#include <algorithm>
#include <cmath>

namespace zebo {

namespace {

// The temperature row: raw 175 at Yvoltages, each raw unit half a pixel lower.
int DegcY(const TSlotBand& band, int raw) {
    // The max keeps raw values above 175 at Yvoltages. For example, raw 125 gives Yvoltages + 25.
    return std::max(band.Yvoltages + (175 - raw) / 2, band.Yvoltages);
}

// Rounds to the nearest whole value. Callers pass a count only after checking that SensorMinutes >
// 0.
int64_t MeanOf(int64_t sum, int64_t count) {
    return static_cast<int64_t>(
        std::llround(static_cast<double>(sum) / static_cast<double>(count)));
}

} // namespace

TNeedleEnd NeedleEnd(int degrees) {
    // Upper angle of each row and the needle's end: leaning back through the vertical, then
    // down the right-hand side and back.
    struct TRow {
        int UpTo;
        int Dx;
        int Dy;
    };
    static constexpr TRow kRows[] = {
        {3, 0, -9},  {10, 1, -9}, {16, 2, -9}, {21, 3, -9}, {27, 4, -9}, {32, 5, -9}, {36, 6, -9},
        {46, 7, -9}, {50, 7, -8}, {55, 7, -7}, {60, 7, -6}, {65, 7, -5}, {70, 7, -4}, {75, 7, -3},
        {81, 7, -2}, {87, 7, -1}, {93, 7, 0},  {99, 7, 1},  {105, 7, 2}, {111, 7, 3}, {114, 7, 4},
        {119, 7, 5}, {124, 7, 6}, {129, 7, 7}, {134, 7, 8}, {146, 7, 9}, {150, 6, 9}, {155, 5, 9},
        {160, 4, 9}, {165, 3, 9}, {171, 2, 9}, {177, 1, 9}, {180, 0, 9}};
    // The first row whose UpTo is at least `degrees` wins, so 48 gives {7, -8}. Anything above 180
    // gives {0, 9}.
    for (const TRow& r : kRows)
        if (degrees <= r.UpTo) return {r.Dx, r.Dy};
    return {0, 9};
}

void DrawColumnTraces(TCanvas& cv, const TTraceView& v, const TColumnCounts& k,
                      int& lastDegcYposn) {
    const TSlotBand& b = v.Band;
    const int x = v.X;
    // The needle is drawn only when its start at x + 5 leaves 8 pixels before DisplayRight.
    if (v.ShowSwitch && k.SensorMinutes > 0 && x + 5 <= v.DisplayRight - 8) {
        const TNeedleEnd e = NeedleEnd(static_cast<int>(MeanOf(k.AngleSum, k.SensorMinutes)));
        const TColour seen = v.WhiteScreen ? clBlack : clWhite;
        cv.SetPen(k.Delivered > 0 ? seen : clRed);
        cv.Line(x + 5, b.YSwitch, x + 5 + e.Dx, b.YSwitch + e.Dy);
    }
    if (v.ShowTemps && k.SensorMinutes > 0) {
        const int m = static_cast<int>(MeanOf(k.TempSum, k.SensorMinutes));
        if (lastDegcYposn > 0 && m > 0) {
            cv.SetPen(clWhite);
            cv.Line(x - 1, std::max(lastDegcYposn, b.Yvoltages), x + 2, DegcY(b, std::min(m, 175)));
        }
        // This is stored even when no line was drawn, so the next column joins from this row.
        lastDegcYposn = DegcY(b, m);
    }
    if (k.Sighting) {
        cv.Brush = TCanvasBrush{clWhite, bsSolid};
        cv.FillRect(TRect{x, b.YSwitch + 2, x + 3, b.YSwitch + 10});
    }
    if (v.ShowSonarRisk && v.SonarRiskKept) {
        // `j` stacks the strips 2 pixels apart, one for each band whose risk reached 3.
        int j = 0;
        for (int band = 0; band < 5; ++band) {
            if (k.MaxBandSonarRisk[static_cast<size_t>(band)] < 3) continue;
            cv.Brush = TCanvasBrush{KHzColour(30 + 32 * band), bsSolid};
            cv.FillRect(TRect{x, b.YSwitch + 2 * j + 2, x + 3, b.YSwitch + 2 * j + 4});
            ++j;
        }
    }
    if (v.SedNoise && k.MaxSedNoiseKHz >= 1) {
        cv.Brush = TCanvasBrush{KHzColour(std::min(k.MaxSedNoiseKHz, 130)), bsSolid};
        cv.FillRect(TRect{x, b.YSwitch + 4, x + 3, b.YSwitch + 10});
    }
}

void DrawTemperatureGrid(TCanvas& cv, const TSlotBand& band, int left, int right) {
    cv.Pen = TCanvasPen{clGray, 1, psSolid, pmMerge};
    for (int k = 0; k <= 6; ++k) {
        // Lines for raw 0, 25, …, 150 at the rows DegcY gives. For example, k = 0 lies 87 pixels
        // below Yvoltages.
        const int y = band.Yvoltages + (175 - 25 * k) / 2;
        cv.Line(left, y, right, y);
    }
    cv.Pen.Mode = pmCopy;
}

} // namespace zebo
