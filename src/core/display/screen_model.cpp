/*
 * Derives screen times from the zoom level and the layout. ScreenSpanTicks gives the screen's
 * width in ticks, and PixelToTime turns a pointer x into a time counted back from the session's
 * ScreenCursor, which marks the screen's right end. LayOutDisplay feeds the open slots and trace
 * options into LayoutDisplay to rebuild the geometry.
 */
#include "core/display/screen_model.h"

#include "core/display/display_session.h"

#include <algorithm>

namespace zebo {

int64_t ScreenSpanTicks(const TDisplayState& d) {
    const TZoomLevel& z = d.Screen.Zoom;
    if (z.High()) return z.TicksForPixels(d.Geometry.DisplayWidth);
    return z.MinutesForColumns(d.Geometry.LowResColumns) * kTicksPerMinute;
}

TRecTime PixelToTime(const TDisplayState& d, const TRecTime& cursor, int x) {
    const TDisplayGeometry& g = d.Geometry;
    // An x outside DisplayLeft..DisplayRight is pulled to the nearest edge, so px runs from 0 to
    // DisplayRight - DisplayLeft.
    const int64_t px = std::clamp(x, g.DisplayLeft, g.DisplayRight) - g.DisplayLeft;
    const TZoomLevel& z = d.Screen.Zoom;
    const int64_t offset = z.High() ? z.TicksForPixels(px)
                                    : z.MinutesForColumns(px / kPixelsPerColumn) * kTicksPerMinute;
    // The cursor is the right end, so pixel 0 maps to the cursor minus one span.
    return RecTimeFromTicks(TotalTicks(cursor) - ScreenSpanTicks(d) + offset);
}

TRecTime PixelToTime(const TDisplaySession& s, int x) {
    return PixelToTime(s.Display, s.ScreenCursor, x);
}

int64_t RangeMinutes(const TDisplaySession& s) {
    return s.RangeEndMin - s.RangeStartMin + 1;
}

void LayOutDisplay(TDisplaySession& s) {
    TDisplayState& d = s.Display;
    for (int n = 1; n <= 3; ++n) {
        TFileRec& f = s.Fs[static_cast<size_t>(n)];
        d.LayoutInputs.SlotOpen[static_cast<size_t>(n)] = f.Open;
        std::string& seen = d.LaidOutName[static_cast<size_t>(n)];
        const std::string now = f.Open ? f.Name : std::string();
        // Only a slot that opened, closed or changed its file gets past here; an unchanged slot
        // keeps its Y type.
        if (seen == now) continue;
        seen = now;
        // A file just opened has nothing drawn of it yet.
        if (!f.Open) continue;
        d.Screen.ScreenShown = false;
        // A Y type that YTypeAppliesTo rejects for this file's type falls back to tyAvFreq.
        f.FileYaxisType =
            YTypeAppliesTo(d.Axis.Ytype, f.FileType == ftZB3) ? d.Axis.Ytype : tyAvFreq;
    }
    // Room for traces is asked for when either the switch option or the sonar-risk option is on.
    d.LayoutInputs.TracesOn = d.Options.On(doShowSwitch) || d.Options.On(doShowSonarRisk);
    d.Geometry = LayoutDisplay(d.LayoutInputs);
}

bool AnyFileInPlay(const TDisplaySession& s) {
    for (int n = 1; n <= 3; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (f.Open && f.InPlay) return true;
    }
    return false;
}

} // namespace zebo
