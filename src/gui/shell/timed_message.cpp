/*
 * Shows one message at a time in a frameless, modal, fixed-size black dialog. ShowTimedMessage
 * lets PlanTimedMessage decide whether and how to show the text, then applies the plan through
 * Present. When the dialog is not yet up, it places the dialog near the main window and runs it
 * modally. A call while the dialog is up only re-presents it and returns. The message timer, the
 * OK button and a key pressed and released in the dialog all end through Finish. The bar timer
 * moves the bar one step per tick while the message timer runs.
 */
#include "timed_message.h"

#include "core/shell/timed_message_rules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace zebo::gui {

TTM::TTM(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("TTM"));
    setModal(true);
    setFixedSize(972, 106);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    MessageLbl = new QLabel(this);
    MessageLbl->setObjectName(QStringLiteral("MessageLbl"));
    MessageLbl->setGeometry(10, 6, 952, 62);
    MessageLbl->setWordWrap(true);
    MessageLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    MessagePBar = new QProgressBar(this);
    MessagePBar->setObjectName(QStringLiteral("MessagePBar"));
    MessagePBar->setRange(0, kTimedMessageBarSteps);
    MessagePBar->setTextVisible(false);
    MessagePBar->setGeometry(10, 76, 560, 18);

    PressLbl = new QLabel(tr("press 'OK' or spacebar to skip this"), this);
    PressLbl->setObjectName(QStringLiteral("PressLbl"));
    PressLbl->setGeometry(590, 74, 280, 22);

    CloseTimedMessageBtn = new QPushButton(tr("OK"), this);
    CloseTimedMessageBtn->setObjectName(QStringLiteral("CloseTimedMessageBtn"));
    CloseTimedMessageBtn->setGeometry(884, 70, 76, 30);
    // Keys belong to the window itself: any key closes the message.
    CloseTimedMessageBtn->setFocusPolicy(Qt::NoFocus);
    CloseTimedMessageBtn->setAutoDefault(false);
    // The dialog takes keyboard focus itself, so its key handlers receive the keys.
    setFocusPolicy(Qt::StrongFocus);

    MessageTimer = new QTimer(this);
    MessageTimer->setObjectName(QStringLiteral("MessageTimer"));
    MessageTimer->setSingleShot(true);
    MessageTimer->setTimerType(Qt::PreciseTimer); // a message stays up for its full time
    MessagePBarTimer = new QTimer(this);
    MessagePBarTimer->setObjectName(QStringLiteral("MessagePBarTimer"));
    // Present replaces this interval with the plan's BarIntervalMs whenever it starts the bar
    // timer.
    MessagePBarTimer->setInterval(500);

    connect(CloseTimedMessageBtn, &QPushButton::clicked, this, &TTM::CloseTimedMessageBtnClick);
    connect(MessageTimer, &QTimer::timeout, this, &TTM::MessageTimerTimer);
    connect(MessagePBarTimer, &QTimer::timeout, this, &TTM::MessagePBarTimerTimer);
}

void TTM::ShowTimedMessage(int ms, const QString& text) {
    const TTimedMessagePlan plan =
        PlanTimedMessage(ms, text.toStdString(), mainWindow_ && mainWindow_->isMinimized());
    if (!plan.Show) return;
    Present(plan, text);
    // While the dialog is up, its running exec loop simply shows the new text; this call returns
    // at once.
    if (isVisible()) return;
    if (mainWindow_) {
        const QPoint at = mainWindow_->frameGeometry().topLeft();
        // The dialog sits 3 pixels right of and 30 below the main window's frame corner.
        move(at.x() + 3, at.y() + 30);
    }
    // Blocks in a local event loop until Finish calls done.
    exec();
}

void TTM::Present(const TTimedMessagePlan& plan, const QString& text) {
    // Restarting the timer gives a replacing message its full duration.
    MessageTimer->start(plan.DurationMs);
    QFont f = MessageLbl->font();
    f.setBold(true);
    f.setPixelSize(plan.FontHeight);
    MessageLbl->setFont(f);
    QString shown = text;
    // Windows line ends become single newlines before the label shows them.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MessageLbl->setText(shown);
    CloseTimedMessageBtn->setVisible(plan.ShowOkButton);
    MessagePBar->setVisible(plan.ShowOkButton);
    PressLbl->setVisible(plan.ShowOkButton);
    // Each message's bar starts from zero.
    MessagePBar->setValue(0);
    if (plan.ShowOkButton)
        MessagePBarTimer->start(plan.BarIntervalMs);
    else
        MessagePBarTimer->stop();
    // A key pressed under an earlier message must not close this one on its release.
    keyPressedHere_ = false;
}

void TTM::CloseTimedMessageBtnClick() {
    MessagePBar->setValue(0);
    Finish();
}

void TTM::MessageTimerTimer() {
    Finish();
}

void TTM::Finish() {
    MessageTimer->stop();
    MessagePBarTimer->stop();
    done(QDialog::Accepted);
}

void TTM::MessagePBarTimerTimer() {
    // The bar stops at its last step and freezes once the message timer has stopped.
    if (MessagePBar->value() < kTimedMessageBarSteps && MessageTimer->isActive())
        MessagePBar->setValue(MessagePBar->value() + 1);
}

void TTM::keyPressEvent(QKeyEvent* e) {
    // Swallowed: Escape and Enter must not close the window in their own way.
    if (!e->isAutoRepeat()) keyPressedHere_ = true;
    e->accept();
}

void TTM::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    // Only a key pressed while the message shows closes it: the release of the key whose
    // press brought the message up must not take it away at once.
    if (e->isAutoRepeat() || !keyPressedHere_) return;
    Finish();
}

void TTM::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    activateWindow();
    // Focus is taken explicitly so that keys reach the dialog rather than the main window.
    setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace zebo::gui
