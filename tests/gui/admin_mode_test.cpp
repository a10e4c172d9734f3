/*
 * Checks administrator mode, which the main window TF switches on and off when Ctrl+Q, Ctrl+X and
 * Ctrl+V come in that order. A probe page, added the way other pages are, carries the controls the
 * mode changes under the object names the window looks up through FindControl. It also records
 * each AdminChanged call. Before each test, init makes a new window and switches the mode twice,
 * so the probe's controls take their user state. It then clears the recorded calls and waits until
 * the window is active, so key clicks reach it. The tests cover key order, the need for Ctrl, keys
 * passed up from a focused control, key preview turned off, and cut and paste in text boxes.
 */
#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"
#include "gui/shell/page.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QtTest>

using namespace zebo::gui;

namespace {

// A page as later parts add them: controls that administrator mode changes, and a hook.
class TAdminProbePage : public TPage {
public:
    // The object names are the ones the window's administrator switch looks up, so these controls
    // stand in for real ones.
    explicit TAdminProbePage(TF& w) : TPage(w, "AdminProbePage", QStringLiteral("probe")) {
        auto* v = new QVBoxLayout(this);
        for (const char* name : {"DoubtfulBox", "SonarBox", "ReportTDAinResults"})
            v->addWidget(NewCheckBox(this, name, QString::fromLatin1(name)));
        auto* memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("AnalysisMemo"));
        v->addWidget(memo);
        v->addWidget(NewButton(this, "BatchProcessZB2Btn", QStringLiteral("batch")));
        v->addWidget(NewButton(this, "ChangeFEEPROMBtn", QStringLiteral("eeprom")));
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("BlockingPanel"));
        v->addWidget(panel);
        Edit = NewEdit(this, "ProbeEdit", QStringLiteral("cut me"));
        v->addWidget(Edit);
    }
    // Records each switch in order: true on entering the mode, false on leaving it.
    void AdminChanged(bool on) override { Calls.push_back(on); }
    std::vector<bool> Calls;
    QLineEdit* Edit;
};

// The named control must exist and be a QCheckBox, since the cast result is used directly.
bool Checked(TF& w, const char* name) {
    return qobject_cast<QCheckBox*>(FindControl(&w, QString::fromLatin1(name)))->isChecked();
}
QWidget* Control(TF& w, const char* name) {
    return FindControl(&w, QString::fromLatin1(name));
}

} // namespace

class AdminModeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TF> w_;
    TAdminProbePage* page_ = nullptr;

    // One key click with Ctrl held, sent to the given widget.
    void ctrl(QWidget* target, Qt::Key key) { QTest::keyClick(target, key, Qt::ControlModifier); }

