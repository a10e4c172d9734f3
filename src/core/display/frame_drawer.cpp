#include "frame_drawer.h"

#include "axis_controls.h"
#include "canvas.h"
#include "filter_controls.h"
#include "navigation.h"
#include "screen_model.h"
#include "time_text.h"

#include "../datafiles/record_reader.h"
#include "../shell/logger_values.h"
#include "../shell/session.h"
#include "../shell/user_interface.h"

#include <algorithm>
#include <cmath>

namespace zebo {

namespace {

TFileRec& Fs(Session& s, int n) {
    return s.Fs[static_cast<size_t>(n)];
}

double GridScale(const TDisplayState& d, int fileYType) {
    if (!d.Screen.Zoom.High()) return d.Axis.YScale;
    return fileYType == tyICIs   ? d.Axis.ICIYscaler
           : fileYType == tyPRFs ? d.Axis.PRFYscaler
                                 : d.Axis.YScale;
}

// Counts the clicks of every slot in play up to the screen's end and remembers the closest
// clicks of ZB3 files; message pumps are rationed by the count, and STOP ends a file.
void ReadClickScreen(TDisplayContext& c, const TRecTime& start) {
    Session& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    const int64_t tpp = d.Screen.Zoom.TicksPerPixel();
    int64_t drawn = 0;
    int64_t nextPump = 200;
    for (int n = 1; n <= 3; ++n) {
        TFileRec& f = Fs(s, n);
        if (!f.Open || !f.InPlay) continue;
        d.Counts.LastSlotDrawn = n;
        int64_t previousTick = -1;
        while (f.InPlay && TimeBefore(f.NrTime, s.ScreenCursor)) {
            const int64_t offset = TicksBetween(start, f.NrTime);
            const int x = offset < 0 || offset > int64_t{12} * kTicksPerMinute
                              ? g.DisplayLeft
                              : static_cast<int>(std::min<int64_t>(g.DisplayLeft + offset / tpp,
                                                                   g.DisplayRight));
            if (f.NRtypeN <= 127 && f.NrClk.Ncyc >= 1 && x >= g.DisplayLeft) {
                ++d.Counts.ClicksInThisScreen[static_cast<size_t>(n)];
                const int64_t tick = TotalTicks(f.NrTime);
                if (f.FileType == ftZB3 && previousTick >= 0)
                    d.Counts.SmallestClickInterval = std::min<int64_t>(
                        d.Counts.SmallestClickInterval, std::llabs(tick - previousTick));
                previousTick = tick;
                if (++drawn >= nextPump) {
                    nextPump += 3000;
                    c.ui.ProcessMessages();
                    if (s.StopFlag) {
                        s.StopFlag = false;
                        break;
                    }
                }
            }
            ReadNext(s, c.ui, n);
        }
    }
}

} // namespace

void ClearDisplayAndGrid(TDisplayContext& c) {
    Session& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    TCanvas& cv = c.canvas;
    const bool white = d.Options.On(doWhiteScreen);
    cv.Brush = TCanvasBrush{white ? clWhite : clBlack, bsSolid};
    cv.FillRect(TRect{g.DisplayLeft, kDisplayTop, g.DisplayRight, g.DisplayBottom});
    if (!white) {
        cv.SetPen(clNavy);
        for (int n = 1; n <= 3; ++n) {
            const TFileRec& f = Fs(s, n);
            const TSlotBand& band = g.Band[static_cast<size_t>(n)];
            if (!f.Open || !band.Placed) continue;
            const double scale = GridScale(d, f.FileYaxisType);
            int last = -1000;
            for (int j = 1; j <= 59; ++j) {
                const int h = static_cast<int>(std::lround(j * d.Axis.GridStep * scale));
                if (h >= g.BandHeight - 12) break;
                if (h - last < 20) continue;
                last = h;
                cv.Line(g.DisplayLeft - 2, band.YOffset - h, g.DisplayRight + 4, band.YOffset - h);
            }
        }
    }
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
        cv.Rectangle(TRect{g.DisplayLeft, 106, g.DisplayRight + 1, g.DisplayBottom + 1});
        cv.Brush.Style = bsSolid;
    }
}

void DrawMinuteLines(TDisplayContext& c, const TRecTime& start) {
    Session& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    const int64_t tpp = d.Screen.Zoom.TicksPerPixel();
    TCanvas& cv = c.canvas;
    cv.SetPen(clGray, 1, psDash);
    d.Counts.MinuteLineX.clear();
    const int64_t every = kTicksPerMinute / tpp;
    for (int64_t x = g.DisplayLeft + (kTicksPerMinute - start.FiveMuSec) / tpp; x < g.DisplayRight;
         x += every) {
        cv.Line(static_cast<int>(x), g.DisplayBottom, static_cast<int>(x), kDisplayTop);
        d.Counts.MinuteLineX.push_back(static_cast<int>(x));
    }
    cv.Pen.Style = psSolid;
    d.Counts.MinuteAngle.fill(-2);
    d.Counts.MinuteAngle[0] = AngleToDegrees(Fs(s, 1).AngleN);
}

void RecordScreen(TDisplayContext& c) {
    Session& s = c.s;
    TDisplayState& d = c.d();
    TScreenHistory& h = d.History;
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
    if ((q[3] & q[2]) != 0) return;
    h.PreviousScreen = h.CurrentScreen;
    h.CurrentScreen =
        h.ScreenHistory[static_cast<size_t>((h.HistoryNext + kHistorySize - 1) % kHistorySize)];
}

