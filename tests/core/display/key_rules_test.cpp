/*
 * Tests which command each key chooses and what running that command does to the display. A table
 * test gives KeyCommand a key, a modifier mask and a key state made from a few edits to a base
 * state, then checks the command, whether the menu is hidden first, and that Consumed() agrees
 * with a non-None command. The fixture tests open a ten-minute file, show the first screen, and
 * pass KeyCommand's decision for the context's own state to RunKeyCommand. They check the view,
 * filters, zoom, fast-forward delay and results left behind, and RunKeyCommand's return, which is
 * false for keys the display leaves to the window.
 */
#include "display_test_support.h"

#include "core/display/key_rules.h"
#include "core/display/time_text.h"

#include <ostream>

namespace zebo {

// Prints a command as its number, so failures in the table loop show which command came back.
inline std::ostream& operator<<(std::ostream& os, TKeyCommand k) {
    return os << static_cast<int>(k);
}

namespace {

using test::At;
using test::DisplayTest;
using test::MinutesWithClicks;
using K = TKey;
using Cmd = TKeyCommand;

// Changes to the base state: the pointer over the display at a high resolution, no menu.
struct TStateEdit {
    bool Menu = false;
    bool Low = false;
    bool Admin = false;
    bool FastForward = false;
    // Pointer height in pixels: 300 lies over the display, below the strip above it (86 in the
    // table) and above the status panel top of 720 set by StateOf.
    int PointerY = 300;
    // Gives two open files that are both ZB3, the only state in the table where Ctrl+Shift+C
    // compares files.
    bool ZB3Pair = false;
    bool DrawingCountScreen = false;
};

// The status panel top is fixed at 720, so a PointerY of 720 counts as over the panel; resolution
// is high unless Low, and there is one open file unless ZB3Pair makes it two.
TKeyState StateOf(const TStateEdit& e) {
    TKeyState st;
    st.PointerY = e.PointerY;
    st.StatusPanelTop = 720;
    st.MenuShown = e.Menu;
    st.HighResolution = !e.Low;
    st.AdminMode = e.Admin;
    st.FastForwardOn = e.FastForward;
    st.OpenFiles = e.ZB3Pair ? 2 : 1;
    st.TwoZB3Files = e.ZB3Pair;
    st.DrawingCountScreen = e.DrawingCountScreen;
    return st;
}

// One table row: Name labels failures, Mods is a bitmask of km flags, Expected None means the key
// is not consumed, and HidesMenu is the expected HideMenuFirst.
struct TKeyCase {
    const char* Name;
    K Key;
    unsigned Mods;
    TStateEdit State;
    Cmd Expected;
    bool HidesMenu;
};

TEST(KeyRules, TableOfKeysAndTheirCommands) {
    const TStateEdit base;
    TStateEdit menu;
    menu.Menu = true;
    TStateEdit low;
    low.Low = true;
    TStateEdit top;
    top.PointerY = 86; // in the strip above the display
    TStateEdit onPanel;
    onPanel.PointerY = 720;
    TStateEdit admin;
    admin.Admin = true;
    // Copied from admin so that only Low differs: Ctrl+S needs both admin mode and a high
    // resolution.
    TStateEdit adminLow = admin;
    adminLow.Low = true;
    TStateEdit ff;
    ff.FastForward = true;
    TStateEdit pair;
    pair.ZB3Pair = true;
    TStateEdit pairLow = pair;
    pairLow.Low = true;
    TStateEdit drawing;
    drawing.DrawingCountScreen = true;

    // The rows pin the rules: arrows act only with the pointer over the display and no menu shown;
    // F2 refreshes when the menu is shown; Shift+F11 falls back to the Ncyc view at low
    // resolution; every key is ignored while a count screen draws; Ctrl with an unmapped key only
    // hides the menu.
    const TKeyCase cases[] = {
        {"Esc", K::Esc, kmNone, base, Cmd::EndBandStepping, false},
        {"End", K::End, kmNone, base, Cmd::ShowEnd, false},
        {"Home", K::Home, kmNone, base, Cmd::ShowFromStart, false},
        {"Left", K::Left, kmNone, base, Cmd::ScreenEarlier, false},
        {"Up", K::Up, kmNone, base, Cmd::ZoomOutAtPointer, false},
        {"Right", K::Right, kmNone, base, Cmd::ScreenLater, false},
        {"Down", K::Down, kmNone, base, Cmd::ZoomInAtPointer, false},
        {"arrow above the display", K::Left, kmNone, top, Cmd::None, false},
        {"arrow under the menu", K::Right, kmNone, menu, Cmd::None, false},
        {"Ctrl+Shift+C two ZB3", K::C, kmCtrl | kmShift, pair, Cmd::CompareZB3Files, false},
        {"Ctrl+Shift+C one file", K::C, kmCtrl | kmShift, base, Cmd::None, false},
        {"Ctrl+Shift+C low", K::C, kmCtrl | kmShift, pairLow, Cmd::None, false},
        {"Ctrl+C is not Ctrl+Shift+C", K::C, kmCtrl, pair, Cmd::None, false},
        {"Ctrl+F", K::F, kmCtrl, base, Cmd::StepFreqFilters, false},
        {"Ctrl+F keeps the menu", K::F, kmCtrl, menu, Cmd::StepFreqFilters, false},
        {"Ctrl+G", K::G, kmCtrl, base, Cmd::CopyDisplayImage, false},
        {"Ctrl+G hides the menu first", K::G, kmCtrl, menu, Cmd::CopyDisplayImage, true},
        {"Ctrl+Q", K::Q, kmCtrl, base, Cmd::AssessClustering, false},
        {"Ctrl+S admin", K::S, kmCtrl, admin, Cmd::SpikeInsertion, false},
        {"Ctrl+S not admin", K::S, kmCtrl, base, Cmd::None, false},
        {"Ctrl+S admin low", K::S, kmCtrl, adminLow, Cmd::None, false},
        {"Ctrl+T", K::T, kmCtrl, base, Cmd::PutTimeIntoJotter, false},
        {"Ctrl+T low", K::T, kmCtrl, low, Cmd::None, false},
        {"Ctrl+X", K::X, kmCtrl, base, Cmd::ExpandDisplay, false},
        {"Ctrl+Z", K::Z, kmCtrl, base, Cmd::GoBackHiResScreen, false},
        {"Ctrl+Shift+Z", K::Z, kmCtrl | kmShift, base, Cmd::GoBackTrainScreen, false},
        {"Ctrl+Alt+Z", K::Z, kmCtrl | kmAlt, base, Cmd::None, false},
        {"Z alone", K::Z, kmNone, base, Cmd::None, false},
        {"pad + fast forward", K::NumPlus, kmNone, ff, Cmd::FastForwardFaster, false},
        {"pad - fast forward", K::NumMinus, kmNone, ff, Cmd::FastForwardSlower, false},
        {"pad + idle", K::NumPlus, kmNone, base, Cmd::None, false},
        {"F1", K::F1, kmNone, base, Cmd::ShowNextScreen, false},
        {"Shift+F1", K::F1, kmShift, base, Cmd::BackToGoToPoint, false},
        {"Ctrl+F1 consumed", K::F1, kmCtrl, base, Cmd::Consumed, false},
        {"F1 hides the menu", K::F1, kmNone, menu, Cmd::ShowNextScreen, true},
        {"F2 menu shown", K::F2, kmNone, menu, Cmd::Refresh, false},
        {"F2 menu hidden", K::F2, kmNone, base, Cmd::ShowResultsMenu, false},
        {"F3", K::F3, kmNone, menu, Cmd::ToggleAllQ, true},
        {"F4", K::F4, kmNone, base, Cmd::ToggleIgnoreFilters, false},
        {"F5", K::F5, kmNone, base, Cmd::YScaleUp, false},
        {"F6", K::F6, kmNone, base, Cmd::YScaleDown, false},
        {"F7", K::F7, kmNone, base, Cmd::ViewICIsOrPRFs, false},
        {"F8", K::F8, kmNone, low, Cmd::ViewQOrSpClass, false},
        {"F9", K::F9, kmNone, base, Cmd::ViewAvFreq, false},
        {"F10", K::F10, kmNone, base, Cmd::ViewMaxPk, false},
        {"F11", K::F11, kmNone, base, Cmd::ViewNcyc, false},
        {"Shift+F11 high", K::F11, kmShift, base, Cmd::ViewBWOrEnvelope, false},
        {"Shift+F11 low", K::F11, kmShift, low, Cmd::ViewNcyc, false},
        {"F12", K::F12, kmNone, menu, Cmd::Refresh, true},
        {"F12 over the status panel", K::F12, kmNone, onPanel, Cmd::None, false},
        {"any key while a count screen draws", K::F12, kmNone, drawing, Cmd::None, false},
        {"Ctrl+other hides the menu only", K::Other, kmCtrl, menu, Cmd::None, true},
        {"a plain key leaves the menu", K::Other, kmNone, menu, Cmd::None, false},
        {"Shift+Ctrl+other leaves the menu", K::Other, kmCtrl | kmShift, menu, Cmd::None, false},
    };
    for (const TKeyCase& k : cases) {
        const TKeyDecision d = KeyCommand(k.Key, k.Mods, StateOf(k.State));
        EXPECT_EQ(d.Command, k.Expected) << k.Name;
        EXPECT_EQ(d.HideMenuFirst, k.HidesMenu) << k.Name;
        // Consumed() must follow the command alone: Ctrl+other still hides the menu yet is not
        // consumed, while Ctrl+F1 returns Consumed and counts as consumed.
        EXPECT_EQ(d.Consumed(), k.Expected != Cmd::None) << k.Name;
    }
}

// Each test starts with ten minutes of clicks at 1000 and 8,000,000 ticks, the first screen
// already shown at the default td100Ms resolution.
class KeyCommandTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        OpenFile(MinutesWithClicks(10, {1000, 8'000'000}), "keys.ZB1");
        StartBtnClick(c, TStartSender::StartBtn);
    }
    // A key released with the pointer at (x, 300).
    bool Release(K key, unsigned mods, int x = 400) {
        // The key state comes from the context with the pointer at height 300 and the panel top at
        // 720, as in StateOf; x is the pointer pixel that pointer-relative commands such as Right
        // and Down use.
        return RunKeyCommand(c, KeyCommand(key, mods, KeyStateOf(c, 300, 720)), x);
    }
};

