/*
 * Derives how the timed message window shows one message from its duration, its text and whether
 * the main window is minimised.
 */
#include "core/shell/timed_message_rules.h"

namespace zebo {

TTimedMessagePlan PlanTimedMessage(int ms, std::string_view text, bool mainWindowMinimised) {
    TTimedMessagePlan p;
    p.Show = !mainWindowMinimised;
    p.DurationMs = ms < 0 ? 0 : ms;
    p.FontHeight = text.starts_with("GO") ? 15 : 21;
    p.ShowOkButton = ms > 1000;
    // Integer division: 5000 ms gives a bar step every 500 ms, and 1001 ms gives one every 100 ms.
    p.BarIntervalMs = p.ShowOkButton ? ms / kTimedMessageBarSteps : 0;
    return p;
}

} // namespace zebo
