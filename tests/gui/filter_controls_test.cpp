/*
 * Drives the filter controls with simulated keys and clicks, then checks both the widgets and the
 * session's filter set that they write into. Each test gets a fresh TF and temporary folder from
 * init, and cleanup destroys the TF before the folder. Controls are looked up by object name
 * anywhere under the TF, so one test can reach boxes on the Files, Navigation, Results and
 * control-panel pages alike. Band stepping needs a ZB1 file open, which OpenAZB1File supplies
 * before Ctrl+F is pressed.
 */
#include "gui/analysis/results_page.h"
#include "gui/display/control_panel.h"
#include "gui/display/filter_binding.h"
#include "gui/display/navigation_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/status_panel.h"

#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::test::TFixtureFile;

namespace {

// Looks a control up by object name anywhere under `w` and casts it to T; the result is null when
// no control has that name or it is not a T, and the callers dereference it assuming neither
// happened.
template <class T = QWidget> T* Control(TF& w, const char* name) {
    return qobject_cast<T*>(FindControl(&w, QString::fromLatin1(name)));
}

QLineEdit* Edit(TF& w, const char* name) {
    return Control<QLineEdit>(w, name);
}
QCheckBox* Box(TF& w, const char* name) {
    return Control<QCheckBox>(w, name);
}
// Reads the caption through ControlCaption on the untyped control, so it serves labels as well as
// boxes.
QString Caption(TF& w, const char* name) {
    return ControlCaption(FindControl(&w, QString::fromLatin1(name)));
}

// Types into a box as the user does: the old text selected, then key by key.
void Type(QLineEdit* e, const QString& text) {
    // Focus comes first so the keystrokes land in this box; selecting all makes the first key
    // replace the old text.
    e->setFocus();
    e->selectAll();
    // An empty text has no keys to type, so Delete removes the selection instead and leaves the
    // box empty.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, text);
}

} // namespace

class FilterControlsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TF> w_;
    std::unique_ptr<zebo::test::TTempDir> dir_;

    // The live filter set the controls write into, read after each action to see what the handlers
    // stored.
    zebo::TFilters& Filters() { return w_->session().Filters; }

    // Writes a small ZB1 fixture into the temp folder and opens it into slot 1 through the Files
    // page's command runner; a failed QVERIFY here returns only from this helper, not from the
    // calling test.
    void OpenAZB1File() {
        TFixtureFile f(zebo::ftZB1);
        f.Minute().Minute().End();
        const std::string path = dir_->File("a.ZB1");
        f.Write(path);
        // `path` is captured by reference, and the check below expects the command to have run by
        // the time RunFileCommand returns.
        w_->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenFileIntoSlot(s, ui, path, 1);
        });
        QVERIFY(w_->session().Fs[1].Open);
    }