TEST_F(KeyCommandTest, FunctionKeysChangeTheViewAndFiltersAndRedraw) {
    const int drawn = host.ScreensDrawn;
    // Set first, so the test can see that a view change clears the graph flag.
    s.Display.Pointer.GraphOnScreen = true;
    EXPECT_TRUE(Release(K::F7, kmNone));
    EXPECT_FALSE(s.Display.Pointer.GraphOnScreen);
    EXPECT_EQ(s.Display.Axis.Ytype, tyPRFs);
    EXPECT_TRUE(Release(K::F7, kmNone));
    EXPECT_EQ(s.Display.Axis.Ytype, tyICIs);
    EXPECT_TRUE(Release(K::F11, kmShift));
    EXPECT_EQ(s.Display.Axis.Ytype, tyBW);
    EXPECT_TRUE(Release(K::F11, kmShift));
    EXPECT_EQ(s.Display.Axis.Ytype, tyEnvelope);
    // F7 toggles PRFs and ICIs and Shift+F11 toggles BW and Envelope; each of the four view
    // changes draws one screen, and the filter and scale keys below are not counted.
    EXPECT_EQ(host.ScreensDrawn, drawn + 4);

    const bool allQ = s.Filters.Box(fbAllQClass);
    EXPECT_TRUE(Release(K::F3, kmNone));
    EXPECT_NE(s.Filters.Box(fbAllQClass), allQ);
    const bool ignore = s.Filters.Box(fbIgnoreFilters);
    // F4 toggles the filter and also hides a shown menu.
    host.Menu = true;
    EXPECT_TRUE(Release(K::F4, kmNone));
    EXPECT_NE(s.Filters.Box(fbIgnoreFilters), ignore);
    EXPECT_FALSE(host.Menu);

    const std::string scale = s.Display.Axis.YScaleEditText;
    EXPECT_TRUE(Release(K::F5, kmNone));
    EXPECT_NE(s.Display.Axis.YScaleEditText, scale);
    EXPECT_TRUE(Release(K::F6, kmNone));
    // F5 then F6 returns the scale text to its starting value, so the two steps are inverses.
    EXPECT_EQ(s.Display.Axis.YScaleEditText, scale);
}

