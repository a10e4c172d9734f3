/*
 * Moves the display through time and resolution and draws the result. ShowScreen is the hub: it
 * sets ScreenCursor from the mode and pointer, steps one pixel on, seeks every slot to that time,
 * and asks the drawer for a count screen at low resolutions or a click screen at high ones. The
 * button and key handlers set up state (stop flag, menu, range start) and then call ShowScreen or
 * the drawer. The step-back commands restore a history entry's filters, axis and zoom, then redraw
 * with History.Redrawing set so that RecordScreen skips the redraw.
 */
#include "core/display/navigation.h"

#include "core/display/axis_controls.h"
#include "core/display/axis_drawing.h"
#include "core/display/frame_drawer.h"
#include "core/display/screen_model.h"

#include "core/display/display_session.h"
#include "core/filters/filter_controls.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

namespace zebo {

// The display state sits inside the session, so this returns s.Display.
TDisplayState& TDisplayContext::d() const {
    return s.Display;
}

namespace {

bool AnyZB3Open(const TDisplaySession& s) {
    for (int n = 1; n <= 3; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (f.Open && f.FileType == ftZB3) return true;
    }
    return false;
}

// The warning lasts ms milliseconds: 2000 from StartBtnClick, 5000 from RefreshBtnClick.
void WarnNoTrains(TDisplayContext& c, int ms) {
    if (AnyZB3Open(c.s) && c.s.Filters.NoTrainsSelected)
        c.ui.ShowTimedMessage(ms, "Current filters will exclude all trains");
}

// A slot that has been opened but not read from: its position is the end of its header.
bool NeverRead(const TFileRec& f) {
    return f.Open && f.NumRead == 0;
}

// Puts a screen of the history back: the train boxes, the view and the time.
void RestoreScreen(TDisplayContext& c, const tScreenShown& e) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TFilters& f = s.Filters;
    const tFilterSet& b = e.ScreenFilters;
    // Writes the box's Checked flag directly, with no click handling.
    auto set = [&f](TFilterBox box, bool v) { f.Checked[static_cast<size_t>(box)] = v; };
    set(fbqHiBox, b.qHiBox);
    set(fbQLoBox, b.QLoBox);
    set(fbNBHFchk, b.NBHFchk);
    set(fbExcludeMarked, b.ExcludeMarked);
    set(fbDoubtfulBox, b.DoubtfulBox);
    set(fbVdoubtfulBox, b.VdoubtfulBox);
    set(fbDolType, b.DolType);
    set(fbUnclassedBox, b.UnclassedBox);
    set(fbSonarBox, b.SonarBox);
    f.EncSpInUse = b.EncSpInUse;
    // Unlike the other boxes, the ignore-filters box goes through FilterBoxClick, and it is set
    // before the all-Q box.
    FilterBoxClick(s, c.ui, fbIgnoreFilters, b.Ignore);
    set(fbAllQClass, b.Q3);
    RefreshFilterTexts(s);

