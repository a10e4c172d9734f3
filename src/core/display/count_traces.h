#pragma once

#include "core/display/count_column.h"
#include "core/display/display_geometry.h"

namespace zebo {

class TCanvas;

// The thin traces above a file's band in a count column: the tilt needle, the temperature line,
// sightings, sonar risk and continuous noise.
struct TTraceView {
    int X = 0;
    int DisplayRight = 0;
    TSlotBand Band;
    bool WhiteScreen = false;
    bool ShowSwitch = false; // angle
    bool ShowTemps = false;  // deg C
    bool ShowSonarRisk = false;
    bool SedNoise = false;      // sediment transport noise
    bool SonarRiskKept = false; // the file's ZB3version is 2 or more
};

// The end of the tilt needle that starts at (x + 5, YSwitch), as offsets from that start.
struct TNeedleEnd {
    int Dx = 0;
    int Dy = 0;
};
TNeedleEnd NeedleEnd(int degrees);

// Draws the traces of one column; `lastDegcYposn` carries the temperature line on.
void DrawColumnTraces(TCanvas& cv, const TTraceView& v, const TColumnCounts& k, int& lastDegcYposn);

// After the screen: the temperature grid of each band, grey lines merged into what is drawn.
void DrawTemperatureGrid(TCanvas& cv, const TSlotBand& band, int left, int right);

} // namespace zebo
