#pragma once

#include "qt_canvas.h"

#include "gui/shell/page.h"

#include "core/display/display_context.h"
#include "core/display/frame_drawer.h"
#include "core/display/screen_drawer.h"

#include <QImage>
#include <array>
#include <functional>

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;

namespace zebo {
struct TSlotLabels;
}

namespace zebo::gui {

class TF;

// The display: a back buffer that the display commands of core draw on through a Qt canvas,
// the file bands' labels and information lists, the time labels and colour key below it, the
// time slider above it, and the pop-up menu ZoomMenu. It also serves as the commands' window
// (TDisplayHost): the menu page control, the hint line, waits, Esc.
//
// Core works in the main window's client coordinates, where the display starts at y = 86;
// the widget shows them from row kHiddenTop on (the rows above hold the big label and the
// menu bar, which the window lays out itself).
class TDisplayArea : public QWidget, public TPageHooks, public TDisplayHost {
    Q_OBJECT
public:
    static constexpr int kHiddenTop = 60;

    TDisplayArea(QWidget* parent, Session& session);
    ~TDisplayArea() override;

    // The slot's file label and information list.
    void ShowSlot(int slot, const TSlotLabels& labels);
    // The slot whose band holds the widget row y (the annotation rows at its top included);
    // 0 when none.
    int SlotAtY(int y) const;

    // Runs a display command, then shows what it changed. Commands are dropped while a batch
    // runs; one that arrives while another pumps messages runs inside it.
    void Run(const std::function<void(TDisplayContext&)>& command);
    // The texts, colours and places of the display's controls, wherever they sit.
    void ShowDisplayControls();
    // Brings the layout in line with the widget's size and the open files; the display is
    // redrawn when the files changed or the filters asked for it.
    void SyncWithSession();

    const QImage& BackBuffer() const { return canvas_.Image(); }
    Session& session() const { return session_; }

    QMenu* ZoomMenu;
    QAction* SetSelecStartItem;
    QAction* SetSelecEndItem;
    QAction* ClearSelectionItem;
    QAction* DownscaleFile1countsItem;
    QAction* SaveGoToTimeItem;
    QAction* GoToStoredTimeItem;
    QAction* CloseThisFileItem;
    QAction* ClipRawDataItem;
    QAction* CloseMenuItem;
    std::array<QLabel*, 4> FileLbl{};              // 1..3
    std::array<QPlainTextEdit*, 4> FileDataMemo{}; // 1..3
    QLabel* ScreenStartTimeLbl;
    QLabel* ScreenEndTimeLbl;
    std::array<QLabel*, 8> ColourCodeLbl{}; // 1..7
    QWidget* BackBar;
    QLabel* FrontBar;
    // Client coordinates of the last right press (the pop-up menu's items act there).
    int PointerX = 0;
    int PointerY = 0;

    // TDisplayHost.
    bool MenuShown() const override;
    void HideMenu() override;
    void FlashMenuLbl(const std::string& text) override;
    void WaitWithMessages(int ms) override;
    bool EscHeld() override { return escDown_; }
    void FocusGoOnBtn() override;
    void MovePointer(int x, int y) override;
    void OpenFileCommand() override;
    void ScreenDrawn() override;
    void CopyToClipboard(const std::string& text) override;

    // TPageHooks.
    void ApplyStartupDefaults() override;

signals:
    // "    Close this File" was chosen for this slot.
    void CloseOneFileClick(int slot);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TFrontBarLabel;
    TF* Window() const;
    void BuildMenu();
    void LayOut();
    void PlaceControls();
    void ScheduleSync();
    // The pop-up menu's item at the pointer of the press that opened it.
    void RunAtPointer(const std::function<void(TDisplayContext&, int x, int y)>& item);
    void SliderPressed(int left);
    void SliderMoved(int left);
    void SliderReleased(int left);

    Session& session_;
    TQtCanvas canvas_;
    TDataScreenDrawer drawer_;
    TDisplayContext* context_ = nullptr; // the command running, if any
    int runDepth_ = 0;
    bool syncPending_ = false;
    bool hidingMenu_ = false;
    bool escDown_ = false;
    int redrawsSeen_ = 0;
    int axisLabelsSeen_ = 0;
    bool pascalsSeen_ = false;
    int menuLblSeen_ = 0;
    std::array<QString, 4> shownNames_; // the files the display last showed
    int dragStartX_ = 0;                // client x of a left press that may start a drag zoom
    int dragX_ = 0;
    bool sliderDragging_ = false;
};

} // namespace zebo::gui
