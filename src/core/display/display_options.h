#pragma once

#include "core/display/display_context.h"
#include "core/display/display_state.h"

namespace zebo {

// The display's check boxes: their names and captions, and what ticking one does to the others.
const char* DisplayOptionName(TDisplayOption o); // the control's name ("WhiteScreen")
const char* DisplayOptionCaption(TDisplayOption o);

// A box was ticked or cleared: the shading boxes warn outside the amplitude view, "colour by
// bandN" clears "colour by train", the sonar-risk and noise traces exclude each other, "deg C"
// brings its grid lines, the angle and sonar-risk traces lay the bands out again, and times or
// distances on the time axis exclude each other and redraw it.
void DisplayOptionClick(TDisplayContext& c, TDisplayOption o, bool checked);

} // namespace zebo
