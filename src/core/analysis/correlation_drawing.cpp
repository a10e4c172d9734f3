/*
 * Draws correlation results over the display area and lists them in the Results list. DrawFrame
 * paints the white ground, the Y scale from -1 to 1 and the zero line, and returns the pixel frame
 * into which DrawLagGrid, DrawSignificance and DrawValues map lags and r values. The
 * autocorrelation runs from the left edge at 5 pixels a lag; the cross-correlation runs out both
 * ways from the centre, R2 to the right and R1 to the left. Each step sets the pen, brush and font
 * it needs on the shared canvas and leaves them for the next step.
 */
#include "core/analysis/correlation_drawing.h"

#include "core/analysis/correlation.h"
#include "core/display/display_context.h"
#include "core/display/display_session.h"
#include "core/shell/text_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zebo {

namespace {

// The y of the graph's top, where r = 1 lies. The ground is filled from one pixel above it.
constexpr int kTop = 86;

// snprintf cuts text longer than the buffer rather than writing past it.
std::string Decimals(double v, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// ZeroY is the y of r = 0, and Half is the number of pixels from it to r = 1 or -1.
struct TFrame {
    int Left, Right, Bottom, ZeroY, Half;
};

// The white ground, the Y labels in tenths and the zero line.
TFrame DrawFrame(TDisplayContext& c) {
    const TDisplayGeometry& g = c.s.Display.Geometry;
    TCanvas& cv = c.canvas;
    TFrame f{g.DisplayLeft, g.DisplayRight, g.DisplayBottom, 0, 0};
    // Half is at least 1. With DisplayBottom 486: Half = 200 and ZeroY = 286, so r = 1 sits at
    // kTop and r = -1 at the bottom.
    f.Half = std::max(1, (g.DisplayBottom - kTop) / 2);
    f.ZeroY = kTop + f.Half;
    // The ground reaches down to the colour code background when that lies below the graph's top;
    // otherwise it ends 14 pixels past the display's bottom.
    const int groundBottom =
        g.ColourCodeBackground.Top > kTop ? g.ColourCodeBackground.Top : g.DisplayBottom + 14;
    cv.Brush = TCanvasBrush{clWhite, bsSolid};
    cv.FillRect(TRect{0, kTop - 1, g.ClientWidth, groundBottom});
    cv.Brush.Style = bsClear;
    cv.Font = TCanvasFont{"Arial", 10, clBlack, 0, false};
    // Eleven labels, -1.0 to 1.0 by 0.2. k * Half is divided by 10 only after the multiply, so no
    // pixels are lost.
    for (int k = -10; k <= 10; k += 2) {
        const int y = f.ZeroY - k * f.Half / 10;
        const std::string text = k == 10    ? "1.0"
                                 : k == -10 ? "-1.0"
                                 : k < 0    ? "-0." + std::to_string(-k)
                                            : "0." + std::to_string(k);
        cv.TextOut(std::max(0, f.Left - cv.TextWidth(text) - 3), y - 6, text);
        // Repeated right of the graph, where there is room for the whole label.
        if (f.Right + 4 + cv.TextWidth(text) <= g.ClientWidth) cv.TextOut(f.Right + 4, y - 6, text);
        // Only the zero line is solid; the others are dotted.
        cv.SetPen(clSilver, 1, k == 0 ? psSolid : psDot);
        cv.Line(f.Left, y, f.Right, y);
    }
    return f;
}

// Vertical grid lines every `step` lags from x0, labelled with the lag in time.
void DrawLagGrid(TCanvas& cv, const TFrame& f, int x0, int direction, int pixelsPerLag, int lags,
                 int64_t bin) {
    // Lines fall at least 60 pixels apart, since step is 60 / pixelsPerLag rounded up: 12 lags at
    // 5 pixels, 60 lags at 1 pixel.
    const int step = std::max(1, (60 + pixelsPerLag - 1) / pixelsPerLag);
    cv.Font.Colour = clBlack;
    for (int lag = 0; lag <= lags; lag += step) {
        const int x = x0 + direction * lag * pixelsPerLag;
        cv.SetPen(clSilver, 1, psDot);
        cv.Line(x, f.Bottom, x, kTop);
        const std::string text = LagText(lag * bin);
        cv.TextOut(x - cv.TextWidth(text) / 2, f.Bottom + 2, text);
    }
}

void DrawValues(TCanvas& cv, const TFrame& f, int x0, int direction, int pixelsPerLag,
                const std::vector<float>& r, int lags) {
    cv.SetPen(clRed, 2);
    // Stops at lags or at the end of r, whichever comes first, so an empty r draws nothing. Lag 0
    // only moves the pen.
    for (int lag = 0; lag <= lags && lag < static_cast<int>(r.size()); ++lag) {
        const int x = x0 + direction * lag * pixelsPerLag;
        const int y = f.ZeroY - static_cast<int>(std::lround(r[static_cast<size_t>(lag)] * f.Half));
        if (lag == 0)
            cv.MoveTo(x, y);
        else
            cv.LineTo(x, y);
    }
}

void DrawSignificance(TCanvas& cv, const TFrame& f, int from, int to, float s, int labelX) {
    const int y = f.ZeroY - static_cast<int>(std::lround(s * f.Half));
    cv.SetPen(clBlue, 1, psDash);
    cv.Line(from, y, to, y);
    // Leaves the font blue and the brush clear for the caller's next text.
    cv.Font.Height = 10;
    cv.Font.Colour = clBlue;
    cv.Brush.Style = bsClear;
    cv.TextOut(labelX, y - 12, "95% (2/SqRt(N))");
}

} // namespace

// Days are tried before hours, so 1440 writes 1d, 120 writes 2h and 90 writes 90m. A negative
// offset keeps its sign: -60 writes -1h.
std::string LagText(long long minutes) {
    if (minutes == 0) return "0";
    if (minutes % 1440 == 0) return std::to_string(minutes / 1440) + "d";
    if (minutes % 60 == 0) return std::to_string(minutes / 60) + "h";
    return std::to_string(minutes) + "m";
}

void DrawAutocorrelation(TDisplayContext& c, const std::string& shortName,
                         const TCorrelationRun& run) {
    c.host.HideMenu();
    TCanvas& cv = c.canvas;
    const TFrame f = DrawFrame(c);
    const TAutocorrelation& a = run.Acf;
    const int width = f.Right - f.Left;
    // Uses 5 pixels a lag and no lag past L-1, the last in R. A 600-pixel width with L = 80 draws
    // 79 lags.
    const int lags = std::min(width / 5, a.L - 1);
    DrawLagGrid(cv, f, f.Left, 1, 5, lags, run.Bin);
    DrawSignificance(cv, f, f.Left, f.Left + 5 * lags, a.Significance, f.Left + 5 * lags + 4);
    DrawValues(cv, f, f.Left, 1, 5, a.R, lags);
    cv.Brush.Style = bsClear;
    cv.Font = TCanvasFont{"Arial", 12, clBlack, 0, false};
    const int x = 40;
    cv.TextOut(x, f.Bottom - 110, shortName);
    cv.Font.Height = 10;
    cv.TextOut(x, f.Bottom - 90, "X axis = time lag,  Y axis = correlation");
    // The encounter duration is the first lag below significance, in minutes, or 0 when none was
    // found.
    const long long minutes = a.FirstBelow < 0 ? 0 : a.FirstBelow * run.Bin;
    cv.TextOut(x, f.Bottom - 70, "Encounter duration \t" + std::to_string(minutes) + "mins");
    cv.TextOut(x, f.Bottom - 50, "bin size   " + std::to_string(run.Bin) + "min");
    cv.TextOut(x, f.Bottom - 30, "N (length) " + std::to_string(a.L));
}

void DrawCrossCorrelation(TDisplayContext& c, const TCorrelationRun& run) {
    c.host.HideMenu();
    TCanvas& cv = c.canvas;
    const TFrame f = DrawFrame(c);
    const TCrossCorrelation& r = run.Ccf;
    const int x0 = (f.Left + f.Right) / 2;
    // pixelsPerLag fits L lags into the half-width less 10 pixels, kept to 1..5. A half-width of
    // 300 with L = 25 gives 290 / 25 = 11, held to 5; L = 120 gives 2.
    const int pixelsPerLag = std::clamp((f.Right - x0 - 10) / std::max(1, r.L), 1, 5);
    // lags covers all of L unless even one pixel a lag would overrun the half-width.
    const int lags = std::min(r.L, (f.Right - x0 - 10) / pixelsPerLag);
    DrawLagGrid(cv, f, x0, 1, pixelsPerLag, lags, run.Bin);
    DrawLagGrid(cv, f, x0, -1, pixelsPerLag, lags, run.Bin);
    DrawSignificance(cv, f, x0 - lags * pixelsPerLag, x0 + lags * pixelsPerLag, r.Significance,
                     x0 - lags * pixelsPerLag + 4);
    // R2 goes right of centre and R1 left; both start at lag 0 at x0, where they meet.
    DrawValues(cv, f, x0, 1, pixelsPerLag, r.R2, lags);
    DrawValues(cv, f, x0, -1, pixelsPerLag, r.R1, lags);
    cv.Brush.Style = bsClear;
    cv.Font = TCanvasFont{"Arial", 12, clBlack, 0, false};
    // The left half is file 2 earlier and the right half file 1 earlier, matching the sign of
    // BestOffset.
    const std::string left = c.s.Fs[2].ShortName + " earlier",
                      right = c.s.Fs[1].ShortName + " earlier";
    cv.TextOut(x0 - 20 - cv.TextWidth(left), kTop + 8, left);
    cv.TextOut(x0 + 20, kTop + 8, right);
    cv.Font.Height = 10;
    const int x = 40;
    cv.TextOut(x, f.Bottom - 90, "X axis = time offset,  Y axis = correlation");
    cv.TextOut(x, f.Bottom - 70,
               "offset of max correlation " +
                   LagText(static_cast<long long>(r.BestOffset) * run.Bin));
    cv.TextOut(x, f.Bottom - 50, "bin size   " + std::to_string(run.Bin) + "min");
    cv.TextOut(x, f.Bottom - 30, "N (length) " + std::to_string(r.L));
}

void PutAutocorrelationInResults(TDisplaySession& s, const std::string& shortName,
                                 const TCorrelationRun& run) {
    const TAutocorrelation& a = run.Acf;
    // The autocorrelation replaces the list's content, while the cross-correlation adds to it.
    s.ClearResults();
    s.AddResult("Auto-correlation of " + shortName);
    const long long minutes = a.FirstBelow < 0 ? 0 : a.FirstBelow * run.Bin;
    s.AddResult("Encounter duration \t" + std::to_string(minutes) + "\t" + "mins");
    s.AddResult("Start/end mins\t" + MinuteDateText(s.RangeStartMin) + "\t" +
                MinuteDateText(s.RangeEndMin));
    s.AddResult("Bin size \t" + std::to_string(run.Bin));
    s.AddResult("# marks first value below " + Decimals(a.Significance, 5) +
                " = 2/SqRt(N) = 95% significance level");
    s.AddResult("");
    for (int j = 0; j < static_cast<int>(a.R.size()); ++j)
        s.AddResult(Decimals(a.R[static_cast<size_t>(j)], 5) + (j == a.FirstBelow ? "\t#" : ""));
}

void PutCrossCorrelationInResults(TDisplaySession& s, const TCorrelationRun& run) {
    const TCrossCorrelation& r = run.Ccf;
    s.AddResult("Cross-correlation of " + s.Fs[1].ShortName + " and " + s.Fs[2].ShortName);
    s.AddResult("Significance " + Decimals(r.Significance, 5) +
                " = 2/SqRt(N) = 95% significance level");
    s.AddResult("offset of max correlation\tValue");
    // BestOffset is written here in bins, while the graph writes it as time.
    s.AddResult(std::to_string(r.BestOffset) + "\t" + Decimals(r.BestValue, 5));
    s.AddResult("Offset (bins, + File 1 earlier)\tr");
    // R1 is listed from L down to 1 as negative offsets, then R2 from 0 up, so the rows run from
    // -L to L.
    for (int i = r.L; i >= 1; --i)
        s.AddResult("-" + std::to_string(i) + "\t" + Decimals(r.R1[static_cast<size_t>(i)], 5));
    for (int i = 0; i <= r.L; ++i)
        s.AddResult(std::to_string(i) + "\t" + Decimals(r.R2[static_cast<size_t>(i)], 5));
    s.AddResult("N (length) " + std::to_string(r.L));
}

} // namespace zebo
