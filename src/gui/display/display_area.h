#pragma once

#include "display_command_runner.h"
#include "qt_canvas.h"

#include "core/display/display_context.h"
#include "core/display/frame_drawer.h"
#include "core/display/screen_drawer.h"
#include "core/display/zoom_menu.h"

#include <QImage>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QTimer;

namespace zebo {
struct TSlotLabels;
}

namespace zebo::gui {

// The display: a back buffer that the display commands of core draw on through a Qt canvas,
// the file bands' labels and information lists, the time labels and colour key below it, the
// time slider above it, and the pop-up menu ZoomMenu. The commands run through Commands(),
// which is also their window (TDisplayHost). The pointer reaches it through the window's one
// event filter (Form* below), which hands presses, moves and the wheel to core's rules.
//
// Core works in the main window's client coordinates, where the display starts at y = 86;
// the widget shows them from row kHiddenTop on (the rows above hold the big label and the
// menu bar, which the window lays out itself).
class TDisplayArea : public QWidget {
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

    // Runs the display's commands; the window adds it to its hooked parts.
    TDisplayCommandRunner& Commands() const { return *commands_; }
    // Lays the display out for the widget's size and the open files (core's layout), then
    // places the controls.
    void LayOut();
    // Places the slot labels and lists, the time labels, the colour key and the slider as the
    // layout says.
    void PlaceControls();

    const QImage& BackBuffer() const { return canvas_.Image(); }
    // Draws over what the display shows (a job's graph), through the display's canvas in the
    // main window's client coordinates, and shows it at once. The display is drawn again from
    // its files at the next redraw.
    void DrawOver(const std::function<void(TCanvas&)>& draw);
    Session& session() const { return session_; }

    // The client point of a widget point, and where the pointer is now.
    static QPoint ClientPoint(const QPoint& widgetPoint) {
        return {widgetPoint.x(), widgetPoint.y() + kHiddenTop};
    }
    QPoint PointerClient() const;
    // The client y of another widget's top edge (the status panel's, for the keys).
    int ClientTopOf(const QWidget* w) const;

    // FormMouseDown, FormMouseUp, FormMouseMove, the wheel and FormDblClick, in client
    // coordinates.
    void FormMouseDown(Qt::MouseButton button, const QPoint& client);
    void FormMouseUp(Qt::MouseButton button, const QPoint& client);
    void FormMouseMove(const QPoint& client);
    void FormMouseWheel(bool down, const QPoint& client);
    void FormDblClick(const QPoint& client);
    // The pop-up menu for a right press recorded at PointerX, PointerY: its items enabled and
    // shown as core says, at the screen point `global`; the menu page control is hidden.
    void ZoomMenuPopup(const QPoint& global);
    QAction* ZoomMenuAction(TZoomMenuCommand command) const {
        return zoomActions_[static_cast<size_t>(command)];
    }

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
    // Starts at each wheel step; its tick lets the next one come.
    QTimer* ScrollTimer;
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

signals:
    // "    Close this File" was chosen for this slot.
    void CloseOneFileClick(int slot);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    friend class TFrontBarLabel;
    void BuildMenu();
    void ConnectMenuItem(TZoomMenuCommand command, QAction* a);
    // The pop-up menu's item at the pointer of the press that opened it.
    void RunAtPointer(const std::function<void(TDisplayContext&, int x, int y)>& item);
    void SliderPressed(int left);
    void SliderMoved(int left);
    void SliderReleased(int left);

    Session& session_;
    TQtCanvas canvas_;
    std::unique_ptr<TDisplayCommandRunner> commands_; // destroyed before the canvas it draws on
    std::array<QAction*, static_cast<size_t>(TZoomMenuCommand::CloseMenu) + 1> zoomActions_{};
    // The drag line core asks for while a drag zoom is under way (client x; 0 = none).
    int dragLineFrom_ = 0;
    int dragLineTo_ = 0;
    bool sliderDragging_ = false;
    // A right press has opened the menu: the context-menu event that follows it is the same
    // request.
    bool menuFromPress_ = false;
};

} // namespace zebo::gui