    s.ScreenCursor = e.ScreenStart;
    d.Axis.Ytype = e.Ytype;
    s.Fs[1].FileYaxisType = e.File1Ytype;
    s.Fs[2].FileYaxisType = e.File2Ytype;
    s.Fs[3].FileYaxisType = e.File3Ytype;
    // An empty saved text leaves the current Y scale as it is.
    if (!e.YscaleEditText.empty()) YScaleEditChange(c, e.YscaleEditText);
    d.Axis.ICIYscaler = e.ICIYscaler;
    d.Axis.PRFYscaler = e.PRFYscaler;
    // Zoom is rebuilt from the saved resolution; the resolution controls, colour keys and quantity
    // name then follow it.
    d.Screen.Zoom = TZoomLevel(e.Xresolution);
    ApplyResolutionControls(s);
    RefreshColourKeys(s);
    UpdateYQuantityName(s);
}

// The restored screen is drawn again without going into the history itself.
void RedrawRestored(TDisplayContext& c) {
    TScreenHistory& h = c.d().History;
    // Must be cleared afterwards, or every later screen would skip the history too.
    h.Redrawing = true;
    RefreshBtnClick(c, false);
    h.Redrawing = false;
}

void DrawNextClickScreens(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TScreenModel& m = d.Screen;
    const int seek = s.SeekFile;
    // GoToPoint takes the cursor when no seek file is set, or when the current screen already has
    // clicks of the seek file; Shift+F1 comes back to it.
    if (seek == 0 || d.Counts.ClicksInThisScreen[static_cast<size_t>(seek)] > 0)
        m.GoToPoint = s.ScreenCursor;
    // Runs once, or again while AutoAdvance stays set. With a seek file, SeekNextScreen must find
    // a screen first; when it finds none the loop ends without drawing.
    do {
        if (seek == 0) {
            c.drawer.DrawClickScreen(c);
        } else if (SeekNextScreen(c)) {
            c.drawer.DrawClickScreen(c);
            // A screen without clicks of the seek file is replaced by the screen ending at its
            // left edge.
            if (d.Counts.ClicksInThisScreen[static_cast<size_t>(seek)] == 0)
                ShowScreen(c, d.Geometry.DisplayLeft, smEarlier);
            if (d.Options.On(doCentraliseMouse))
                c.host.MovePointer(d.Geometry.DisplayRight / 2 + 11, 116);
        } else {
            break;
        }
        c.host.ScreenDrawn();
        // Comparing screens ends with the data, or when STOP is pressed.
        if (m.AutoAdvance) {
            // Messages are processed so a STOP press is seen between screens; StopFlag is reset
            // once it has ended the run.
            c.ui.ProcessMessages();
            if (s.StopFlag || !AnyFileInPlay(s)) {
                m.AutoAdvance = false;
                s.StopFlag = false;
            }
        }
    } while (m.AutoAdvance);
}

} // namespace

void ShowScreen(TDisplayContext& c, int x, TShowMode mode) {
    TDisplaySession& s = c.s;
    // Nothing happens while mapping or with no file open.
    if (s.Mapping || s.OpenFileCount == 0) return;
    TDisplayState& d = c.d();
    switch (mode) {
    case smGoToPoint:
        // Each mode first sets a start time. For example, smEarlier subtracts a full screen span
        // from the pointer's time, so the new screen ends there.
        s.ScreenCursor = AddTicks(d.Screen.GoToPoint, -ScreenSpanTicks(d));
        break;
    case smEarlier:
        s.ScreenCursor = AddTicks(PixelToTime(s, x), -ScreenSpanTicks(d));
        break;
    case smLater:
        s.ScreenCursor = PixelToTime(s, x);
        break;
    case smZoomIn:
    case smZoomOut: {
        // Centred on the time under the pointer before the step.
        const TRecTime t = PixelToTime(s, x);
        if (mode == smZoomIn)
            ZoomIn(c);
        else
            ZoomOut(c);
        s.ScreenCursor = AddTicks(t, -HalfSpanTicks(d));
        break;
    }
    case smUnchanged:
        break;
    }
    // Every mode ends one pixel's worth of ticks later than its start.
    s.ScreenCursor = AddTicks(s.ScreenCursor, OnePixelTicks(d));
    // Low resolutions draw from whole minutes, so the sub-minute part is cleared before seeking.
    // High ones seek to the exact tick and keep it as RequestedStart.
    if (!d.Screen.Zoom.High()) {
        s.ScreenCursor.FiveMuSec = 0;
        SeekAllSlots(s, c.ui, s.ScreenCursor.Mn, 0);
        c.drawer.DrawCountScreen(c, false);
    } else {
        SeekAllSlots(s, c.ui, s.ScreenCursor.Mn, s.ScreenCursor.FiveMuSec);
        d.Screen.RequestedStart = s.ScreenCursor;
        c.drawer.DrawClickScreen(c);
    }
    c.host.ScreenDrawn();
}

