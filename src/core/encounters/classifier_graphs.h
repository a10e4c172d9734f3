#pragma once

#include "core/display/canvas.h"

#include <string>

namespace zebo {

struct TZazadaSums;

// The frequency graphs of one encounter: the Pa-weighted kHz histogram of its train clicks
// (ZB3) and the kHz counts of its raw clicks (ZB1) over 20..160 kHz, each scaled to its own
// highest bin, drawn as a plot inside the rectangle (client pixels) with axes, kHz labels, a
// title naming the file and a legend. Nothing is drawn outside the rectangle; one too small for
// a readable plot gets its ground, frame and title only.
void DrawClassifierGraph(TCanvas& canvas, int left, int top, int width, int height,
                         const std::string& shortName, const TZazadaSums& sums);

// The kHz range of the graphs.
inline constexpr int kGraphMinKHz = 20;
inline constexpr int kGraphMaxKHz = 160;
// The series' colours and legend texts.
inline constexpr TColour kGraphTrainColour = clNavy;
inline constexpr TColour kGraphRawColour = clRed;
inline constexpr const char* kGraphTrainLegend = "ZB3 train clicks (Pa weighted)";
inline constexpr const char* kGraphRawLegend = "ZB1 clicks";

} // namespace zebo
