// The helpers long jobs use: the message pump, waiting, STOP, the busy state, the buttons
// a job disables, questions and timed messages.
#include "main_window.h"

#include "controls.h"
#include "memo_view.h"
#include "page.h"
#include "timed_message.h"

#include "core/shell/video_buttons.h"

#include <QApplication>
#include <QTimer>

namespace zebo::gui {

bool TF::JobRunning() const {
    // Closing and similar requests can only arrive while a job pumps messages or waits in a
    // modal dialog; otherwise the job holds the only thread.
    return pumpDepth_ > 0 || QApplication::activeModalWidget() != nullptr;
}

void TF::AppProcessMess() {
    ++pumpDepth_;
    QCoreApplication::processEvents();
    --pumpDepth_;
}

void TF::WaitWithMessages(int ms) {
    if (ms <= 0) {
        waiting_ = false;
        return;
    }
    waiting_ = true;
    WaitForTimer->start(ms);
    ++pumpDepth_;
    // Sleeps until the next event instead of spinning; the timer's event ends the wait.
    while (waiting_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    --pumpDepth_;
    WaitForTimer->stop();
}

void TF::WaitForTimerExpired() {
    waiting_ = false;
}

void TF::StopShowBtnClick() {
    session_.StopFlag = true;
    session_.PlayFlag = false;
    ForEachHooks([](TPageHooks& h) { h.StopPressed(); });
    if (QWidget* goOn = FindControl(this, QStringLiteral("GoOnBtn"))) goOn->setFocus();
}

void TF::SetBusyState(bool busy) {
    for (const char* name : BusyButtonNames()) SetControlEnabled(this, name, !busy);
    session_.BatchRunning = busy;
    if (busy && !busyCursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!busy && busyCursor_) QApplication::restoreOverrideCursor();
    busyCursor_ = busy;
    ForEachHooks([busy](TPageHooks& h) { h.SetBusy(busy); });
}

void TF::DisableVideoButtons() {
    for (const char* name : VideoButtonNames()) SetControlEnabled(this, name, false);
    SetControlCaption(this, "OpenBtn",
                      QString::fromStdString(OpenBtnCaption(session_.OpenFileCount)));
}

void TF::EnableVideoButtons() {
    for (const char* name : VideoButtonNames()) SetControlEnabled(this, name, true);
    SetControlEnabled(this, kExportClickDetailsBtn, true);
    SetControlCaption(this, "OpenBtn",
                      QString::fromStdString(OpenBtnCaption(session_.OpenFileCount)));
    SetControlCaption(this, "AppendBtn",
                      QString::fromStdString(AppendBtnCaption(session_.Slot1IsZB3)));
}

void TF::ShowTimedMessage(int ms, const QString& text) {
    tm_->ShowTimedMessage(ms, text);
}

QMessageBox::StandardButton TF::AskDialog(const QString& text, QMessageBox::Icon kind,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton) {
    QMessageBox box(kind, windowTitle(), text, buttons, this);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TF::ErrorsMemoDblClick(TMemoView* memo) {
    memo->Flush();
    memo->selectAll();
    memo->copy();
    if (memo->List())
        memo->List()->Clear();
    else
        memo->clear();
    memo->Flush();
}

} // namespace zebo::gui
