#pragma once

#include "core/display/canvas.h"
#include "core/encounters/encounter_spectrum.h"

namespace zebo {

// One spectrum of the encounter export drawn in the band above the display: each smoothing
// pass in its colour with its peak count, the final curve with its label ("ZB3  " or "ZB1  "
// and the number of peaks), the peaks as dotted vertical lines and the troughs as short green
// lines. x = displayLeft + 2 + 8 * (kHz - 20) for 20..158 kHz; y = 582 - value * 512 / the
// largest raw bin. A white screen gives a white ground and black lines.
void DrawEncounterSpectrum(TCanvas& c, int displayLeft, const TSpectralPeaks& p, bool zb1Side,
                           bool whiteScreen);

// Where a kHz and a value of the spectrum are drawn.
int EncounterGraphX(int displayLeft, int kHz);
int EncounterGraphY(int value, int largestRaw);

inline constexpr TColour kEncTroughColour = 0x008000; // green
inline constexpr int kEncGraphBaseY = 582;

} // namespace zebo
