#pragma once

#include <string>

namespace zebo {

struct TDisplayContext;
struct TDisplayState;

// The pointer over the main window: presses, releases, moves, the wheel and double clicks,
// each to what it does. x and y are client pixels.

enum class TPointerButton { Left, Right, Middle };

enum class TPressAction {
    None,
    ArrayViewer,  // the array viewer takes its presses itself
    OpenFile,     // no file open, left: OpenBtnClick
    OpenFileSet,  // no file open, right: OpenFileSetBtnClick
    DragStart,    // a left press inside the display: a drag may follow
    RightPress,   // recorded for the pop-up commands and the interval readout
    PopUpZoomMenu // recorded, and over the display: ZoomMenu opens at the pointer
};

// FormMouseDown. A right press with files open makes the last right press the previous one.
TPressAction PointerDown(TDisplayContext& c, TPointerButton button, int x, int y);

// FormMouseUp: a left release that ends a drag zooms into the dragged stretch (DragZoom).
// Every release ends the drag. True when it zoomed.
bool PointerUp(TDisplayContext& c, TPointerButton button, int x, int y);

// What a pointer move asks of the window besides the labels it writes (DataPosnLbl,
// ProgressLbl in TFileControls; the banner on the canvas).
struct TPointerMove {
    bool ToggleMenu = false; // MenuBtnClick: the pointer reached the top edge
    bool SliderMoved = false;
    int SliderLeft = 0;
    std::string SliderText;
    bool DragLine = false; // the yellow line from (DragFromX, 106) to (DragToX, 106)
    int DragFromX = 0;
    int DragToX = 0;
};
// FormMouseMove. `longJob`: a long job runs (the mapping flag is the session's).
TPointerMove PointerMove(TDisplayContext& c, int x, int y, bool longJob);

// FormMouseWheelDown (`down`) and FormMouseWheelUp: half a screen on or back when the menu is
// hidden, a wheel step is ready, the resolution is high, files are open and y is over the
// display (a step back also not during a long job). True when a step was taken: the window
// then starts ScrollTimer (400 ms).
bool PointerWheel(TDisplayContext& c, bool down, int y, bool longJob);
inline constexpr int kScrollTimerMs = 400;
// ScrollTimer's tick: the next wheel step may come.
void ScrollTimerTimer(TDisplayState& d);

// FormDblClick: the file band at y becomes the one tools for one file act on, and the caption
// of IgnoreFilters turns red.
void PointerDblClick(TDisplayState& d, int y);

// The start-up banner drawn at the first pointer move: a title and what the keys and the
// pointer do (KeySummaryLines), over the display.
inline constexpr const char* kIntroTitle =
    "Keys and pointer  (with no file open a left click opens files, a right click a file set)";
void ShowIntroText(TDisplayContext& c);

} // namespace zebo
