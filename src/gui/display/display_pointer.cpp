// The display under the pointer: presses, moves, releases, the wheel and double clicks handed
// to core's rules, and the pop-up menu ZoomMenu whose items core chooses.
#include "display_area.h"

#include "gui/analysis/results_page.h"
#include "gui/display/filter_binding.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"

#include "core/display/axis_controls.h"
#include "core/display/axis_drawing.h"
#include "core/display/click_display.h"
#include "core/display/navigation.h"
#include "core/display/pointer_readout.h"
#include "core/display/pointer_rules.h"
#include "core/display/results_commands.h"
#include "core/display/screen_model.h"
#include "core/display/time_range.h"
#include "core/display/train_edits.h"
#include "core/session/session.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

namespace zebo::gui {

namespace {

// Any button other than left or right, including extra buttons, is treated as the middle button.
TPointerButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return TPointerButton::Left;
    case Qt::RightButton:
        return TPointerButton::Right;
    default:
        return TPointerButton::Middle;
    }
}

// The train edit of a pop-up item.
TTrainEdit TrainEditOf(TZoomMenuCommand c) {
    using C = TZoomMenuCommand;
    // Called only for the eight train-edit commands. SendTrainToTrash, like any other unlisted
    // command, falls to the default and gives teTrash.
    switch (c) {
    case C::MarkTrain:
        return teMark;
    case C::RemoveMark:
        return teUnmark;
    case C::SetSpeciesNBHF:
        return teNBHF;
    case C::SetSpeciesDolphin:
        return teDolphin;
    case C::SetSpeciesSonar:
        return teSonar;
    case C::RemoveSpeciesClass:
        return teRemoveSpecies;
    case C::MoveToLowerQClass:
        return teLowerQuality;
    default:
        return teTrash;
    }
}

} // namespace

// Builds the actions once, with y = 0, taking core's captions and order. The per-press states come
// later in ZoomMenuPopup. This must run before ZoomMenuPopup or any of the named item fields are
// used.
void TDisplayArea::BuildMenu() {
    ZoomMenu = new QMenu(this);
    ZoomMenu->setObjectName(QStringLiteral("ZoomMenu"));
    // The items and their order are core's; their states are set at each press.
    for (const TZoomMenuItem& item : ZoomMenuItems(session_, 0)) {
        QAction* a = ZoomMenu->addAction(QString::fromLatin1(item.Caption));
        a->setObjectName(QString::fromLatin1(item.Handler));
        // The action is stored at the index of its command's value; ZoomMenuAction looks it up
        // there.
        zoomActions_[static_cast<size_t>(item.Command)] = a;
        ConnectMenuItem(item.Command, a);
    }
    using C = TZoomMenuCommand;
    // These fields are further names for actions already built above; no new actions are created.
    SetSelecStartItem = ZoomMenuAction(C::SetSelecStart);
    SetSelecEndItem = ZoomMenuAction(C::SetSelecEnd);
    ClearSelectionItem = ZoomMenuAction(C::ClearSelection);
    DownscaleFile1countsItem = ZoomMenuAction(C::DownscaleZB1Counts);
    SaveGoToTimeItem = ZoomMenuAction(C::SaveGoToTime);
    GoToStoredTimeItem = ZoomMenuAction(C::GoToStoredTime);
    CloseThisFileItem = ZoomMenuAction(C::CloseThisFile);
    ClipRawDataItem = ZoomMenuAction(C::ClipRawData);
    CloseMenuItem = ZoomMenuAction(C::CloseMenu);

    ScrollTimer = new QTimer(this);
    ScrollTimer->setObjectName(QStringLiteral("ScrollTimer"));
    // Single shot, and start() restarts a running timer. So after a burst of wheel steps,
    // ScrollTimerTimer runs once, kScrollTimerMs after the last step.
    ScrollTimer->setSingleShot(true);
    ScrollTimer->setInterval(kScrollTimerMs);
    connect(ScrollTimer, &QTimer::timeout, this, [this] { ScrollTimerTimer(session_.Display); });
}

