/*
 * Draws the axes around the display bands: the time axis below them, the Y labels to the right of
 * each band, the temperature scale and the rotated band titles, plus a frequency colour chart.
 * RecomputeScales is the usual entry point. It sets GridStep before calling DrawYLabels, which
 * reads that step, so the order matters. Only slots 1..3 of Fs are drawn, and only when the file
 * is open and its band is placed. Each routine sets its own brush, pen and font and leaves the
 * brush style solid.
 */
#include "core/display/axis_drawing.h"

#include "core/display/canvas.h"
#include "core/display/screen_model.h"

#include "core/datafiles/file_rec.h"
#include "core/display/display_session.h"
#include "core/shell/user_interface.h"

#include <cmath>

namespace zebo {

namespace {

const TFileRec& Fs(const TDisplaySession& s, int n) {
    return s.Fs[static_cast<size_t>(n)];
}

TYaxisType FileType(const TFileRec& f) {
    return static_cast<TYaxisType>(f.FileYaxisType);
}

// The scale of a band: the interval and rate views have their own.
double BandScale(const TAxisState& a, TYaxisType t) {
    // For example, a band in the ICI view uses ICIYscaler even when YScale differs.
    return t == tyICIs ? a.ICIYscaler : t == tyPRFs ? a.PRFYscaler : a.YScale;
}

// "2", "0.5": a value of the Y labels divided by 10 for Pascals.
std::string LabelNumber(int value, int divisor, char sep) {
    // With divisor 10, a value of 25 gives "2.5" and 20 gives "2"; with divisor 1 the text is
    // always an integer.
    if (divisor == 1 || value % divisor == 0) return std::to_string(value / divisor);
    return FormatFixed(static_cast<double>(value) / divisor, 15, 1, sep);
}

std::string YLabelText(const TDisplaySession& s, const TFileRec& f, int j, int u) {
    const TDisplayState& d = s.Display;
    const TAxisState& a = d.Axis;
    const TYaxisType t = FileType(f);
    // At low resolution the label is the count that u pixels stand for: u divided by YScale, times
    // ZB1Divisor for files other than ZB3 and for views other than noise. For example, u 40,
    // YScale 2 and divisor 40 give 800.
    if (!d.Screen.Zoom.High()) {
        const double perPixel = 1.0 / a.YScale;
        const double divisor = f.FileType == ftZB3 || t == tyNoise ? 1.0 : a.ZB1Divisor;
        return std::to_string(std::lround(divisor * u * perPixel));
    }
    // At high resolution label j shows the grid value j times GridStep, with units set by the
    // view; envelope and noise get no label.
    const int v = j * a.GridStep;
    const bool pa = s.Filters.UsePascals;
    switch (t) {
    case tyAvFreq:
        return std::to_string(v) + "kHz";
    case tyNcyc:
        return std::to_string(v) + "cyc";
    case tyBW:
    case tyMaxPk:
    case tyQClass:
    case tySpClass:
        // Amplitude values are shown divided by 10 when Pascals are in use.
        return LabelNumber(v, pa ? 10 : 1, s.Format.DecimalSeparator) + (pa ? " Pa" : "");
    case tyICIs:
        return std::to_string(v) + "ms";
    case tyPRFs:
        return std::to_string(v) + " / s";
    default:
        return {};
    }
}

void DrawTimeAxis(TDisplayContext& c) {
    const TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    TCanvas& cv = c.canvas;
    const TDisplay res = d.Screen.Zoom.Resolution();
    cv.Pen = TCanvasPen{clBlack, 1, psSolid, pmCopy};
    cv.Brush.Style = bsClear;
    cv.Font.Height = d.Axis.ImageCopyMode ? 14 : 12;
    cv.Font.Colour = clBlack;
    cv.Font.Escapement = 0;
    // Labels continue at the resolution's spacing until the next one would start at or past the
    // right edge.
    for (int k = 0;; ++k) {
        const int x = g.DisplayLeft + TimeAxisLabelOffset(res, k, d.Options.On(doAsDistances));
        if (x >= g.DisplayRight) break;
        cv.Line(x, g.DisplayBottom, x, g.DisplayBottom + 4);
        cv.TextOut(x, g.DisplayBottom, TimeAxisLabel(res, k, d.Options.On(doAsDistances)));
    }
    cv.Brush.Style = bsSolid;
    if (!d.Axis.ImageCopyMode) {
        const int mid = g.DisplayLeft + g.DisplayWidth / 2;
        cv.Pen.Colour = clGray;
        // Outside image copy mode, a short grey tick below the axis marks the middle of the
        // display.
        cv.Line(mid, g.DisplayBottom + 9, mid, g.DisplayBottom + 20);
    }
}

void DrawYLabels(TDisplayContext& c) {
    const TDisplaySession& s = c.s;
    const TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    TCanvas& cv = c.canvas;
    cv.Brush = TCanvasBrush{clWhite, bsSolid};
    // The label column right of the bands is cleared first, so old labels do not remain.
    cv.FillRect(TRect{g.DisplayRight + 1, kDisplayTop - 6, g.ClientWidth, g.DisplayBottom});
    cv.Brush.Style = bsClear;
    cv.Font.Height = d.Axis.ImageCopyMode ? 14 : 12;
    cv.Font.Colour = clBlack;
    cv.Font.Escapement = 0;
    for (int n = 1; n <= 3; ++n) {
        const TFileRec& f = Fs(s, n);
        const TSlotBand& band = g.Band[static_cast<size_t>(n)];
        if (!f.Open || !band.Placed) continue;
        const double scale = d.Screen.Zoom.High() ? BandScale(d.Axis, FileType(f)) : d.Axis.YScale;
        int last = -1000;
        // u is the pixel height of grid line j. Labels stop 12 pixels short of the band height,
        // and a label is skipped when it is under 20 pixels above the last one drawn. With
        // GridStep 10 and scale 1.5, u runs 15, 30, 45, and only 15 and 45 are labelled.
        for (int j = 1; j <= 59; ++j) {
            const int u = static_cast<int>(std::lround(j * d.Axis.GridStep * scale));
            if (u >= g.BandHeight - 12) break;
            if (u - last < 20) continue;
            last = u;
            const std::string text = YLabelText(s, f, j, u);
            if (!text.empty()) cv.TextOut(g.DisplayRight + 6, band.YOffset - u - 5, text);
        }
    }
    cv.Brush.Style = bsSolid;
}

// The "deg C" scale of the temperature traces at a low resolution.
void DrawTemperatureLabels(TDisplayContext& c) {
    const TDisplaySession& s = c.s;
    const TDisplayGeometry& g = c.d().Geometry;
    TCanvas& cv = c.canvas;
    cv.Brush.Style = bsClear;
    cv.Font.Colour = clBlack;
    for (int n = 1; n <= 3; ++n) {
        const TSlotBand& band = g.Band[static_cast<size_t>(n)];
        if (!Fs(s, n).Open || !band.Placed) continue;
        // Seven labels from 0 to 30 in steps of 5 are placed from Yvoltages+87 up to Yvoltages+12,
        // about 12 pixels apart.
        for (int k = 0; k <= 6; ++k)
            cv.TextOut(g.ClientWidth - 30, band.Yvoltages + (175 - 25 * k) / 2 - 5,
                       std::to_string(5 * k));
        cv.TextOut(g.ClientWidth - 30, band.Yvoltages - 7,
                   "\xC2\xB0"
                   "C");
    }
    cv.Brush.Style = bsSolid;
}

} // namespace

std::string TimeAxisLabel(TDisplay d, int k, bool asDistances) {
    const TResolutionInfo& r = ResolutionInfo(d);
    const std::string lead = "I   ";
    const int64_t step = int64_t{k} * r.AxisLabelSpacing;
    // Resolutions up to td500us are labelled in ms, or in metres as k times TicksPerPixel over 2.
    // For example, AxisLabelSpacing 60, TicksPerPixel 10 and k 2 give 120*10/200 = "6ms".
    if (d <= td500us) {
        if (asDistances)
            return k == 0 ? lead + "0 metres"
                          : lead + std::to_string(k * r.TicksPerPixel / 2) + "m";
        return k == 0 ? lead + "0 msecs"
                      : lead + std::to_string(step * r.TicksPerPixel / 200) + "ms";
    }
    if (d <= td5Ms) {
        // Integer tenths give one decimal place: step 100 and TicksPerPixel 300 give 30000/20000 =
        // 1 tenth, shown as "0.1s".
        const int64_t tenths = step * r.TicksPerPixel / 20'000;
        return lead + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "s";
    }
    if (d <= td100Ms) return lead + std::to_string(step * r.TicksPerPixel / 200'000) + "s";
    // Coarser resolutions use a fixed label interval per k and no tick arithmetic.
    switch (d) {
    case tdMins:
        return lead + std::to_string(30 * k) + "m";
    case td5mins:
        return lead + std::to_string(3 * k) + "h";
    case td30Mins:
    case tdHours:
        return lead + std::to_string(k) + "d";
    case tdTides:
        return lead + std::to_string(4 * k) + "~";
    case td6h:
        return lead + std::to_string(10 * k) + "d";
    case tdDiurnal:
        return lead + std::to_string(20 * k) + "d";
    case tdDays:
        return lead + std::to_string(30 * k) + "d";
    case tdWk:
        return lead + std::to_string(30 * k) + "wk";
    default:
        return lead + std::to_string(300 * k) + "d";
    }
}

int TimeAxisLabelOffset(TDisplay d, int k, bool asDistances) {
    const int spacing = ResolutionInfo(d).AxisLabelSpacing;
    // In distance mode at fine resolutions, labels sit at two thirds of the spacing, computed in
    // integers: spacing 100 gives 66 pixels per k.
    return d <= td500us && asDistances ? k * (spacing * 2 / 3) : k * spacing;
}

void RecomputeScales(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    // During a batch run nothing is drawn and GridStep keeps its value.
    if (s.BatchRunning) return;
    TDisplayState& d = c.d();
    TAxisState& a = d.Axis;
    const TDisplayGeometry& g = d.Geometry;
    const TDisplay res = d.Screen.Zoom.Resolution();

    // 1. The resolution's values, a clean strip for the time axis and the colour key.
    d.Labels.TimeResLbl = ResolutionInfo(res).TimeResLbl;
    TCanvas& cv = c.canvas;
    cv.Brush = TCanvasBrush{clWhite, bsSolid};
    cv.FillRect(TRect{g.DisplayLeft - 18, g.DisplayBottom, g.ClientWidth, g.DisplayBottom + 12});
    cv.Brush.Colour = clBlack;
    cv.FillRect(g.ColourCodeBackground);

    // 2, 3. The time axis and its middle.
    DrawTimeAxis(c);

    // 4. The grid step.
    const bool high = d.Screen.Zoom.High();
    const double scale = high ? BandScale(a, a.Ytype) : a.YScale;
    // At low resolution the noise view uses a fixed step of 2. Otherwise GridStepFor receives the
    // band height in value units together with the current step; for example, 300 pixels at scale
    // 2 gives 150. A scale that is not positive keeps the old step.
    if (!high && a.Ytype == tyNoise)
        a.GridStep = 2;
    else if (scale > 0)
        a.GridStep = GridStepFor(static_cast<int>(std::lround(g.BandHeight / scale)), a.GridStep);

    // 5, 6. The Y labels, and the temperature scale of the count display.
    DrawYLabels(c);
    // The temperature scale is drawn only at low resolution and only with doShowTemps on.
    if (!high && d.Options.On(doShowTemps)) DrawTemperatureLabels(c);
}

void DrawAxisTitles(TDisplayContext& c) {
    const TDisplaySession& s = c.s;
    const TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    TCanvas& cv = c.canvas;
    cv.Brush = TCanvasBrush{clWhite, bsSolid};
    // A shorter title must not leave the end of a longer one behind it.
    cv.FillRect(TRect{g.DisplayLeft - 18, kDisplayTop, g.DisplayLeft, g.DisplayBottom + 1});
    cv.Font.Height = g.AxisFontSize;
    cv.Font.Colour = clBlack;
    // Titles are written with Escapement 900, which is reset to 0 afterwards so later text is not
    // affected.
    cv.Font.Escapement = 900;
    const int mpc = static_cast<int>(d.Screen.Zoom.MinutesPerColumn());
    for (int n = 1; n <= 3; ++n) {
        const TFileRec& f = Fs(s, n);
        const TSlotBand& band = g.Band[static_cast<size_t>(n)];
        if (!f.Open || !band.Placed) continue;
        cv.TextOut(g.DisplayLeft - 17, band.YOffset - 2,
                   BandTitle(FileType(f), d.Screen.Zoom.High(), s.Filters.UsePascals, mpc,
                             f.FileType == ftZB1));
    }
    cv.Font.Escapement = 0;
}

void ShowColoursLblClick(TDisplayContext& c) {
    c.host.HideMenu();
    TCanvas& cv = c.canvas;
    const int left = c.d().Geometry.ClientWidth - 400 + 26;
    // Pixel columns 40..340 are painted in the colour of i/2, so each value from 20 to 170 spans
    // two columns; a number is written every 20 columns.
    for (int i = 40; i <= 340; ++i) {
        cv.SetPen(KHzColour(i / 2));
        cv.Line(left + i, 130, left + i, 530);
    }
    cv.Brush = TCanvasBrush{clBlack, bsSolid};
    cv.FillRect(TRect{left + 30, 130, left + 360, 146});
    cv.Font.Height = 12;
    cv.Font.Colour = clWhite;
    cv.Font.Escapement = 0;
    for (int i = 40; i <= 340; i += 20) cv.TextOut(left + i, 131, std::to_string(i / 2));
    c.s.FileControls.ProgressLbl = "Colours for F = 20 to F = 156";
}

TColour ResolutionLabelColour(const TDisplaySession& s, TDisplay d) {
    // The resolution currently zoomed to is shown in red, and every other resolution in
    // kUnselectedLabelColour.
    return s.Display.Screen.Zoom.Resolution() == d ? clRed : kUnselectedLabelColour;
}

} // namespace zebo
