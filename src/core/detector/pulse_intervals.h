#pragma once

#include "core/detector/band_types.h"
#include "core/detector/sonar_rules.h"

namespace zebo {

// Regular pings such as boat sonars, found among a band's cluster starts. Steps: each start
// that is loud enough in cycles for its distance from the last counted one is matched to one
// of four interval slots (or replaces one); stale slots are emptied; after the last start a
// pair of matching slots, or the best-hit slot, gives the band's pulse interval and score;
// mended, only hits that are more than half of the counted starts are evidence.
void FindPulseIntervals(const TBandContext& b, const TSonarRules& rules = {});

// Runs of regular clicks that are not cluster starts: the quieter clicks of a regular run
// become free clicks (status 2). Adds to the band's cluster count; returns the clicks freed.
int MarkFreeClicks(const TBandContext& b);

} // namespace zebo