void TDisplayArea::ConnectMenuItem(TZoomMenuCommand command, QAction* a) {
    using C = TZoomMenuCommand;
    // Every item acts at the right press that opened the menu.
    auto atPress = [this](std::function<void(TDisplayContext&, int x, int y)> item) {
        return [this, item] {
            const int x = PointerX;
            const int y = PointerY;
            commands_->Run([&item, x, y](TDisplayContext& c) { item(c, x, y); });
        };
    };
    std::function<void()> run;
    switch (command) {
    case C::PasteFileName:
        run = atPress([](TDisplayContext& c, int, int y) { PasteFileNameClick(c.s, c.host, y); });
        break;
    case C::PutTimeIntoJotter:
        // The state of the results page's ForceDateTimeToString box is read when the item fires.
        // It is false when there is no main window or no results page.
        run = [this, atPress] {
            TF* w = qobject_cast<TF*>(window());
            const bool apostrophe =
                w && w->ResultsPage && w->ResultsPage->ForceDateTimeToString->isChecked();
            atPress([apostrophe](TDisplayContext& c, int x, int) {
                PutTimeIntoJotterClick(c.s, x, apostrophe);
            })();
        };
        break;
    case C::ClipRawData:
        run = atPress([](TDisplayContext& c, int, int y) { ClipRawDataClick(c, y); });
        break;
    case C::SetSelecStart:
        run = atPress([](TDisplayContext& c, int x, int) { SetSelecStart(c, x); });
        break;
    case C::SetSelecEnd:
        run = atPress([](TDisplayContext& c, int x, int) { SetSelecEnd(c, x); });
        break;
    case C::ClearSelection:
        run = atPress([](TDisplayContext& c, int, int) { ClearSelectionLblClick(c.s); });
        break;
    case C::DownscaleZB1Counts:
        run = atPress([](TDisplayContext& c, int, int) {
            // Multiplies the current divisor by 5, for example 40 to 200. The new value goes
            // through the same handler as typing in the divisor edit, and then the scales are
            // recomputed and the screen is refreshed.
            ZB1DivisorEditChange(c.s, std::to_string(5 * c.d().Axis.ZB1Divisor));
            RecomputeScales(c);
            RefreshBtnClick(c, false);
        });
        break;
    case C::SaveGoToTime:
        run = atPress([](TDisplayContext& c, int x, int) { SaveGoToTime(c, x); });
        break;
    case C::GoToStoredTime:
        run = atPress([](TDisplayContext& c, int, int y) { GoToStoredTimeBtnClick(c, y); });
        break;
    case C::ShowInterclickInterval:
        // menuBottom is the bottom of the menu page control in client coordinates; it is 0 when
        // there is no main window.
        run = [this, atPress] {
            TF* w = qobject_cast<TF*>(window());
            // The menu page control ends here in client rows while it is shown.
            const int menuBottom =
                w ? ClientTopOf(&w->MenuPageControl()) + w->MenuPageControl().height() : 0;
            atPress([menuBottom](TDisplayContext& c, int, int) { HideClick(c, menuBottom); })();
        };
        break;
    case C::CloseThisFile:
        // This runs outside the command runner. LayOut comes first so the geometry is current
        // before the press y is mapped to a slot; the signal carries that slot.
        run = [this] {
            LayOut();
            emit CloseOneFileClick(session_.Display.Geometry.SlotAtYWithMargin(PointerY));
        };
        break;
    case C::CloseMenu:
        // Only hides core's own menu, and only if core reports it as shown.
        run = [this] {
            if (commands_->MenuShown()) commands_->HideMenu();
        };
        break;
    // The return skips the connect below, so this action has no slot.
    case C::NextLandmarkSequence:
        // The landmark tool is not part of this program; core keeps its item disabled.
        return;
    case C::MarkMinute:
        run = atPress([](TDisplayContext& c, int x, int) {
            // The minute under the press x is passed to core. The screen is refreshed unless core
            // refused the edit.
            const TEditResult r = Markthisminute1Click(c.s, c.ui, PixelToTime(c.s, x).Mn);
            if (r.Status != TEditResult::esRefused) RefreshBtnClick(c, false);
        });
        break;
    case C::SetSpeciesNBHF:
    case C::SetSpeciesDolphin:
    case C::SetSpeciesSonar:
    case C::RemoveSpeciesClass:
    case C::MarkTrain:
    case C::RemoveMark:
    case C::MoveToLowerQClass:
    case C::SendTrainToTrash:
        run = atPress([command](TDisplayContext& c, int x, int y) {
            // The file whose band holds the press: a press over no band is refused, never
            // turned into an edit of another file.
            const int slot = c.d().Geometry.SlotAtY(y);
            // The time of the press x, as EditPointerTime computes it for edits.
            const TRecTime t = EditPointerTime(c.s, x);
            const TTrainEdit edit = TrainEditOf(command);
            // teMark and teUnmark go to MarkClick; the six species and quality edits go to
            // declassifyClick.
            const bool mark = edit == teMark || edit == teUnmark;
            const TEditResult r = mark ? MarkClick(c.s, c.ui, slot, t, edit)
                                       : declassifyClick(c.s, c.ui, slot, t, edit);
            if (r.Status != TEditResult::esRefused) RefreshBtnClick(c, false);
        });
        break;
    }
    connect(a, &QAction::triggered, this, run);
}

