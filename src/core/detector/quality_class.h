#pragma once

// The quality class of a train from its good and bad points and its band's context:
// 3 Hi, 2 Mod, 1 Lo, 0 "?", -1 rejected.

#include "core/detector/quality_points.h"
#include "core/detector/train_record.h"

namespace zebo {

// Sets tempGd, tempBad and Qclass (a negative adjusted good score leaves Qclass as it was),
// then applies the caps.
void MapQualityClassOf(TC2rec& t, const TQualityContext& c);

// The class of an adjusted good score g and bad score d; `unchanged` when g is negative.
int QualityClassOfScores(int g, int d, int unchanged);

} // namespace zebo
