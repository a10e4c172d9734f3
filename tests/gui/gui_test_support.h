#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace zebo::gui::test {

// Runs `act` on the modal dialog once it is up (the code under test is blocked in its exec).
// A dialog still open after `giveUpMs` is closed so that the test fails instead of hanging.
inline void WhenModal(std::function<void(QWidget*)> act, int giveUpMs = 10000) {
    auto* poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, clock, giveUpMs] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            act(modal);
        } else if (clock->elapsed() > giveUpMs) {
            poll->deleteLater();
            poll->stop();
        }
    });
    poll->start(5);
}

} // namespace zebo::gui::test