void StartBtnClick(TDisplayContext& c, TStartSender sender) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    WarnNoTrains(c, 2000);
    s.FileControls.ShowAsLbl.clear();
    if (s.Mapping) return;
    s.StopFlag = false;
    // With no file open, the button opens a file instead.
    if (s.OpenFileCount == 0) {
        c.host.OpenFileCommand();
        return;
    }
    const bool next = sender == TStartSender::GoOnBtn;
    // Show-from-start, or next-screen before slot 1 has read any record, rewinds every slot to the
    // range's first minute.
    if (!next || NeverRead(s.Fs[1])) {
        s.ScreenCursor = MinuteStart(s.RangeStartMin);
        SeekAllSlots(s, c.ui, s.RangeStartMin, 0);
    }
    const bool high = d.Screen.Zoom.High();
    if (next && s.SeekFile == 0 && high)
        c.host.FlashMenuLbl(
            "  No seek file selected - see check boxes at bottom of center of screen.");
    c.host.HideMenu();
    // Only next-screen at a high resolution goes through seeking and auto-advance; otherwise a
    // single screen is drawn.
    if (high && next) {
        DrawNextClickScreens(c);
    } else {
        if (high)
            c.drawer.DrawClickScreen(c);
        else
            c.drawer.DrawCountScreen(c, false);
        c.host.ScreenDrawn();
    }
    c.host.FocusGoOnBtn();
}

void RefreshBtnClick(TDisplayContext& c, bool fromButton) {
    TDisplaySession& s = c.s;
    c.host.HideMenu();
    s.StopFlag = false;
    WarnNoTrains(c, 5000);
    // Only a press of the button recomputes the scales; F12 and the other callers just redraw.
    if (fromButton) RecomputeScales(c);
    DrawAxisTitles(c);
    if (s.OpenFileCount > 0)
        ShowScreen(c, c.d().Geometry.DisplayLeft, smLater);
    else
        ClearDisplayToButtonFace(c);
}

void GoBackBtnClick(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    if (s.ArrayViewActive) return;
    c.host.HideMenu();
    // With no file still in play, the cursor's minute becomes the range's last minute before
    // stepping back a screen.
    if (!AnyFileInPlay(s)) s.ScreenCursor.Mn = static_cast<int32_t>(s.RangeEndMin);
    ShowScreen(c, c.d().Geometry.DisplayLeft, smEarlier);
}

void GoBackToPrevHiResScreen(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    if (s.ArrayViewActive || s.OpenFileCount == 0) return;
    TScreenHistory& h = c.d().History;
    const bool wasStepping = h.SteppingBack;
    const int pos = h.HistoryBackPos;
    // StepBack moves the back position; the values before it were saved so they can be put back.
    const tScreenShown& e = h.StepBack();
    // A place of the ring no screen has been written to yet has nothing to go back to.
    if (e.ScreenStart.Mn <= 0) {
        // Both are put back, so a failed step leaves the history as it was.
        h.SteppingBack = wasStepping;
        h.HistoryBackPos = pos;
        return;
    }
    RestoreScreen(c, e);
    RedrawRestored(c);
}

void GoBackToPrevTrainScreen(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    // Acts only with a ZB3 file open in slot 2, the slot whose counts UpdateCurrentScreen tests.
    if (s.ArrayViewActive || !s.Fs[2].Open || s.Fs[2].FileType != ftZB3) return;
    const tScreenShown e = c.d().History.PreviousScreen;
    if (e.ScreenStart.Mn <= 0) return;
    RestoreScreen(c, e);
    RedrawRestored(c);
}

void MenuHidden(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    DrawAxisTitles(c);
    RecomputeScales(c);
    // Pending messages are handled before the redraw.
    c.ui.ProcessMessages();
    // Redraws only when a screen was shown and the resolution comes before td30Mins in the
    // TDisplay order.
    if (s.OpenFileCount > 0 && d.Screen.ScreenShown && d.Screen.Zoom.Resolution() < td30Mins)
        ShowScreen(c, d.Geometry.DisplayLeft, smLater);
}

} // namespace zebo
