/*
 * Carries out the core UserInterface calls on the main window TF. Questions, messages and text
 * prompts become modal dialogs parented to the window, and file and folder choices become Qt file
 * dialogs. Progress is shown in the status panel, with TProgressModel turning each position into a
 * bar step. ProgressStart must come before ProgressStep, and ProgressEnd hides the bar again.
 * Every pump goes through AppProcessMess, so the window counts it as a running job.
 */
#include "gui_user_interface.h"

#include "main_window.h"
#include "progress_shape.h"
#include "status_panel.h"
#include "system_critical.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>

namespace zebo::gui {

namespace {
// Every std::string handed to Qt here goes through this. fromStdString reads it as UTF-8, and
// toStdString converts back the same way.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

TGuiUserInterface::TGuiUserInterface(TF& window) : window_(window) {}

TAnswer TGuiUserInterface::Ask(const std::string& text, TAskButtons buttons,
                               TAnswer defaultAnswer) {
    QMessageBox::StandardButtons shown = QMessageBox::Yes | QMessageBox::No;
    if (buttons == TAskButtons::YesNoCancel) shown |= QMessageBox::Cancel;
    // The default answer maps one to one onto the button that Enter presses. Any answer other than
    // Yes or No becomes Cancel.
    const QMessageBox::StandardButton def = defaultAnswer == TAnswer::Yes  ? QMessageBox::Yes
                                            : defaultAnswer == TAnswer::No ? QMessageBox::No
                                                                           : QMessageBox::Cancel;
    switch (window_.AskDialog(Q(text), QMessageBox::Question, shown, def)) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        // Closing the dialog without a button is no consent.
        return buttons == TAskButtons::YesNoCancel ? TAnswer::Cancel : TAnswer::No;
    }
}

void TGuiUserInterface::ShowTimedMessage(int ms, const std::string& text) {
    window_.ShowTimedMessage(ms, Q(text));
}

void TGuiUserInterface::ShowMessage(const std::string& text) {
    window_.AskDialog(Q(text), QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

std::optional<std::string> TGuiUserInterface::AskText(const std::string& prompt,
                                                      const std::string& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(&window_, window_.windowTitle(), Q(prompt),
                                               QLineEdit::Normal, Q(initial), &ok);
    // ok is false only when the dialog was cancelled, so a cancel is told apart from an accepted
    // empty text.
    if (!ok) return std::nullopt;
    return text.toStdString();
}

std::vector<std::string> TGuiUserInterface::ChooseOpenFiles(const std::string& title,
                                                            const std::string& filter,
                                                            bool multiple,
                                                            const std::string& initialPath) {
    QStringList chosen;
    if (multiple) {
        chosen = QFileDialog::getOpenFileNames(&window_, Q(title), Q(initialPath), Q(filter));
    } else {
        const QString one =
            QFileDialog::getOpenFileName(&window_, Q(title), Q(initialPath), Q(filter));
        // A cancelled single choice gives an empty string, so the result is an empty vector, the
        // same as a cancelled multiple choice.
        if (!one.isEmpty()) chosen << one;
    }
    std::vector<std::string> out;
    for (const QString& p : chosen) out.push_back(p.toStdString());
    return out;
}

std::optional<std::string> TGuiUserInterface::ChooseSaveFile(const std::string& title,
                                                             const std::string& filter,
                                                             const std::string& initialPath) {
    const QString p = QFileDialog::getSaveFileName(&window_, Q(title), Q(initialPath), Q(filter));
    if (p.isEmpty()) return std::nullopt;
    return p.toStdString();
}

std::optional<std::string> TGuiUserInterface::ChooseFolder(const std::string& title,
                                                           const std::string& initialFolder) {
    const QString p = QFileDialog::getExistingDirectory(&window_, Q(title), Q(initialFolder));
    if (p.isEmpty()) return std::nullopt;
    return p.toStdString();
}

void TGuiUserInterface::ProgressStart(const std::string& text, int64_t end, int64_t start) {
    TStatusPanel& s = window_.StatusPanel();
    s.ProgressLbl->setText(Q(text));
    // The model takes the new range first. The bar is then given a default-constructed step before
    // it is shown, and the position labels are cleared.
    progress_.Start(end, start);
    s.Pbar->SetStep({});
    s.Pbar->show();
    s.DataPosnLbl->clear();
    s.ClickCountLbl->clear();
    // Pumping once lets the new text and bar be painted before the job goes on holding the thread.
    window_.AppProcessMess();
}

void TGuiUserInterface::ProgressStep(int64_t position) {
    // Without a ProgressStart that gave a positive range, steps are dropped, so a stray step
    // neither draws nor pumps.
    if (progress_.Range() <= 0) return;
    const TProgressModel::TStep step = progress_.Step(position);
    window_.StatusPanel().Pbar->SetStep(step);
    // Messages are pumped only on steps the model marks, so how often the window repaints and can
    // take STOP follows the model.
    if (step.ProcessMessages) window_.AppProcessMess();
}

void TGuiUserInterface::ProgressEnd(const std::string& text) {
    TStatusPanel& s = window_.StatusPanel();
    // The bar is hidden before the closing text is set. The labels are then cleared, and one pump
    // shows the result.
    s.Pbar->hide();
    s.ProgressLbl->setText(Q(text));
    s.DataPosnLbl->clear();
    s.ClickCountLbl->clear();
    window_.AppProcessMess();
}

void TGuiUserInterface::ProcessMessages() {
    window_.AppProcessMess();
}

bool TGuiUserInterface::StopRequested() {
    // Reads the flag that the STOP button's handler sets in the Session. A job sees it only after
    // it has pumped messages.
    return window_.session().StopFlag;
}

void TGuiUserInterface::WaitWithMessages(int ms) {
    window_.WaitWithMessages(ms);
}

void TGuiUserInterface::SetSystemCritical(bool critical) {
    window_.SystemCritical().SetIsCritical(critical);
}

bool TGuiUserInterface::SystemCritical() const {
    return window_.SystemCritical().IsCritical();
}

} // namespace zebo::gui
