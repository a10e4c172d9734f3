#pragma once

// The search of one minute: band by band from the highest to band 0, each band in one or more
// passes; in a pass every eligible click is offered to the tracking in time order, and after
// it the pass's trains are ended, resolved against each other and ranked.

#include "core/detector/detector_params.h"
#include "core/detector/finder_minute.h"
#include "core/detector/train_table.h"
#include "core/detector/train_tracking.h"

namespace zebo {

struct TSearchCounters {
    int MaxPasses = 0; // the most passes a minute took
};

void SearchMinute(TFinderMinute& m, TTrainTable& table, TTrainTracker& tracker,
                  const TTrackingParams& params, TSearchCounters& counters);

// The end of a pass: short trains cleared, the rest ended (or, while band 0 is not known to be
// weak, the Lo and "?" ones cleared), shared clicks resolved, and only the pass's best class
// kept, its clicks marked as taken (byte 39 = 222) for later passes.
void EndPass(TFinderMinute& m, TTrainTable& table, TTrainTracker& tracker,
             const TTrackingParams& params);

// Byte 39 of a click record taken by a train of an earlier pass.
inline constexpr uint8_t kTakenByTrain = 222;

} // namespace zebo
