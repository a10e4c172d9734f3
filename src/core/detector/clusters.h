#pragma once

#include "core/detector/band_types.h"

namespace zebo {

// Groups a band's clicks into clusters: every click of status 2 or more opens one and takes in
// the clicks of lower status that follow it; the cluster's features are kept in its first
// click's view. A cluster of two or more clicks marks its start with status 4; one of three
// or more counts its amplitude up-steps, walking back from its last click.
void FormClusters(const TBandContext& b);

// When a band holds more clusters than `maxInBand`, keeps in each 262,144-tick slice of the
// minute only the `maxInSlice` loudest cluster starts (the others return to status 1).
void LimitClusterStarts(const TBandContext& b, int maxInBand, int maxInSlice);

} // namespace zebo
