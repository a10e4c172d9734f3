#pragma once

// The pieces of the click display that its steps share: the per-screen state, the drawing of
// one click by its file's Y quantity, and the by-products of drawing (annotations, the raw
// table, the mean of loud clicks).

#include "core/display/display_context.h"

#include "core/shell/minute_time.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TFileRec;

// The last point drawn of one record class (a train in ZB3 files) and the clicks drawn since
// the last reset.
struct TLastPoint {
    int X = 0;
    int Y = 0;    // pixel row
    int Tick = 0; // FiveMuSec of the click
    int Count = 0;
};

// The "av SPL" accumulators.
struct TAvSpl {
    int Threshold = 0;
    int64_t Sum = 0;
    int64_t Count = 0;
    int Largest = 0;
    int Smallest = 256;
    int64_t PreviousTick = -1; // total ticks of the previous click fed
};

// What one screen keeps while it is drawn.
struct TClickScreen {
    TRecTime Start;                                         // ScreenFrom
    int64_t TicksPerPixel = 1;                              // never 0
    std::array<std::array<TLastPoint, 128>, 4> LastPoint{}; // [slot][record class]
    TAvSpl AvSpl;
    TRecTime PointerTime; // where "av SPL" starts
    std::vector<std::string> RawLines;

    void ResetLastPoints();
};

// Pixel column of a record at `t`: at most DisplayRight; DisplayLeft before the start or more
// than 12 minutes after it.
int ClickX(const TClickScreen& k, int displayLeft, int displayRight, const TRecTime& t);
// The click's length in pixels: max(1, Ncyc × 200 div max(1, avF × ticks per pixel)).
int DurationWidth(int ncyc, int avF, int64_t ticksPerPixel);

// Draws the current click of `slot` at column x by the file's Y type and returns the height
// above the band's zero line that it stands for (for "put displayed values in Results").
int DrawClick(TDisplayContext& c, TClickScreen& k, int slot, int x);

// A minute marker of a ZB3 file: the sightings, sonar risk and noise source appended to the
// minute's annotation text.
void AnnotateMinute(const TDisplaySession& s, TFileRec& f);
// The minute's annotation text, when there is one, at the top of the file's band.
void DrawAnnotation(TDisplayContext& c, int slot, int x);

// The header lines of the raw click table and one line per click.
void AddRawHeader(const TDisplaySession& s, const TFileRec& f, std::vector<std::string>& lines);
std::string RawClickLine(const TDisplaySession& s, const TFileRec& f);

// "av SPL": the accumulators at the start of a screen, one click, and the label's text.
void ResetAvSpl(TAvSpl& a, int targetCalibAmp);
void FeedAvSpl(TAvSpl& a, int targetCalibAmp, int maxPk, int64_t totalTicks);
std::string AvSplText(const TAvSpl& a, char decimalSeparator);

} // namespace zebo
