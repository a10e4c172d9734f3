#pragma once

#include <string>

namespace zebo {

struct TDisplaySession;
class TCanvas;
class UserInterface;
struct TDisplayContext;
struct TDisplayState;

// What navigation asks of the window besides the UserInterface: the menu page control, the
// hint line, the pointer, waiting between fast-forward screens. A host without a window (the
// command line, tests) does nothing for them.
class TDisplayHost {
public:
    virtual ~TDisplayHost() = default;
    virtual bool MenuShown() const { return false; }
    // Hides the menu page control when it is shown (the menu button's hiding half).
    virtual void HideMenu() {}
    // Flashes a warning in the hint line MenuLbl, then restores its caption.
    virtual void FlashMenuLbl(const std::string& /*text*/) {}
    // Pumps messages for `ms` milliseconds.
    virtual void WaitWithMessages(int /*ms*/) {}
    virtual bool EscHeld() { return false; }
    virtual void FocusGoOnBtn() {}
    virtual void MovePointer(int /*x*/, int /*y*/) {}
    // "show from start" with no file open runs the open-file command instead.
    virtual void OpenFileCommand() {}
    // A screen has just been drawn: the window may show it before the next one.
    virtual void ScreenDrawn() {}
    // Puts text on the clipboard (the raw click table).
    virtual void CopyToClipboard(const std::string& /*text*/) {}
};

// The drawing of one screen, called by navigation once the files are sought: the click
// display at the high resolutions, the count display at the low ones.
class TScreenDrawer {
public:
    virtual ~TScreenDrawer() = default;
    // Draws the screen starting at RequestedStart (or at the earliest next click when its
    // minute is 0), sets ScreenFrom and ScreenCursor, records the screen in the history and
    // counts what it shows in TScreenCounts.
    virtual void DrawClickScreen(TDisplayContext& c) = 0;
    // Draws the count screen starting at the cursor minute and leaves ScreenCursor at its end.
    // Drawing a count screen ends a fast forward in progress unless fast forward itself draws
    // it (`fromFastForward`).
    virtual void DrawCountScreen(TDisplayContext& c, bool fromFastForward) = 0;
};

// Everything a display command works with.
struct TDisplayContext {
    TDisplaySession& s;
    UserInterface& ui;
    TCanvas& canvas;
    TDisplayHost& host;
    TScreenDrawer& drawer;

    TDisplayState& d() const;
};

} // namespace zebo
