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
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QtTest/QtTest>

using zebo::gui::TF;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithItsDefaults() {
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
        for (const char* c : {"Files", "Read SD", "Trains", "Results", "view +", "Navigation"})
            QVERIFY2(captions.contains(QString::fromLatin1(c)), c);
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
        QTRY_COMPARE(w.ResultsPage->DataMemo->toPlainText(), QStringLiteral("a\tb\nc\td"));
        // Cleared and refilled before the view caught up: the view shows the new lines only.
        w.session().ClearResults();
        w.session().AddResult("e");
        QTRY_COMPARE(w.ResultsPage->DataMemo->toPlainText(), QStringLiteral("e"));
    }

    void errorsDoubleClickGoToTheClipboard() {
        TF w;
        w.session().ErrorsMemo.Add("OpenFs IO error Permission denied");
        w.session().ErrorsMemo.Add("second");
        auto* memo = w.StatusPanel().ErrorsMemo;
        QApplication::clipboard()->clear();
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("OpenFs IO error Permission denied\nsecond"));
        QVERIFY(w.session().ErrorsMemo.Empty());
        QCOMPARE(memo->toPlainText(), QString());
    }

    void hintsShowOnTheHintLine() {
        TF w;
        auto* b = zebo::gui::NewButton(w.FilesPage, "HintedBtn", QStringLiteral("x"));
        b->setStatusTip(QStringLiteral("Opens files"));
        QStatusTipEvent enter(b->statusTip());
        QApplication::sendEvent(b, &enter);
        QCOMPARE(w.MenuLbl->text(), QStringLiteral("  Opens files"));
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(b, &leave);
        QCOMPARE(w.MenuLbl->text(), QStringLiteral("  ") + w.FormHint);
    }

    void bigLabelTogglesTheMenu() {
        TF w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.MenuPageControl().isVisible());
        QTest::mouseClick(w.BigLbl, Qt::LeftButton);
        QVERIFY(!w.MenuPageControl().isVisible());
        QVERIFY(w.DisplayArea().isVisible());
        QTest::mouseClick(w.MenuLbl, Qt::LeftButton);
        QVERIFY(w.MenuPageControl().isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
