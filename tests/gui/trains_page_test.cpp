/*
 * Drives the click-train page through whole jobs on a small ZB1 file written to a temporary
 * folder: the batch command from choosing the file to the ZB3 file and its Results lines, a batch
 * stopped part way, and the single-file ZB2 commands that open only in administrator mode. Each
 * TDialogScript is started before the click that opens its dialogs and stopped after it, because
 * the job runs while the click is handled. A zero-interval QTimer samples the interface during the
 * job, so the test sees states that are undone by the time the click returns. Text reads a
 * control's caption by object name through FindControl and ControlCaption.
 */
#include "dialog_script.h"

#include "gui/detector/detector_binder.h"
#include "gui/detector/trains_page.h"
#include "gui/display/control_panel.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/progress_shape.h"
#include "gui/shell/status_panel.h"
#include "gui/shell/system_critical.h"

#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::TDialogScript;

namespace {

// Five minutes of a regular train at 130 kHz (40 clicks 10 ms apart) over a little noise.
void WriteZB1(const std::string& path) {
    zebo::test::TFixtureFile f(zebo::ftZB1);
    f.ZeboNumber(1001);
    // Each of the five minutes gets a minute record followed by 40 train clicks and 6 noise
    // clicks: 46 clicks a minute, 230 in all, the count the All clicks label must show.
    for (int m = 0; m < 5; ++m) {
        zebo::TMinuteRec rec;
        rec.AngleN = 60;
        rec.DegC = 100;
        f.Minute(rec);
        for (int k = 0; k < 40; ++k) {
            zebo::TZB1Click c;
            // Clicks start at 200000 and come 2000 apart, shifted by 0, 7 or 14 with k % 3; for k
            // = 39 that is 200000 + 78000 + 0 = 278000.
            c.Time = static_cast<uint32_t>(200'000 + k * 2'000 + (k % 3) * 7);
            c.Ncyc = 12;
            c.BW = 3;
            c.avF = 130;
            c.EndFreq = 128;
            // Peak levels cycle through 90, 94, 98, 102 and 106 with k % 5.
            c.MaxPk = static_cast<uint8_t>(90 + (k % 5) * 4);
            f.Click(c);
        }
        for (int k = 0; k < 6; ++k) {
            zebo::TZB1Click n;
            // Noise clicks lie at 2000000 up to 7000000, well after the last train click at
            // 278000, with frequencies from 40 to 85 in steps of 9 and an end frequency equal to
            // the average.
            n.Time = static_cast<uint32_t>(1'000'000 * (k + 2));
            n.Ncyc = 3;
            n.BW = 9;
            n.avF = static_cast<uint8_t>(40 + k * 9);
            n.EndFreq = n.avF;
            n.MaxPk = 20;
            f.Click(n);
        }
    }
    f.End().Write(path);
}

} // namespace

class TrainsPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zebo::test::TTempDir> dir_;
    std::unique_ptr<TF> w_;
    std::string zb1_;

    // Caption of the control with that object name anywhere under w_.
    QString Text(const char* name) {
        return ControlCaption(FindControl(w_.get(), QString::fromLatin1(name)));
    }

