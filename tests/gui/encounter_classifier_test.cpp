/*
 * Drives the encounter classifier on the Trains page with real mouse clicks and scripted dialogs,
 * then checks the files it rewrites and the window's state during and after a run. WritePair
 * builds a twelve-minute ZB3 file that holds a four-minute porpoise encounter, plus a matching ZB1
 * file. HeaderName reads the classifier's name back out of the ZB3 bytes. Each test gets a new
 * temp directory and window from init, and cleanup drops both. A TDialogScript is started before
 * the run button is clicked and stopped after it, so it can answer the folder question and the
 * file dialog that the click opens; zero-interval timers sample the window while the run is going
 * on.
 */
#include "dialog_script.h"

#include "gui/analysis/results_page.h"
#include "gui/detector/detector_binder.h"
#include "gui/detector/trains_page.h"
#include "gui/display/control_panel.h"
#include "gui/display/display_area.h"
#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"
#include "gui/shell/status_panel.h"

#include "core/encounters/classifier_graphs.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "support/fixture_builder.h"

#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QtTest>
#include <algorithm>

using namespace zebo::gui;
using zebo::gui::test::TDialogScript;

namespace {

// Byte offset of the first classifier code in a classified ZB3 file; the tests expect 1 after
// ZAZADA and 142 after Vov1.
constexpr size_t kHeaderCodes = 440;
// Byte offset where the classifier's name starts; HeaderName reads at most 12 bytes from here.
constexpr size_t kHeaderName = 448;

// A porpoise's train click: narrow band at 130 kHz, few cycles, high quality.
zebo::TZB3Click PorpoiseClick(uint32_t tick, uint8_t train) {
    zebo::TZB3Click c;
    c.Time = tick;
    c.Ncyc = 8;
    c.BW = 2;
    c.avF = 130;
    c.EndFreq = 128;
    c.MaxPk = 120;
    c.NinClstr = 1;
    // Twenty clicks per train, the same count WritePair writes for each train.
    c.NinTrain = 20;
    c.tallModeF = 130;
    c.avPRF = 100;
    c.tavSPL = 60;
    c.BandN = 1;
    c.Qn = 3;
    c.SpGood = true;
    c.SpClass = zebo::spNBHF;
    // Narrowed to uint8_t by the caller; WritePair's numbers run from 5 to 12, so they fit.
    c.TrainNumber = train;
    return c;
}

// A ZB3 file of twelve minutes with two porpoise trains in each of minutes 3 to 6 (one
// encounter of four positive minutes), and its ZB1 file with the same clicks and a little
// low-frequency noise in every minute.
void WritePair(const std::string& zb3Path) {
    zebo::test::TFixtureFile zb3(zebo::ftZB3), zb1(zebo::ftZB1);
    // Incremented before each train, so the eight trains of minutes 3 to 6 are numbered 5 to 12.
    int train = 4;
    for (int m = 0; m < 12; ++m) {
        zebo::TMinuteRec rec;
        rec.AngleN = 64;
        zb3.Minute(rec);
        zb1.Minute();
        std::vector<zebo::TZB1Click> raw;
        for (uint32_t k = 0; k < 3; ++k) {
            zebo::TZB1Click noise;
            // Three noise clicks a minute, at ticks 2,000,000, 5,000,000 and 8,000,000, at 40 kHz
            // and low amplitude, well away from the 130 kHz trains.
            noise.Time = 2'000'000 + k * 3'000'000;
            noise.Ncyc = 4;
            noise.avF = 40;
            noise.MaxPk = 30;
            raw.push_back(noise);
        }
        // The loop condition allows trains only in minutes 3 to 6, two in each; every other minute
        // gets just the noise.
        for (int t = 0; m >= 3 && m <= 6 && t < 2; ++t) {
            ++train;
            for (uint32_t i = 0; i < 20; ++i) {
                // Worked example: train t=0 spans ticks 100,000 to 138,000 (i up to 19, step
                // 2,000), and t=1 spans 3,100,000 to 3,138,000.
                const uint32_t tick = 100'000 + static_cast<uint32_t>(t) * 3'000'000 + i * 2'000;
                zb3.Click(PorpoiseClick(tick, static_cast<uint8_t>(train)));
                // The ZB1 copy carries the same time, cycles, frequencies and peak as the ZB3
                // click, so both files describe the same clicks.
                zebo::TZB1Click c;
                c.Time = tick;
                c.Ncyc = 8;
                c.avF = 130;
                c.EndFreq = 128;
                c.MaxPk = 120;
                raw.push_back(c);
            }
        }
        // The noise was pushed first, so sorting is needed to write each minute's ZB1 clicks in
        // time order; the 2,000,000 noise click ends up between the two trains.
        std::sort(raw.begin(), raw.end(), [](const zebo::TZB1Click& a, const zebo::TZB1Click& b) {
            return a.Time < b.Time;
        });
        for (const zebo::TZB1Click& c : raw) zb1.Click(c);
    }
    // The ZB1 file shares the ZB3 file's base name, so the pair lies side by side in one folder.
    zb3.End().Write(zb3Path);
    zb1.End().Write(zebo::ChangeFileExt(zb3Path, ".ZB1"));
}

// The classifier's name in a ZB3 file's header.
std::string HeaderName(const std::string& zb3Path) {
    const std::vector<uint8_t> b = zebo::test::ReadBytes(zb3Path);
    // A file too short to hold the whole 12-byte field gives an empty name, which the tests read
    // as "not classified".
    if (b.size() < kHeaderName + 12) return {};
    std::string name;
    // Stops at the first zero byte or after 12 characters, whichever comes first.
    for (size_t i = kHeaderName; i < kHeaderName + 12 && b[i] != 0; ++i)
        name += static_cast<char>(b[i]);
    return name;
}

// The first question the run button asks; answering No picks single files, and Yes picks a folder.
const char* const kFolderQuestion =
    "Do you wish to select all files in a directory and its sub-directories?";

} // namespace

