// The key table of the main window and the running of its commands.
#include "core/display/key_rules.h"

#include "core/display/axis_controls.h"
#include "core/display/axis_drawing.h"
#include "core/display/navigation.h"
#include "core/display/results_commands.h"
#include "core/display/screen_time.h"

#include "core/display/display_session.h"
#include "core/filters/filter_controls.h"

namespace zebo {

namespace {

// A modifier set that any held modifiers match.
constexpr unsigned kmAny = 0x100;

// Conditions an entry needs besides its key and modifiers; Holds tests each one against a
// TKeyState.
enum TKeyCondition {
    kcAlways,
    kcPointerInDisplay, // the pointer's y is below the strip above the display
    kcHigh,
    kcMenuHidden,
    kcMenuShown,
    kcAdminHigh,
    kcFastForward,
    kcZB3Pair // two files open, a high resolution, and two slots with ZB3 files
};

// One row of kKeyTable. The first matching row wins, so a row with exact modifiers must come
// before a kmAny row of the same key.
struct TKeyEntry {
    TKey Key;
    unsigned Modifiers; // an exact set, or kmAny
    TKeyCondition Condition;
    TKeyCommand Command;
};

// The first entry whose key, modifiers and condition hold is taken. Keys listed without
// modifiers act whatever modifiers are held, except where another entry of the same key
// names them first (F1, F11).
constexpr TKeyEntry kKeyTable[] = {
    {TKey::Esc, kmAny, kcAlways, TKeyCommand::EndBandStepping},
    {TKey::End, kmAny, kcAlways, TKeyCommand::ShowEnd},
    {TKey::Home, kmAny, kcAlways, TKeyCommand::ShowFromStart},
    {TKey::Left, kmAny, kcPointerInDisplay, TKeyCommand::ScreenEarlier},
    {TKey::Up, kmAny, kcPointerInDisplay, TKeyCommand::ZoomOutAtPointer},
    {TKey::Right, kmAny, kcPointerInDisplay, TKeyCommand::ScreenLater},
    {TKey::Down, kmAny, kcPointerInDisplay, TKeyCommand::ZoomInAtPointer},
    {TKey::C, kmCtrl | kmShift, kcZB3Pair, TKeyCommand::CompareZB3Files},
    {TKey::F, kmCtrl, kcAlways, TKeyCommand::StepFreqFilters},
    {TKey::G, kmCtrl, kcMenuHidden, TKeyCommand::CopyDisplayImage},
    {TKey::Q, kmCtrl, kcAlways, TKeyCommand::AssessClustering},
    {TKey::S, kmCtrl, kcAdminHigh, TKeyCommand::SpikeInsertion},
    {TKey::T, kmCtrl, kcHigh, TKeyCommand::PutTimeIntoJotter},
    {TKey::X, kmCtrl, kcHigh, TKeyCommand::ExpandDisplay},
    {TKey::Z, kmCtrl, kcAlways, TKeyCommand::GoBackHiResScreen},
    {TKey::Z, kmCtrl | kmShift, kcAlways, TKeyCommand::GoBackTrainScreen},
    {TKey::NumPlus, kmAny, kcFastForward, TKeyCommand::FastForwardFaster},
    {TKey::NumMinus, kmAny, kcFastForward, TKeyCommand::FastForwardSlower},
    {TKey::F1, kmNone, kcAlways, TKeyCommand::ShowNextScreen},
    {TKey::F1, kmShift, kcAlways, TKeyCommand::BackToGoToPoint},
    {TKey::F1, kmAny, kcAlways, TKeyCommand::Consumed},
    {TKey::F2, kmAny, kcMenuShown, TKeyCommand::Refresh},
    {TKey::F2, kmAny, kcMenuHidden, TKeyCommand::ShowResultsMenu},
    {TKey::F3, kmAny, kcAlways, TKeyCommand::ToggleAllQ},
    {TKey::F4, kmAny, kcAlways, TKeyCommand::ToggleIgnoreFilters},
    {TKey::F5, kmAny, kcAlways, TKeyCommand::YScaleUp},
    {TKey::F6, kmAny, kcAlways, TKeyCommand::YScaleDown},
    {TKey::F7, kmAny, kcAlways, TKeyCommand::ViewICIsOrPRFs},
    {TKey::F8, kmAny, kcAlways, TKeyCommand::ViewQOrSpClass},
    {TKey::F9, kmAny, kcAlways, TKeyCommand::ViewAvFreq},
    {TKey::F10, kmAny, kcAlways, TKeyCommand::ViewMaxPk},
    {TKey::F11, kmShift, kcHigh, TKeyCommand::ViewBWOrEnvelope},
    {TKey::F11, kmAny, kcAlways, TKeyCommand::ViewNcyc},
    {TKey::F12, kmAny, kcAlways, TKeyCommand::Refresh},
};

// Relies on F1 to F12 being declared in order with nothing between them.
bool FunctionKey(TKey k) {
    return k >= TKey::F1 && k <= TKey::F12;
}

bool ArrowKey(TKey k) {
    return k == TKey::Left || k == TKey::Up || k == TKey::Right || k == TKey::Down;
}

// kcMenuHidden and kcMenuShown read menuShown as KeyCommand passes it, and that value counts a
// menu about to be hidden as already hidden. So Ctrl+G with the menu shown hides it first and
// still matches kcMenuHidden.
bool Holds(TKeyCondition cond, const TKeyState& st, bool menuShown) {
    switch (cond) {
    case kcAlways:
        return true;
    case kcPointerInDisplay:
        // The pointer counts as inside the display from y 87 down.
        return st.PointerY >= 87;
    case kcHigh:
        return st.HighResolution;
    case kcMenuHidden:
        return !menuShown;
    case kcMenuShown:
        return menuShown;
    case kcAdminHigh:
        return st.AdminMode && st.HighResolution;
    case kcFastForward:
        return st.FastForwardOn;
    case kcZB3Pair:
        return st.OpenFiles >= 2 && st.HighResolution && st.TwoZB3Files;
    }
    // Reached only for a value outside the enum.
    return false;
}

// The screen is drawn again from the time at its left edge, in later mode.
void RedrawHere(TDisplayContext& c) {
    ShowScreen(c, c.d().Geometry.DisplayLeft, smLater);
}

// F7 to F11: the view `t` for every band, the screen drawn again in it.
void View(TDisplayContext& c, TYaxisType t, bool resetScale) {
    SetYAxis(c, t, resetScale);
    RedrawHere(c);
    RefreshFilterLabels(c.s);
}

// F5 and F6 change the scale through their click handlers; the scales are recomputed and the
// screen redrawn. SetYAxis then runs with the current type and no reset, so the axis follows the
// new scale.
void ScaleStep(TDisplayContext& c, bool up) {
    if (up)
        F5Click(c);
    else
        F6Click(c);
    RecomputeScales(c);
    c.host.HideMenu();
    RedrawHere(c);
    SetYAxis(c, c.d().Axis.Ytype, false);
}

} // namespace

// Decides only and changes nothing; RunKeyCommand or the window carries out HideMenuFirst and
// Command.
TKeyDecision KeyCommand(TKey key, unsigned modifiers, const TKeyState& st) {
    TKeyDecision out;
    // A key released over the status panel, an arrow while the menu covers the display, and
    // every key while a count screen is drawn are left alone.
    if (st.PointerY >= st.StatusPanelTop) return out;
    // A count screen being drawn blocks every key; arrow keys are blocked only while the menu is
    // shown.
    if (st.DrawingCountScreen || (ArrowKey(key) && st.MenuShown)) return out;

    const bool ctrlF = key == TKey::F && modifiers == kmCtrl;
    // Any Ctrl-alone key or function key hides the menu first, except F2 and Ctrl+F, which act
    // with the menu kept. So F5 with the menu shown hides it, while F2 chooses between Refresh and
    // the Results menu.
    out.HideMenuFirst =
        st.MenuShown && key != TKey::F2 && !ctrlF && (modifiers == kmCtrl || FunctionKey(key));
    // Conditions see the menu as it will be once hidden.
    const bool menuShown = st.MenuShown && !out.HideMenuFirst;
    // Table order decides: F1 alone gives ShowNextScreen, Shift+F1 gives BackToGoToPoint, and F1
    // with any other modifiers falls through to Consumed.
    for (const TKeyEntry& e : kKeyTable) {
        if (e.Key != key) continue;
        // An exact set must match bit for bit, so Ctrl+Shift+F misses the Ctrl row of F and gives
        // None.
        if (e.Modifiers != kmAny && e.Modifiers != modifiers) continue;
        if (!Holds(e.Condition, st, menuShown)) continue;
        out.Command = e.Command;
        break;
    }
    return out;
}

// The pointer and status panel positions come from the caller; the rest comes from the session,
// the display state and the window.
TKeyState KeyStateOf(const TDisplayContext& c, int pointerY, int statusPanelTop) {
    const TDisplaySession& s = c.s;
    const TDisplayState& d = s.Display;
    TKeyState st;
    st.PointerY = pointerY;
    st.StatusPanelTop = statusPanelTop;
    st.MenuShown = c.host.MenuShown();
    st.DrawingCountScreen = d.Screen.DrawingCountScreen;
    st.HighResolution = d.Screen.Zoom.High();
    st.AdminMode = s.AdminMode;
    st.FastForwardOn = d.Screen.FastForwardOn;
    st.OpenFiles = s.OpenFileCount;
    // Counts open ZB3 files in slots 1 to 3; two or more sets TwoZB3Files.
    int zb3 = 0;
    for (int n = 1; n <= 3; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (f.Open && f.FileType == ftZB3) ++zb3;
    }
    st.TwoZB3Files = zb3 >= 2;
    return st;
}

// GraphOnScreen is cleared and the menu possibly hidden before any command. The commands the
// window runs itself, plus None and Consumed, then return false; every other command returns true.
bool RunKeyCommand(TDisplayContext& c, const TKeyDecision& decision, int pointerX) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    d.Pointer.GraphOnScreen = false;
    if (decision.HideMenuFirst) c.host.HideMenu();
    switch (decision.Command) {
    case TKeyCommand::None:
    case TKeyCommand::Consumed:
    case TKeyCommand::CopyDisplayImage:
    case TKeyCommand::AssessClustering:
    case TKeyCommand::SpikeInsertion:
    case TKeyCommand::ShowResultsMenu:
        return false;
    case TKeyCommand::EndBandStepping:
        EndBandStepping(s, c.ui);
        break;
    case TKeyCommand::ShowEnd:
        // The cursor moves to the start of RangeEndMin before the redraw from the left edge.
        s.ScreenCursor = MinuteStart(s.RangeEndMin);
        RedrawHere(c);
        break;
    case TKeyCommand::ShowFromStart:
        StartBtnClick(c, TStartSender::StartBtn);
        break;
    case TKeyCommand::ScreenEarlier:
        ShowScreen(c, pointerX, smEarlier);
        break;
    case TKeyCommand::ZoomOutAtPointer:
        ShowScreen(c, pointerX, smZoomOut);
        break;
    case TKeyCommand::ScreenLater:
        ShowScreen(c, pointerX, smLater);
        break;
    case TKeyCommand::ZoomInAtPointer:
        ShowScreen(c, pointerX, smZoomIn);
        break;
    case TKeyCommand::CompareZB3Files:
        // AutoAdvance keeps DrawNextClickScreens drawing screen after screen until STOP or the end
        // of the data.
        d.Screen.AutoAdvance = true;
        s.Filters.BigLblCaption = "Comparing ZB3 files";
        StartBtnClick(c, TStartSender::GoOnBtn);
        break;
    case TKeyCommand::StepFreqFilters:
        StepThroughFreqFilters(s, c.ui);
        break;
    case TKeyCommand::PutTimeIntoJotter:
        // Uses the pointer x stored in the screen model, not pointerX.
        PutTimeIntoJotterClick(s, d.Screen.PointerX, false);
        break;
    case TKeyCommand::ExpandDisplay:
        ExpandDisplay(c, pointerX);
        break;
    case TKeyCommand::GoBackHiResScreen:
        GoBackToPrevHiResScreen(c);
        break;
    case TKeyCommand::GoBackTrainScreen:
        GoBackToPrevTrainScreen(c);
        break;
    case TKeyCommand::FastForwardFaster:
        FastForwardButtonClick(c, true);
        break;
    case TKeyCommand::FastForwardSlower:
        FastForwardButtonClick(c, false);
        break;
    case TKeyCommand::ShowNextScreen:
        StartBtnClick(c, TStartSender::GoOnBtn);
        break;
    case TKeyCommand::BackToGoToPoint:
        ShowScreen(c, d.Geometry.DisplayLeft, smGoToPoint);
        break;
    case TKeyCommand::Refresh:
        RefreshBtnClick(c, false);
        break;
    case TKeyCommand::ToggleAllQ:
        ToggleAllQClass(s, c.ui);
        // With the menu shown only the filter labels are refreshed, not the screen.
        if (!c.host.MenuShown()) RedrawHere(c);
        RefreshFilterLabels(s);
        break;
    case TKeyCommand::ToggleIgnoreFilters:
        ToggleIgnoreFilters(s, c.ui);
        c.host.HideMenu();
        RedrawHere(c);
        RefreshFilterLabels(s);
        break;
    case TKeyCommand::YScaleUp:
        ScaleStep(c, true);
        break;
    case TKeyCommand::YScaleDown:
        ScaleStep(c, false);
        break;
    case TKeyCommand::ViewICIsOrPRFs:
        // F7 goes from PRFs to ICIs, and from any other type to PRFs.
        View(c, d.Axis.Ytype == tyPRFs ? tyICIs : tyPRFs, true);
        break;
    case TKeyCommand::ViewQOrSpClass:
        // F8 switches between Q class and species class; the scale is reset only at a high
        // resolution.
        View(c, d.Axis.Ytype == tyQClass ? tySpClass : tyQClass, d.Screen.Zoom.High());
        break;
    case TKeyCommand::ViewAvFreq:
        View(c, tyAvFreq, true);
        break;
    case TKeyCommand::ViewMaxPk:
        View(c, tyMaxPk, true);
        break;
    case TKeyCommand::ViewNcyc:
        View(c, tyNcyc, true);
        break;
    case TKeyCommand::ViewBWOrEnvelope:
        // Goes from BW to envelope, and from any other type to BW.
        View(c, d.Axis.Ytype == tyBW ? tyEnvelope : tyBW, true);
        break;
    }
    return true;
}

// Built once on the first call; because it is static, the returned reference stays valid.
const std::vector<std::string>& KeySummaryLines() {
    static const std::vector<std::string> kLines{
        "F1 next screen   Shift+F1 back to the go-to point   F2 Results / refresh",
        "F3 all Q classes   F4 ignore filters   F5 / F6 Y scale up / down",
        "F7 ICIs / rates   F8 quality / species   F9 kHz   F10 amplitude   F11 cycles",
        "Shift+F11 bandwidth / envelope   F12 refresh   Home from start   End last screen",
        "Left / Right earlier / later   Up / Down zoom out / in at the pointer",
        "Ctrl+Z back a screen   Ctrl+Shift+Z last train screen   Ctrl+X expand",
        "Ctrl+F step frequency bands   Esc end stepping   Ctrl+T time into Results",
        "Ctrl+G copy the display   Ctrl+Q assess clustering   numeric +/- fast forward delay",
        "Pointer: drag right to zoom into the stretch, wheel half a screen on or back,",
        "right press for the menu, two right presses for the interval between them",
    };
    return kLines;
}

} // namespace zebo
