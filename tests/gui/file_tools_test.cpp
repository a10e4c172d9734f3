/*
 * Drives the file tools of the GUI against a ZB1 fixture written afresh into a temporary folder
 * for each test. init writes the file and shows the window at a fixed size. OpenFile puts the
 * fixture into slot 1 through the page's own file command. Each test then clicks a control and
 * checks what the widgets show, the session's slot and the bytes written back into the fixture.
 */
#include "dialog_script.h"

#include "gui/analysis/results_page.h"
#include "gui/display/view_plus_page.h"
#include "gui/filetools/file_tools_panel.h"
#include "gui/sdcard/upload_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"

#include "core/session/session.h"
#include "core/shell/big_endian.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::TDialogScript;

namespace {

// Ten ON minutes of a ZB1 file from minute 60,000,000, a click in each, in time order.
void WriteZB1(const std::string& path) {
    // Only Time changes from click to click, running 1000 to 1009, so a check of time order finds
    // them in sequence.
    zebo::test::TFixtureFile f(zebo::ftZB1);
    f.FirstMinute(60'000'000);
    for (uint32_t m = 0; m < 10; ++m) {
        zebo::TMinuteRec rec;
        rec.AngleN = 64;
        f.Minute(rec);
        zebo::TZB1Click c;
        c.Time = 1000 + m;
        c.Ncyc = 5;
        c.avF = 130;
        c.MaxPk = 50;
        f.Click(c);
    }
    f.End().Write(path);
}

// Copies n bytes starting at offset at, then cuts the text at the first NUL; with no NUL, find
// gives npos and all n bytes are kept. The caller must keep at + n within bytes.
std::string HeaderText(const std::vector<uint8_t>& bytes, size_t at, size_t n) {
    std::string t(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    return t.substr(0, t.find('\0'));
}

} // namespace

class FileToolsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zebo::test::TTempDir> dir_;
    std::unique_ptr<TF> w_;
    // Full path of the fixture, written by init and read back byte by byte after a tool writes to
    // it.
    std::string zb1_;

    // Opens the fixture through OpenChosenFiles, the same command the page runs, and fails the
    // test unless slot 1 then holds it; each test that needs an open file calls this before
    // showing its page.
    void OpenFile() {
        w_->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenChosenFiles(s, ui, {zb1_});
        });
        QVERIFY(w_->session().Fs[1].Open);
    }