// QtTest runs each private slot as a test, calling init before it and cleanup after it, so no
// state carries from one test to the next.
class EncounterClassifierTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zebo::test::TTempDir> dir_;
    std::unique_ptr<TF> w_;

    TTrainsPage& Page() { return *w_->TrainsPage; }
    // The detector controls held by the window's DetectorBinder; the tests check the classifier
    // choice and the graph and scoring switches here.
    zebo::TDetectorControls& C() { return w_->DetectorBinder->Controls; }
    // The lines of the session's data memo; a run adds a header line and one line per file.
    std::vector<std::string> Results() { return w_->session().DataMemo().Lines(); }
    void ClickRow(int row) {
        // Clicks the centre of the row's rectangle in the viewport, so the list's own mouse
        // handling picks the row, just as a user's click would.
        QListWidget* l = Page().EncounterClassifierList;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(row)).center());
    }
    // Presses the run button and chooses one file in the open dialog.
    void RunOn(const std::string& zb3Path) {
        TDialogScript script;
        // Answers No to the folder question, then gives the one path to the file dialog.
        script.Answer(QLatin1String(kFolderQuestion), QMessageBox::No)
            .Choose(QString::fromStdString(zb3Path));
        script.Start();
        QTest::mouseClick(Page().RunEncounterClassifierBtn, Qt::LeftButton);
        script.Stop();
        // The script must have finished; on failure, Describe reports what was shown.
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        // Shown()[1] is the second window the script met, the file dialog after the folder
        // question, and its caption is checked.
        QCOMPARE(script.Shown()[1].Text, QStringLiteral("Select one or more ZB3 files to process"));
    }

