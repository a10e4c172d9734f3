#pragma once

#include "core/analysis/results_analysis.h"

#include <cstdint>

namespace zebo {

struct TDisplaySession;
struct TDisplayContext;
class UserInterface;

// The time interval clustering index of the train starts of `slot` over the range in use:
// the sum of the longer of each two successive gaps over the sum of the shorter ones. 1 when
// successive gaps are equal; it grows as long and short gaps alternate (trains in bouts).
TClusteringResult ClusteringIndex(TDisplaySession& s, UserInterface& ui, int slot);

// A gap between train starts in units of 2.5 s (a 24th of a minute): both the part within a
// minute and the whole minutes count in the same unit. Held to 1..cap.
int64_t GapUnits(int64_t ticks, int64_t cap);
inline constexpr int64_t kGapUnitTicks = 500'000;

// "Assess clustering" (Ctrl+Q): the index of every open ZB3 file written over its band.
void AssessClusteringBtnClick(TDisplayContext& c);

} // namespace zebo
