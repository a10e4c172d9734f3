/*
 * Checks the timed message of the window in w_ through its modal run: ShowTimedMessage does not
 * return until the message closes, so each slot first registers a WhenModal callback that records
 * or drives the message while it is up, and checks that record once the call returns. TSeen and
 * Note hold the record, since by then the message is already hidden. init gives every slot a
 * freshly shown window, so no timer, text or bar value carries over between slots.
 */
#include "gui_test_support.h"

#include "gui/shell/main_window.h"
#include "gui/shell/timed_message.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::WhenModal;

namespace {
// Snapshot of the message's state, filled by Note while it is modal and checked after
// ShowTimedMessage has returned.
struct TSeen {
    bool Shown = false;
    bool OkVisible = false, BarVisible = false, PressVisible = false;
    int FontHeight = 0;
    QString Text;
};

// What the message window showed, taken while it was up.
void Note(TTM& tm, TSeen& seen, QWidget* modal) {
    // Shown is true only when the widget that went modal is the message itself, not some other
    // dialog.
    seen.Shown = modal == &tm;
    seen.OkVisible = tm.CloseTimedMessageBtn->isVisible();
    seen.BarVisible = tm.MessagePBar->isVisible();
    seen.PressVisible = tm.PressLbl->isVisible();
    // pixelSize is compared, so the font must have been set in pixels; Qt gives -1 for a font
    // sized in points.
    seen.FontHeight = tm.MessageLbl->font().pixelSize();
    seen.Text = tm.MessageLbl->text();
}
} // namespace

class TimedMessageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TF> w_;

private slots:
    void init() {
        w_ = std::make_unique<TF>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanup() { w_.reset(); }

    void closesByItselfAfterItsTime() {
        TTM& tm = w_->TimedMessageWindow();
        TSeen seen;
        WhenModal([&](QWidget* m) { Note(tm, seen, m); });
        QElapsedTimer clock;
        clock.start();
        w_->ShowTimedMessage(400, QStringLiteral("File 1 must be Open"));
        // 395 rather than 400 allows for timer granularity while still proving the call blocked
        // for the message's time.
        QVERIFY(clock.elapsed() >= 395);
        QVERIFY(seen.Shown);
        QCOMPARE(seen.Text, QStringLiteral("File 1 must be Open"));
        // Ordinary texts use a 21-pixel font, against 15 for texts beginning with GO in the next
        // slot.
        QCOMPARE(seen.FontHeight, 21);
        // A second or less: no OK button, no bar, no hint.
        QVERIFY(!seen.OkVisible);
        QVERIFY(!seen.BarVisible);
        QVERIFY(!seen.PressVisible);
        // Once its own timer has closed it, the message is hidden, its result is Accepted and its
        // timer has stopped.
        QVERIFY(!tm.isVisible());
        QCOMPARE(tm.result(), int(QDialog::Accepted));
        QVERIFY(!tm.MessageTimer->isActive());
    }

    void longMessagesOfferOkAndCloseOnIt() {
        TTM& tm = w_->TimedMessageWindow();
        TSeen seen;
        WhenModal([&](QWidget* m) {
            Note(tm, seen, m);
            QTest::mouseClick(tm.CloseTimedMessageBtn, Qt::LeftButton);
        });
        QElapsedTimer clock;
        clock.start();
        w_->ShowTimedMessage(60000, QStringLiteral("GO on with the next file"));
        QVERIFY(clock.elapsed() < 30000); // OK closed it, not the minute's timer
        QVERIFY(seen.OkVisible);
        QVERIFY(seen.BarVisible);
        QVERIFY(seen.PressVisible);
        QCOMPARE(seen.FontHeight, 15); // texts beginning with "GO" are smaller
        QVERIFY(!tm.MessageTimer->isActive());
        QVERIFY(!tm.MessagePBarTimer->isActive());
        // Closing resets the bar to 0; 6000 ms is one tenth of the 60000 ms message, one step of a
        // bar that ends at 10, as the bar test shows.
        QCOMPARE(tm.MessagePBar->value(), 0);
        QCOMPARE(tm.MessagePBarTimer->interval(), 6000);
    }

    void anyKeyClosesIt() {
        TTM& tm = w_->TimedMessageWindow();
        bool stillUpAfterBareRelease = false;
        WhenModal([&](QWidget*) {
            // The release of a key pressed before the message came up does not close it.
            QTest::keyRelease(&tm, Qt::Key_F1);
            stillUpAfterBareRelease = tm.isVisible();
            QTest::keyClick(&tm, Qt::Key_Escape);
        });
        w_->ShowTimedMessage(60000, QStringLiteral("Converting"));
        QVERIFY(stillUpAfterBareRelease);
        QVERIFY(!tm.isVisible());
        QCOMPARE(tm.result(), int(QDialog::Accepted)); // Escape is swallowed, not a cancel
    }

    void barStepsWhileTheTimerRuns() {
        TTM& tm = w_->TimedMessageWindow();
        int afterTicks = -1, afterTimerStopped = -1;
        WhenModal([&](QWidget*) {
            // Twelve ticks against a bar that ends at 10 show that its value stops at the end
            // instead of running past it.
            for (int i = 0; i < 12; ++i) tm.MessagePBarTimerTimer();
            afterTicks = tm.MessagePBar->value();
            // With the message timer stopped, a tick leaves the bar at the 3 it was set to, so the
            // bar advances only while that timer runs.
            tm.MessageTimer->stop();
            tm.MessagePBar->setValue(3);
            tm.MessagePBarTimerTimer();
            afterTimerStopped = tm.MessagePBar->value();
            tm.CloseTimedMessageBtnClick();
        });
        w_->ShowTimedMessage(60000, QStringLiteral("x"));
        QCOMPARE(afterTicks, 10); // stops at the end of the bar
        QCOMPARE(afterTimerStopped, 3);
    }

    void nothingWhileMinimised() {
        w_->showMinimized();
        QTRY_VERIFY(w_->isMinimized());
        bool appeared = false;
        WhenModal(
            [&](QWidget* m) {
                appeared = true;
                m->close();
            },
            300);
        QElapsedTimer clock;
        clock.start();
        w_->ShowTimedMessage(60000, QStringLiteral("x"));
        QVERIFY(clock.elapsed() < 30000); // the job goes on at once
        // Waiting 350 ms after the call gives a message that comes up late time to set appeared
        // before it is checked.
        QTest::qWait(350);
        QVERIFY(!appeared);
    }

    void secondMessageReplacesTheFirst() {
        TTM& tm = w_->TimedMessageWindow();
        QString shownAfterSecond;
        WhenModal([&](QWidget*) {
            // Called from inside the first message's modal run, the second call changes the text
            // of the same message instead of opening another.
            w_->ShowTimedMessage(60000, QStringLiteral("second")); // returns at once
            shownAfterSecond = tm.MessageLbl->text();
            tm.CloseTimedMessageBtnClick();
        });
        w_->ShowTimedMessage(60000, QStringLiteral("first"));
        QCOMPARE(shownAfterSecond, QStringLiteral("second"));
    }
};

QTEST_MAIN(TimedMessageTest)
#include "timed_message_test.moc"