private slots:
    void init() {
        w_ = std::make_unique<TF>();
        page_ = new TAdminProbePage(*w_);
        w_->AddPage(page_);
        w_->AdminChange(); // on, then off: the probe's controls take the user state
        w_->AdminChange();
        // Clearing the calls means each test sees only the switches it caused itself.
        page_->Calls.clear();
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    void cleanup() { w_.reset(); }

    void userStateAfterStartUp() {
        QVERIFY(!w_->session().AdminMode);
        QVERIFY(!Checked(*w_, "DoubtfulBox"));
        QVERIFY(Checked(*w_, "ReportTDAinResults"));
        QVERIFY(Control(*w_, "AnalysisMemo")->isHidden());
        QVERIFY(!Control(*w_, "BatchProcessZB2Btn")->isEnabled());
        QVERIFY(Control(*w_, "ChangeFEEPROMBtn")->isHidden());
        QVERIFY(!Control(*w_, "BlockingPanel")->isHidden());
        // The blocking panel is 780 wide in user state and 10 wide in administrator mode.
        QCOMPARE(Control(*w_, "BlockingPanel")->width(), 780);
    }

    void ctrlQXVSwitchesTheModeOnAndOff() {
        // Q and X alone leave the mode off; V completes the sequence.
        ctrl(w_.get(), Qt::Key_Q);
        ctrl(w_.get(), Qt::Key_X);
        QVERIFY(!w_->session().AdminMode);
        ctrl(w_.get(), Qt::Key_V);
        QVERIFY(w_->session().AdminMode);
        QCOMPARE(page_->Calls, std::vector<bool>{true});
        QVERIFY(Checked(*w_, "DoubtfulBox"));
        QVERIFY(Checked(*w_, "SonarBox"));
        QVERIFY(!Control(*w_, "AnalysisMemo")->isHidden());
        QVERIFY(Control(*w_, "BatchProcessZB2Btn")->isEnabled());
        QVERIFY(!Control(*w_, "ChangeFEEPROMBtn")->isHidden());
        QVERIFY(Control(*w_, "ChangeFEEPROMBtn")->isEnabled());
        QVERIFY(Control(*w_, "BlockingPanel")->isHidden());
        QCOMPARE(Control(*w_, "BlockingPanel")->width(), 10);

        // The same sequence again switches the mode off.
        for (Qt::Key k : {Qt::Key_Q, Qt::Key_X, Qt::Key_V}) ctrl(w_.get(), k);
        QVERIFY(!w_->session().AdminMode);
        QCOMPARE(page_->Calls, (std::vector<bool>{true, false}));
        QVERIFY(!Checked(*w_, "DoubtfulBox"));
        QVERIFY(Checked(*w_, "SonarBox")); // leaving the mode leaves these two as they are
        QVERIFY(Checked(*w_, "ReportTDAinResults"));
        QVERIFY(Control(*w_, "AnalysisMemo")->isHidden());
    }

    // Plain letters, then Ctrl letters in the wrong order (Q, V, X), must not switch the mode.
    void keysWithoutCtrlOrOutOfOrderDoNothing() {
        QTest::keyClick(w_.get(), Qt::Key_Q);
        QTest::keyClick(w_.get(), Qt::Key_X);
        QTest::keyClick(w_.get(), Qt::Key_V);
        for (Qt::Key k : {Qt::Key_Q, Qt::Key_V, Qt::Key_X}) ctrl(w_.get(), k);
        QVERIFY(!w_->session().AdminMode);
        // Holding Ctrl down between the letters is no interruption.
        ctrl(w_.get(), Qt::Key_Q);
        QTest::keyPress(w_.get(), Qt::Key_Control, Qt::ControlModifier);
        ctrl(w_.get(), Qt::Key_X);
        ctrl(w_.get(), Qt::Key_V);
        QVERIFY(w_->session().AdminMode);
    }

    void keysPassingUpToTheWindowCountOnce() {
        // A focused button takes none of these keys: each travels up through the page to the
        // window, and must still count as one press.
        w_->ShowPage(page_);
        auto* button = qobject_cast<QPushButton*>(Control(*w_, "BatchProcessZB2Btn"));
        // The button is disabled in user state, and a disabled widget cannot take focus.
        button->setEnabled(true);
        button->setFocus();
        // Focus arrives through the event loop, so this polls until the button has it.
        QTRY_VERIFY(button->hasFocus());
        for (Qt::Key k : {Qt::Key_Q, Qt::Key_X, Qt::Key_V}) ctrl(button, k);
        QVERIFY(w_->session().AdminMode);

        // While a long job has turned key preview off, keys stay with the controls.
        w_->session().KeyPreview = false;
        for (Qt::Key k : {Qt::Key_Q, Qt::Key_X, Qt::Key_V}) ctrl(button, k);
        QVERIFY(w_->session().AdminMode);
        // Once key preview is back on, the next sequence switches the mode off, which shows that
        // counting resumed.
        w_->session().KeyPreview = true;
        for (Qt::Key k : {Qt::Key_Q, Qt::Key_X, Qt::Key_V}) ctrl(button, k);
        QVERIFY(!w_->session().AdminMode);
    }

    void textBoxesKeepTheirCutAndPaste() {
        // Ctrl+X and Ctrl+V go to a focused text box, and the window still counts them once.
        w_->ShowPage(page_);
        page_->Edit->setFocus();
        QTRY_VERIFY(page_->Edit->hasFocus());
        page_->Edit->selectAll();
        ctrl(page_->Edit, Qt::Key_Q);
        ctrl(page_->Edit, Qt::Key_X);
        // The text box handled Ctrl+X itself, and then Ctrl+V pasted back the same text.
        QCOMPARE(page_->Edit->text(), QString()); // cut
        ctrl(page_->Edit, Qt::Key_V);
        QCOMPARE(page_->Edit->text(), QStringLiteral("cut me")); // pasted
        QVERIFY(w_->session().AdminMode);
        // One recorded call shows the window counted each key only once while the text box also
        // acted on it.
        QCOMPARE(page_->Calls, std::vector<bool>{true});
    }
};

QTEST_MAIN(AdminModeTest)
#include "admin_mode_test.moc"
