/*
 * Tests the main window TF: where it opens and how it restores its saved place, whether every
 * control fits a small screen, how results columns line up, its start-up defaults, and how its
 * views track the session. Each test slot builds its own TF, so no window state carries over
 * between slots. Settings go to a temporary folder that initTestCase sets before any window
 * exists. `main` gives the offscreen platform a single 1366x768 screen before the QApplication is
 * created.
 */
#include "gui/analysis/results_page.h"
#include "gui/detector/trains_page.h"
#include "gui/display/display_area.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"
#include "gui/shell/progress_shape.h"
#include "gui/shell/status_panel.h"

#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest/QtTest>

using zebo::gui::TF;

class MainWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Drops the stored geometry so the next TF opens as if it had never been placed. `sync` writes
    // the removal to disk before that window reads the settings.
    static void ForgetPlace() {
        QSettings s = TF::WindowSettings();
        s.remove(QString::fromLatin1(TF::kGeometryKey));
        s.sync();
    }
    // Where a field of a line of a memo starts on screen.
    static int FieldX(QPlainTextEdit* memo, int line, int field) {
        const QTextBlock b = memo->document()->findBlockByNumber(line);
        int at = 0;
        // Each pass moves past one more tab. For "a\tb\tc" and field 2, the first pass sets at to
        // 2 and the second sets it to 4, the offset of "c".
        for (int f = 0; f < field; ++f) at = b.text().indexOf(QLatin1Char('\t'), at) + 1;
        QTextCursor c(b);
        c.setPosition(b.position() + at);
        // This is the x position in viewport pixels, so equal values on two lines mean their
        // fields start in the same column.
        return memo->cursorRect(c).left();
    }

