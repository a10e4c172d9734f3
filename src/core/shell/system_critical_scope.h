#pragma once

#include "core/shell/user_interface.h"

namespace zebo {

// Keeps the machine awake while a long job's main loop runs, and lets it sleep again when the
// job ends, also when it ends early or on an error. Nested jobs restore the outer state.
class TSystemCriticalScope {
public:
    explicit TSystemCriticalScope(UserInterface& ui) : ui_(ui), previous_(ui.SystemCritical()) {
        ui_.SetSystemCritical(true);
    }
    ~TSystemCriticalScope() { ui_.SetSystemCritical(previous_); }
    TSystemCriticalScope(const TSystemCriticalScope&) = delete;
    TSystemCriticalScope& operator=(const TSystemCriticalScope&) = delete;

private:
    UserInterface& ui_;
    bool previous_;
};

} // namespace zebo
