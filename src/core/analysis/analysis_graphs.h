#pragma once

#include "core/analysis/analysis_state.h"

namespace zebo {

class TCanvas;

// The seven small bar graphs of the "Analysis" page, each an image of its own that the window
// gives as a canvas with (0, 0) at the image's top-left corner.
enum TAnalysisGraph {
    agFreq,     // FreqPaintBox
    agEndFreq,  // EndFreqPaintBox
    agNcyc,     // NcycPaintBox
    agNinTrain, // NinTrainImg
    agSPL,      // SPLPaintBox
    agBW,       // BWPaintBox
    agPRF,      // PRFPaintBox
    agCount
};

struct TGraphSize {
    int Width;
    int Height;
};
// The image's control name and size.
const char* AnalysisGraphName(TAnalysisGraph g);
TGraphSize AnalysisGraphSize(TAnalysisGraph g);

// Fills the image black and draws its bars, axis, ticks and labels from `acc`.
void DrawAnalysisGraph(TCanvas& canvas, TAnalysisGraph g, const TAnalysisAccumulators& acc);

} // namespace zebo
