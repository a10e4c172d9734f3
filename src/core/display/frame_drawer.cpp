/*
 * Draws the fixed parts of each screen and keeps the screen history in step with what is drawn.
 * ClearDisplayAndGrid paints the display area, each open band's grid lines, the band separators
 * and the frame of a white screen. DrawMinuteLines adds dashed minute marks and stores their x
 * positions and a first angle in the shared counts. RecordScreen copies the cursor, axis types,
 * scales, resolution and filter boxes into the history ring, except while a restored screen is
 * redrawn. UpdateCurrentScreen then makes the newest ring entry CurrentScreen, moving the old one
 * to PreviousScreen.
 */
#include "core/display/frame_drawer.h"

#include "core/display/axis_controls.h"
#include "core/display/canvas.h"
#include "core/display/navigation.h"
#include "core/display/screen_model.h"
#include "core/display/time_text.h"
#include "core/filters/filter_controls.h"

#include "core/display/display_session.h"
#include "core/shell/logger_values.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <cmath>

namespace zebo {

namespace {

// Slot n of the session's file array; the callers here pass 1 to 3, so slot 0 is never read.
TFileRec& Fs(TDisplaySession& s, int n) {
    return s.Fs[static_cast<size_t>(n)];
}

// At a low resolution every file's grid uses YScale; at a high one an ICI file uses ICIYscaler, a
// PRF file PRFYscaler, and any other type falls back to YScale.
double GridScale(const TDisplayState& d, int fileYType) {
    if (!d.Screen.Zoom.High()) return d.Axis.YScale;
    return fileYType == tyICIs   ? d.Axis.ICIYscaler
           : fileYType == tyPRFs ? d.Axis.PRFYscaler
                                 : d.Axis.YScale;
}

} // namespace

void ClearDisplayAndGrid(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    TCanvas& cv = c.canvas;
    const bool white = d.Options.On(doWhiteScreen);
    // A white screen gets a white fill and no grid; otherwise the fill is black and the grid lines
    // are navy.
    cv.Brush = TCanvasBrush{white ? clWhite : clBlack, bsSolid};
    cv.FillRect(TRect{g.DisplayLeft, kDisplayTop, g.DisplayRight, g.DisplayBottom});
    if (!white) {
        cv.SetPen(clNavy);
        for (int n = 1; n <= 3; ++n) {
            const TFileRec& f = Fs(s, n);
            const TSlotBand& band = g.Band[static_cast<size_t>(n)];
            if (!f.Open || !band.Placed) continue;
            const double scale = GridScale(d, f.FileYaxisType);
            // Starting far below zero lets the first line pass the 20-pixel spacing test.
            int last = -1000;
            for (int j = 1; j <= 59; ++j) {
                // Height of grid line j above the band's base: GridStep 10 and scale 0.5 give 5,
                // 10, 15 and so on.
                const int h = static_cast<int>(std::lround(j * d.Axis.GridStep * scale));
                // Lines within 12 pixels of the band height are dropped; with a positive step h
                // only grows, so the loop can stop here.
                if (h >= g.BandHeight - 12) break;
                // Thins a dense grid: with h at 5, 10, 15 and so on, only 5, 25, 45 and so on are
                // drawn.
                if (h - last < 20) continue;
                last = h;
                cv.Line(g.DisplayLeft - 2, band.YOffset - h, g.DisplayRight + 4, band.YOffset - h);
            }
        }
    }
    // Separators go one pixel below bands 2 and 3, only when more than one file is open and that
    // row is still above DisplayBottom.
    if (g.OpenFiles > 1) {
        cv.SetPen(clBtnFace);
        for (int n = 2; n <= 3; ++n) {
            const TSlotBand& band = g.Band[static_cast<size_t>(n)];
            if (band.Placed && band.YOffset + 1 < g.DisplayBottom)
                cv.Line(g.DisplayLeft, band.YOffset + 1, g.DisplayRight, band.YOffset + 1);
        }
    }
    if (white) {
        cv.SetPen(clBlack);
        cv.Brush.Style = bsClear;
        // A clear brush draws only the outline, from y 106 rather than kDisplayTop. The brush is
        // set back to solid afterwards for later fills.
        cv.Rectangle(TRect{g.DisplayLeft, 106, g.DisplayRight + 1, g.DisplayBottom + 1});
        cv.Brush.Style = bsSolid;
    }
}

void DrawMinuteLines(TDisplayContext& c, const TRecTime& start) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    const int64_t tpp = d.Screen.Zoom.TicksPerPixel();
    TCanvas& cv = c.canvas;
    cv.SetPen(clGray, 1, psDash);
    // Rebuilt on each call, so it holds only this screen's lines, left to right.
    d.Counts.MinuteLineX.clear();
    // Integer division, so the spacing rounds down and lines drift slightly early across a long
    // screen.
    const int64_t every = kTicksPerMinute / tpp;
    // FiveMuSec is taken as the ticks already past the start minute, so the first line sits
    // (kTicksPerMinute - FiveMuSec) / tpp pixels in from the left edge.
    for (int64_t x = g.DisplayLeft + (kTicksPerMinute - start.FiveMuSec) / tpp; x < g.DisplayRight;
         x += every) {
        cv.Line(static_cast<int>(x), g.DisplayBottom, static_cast<int>(x), kDisplayTop);
        d.Counts.MinuteLineX.push_back(static_cast<int>(x));
    }
    cv.Pen.Style = psSolid;
    // Every entry starts at -2, then entry 0 takes slot 1's current angle in degrees.
    d.Counts.MinuteAngle.fill(-2);
    d.Counts.MinuteAngle[0] = AngleToDegrees(Fs(s, 1).AngleN);
}

