// The Set-up page and the card tools of the "Read SD" page on a simulated card.
#include "dialog_script.h"

#include "gui/sdcard/setup_page.h"
#include "gui/sdcard/upload_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"

#include "core/sdcard/sim_setup_files.h"
#include "core/sdcard/simulator.h"
#include "core/session/session.h"
#include "support/fixture_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>
#include <filesystem>

using namespace zebo::gui;
using zebo::gui::test::TDialogScript;

// Each slot runs against a fresh simulated card that init builds in a temporary folder and cleanup
// removes, so no slot sees the card contents or widget state of another.
class SetupPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zebo::test::TTempDir> dir_;
    std::unique_ptr<TF> w_;
    // Root folder of the simulated card inside dir_; the tests build the paths of SETUP.DEK and
    // DATA0.DEK by appending to it.
    std::string card_;

private slots:
    // Simulates logger 600 for 20 minutes with preallocated files and then writes its set-up
    // files; a failure in either step ends the slot before any window exists.
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        card_ = dir_->File("card");
        std::filesystem::create_directories(card_);
        zebo::TSimOptions o;
        o.Zebo = 600;
        o.Minutes = 20;
        // 1 << 20 is 1,048,576 bytes for each file.
        o.FileBytes = 1 << 20;
        o.Preallocate = true;
        zebo::TSimResult r;
        QVERIFY(zebo::SimulateCard(card_, o, r).Ok());
        // The set-up files are written for the same logger number, 600, as the simulated data,
        // which the label and summary checks below depend on.
        QVERIFY(zebo::WriteSimulatedSetupFiles(card_, o.Zebo, false).Ok());
        w_ = std::make_unique<TF>();
        w_->setWindowState(Qt::WindowNoState);
        // Puts the window in a normal state at a fixed 1366 by 700 before showing it, so the pages
        // are laid out the same on any screen.
        w_->setGeometry(0, 0, 1366, 700);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanup() {
        // The object in w_ is destroyed before the temporary folder holding the card is removed.
        w_.reset();
        dir_.reset();
    }

    // A logger number proposes its defaults; a label click steps its code; the card's
    // SETUP.DEK takes the settings in place and shows them when read back.
    void defaultsWrittenToTheCardAndReadBack() {
        // Registers gain 111 for logger 600 in the session; typing 600 below must pick this value
        // up, as the UserGainEdit check shows.
        w_->session().RegisteredGains.Gains[600] = 111;
        TSetupPage& p = *w_->SetupPage;
        w_->ShowPage(&p);
        // selectAll makes the typed digits replace whatever the edit held, so its text becomes
        // exactly 600.
        p.TargetZeboNumberEdit->selectAll();
        QTest::keyClicks(p.TargetZeboNumberEdit, QStringLiteral("600"));
        QCOMPARE(p.ZeboNumberLbl->text(), QStringLiteral("Zebo 600 default settings"));
        QCOMPARE(FindChild<QLineEdit>("UserGainEdit")->text(), QStringLiteral("111"));
        QCOMPARE(FindChild<QLineEdit>("StrongLimitEdit")->text(), QStringLiteral("50"));
        // One click steps the filter code; from the defaults of logger 600 it must land on 10kHz.
        QTest::mouseClick(p.FilterLbl, Qt::LeftButton);
        QCOMPARE(p.FilterLbl->text(), QStringLiteral("10kHz"));

        const std::string setup = card_ + "/SETUP.DEK";
        // Taken before the rewrite, to show afterwards that the file kept its length while two
        // bytes changed.
        const std::vector<uint8_t> before = zebo::test::ReadBytes(setup);
        TDialogScript script;
        // The script answers the file dialog that the rewrite button opens with the card's
        // SETUP.DEK; it must be started before the click because the dialog comes up while the
        // click is handled.
        script.Choose(QString::fromStdString(setup));
        script.Start();
        QTest::mouseClick(p.RewriteSETUPfileBtn, Qt::LeftButton);
        script.Stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        QVERIFY2(script.TimedMessages().contains(QStringLiteral("SETUP file changed")),
                 qPrintable(script.Describe()));
        QCOMPARE(p.RewriteSETUPfileBtn->text(), QStringLiteral("Change SETUP file on SD card"));
        const std::vector<uint8_t> after = zebo::test::ReadBytes(setup);
        QCOMPARE(after.size(), before.size());
        // The gain 111 shown for logger 600 is found at offset 77 of the rewritten file, and
        // offset 79 must hold 3 after the single filter click.
        QCOMPARE(int{after[77]}, 111);
        QCOMPARE(int{after[79]}, 3);

        TDialogScript read;
        read.Choose(QString::fromStdString(setup));
        read.Start();
        QTest::mouseClick(p.ReadSettingsBtn, Qt::LeftButton);
        read.Stop();
        QVERIFY2(read.Done(), qPrintable(read.Describe()));
        // Reading back names the logger the file was written for, and the filter label shows the
        // same 10kHz that was written.
        QCOMPARE(p.ZeboNumberLbl->text(),
                 QStringLiteral("   Values from SETUP.DEK, written for Zebo600"));
        QCOMPARE(p.FilterLbl->text(), QStringLiteral("10kHz"));
        QCOMPARE(p.SetupBytes().Count(), size_t{167});
    }

    // The logging summary goes to SDMemo; erasing asks, checks, and stops when no archive of
    // the card is known and the user says No.
    void cardToolsSummariseAndGuardTheCard() {
        TUploadPage& p = *w_->UploadPage;
        w_->ShowPage(&p);
        // Both the summary and the erase command ask for a file on the card, and both scripts pick
        // this one.
        const QString data0 = QString::fromStdString(card_ + "/DATA0.DEK");
        TDialogScript summary;
        summary.Choose(data0);
        summary.Start();
        QTest::mouseClick(p.ShowSummaryBtn, Qt::LeftButton);
        summary.Stop();
        QVERIFY2(summary.Done(), qPrintable(summary.Describe()));
        // The logger number appears padded to four digits, and the logging time matches the 20
        // simulated minutes.
        QVERIFY(p.SDMemo->toPlainText().contains(QStringLiteral("Zebo number 0600")));
        QVERIFY(p.SDMemo->toPlainText().contains(QStringLiteral("Overall minutes  \t20m")));

        const std::vector<uint8_t> before = zebo::test::ReadBytes(card_ + "/DATA0.DEK");
        TDialogScript erase;
        // Yes to the first question, then No to the warning that no verified archive of the card
        // is known, which must end the erase.
        erase.Choose(data0)
            .Answer(QStringLiteral("Erase"), QMessageBox::Yes)
            .Answer(QStringLiteral("No verified archive of this card was found."), QMessageBox::No);
        erase.Start();
        QTest::mouseClick(p.EraseSDcardBtn, Qt::LeftButton);
        erase.Stop();
        QVERIFY2(erase.Done(), qPrintable(erase.Describe()));
        // The data file is unchanged byte for byte, and the erase button stays enabled for another
        // try.
        QVERIFY(zebo::test::ReadBytes(card_ + "/DATA0.DEK") == before);
        QVERIFY(p.EraseSDcardBtn->isEnabled());
    }

private:
    // Looks up any descendant of w_ by object name, for controls reached by name rather than
    // through a member pointer.
    template <class T> T* FindChild(const char* name) const {
        return w_->findChild<T*>(QString::fromLatin1(name));
    }
};

QTEST_MAIN(SetupPageTest)
#include "setup_page_test.moc"
