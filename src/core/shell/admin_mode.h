#pragma once

#include <span>

namespace zebo {

// The letters typed with Ctrl held that switch administrator mode on or off.
inline constexpr char kAdminSequence[] = "QXV";

// Where the user stands in the administrator key sequence. Keys without Ctrl do not count
// and leave the position alone.
class TAdminKeySequence {
public:
    // One key press: `key` is the upper-case letter of the key (any other character for other
    // keys). True when the press completes the sequence; the caller then toggles the mode.
    bool KeyDown(char key, bool ctrlHeld);
    int Position() const { return position_; }

private:
    int position_ = 1; // 1..3: the letter expected next
};

// What administrator mode does to a named control; leaving the mode does the reverse.
enum class TAdminEffect {
    CheckWhenOn,         // checked on entering, unchecked on leaving
    CheckOnEntering,     // checked on entering, left alone on leaving
    CheckOnLeaving,      // checked on leaving, left alone on entering
    ShowWhenOn,          // visible only in administrator mode
    EnableWhenOn,        // enabled only in administrator mode
    ShowAndEnableWhenOn, // visible and enabled only in administrator mode
    BlockingPanel,       // hidden at its narrow width when on; shown at its full width when off
};

struct TAdminControlRule {
    const char* Name;
    TAdminEffect Effect;
};

// The controls that administrator mode changes, by name. Controls it changes only as a group
// of a page (the logger-setting boxes) are left to that page.
std::span<const TAdminControlRule> AdminControlRules();

inline constexpr int kBlockingPanelAdminWidth = 10;
inline constexpr int kBlockingPanelUserWidth = 780;

} // namespace zebo
