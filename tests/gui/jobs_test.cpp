/*
 * Tests how the TF runs long jobs: STOP interrupting a pumped loop, the progress bar's units,
 * label and colour, question boxes, timed waits, and the captions and busy state of buttons. A
 * TProbePage added in init records each SetBusy and StopPressed the TF sends to its pages. RunJob
 * imitates a core job, so the checks go through the UserInterface calls in the same order a real
 * job makes them. Modal boxes are answered by WhenModal, which must be armed before the call that
 * blocks in the box's exec.
 */
#include "gui_test_support.h"

#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/page.h"
#include "gui/shell/progress_shape.h"
#include "gui/shell/status_panel.h"
#include "gui/shell/system_critical.h"

#include "core/shell/colour_tables.h"
#include "core/shell/system_critical_scope.h"
#include "core/shell/video_buttons.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::WhenModal;

namespace {

// Records what the TF tells its pages: each SetBusy value in order and the number of STOP presses.
class TProbePage : public TPage {
public:
    explicit TProbePage(TF& w) : TPage(w, "ProbePage", QStringLiteral("probe")) {}
    void SetBusy(bool busy) override { Busy.push_back(busy); }
    void StopPressed() override { ++Stops; }
    std::vector<bool> Busy;
    int Stops = 0;
};

// A long job as the core writes them: progress, one pump per unit, polling STOP.
int RunJob(zebo::UserInterface& ui, zebo::Session& s, int units) {
    // Held for the whole job, so keep-awake is on while it runs and off once it returns.
    zebo::TSystemCriticalScope awake(ui);
    s.StopFlag = false;
    // The range ends at units - 1, so the last step, done = units - 1, fills the bar.
    ui.ProgressStart("Processing", units - 1, 0);
    int done = 0;
    // STOP is polled before each unit, and the pump in the loop is what lets a queued STOP click
    // be handled mid-job.
    for (; done < units && !ui.StopRequested(); ++done) {
        ui.ProgressStep(done);
        ui.ProcessMessages();
    }
    ui.ProgressEnd("Processing completed");
    // Units completed: fewer than `units` when STOP ended the loop.
    return done;
}

} // namespace

class JobsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TF> w_;
    TProbePage* probe_ = nullptr;

