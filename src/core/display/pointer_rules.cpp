/*
 * Turns pointer events over the main window into changes of the display and pointer state, plus
 * actions the window carries out. A left press inside the display sets DragStartX, which
 * PointerMove uses to draw the drag line and PointerUp hands to DragZoom. A right press moves the
 * last press into PrevPointerX/Y for IntervalReadout. PointerMove writes the status labels and
 * returns TPointerMove for the rest. Each wheel step clears WheelReady, and only ScrollTimerTimer
 * sets it again, so the window must run that timer between steps.
 */
#include "core/display/pointer_rules.h"

#include "core/display/display_context.h"
#include "core/display/display_session.h"
#include "core/display/drag_zoom.h"
#include "core/display/key_rules.h"
#include "core/display/navigation.h"
#include "core/display/pointer_readout.h"
#include "core/display/screen_model.h"

#include "core/shell/text_helpers.h"

namespace zebo {

TPressAction PointerDown(TDisplayContext& c, TPointerButton button, int x, int y) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    // Every press clears any earlier drag start first, so an old start cannot carry over into a
    // right press or the array viewer.
    d.Pointer.DragStartX = 0;
    if (s.ArrayViewActive) return TPressAction::ArrayViewer;
    if (s.OpenFileCount == 0) {
        if (button == TPointerButton::Left) return TPressAction::OpenFile;
        if (button == TPointerButton::Right) return TPressAction::OpenFileSet;
        return TPressAction::None;
    }
    if (button == TPointerButton::Left) {
        // A start must be above x = 15, so that the later test DragStartX > 15 can tell a real
        // start from 0, meaning none.
        if (x > 15 && x < g.DisplayRight && y > kDisplayTop && y < g.DisplayBottom) {
            d.Pointer.DragStartX = x;
            return TPressAction::DragStart;
        }
        return TPressAction::None;
    }
    if (button != TPointerButton::Right) return TPressAction::None;
    // The last press must be copied before it is overwritten, or the interval readout would
    // compare a press with itself.
    d.Pointer.PrevPointerX = d.Screen.PointerX;
    d.Pointer.PrevPointerY = d.Screen.PointerY;
    d.Screen.PointerX = x;
    d.Screen.PointerY = y;
    // The zoom menu area starts one pixel left of DisplayLeft; outside it the press is still
    // recorded.
    if (x >= g.DisplayLeft - 1 && x <= g.DisplayRight && y > 81 && y <= g.DisplayBottom)
        return TPressAction::PopUpZoomMenu;
    return TPressAction::RightPress;
}

bool PointerUp(TDisplayContext& c, TPointerButton button, int x, int y) {
    TDisplayState& d = c.d();
    const int start = d.Pointer.DragStartX;
    d.Pointer.DragStartX = 0;
    if (button != TPointerButton::Left) return false;
    // start is read before it is cleared; DragZoom gets 0 when no drag began inside the display.
    return DragZoom(c, start, x, y);
}

