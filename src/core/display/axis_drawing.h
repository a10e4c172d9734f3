#pragma once

#include "core/display/display_context.h"
#include "core/display/display_resolution.h"
#include "core/shell/colour_tables.h"

#include <string>

namespace zebo {

struct TDisplaySession;

// The drawing around the display: the time axis, the Y labels and grid step, the rotated
// band titles, the resolution labels' colours, and the colour palette.

// RecomputeScales: the per-resolution values, the time axis, the grid step and the Y labels.
// Nothing while a long job runs.
void RecomputeScales(TDisplayContext& c);
// The rotated title of every open band.
void DrawAxisTitles(TDisplayContext& c);
// The labels of the time axis at a resolution, left to right; `k` from 0.
std::string TimeAxisLabel(TDisplay d, int k, bool asDistances);
// The x offset of the k-th time axis label from DisplayLeft.
int TimeAxisLabelOffset(TDisplay d, int k, bool asDistances);
// "Show colour palette": the kHz palette from 20 to 170 kHz right of the display.
void ShowColoursLblClick(TDisplayContext& c);
// The colour of a resolution label: red for the one in force.
TColour ResolutionLabelColour(const TDisplaySession& s, TDisplay d);

} // namespace zebo
