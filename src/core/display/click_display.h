#pragma once

#include "core/display/display_context.h"

#include <string>

namespace zebo {

// The click display of the high resolutions (10 µs to 100 ms a pixel): every accepted click of
// the files in play drawn in its slot's band by the file's Y quantity, with the counts that
// navigation reads, the history entry and the status line.
//
// Draws the screen that starts at RequestedStart (or one pixel before the earliest next click
// when its minute is 0) and leaves every file positioned after the screen's last record.
void DrawClickScreenContent(TDisplayContext& c);

// "Put raw data into clipboard": redraws the screen with the raw table of the file whose band
// holds `pointerY` going to the clipboard (nothing is marked outside the bands).
void ClipRawDataClick(TDisplayContext& c, int pointerY);

// TargetCalibAmpEdit, the threshold of "av SPL": a whole number takes effect from the next
// screen; any other text leaves the threshold as it was.
void TargetCalibAmpEditChange(TDisplaySession& s, const std::string& text);

} // namespace zebo