TEST_F(KeyCommandTest, ArrowsMoveAndZoomAtThePointer) {
    const TRecTime end = s.ScreenCursor;
    const TRecTime atPointer = PixelToTime(s, 400);
    EXPECT_TRUE(Release(K::Right, kmNone, 400));
    // The new screen starts one pixel before the time that was under the pointer.
    EXPECT_EQ(m().ScreenFrom, atPointer);
    EXPECT_NE(s.ScreenCursor, end);
    EXPECT_TRUE(Release(K::Down, kmNone, 400));
    // Down zooms in one step from td100Ms to td50Ms, and Up returns to td100Ms; both keep the time
    // at pointer x 400.
    EXPECT_EQ(m().Zoom.Resolution(), td50Ms);
    EXPECT_TRUE(Release(K::Up, kmNone, 400));
    EXPECT_EQ(m().Zoom.Resolution(), td100Ms);
}

TEST_F(KeyCommandTest, EndShowsTheLastScreenAndCtrlFStepsBandsUntilEsc) {
    EXPECT_TRUE(Release(K::End, kmNone));
    // The screen that ends where the range's last minute begins (minute 9 of ten).
    EXPECT_EQ(m().ScreenFrom, AddTicks(At(9), -ScreenSpanTicks(s.Display)));

    const std::string minKHz = s.Filters.Text(feMinKHzEdit);
    // Ctrl+F leaves a shown menu up, matching the table's HidesMenu of false.
    host.Menu = true;
    EXPECT_TRUE(Release(K::F, kmCtrl));
    EXPECT_TRUE(host.Menu);
    EXPECT_TRUE(s.Filters.FilterBandStepping);
    // Each Ctrl+F steps one band further: 1, then 2.
    EXPECT_EQ(s.Filters.BandStep, 1);
    EXPECT_TRUE(Release(K::F, kmCtrl));
    EXPECT_EQ(s.Filters.BandStep, 2);
    // Esc ends band stepping and puts back the minimum kHz text from before the first step.
    EXPECT_TRUE(Release(K::Esc, kmNone));
    EXPECT_FALSE(s.Filters.FilterBandStepping);
    EXPECT_EQ(s.Filters.Text(feMinKHzEdit), minKHz);
}

