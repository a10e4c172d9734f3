#pragma once

#include "core/display/display_context.h"

#include "core/shell/minute_time.h"

namespace zebo {

// The frame every screen is drawn in, shared by the click display and the count display.

// Step 3 of a screen: the display area cleared (black, or white on a white screen), the grid
// lines of every open band, the separators between bands, and the frame of a white screen.
void ClearDisplayAndGrid(TDisplayContext& c);
// Step 4 of a high-resolution screen starting at `start`: a dashed line at every minute.
void DrawMinuteLines(TDisplayContext& c, const TRecTime& start);
// The screen about to be drawn goes into the history (unless a step back redraws it).
void RecordScreen(TDisplayContext& c);
// After the screen: CurrentScreen and PreviousScreen follow it when slot 2's quality 3 and
// quality 2 counts have no bit in common.
void UpdateCurrentScreen(TDisplayContext& c);
// The area with nothing drawn (no file open): the button face colour.
void ClearDisplayToButtonFace(TDisplayContext& c);

// The status labels after a screen: clicks shown, minutes skipped, time errors, temperature and
// angle, sonar risk and noise, the seek file's count, the end of the data.
void UpdateStatusLine(TDisplayContext& c);

} // namespace zebo