private slots:
    void initTestCase() {
        // The window's remembered place goes to a folder of the test's own.
        QVERIFY(settings_.isValid());
        // QtTest runs initTestCase before any test slot, so every window in the run reads and
        // writes settings inside `settings_`.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    }

    void opensOnTheScreenAndRemembersItsPlace() {
        ForgetPlace();
        const QRect avail = Available();
        {
            // The first time: the whole of the free screen, never a fixed size beyond it.
            TF w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // (The client area: a frame, where there is one, lies around it.)
            QVERIFY2(avail.contains(w.geometry().topLeft()) &&
                         w.size().boundedTo(avail.size()) == w.size(),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                                    .arg(w.geometry().x())
                                    .arg(w.geometry().y())
                                    .arg(w.width())
                                    .arg(w.height())
                                    .arg(avail.x())
                                    .arg(avail.y())
                                    .arg(avail.width())
                                    .arg(avail.height())));
            // With no saved place, the window takes exactly the screen's free area.
            QCOMPARE(w.size(), avail.size());
            // Leaving the full-screen state first lets the next `setGeometry` stand as an ordinary
            // window place. For a 1366x768 free area at 0,0 that place is 20,30 and 1306x688.
            w.showNormal();
            w.setGeometry(avail.left() + 20, avail.top() + 30, avail.width() - 60,
                          avail.height() - 80);
            // The next block expects this place back, so it must already be saved when this window
            // closes.
            QVERIFY(w.close());
        }
        {
            TF w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // The stored place fits the screen, so it comes back exactly as it was.
            QCOMPARE(w.geometry(), QRect(avail.left() + 20, avail.top() + 30, avail.width() - 60,
                                         avail.height() - 80));
            // Left larger than this screen (another screen, another resolution) ...
            w.setGeometry(avail.left() + 200, avail.top() + 100, avail.width() + 700,
                          avail.height() + 400);
            QVERIFY(w.close());
        }
        TF w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // ... it comes back within the screen, as large as the screen allows.
        QVERIFY(avail.contains(w.geometry().topLeft()));
        QCOMPARE(w.size().boundedTo(avail.size()), w.size());
        // The margins of 40 and 60 allow a slightly shrunken window but not a small default one.
        // On a 1366-wide free area the width must be over 1326.
        QVERIFY(w.width() > avail.width() - 40 && w.height() > avail.height() - 60);
    }

    void everyControlFitsASmallScreen() {
        // 1366x768 less a task bar and the title bar.
        TF w;
        // Clears the full-screen first-time state so the 1366x700 geometry below is actually
        // applied.
        w.setWindowState(Qt::WindowNoState);
        w.setGeometry(0, 0, 1366, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // If the layout's minimum were larger than this, the window could not shrink to the
        // geometry checked next.
        QVERIFY2(w.minimumSizeHint().width() <= 1366 && w.minimumSizeHint().height() <= 700,
                 qPrintable(QStringLiteral("%1x%2")
                                .arg(w.minimumSizeHint().width())
                                .arg(w.minimumSizeHint().height())));
        // The exact size shows the window was not enlarged to make room for its controls.
        QCOMPARE(w.size(), QSize(1366, 700));
        auto inside = [&w](QWidget* c) {
            // Maps the control's corner into window coordinates. It counts as inside only if it is
            // visible and its whole rectangle lies within the window.
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            return c->isVisible() && w.rect().contains(r);
        };
        for (int i = 0; i < w.MenuPageControl().count(); ++i) {
            w.MenuPageControl().setCurrentIndex(i);
            // Lets the layout settle after the page change before anything is measured.
            QApplication::processEvents();
            const QString page = w.MenuPageControl().tabText(i);
            // With a menu page open the display keeps room, and STOP stays on screen.
            QVERIFY2(inside(w.StatusPanel().StopShowBtn), qPrintable(page));
            QVERIFY2(inside(w.MenuPageControl().currentWidget()), qPrintable(page));
            QVERIFY2(w.DisplayArea().height() >= 300, qPrintable(page));
        }
        // With the menu pages hidden, the status panel and display controls must still all be on
        // screen.
        w.ToggleMenuPages();
        QApplication::processEvents();
        for (QWidget* c : std::initializer_list<QWidget*>{
                 w.StatusPanel().StopShowBtn, w.StatusPanel().ProgressLbl,
                 w.StatusPanel().ErrorsMemo, &w.DisplayArea(), w.MenuLbl, w.BigLbl,
                 zebo::gui::FindControl(&w, QStringLiteral("GoToTimeBtn")),
                 zebo::gui::FindControl(&w, QStringLiteral("DropTimeTextEdit"))})
            QVERIFY2(inside(c), qPrintable(c->objectName()));
    }

    void resultsValuesStandUnderTheirHeadings() {
        TF w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ShowPage(w.ResultsPage);
        // A file name far longer than its heading, as the detector's summaries have them.
        w.session().AddResult("file\tstart\tend\tdays\tminsON\tnClx\tHi\tMod\tLo\tblank\t"
                              "NBHF DPM\tDol DPM\tnote on the last column");
        w.session().AddResult("Harbour mouth west 2024 07 03 Zebo1234 file01.ZB3\t01/06/2024 "
                              "12:01\t01/07/2024 12:00\t30.00\t43200\t2301\t5\t6\t7\t8\t193\t0\t");
        w.session().AddResult("x\ty");
        // The memo follows the session asynchronously, so the test waits until all three lines
        // have arrived.
        QTRY_COMPARE(w.ResultsPage->DataMemo->blockCount(), 3);
        auto* memo = w.ResultsPage->DataMemo;
        // A column's width comes from its widest cell, so the long file name pushes field 1 of
        // every line to the same x.
        for (int field : {1, 5, 10, 11}) QCOMPARE(FieldX(memo, 1, field), FieldX(memo, 0, field));
        // A line with fewer fields still uses the same tab stops for the fields it has.
        QCOMPARE(FieldX(memo, 2, 1), FieldX(memo, 0, 1));
        // The "blank" header column still has a width, so field 10 starts to the right of field 9.
        QVERIFY(FieldX(memo, 0, 10) > FieldX(memo, 0, 9));
        // The text itself stays one tab between fields, as a table program reads it.
        QCOMPARE(memo->document()->findBlockByNumber(0).text().count(QLatin1Char('\t')), 12);
        // Cleared, the columns start again from the new lines.
        w.session().ClearResults();
        w.session().AddResult("a\tb");
        QTRY_COMPARE(memo->toPlainText(), QStringLiteral("a\tb"));
        // After clearing, the widths are recomputed from the new lines only, so the earlier file
        // name no longer pushes field 1 far right.
        QVERIFY(FieldX(memo, 0, 1) < FieldX(memo, 0, 0) + 200);
    }

    void startsWithItsDefaults() {
        // Two arguments, as a shell would split an unquoted path containing a space.
        TF w({QStringLiteral("/data/two"), QStringLiteral("words.ZB3")});
        QCOMPARE(w.windowTitle(), QStringLiteral("ZEBO v 2.048"));
        QCOMPARE(w.objectName(), QStringLiteral("TF"));
        QVERIFY(!w.session().AdminMode);
        QVERIFY(!w.session().StopFlag);
        QVERIFY(!w.session().ResultsUnsaved);
        // The arguments, however the shell split them, are one path.
        QCOMPARE(w.session().CommandLinePath, std::string("/data/two words.ZB3"));
        QCOMPARE(QString::fromStdString(w.session().SDCardFolder), QDir::homePath());
        QCOMPARE(QString::fromStdString(w.session().PCDataFolder), QDir::homePath());

        QStringList captions;
        for (int i = 0; i < w.MenuPageControl().count(); ++i)
            captions << w.MenuPageControl().tabText(i);
        // Only the presence of each caption is checked, not the order of the tabs.
        for (const char* c : {"Files", "Read SD", "Trains", "Results", "view +", "Navigation"})
            QVERIFY2(captions.contains(QString::fromLatin1(c)), c);
        // The window opens on the Files page.
        QCOMPARE(w.MenuPageControl().currentWidget(), static_cast<QWidget*>(w.FilesPage));

        auto& s = w.StatusPanel();
        QCOMPARE(s.ProgressLbl->text(), QStringLiteral("Current processes and the time at the "
                                                       "pointer position are shown in this box"));
        QCOMPARE(s.ShowAsLbl->text(), QStringLiteral("ICI values appear here"));
        QCOMPARE(s.ClickCountLbl->text(), QStringLiteral("Numbers of clicks, after filtering, in "
                                                         "Files 1,2,3, if open, are shown here"));
        QCOMPARE(w.BigLbl->text(), QStringLiteral("Clicking here shows or hides the menu"));
        QVERIFY(w.MenuLbl->text().startsWith(QStringLiteral("   All filters F4      Q filter F3")));
        QVERIFY(w.MenuLbl->text().endsWith(QStringLiteral("Next F1     Results F2")));
        QVERIFY(s.Pbar->isHidden());
        QCOMPARE(s.StopShowBtn->text(), QStringLiteral("STOP"));
        QCOMPARE(s.DisplayVersionLbl->text(), QStringLiteral(" 2.048"));
        QCOMPARE(s.VersionDateLbl->text(), QStringLiteral(" 29/3/22"));
        QCOMPARE(w.TrainsPage->TDAversionLbl->text(), QStringLiteral("VESKA classifier"));
        QCOMPARE(w.TrainsPage->ErrorEstimatorLbl->text(), QStringLiteral("0"));
        QCOMPARE(w.palette().color(QPalette::ButtonText), QColor(40, 90, 0));
        QVERIFY(w.CanvasFont().family().size() > 0);

        // Every frame control is reachable by its name.
        for (const char* name :
             {"StopShowBtn", "Pbar", "ProgressLbl", "DataPosnLbl", "ClickCountLbl", "BigLbl",
              "MenuLbl", "ErrorsMemo", "DataMemo", "DisplayArea", "ShowAsLbl"})
            QVERIFY2(zebo::gui::FindControl(&w, QString::fromLatin1(name)), name);
    }

    void withoutArgumentsNoPathWaits() {
        TF w;
        QVERIFY(w.session().CommandLinePath.empty());
    }

    void listsFollowTheSession() {
        TF w;
        w.session().AddResult("a\tb");
        w.session().AddResult("c\td");
        // Session result lines appear in the memo joined by newlines.
        QTRY_COMPARE(w.ResultsPage->DataMemo->toPlainText(), QStringLiteral("a\tb\nc\td"));
        // Cleared and refilled before the view caught up: the view shows the new lines only.
        w.session().ClearResults();
        w.session().AddResult("e");
        // Lines added before the clear must not survive it in the view.
        QTRY_COMPARE(w.ResultsPage->DataMemo->toPlainText(), QStringLiteral("e"));
    }

    void errorsDoubleClickGoToTheClipboard() {
        TF w;
        w.session().ErrorsMemo.Add("OpenFs IO error Permission denied");
        w.session().ErrorsMemo.Add("second");
        auto* memo = w.StatusPanel().ErrorsMemo;
        // Clearing the clipboard first means a stale copy cannot make the comparison pass.
        QApplication::clipboard()->clear();
        // QPlainTextEdit takes mouse input on its viewport, so the double click is sent there.
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("OpenFs IO error Permission denied\nsecond"));
        // The copy also empties both the session's error list and the memo shown. No wait is
        // needed, because the view updates at once.
        QVERIFY(w.session().ErrorsMemo.Empty());
        QCOMPARE(memo->toPlainText(), QString());
    }

    void hintsShowOnTheHintLine() {
        TF w;
        auto* b = zebo::gui::NewButton(w.FilesPage, "HintedBtn", QStringLiteral("x"));
        b->setStatusTip(QStringLiteral("Opens files"));
        // Sends the same event Qt posts when the pointer enters a widget with a status tip. The
        // hint line shows the tip after two spaces.
        QStatusTipEvent enter(b->statusTip());
        QApplication::sendEvent(b, &enter);
        QCOMPARE(w.MenuLbl->text(), QStringLiteral("  Opens files"));
        // An empty tip, as on leaving, puts the form's own hint back.
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(b, &leave);
        QCOMPARE(w.MenuLbl->text(), QStringLiteral("  ") + w.FormHint);
    }

    void bigLabelTogglesTheMenu() {
        TF w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.MenuPageControl().isVisible());
        // A click on the big label hides the menu pages but leaves the display visible.
        QTest::mouseClick(w.BigLbl, Qt::LeftButton);
        QVERIFY(!w.MenuPageControl().isVisible());
        QVERIFY(w.DisplayArea().isVisible());
        // A click on the menu line brings the pages back.
        QTest::mouseClick(w.MenuLbl, Qt::LeftButton);
        QVERIFY(w.MenuPageControl().isVisible());
    }
};

// The screen is one of 1366x768, the smallest the window is made for (on the offscreen
// platform, which the tests use).
int main(int argc, char** argv) {
    // Declared before `app`, so the config file outlives the QApplication that reads it.
    QTemporaryDir dir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // The config is written only for the offscreen platform or when no platform is set; any other
    // platform chosen in the environment is left alone.
    if (dir.isValid() && (platform.isEmpty() || platform == "offscreen")) {
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1366,
                             "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96,
                             "dpr": 1}]})");
            config.close();
            // This must be set before the QApplication is built, because the platform plugin reads
            // it then.
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    MainWindowTest test;
    // qExec runs initTestCase and then each private slot in order.
    return QTest::qExec(&test, argc, argv);
}
#include "main_window_test.moc"