private slots:
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        zb1_ = dir_->File("site.ZB1");
        WriteZB1(zb1_);
        w_ = std::make_unique<TF>();
        w_->setWindowState(Qt::WindowNoState);
        w_->setGeometry(0, 0, 1366, 700);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanup() {
        // The window is destroyed before the temporary folder that holds the file it opened.
        w_.reset();
        dir_.reset();
    }

    // The position boxes of the Read SD page read out what they hold at each change.
    void positionBoxesShowDecimalDegreesOrWhyNot() {
        TUploadPage& p = *w_->UploadPage;
        w_->ShowPage(&p);
        struct TCase {
            QLineEdit* Edit;
            QLabel *Value, *Error;
            const char *Text, *Decimal, *Why;
        };
        const TCase cases[] = {
            {p.LatEdit, p.LatDecDegLbl, p.LatErrorLbl, "50 30 00N", "50.50000", ""},
            {p.LatEdit, p.LatDecDegLbl, p.LatErrorLbl, "50.5E", "", "Lat cannot be E"},
            {p.LongEdit, p.LongDecDegLbl, p.LongErrorLbl, "12.5W", "-12.50000", ""},
            {p.LongEdit, p.LongDecDegLbl, p.LongErrorLbl, "181", "", "Deg too big"},
        };
        // Each case starts from an empty box, so the typed text is the whole entry. A good entry
        // shows decimal degrees with no error, and a bad one shows only the reason: 50 30 00N is
        // 50 degrees 30 minutes, so 50.50000, and 12.5W becomes -12.50000.
        for (const TCase& c : cases) {
            c.Edit->clear();
            QTest::keyClicks(c.Edit, QString::fromLatin1(c.Text));
            QCOMPARE(c.Value->text(), QString::fromLatin1(c.Decimal));
            QCOMPARE(c.Error->text(), QString::fromLatin1(c.Why));
        }
    }

    // File 1's boxes go into the header of the open file; the endpoints are saved and deleted.
    void headerToolsWriteTheOpenFile() {
        OpenFile();
        TFilesPage& p = *w_->FilesPage;
        w_->ShowPage(&p);
        TFileToolsPanel& t = *p.FileTools;
        QVERIFY(t.SaveTextBtn->isEnabled());
        p.Slot[1].LocationEdit->setText(QStringLiteral("Cove of the forty characters long name"));
        p.Slot[1].GMTEdit->setText(QStringLiteral("+10"));
        QTest::mouseClick(t.SaveTextBtn, Qt::LeftButton);
        // The caption reads SAVING straight after the click, and QTRY then waits for it to return
        // to its usual text, which marks the end of the save.
        QCOMPARE(t.SaveTextBtn->text(), QStringLiteral(">>> SAVING >>> "));
        QTRY_COMPARE(t.SaveTextBtn->text(), QStringLiteral("Save file 1 text to all"));
        const std::vector<uint8_t> bytes = zebo::test::ReadBytes(zb1_);
        // Only 31 characters of the location reach the header at offset 33, so "Cove of the forty
        // characters long name" is cut to "Cove of the forty characters lo".
        QCOMPARE(HeaderText(bytes, 33, 31), std::string("Cove of the forty characters lo"));
        QCOMPARE(HeaderText(bytes, 280, 3), std::string("+10"));

        // No time selection: saving endpoints says so.
        TDialogScript script;
        // Started before the click so that the message the click raises is caught, and stopped
        // before the list is compared.
        script.Start();
        QTest::mouseClick(t.SaveEndpointsLbl, Qt::LeftButton);
        QTRY_VERIFY(!script.TimedMessages().isEmpty());
        script.Stop();
        QCOMPARE(script.TimedMessages(),
                 QStringList{QStringLiteral("No time selection exists at present")});
    }

    // The check of time order lists its result and shows the Results.
    void verifyReportsInTheResults() {
        OpenFile();
        w_->ShowPage(w_->FilesPage);
        QTest::mouseClick(w_->FilesPage->FileTools->VerifyBtn, Qt::LeftButton);
        QCOMPARE(w_->MenuPageControl().currentWidget(), static_cast<QWidget*>(w_->ResultsPage));
        const auto& lines = w_->session().DataMemo().Lines();
        QVERIFY(!lines.empty());
        // The fixture's clicks rise in time, so the last result line must report them in sequence;
        // if it does not, that line is printed.
        QVERIFY2(lines.back().find("Times are in sequence.") != std::string::npos,
                 lines.back().c_str());
    }

    // "Add m to start" moves the open file: its first logged minute in the header and the slot.
    void addingMinutesMovesTheFile() {
        OpenFile();
        TViewPlusPage& p = *w_->ViewPlusPage;
        w_->ShowPage(&p);
        TFileSetPanel& f = *p.FileSet;
        QVERIFY(f.AddMinsToStartBtn->isEnabled());
        f.MinsToAddToStartEdit->setText(QStringLiteral("5"));
        QTest::mouseClick(f.AddMinsToStartBtn, Qt::LeftButton);
        // Adding 5 moves the first logged minute from 60,000,000 to 60,000,005. The change shows
        // both in the session's slot and in the file, where the test reads it as a big-endian
        // 32-bit value at offset 256.
        QCOMPARE(w_->session().Fs[1].FirstLoggedMin, int64_t{60'000'005});
        QCOMPARE(zebo::BE32(zebo::test::ReadBytes(zb1_).data() + 256), 60'000'005U);
    }
};

QTEST_MAIN(FileToolsTest)
#include "file_tools_test.moc"