private slots:
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        zb1_ = dir_->File("deploy.ZB1");
        WriteZB1(zb1_);
        w_ = std::make_unique<TF>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        // Every slot starts on the trains page of a fresh window, with the fixture file written
        // into its own temporary folder.
        w_->ShowPage(w_->TrainsPage);
    }
    void cleanup() {
        w_.reset();
        dir_.reset();
    }

    void aFileChosenForTheBatchBecomesAZB3File() {
        TTrainsPage& p = *w_->TrainsPage;
        QCOMPARE(p.FindTrainsInBatchBtn->text(),
                 QStringLiteral(
                     "1. Detect cetacean click trains in .ZB1 files - runs VESKA classifier"));
        // Each flag latches true the first time the watcher sees its state, so it shows only that
        // the state occurred during the job, not how long it lasted.
        bool barSeen = false, panelHidden = false, panelLocked = false, buttonDisabled = false,
             bigRed = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            bigRed =
                bigRed || (w_->BigLbl->text() == QStringLiteral("VESKA classifier: file 1 of 1") &&
                           w_->BigLbl->palette().color(QPalette::WindowText) == QColor(Qt::red));
            barSeen = barSeen || w_->StatusPanel().Pbar->isVisible();
            panelHidden = panelHidden || w_->ControlPanel->isHidden();
            panelLocked = panelLocked || !w_->ControlPanel->isEnabled();
            buttonDisabled = buttonDisabled || !p.FindTrainsInBatchBtn->isEnabled();
        });
        // Interval 0 fires whenever the event loop turns, so the watcher samples the interface
        // each time the running job processes events.
        watch.start(0);
        TDialogScript script;
        // No to choosing a whole folder tree, No to skipping files that already have a ZB3 file,
        // and then the file dialog gets the fixture.
        script
            .Answer(QStringLiteral("Do you wish to select all files in a directory and its "
                                   "sub-directories?"),
                    QMessageBox::No)
            .Answer(QStringLiteral("Do you wish to skip files that already have a ZB3 file?"),
                    QMessageBox::No)
            .Choose(QString::fromStdString(zb1_));
        script.Start();
        QTest::mouseClick(p.FindTrainsInBatchBtn, Qt::LeftButton);
        script.Stop();
        watch.stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        // Index 2: the file dialog was the third thing shown, after the two questions, and carries
        // this title.
        QCOMPARE(script.Shown()[2].Text, QStringLiteral("Select one or more files to process"));
        QVERIFY(barSeen);
        // The panel beside the display stays where it is, locked, so that the display keeps
        // its width under the job.
        QVERIFY(!panelHidden);
        QVERIFY(panelLocked);
        QVERIFY(buttonDisabled);
        QVERIFY(bigRed);

        // The outcome: the ZB3 file in place of the ZB2 file, its summary line in the Results.
        const std::string zb3 = dir_->File("deploy.ZB3");
        QVERIFY(zebo::FileExists(zb3));
        // The ZB2 file is made from the ZB1 file on the way to the ZB3 file and is removed once
        // the ZB3 file exists.
        QVERIFY(!zebo::FileExists(dir_->File("deploy.ZB2")));
        QCOMPARE(p.Outcomes().size(), size_t{1});
        QVERIFY(!p.Outcomes()[0].Failed);
        QCOMPARE(p.Outcomes()[0].ZB3Path, zb3);
        const auto& results = w_->session().DataMemo().Lines();
        // "summaries in Results" is ticked in user mode; the encounter classifier follows the
        // batch with its own table.
        QCOMPARE(results.size(), size_t{4});
        QVERIFY(results[0].rfind("file\tstart\tend\tdays", 0) == 0);
        QVERIFY(results[1].rfind("deploy.ZB3\t", 0) == 0);
        QVERIFY(results[2].rfind("File\tN of encounters\t", 0) == 0);
        QVERIFY(results[2].ends_with("Encounter classifier:  ZAZADA"));
        QVERIFY(results[3].rfind("deploy.ZB3\t", 0) == 0);
        const std::vector<uint8_t> zb3Bytes = zebo::test::ReadBytes(zb3);
        // A size above 460 keeps the header slice read next, bytes 448 to 453, inside the file.
        QVERIFY(zb3Bytes.size() > 460);
        // The ZB3 header holds the same six-letter classifier name that ends the encounter table
        // header in Results.
        QCOMPARE(std::string(zb3Bytes.begin() + 448, zb3Bytes.begin() + 454),
                 std::string("ZAZADA"));
        QCOMPARE(Text("ProgressLbl"),
                 QStringLiteral("VESKA classification completed. Summary on Results page"));
        QVERIFY(Text("BigLbl").contains(QStringLiteral(" to ")));
        // At the end BigLbl is no longer red but 40, 90, 0, the same colour the disabled
        // ProcessZB2fileBtn text must differ from below.
        QCOMPARE(w_->BigLbl->palette().color(QPalette::WindowText), QColor(40, 90, 0));
        QCOMPARE(w_->windowTitle(), QStringLiteral("File processing completed"));
        QCOMPARE(p.AllClicksLbl->text(), QStringLiteral("All clicks:  230"));
        QVERIFY(p.CetModHiClicksLbl->text().startsWith(QStringLiteral("Cet Mod/Hi clicks:  ")));
        QVERIFY(p.AbortedLbl->text().isEmpty());
        // Everything the job changed is back, and the file set is open again.
        QVERIFY(p.FindTrainsInBatchBtn->isEnabled());
        QVERIFY(!w_->ControlPanel->isHidden());
        QVERIFY(w_->ControlPanel->isEnabled());
        // The job ends on the files page, with the ZB1 file open in slot 1 and its new ZB3 file in
        // slot 2.
        QCOMPARE(w_->MenuPageControl().currentWidget(), static_cast<QWidget*>(w_->FilesPage));
        QVERIFY(!w_->session().BatchRunning);
        QVERIFY(w_->session().KeyPreview);
        QVERIFY(!w_->SystemCritical().IsCritical());
        // No override cursor is left on the application's stack.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        const auto& s = w_->session();
        QVERIFY(s.Fs[1].Open && s.Fs[2].Open);
        QCOMPARE(s.Fs[1].Name, zb1_);
        QCOMPARE(s.Fs[2].Name, zb3);
        QCOMPARE(Text("File2Lbl"), QStringLiteral("deploy.ZB3"));
    }

    void stopEndsTheBatch() {
        TTrainsPage& p = *w_->TrainsPage;
        // STOP as soon as the ZB2 file is being made.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // Clicks STOP once, the first time the progress label begins with Making while the
            // stop flag is still clear; the flag check keeps later ticks from clicking again.
            if (Text("ProgressLbl").startsWith(QStringLiteral("Making ")) &&
                !w_->session().StopFlag)
                QTest::mouseClick(w_->StatusPanel().StopShowBtn, Qt::LeftButton);
        });
        watch.start(0);
        TDialogScript script;
        script.Answer(QStringLiteral("Do you wish to select all files"), QMessageBox::No)
            .Answer(QStringLiteral("Do you wish to skip files"), QMessageBox::No)
            .Choose(QString::fromStdString(zb1_));
        script.Start();
        QTest::mouseClick(p.FindTrainsInBatchBtn, Qt::LeftButton);
        script.Stop();
        watch.stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));

        QCOMPARE(Text("ProgressLbl"),
                 QStringLiteral("VESKA classification stopped: the file it was processing has "
                                "no new ZB3 file. Summary on Results page.  Process aborted"));
        // The abort notice is the last line written to Results.
        QVERIFY(w_->session().DataMemo().Lines().back().find("Process aborted") !=
                std::string::npos);
        // The stopped file's ZB2 file is incomplete and goes; no ZB3 file was begun.
        QVERIFY(!zebo::FileExists(dir_->File("deploy.ZB2")));
        QVERIFY(!zebo::FileExists(dir_->File("deploy.ZB3")));
        QVERIFY(!w_->session().StopFlag); // the next job starts afresh
        QVERIFY(p.FindTrainsInBatchBtn->isEnabled());
        QVERIFY(!w_->ControlPanel->isHidden());
    }

    void theZB2CommandsOfFile1InAdministratorMode() {
        TTrainsPage& p = *w_->TrainsPage;
        // Before administrator mode only ZB2Btn is enabled; AdminChange enables the two ZB2
        // processing commands.
        QVERIFY(p.ZB2Btn->isEnabled());
        QVERIFY(!p.ProcessZB2fileBtn->isEnabled());
        // A disabled button looks disabled: not in the window's font colour.
        QVERIFY(p.ProcessZB2fileBtn->palette().color(QPalette::Disabled, QPalette::ButtonText) !=
                QColor(40, 90, 0));
        QVERIFY(!p.BatchProcessZB2Btn->isEnabled());
        w_->AdminChange();
        QVERIFY(p.ProcessZB2fileBtn->isEnabled());
        QVERIFY(p.BatchProcessZB2Btn->isEnabled());

        // Without a ZB2 file in slot 1 the command says so.
        TDialogScript refuse;
        // With no ZB2 file open in slot 1, the command shows this message, which the script
        // dismisses with OK.
        refuse.Answer(QStringLiteral("File 1 not Open, or not ZB2"), QMessageBox::Ok);
        refuse.Start();
        QTest::mouseClick(p.ProcessZB2fileBtn, Qt::LeftButton);
        refuse.Stop();
        QVERIFY(refuse.Done());

        TDialogScript make; // timed messages only: the ZB1 file has no ZB3 file yet
        make.Start();
        // Opens the fixture in slot 1 as if it had been named on the command line; ZB2Btn then
        // makes a ZB2 file that takes its place in slot 1.
        w_->FilesPage->OpenCommandLineFiles({QString::fromStdString(zb1_)});
        QVERIFY(w_->session().Fs[1].Open);
        QTest::mouseClick(p.ZB2Btn, Qt::LeftButton);
        make.Stop();
        // Only Failed is checked, since this script lists no dialogs that must have appeared.
        QVERIFY2(!make.Failed(), qPrintable(make.Describe()));
        const std::string zb2 = dir_->File("deploy.ZB2");
        QVERIFY(zebo::FileExists(zb2));
        QCOMPARE(w_->session().Fs[1].Name, zb2);
        QCOMPARE(Text("File1Lbl"), QStringLiteral("deploy.ZB2"));

        TDialogScript find;
        find.Start();
        QTest::mouseClick(p.ProcessZB2fileBtn, Qt::LeftButton);
        find.Stop();
        QVERIFY2(!find.Failed(), qPrintable(find.Describe()));
        const std::string zb3 = dir_->File("deploy.ZB3");
        QVERIFY(zebo::FileExists(zb3));
        QVERIFY(!zebo::FileExists(zb2)); // not kept: "retain ZB2" is not ticked
        QCOMPARE(w_->session().Fs[2].Name, zb3);
        // The single-file path reports the same 230 clicks as the batch.
        QCOMPARE(p.AllClicksLbl->text(), QStringLiteral("All clicks:  230"));
        QVERIFY(p.PassesLbl->text().startsWith(QStringLiteral("Max(P) = ")));
        // isVisibleTo checks that the label is shown within the page, whether or not the page
        // itself is on screen.
        QVERIFY(p.PassesLbl->isVisibleTo(&p));
    }
};

QTEST_MAIN(TrainsPageTest)
#include "trains_page_test.moc"
