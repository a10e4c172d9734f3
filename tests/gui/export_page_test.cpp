/*
 * Exercises the Export page through clicks and scripted dialogs: its captions and defaults, how
 * clicks reach the session's export controls, saving and reloading a .zbe settings file, and the
 * buttons that read ZB3 files and write tables or results. Radio items are found through object
 * names made of the group's name, "Item" and an index; Chosen and Items walk those indices until
 * the first one that is absent. WriteZB3 writes a small five-minute file that holds one NBHF
 * train. Each test gets a new temp directory and a 1366x700 window, so the visibility checks show
 * that the page fits a small screen.
 */
#include "dialog_script.h"

#include "gui/analysis/results_page.h"
#include "gui/detector/detector_binder.h"
#include "gui/display/filter_binding.h"
#include "gui/export/export_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"

#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::TDialogScript;

namespace {

QRadioButton* Item(QGroupBox* group, int k) {
    // For example, item 2 of group "ExpPeriodRadioGp" is the child "ExpPeriodRadioGpItem2"; the
    // result is null if no such child exists.
    return group->findChild<QRadioButton*>(group->objectName() + QStringLiteral("Item%1").arg(k));
}

// The item of a group that shows checked; -1 when none does.
int Chosen(QGroupBox* group) {
    // Ends only at the first missing index, so items must be numbered from 0 with no gaps, or the
    // ones after a gap are never seen.
    for (int k = 0;; ++k) {
        QRadioButton* r = Item(group, k);
        if (!r) return -1;
        if (r->isChecked()) return k;
    }
}

// Five minutes of a ZB3 file; train 7 (quality Hi, NBHF) has clicks in minutes 0 and 2.
void WriteZB3(const std::string& path) {
    zebo::test::TFixtureFile f(zebo::ftZB3);
    f.FirstMinute(60'000'000);
    for (int m = 0; m < 5; ++m) {
        zebo::TMinuteRec rec;
        rec.NClxInMin = 4;
        f.Minute(rec);
        // Minutes 1, 3 and 4 hold no clicks.
        if (m != 0 && m != 2) continue;
        for (uint32_t tick : {1000u, 1400u}) {
            zebo::TZB3Click c;
            // Adds the minute number to the tick, so minute 0 gets 1000 and 1400 and minute 2 gets
            // 1002 and 1402.
            c.Time = tick + static_cast<uint32_t>(m);
            c.Ncyc = 10;
            c.BW = 3;
            c.avF = 130;
            c.EndFreq = 125;
            c.MaxPk = 100;
            c.NinTrain = 20;
            c.tallModeF = 130;
            c.avPRF = 100;
            c.tavSPL = 50;
            c.BandN = 1;
            c.Qn = 3;
            c.SpClass = zebo::spNBHF;
            c.TrainNumber = 7;
            f.Click(c);
        }
    }
    f.End().Write(path);
}

QStringList Items(QGroupBox* group) {
    QStringList out;
    // The loop condition declares r and stops at the first null item.
    for (int k = 0; QRadioButton* r = Item(group, k); ++k) out << r->text();
    return out;
}

} // namespace

class ExportPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zebo::test::TTempDir> dir_;
    std::unique_ptr<TF> w_;

    TExportPage& Page() { return *w_->ExportPage; }
    QCheckBox* Box(const char* name) {
        // Finds the control by object name anywhere in the window; qobject_cast gives null if the
        // name is unknown or the control is not a check box.
        return qobject_cast<QCheckBox*>(FindControl(w_.get(), QString::fromLatin1(name)));
    }

