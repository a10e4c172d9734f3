#pragma once

#include "core/display/display_context.h"

namespace zebo {

// The count display of the low resolutions: the screen starting at the cursor minute (aligned
// down to a whole column) in columns of 3 pixels, every open file's filtered clicks counted
// per column and drawn by its Y type, with the traces above each band. Leaves ScreenCursor at
// the screen's end and the files at the first minute after it. Drawing a count screen ends a
// fast forward in progress unless fast forward itself draws it (`fromFastForward`). STOP ends
// the screen after the current column and puts the cursor back.
void DrawCountScreenContent(TDisplayContext& c, bool fromFastForward);

} // namespace zebo
