#pragma once

#include "core/detector/band_types.h"

namespace zebo {

// The first steps of a band's analysis, in order: gap seconds, the busiest two seconds,
// long clicks, fusion of overlapping clicks, echoes, absorption of quiet followers, the
// three rules that make cluster starts, and each click's preceding interval.
void MeasureBandActivity(const TBandContext& b);
void MarkEchoesAndAbsorptions(const TBandContext& b);
void FindClusterStarts(const TBandContext& b);
void SetPrecedingIntervals(const TBandContext& b);

} // namespace zebo
