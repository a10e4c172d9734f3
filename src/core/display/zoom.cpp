// Changes of resolution: one step finer or coarser, a chosen resolution, the whole range, the
// spread of the closest clicks, and the drag zoom.
#include "core/display/navigation.h"

#include "core/display/axis_controls.h"
#include "core/display/axis_drawing.h"
#include "core/display/drag_zoom.h"
#include "core/display/screen_model.h"
#include "core/display/time_text.h"

#include "core/display/display_session.h"
#include "core/filters/filter_controls.h"
#include "core/shell/user_interface.h"

#include <algorithm>

namespace zebo {

namespace {

// The resolution `to`, with what entering a high or a low resolution changes, and the labels
// drawn again.
void SetResolution(TDisplayContext& c, TDisplay to) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const bool wasHigh = d.Screen.Zoom.High();
    d.Screen.Zoom = TZoomLevel(to);
    const bool high = d.Screen.Zoom.High();
    if (high && !wasHigh && d.Axis.Ytype == tyNoise) {
        // The noise view exists only at the low resolutions.
        d.Axis.Ytype = tyMaxPk;
        for (int n = 1; n <= 3; ++n) s.Fs[static_cast<size_t>(n)].FileYaxisType = tyMaxPk;
    }
    ApplyResolutionControls(s);
    RefreshColourKeys(s);
    DrawAxisTitles(c);
    RecomputeScales(c);
    UpdateYQuantityName(s);
    RefreshFilterLabels(s);
}

TDisplay HighResolutionForTicksPerPixel(int64_t t) {
    static constexpr int64_t kBelow[] = {2, 4, 20, 100, 200, 400, 1000, 2000, 4000, 10000};
    for (int i = 0; i < 10; ++i)
        if (t < kBelow[i]) return static_cast<TDisplay>(td10us + i);
    return td100Ms;
}

TDisplay LowResolutionForMinutesPerColumn(int64_t m) {
    static constexpr int64_t kBelow[] = {1, 5, 30, 60, 186, 360, 720, 1440, 10080};
    for (int i = 0; i < 9; ++i)
        if (m < kBelow[i]) return static_cast<TDisplay>(tdMins + i);
    return td10days;
}

TDisplay ResolutionForClickInterval(int64_t d) {
    struct TUpTo {
        int64_t Ticks;
        TDisplay Res;
    };
    static constexpr TUpTo kTable[] = {
        {8, td10us},   {16, td20us},  {80, td100us},  {400, td500us},  {800, td1Ms},
        {1600, td2Ms}, {4000, td5Ms}, {8000, td10Ms}, {16000, td20ms}, {40000, td50Ms}};
    for (const TUpTo& u : kTable)
        if (d <= u.Ticks) return u.Res;
    return td100Ms;
}

// hh:mm:ss and the fraction of a second of a time.
std::string TimeOfDay(const TRecTime& t) {
    const std::string text = ScreenTimeText(t);
    const size_t blank = text.find(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

// The screen a drag leads to may not hold the whole dragged stretch (at 1min a column every drag
// goes to a high resolution, the coarsest of which is two minutes wide); the status line then
// says what the screen shows.
void SayWhatTheDragShows(TDisplayContext& c, const TRecTime& a, const TRecTime& b) {
    TDisplaySession& s = c.s;
    const TDisplayState& d = c.d();
    const TRecTime from =
        d.Screen.Zoom.High() ? d.Screen.ScreenFrom : PixelToTime(s, d.Geometry.DisplayLeft);
    const TRecTime to = s.ScreenCursor;
    if (TicksBetween(from, a) >= 0 && TicksBetween(b, to) >= 0) {
        s.FileControls.ShowAsLbl.clear();
        return;
    }
    s.FileControls.ShowAsLbl = "Dragged " + TimeOfDay(a) + " - " + TimeOfDay(b) + "; shown " +
                               TimeOfDay(from) + " - " + TimeOfDay(to) + " (" +
                               ResolutionInfo(d.Screen.Zoom.Resolution()).TimeResLbl +
                               "), the drag's middle";
}

} // namespace

void ZoomIn(TDisplayContext& c) {
    SetResolution(c, c.d().Screen.Zoom.Finer().Resolution());
}

void ZoomOut(TDisplayContext& c) {
    SetResolution(c, c.d().Screen.Zoom.Coarser().Resolution());
}

void TimeDisplayLblAllClick(TDisplayContext& c, TDisplay chosen) {
    TDisplaySession& s = c.s;
    if (s.OpenFileCount == 0) {
        c.ui.ShowTimedMessage(1500, "No files open");
        return;
    }
    TDisplayState& d = c.d();
    const TRecTime centre = PixelToTime(s, d.Geometry.DisplayLeft + d.Geometry.DisplayWidth / 2);
    SetResolution(c, chosen);
    s.ScreenCursor = AddTicks(centre, HalfSpanTicks(d));
}

void ResolutionLblClick(TDisplayContext& c, TDisplay chosen) {
    TDisplaySession& s = c.s;
    TimeDisplayLblAllClick(c, chosen);
    if (s.OpenFileCount == 0 || s.Mapping || s.BatchRunning || !c.d().Screen.ScreenShown) return;
    // The cursor is the end of the new screen: drawn from its left edge.
    s.FileControls.ShowAsLbl.clear();
    ShowScreen(c, c.d().Geometry.DisplayLeft, smLater);
}

void ShowWholeRange(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    if (s.OpenFileCount == 0) {
        c.ui.ShowTimedMessage(5000, "No files Open");
        return;
    }
    TDisplayState& d = c.d();
    const int64_t columns = d.Geometry.LowResColumns;
    TDisplay chosen = d.Screen.Zoom.Resolution();
    for (int r = tdMins; r <= td10days; ++r) {
        const TDisplay res = static_cast<TDisplay>(r);
        // A count screen starts at a whole column: the range must fit from that column on.
        const int64_t mpc = ResolutionInfo(res).MinutesPerColumn;
        const int64_t first = s.RangeStartMin - (s.RangeStartMin % mpc + mpc) % mpc;
        if (s.RangeEndMin + 1 - first <= columns * mpc) {
            chosen = res;
            break;
        }
    }
    SetResolution(c, chosen);
    if (s.Mapping || s.BatchRunning) return;
    s.ScreenCursor = MinuteStart(s.RangeStartMin);
    s.FileControls.ShowAsLbl.clear();
    ShowScreen(c, 0, smUnchanged);
}

void ExpandDisplay(TDisplayContext& c, int pointerX) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const TDisplay res = d.Screen.Zoom.Resolution();
    const int64_t closest = d.Counts.SmallestClickInterval;
    if (!d.Screen.Zoom.High() || res == td10us || closest > 40'000) return;
    // The time under the pointer on the screen shown becomes the centre of the new one.
    const TRecTime t = PixelToTime(s, pointerX);
    TimeDisplayLblAllClick(c, ResolutionForClickInterval(closest));
    s.ScreenCursor = AddTicks(t, HalfSpanTicks(d));
    s.FileControls.MinNToShowEditText.assign(1, '2');
    RefreshBtnClick(c, false);
}

bool DragCounts(const TDisplayGeometry& g, TDisplay current, int dragStartX, int releaseX,
                int releaseY) {
    return dragStartX >= 16 && releaseX >= 29 && releaseX < g.DisplayRight && releaseY >= 87 &&
           releaseY < g.DisplayBottom && releaseX - dragStartX >= 11 && current != td10us;
}

int64_t DragDurationMs(const TRecTime& a, const TRecTime& b) {
    const int64_t ticks = TicksBetween(a, b);
    return ticks >= int64_t{35'000} * kTicksPerMinute ? int64_t{2'100'000'000}
                                                      : ticks / kTicksPerMs;
}

TDisplay DragZoomResolution(const TDisplayGeometry& g, TDisplay current, int64_t ms) {
    if (ms >= int64_t{g.DisplayWidth} * 100 && current != tdMins)
        return LowResolutionForMinutesPerColumn(ms / 60'000 / g.LowResColumns);
    return HighResolutionForTicksPerPixel(ms * 200 / g.DisplayWidth);
}

bool DragZoom(TDisplayContext& c, int dragStartX, int releaseX, int releaseY) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    if (!DragCounts(g, d.Screen.Zoom.Resolution(), dragStartX, releaseX, releaseY)) return false;

    // 1, 2. The dragged stretch in milliseconds.
    c.host.HideMenu();
    const TRecTime a = PixelToTime(s, dragStartX);
    const TRecTime b = PixelToTime(s, releaseX);
    const int64_t ms = DragDurationMs(a, b);
    const TDisplay to = DragZoomResolution(g, d.Screen.Zoom.Resolution(), ms);
    SetResolution(c, to);
    if (!IsHighResolution(to)) {
        // 3. A low resolution whose columns hold the stretch, centred on its middle minute.
        const int64_t middle = (int64_t{a.Mn} + b.Mn) / 2;
        s.ScreenCursor =
            MinuteStart(middle - int64_t{g.LowResColumns} * d.Screen.Zoom.MinutesPerColumn() / 2);
    } else {
        // 4. A high resolution that spreads it over the display, centred on its middle.
        s.ScreenCursor = AddTicks(a, ms * 100 - d.Screen.Zoom.TicksPerPixel() * g.DisplayWidth / 2);
    }
    // 5.
    SetYAxis(c, d.Axis.Ytype, false);
    ShowScreen(c, 0, smUnchanged);
    SayWhatTheDragShows(c, a, b);
    return true;
}

} // namespace zebo
