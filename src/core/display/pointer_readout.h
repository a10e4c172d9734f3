#pragma once

#include <string>

namespace zebo {

struct TDisplaySession;
struct TDisplayState;
struct TDisplayContext;

// The texts shown while the pointer moves over the display, and the interval readout of two
// right presses. x and y are client pixels; the time at a pixel is counted from DisplayLeft,
// as PixelToTime counts it.

// "Time at pointer: " and the date and time under x: the minute at a low resolution or above
// the display (y < 87), the full time at a high one, marked "(centre)" at the middle pixel.
std::string TimeAtPointerText(const TDisplaySession& s, int x, int y);
// At a high resolution with slot 1 in play: the angle of the minute x lies in ("    angle=" n
// "    "); empty when unknown.
std::string AngleAtPointerText(const TDisplayState& d, int x, bool slot1InPlay);
// The value at height y in the band of `slot` by the file's Y type (kHz, cycles, ICI,
// clicks/s), ">" the band's top value in its top two rows; empty for other types and outside
// the band.
std::string ValueAtPointerText(const TDisplaySession& s, int slot, int y);
// Over a parameter graph: the x value and the unit of graph type 0..7.
std::string GraphValueText(int graphType, bool pascals, int x, int displayLeft);

// The interval readout ("Show interclick interval") for the last right press at pointerX and
// the one before at prevPointerX: at a high resolution the interval between them and its
// click rate, "ICI = 50.0ms  (rate 20.0/s)" (the time at the press when they coincide); at a
// low resolution the column under the press and the time it ends.
std::string IntervalReadout(const TDisplaySession& s, int pointerX, int prevPointerX);
// HideClick: the readout into ShowAsLbl when the press was over the display and not on the
// menu page control (which ends at `menuBottom` while shown); the menu is hidden first. False
// when it does not apply.
bool HideClick(TDisplayContext& c, int menuBottom);

} // namespace zebo
