#pragma once

#include "gui/shell/page.h"

#include "core/display/display_context.h"
#include "core/display/screen_drawer.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

namespace zebo::gui {

class TDisplayArea;
class TF;
class TQtCanvas;

// Runs core's display and navigation commands for the display widget: gives each its
// TDisplayContext (the widget's canvas, this object as the TDisplayHost, the frame drawer as
// the TScreenDrawer), shows what it changed in the display's controls wherever they sit, and
// redraws when the files, the filters or the widget's size changed. As the commands' window it
// answers for the menu page control, the hint line, waits, Esc and the clipboard; at start-up
// it brings the display's state in line with its boxes.
class TDisplayCommandRunner : public QObject, public TDisplayHost, public TPageHooks {
    Q_OBJECT
public:
    TDisplayCommandRunner(TDisplayArea& display, Session& session, TQtCanvas& canvas);
    ~TDisplayCommandRunner() override;

    // Runs a display command, then shows what it changed. Commands are dropped while a batch
    // runs; one that arrives while another pumps messages runs inside it.
    void Run(const std::function<void(TDisplayContext&)>& command);
    // A pointer move's command: it writes only the status labels and may draw (the banner),
    // so only those are shown afterwards. Not while another command runs.
    void RunForPointerMove(const std::function<void(TDisplayContext&)>& command);
    // The texts, colours and places of the display's controls, wherever they sit.
    void ShowDisplayControls();
    // Brings the layout in line with the widget's size and the open files; the display is
    // redrawn when the files changed or the filters asked for it.
    void SyncWithSession();
    // SyncWithSession once the current event has been handled.
    void ScheduleSync();

    // A release on the slot's duration label (DurationLblClick).
    void DurationLblClick(int slot);
    // The menu page control was hidden by other means than HideMenu.
    void MenuPagesHidden();

    // TDisplayHost.
    bool MenuShown() const override;
    void HideMenu() override;
    void FlashMenuLbl(const std::string& text) override;
    void WaitWithMessages(int ms) override;
    bool EscHeld() override;
    void FocusGoOnBtn() override;
    void MovePointer(int x, int y) override;
    void OpenFileCommand() override;
    void ScreenDrawn() override;
    void CopyToClipboard(const std::string& text) override;

    // TPageHooks.
    void ApplyStartupDefaults() override;

private:
    TF* Window() const;

    TDisplayArea& display_;
    Session& session_;
    TQtCanvas& canvas_;
    TDataScreenDrawer drawer_;
    TDisplayContext* context_ = nullptr; // the command running, if any
    int runDepth_ = 0;
    bool syncPending_ = false;
    bool hidingMenu_ = false;
    int redrawsSeen_ = 0;
    int axisLabelsSeen_ = 0;
    bool pascalsSeen_ = false;
    int menuLblSeen_ = 0;
    std::array<QString, 4> shownNames_; // the files the display last showed
};

} // namespace zebo::gui