// Item states are recomputed for the current PointerY, so enabled and visible items depend on
// where the right press was. QMenu::popup returns at once, so core's menu is hidden while this one
// opens.
void TDisplayArea::ZoomMenuPopup(const QPoint& global) {
    LayOut();
    for (const TZoomMenuItem& item : ZoomMenuItems(session_, PointerY)) {
        QAction* a = ZoomMenuAction(item.Command);
        a->setEnabled(item.Enabled);
        a->setVisible(item.Visible);
    }
    ZoomMenu->popup(global);
    if (commands_->MenuShown()) commands_->HideMenu();
}

// The cursor's screen position, mapped into this widget and then into client coordinates.
QPoint TDisplayArea::PointerClient() const {
    return ClientPoint(mapFromGlobal(QCursor::pos()));
}

// The top of w in this area's client coordinates: w's origin is mapped to screen coordinates, then
// into this widget, then through ClientPoint.
int TDisplayArea::ClientTopOf(const QWidget* w) const {
    return ClientPoint(mapFromGlobal(w->mapToGlobal(QPoint(0, 0)))).y();
}

void TDisplayArea::FormMouseDown(Qt::MouseButton button, const QPoint& client) {
    const int x = client.x();
    const int y = client.y();
    // Cleared here so that contextMenuEvent treats an event as already handled only if this very
    // press opened the menu.
    menuFromPress_ = false;
    TF* w = qobject_cast<TF*>(window());
    if (!w || session_.BatchRunning) return;
    // The time slider's bar: a press there moves the screen to that time.
    const TRect& bar = session_.Display.Geometry.BackBar;
    // Left, right and top edges count as inside the bar and the bottom edge does not. Only a left
    // press does this, and only while at least one file is open.
    if (button == Qt::LeftButton && session_.OpenFileCount > 0 && x >= bar.Left && x <= bar.Right &&
        y >= bar.Top && y < bar.Bottom) {
        // A zero DragStartX makes the matching release return early in FormMouseUp, so this press
        // never ends a drag.
        session_.Display.Pointer.DragStartX = 0;
        commands_->Run([x](TDisplayContext& c) { BackBarClick(c, x); });
        return;
    }
    TPressAction action = TPressAction::None;
    // PointerDown's result is written into action, and the switch below reads it after Run.
    commands_->Run([&](TDisplayContext& c) { action = PointerDown(c, ButtonOf(button), x, y); });
    // These copy the press position that core recorded; menu items and the paste button read them
    // later.
    PointerX = session_.Display.Screen.PointerX;
    PointerY = session_.Display.Screen.PointerY;
    switch (action) {
    case TPressAction::OpenFile:
        if (w->FilesPage) w->FilesPage->OpenBtnClick();
        break;
    case TPressAction::OpenFileSet:
        if (w->FilesPage) w->FilesPage->OpenFileSetBtnClick();
        break;
    case TPressAction::PopUpZoomMenu:
        menuFromPress_ = true;
        // The client y is shifted back by kHiddenTop before being mapped to screen coordinates,
        // which places the menu at the press.
        ZoomMenuPopup(mapToGlobal(QPoint(x, y - kHiddenTop)));
        break;
    default:
        break;
    }
}

