#include "dialog_script.h"

#include "gui/detector/detector_binder.h"
#include "gui/detector/trains_page.h"
#include "gui/display/navigation_page.h"
#include "gui/display/view_plus_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"

#include "core/detector/detector_params.h"
#include "core/encounters/encounter_controls.h"
#include "core/session/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::TDialogScript;

namespace {

void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll(); // the first key replaces what the box held
    QTest::keyClicks(e, text);
}

// A click on a box's tick, where the user clicks it.
void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// A click on a row of a list, where the row is drawn.
void ClickRow(QListWidget* l, int row) {
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

} // namespace

class DetectorControlsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TF> w_;

    zebo::TDetectorControls& C() { return w_->DetectorBinder->Controls; }
    const zebo::TFilters& F() { return w_->session().Filters; }
    // A control, with its page shown as the user would have it before using it.
    template <class T = QWidget> T* Shown(const char* name) {
        QWidget* c = FindControl(w_.get(), QString::fromLatin1(name));
        for (QWidget* p = c; p; p = p->parentWidget())
            if (w_->MenuPageControl().indexOf(p) >= 0) w_->ShowPage(p);
        return qobject_cast<T*>(c);
    }
    QLineEdit* Edit(const char* name) { return Shown<QLineEdit>(name); }
    QCheckBox* Box(const char* name) { return Shown<QCheckBox>(name); }
    // What the ZB2 maker would read now.
    zebo::TZB2MakerParams Maker() {
        std::string error;
        const auto p = zebo::ReadZB2MakerParams(C(), error);
        return p.value_or(zebo::TZB2MakerParams{});
    }

