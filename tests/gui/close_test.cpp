/*
 * Checks how the main window closes. Unsaved results raise a Yes/No/Cancel question; pages free
 * what they hold in FormClosing; a close asked for while a job is pumping messages waits for that
 * job; and the window's geometry is saved outside the user's settings. TSlotProbe stands in for
 * pages holding data: it counts its releases and empties a buffer. closeAnswering sets up
 * WhenModal to answer the message box before close is called. The return value of close then tells
 * whether the window accepted.
 */
#include "gui_test_support.h"

#include "gui/analysis/results_page.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/page.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::WhenModal;

namespace {

// Stands for the slots: what it holds is released when the window closes.
class TSlotProbe : public TPage {
public:
    explicit TSlotProbe(TF& w) : TPage(w, "SlotProbe", QStringLiteral("probe")) {}
    // Counts each release and frees the buffer, so a test can see that the release happened
    // exactly once.
    void FormClosing() override {
        ++Releases;
        Buffer.clear();
        Buffer.shrink_to_fit();
    }
    int Releases = 0;
    // The buffer starts non-empty, so finding it empty later proves it was released.
    std::vector<int> Buffer = std::vector<int>(1000, 7);
};

} // namespace

class CloseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TF> w_;
    TSlotProbe* slots_ = nullptr;

    // Closes the window, answering the question with `button` if one is asked.
    bool closeAnswering(QMessageBox::StandardButton button, QString* asked = nullptr) {
        // The answer is set up before close is called, because the close waits in the modal
        // question.
        WhenModal(
            [button, asked](QWidget* m) {
                auto* box = qobject_cast<QMessageBox*>(m);
                // Modal widgets that are not message boxes are ignored.
                if (!box) return;
                if (asked) *asked = box->text();
                QCOMPARE(box->standardButtons(),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                // Yes must be the default button, so pressing Enter chooses it.
                QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
                box->button(button)->click();
            },
            2000);
        // close returns false when the window refused or put off closing.
        return w_->close();
    }

private slots:
    void init() {
        w_ = std::make_unique<TF>();
        slots_ = new TSlotProbe(*w_);
        w_->AddPage(slots_);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanup() { w_.reset(); }

    // With no results added, close asks nothing and releases the slots once.
    void closesWithoutQuestionWhenResultsAreSaved() {
        QVERIFY(w_->close());
        QVERIFY(w_->Closed());
        QCOMPARE(slots_->Releases, 1);
        QVERIFY(slots_->Buffer.empty());
    }

    // Closing saves the window's place; a test keeps it in a folder of its own, never in the
    // user's settings.
    void savesItsPlaceOutsideTheUsersSettings() {
        QVERIFY(w_->close());
        const QSettings saved = TF::WindowSettings();
        QVERIFY(saved.contains(QString::fromLatin1(TF::kGeometryKey)));
        const QString file = QFileInfo(saved.fileName()).absoluteFilePath();
        const QString userConfig =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY2(!file.startsWith(QDir::homePath() + QStringLiteral("/.config/")),
                 qPrintable(file));
        QVERIFY2(!file.startsWith(userConfig + QLatin1Char('/')), qPrintable(file));
        // The settings file must lie under the temporary folder, either as given or in its
        // canonical form, since the two can differ.
        QVERIFY2(file.startsWith(QDir(QDir::tempPath()).canonicalPath()) ||
                     file.startsWith(QDir::tempPath()),
                 qPrintable(file));
    }

    void unsavedResultsCancel() {
        w_->session().AddResult("line");
        QString asked;
        // Cancel keeps the window open with nothing released, and does not switch to the Results
        // page.
        QVERIFY(!closeAnswering(QMessageBox::Cancel, &asked));
        QCOMPARE(asked, QStringLiteral("Do you wish to save the 'Results'?"));
        QVERIFY(w_->isVisible());
        QCOMPARE(slots_->Releases, 0);
        QVERIFY(w_->MenuPageControl().currentWidget() != w_->ResultsPage);
    }

    void unsavedResultsYesShowsTheResults() {
        w_->session().AddResult("line");
        // Yes keeps the window open and shows the Results page, with the results still marked
        // unsaved.
        QVERIFY(!closeAnswering(QMessageBox::Yes));
        QVERIFY(w_->isVisible());
        QCOMPARE(w_->MenuPageControl().currentWidget(), static_cast<QWidget*>(w_->ResultsPage));
        QCOMPARE(slots_->Releases, 0);
        QVERIFY(w_->session().ResultsUnsaved);
    }

    void unsavedResultsNoCloses() {
        w_->session().AddResult("line");
        // No closes at once and releases the slots.
        QVERIFY(closeAnswering(QMessageBox::No));
        QVERIFY(w_->Closed());
        QCOMPARE(slots_->Releases, 1);
    }

    void closingDuringAJobWaitsForIt() {
        // A job that pumps messages; the window is asked to close in the middle of it.
        auto& ui = w_->Ui();
        w_->session().StopFlag = false;
        // The close fires after 30 ms, while the loop below is pumping messages like a running
        // job.
        QTimer::singleShot(30, w_.get(), [this] { w_->close(); });
        int units = 0;
        int releasesSeenByJob = -1;
        // The unit cap bounds the loop in case closing never asks the job to stop.
        while (!ui.StopRequested() && units < 100'000'000) {
            ui.ProcessMessages();
            ++units;
            // Records what the job saw on each pass, so a release during the job would show up
            // here.
            releasesSeenByJob = slots_->Releases;
        }
        QVERIFY(w_->session().StopFlag); // closing asked the job to stop
        QCOMPARE(releasesSeenByJob, 0);  // nothing was released under the running job
        QVERIFY(!w_->Closed());
        // The close was recorded and put off until the job ends.
        QVERIFY(w_->CloseDeferred());
        // QTRY keeps the event loop running until the deferred close takes effect.
        QTRY_VERIFY(w_->Closed()); // once the job has returned, the window closes
        QCOMPARE(slots_->Releases, 1);
        QVERIFY(!w_->isVisible());
    }

    void closingDuringAJobStillAsksAboutResults() {
        w_->session().AddResult("line");
        auto& ui = w_->Ui();
        w_->session().StopFlag = false;
        bool closedNow = true;
        // The question is answered No during the job, yet close still returns false, because
        // closing must wait for the job to end.
        QTimer::singleShot(30, w_.get(), [&] { closedNow = closeAnswering(QMessageBox::No); });
        QElapsedTimer clock;
        clock.start();
        while (!ui.StopRequested() && clock.elapsed() < 10000) ui.ProcessMessages();
        QVERIFY(ui.StopRequested());
        QVERIFY(!closedNow);
        QCOMPARE(slots_->Releases, 0);
        // The answer stands: no second question once the job has returned.
        bool askedAgain = false;
        // Any further modal that appears is flagged and closed, so a second question would be
        // caught.
        WhenModal(
            [&](QWidget* m) {
                askedAgain = true;
                m->close();
            },
            1000);
        QTRY_VERIFY(w_->Closed());
        QVERIFY(!askedAgain);
        QCOMPARE(slots_->Releases, 1);
    }
};

QTEST_MAIN(CloseTest)
#include "close_test.moc"