void TDisplayArea::FormMouseUp(Qt::MouseButton button, const QPoint& client) {
    // The drag line is cleared and repainted on every release, even one that ends no drag.
    dragLineFrom_ = dragLineTo_ = 0;
    update();
    // Only a release that may end a drag can change the screen.
    if (session_.Display.Pointer.DragStartX == 0) return;
    commands_->Run(
        [&](TDisplayContext& c) { PointerUp(c, ButtonOf(button), client.x(), client.y()); });
}

void TDisplayArea::FormMouseMove(const QPoint& client) {
    menuFromPress_ = false; // a context-menu event from now on is a request of its own
    TF* w = qobject_cast<TF*>(window());
    if (!w) return;
    TPointerMove move;
    // During a job or a batch the move is dropped before reaching core.
    const bool longJob = w->JobRunning() || session_.BatchRunning;
    if (longJob) return; // nothing to show, and the display is the job's
    commands_->RunForPointerMove(
        [&](TDisplayContext& c) { move = PointerMove(c, client.x(), client.y(), false); });
    if (move.ToggleMenu) w->ToggleMenuPages();
    // The front bar moves only horizontally; it keeps its y and takes core's text.
    if (move.SliderMoved) {
        FrontBar->move(move.SliderLeft, FrontBar->y());
        FrontBar->setText(QString::fromStdString(move.SliderText));
    }
    // Both ends are 0 when there is no drag line. The area repaints only when an end changes, so
    // plain moves cause no repaint.
    const int from = move.DragLine ? move.DragFromX : 0;
    const int to = move.DragLine ? move.DragToX : 0;
    if (from != dragLineFrom_ || to != dragLineTo_) {
        dragLineFrom_ = from;
        dragLineTo_ = to;
        update();
    }
}

void TDisplayArea::FormMouseWheel(bool down, const QPoint& client) {
    TF* w = qobject_cast<TF*>(window());
    if (!w) return;
    // A running job does not stop the wheel. The flag is passed to core, which decides whether to
    // step.
    const bool longJob = w->JobRunning();
    bool stepped = false;
    commands_->Run(
        [&](TDisplayContext& c) { stepped = PointerWheel(c, down, client.y(), longJob); });
    if (stepped) ScrollTimer->start();
}

void TDisplayArea::FormDblClick(const QPoint& client) {
    // This goes straight to the display state, not through the runner. The filter controls are
    // then shown again, because a double click on a file band can recolour the IgnoreFilters
    // caption.
    PointerDblClick(session_.Display, client.y());
    if (TF* w = qobject_cast<TF*>(window()); w && w->FilterBinder) w->FilterBinder->ShowFilters();
}

void TDisplayArea::contextMenuEvent(QContextMenuEvent* e) {
    // Accepted in every case, so the event does not travel on to parent widgets.
    e->accept();
    // The right press has already opened the menu.
    if (e->reason() == QContextMenuEvent::Mouse && menuFromPress_) {
        menuFromPress_ = false;
        return;
    }
    // The menu key, or a press that reached a slot's list first: a right press here.
    FormMouseDown(Qt::RightButton, ClientPoint(e->pos()));
    // Cleared again, so the next context-menu event is judged on its own.
    menuFromPress_ = false;
}

} // namespace zebo::gui