private slots:
    // A fresh TF per test keeps one test's filter changes out of the next; waiting until the
    // window is active lets the simulated keys reach it.
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        w_ = std::make_unique<TF>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    // The TF is destroyed before the temp folder it may have opened files from.
    void cleanup() {
        w_.reset();
        dir_.reset();
    }

    // Checks which page each box sits on, and that every filter edit, walked by TFilterEdit index
    // from 0 to feCount, starts at the text FilterEditInitialText gives it.
    void boxesStartAtTheirInitialTextsOnTheirPages() {
        QVERIFY(w_->FilesPage->isAncestorOf(Edit(*w_, "MinKHzEdit")));
        QVERIFY(w_->FilesPage->isAncestorOf(Edit(*w_, "tAvSPLMaxEdit")));
        QVERIFY(w_->NavigationPage->isAncestorOf(Edit(*w_, "MinSlopeEdit")));
        QVERIFY(w_->NavigationPage->isAncestorOf(Edit(*w_, "ExactBandNEdit")));
        QVERIFY(w_->ControlPanel->isAncestorOf(Box(*w_, "IgnoreFilters")));
        QVERIFY(w_->FilesPage->isAncestorOf(Box(*w_, "IgnoreFiltersFiles")));
        QVERIFY(w_->ResultsPage->isAncestorOf(Box(*w_, "IgnoreFiltersAnalysis")));
        for (int i = 0; i < zebo::feCount; ++i) {
            const auto e = static_cast<zebo::TFilterEdit>(i);
            QCOMPARE(Edit(*w_, zebo::FilterEditName(e))->text(),
                     QString::fromLatin1(zebo::FilterEditInitialText(e)));
        }
        QCOMPARE(Box(*w_, "ExcludeNonWUTS")->text(),
                 QStringLiteral("show only trains with WUTS risk"));
        QCOMPARE(Box(*w_, "IgnoreFilters")->text(), QStringLiteral("ignore all filters (F4)"));
        QVERIFY(Box(*w_, "qHiBox")->isChecked());
        QVERIFY(!Box(*w_, "Sp1Box")->isEnabled()); // no encounter species yet
        QCOMPARE(Caption(*w_, "ExportClkFilterLbl"), QStringLiteral("No click filters"));
        QCOMPARE(Caption(*w_, "ExportTrnFilterLbl"),
                 QStringLiteral("No ZB3 file open: train filters do not apply"));
        QCOMPARE(Caption(*w_, "MarkedTrainLbl"), QStringLiteral("* marked trains included *"));
        // The click-limit label starts at 0; clicking it later moves it to 1024.
        QCOMPARE(Caption(*w_, "VirtualClickLimitLbl"), QStringLiteral("0"));
    }

    // Covers the edit handlers' three paths: a valid integer is stored, invalid or empty text
    // falls back to a default, and a double-click clears the filter.
    void typingChangesTheFilterSetAndItsDescription() {
        Type(Edit(*w_, "MinKHzEdit"), QStringLiteral("100"));
        Type(Edit(*w_, "MaxKHzEdit"), QStringLiteral("160"));
        QCOMPARE(Filters().MinKHz, 100);
        QCOMPARE(Filters().MaxKHz, 160);
        // The description is rebuilt after each edit; with 100 and 160 the frequency part reads
        // 100-160kHz.
        QCOMPARE(Caption(*w_, "ExportClkFilterLbl"),
                 QStringLiteral("Click filter:   Freq: 100-160kHz, "));

        // Text that is no integer goes back to the box's default, visibly.
        Type(Edit(*w_, "MaxKHzEdit"), QStringLiteral("x"));
        // 255 is this box's default, and it is written back into the box as well as into the
        // filter.
        QCOMPARE(Edit(*w_, "MaxKHzEdit")->text(), QStringLiteral("255"));
        QCOMPARE(Filters().MaxKHz, 255);
        // A train box keeps what was typed and uses its default.
        Type(Edit(*w_, "MaxNinEdit"), QString());
        // Unlike the click box, the train box text stays empty while MaxNin takes its default 999.
        QCOMPARE(Edit(*w_, "MaxNinEdit")->text(), QString());
        QCOMPARE(Filters().MaxNin, 999);
        // Double-click: no filter.
        QTest::mouseDClick(Edit(*w_, "MinKHzEdit"), Qt::LeftButton);
        // The double-click writes 0, and with no click limit left the description returns to No
        // click filters.
        QCOMPARE(Edit(*w_, "MinKHzEdit")->text(), QStringLiteral("0"));
        QCOMPARE(Filters().MinKHz, 0);
        QCOMPARE(Caption(*w_, "ExportClkFilterLbl"), QStringLiteral("No click filters"));
        // A development box on its page.
        Type(Edit(*w_, "MinBWEdit"), QStringLiteral("3"));
        QCOMPARE(Filters().MinBW, 3);
    }

    void classBoxesShowWhatTheHandlersDid() {
        // An encounter species box leaves the train detector's species classes.
        QTest::mouseClick(Box(*w_, "SpUnclassedBox"), Qt::LeftButton);
        // Clicking the encounter species box turns EncSpInUse on and unticks NBHFchk while
        // AllQClass stays ticked.
        QVERIFY(Filters().EncSpInUse);
        QVERIFY(!Box(*w_, "NBHFchk")->isChecked());
        QVERIFY(Box(*w_, "AllQClass")->isChecked());
        QCOMPARE(Box(*w_, "SpUnclassedBox")->text(), QStringLiteral("unclassed"));

        // The three "ignore all filters" boxes are one; the class boxes rest meanwhile.
        QTest::mouseClick(Box(*w_, "IgnoreFiltersFiles"), Qt::LeftButton);
        // One click on the Files page copy sets the shared flag and ticks the other two copies.
        QVERIFY(Filters().Box(zebo::fbIgnoreFilters));
        QVERIFY(Box(*w_, "IgnoreFilters")->isChecked());
        QVERIFY(Box(*w_, "IgnoreFiltersAnalysis")->isChecked());
        // While filters are ignored the class boxes such as qHiBox are disabled; unticking
        // re-enables them.
        QVERIFY(!Box(*w_, "qHiBox")->isEnabled());
        QCOMPARE(Box(*w_, "IgnoreFilters")->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(Box(*w_, "IgnoreFiltersAnalysis")->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
        QTest::mouseClick(Box(*w_, "IgnoreFilters"), Qt::LeftButton);
        QVERIFY(!Box(*w_, "IgnoreFiltersFiles")->isChecked());
        QVERIFY(Box(*w_, "qHiBox")->isEnabled());
        // Ticked ignore boxes are drawn in red, and unticked they return to the colour (40, 90,
        // 0).
        QCOMPARE(Box(*w_, "IgnoreFilters")->palette().color(QPalette::WindowText),
                 QColor(40, 90, 0));

        // Mark boxes exclude each other; the label follows and toggles.
        QTest::mouseClick(Box(*w_, "OnlyMarked"), Qt::LeftButton);
        QCOMPARE(Caption(*w_, "MarkedTrainLbl"), QStringLiteral("* ONLY marked trains shown *"));
        // Clicking the label flips Only to Exclude: ExcludeMarked ticks, OnlyMarked unticks, and
        // the caption follows.
        QTest::mouseClick(Control(*w_, "MarkedTrainLbl"), Qt::LeftButton);
        QVERIFY(Box(*w_, "ExcludeMarked")->isChecked());
        QVERIFY(!Box(*w_, "OnlyMarked")->isChecked());
        QCOMPARE(Caption(*w_, "MarkedTrainLbl"), QStringLiteral("* marked trains excluded *"));

        // The click sets the minute click limit from 0 to 1024 in both the caption and the filter
        // set.
        QTest::mouseClick(Control(*w_, "VirtualClickLimitLbl"), Qt::LeftButton);
        QCOMPARE(Caption(*w_, "VirtualClickLimitLbl"), QStringLiteral("1024"));
        QCOMPARE(Filters().MinuteClickLimit, 1024);
    }

    // Band stepping writes frequency bands into the kHz boxes itself; those writes and ShowFilters
    // refreshes must not count as user edits, while a real edit, STOP or Esc ends the stepping.
    void programmaticWritesDoNotEndBandStepping() {
        OpenAZB1File();
        QLineEdit* minKHz = Edit(*w_, "MinKHzEdit");
        QLineEdit* maxKHz = Edit(*w_, "MaxKHzEdit");
        // A user value set before stepping, checked later to survive STOP.
        Type(Edit(*w_, "MinNinEdit"), QStringLiteral("7"));
        QTest::keyClick(w_.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Filters().FilterBandStepping);
        // The first band is 20-40kHz, and BigLbl names it along with the keys for the next step.
        QCOMPARE(minKHz->text(), QStringLiteral("20"));
        QCOMPARE(maxKHz->text(), QStringLiteral("40"));
        QVERIFY(w_->BigLbl->text().endsWith(
            QStringLiteral("20-40kHz   Ctrl F for next band, Esc or Stop exits")));

        // Text the program writes into a box is no change of the user's.
        minKHz->setText(QStringLiteral("33"));
        // ShowFilters rewrites the boxes from the filter set, replacing the 33 with 20 without
        // ending the stepping.
        w_->FilterBinder->ShowFilters();
        QVERIFY(Filters().FilterBandStepping);
        QCOMPARE(minKHz->text(), QStringLiteral("20"));
        QTest::keyClick(w_.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Filters().FilterBandStepping);
        // The next Ctrl+F moves up by the band width of 20: from 20-40 to 40-60kHz.
        QCOMPARE(minKHz->text(), QStringLiteral("40"));
        QCOMPARE(Filters().MaxKHz, 60);

        // STOP restores the filters in force before the stepping.
        QTest::mouseClick(w_->StatusPanel().StopShowBtn, Qt::LeftButton);
        QVERIFY(!Filters().FilterBandStepping);
        // STOP puts back 0 and 255 while keeping the 7 the user typed before stepping.
        QCOMPARE(minKHz->text(), QStringLiteral("0"));
        QCOMPARE(maxKHz->text(), QStringLiteral("255"));
        QCOMPARE(Edit(*w_, "MinNinEdit")->text(), QStringLiteral("7"));
        // BigLbl names the Y quantity again.
        QCOMPARE(w_->BigLbl->text(), QStringLiteral("kHz                 "));

        // The user's own change ends the stepping, and then applies.
        QTest::keyClick(w_.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Filters().FilterBandStepping);
        // Typing into a box the stepping does not touch ends the stepping, restores the kHz boxes,
        // and then stores 500.
        Type(Edit(*w_, "MaxPRFedit"), QStringLiteral("500"));
        QVERIFY(!Filters().FilterBandStepping);
        QCOMPARE(minKHz->text(), QStringLiteral("0"));
        QCOMPARE(Filters().MaxPRF, 500);
        // Esc ends it too.
        QTest::keyClick(w_.get(), Qt::Key_F, Qt::ControlModifier);
        // Esc goes to the TF itself, not to a box.
        QTest::keyClick(w_.get(), Qt::Key_Escape);
        QVERIFY(!Filters().FilterBandStepping);
        QCOMPARE(maxKHz->text(), QStringLiteral("255"));
    }

    // AdminChange ticks the four class boxes as if they were clicked, updating the filter set and
    // the boxes alike; a second call unticks DoubtfulBox but leaves SonarBox ticked.
    void administratorModeTicksCountAsClicks() {
        w_->AdminChange();
        for (zebo::TFilterBox b :
             {zebo::fbDoubtfulBox, zebo::fbVdoubtfulBox, zebo::fbSonarBox, zebo::fbUnclassedBox}) {
            // The box name is the failure message, so a failure names the box.
            QVERIFY2(Filters().Box(b), zebo::FilterBoxName(b));
            QVERIFY(Box(*w_, zebo::FilterBoxName(b))->isChecked());
        }
        w_->AdminChange();
        QVERIFY(!Filters().Box(zebo::fbDoubtfulBox));
        QVERIFY(!Box(*w_, "DoubtfulBox")->isChecked());
        QVERIFY(Filters().Box(zebo::fbSonarBox)); // left as it was
    }
};

QTEST_MAIN(FilterControlsTest)
#include "filter_controls_test.moc"
