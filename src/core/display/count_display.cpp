#include "core/display/count_display.h"

#include "core/display/canvas.h"
#include "core/display/count_traces.h"
#include "core/display/count_views.h"
#include "core/display/frame_drawer.h"
#include "core/display/navigation.h"
#include "core/display/screen_time.h"
#include "core/filters/filter_controls.h"

#include "core/display/display_session.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>

namespace zebo {

namespace {

TCountColumnView ColumnView(const TDisplaySession& s, const TFileRec& f, int slot) {
    const TDisplayState& d = s.Display;
    TCountColumnView v;
    v.DisplayLeft = d.Geometry.DisplayLeft;
    v.YOffset = d.Geometry.Band[static_cast<size_t>(slot)].YOffset;
    v.BandHeight = d.Geometry.BandHeight;
    v.YType = static_cast<TYaxisType>(f.FileYaxisType);
    v.ZB3 = f.FileType == ftZB3;
    v.ZB1 = f.FileType == ftZB1;
    v.YScale = d.Axis.YScale;
    v.ZB1Divisor = d.Axis.ZB1Divisor;
    v.BlackLines = d.Options.On(doBlackLines);
    v.EncSpInUse = s.Filters.EncSpInUse;
    for (size_t sp = 1; sp <= 6; ++sp) v.LocalSpColour[sp] = s.Filters.LocalSp[sp].Colour;
    return v;
}

TTraceView TraceView(const TDisplaySession& s, const TFileRec& f, int slot) {
    const TDisplayState& d = s.Display;
    TTraceView v;
    v.DisplayRight = d.Geometry.DisplayRight;
    v.Band = d.Geometry.Band[static_cast<size_t>(slot)];
    v.WhiteScreen = d.Options.On(doWhiteScreen);
    v.ShowSwitch = d.Options.On(doShowSwitch);
    v.ShowTemps = d.Options.On(doShowTemps);
    v.ShowSonarRisk = d.Options.On(doShowSonarRisk);
    v.SedNoise = d.Options.On(doSedNoiseChk);
    v.SonarRiskKept = f.FileType == ftZB3 && f.ZB3version >= 2;
    return v;
}

// The files stand at the screen's first minute record: a file sought elsewhere (to a cursor
// inside a column) is sought again, so that the first column holds all its minutes.
void PositionFiles(TDisplaySession& s, UserInterface& ui, int64_t startMin) {
    for (int n = 1; n <= 3; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (!f.Open || (f.InPlay && f.NRtypeN == 254 && f.NrTime.Mn == startMin)) continue;
        if (f.InPlay && f.NRtypeN == 254 && f.NrTime.Mn > startMin &&
            f.NrTime.Mn == f.FirstLoggedMin)
            continue; // at the file's first minute, after the screen's start
        SeekSlot(s, ui, n, startMin, 0);
    }
}

} // namespace

void DrawCountScreenContent(TDisplayContext& c, bool fromFastForward) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TScreenModel& m = d.Screen;
    const TDisplayGeometry& g = d.Geometry;
    if (m.DrawingCountScreen) return;

    // 1. Flags, counts and the colour shifts (taken per column from each file's Y type).
    if (!fromFastForward) m.FastForwardOn = false;
    s.StopFlag = false;
    m.DrawingCountScreen = true;
    d.Counts.ClicksInThisScreen.fill(0);
    s.FileControls.SkipFileClickCountLbl.clear();

    // 2. The frame, the screen's first minute and its end.
    ClearDisplayAndGrid(c);
    const TRecTime before = s.ScreenCursor;
    const int64_t mpc = m.Zoom.MinutesPerColumn();
    const int64_t startMin = s.ScreenCursor.Mn - (s.ScreenCursor.Mn % mpc + mpc) % mpc;
    RefreshFilterLabels(s);
    s.FileControls.ScreenStartTimeLbl = MinuteDateText(startMin, s.Format);
    const int columns = g.LowResColumns;
    const int64_t spanMinutes = m.Zoom.MinutesForColumns(columns);
    const bool progress = spanMinutes >= 31;
    if (progress) c.ui.ProgressStart("reading data", columns, 0);
    s.ScreenCursor = MinuteStart(startMin + spanMinutes);
    d.Labels.ScreenTimeMinNumberEdit = std::to_string(s.ScreenCursor.Mn);
    d.Labels.ScreenEndTimeLbl = MinuteDateText(s.ScreenCursor.Mn, s.Format);
    PositionFiles(s, c.ui, startMin);

    // 3, 4. Column by column, every file read to the column's end and drawn.
    const int64_t tidal = m.Zoom.Resolution() == tdTides ? d.Axis.TidalOffset : 0;
    // The first column ends where the range ends at the latest; the range's last minute is
    // its own, so the column ends after it.
    int64_t columnEnd = std::min(startMin + mpc + tidal, s.RangeEndMin + 1);
    std::array<TColumnCounts, 4> counts;
    bool stopped = false;
    for (int col = 0; col < columns && !stopped; ++col) {
        const int x = g.DisplayLeft + 3 * col;
        for (int n = 1; n <= 3; ++n) {
            TFileRec& f = s.Fs[static_cast<size_t>(n)];
            if (!f.Open) continue;
            TCountColumnView view = ColumnView(s, f, n);
            view.X = x;
            if (!f.InPlay || columnEnd <= f.FirstLoggedMin) {
                c.canvas.Brush = TCanvasBrush{clWindow, bsSolid};
                c.canvas.FillRect(
                    TRect{x, view.YOffset - view.BandHeight, x + 3, view.YOffset + 1});
                continue;
            }
            TColumnCounts& k = counts[static_cast<size_t>(n)];
            k.Clear();
            CountColumn(s, c.ui, n, columnEnd, view.YType, k);
            d.Counts.ClicksInThisScreen[static_cast<size_t>(n)] += k.Delivered;
            DrawCountColumn(c.canvas, view, k, f.oldParamX[0]);
            TTraceView trace = TraceView(s, f, n);
            trace.X = x;
            DrawColumnTraces(c.canvas, trace, k, f.lastDegcYposn);
        }
        columnEnd += mpc;
        c.ui.ProcessMessages();
        stopped = s.StopFlag;
        if (progress) c.ui.ProgressStep(col + 1);
    }

    // 5. The end of the screen.
    if (progress) c.ui.ProgressEnd("");
    if (d.Options.On(doShowTemps) && d.Options.On(doShowTempsGrid))
        for (int n = 1; n <= 3; ++n)
            if (s.Fs[static_cast<size_t>(n)].Open)
                DrawTemperatureGrid(c.canvas, g.Band[static_cast<size_t>(n)], g.DisplayLeft,
                                    g.DisplayRight);
    m.DrawingCountScreen = false;
    if (stopped) {
        s.StopFlag = false;
        s.ScreenCursor = before;
    }
    m.ScreenShown = true;
    UpdateStatusLine(c);
    PositionFrontBar(s);
}

} // namespace zebo
