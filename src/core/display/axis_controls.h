#pragma once

#include "core/display/display_context.h"
#include "core/display/y_axis.h"

#include <string>

namespace zebo {

struct TDisplaySession;

// The Y axis controls. Handlers that redraw take the display context.

// The Y labels (resetScale true), the keys and other commands: the quantity of the bands.
void SetYAxis(TDisplayContext& c, TYaxisType type, bool resetScale);

// YScaleEdit: the scale of kHz, cycles, amplitude and envelope. `text` is what the box holds;
// the box may be rewritten (TAxisState::YScaleEditText). The scales are recomputed when files
// are open.
void YScaleEditChange(TDisplayContext& c, const std::string& text);
// ZB1DivisorEdit, the divisor of the counts of files that are not ZB3.
void ZB1DivisorEditChange(TDisplaySession& s, const std::string& text);
// A double click on File1ScalerLbl: the divisor back to 40.
void File1ScalerLblDblClick(TDisplaySession& s);
// TidalOffsetEdit: minutes added to the first column of a tide screen.
void TidalOffsetEditChange(TDisplaySession& s, const std::string& text);
// LineWidthLbl: 0, 1, 2, 3, 0, ...
void LineWidthLblClick(TDisplaySession& s);
// "up F5" / "down F6": the scale of the Y axis up or down by a factor of 2.
void F5Click(TDisplayContext& c);
void F6Click(TDisplayContext& c);
// The same from the window's controls: a Y label, "up F5" / "down F6" and typing in
// YScaleEdit. A screen shown is drawn again in the new view, so that no picture stays under
// axes that no longer describe it. A view that does not exist at this resolution, and files
// that keep their own view, are said on the status line (ShowAsLbl).
void YLabelClick(TDisplayContext& c, TYaxisType type);
void F5BtnClick(TDisplayContext& c);
void F6BtnClick(TDisplayContext& c);
void YScaleEditEdited(TDisplayContext& c, const std::string& text);
// The amplitude-as-Pascals box has changed (the filter set holds its state).
void ShowSPLasPaClick(TDisplayContext& c);

// The Y quantity's name for BigLbl: at a low resolution by Ytype, at a high one by the Y type
// of slot 2 if open, else slot 1, else slot 3.
void UpdateYQuantityName(TDisplaySession& s);
// The colour key labels for the resolution and type in force.
void RefreshColourKeys(TDisplaySession& s);
// The enabled state of the controls that only apply at high (or low) resolutions.
void ApplyResolutionControls(TDisplaySession& s);

} // namespace zebo
