#pragma once

// The click features a train gathers as clicks join it: the first click's form, and the
// update that the second click and every committed click make (with L, P the train's last
// two clicks before they move on).

#include "core/detector/train_record.h"

namespace zebo {

// First click (NewTrn): the sums and runs start from this click.
void AddFirstClickFeatures(TC2rec& t, const tTDAClk& k);

// Cluster, up-step, slope and frequency-difference features of click b after click l.
void AddClusterFeatures(TC2rec& t, const tTDAClk& b, const tTDAClk& l);
// Cycle sums, fused clicks, amplitude sums, runs, trends and clipping (uses t.Act as it is
// after the click joined).
void AddAmplitudeFeatures(TC2rec& t, const tTDAClk& b, const tTDAClk& l);
// Whether the last click is to be left out when the train ends.
void SetDropLastClk(TC2rec& t, const tTDAClk& b, int minN);
// Frequency range and mean, bandwidths, envelope counts and runs.
void AddSpectrumFeatures(TC2rec& t, const tTDAClk& b, const tTDAClk& l);

// The second click: the same updates as a commit, without the fit and interval measures (a
// train of one click has neither).
void AddSecondClickFeatures(TC2rec& t, const tTDAClk& b, const tTDAClk& l, int minN);

} // namespace zebo
