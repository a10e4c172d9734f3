#pragma once

#include "core/shell/minute_time.h"

namespace zebo {

// The pointer's state between events (the last right presses are TScreenModel's PointerX and
// PointerY, which the pop-up commands read).
struct TPointerState {
    int PrevPointerX = 0; // the right press before the last, for the interval readout
    int PrevPointerY = 0;
    int DragStartX = 0;         // a left press inside the display that may start a drag; 0 = none
    bool WheelReady = true;     // cleared by each wheel step, set again by ScrollTimer
    bool GraphOnScreen = false; // a parameter graph occupies the display
    int GraphType = 0;          // the graph shown, 0..7 (kHz .. clicks/s)
    bool SliderDragging = false;
    bool IntroShown = false;              // the start-up banner has been drawn
    bool MenuLatch = false;               // the top-edge menu toggle fired; waits for y > 16
    bool IgnoreFiltersCaptionRed = false; // a double click picked a file band
    TRecTime PointerTime; // the time under the pointer at its last move over the display
};

} // namespace zebo
