#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TDisplaySession;
struct TDisplayContext;
struct TAnalysisState;
struct TGraphControls;
struct tClk;

// Parameter graphs: the distribution of one click parameter (GraphType 0..7) per file band,
// drawn in place of the display.

// The title of a graph type (also BigLbl's caption).
std::string GraphTitle(int graphType, bool pascals);
// The largest bin shown: 200, 250, 250, 40, 40, 40, 180, or for clicks/s (DisplayRight - 30)
// div 2, at most 2000 and never below 0.
int GraphMaxBin(int graphType, int displayRight);
// Pixels from one bin to the next: 2 for clicks/s, else 4.
int GraphStep(int graphType);

// The bin of a click and what it adds to it (the kHz graph weighs each click by its corrected
// amplitude). Bins above MaxBin are counted but not drawn.
struct TGraphBin {
    int Bin = 0;
    int64_t Weight = 1;
};
TGraphBin ClickGraphBin(int graphType, const tClk& c, int maxBin);

// The counts of one file: raw and shown (smoothed when asked), each with room for every bin a
// click can give, whatever MaxBin is.
struct TGraphCounts {
    int MaxBin = 0;
    std::vector<int64_t> Raw;
    std::vector<int64_t> Shown;
};
TGraphCounts NewGraphCounts(int maxBin);
// The shown values: a 1-2-3-2-1 weighted sum of each bin and its neighbours with the two
// lowest bins weighted 6-2-1 and 2-4-2-1. The top bin shows nine times its count and the two
// below it show 0: this edge is kept as the graphs have always drawn it. Only bins 0..MaxBin
// are read or written, so no MaxBin gives an index outside the counts.
void SmoothGraph(TGraphCounts& g);
// The first bin with the largest shown value.
int GraphMode(const TGraphCounts& g);

// GraphTypeClick: the button's caption and the hints for the graph type.
void GraphTypeClick(TGraphControls& g, bool pascals);
// ShowDielGraphsClick: the item "envelope2" becomes "N of clicks", items 3 and 5 are disabled
// and the smoothing box becomes the hourly box.
void ShowDielGraphsClick(TGraphControls& g, bool checked, bool pascals);

// The "graph" button: the diel patterns with ShowDielGraphs, else ShowFgraphs. Empty, or the
// refusal shown.
std::string ShowFgraphBtnClick(TDisplayContext& c, TAnalysisState& a);
// Reads every open file over the screen's span and draws its graph in its band.
void ShowFgraphs(TDisplayContext& c, TAnalysisState& a);

} // namespace zebo
