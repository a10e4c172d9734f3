#pragma once

#include <string_view>

namespace zebo {

// How the timed message window shows one message.
struct TTimedMessagePlan {
    bool Show = true;          // nothing is shown while the main window is minimised
    int DurationMs = 0;        // the message timer's interval (negative counts as 0)
    int FontHeight = 21;       // 15 for texts beginning with "GO"
    bool ShowOkButton = false; // the OK button, the 10-step bar and the "press" hint
    int BarIntervalMs = 0;     // one bar step per tenth of the duration, when the bar shows
};

TTimedMessagePlan PlanTimedMessage(int ms, std::string_view text, bool mainWindowMinimised);

inline constexpr int kTimedMessageBarSteps = 10;

} // namespace zebo