TEST_F(KeyCommandTest, PadKeysChangeTheFastForwardDelayOnlyWhileItRuns) {
    // With fast forward off, the pad keys are not consumed and the delay is untouched.
    EXPECT_FALSE(Release(K::NumPlus, kmNone));
    m().FastForwardOn = true;
    m().FastForwardDelay = 2048;
    EXPECT_TRUE(Release(K::NumPlus, kmNone));
    // Plus halves the delay and each minus doubles it: 2048 to 1024, then 2048, then 4096.
    EXPECT_EQ(m().FastForwardDelay, 1024);
    EXPECT_TRUE(Release(K::NumMinus, kmNone));
    EXPECT_TRUE(Release(K::NumMinus, kmNone));
    EXPECT_EQ(m().FastForwardDelay, 4096);
}

TEST_F(KeyCommandTest, WindowCommandsAreLeftToTheWindow) {
    // Ctrl+G, Ctrl+Q, F2 with no menu and unmapped keys return false, leaving the window to act.
    EXPECT_FALSE(Release(K::G, kmCtrl));
    EXPECT_FALSE(Release(K::Q, kmCtrl));
    EXPECT_FALSE(Release(K::F2, kmNone)); // the "Results" page with the menu
    EXPECT_FALSE(Release(K::Other, kmNone));
    // Home is run here and shows the range from minute 0, tick 0.
    EXPECT_TRUE(Release(K::Home, kmNone));
    EXPECT_EQ(m().ScreenFrom, At(0, 0));
}

TEST_F(KeyCommandTest, CtrlTPutsTheTimeOfTheLastRightPressIntoTheResults) {
    // The time comes from the model's PointerX, 100 pixels into the display, not from the x of 700
    // passed with the release.
    m().PointerX = g().DisplayLeft + 100;
    EXPECT_TRUE(Release(K::T, kmCtrl, 700));
    // One results line is added: the full time text followed by two tabs.
    ASSERT_EQ(s.DataMemo().Count(), 1u);
    // 100 pixels of 0.1 s after the screen's left edge at minute 0, tick 0.
    EXPECT_EQ(s.DataMemo().Lines()[0], FullTimeText(At(0, 2'000'000)) + "\t\t");
    EXPECT_TRUE(s.ResultsUnsaved);
}

} // namespace
} // namespace zebo