void RecordScreen(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TScreenHistory& h = d.History;
    // Redrawing is set while a restored screen is drawn again, so stepping back adds nothing; any
    // new screen ends a step-back.
    if (h.Redrawing) return;
    h.SteppingBack = false;
    tScreenShown e;
    e.ScreenStart = s.ScreenCursor;
    e.Ytype = d.Axis.Ytype;
    e.File1Ytype = static_cast<TYaxisType>(Fs(s, 1).FileYaxisType);
    e.File2Ytype = static_cast<TYaxisType>(Fs(s, 2).FileYaxisType);
    e.File3Ytype = static_cast<TYaxisType>(Fs(s, 3).FileYaxisType);
    e.Xresolution = d.Screen.Zoom.Resolution();
    e.ICIYscaler = d.Axis.ICIYscaler;
    e.PRFYscaler = d.Axis.PRFYscaler;
    e.YscaleEditText = d.Axis.YScaleEditText;
    const TFilters& f = s.Filters;
    tFilterSet& b = e.ScreenFilters;
    b.qHiBox = f.Box(fbqHiBox);
    b.QLoBox = f.Box(fbQLoBox);
    b.NBHFchk = f.Box(fbNBHFchk);
    b.ExcludeMarked = f.Box(fbExcludeMarked);
    b.DoubtfulBox = f.Box(fbDoubtfulBox);
    b.VdoubtfulBox = f.Box(fbVdoubtfulBox);
    b.DolType = f.Box(fbDolType);
    b.EncSpInUse = f.EncSpInUse;
    b.UnclassedBox = f.Box(fbUnclassedBox);
    b.SonarBox = f.Box(fbSonarBox);
    b.Ignore = f.Box(fbIgnoreFilters);
    b.Q3 = f.Box(fbAllQClass);
    h.Record(e);
}

void UpdateCurrentScreen(TDisplayContext& c) {
    TDisplayState& d = c.d();
    TScreenHistory& h = d.History;
    if (h.Redrawing) return;
    const std::array<int, 4>& q = d.Counts.QualityCounts[2];
    // The screen is skipped when slot 2's quality 3 and quality 2 counts share any set bit.
    if ((q[3] & q[2]) != 0) return;
    h.PreviousScreen = h.CurrentScreen;
    // The entry just before HistoryNext is the one RecordScreen wrote last. Adding kHistorySize
    // before the modulo keeps the index from going negative: with HistoryNext 0 it gives the
    // ring's last place.
    h.CurrentScreen =
        h.ScreenHistory[static_cast<size_t>((h.HistoryNext + kHistorySize - 1) % kHistorySize)];
}

void ClearDisplayToButtonFace(TDisplayContext& c) {
    const TDisplayGeometry& g = c.d().Geometry;
    c.canvas.Brush = TCanvasBrush{clBtnFace, bsSolid};
    // Runs from 18 pixels left of the display and from kBackBarTop to the client area's right and
    // bottom edges.
    c.canvas.FillRect(TRect{g.DisplayLeft - 18, kBackBarTop, g.ClientWidth, g.ClientHeight});
}

} // namespace zebo
