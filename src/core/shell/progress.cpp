/*
 * Maps a position within a job's range onto a bar of 120 units. Start must run before Step, and
 * Step moves the start forward whenever the position runs past the range.
 */
#include "core/shell/progress.h"

#include <algorithm>
#include <cmath>

namespace zebo {

void TProgressModel::Start(int64_t end, int64_t start) {
    start_ = start;
    range_ = end - start + 1;
}

TProgressModel::TStep TProgressModel::Step(int64_t position) {
    TStep s;
    if (range_ <= 0) return s;
    // With a range of 0..999 (1000 positions), position 500 gives 500 / 1000 x 120 = 60 units.
    long long o =
        std::llround(static_cast<double>(position - start_) / static_cast<double>(range_) * 120.0);
    if (o < 0) o = 0;
    if (o > 120) {
        start_ += range_;
        o = 120;
    }
    s.Units = static_cast<int>(o);
    s.Label = s.Units + 20;
    s.Colour = KHzColour(std::clamp(s.Label, 20, 140));
    s.WhiteText = s.Units >= 66;
    s.ProcessMessages = s.Units % 20 == 0;
    return s;
}

} // namespace zebo