void ClearDisplayToButtonFace(TDisplayContext& c) {
    const TDisplayGeometry& g = c.d().Geometry;
    c.canvas.Brush = TCanvasBrush{clBtnFace, bsSolid};
    c.canvas.FillRect(TRect{g.DisplayLeft - 18, kBackBarTop, g.ClientWidth, g.ClientHeight});
}

void TFrameScreenDrawer::DrawClickScreen(TDisplayContext& c) {
    Session& s = c.s;
    TDisplayState& d = c.d();
    TScreenModel& m = d.Screen;
    TFileControls& fc = s.FileControls;

    // 1. The start: the requested one, else one pixel before the earliest next click.
    const bool inPlay = AnyFileInPlay(s);
    TRecTime start = s.ScreenCursor;
    if (m.RequestedStart.Mn > 0) {
        start = m.RequestedStart;
        m.RequestedStart.Mn = 0;
    } else if (inPlay) {
        bool first = true;
        for (int n = 1; n <= 3; ++n) {
            const TFileRec& f = Fs(s, n);
            if (!f.Open || !f.InPlay) continue;
            if (first || TimeBefore(f.NrTime, start)) start = f.NrTime;
            first = false;
        }
    }
    if (start.Mn < 0) start = TRecTime{std::max(1, Fs(s, 1).NrTime.Mn), start.FiveMuSec};
    start.FiveMuSec =
        static_cast<int32_t>(std::max<int64_t>(0, start.FiveMuSec - m.Zoom.TicksPerPixel()));
    m.ScreenFrom = start;
    s.ScreenCursor = AddTicks(start, ScreenSpanTicks(d));
    fc.ScreenStartTimeLbl = ScreenTimeText(m.ScreenFrom);
    d.Labels.ScreenEndTimeLbl = ScreenTimeText(s.ScreenCursor);
    if (start.Mn > s.RangeEndMin) return;

    // 2. The counts of this screen.
    s.Filters.DrawingScreen = true;
    d.Counts.ClicksInThisScreen.fill(0);
    d.Counts.TimeErrorsPresent.fill(false);
    d.Counts.SmallestClickInterval = INT64_MAX;
    for (auto& q : d.Counts.QualityCounts) q.fill(0);

    // 3 to 5. The frame, the minutes and the history.
    ClearDisplayAndGrid(c);
    DrawMinuteLines(c, start);
    RecordScreen(c);

    // 6. The records of the screen.
    if (inPlay) ReadClickScreen(c, start);

    // 7 to 9.
    s.Filters.DrawingScreen = false;
    d.Labels.ScreenTimeMinNumberEdit = std::to_string(s.ScreenCursor.Mn);
    s.StopFlag = false;
    PositionFrontBar(s);
    RefreshFilterLabels(s);
    UpdateCurrentScreen(c);
    m.ScreenShown = true;
    UpdateStatusLine(c);
}

void TFrameScreenDrawer::DrawCountScreen(TDisplayContext& c, bool fromFastForward) {
    Session& s = c.s;
    TDisplayState& d = c.d();
    TScreenModel& m = d.Screen;
    if (m.DrawingCountScreen) return;

    // 1.
    if (!fromFastForward) m.FastForwardOn = false;
    s.StopFlag = false;
    m.DrawingCountScreen = true;
    d.Counts.ClicksInThisScreen.fill(0);
    s.FileControls.SkipFileClickCountLbl.clear();

    // 2. The frame and the screen's minutes.
    ClearDisplayAndGrid(c);
    const TRecTime before = s.ScreenCursor;
    const int64_t mpc = m.Zoom.MinutesPerColumn();
    const int64_t startMin = s.ScreenCursor.Mn - (s.ScreenCursor.Mn % mpc + mpc) % mpc;
    RefreshFilterLabels(s);
    s.FileControls.ScreenStartTimeLbl = MinuteDateText(startMin, s.Format);
    const int columns = d.Geometry.LowResColumns;
    const int64_t spanMinutes = m.Zoom.MinutesForColumns(columns);
    const bool progress = spanMinutes >= 31;
    if (progress) c.ui.ProgressStart("reading data", columns, 0);
    s.ScreenCursor = MinuteStart(startMin + spanMinutes);
    d.Labels.ScreenTimeMinNumberEdit = std::to_string(s.ScreenCursor.Mn);
    d.Labels.ScreenEndTimeLbl = MinuteDateText(s.ScreenCursor.Mn, s.Format);

    // 3, 4. Column by column, every slot read to the column's end.
    int64_t columnEnd = std::min(
        startMin + mpc + (m.Zoom.Resolution() == tdTides ? d.Axis.TidalOffset : 0), s.RangeEndMin);
    bool stopped = false;
    for (int col = 0; col < columns && !stopped; ++col) {
        for (int n = 1; n <= 3; ++n) {
            TFileRec& f = Fs(s, n);
            if (!f.Open || !f.InPlay || columnEnd < f.FirstLoggedMin) continue;
            while (f.InPlay && !(f.NRtypeN == 254 && f.NrTime.Mn >= columnEnd)) {
                if (f.NRtypeN <= 127 && f.NrClk.Ncyc >= 1)
                    ++d.Counts.ClicksInThisScreen[static_cast<size_t>(n)];
                ReadNext(s, c.ui, n);
            }
        }
        columnEnd += mpc;
        c.ui.ProcessMessages();
        stopped = s.StopFlag;
        if (progress) c.ui.ProgressStep(col + 1);
    }

    // 5.
    if (progress) c.ui.ProgressEnd("");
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