private slots:
    void init() {
        w_ = std::make_unique<TF>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanup() { w_.reset(); }

    void everyControlOnceOnItsPageAtItsDefault() {
        const zebo::TDetectorControls defaults;
        auto pageOf = [&](const QString& name) -> QString {
            for (QWidget* page : std::initializer_list<QWidget*>{
                     w_->ViewPlusPage, w_->NavigationPage, w_->TrainsPage})
                if (!page->findChildren<QWidget*>(name).isEmpty()) return page->objectName();
            return {};
        };
        for (const std::string& n : zebo::TDetectorControls::ControlNames()) {
            const QString name = QString::fromStdString(n);
            QCOMPARE(w_->findChildren<QWidget*>(name).size(), 1);
            const QString page = pageOf(name);
            if (n == "Impose8cycLimit" || n == "EncounterClassifierList" || n == "EncShowScoring" ||
                n == "ShowClassifierGraphs")
                QCOMPARE(page, QStringLiteral("TrainsPage"));
            else if (n.rfind("Tda", 0) == 0 || n.rfind("TDA", 0) == 0 || n == "EnforceNBHFband" ||
                     n.rfind("ForcedBand", 0) == 0 || n == "ClassifyAllCetAsNN")
                QCOMPARE(page, QStringLiteral("ViewPlusPage"));
            else
                QCOMPARE(page, QStringLiteral("NavigationPage"));
        }
        for (const TDetectorEdit& e : DetectorEdits())
            QCOMPARE(Edit(e.Name)->text(), QString::fromStdString(defaults.*e.Member));
        QCOMPARE(Edit("WeakFilterEdit")->text(), QStringLiteral("0"));
        for (const TDetectorBox& b : DetectorBoxes()) {
            // Leaving administrator mode at start-up ticks the summaries for the Results page.
            const bool expected = std::string(b.Name) == "ReportTDAinResults";
            QCOMPARE(Box(b.Name)->isChecked(), expected);
            QCOMPARE(C().*b.Member, expected);
        }
        for (const char* item : {"ReportWhichQ", "ReportWhichSp"})
            QVERIFY(!qobject_cast<QRadioButton*>(FindControl(w_.get(), QString::fromLatin1(item)))
                         ->isChecked());
        QCOMPARE(
            ControlCaption(FindControl(w_.get(), QStringLiteral("SetNormalSensitivityForTDAlbl"))),
            QStringLiteral("Click here to make v1 Zebos the same as v0"));
        QCOMPARE(Box("ClassifyAllCetAsNN")->text(),
                 QStringLiteral("put all cet trains in 'dolphins'"));
        QCOMPARE(Box("Impose8cycLimit")->text(),
                 QStringLiteral("exclude clicks of 8cycles or less"));
        QCOMPARE(Box("ShowClassifierGraphs")->text(), QStringLiteral("show frequency graphs"));
        QCOMPARE(Box("EncShowScoring")->text(), QStringLiteral("EncShowScoring"));
        // The classifier list holds the two descriptions under its label, and none is chosen.
        auto* list = Shown<QListWidget>("EncounterClassifierList");
        QVERIFY(list);
        const auto& items = zebo::EncounterClassifierItems();
        QCOMPARE(list->count(), static_cast<int>(items.size()));
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->item(i)->text(), QString::fromStdString(items[static_cast<size_t>(i)]));
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(C().EncounterClassifierList.empty());
        bool labelled = false;
        for (QLabel* l : list->parentWidget()->findChildren<QLabel*>())
            labelled = labelled || l->text() == QStringLiteral("Select an encounter classifier:");
        QVERIFY(labelled);
    }

    void theClassifierListNamesTheRunButton() {
        auto* list = Shown<QListWidget>("EncounterClassifierList");
        auto* run = Shown<QPushButton>("RunEncounterClassifierBtn");
        QVERIFY(list && run);
        // Each row in turn, then the first again: the name is the item's text up to its ":".
        const std::pair<int, const char*> clicks[] = {{1, "Vov1"}, {0, "ZAZADA"}, {1, "Vov1"}};
        for (const auto& [row, name] : clicks) {
            ClickRow(list, row);
            QCOMPARE(C().EncounterClassifierList, std::string(name));
            QCOMPARE(run->text(), QStringLiteral("2.       Run:      ") + QLatin1String(name));
            QCOMPARE(list->currentRow(), row);
        }
        // The keys choose as the pointer does.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(C().EncounterClassifierList, std::string("ZAZADA"));
        QCOMPARE(run->text(), QStringLiteral("2.       Run:      ZAZADA"));
    }

    void theScoringBoxIsTheAdministrators() {
        QCheckBox* scoring = Box("EncShowScoring");
        QVERIFY(!scoring->isVisible());
        // Administrator mode shows it ticked, and leaving it hides and clears it.
        w_->AdminChange();
        QVERIFY(scoring->isVisible());
        QVERIFY(scoring->isChecked());
        QVERIFY(C().EncShowScoring);
        Click(scoring);
        QVERIFY(!C().EncShowScoring);
        Click(scoring);
        QVERIFY(C().EncShowScoring);
        w_->AdminChange();
        QVERIFY(!scoring->isVisible());
        QVERIFY(!C().EncShowScoring);
    }

    void editsAndClicksReachTheDetector() {
        Type(Edit("MaxNinBandEdit"), QStringLiteral("1500"));
        QCOMPARE(C().MaxNinBandEdit, std::string("1500"));
        QCOMPARE(Maker().MaxNinBand, 1500);
        Type(Edit("TdaNcycMinEdit"), QStringLiteral("4"));
        QCOMPARE(Maker().Raw.NcycMin, 4);

        // Double-clicks: the minute limit steps, the raw filter boxes all go to "0".
        QTest::mouseDClick(Edit("TDAMinLimEdit"), Qt::LeftButton);
        QCOMPARE(Edit("TDAMinLimEdit")->text(), QStringLiteral("1024"));
        QTest::mouseDClick(Edit("TDAMinLimEdit"), Qt::LeftButton);
        QCOMPARE(C().TDAMinLimEdit, std::string("4096"));
        auto* normal = Shown("SetNormalSensitivityForTDAlbl");
        QTest::mouseClick(normal, Qt::LeftButton);
        for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"TdaSPLminEdit", "12"},
                 {"TdaNcycMinEdit", "5"},
                 {"TDAFilterMinKHZedit", "0"},
                 {"TDAMinLimEdit", "4096"},
                 {"TDAMaxkHzEdit", "145"}})
            QCOMPARE(Edit(name)->text(), QString::fromLatin1(text));
        QCOMPARE(Maker().Raw.KHzMax, 145);
        QTest::mouseDClick(Edit("TDAMaxkHzEdit"), Qt::LeftButton);
        for (const char* name : {"TdaSPLminEdit", "TdaNcycMinEdit", "TDAFilterMinKHZedit",
                                 "TDAMinLimEdit", "TDAMaxkHzEdit"})
            QCOMPARE(Edit(name)->text(), QStringLiteral("0"));

        // The NBHF band writes the imposed band; the box's tick is core's.
        Click(Box("EnforceNBHFband"));
        QCOMPARE(Edit("ForcedBandLowerLimit")->text(), QStringLiteral("117"));
        QCOMPARE(Edit("ForcedBandUpperLimit")->text(), QStringLiteral("155"));
        QCOMPARE(Maker().ForcedBandUpperLimit, 155);
        Click(Box("EnforceNBHFband"));
        QCOMPARE(Maker().ForcedBandLowerLimit, 0);

        Click(Box("ExcludeBand0"));
        QVERIFY(C().ExcludeBand0);
        Click(Shown<QRadioButton>("ReportWhichSp"));
        QVERIFY(C().ReportWhich == zebo::TReportWhich::rwSp);

        // The train's lower limit of clicks applies once the number is typed.
        Type(Edit("MinNinTrainEdit"), QStringLiteral("12"));
        QCOMPARE(C().MinNinTrainEdit, std::string("12"));
        Type(Edit("MinNinTrainEdit"), QStringLiteral("2"));
        Edit("MaxNinBandEdit")->setFocus(); // leaving the box ends the entry
        QCOMPARE(Edit("MinNinTrainEdit")->text(), QStringLiteral("3"));
    }

    void theEightCycleLimitAndTheCyclesBox() {
        TDialogScript script;
        script.Answer(QStringLiteral("This will erase old ZB3 files."), QMessageBox::Ok);
        script.Start();
        Click(Box("Impose8cycLimit"));
        script.Stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        QVERIFY(C().Impose8cycLimit);
        QCOMPARE(Edit("TdaNcycMinEdit")->text(), QStringLiteral("9"));
        // The porpoise classifier is chosen, and the list and the run button show it.
        QCOMPARE(C().EncounterClassifierList, std::string("Vov1"));
        QCOMPARE(Shown<QListWidget>("EncounterClassifierList")->currentRow(), 1);
        QCOMPARE(Shown<QPushButton>("RunEncounterClassifierBtn")->text(),
                 QStringLiteral("2.       Run:      Vov1"));
        // Another cycles minimum lifts the limit, keeping what was typed.
        Type(Edit("TdaNcycMinEdit"), QStringLiteral("6"));
        QVERIFY(!Box("Impose8cycLimit")->isChecked());
        QVERIFY(!C().Impose8cycLimit);
        QCOMPARE(C().TdaNcycMinEdit, std::string("6"));
    }

    void theSharedBoxesStayConsistent() {
        QLineEdit* weak = Edit("WeakFilterEdit");
        QLineEdit* spl = Edit("TdaSPLminEdit");
        QVERIFY(w_->NavigationPage->isAncestorOf(weak));
        QVERIFY(w_->ViewPlusPage->isAncestorOf(spl));

        // A weak filter turns the detector's raw filters on through the amplitude box, for the
        // display's filter set and the detector alike.
        Type(weak, QStringLiteral("7"));
        QCOMPARE(F().WeakFilter, 7);
        QCOMPARE(C().WeakFilter, 7);
        QCOMPARE(C().WeakFilterEdit, std::string("7"));
        QCOMPARE(Maker().Raw.Weak, 7);
        QCOMPARE(spl->text(), QStringLiteral("2"));
        QCOMPARE(C().TdaSPLminEdit, std::string("2"));
        QCOMPARE(F().TdaSPLminEditText, std::string("2"));
        QCOMPARE(Maker().Raw.SPLmin, 2);

        // The amplitude box typed by the user: both owners have it, and a weak filter then
        // leaves it alone.
        Type(spl, QStringLiteral("12"));
        QCOMPARE(C().TdaSPLminEdit, std::string("12"));
        QCOMPARE(F().TdaSPLminEditText, std::string("12"));
        Type(weak, QStringLiteral("9"));
        QCOMPARE(spl->text(), QStringLiteral("12"));
        QCOMPARE(C().TdaSPLminEdit, std::string("12"));
        QCOMPARE(F().TdaSPLminEditText, std::string("12"));
        QCOMPARE(Maker().Raw.Weak, 9);

        // Back to "0" by the raw filters' double-click, then a weak filter raises it again.
        QTest::mouseDClick(spl, Qt::LeftButton);
        QCOMPARE(F().TdaSPLminEditText, std::string("0"));
        Type(weak, QStringLiteral("3"));
        QCOMPARE(spl->text(), QStringLiteral("2"));
        QCOMPARE(C().TdaSPLminEdit, std::string("2"));

        // What is no number is "0" in both.
        Type(weak, QStringLiteral("x"));
        QCOMPARE(weak->text(), QStringLiteral("0"));
        QCOMPARE(F().WeakFilter, 0);
        QCOMPARE(C().WeakFilter, 0);
        QCOMPARE(Maker().Raw.Weak, 0);
    }
};

QTEST_MAIN(DetectorControlsTest)
#include "detector_controls_test.moc"
