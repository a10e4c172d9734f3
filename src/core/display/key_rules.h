#pragma once

#include "core/display/display_context.h"

#include <string>
#include <vector>

namespace zebo {

// The keys of the main window: which command a released key calls. Every command key acts
// on release; the window passes the key, its modifiers and the state the rules read, and runs
// what comes back (most of it through RunKeyCommand).

enum class TKey {
    Esc,
    End,
    Home,
    Left,
    Up,
    Right,
    Down,
    C,
    F,
    G,
    Q,
    S,
    T,
    X,
    Z,
    NumPlus,  // numeric-pad +
    NumMinus, // numeric-pad -
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Other
};

// Modifiers as a set of bits; the rules compare exact sets (Ctrl means Ctrl alone).
enum TKeyModifier : unsigned { kmNone = 0, kmShift = 1, kmCtrl = 2, kmAlt = 4 };

enum class TKeyCommand {
    None,                // no entry, or its condition not met: the key is passed on
    Consumed,            // the key is taken and nothing is done (F1 with Ctrl or Alt)
    EndBandStepping,     // Esc
    ShowEnd,             // End: the screen ending at the range's last minute
    ShowFromStart,       // Home
    ScreenEarlier,       // Left: ShowScreen(pointer x, 1)
    ZoomOutAtPointer,    // Up: ShowScreen(pointer x, 4)
    ScreenLater,         // Right: ShowScreen(pointer x, 2)
    ZoomInAtPointer,     // Down: ShowScreen(pointer x, 3)
    CompareZB3Files,     // Ctrl+Shift+C
    StepFreqFilters,     // Ctrl+F
    CopyDisplayImage,    // Ctrl+G
    AssessClustering,    // Ctrl+Q
    SpikeInsertion,      // Ctrl+S
    PutTimeIntoJotter,   // Ctrl+T
    ExpandDisplay,       // Ctrl+X
    GoBackHiResScreen,   // Ctrl+Z
    GoBackTrainScreen,   // Ctrl+Shift+Z
    FastForwardFaster,   // numeric-pad +
    FastForwardSlower,   // numeric-pad -
    ShowNextScreen,      // F1
    BackToGoToPoint,     // Shift+F1
    Refresh,             // F2 with the menu shown, F12
    ShowResultsMenu,     // F2 with the menu hidden: the menu, on the "Results" page
    ToggleAllQ,          // F3
    ToggleIgnoreFilters, // F4
    YScaleUp,            // F5
    YScaleDown,          // F6
    ViewICIsOrPRFs,      // F7
    ViewQOrSpClass,      // F8
    ViewAvFreq,          // F9
    ViewMaxPk,           // F10
    ViewNcyc,            // F11
    ViewBWOrEnvelope     // Shift+F11 at a high resolution
};

// What the rules read besides the key.
struct TKeyState {
    int PointerY = 0;             // where the pointer is as the key is released
    int StatusPanelTop = 1 << 30; // no status panel shown: nothing lies below it
    bool MenuShown = false;       // the menu page control
    bool DrawingCountScreen = false;
    bool HighResolution = true;
    bool AdminMode = false;
    bool FastForwardOn = false;
    int OpenFiles = 0;
    bool TwoZB3Files = false; // slots 1 and 2, 2 and 3, or 1 and 3 both hold ZB3 files
};

struct TKeyDecision {
    TKeyCommand Command = TKeyCommand::None;
    bool HideMenuFirst = false; // the menu page control is hidden before the command
    // The key is taken (its code set to 0); otherwise it goes on to the focused control.
    bool Consumed() const { return Command != TKeyCommand::None; }
};

TKeyDecision KeyCommand(TKey key, unsigned modifiers, const TKeyState& state);

// The state the rules read, from the session and the window's part of it.
TKeyState KeyStateOf(const TDisplayContext& c, int pointerY, int statusPanelTop);

// Runs a command whose parts are core's, at the pointer's x for the arrow keys. The menu is
// hidden first when the decision says so. False for the commands the window runs itself (the
// copy of the display, the "Results" page with the menu, clustering, the spike tool) and for
// None/Consumed. GraphOnScreen is cleared for every key.
bool RunKeyCommand(TDisplayContext& c, const TKeyDecision& decision, int pointerX);

// The key summary of the hint line and of the start-up banner, one key or action a line.
const std::vector<std::string>& KeySummaryLines();

} // namespace zebo
