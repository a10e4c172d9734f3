#pragma once

// The statistics a train gets when it ends, from its clicks' records in the minute buffer:
// gaps, the cluster-slope distribution, interval classes, modal frequencies, the time 30
// clicks take around the train, and the interval trend.

#include "core/detector/finder_minute.h"
#include "core/detector/train_record.h"

namespace zebo {

// All of them, in that order (a steep cluster slope in the top quarter adds a good point).
void ComputeTrainStatistics(TC2rec& t, const TFinderMinute& m);

// tICIrise, tICIavDev and IntervalRange, from FirstInterval, LastInterval and the clicks.
void ComputeIntervalTrend(TC2rec& t, const TFinderMinute& m);

// The interval before click c of the train (2..Act), halved when click c stands for a
// virtual click as well; 0 for the first click.
int32_t IntervalBefore(const TC2rec& t, const TFinderMinute& m, int c);

// The modal frequency of a histogram of 2-kHz bins, searched from `fromBin` to bin 100 (the
// first fullest bin wins), and the clicks of that bin and its neighbours. An empty histogram
// gives 0 and 0.
struct TModalFrequency {
    int32_t F = 0;
    int32_t N = 0;
};
TModalFrequency ModalFrequency(const int32_t* bins, int fromBin);

} // namespace zebo
