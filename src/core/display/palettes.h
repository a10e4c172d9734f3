#pragma once

#include "core/shell/colour_tables.h"

namespace zebo {

// The colours that carry a second quantity besides the kHz palette: quality classes, analysis
// bands, species, trains, the groups of the six-group count views, and the shading of the kHz
// colour by bandwidth and cycles.

inline constexpr TColour kQualityColour1 = 0x008246; // 33350: red 70, green 130

// A click's quality class 0..3 in the click display: 0 grey, but white in the quality view and,
// outside a white screen, in the interval and rate views; 1 the Lo colour, 2 yellow, 3 red.
TColour QualityColour(int q, bool qualityView, bool intervalOrRateView, bool whiteScreen);
// Quality class segments of the count display: 3 KHzColour[30], 2 KHzColour[68], 1 the Lo
// colour, 0 grey.
TColour CountQualityColour(int q);
// Analysis band 0..4 of a ZB2/ZB3 click: white, blue, the Lo colour, yellow, red.
TColour BandColour(int band);
// The VESKA species classes (tSpClass): NBHF KHzColour[155], 'Dolphins' KHzColour[48],
// unclassed silver, sonar maroon.
TColour SpClassColour(int spClass);
// "colour by train": KHzColour[20 + 32 × (train mod 4) + (train mod 17)].
TColour TrainColour(int train);
// Groups 1..6 of the envelope, interval and rate count views: EnvelopeColour 2, 7, ..., 27.
TColour GroupColour(int group);

// The factor that shades the kHz colour of the amplitude view by bandwidth (alone, or with the
// cycles shading too), and by cycles.
double BandwidthShade(int bw, bool withCycles);
double CyclesShade(int ncyc);
// Each of red, green and blue times the factor, rounded.
TColour Shaded(TColour c, double factor);

} // namespace zebo