TPointerMove PointerMove(TDisplayContext& c, int x, int y, bool longJob) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TPointerState& p = d.Pointer;
    const TDisplayGeometry& g = d.Geometry;
    TPointerMove out;
    // 1. The banner, once.
    if (!p.IntroShown) {
        // The flag is set before drawing so the banner appears only once; the move that draws it
        // updates nothing else.
        p.IntroShown = true;
        ShowIntroText(c);
        return out;
    }
    // 2.
    if (longJob || s.Mapping) return out;
    // 3. The menu by the top edge, once until the pointer leaves it.
    if (y <= 16) {
        // The latch fires the toggle once on entering the top 16 rows and re-arms only when y
        // leaves them.
        if (!p.MenuLatch) out.ToggleMenu = true;
        p.MenuLatch = true;
    } else {
        p.MenuLatch = false;
    }
    // 4. A graph's own readout.
    if (p.GraphOnScreen) {
        // While a graph is shown, only its x value is written; neither the file label nor the time
        // label changes.
        s.FileControls.DataPosnLbl =
            GraphValueText(p.GraphType, s.Filters.UsePascals, x, g.DisplayLeft);
        return out;
    }
    if (s.OpenFileCount == 0) return out;
    const bool high = d.Screen.Zoom.High();
    std::string text;
    // 5. Over the display: the time, the drag, the angle.
    if (y > 0 && y < g.DisplayBottom && x > g.DisplayLeft - 1 && x <= g.DisplayRight) {
        // PointerTime is updated only over the display, so elsewhere it keeps the last time seen
        // there.
        p.PointerTime = PixelToTime(s, x);
        // During a slider drag this move writes no time label, so DataPosnLbl keeps its previous
        // text.
        if (p.SliderDragging) {
            out.SliderMoved = true;
            out.SliderLeft = x;
            out.SliderText = MinuteDateText(p.PointerTime.Mn, s.Format);
            return out;
        }
        // The line appears only for a drag more than 10 pixels to the right of its start and not
        // at td10us; a leftward drag draws nothing.
        if (x > 28 && x < g.DisplayRight && y > kDisplayTop && y < g.DisplayBottom &&
            p.DragStartX > 15 && x - p.DragStartX > 10 && d.Screen.Zoom.Resolution() != td10us) {
            out.DragLine = true;
            out.DragFromX = p.DragStartX;
            out.DragToX = x;
        }
        text = TimeAtPointerText(s, x, y);
        const TFileRec& f1 = s.Fs[1];
        text += AngleAtPointerText(d, x, f1.Open && f1.InPlay);
    }
    // 6. The file under the pointer, its annotation rows included.
    int slot = g.SlotAtYWithMargin(y);
    // A y in no band falls back to slot 1.
    if (slot == 0) slot = 1;
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    // ProgressLbl keeps its old text when that slot has no open file.
    if (f.Open) s.FileControls.ProgressLbl = f.ShortName + "  (under pointer)";
    // 7, 8.
    if (high) text += ValueAtPointerText(s, slot, y);
    s.FileControls.DataPosnLbl = text;
    return out;
}

bool PointerWheel(TDisplayContext& c, bool down, int y, bool longJob) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    // Stepping forward is allowed during a long job; stepping back is not.
    if (c.host.MenuShown() || !d.Pointer.WheelReady || !d.Screen.Zoom.High() ||
        s.OpenFileCount == 0 || y <= kDisplayTop || y >= g.DisplayBottom || (!down && longJob))
        return false;
    c.host.FocusGoOnBtn();
    // Further wheel events are ignored until ScrollTimerTimer sets the flag again.
    d.Pointer.WheelReady = false;
    // Every screen of the step is shown, however few clicks it holds.
    std::string& minN = s.FileControls.MinNToShowEditText;
    // MinNToShow is forced to "1" only around ShowScreen and then restored, so the user's value
    // survives the step.
    const std::string kept = minN;
    minN = "1";
    ShowScreen(c, g.DisplayLeft + g.DisplayWidth / 2, down ? smLater : smEarlier);
    minN = kept;
    return true;
}

void ScrollTimerTimer(TDisplayState& d) {
    d.Pointer.WheelReady = true;
}

void PointerDblClick(TDisplayState& d, int y) {
    d.Geometry.FileChoiceY = y;
    d.Pointer.IgnoreFiltersCaptionRed = true;
}

void ShowIntroText(TDisplayContext& c) {
    const TDisplayGeometry& g = c.d().Geometry;
    TCanvas& cv = c.canvas;
    cv.Brush = TCanvasBrush{clBtnFace, bsClear};
    cv.Font.Height = 14;
    cv.Font.Colour = clNavy;
    cv.Font.Bold = true;
    // The banner lines sit 22 pixels apart, starting 40 below the display top and 40 right of
    // DisplayLeft.
    int y = kDisplayTop + 40;
    cv.TextOut(g.DisplayLeft + 40, y, kIntroTitle);
    cv.Font.Bold = false;
    for (const std::string& line : KeySummaryLines()) {
        y += 22;
        cv.TextOut(g.DisplayLeft + 40, y, line);
    }
}

} // namespace zebo
