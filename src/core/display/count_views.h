#pragma once

#include "core/display/count_column.h"
#include "core/display/display_geometry.h"

namespace zebo {

class TCanvas;
struct TFileRec;

// What the drawing of one file's column needs besides its counts.
struct TCountColumnView {
    int X = 0; // left edge of the column
    int DisplayLeft = 0;
    int YOffset = 0; // the band's zero line
    int BandHeight = 0;
    TYaxisType YType = tyAvFreq;
    bool ZB3 = false;
    bool ZB1 = false;
    float YScale = 2.0F;
    int ZB1Divisor = 40;
    bool BlackLines = false;
    // The species view's colours: encounter species in use, and their colours by entry 1..6.
    bool EncSpInUse = false;
    std::array<TColour, 7> LocalSpColour{};
};

// ColourOffset and ColourMult of the distribution views, by Y type.
struct TColourShift {
    int Offset = 0;
    int Mult = 1;
};
TColourShift ColourShiftOf(TYaxisType yType);

// Draws one file's column by its Y type; `oldParamX` is the height of the file's rate line in
// the previous column and is moved on.
void DrawCountColumn(TCanvas& cv, const TCountColumnView& v, const TColumnCounts& k,
                     int& oldParamX);

// The height of the rate line: clicks per logging minute × YScale (clicks of files that are
// not ZB3 divided by the ZB1 divisor first); -1 when the column has no logging minute.
int RateLineHeight(const TCountColumnView& v, const TColumnCounts& k);

} // namespace zebo
