#pragma once

#include "core/display/display_context.h"
#include "core/display/display_resolution.h"
#include "core/shell/minute_time.h"

#include <string>

namespace zebo {

// The commands that move the display through time. Each takes the display context: the
// session, the user interface, the canvas, the window (host) and the screen drawer.

// ShowScreen modes.
enum TShowMode {
    smGoToPoint = 0, // the screen ending at GoToPoint
    smEarlier = 1,   // the screen ending at the pointer's time
    smLater = 2,     // the screen starting at the pointer's time (a redraw at DisplayLeft)
    smZoomIn = 3,    // one step finer, centred on the pointer
    smZoomOut = 4,   // one step coarser, centred on the pointer
    smUnchanged = 5  // the screen starting at ScreenCursor as set
};
void ShowScreen(TDisplayContext& c, int x, TShowMode mode);

// StartBtnClick: "show from start" (StartBtn) or "show next screen" (GoOnBtn).
enum class TStartSender { StartBtn, GoOnBtn };
void StartBtnClick(TDisplayContext& c, TStartSender sender);

// RefreshBtnClick (F12): redraws the screen shown; `fromButton` also recomputes the scales.
void RefreshBtnClick(TDisplayContext& c, bool fromButton);

// GoBackBtnClick: the screen before this one.
void GoBackBtnClick(TDisplayContext& c);
// Ctrl+Z: one step back through the history of high-resolution screens.
void GoBackToPrevHiResScreen(TDisplayContext& c);
// Ctrl+Shift+Z: the last screen whose slot 2 counts qualified (slot 2 a ZB3 file).
void GoBackToPrevTrainScreen(TDisplayContext& c);

// Seeking: the next screen with more than MinNToShow counted clicks of the seek file.
bool SeekNextScreen(TDisplayContext& c);
// The fast-forward button (`fromButton`) and the keys that change its delay.
void FastForwardButtonClick(TDisplayContext& c, bool fromButton);
// The seek controls.
void SkipUpBtnClick(TDisplaySession& s);
void SkipDownBtnClick(TDisplaySession& s);
void SkipCountLblClick(TDisplaySession& s);
void MinNToShowEditChange(TDisplaySession& s, const std::string& text);
// MinNToShow: the number in MinNToShowEdit (0 when it holds none).
int MinNToShow(const TDisplaySession& s);

// Resolution.
void ZoomIn(TDisplayContext& c);
void ZoomOut(TDisplayContext& c);
// A click on one of the 21 resolution labels: that resolution, centred on the screen's
// centre at the next redraw.
void TimeDisplayLblAllClick(TDisplayContext& c, TDisplay chosen);
// The same from the label itself: a screen shown is drawn again at the new resolution, centred
// where it was, so that no picture stays under a time axis that no longer describes it.
void ResolutionLblClick(TDisplayContext& c, TDisplay chosen);
// AllBtn "show whole time range": the coarser resolutions are tried from 1min a column until
// one holds the whole range in use, and that screen is drawn from the range's first minute.
void ShowWholeRange(TDisplayContext& c);
// Ctrl+X: the resolution that spreads the closest clicks of the screen, centred on the pointer.
void ExpandDisplay(TDisplayContext& c, int pointerX);
// A left drag from dragStartX to releaseX: the resolution that shows the dragged stretch.
// False when the drag does not count (too short, leftward, outside, or at td10us). When the
// new screen does not hold the whole dragged stretch, the status line (ShowAsLbl) says what it
// shows.
bool DragZoom(TDisplayContext& c, int dragStartX, int releaseX, int releaseY);

// Jumps.
// GoToTimeBtnClick: the time typed in DropTimeTextEdit, centred on the screen.
void GoToTimeBtnClick(TDisplayContext& c, const std::string& text);
// A double click on DropTimeTextEdit: its minute number into MinuteNumberTranslatorEdit.
void DropTimeTextEditDblClick(TDisplaySession& s, UserInterface& ui, const std::string& text);
// The time `t` as the saved "go to" point of every open file (header bytes 314..321, through
// the repair journal) and of its slot. False when a write failed ("SaveGoToTime IO error " in
// the Errors list; that file and its slot keep their point).
bool SaveTimePoint(TDisplaySession& s, const TRecTime& t);
// "Save time point to file" and "Go to saved time point" at the pointer.
void SaveGoToTime(TDisplayContext& c, int pointerX);
void GoToStoredTimeBtnClick(TDisplayContext& c, int pointerY);
// The time at the pointer into DropTimeTextEdit.
void PasteCurrenttimeIntoGoToBoxBtnClick(TDisplayContext& c, int pointerX);

// The time slider: its text while dragged, and the release at its left edge.
std::string FrontBarDragText(const TDisplaySession& s, int sliderLeft);
void FrontBarRelease(TDisplayContext& c, int sliderLeft);
// A click on the back bar (or its end mark) at x.
void BackBarClick(TDisplayContext& c, int x);
// Places the slider for the screen shown.
void PositionFrontBar(TDisplaySession& s);

// The menu page control was hidden: the axis labels, scales and graph texts are drawn again.
void MenuHidden(TDisplayContext& c);

} // namespace zebo
