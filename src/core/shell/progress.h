#pragma once

#include "core/shell/colour_tables.h"

#include <cstdint>

namespace zebo {

// The arithmetic of the progress bar, shared by the window and the command line.
class TProgressModel {
public:
    struct TStep {
        int Units = 0;          // 0..120; the bar is 3 pixels a unit
        int Label = 20;         // the number written on the bar, Units + 20
        TColour Colour = 0;     // KHzColour of the label value, clamped to 20..140
        bool WhiteText = false; // black text below 66 units
        bool ProcessMessages = false;
    };

    void Start(int64_t end, int64_t start);
    // Position to bar; past the end the start moves on by one range, so the bar restarts.
    TStep Step(int64_t position);
    int64_t Range() const { return range_; }

private:
    int64_t start_ = 0;
    int64_t range_ = 0;
};

} // namespace zebo