private slots:
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        w_ = std::make_unique<TF>();
        w_->show();
        // The window must be on screen before clicks can reach its widgets.
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        // Puts the Trains page in front, so its list and buttons can be clicked.
        w_->ShowPage(w_->TrainsPage);
    }
    void cleanup() {
        // Drops the window before the temp directory, the reverse of init.
        w_.reset();
        dir_.reset();
    }

    void theButtonClassifiesTheChosenFile() {
        const std::string zb3 = dir_->File("POD.ZB3");
        WritePair(zb3);
        // What the window shows while the run goes on.
        bool bigRed = false, navigationOff = false, pagesHidden = false, panelLocked = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // Samples only while Encounters.Running is set, so the window's state before or after
            // the run cannot set a flag.
            if (!w_->session().Encounters.Running) return;
            bigRed =
                bigRed || (w_->BigLbl->text() == QStringLiteral("ZAZADA classifier: file 1 of 1") &&
                           w_->BigLbl->palette().color(QPalette::WindowText) == QColor(Qt::red));
            auto* nav = w_->findChild<QWidget*>(QStringLiteral("NavigationBar"));
            navigationOff = navigationOff || (nav && !nav->isEnabled());
            pagesHidden = pagesHidden || w_->MenuPageControl().isHidden();
            panelLocked = panelLocked || !w_->ControlPanel->isEnabled();
        });
        // A zero-interval timer fires each time the event loop runs, and during the run that
        // happens only when the run itself processes events.
        watch.start(0);
        RunOn(zb3);
        watch.stop();
        QVERIFY(bigRed);
        QVERIFY(navigationOff);
        QVERIFY(pagesHidden);
        QVERIFY(panelLocked);

        // None was chosen: the first is used, and the list and the button say so.
        QCOMPARE(C().EncounterClassifierList, std::string("ZAZADA"));
        QCOMPARE(Page().EncounterClassifierList->currentRow(), 0);
        QCOMPARE(Page().RunEncounterClassifierBtn->text(), QStringLiteral("ZAZADA"));

        // The file carries the classifier's codes and name; one encounter of four minutes.
        QCOMPARE(HeaderName(zb3), std::string("ZAZADA"));
        // ZAZADA's first code is 1.
        QCOMPARE(static_cast<int>(zebo::test::ReadBytes(zb3)[kHeaderCodes]), 1);
        const std::vector<std::string> lines = Results();
        // The header line, and one line for the single file.
        QCOMPARE(lines.size(), size_t{2});
        QCOMPARE(QString::fromStdString(lines[0]),
                 QStringLiteral("File\tN of encounters\tN raw DPM\tN DPM accepted\t% raw DPM "
                                "accepted\tEncounter classifier:  ZAZADA"));
        // rfind(..., 0) == 0 is a prefix test: the file name, 1 encounter and 4 raw DPM, which are
        // minutes 3 to 6 from WritePair.
        QVERIFY2(lines[1].rfind("POD.ZB3\t1\t4\t", 0) == 0, lines[1].c_str());
        // The same line also appears in the Results page's memo widget.
        QVERIFY(w_->ResultsPage->DataMemo->toPlainText().contains(QStringLiteral("POD.ZB3\t")));

        // Everything the run changed is back, on the Trains page.
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Zebo completed"));
        QCOMPARE(w_->windowTitle(), QStringLiteral("File processing completed"));
        QVERIFY(w_->MenuPageControl().isVisible());
        QCOMPARE(w_->MenuPageControl().currentWidget(), static_cast<QWidget*>(w_->TrainsPage));
        QVERIFY(w_->findChild<QWidget*>(QStringLiteral("NavigationBar"))->isEnabled());
        QVERIFY(w_->ControlPanel->isEnabled());
        QVERIFY(w_->BigLbl->palette().color(QPalette::WindowText) != QColor(Qt::red));
        QVERIFY(!w_->session().BatchRunning);
        QVERIFY(!w_->session().Encounters.Running);
        // ShowClassifierGraphs was never ticked, so no graph was drawn.
        QCOMPARE(Page().GraphsShown(), 0); // the graphs were not asked for
    }

    void theChosenClassifierRuns() {
        struct TCase {
            int Row;
            const char* Name;
            int FirstCode;
        };
        // Vov1 runs first, so the second case switches back from a non-default row; this proves
        // that the click, and not the fallback, makes the choice.
        const TCase cases[] = {{1, "Vov1", 142}, {0, "ZAZADA", 1}};
        for (const TCase& c : cases) {
            // Each case writes its own file, named after its classifier.
            const std::string zb3 = dir_->File(std::string(c.Name) + ".ZB3");
            WritePair(zb3);
            // Cleared so that Results()[0] is this run's header and not one left from the previous
            // case.
            w_->session().ClearResults();
            w_->ShowPage(w_->TrainsPage);
            ClickRow(c.Row);
            QCOMPARE(Page().RunEncounterClassifierBtn->text(),
                     QStringLiteral("2.       Run:      ") + QLatin1String(c.Name));
            RunOn(zb3);
            QCOMPARE(HeaderName(zb3), std::string(c.Name));
            QCOMPARE(static_cast<int>(zebo::test::ReadBytes(zb3)[kHeaderCodes]), c.FirstCode);
            QVERIFY(!Results().empty());
            QVERIFY2(Results()[0].ends_with(std::string("Encounter classifier:  ") + c.Name),
                     Results()[0].c_str());
            // A run keeps the choice and the caption.
            QCOMPARE(Page().RunEncounterClassifierBtn->text(),
                     QStringLiteral("2.       Run:      ") + QLatin1String(c.Name));
        }
    }

    void noFileChosenRunsNothing() {
        TDialogScript script;
        // Then rejects the file dialog, the same as pressing Cancel.
        script.Answer(QLatin1String(kFolderQuestion), QMessageBox::No).Then([](QWidget* d) {
            static_cast<QDialog*>(d)->reject();
        });
        script.Start();
        QTest::mouseClick(Page().RunEncounterClassifierBtn, Qt::LeftButton);
        script.Stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        QVERIFY(script.TimedMessages().contains(QStringLiteral("No files selected")));
        // Nothing was written to the results, no batch was left running, and the page and button
        // are usable again.
        QVERIFY(Results().empty());
        QVERIFY(!w_->session().BatchRunning);
        QVERIFY(w_->MenuPageControl().isVisible());
        QVERIFY(Page().RunEncounterClassifierBtn->isEnabled());
    }

    // The graphs of each encounter lie over the display; STOP ends their pause, switches them
    // off and ends the run after the file in hand.
    void graphsAreDrawnAndStopEndsThem() {
        // Two files in a subfolder, so the folder answer picks both.
        QVERIFY(QDir().mkpath(QString::fromStdString(dir_->File("run"))));
        const std::string a = dir_->File("run/A.ZB3");
        const std::string b = dir_->File("run/B.ZB3");
        WritePair(a);
        WritePair(b);
        // The original bytes are kept to prove that the file not processed is left untouched.
        const std::vector<uint8_t> aBefore = zebo::test::ReadBytes(a);
        const std::vector<uint8_t> bBefore = zebo::test::ReadBytes(b);
        // Clicks near the box's left edge, halfway down, to tick the graphs option.
        QTest::mouseClick(Page().ShowClassifierGraphs, Qt::LeftButton, {},
                          QPoint(6, Page().ShowClassifierGraphs->height() / 2));
        QVERIFY(C().ShowClassifierGraphs);

        // Stays -1 until the watcher has counted the pixels.
        int graphPixels = -1;
        bool stopped = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // Waits for the first graph; stopped makes the count and the Stop click happen only
            // once.
            if (Page().GraphsShown() < 1 || stopped) return;
            const QImage& image = w_->DisplayArea().BackBuffer();
            // Counts every back-buffer pixel that exactly matches the train bar colour; more than
            // 100 means bars were drawn.
            const QRgb bars = zebo::gui::ToQColor(zebo::kGraphTrainColour).rgb();
            graphPixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == bars) ++graphPixels;
            stopped = true;
            // Stop is pressed from inside the timer, while the run is paused on the graph.
            QTest::mouseClick(w_->StatusPanel().StopShowBtn, Qt::LeftButton);
        });
        watch.start(0);
        TDialogScript script;
        // Yes selects folder mode, and the file dialog is given the folder path.
        script.Answer(QLatin1String(kFolderQuestion), QMessageBox::Yes)
            .Choose(QString::fromStdString(dir_->File("run/")));
        script.Start();
        QTest::mouseClick(Page().RunEncounterClassifierBtn, Qt::LeftButton);
        script.Stop();
        watch.stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));

        QVERIFY(stopped);
        QVERIFY(graphPixels > 100);
        // Exactly one graph was shown, because Stop ended the run after the first file.
        QCOMPARE(Page().GraphsShown(), 1);
        // Stop also switches the graphs option off, both in the controls and on the page.
        QVERIFY(!C().ShowClassifierGraphs);
        QVERIFY(!Page().ShowClassifierGraphs->isChecked());
        // The file in hand is finished; the other is left as it was.
        const bool aDone = HeaderName(a) == "ZAZADA";
        const bool bDone = HeaderName(b) == "ZAZADA";
        QVERIFY(aDone != bDone);
        // The file not processed must match its earlier bytes exactly.
        QVERIFY(zebo::test::ReadBytes(aDone ? b : a) == (aDone ? bBefore : aBefore));
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Zebo stopped"));
        QCOMPARE(w_->windowTitle(), QStringLiteral("Encounter classification stopped"));
        // The stop flag is cleared afterwards, so a later run isn't stopped at once.
        QVERIFY(!w_->session().StopFlag);
        QVERIFY(w_->MenuPageControl().isVisible());
    }

    void theScoringListGoesToTheClipboard() {
        const std::string zb3 = dir_->File("POD.ZB3");
        WritePair(zb3);
        // Seeds the clipboard so that stale text can't pass the checks below.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Entering admin mode ticks the scoring box, which C().EncShowScoring then reflects.
        w_->AdminChange(); // the scoring box is the administrator's, ticked on entering
        QVERIFY(C().EncShowScoring);
        RunOn(zb3);
        // A header line of feature names and one line for the one encounter.
        const QStringList lines = QApplication::clipboard()->text().split(
            QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QStringLiteral("POD.ZB3")), qPrintable(lines[1]));
        // Once the scoring list is on the clipboard, the session's copy is empty.
        QVERIFY(w_->session().Encounters.ScoringList.Lines().empty());
    }
};

// Builds the application and runs every slot; the moc include is needed because this Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(EncounterClassifierTest)
#include "encounter_classifier_test.moc"