private slots:
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        w_ = std::make_unique<TF>();
        // Leaves any maximised state and fixes a small size, so the later visibility checks mean
        // something.
        w_->setWindowState(Qt::WindowNoState);
        w_->setGeometry(0, 0, 1366, 700);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->ShowPage(w_->ExportPage);
        // Lets layout and pending events settle before the tests read the widgets.
        QApplication::processEvents();
    }
    void cleanup() {
        w_.reset();
        dir_.reset();
    }

    void startsWithTheCaptionsAndDefaultsOfItsControls() {
        TExportPage& p = Page();
        QCOMPARE(w_->MenuPageControl().tabText(w_->MenuPageControl().indexOf(&p)),
                 QStringLiteral("Export"));
        struct TGroup {
            QGroupBox* Box;
            QString Title;
            QStringList Items;
            int Default;
        };
        // Each entry gives a group's title, its item captions in order, and the index checked by
        // default.
        const TGroup groups[] = {
            {p.ExpWhatRadioGp,
             QStringLiteral(" data  "),
             {QStringLiteral("DPM        (detection positive minutes)"),
              QStringLiteral("DP10M    (detection postive 10 minutes)"),
              QStringLiteral("DPH        (detection positive hours)"),
              QStringLiteral("N of clicks"), QStringLiteral("Train duration total"),
              QStringLiteral("Inter-click intervals"), QStringLiteral("Noise levels"),
              QStringLiteral("Detections and environment")},
             1},
            {p.ExpPeriodRadioGp,
             QStringLiteral(" period "),
             {QStringLiteral("1 min"), QStringLiteral("10 mins"), QStringLiteral("hours"),
              QStringLiteral("1/4 tides"), QStringLiteral("days"), QStringLiteral("all")},
             2},
            {p.FileOrJotter,
             QStringLiteral(" to "),
             {QStringLiteral("text file"), QStringLiteral("Results")},
             1},
            {p.ExportTimeFormatsGp,
             QStringLiteral(" date format "),
             {QStringLiteral("d/m/y"), QStringLiteral("unit"), QStringLiteral("both"),
              QStringLiteral("none")},
             0},
            {p.DayOrMinGp,
             QStringLiteral(" date units "),
             {QStringLiteral("Minute"), QStringLiteral("Julian day")},
             0},
        };
        for (const TGroup& g : groups) {
            QCOMPARE(g.Box->title(), g.Title);
            QCOMPARE(Items(g.Box), g.Items);
            QCOMPARE(Chosen(g.Box), g.Default);
        }
        const std::pair<const char*, const char*> boxes[] = {
            {"DropBlanksChkBox", "omit negative time periods"},
            {"OmitSpreadsheetHeaders", "omit headers"},
            {"SeparateFiles", "text file for each Zebo file"},
            {"ExportSelectedTime", "use current time selection"},
            {"ExportSavedTime", "use end times saved in each file "},
            {"ExportSightingsText", "include annotations"},
            {"ExportFile1", "1"},
            {"ExportFile2", "2"},
            {"ExportFile3", "3"}};
        for (const auto& [name, caption] : boxes) {
            QCheckBox* b = Box(name);
            QVERIFY2(b, name);
            QCOMPARE(b->text(), QString::fromLatin1(caption));
            // Of these boxes, ExportFile1 alone starts ticked.
            QCOMPARE(b->isChecked(), QByteArray(name) == "ExportFile1");
        }
        QCOMPARE(p.ExportFromOpenFilesBtn->text(), QStringLiteral("Export from File:"));
        QCOMPARE(p.ExportBatchBtn->text(), QStringLiteral("Export from batch of files"));
        QCOMPARE(p.SaveExportINIbtn->text(), QStringLiteral("Save current export settings"));
        QCOMPARE(p.LoadExportINIsettingsBtn->text(), QStringLiteral("Load export settings"));
        QVERIFY(p.SaveExportINIbtn->isEnabled() && p.LoadExportINIsettingsBtn->isEnabled());
        // Every control is reachable on a small screen.
        for (QWidget* c : std::initializer_list<QWidget*>{
                 p.ExpWhatRadioGp, p.LoadExportINIsettingsBtn, Box("ExportSightingsText")})
            QVERIFY2(c->isVisible(), qPrintable(c->objectName()));

        // A picture of the page for review, on a 1366x768 screen, when asked for.
        if (qEnvironmentVariableIsSet("ZEBO_SHOT_DIR")) {
            w_->resize(1366, 768);
            QApplication::processEvents();
            QVERIFY(w_->grab().save(qEnvironmentVariable("ZEBO_SHOT_DIR") +
                                    QStringLiteral("/export_page.png")));
        }
    }

    void clicksSetTheSessionAndTheDataTypeKeepsThePeriodUsable() {
        TExportPage& p = Page();
        const zebo::TExportControls& c = w_->session().Export;
        // Choosing DPH (item 2) forces the period to item 4, "days", both in the session and on
        // screen.
        QTest::mouseClick(Item(p.ExpWhatRadioGp, 2), Qt::LeftButton); // DPH: days
        QCOMPARE(c.ExpWhatRadioGp, 2);
        QCOMPARE(c.ExpPeriodRadioGp, 4);
        QCOMPARE(Chosen(p.ExpPeriodRadioGp), 4);

        TDialogScript script;
        // Asking for "1 min" while DPH is chosen brings up this message, and the period stays at
        // days.
        script.Answer(QStringLiteral("Time period changed to enable export of Detection Postive "
                                     "Hours"),
                      QMessageBox::Ok);
        script.Start();
        QTest::mouseClick(Item(p.ExpPeriodRadioGp, 0), Qt::LeftButton);
        script.Stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        QCOMPARE(c.ExpPeriodRadioGp, 4);
        QCOMPARE(Chosen(p.ExpPeriodRadioGp), 4);

        // The two time options exclude each other, so ticking "selected" after "saved" unticks
        // "saved".
        QTest::mouseClick(p.ExportSavedTime, Qt::LeftButton);
        QTest::mouseClick(p.ExportSelectedTime, Qt::LeftButton);
        QVERIFY(c.ExportSelectedTime && !c.ExportSavedTime);
        QVERIFY(!p.ExportSavedTime->isChecked());
        QTest::mouseClick(Item(p.FileOrJotter, 0), Qt::LeftButton);
        // File 3 is added to file 1, which starts ticked.
        QTest::mouseClick(p.ExportFile3, Qt::LeftButton);
        QCOMPARE(c.FileOrJotter, 0);
        QVERIFY(c.ExportFile1 && c.ExportFile3);
    }

    void settingsGoToAFileAndComeBackThroughTheButtons() {
        TExportPage& p = Page();
        // A definition away from the defaults: DPM by the minute to a text file, files 2 and 3,
        // the 'Dolphins' class alone, a kHz band and a longer minimum train.
        QTest::mouseClick(Item(p.ExpWhatRadioGp, 0), Qt::LeftButton);
        QTest::mouseClick(Item(p.ExpPeriodRadioGp, 0), Qt::LeftButton);
        QTest::mouseClick(Item(p.FileOrJotter, 0), Qt::LeftButton);
        QTest::mouseClick(Item(p.DayOrMinGp, 1), Qt::LeftButton);
        // Each click toggles its box: file 1 goes off, files 2 and 3 go on, and blank periods are
        // dropped.
        for (QCheckBox* b : {p.ExportFile1, p.ExportFile2, p.ExportFile3, p.DropBlanksChkBox})
            QTest::mouseClick(b, Qt::LeftButton);
        // The filter and detector edits go through their binders, so the settings file must carry
        // them along with the page's own options.
        w_->FilterBinder->FilterBoxClick(zebo::fbDolType, true);
        w_->FilterBinder->FilterBoxClick(zebo::fbNBHFchk, false);
        w_->FilterBinder->FilterEditChange(zebo::feMinKHzEdit, QStringLiteral("100"));
        w_->DetectorBinder->EditChange(&zebo::TDetectorControls::MinNinTrainEdit,
                                       QStringLiteral("9"));

        TDialogScript save;
        // The file is chosen as def.txt but written as def.zbe, since the extension is replaced.
        save.Choose(QString::fromStdString(dir_->File("def.txt")));
        save.Start();
        QTest::mouseClick(p.SaveExportINIbtn, Qt::LeftButton);
        save.Stop();
        QVERIFY2(save.Done(), qPrintable(save.Describe()));
        QCOMPARE(save.Shown()[0].Text,
                 QStringLiteral("Save current export settings as an  *.zbe file "));
        // The extension was replaced with .zbe.
        QVERIFY(zebo::FileExists(dir_->File("def.zbe")));

        // Everything back to other states, then the file loaded.
        QTest::mouseClick(Item(p.ExpWhatRadioGp, 3), Qt::LeftButton);
        QTest::mouseClick(Item(p.ExpPeriodRadioGp, 5), Qt::LeftButton);
        QTest::mouseClick(Item(p.FileOrJotter, 1), Qt::LeftButton);
        QTest::mouseClick(Item(p.DayOrMinGp, 0), Qt::LeftButton);
        // Toggles file 1 back on, file 2 off and blank-dropping off; file 3 stays on.
        for (QCheckBox* b : {p.ExportFile1, p.ExportFile2, p.DropBlanksChkBox})
            QTest::mouseClick(b, Qt::LeftButton);
        w_->FilterBinder->FilterBoxClick(zebo::fbNBHFchk, true);
        w_->FilterBinder->FilterBoxClick(zebo::fbDolType, false);
        w_->FilterBinder->FilterEditChange(zebo::feMinKHzEdit, QStringLiteral("0"));
        w_->DetectorBinder->EditChange(&zebo::TDetectorControls::MinNinTrainEdit,
                                       QStringLiteral("5"));

        TDialogScript load;
        load.Choose(QString::fromStdString(dir_->File("def.zbe")));
        load.Start();
        QTest::mouseClick(p.LoadExportINIsettingsBtn, Qt::LeftButton);
        load.Stop();
        QVERIFY2(load.Done(), qPrintable(load.Describe()));
        QCOMPARE(load.Shown()[0].Text, QStringLiteral("Open Zebo export settings file   *.zbe"));
        // No timed message means the load raised no complaint.
        QVERIFY2(load.TimedMessages().isEmpty(), qPrintable(load.Describe()));

        // Every group, box, filter and detector edit is restored to the saved values.
        QCOMPARE(Chosen(p.ExpWhatRadioGp), 0);
        QCOMPARE(Chosen(p.ExpPeriodRadioGp), 0);
        QCOMPARE(Chosen(p.FileOrJotter), 0);
        QCOMPARE(Chosen(p.DayOrMinGp), 1);
        QVERIFY(!p.ExportFile1->isChecked() && p.ExportFile2->isChecked() &&
                p.ExportFile3->isChecked() && p.DropBlanksChkBox->isChecked());
        QVERIFY(Box("DolType")->isChecked());
        QVERIFY(!Box("NBHFchk")->isChecked());
        auto* minKHz =
            qobject_cast<QLineEdit*>(FindControl(w_.get(), QStringLiteral("MinKHzEdit")));
        QCOMPARE(minKHz->text(), QStringLiteral("100"));
        QCOMPARE(w_->session().Filters.MinKHz, 100);
        QCOMPARE(w_->DetectorBinder->Controls.MinNinTrainEdit, std::string("9"));
        auto* minNin =
            qobject_cast<QLineEdit*>(FindControl(w_.get(), QStringLiteral("MinNinTrainEdit")));
        QCOMPARE(minNin->text(), QStringLiteral("9"));
    }

    void exportFromAnOpenFileWritesItsTextFileAndShowsTheResults() {
        TExportPage& p = Page();
        // With no file open the button waits, as the other buttons that read files do.
        QVERIFY(!p.ExportFromOpenFilesBtn->isEnabled());
        QVERIFY(p.ExportBatchBtn->isEnabled());
        const std::string zb3 = dir_->File("site.ZB3");
        WriteZB3(zb3);
        // Opens the file through the same command path the Files page uses; it lands in slot
        // Fs[1].
        w_->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenChosenFiles(s, ui, {zb3});
        });
        QVERIFY(w_->session().Fs[1].Open);
        w_->ShowPage(&p);
        QVERIFY(p.ExportFromOpenFilesBtn->isEnabled());

        // No open file checked: the export says what it needs.
        QTest::mouseClick(p.ExportFile1, Qt::LeftButton);
        QTest::mouseClick(p.ExportFile2, Qt::LeftButton);
        TDialogScript none;
        none.Start();
        QTest::mouseClick(p.ExportFromOpenFilesBtn, Qt::LeftButton);
        // Polls, since the message may appear only after the click returns.
        QTRY_VERIFY(!none.TimedMessages().isEmpty());
        none.Stop();
        QCOMPARE(none.TimedMessages(),
                 QStringList{QStringLiteral("Please select an open file to export from")});
        // File 1 is ticked again, so the export has an open file.
        QTest::mouseClick(p.ExportFile1, Qt::LeftButton);

        QTest::mouseClick(Item(p.ExpWhatRadioGp, 0), Qt::LeftButton);   // DPM
        QTest::mouseClick(Item(p.ExpPeriodRadioGp, 0), Qt::LeftButton); // by the minute
        QTest::mouseClick(Item(p.FileOrJotter, 0), Qt::LeftButton);     // to a text file
        QTest::mouseClick(p.ExportFromOpenFilesBtn, Qt::LeftButton);

        // The output takes the input's base name, with " NB DPM.txt" appended, in the same folder.
        const std::string out = dir_->File("site NB DPM.txt");
        QVERIFY(zebo::FileExists(out));
        const auto& results = w_->session().DataMemo().Lines();
        QVERIFY(!results.empty());
        // The last result line names the slot and the written path.
        QCOMPARE(QString::fromStdString(results.back()),
                 QStringLiteral("File1 exported to \t") + QString::fromStdString(out));
        QCOMPARE(w_->MenuPageControl().currentWidget(), static_cast<QWidget*>(w_->ResultsPage));
        // After an export, the caption reads "Export data from:".
        QCOMPARE(p.ExportFromOpenFilesBtn->text(), QStringLiteral("Export data from:"));
        QVERIFY(!w_->session().BatchRunning);
    }

    // The click details button asks its questions, writes file_export.txt beside the file,
    // shows the Results and says "done" for a while; the train details buttons write their
    // table where the save dialog says.
    void detailButtonsWriteTheirTables() {
        TExportPage& p = Page();
        QCOMPARE(p.ExportClickDetailsBtn->text(), QStringLiteral("Click details!"));
        QCOMPARE(p.ExportBriefDetailsBtn->text(), QStringLiteral("Train details"));
        QCOMPARE(p.ExportTrainDetailBtn->text(), QStringLiteral("Full train details"));
        const std::string zb3 = dir_->File("site.ZB3");
        WriteZB3(zb3);
        TDialogScript clicks;
        // Answers in order: No to the folder question, Yes to the abbreviated-name question, then
        // the file.
        clicks.Answer(QStringLiteral("select all files in a directory"), QMessageBox::No)
            .Answer(QStringLiteral("abbreviated file name"), QMessageBox::Yes)
            .Choose(QString::fromStdString(zb3));
        clicks.Start();
        QTest::mouseClick(p.ExportClickDetailsBtn, Qt::LeftButton);
        clicks.Stop();
        QVERIFY2(clicks.Done(), qPrintable(clicks.Describe()));
        const std::string out = dir_->File("file_export.txt");
        QVERIFY(zebo::FileExists(out));
        QCOMPARE(w_->MenuPageControl().currentWidget(), static_cast<QWidget*>(w_->ResultsPage));
        const auto& results = w_->session().DataMemo().Lines();
        QVERIFY(!results.empty());
        // The first result line counts the files read against the files selected.
        QCOMPARE(QString::fromStdString(results.front()),
                 QStringLiteral("1 files successfully read of 1 files selected."));
        QCOMPARE(p.ExportClickDetailsBtn->text(), QStringLiteral("done"));
        // The caption shows "done" and must return to its label within 5 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(p.ExportClickDetailsBtn->text(), QStringLiteral("Click details!"),
                                  5000);

        // The export switched to Results, so the Export page is brought back before the next
        // button is clicked.
        w_->ShowPage(&p);
        const std::string trains = dir_->File("trains.txt");
        TDialogScript brief;
        // Answers Yes to the unsaved-settings question and No to the folder question, then chooses
        // the input file and after it the output table.
        brief.Answer(QStringLiteral("have not been saved"), QMessageBox::Yes)
            .Answer(QStringLiteral("select all files in a directory"), QMessageBox::No)
            .Choose(QString::fromStdString(zb3))
            .Choose(QString::fromStdString(trains));
        brief.Start();
        QTest::mouseClick(p.ExportBriefDetailsBtn, Qt::LeftButton);
        brief.Stop();
        QVERIFY2(brief.Done(), qPrintable(brief.Describe()));
        QVERIFY(zebo::FileExists(trains));
        QVERIFY(!w_->session().BatchRunning);
    }

    // List Files asks its questions and lists the chosen file in the Results; the encounter
    // export's button says so when no file is chosen.
    void listingAndEncounterButtonsRun() {
        TExportPage& p = Page();
        QCOMPARE(p.ListFilesBtn->text(), QStringLiteral("List Files"));
        QCOMPARE(p.ListNoiseBtn->text(), QStringLiteral("Batch detection and noise summaries"));
        QCOMPARE(p.ExportEncountersBtn->text(), QStringLiteral("Encounter details"));
        // The silent-gap edit starts at 10.
        QCOMPARE(p.SilentGapEdit->text(), QStringLiteral("10"));
        const std::string zb3 = dir_->File("site.ZB3");
        WriteZB3(zb3);
        TDialogScript list;
        // Here the notes question comes after the file dialog, not before it.
        list.Answer(QStringLiteral("select all files in a directory"), QMessageBox::No)
            .Choose(QString::fromStdString(zb3))
            .Answer(QStringLiteral("Include deployment text notes"), QMessageBox::Yes);
        list.Start();
        QTest::mouseClick(p.ListFilesBtn, Qt::LeftButton);
        list.Stop();
        QVERIFY2(list.Done(), qPrintable(list.Describe()));
        QCOMPARE(w_->MenuPageControl().currentWidget(), static_cast<QWidget*>(w_->ResultsPage));
        const auto& lines = w_->session().DataMemo().Lines();
        QVERIFY(lines.size() >= 2);
        bool listed = false;
        // A prefix match on the full path plus a tab shows that the chosen file was listed.
        for (const std::string& l : lines) listed = listed || l.rfind(zb3 + "\t", 0) == 0;
        QVERIFY(listed);
        QVERIFY(!w_->session().BatchRunning);

        w_->ShowPage(&p);
        TDialogScript none;
        none.Answer(QStringLiteral("select all files in a directory"), QMessageBox::No)
            .Then([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
        none.Start();
        QTest::mouseClick(p.ExportEncountersBtn, Qt::LeftButton);
        QTRY_VERIFY(!none.TimedMessages().isEmpty());
        none.Stop();
        QVERIFY2(none.Done(), qPrintable(none.Describe()));
        // The caption is unchanged after the refusal.
        QCOMPARE(p.ExportEncountersBtn->text(), QStringLiteral("Encounter details"));
        QVERIFY(!w_->session().BatchRunning);
    }

    void aCancelledDialogSaysSo() {
        TDialogScript script;
        // Rejects the first dialog, which is the load button's file dialog.
        script.Then([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
        script.Start();
        QTest::mouseClick(Page().LoadExportINIsettingsBtn, Qt::LeftButton);
        QTRY_VERIFY(!script.TimedMessages().isEmpty());
        script.Stop();
        QCOMPARE(script.TimedMessages(), QStringList{QStringLiteral("Settings file not found")});
    }
};

// Builds the application and runs every slot; the moc include is needed because this Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(ExportPageTest)
#include "export_page_test.moc"