private slots:
    void init() {
        w_ = std::make_unique<TF>();
        probe_ = new TProbePage(*w_);
        // Added before show, so it is among the pages the TF notifies.
        w_->AddPage(probe_);
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    void cleanup() { w_.reset(); }

    void stopEndsARunningJob() {
        QWidget* goOn = FindControl(w_.get(), QStringLiteral("GoOnBtn"));
        QVERIFY(goOn);
        goOn->setEnabled(true); // as with files open
        w_->session().PlayFlag = true;
        QPushButton* stop = w_->StatusPanel().StopShowBtn;
        // The click is due 50 ms later and can only run inside RunJob's pumps, because the job
        // holds this thread.
        QTimer::singleShot(50, stop, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
        // A billion units would not finish within a test, so the job ends only through STOP.
        const int done = RunJob(w_->Ui(), w_->session(), 1'000'000'000);
        QVERIFY(done < 1'000'000'000);
        QVERIFY(w_->session().StopFlag);
        // STOP also clears PlayFlag, tells the page once, and gives focus to GoOnBtn.
        QVERIFY(!w_->session().PlayFlag);
        QCOMPARE(probe_->Stops, 1);
        QVERIFY(goOn->hasFocus());
        QVERIFY(!w_->SystemCritical().IsCritical()); // the job's end lets the machine sleep
        // The next job clears the flag and runs to its end.
        QCOMPARE(RunJob(w_->Ui(), w_->session(), 50), 50);
    }

    void progressBarFollowsTheJob() {
        auto& s = w_->StatusPanel();
        s.DataPosnLbl->setText(QStringLiteral("old"));
        auto& ui = w_->Ui();
        ui.ProgressStart("Reading", 239, 0);
        QVERIFY(s.Pbar->isVisible());
        QCOMPARE(s.ProgressLbl->text(), QStringLiteral("Reading"));
        QCOMPARE(s.DataPosnLbl->text(), QString());
        ui.ProgressStep(120); // half way: 60 units, label 80
        QCOMPARE(s.Pbar->Step().Units, 60);
        QCOMPARE(s.Pbar->Step().Label, 80);
        // The label runs 20 above the units (60 gives 80, 120 gives 140), and the bar colour is
        // KHzColour of the label, with white text at 140.
        QCOMPARE(s.Pbar->Step().Colour, zebo::KHzColour(80));
        QVERIFY(!s.Pbar->Step().WhiteText);
        ui.ProgressStep(239);
        QCOMPARE(s.Pbar->Step().Units, 120);
        QCOMPARE(s.Pbar->Step().Colour, zebo::KHzColour(140));
        QVERIFY(s.Pbar->Step().WhiteText);
        // The bar is drawn in the label's colour.
        const QImage img = s.Pbar->grab().toImage();
        const zebo::TColour c = zebo::KHzColour(140);
        QCOMPARE(img.pixelColor(img.width() / 2, 4),
                 QColor(zebo::RedOf(c), zebo::GreenOf(c), zebo::BlueOf(c)));
        ui.ProgressEnd("Done");
        QVERIFY(s.Pbar->isHidden());
        QCOMPARE(s.ProgressLbl->text(), QStringLiteral("Done"));
    }

    void questionsAreYesNoCentredOnTheWindow() {
        QString text;
        QMessageBox::StandardButtons buttons;
        // Armed before Ask, which blocks in the box's exec until the poll clicks Yes.
        WhenModal([&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            QVERIFY(box);
            text = box->text();
            buttons = box->standardButtons();
            box->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(w_->Ui().Ask("Do you wish to select all files in a directory and its "
                              "sub-directories?"),
                 zebo::TAnswer::Yes);
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(text.startsWith(QStringLiteral("Do you wish to select")));

        // Esc on a Yes/No/Cancel box answers Cancel, not the default No.
        WhenModal([](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); });
        QCOMPARE(w_->Ui().Ask("Overwrite?", zebo::TAskButtons::YesNoCancel, zebo::TAnswer::No),
                 zebo::TAnswer::Cancel);
    }

    // A timer due at 20 ms must fire during a 150 ms wait, which shows events are pumped; 140
    // allows for timer slack.
    void waitKeepsTheWindowAlive() {
        bool handled = false;
        QTimer::singleShot(20, w_.get(), [&] { handled = true; });
        QElapsedTimer clock;
        clock.start();
        w_->WaitWithMessages(150);
        QVERIFY(clock.elapsed() >= 140);
        QVERIFY(handled);
        clock.restart();
        // Zero and negative waits return at once; the 1000 ms bound only catches a hang.
        w_->WaitWithMessages(0);
        w_->WaitWithMessages(-5);
        QVERIFY(clock.elapsed() < 1000);
    }

    void videoButtonsAndTheirCaptions() {
        // The buttons no page has yet stand in on the Files page.
        QWidget* page = w_.get();
        // Creates every video button still missing on the Files page, so each one can be checked.
        for (const char* name : zebo::VideoButtonNames())
            if (!FindControl(page, QString::fromLatin1(name)))
                NewButton(w_->FilesPage, name, QString());
        auto* openBtn = NewButton(w_->FilesPage, "OpenBtn", QString());
        auto* exportClicks = qobject_cast<QPushButton*>(
            FindControl(page, QString::fromLatin1(zebo::kExportClickDetailsBtn)));
        QVERIFY(exportClicks);
        auto* append = qobject_cast<QPushButton*>(FindControl(page, QStringLiteral("AppendBtn")));
        auto* start = FindControl(page, QStringLiteral("StartBtn"));
        append->setText(QStringLiteral("untouched"));

        w_->session().OpenFileCount = 2;
        w_->DisableVideoButtons();
        for (const char* name : zebo::VideoButtonNames())
            QVERIFY2(!FindControl(page, QString::fromLatin1(name))->isEnabled(), name);
        // The open caption follows the free slots out of three: 2 open offers 1 file, 1 offers up
        // to 2, 0 offers up to 3 unrelated files, and 3 gives Open file.
        QCOMPARE(openBtn->text(), QStringLiteral("Open 1 file"));
        QCOMPARE(append->text(), QStringLiteral("untouched")); // only enabling sets it
        exportClicks->setEnabled(true);
        w_->DisableVideoButtons();
        QVERIFY(exportClicks->isEnabled()); // not one of the video buttons

        exportClicks->setEnabled(false);
        w_->session().OpenFileCount = 1;
        w_->session().Slot1IsZB3 = true;
        w_->EnableVideoButtons();
        QVERIFY(start->isEnabled());
        QVERIFY(exportClicks->isEnabled());
        QCOMPARE(openBtn->text(), QStringLiteral("Open up to 2 files"));
        // Slot1IsZB3 decides the append caption: Join ZB3 files when true, bracketed when false.
        QCOMPARE(append->text(), QStringLiteral("Join ZB3 files"));
        w_->session().OpenFileCount = 0;
        w_->session().Slot1IsZB3 = false;
        w_->EnableVideoButtons();
        QCOMPARE(openBtn->text(), QStringLiteral("Open up to 3 unrelated files"));
        QCOMPARE(append->text(), QStringLiteral("(join ZB3 files)"));
        w_->session().OpenFileCount = 3;
        w_->DisableVideoButtons();
        QCOMPARE(openBtn->text(), QStringLiteral("Open file"));
    }

    void missingButtonsAreSkipped() {
        // A window without any of the named buttons yet: nothing to do, nothing breaks.
        w_->DisableVideoButtons();
        w_->EnableVideoButtons();
        w_->SetBusyState(true);
        w_->SetBusyState(false);
        // Leaving the busy state clears BatchRunning even with none of the buttons present.
        QVERIFY(!w_->session().BatchRunning);
    }

    void busyStateDisablesNavigation() {
        QWidget* page = w_->FilesPage;
        QWidget* refresh = FindControl(w_.get(), QStringLiteral("RefreshBtn"));
        QVERIFY(refresh);
        auto* other = NewButton(page, "MinuteSummariesBtn", QString());
        w_->SetBusyState(true);
        QVERIFY(!refresh->isEnabled());
        QVERIFY(other->isEnabled()); // not a navigation button
        QVERIFY(w_->session().BatchRunning);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        w_->SetBusyState(true); // twice busy, once restored
        w_->SetBusyState(false);
        QVERIFY(refresh->isEnabled());
        QVERIFY(!w_->session().BatchRunning);
        // One false removes the wait cursor even after two trues.
        QVERIFY(!QGuiApplication::overrideCursor());
        // Every SetBusyState call reaches the page, so the probe sees true, true, false.
        QCOMPARE(probe_->Busy, (std::vector<bool>{true, true, false}));
    }
};

QTEST_MAIN(JobsTest)
#include "jobs_test.moc"
