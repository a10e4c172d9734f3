#pragma once

#include "core/display/display_context.h"
#include "core/display/navigation.h"
#include "core/display/recording_canvas.h"
#include "core/display/screen_drawer.h"
#include "core/display/screen_model.h"
#include "core/slots/reader_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace zebo::test {

// A window for display commands: records what is asked of it.
class TFakeHost : public TDisplayHost {
public:
    bool Menu = false;
    int MenuHides = 0;
    std::vector<std::string> Flashed;
    std::vector<int> Waits;
    int ScreensDrawn = 0;
    int OpenCommands = 0;
    int EscAfterWaits = -1; // Esc is held from this many waits on
    // Called at every wait: what the user does while fast forward waits.
    std::function<void()> OnWait;

    bool MenuShown() const override { return Menu; }
    void HideMenu() override {
        if (Menu) ++MenuHides;
        Menu = false;
    }
    void FlashMenuLbl(const std::string& text) override { Flashed.push_back(text); }
    void WaitWithMessages(int ms) override {
        Waits.push_back(ms);
        if (OnWait) OnWait();
    }
    bool EscHeld() override {
        return EscAfterWaits >= 0 && static_cast<int>(Waits.size()) >= EscAfterWaits;
    }
    void OpenFileCommand() override { ++OpenCommands; }
    void ScreenDrawn() override { ++ScreensDrawn; }
    void CopyToClipboard(const std::string& text) override { Clipboard.push_back(text); }
    std::vector<std::string> Clipboard;
};

// A session with files, a recording canvas, the fake window and the window's drawer; the
// display laid out for a window of 900 + 68 pixels (a 900-pixel display) by 700.
class DisplayTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        Layout(968, 740);
    }
    void Layout(int width, int height, int panel = 0) {
        TGeometryInputs& in = s.Display.LayoutInputs;
        in.ClientWidth = width;
        in.ClientHeight = height;
        in.ControlPanelWidth = panel;
        LayOutDisplay(s);
    }
    void OpenFile(const TFixtureFile& f, const std::string& name, int slot = 1) {
        Open(Write(f, name), slot);
        LayOutDisplay(s);
    }
    const TDisplayGeometry& g() const { return s.Display.Geometry; }
    TScreenModel& m() { return s.Display.Screen; }
    void SetResolution(TDisplay d) { s.Display.Screen.Zoom = TZoomLevel(d); }

    TRecordingCanvas canvas;
    TFakeHost host;
    TDataScreenDrawer drawer;
    TDisplayContext c{s, ui, canvas, host, drawer};
};

// Minutes of clicks: in each minute a click at each of `ticks` (10 kHz, so the logged time is
// the click's time).
inline TFixtureFile MinutesWithClicks(int minutes, const std::vector<uint32_t>& ticks) {
    TFixtureFile f(ftZB1);
    for (int m = 0; m < minutes; ++m) {
        f.Minute();
        for (uint32_t t : ticks) f.Click(Zb1ClickAt(t));
    }
    return f.End();
}

inline TRecTime At(int64_t minuteAfterFirst, int32_t tick = 0) {
    return TRecTime{static_cast<int32_t>(kFirst + minuteAfterFirst), tick};
}

} // namespace zebo::test
