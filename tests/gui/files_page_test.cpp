/*
 * Tests the Files page and the display's file menu against a ZB1 file and a ZB3 file, written
 * before each test into a temporary folder under one stem so that opening the ZB3 file as a set
 * also finds its ZB1. ChooseFiles answers the next open dialog and notes what that dialog showed
 * in a TDialogSeen. Text and Control look up controls by object name. Each test builds its own
 * window and opens files through a button or directly through RunFileCommand. It then checks
 * labels, captions, check boxes, the session's slots and the window titles.
 */
#include "gui_test_support.h"

#include "gui/display/display_area.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/timed_message.h"

#include "core/display/navigation.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::WhenModal;
using zebo::test::TFixtureFile;

namespace {

// What the open dialog showed when it came up.
struct TDialogSeen {
    QString Title;
    QStringList Filters;
    QString StartName;
    // True only when the dialog lets more than one existing file be chosen.
    bool Multiple = false;
};

// Chooses `paths` (all in one folder) in the open dialog that the code under test shows;
// `then` runs before the choice is accepted (to wait for what comes next).
void ChooseFiles(
    const QStringList& paths, TDialogSeen* seen, std::function<void()> then = [] {}) {
    // Every test calls this before the click that brings the dialog up.
    WhenModal([=](QWidget* modal) {
        auto* d = qobject_cast<QFileDialog*>(modal);
        QVERIFY(d);
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        seen->Title = d->windowTitle();
        seen->Filters = d->nameFilters();
        seen->StartName = name->text();
        seen->Multiple = d->fileMode() == QFileDialog::ExistingFiles;
        // then runs while the dialog is still up, so anything it sets up, such as a handler for a
        // message raised by opening, is in place before the choice is accepted.
        then();
        // No paths means Cancel, which the refused-file test uses to show that a cancelled dialog
        // changes nothing.
        if (paths.isEmpty()) {
            d->reject();
            return;
        }
        d->setDirectory(QFileInfo(paths.front()).absolutePath());
        QStringList names;
        // With more than one file, the name box takes each name in quotes, joined by spaces, as in
        // "deploy.ZB1" "deploy.ZB3"; a single file goes in bare.
        for (const QString& p : paths) names << QLatin1Char('"') + QFileInfo(p).fileName() + '"';
        name->setText(paths.size() == 1 ? QFileInfo(paths.front()).fileName()
                                        : names.join(QLatin1Char(' ')));
        static_cast<QDialog*>(d)->accept(); // QFileDialog::accept, which checks the names
    });
}

QString Text(TF& w, const char* name) {
    QWidget* c = FindControl(&w, QString::fromLatin1(name));
    // A memo gives its whole text and any other control gives its caption. A name with no control
    // gives a marker text, so the comparison fails and shows the name instead of dereferencing
    // null.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(c)) return memo->toPlainText();
    return c ? ControlCaption(c) : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

template <class T> T* Control(TF& w, const char* name) {
    // Gives null when no control has the name or the control is not a T.
    return qobject_cast<T*>(FindControl(&w, QString::fromLatin1(name)));
}

} // namespace

class FilesPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zebo::test::TTempDir> dir_;
    // Full paths of the two fixtures, set by WriteFileSet.
    QString zb1_, zb3_;

    // A ZB1 file of three minutes from Zebo 1001, with notes in ISO 8859-1, and a ZB3 file
    // of two minutes beside it.
    void WriteFileSet(const std::string& stem) {
        // The ZB1 file has Zebo number 1001, notes and a location in its header, and three minutes
        // with one click each.
        TFixtureFile zb1(zebo::ftZB1);
        zb1.ZeboNumber(1001);
        zb1.Header().SetNotesText("Bucht \xe9tang");
        zb1.Header().SetLocationText("Kiel Bight");
        for (int m = 0; m < 3; ++m) zb1.Minute().Click(zebo::TZB1Click{1000, 10, 2, 130, 120, 80});
        zb1.End().Write(dir_->File(stem + ".ZB1"));
        TFixtureFile zb3(zebo::ftZB3);
        zb3.ZeboNumber(1002);
        // The ZB3 file has Zebo number 1002 and two minutes with no clicks.
        zb3.Minute().Minute().End().Write(dir_->File(stem + ".ZB3"));
        zb1_ = QString::fromStdString(dir_->File(stem + ".ZB1"));
        zb3_ = QString::fromStdString(dir_->File(stem + ".ZB3"));
    }

    // Gives null when the window is never exposed, and each test turns that into a failure with
    // QVERIFY.
    std::unique_ptr<TF> Window(const QStringList& args = {}) {
        auto w = std::make_unique<TF>(args);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
        return w;
    }

private slots:
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        WriteFileSet("deploy");
    }
    void cleanup() { dir_.reset(); }

    void openedFilesShowTheirLabelsAndLists() {
        // Started with a file named on the command line: the dialog offers it.
        auto w = Window({zb1_});
        QVERIFY(w);
        QCOMPARE(Text(*w, "File1Lbl"), QStringLiteral("(File 1 - vacant)"));
        QCOMPARE(Text(*w, "OpenBtn"), QStringLiteral("Open up to 3 unrelated files"));
        TDialogSeen seen;
        // Both files are chosen at once and go into slots 1 and 2 in the order given.
        ChooseFiles({zb1_, zb3_}, &seen);
        QTest::mouseClick(w->FilesPage->OpenBtn, Qt::LeftButton);

        QCOMPARE(seen.Title, QStringLiteral("Open Zebo data file"));
        QVERIFY(seen.Multiple);
        QCOMPARE(seen.StartName, QStringLiteral("deploy.ZB1"));
        QVERIFY(seen.Filters.join(' ').contains(QStringLiteral("*.ZB3")));

        auto& s = w->session();
        QVERIFY(s.Fs[1].Open);
        QVERIFY(s.Fs[2].Open);
        QCOMPARE(Text(*w, "File1Lbl"), QStringLiteral("deploy.ZB1"));
        QCOMPARE(Text(*w, "File2Lbl"), QStringLiteral("deploy.ZB3"));
        QCOMPARE(Text(*w, "File3Lbl"), QStringLiteral("(File 3 - vacant)"));
        QCOMPARE(Text(*w, "Zebo1IDLbl"), QStringLiteral("Zebo 1001"));
        QCOMPARE(Text(*w, "Zebo2IDLbl"), QStringLiteral("Zebo 1002"));
        QCOMPARE(Text(*w, "Zebo3IDLbl"), QString());
        QCOMPARE(Text(*w, "Location1Edit").trimmed(), QStringLiteral("Kiel Bight"));
        QCOMPARE(Text(*w, "Notes1Edit").trimmed(),
                 QStringLiteral("Bucht \u00e9tang")); // ISO 8859-1
        QCOMPARE(Text(*w, "Date1Lbl"), QStringLiteral("Start 27/1/2014 16:00"));
        QCOMPARE(Text(*w, "File1EndTimeLbl"), QStringLiteral("End  27/1/2014 16:02"));
        QCOMPARE(Text(*w, "Duration1Lbl"), QStringLiteral("3m/3m"));
        QCOMPARE(Text(*w, "RangeLbl"), QStringLiteral("Range 3m (full range)"));
        QCOMPARE(Text(*w, "StartSharedTimeLbl"), QStringLiteral("From: 27/1/2014 16:00"));
        // The test expects the caption to drop from up to 3 files to 1 once two slots are filled.
        QCOMPARE(Text(*w, "OpenBtn"), QStringLiteral("Open 1 file"));
        QVERIFY(w->FilesPage->CloseAllFilesBtn->isEnabled());
        QVERIFY(w->FilesPage->OpenFileBtn->isEnabled());
        // A skip box is enabled only for a filled slot: slot 2 holds the ZB3 file and slot 3 is
        // empty.
        QVERIFY(Control<QCheckBox>(*w, "SkipOn2")->isEnabled());
        QVERIFY(!Control<QCheckBox>(*w, "SkipOn3")->isEnabled());
        // Captions name the program without ".exe".
        QCOMPARE(w->windowTitle(), QStringLiteral("Zebo file  deploy.ZB3"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("ZEBO  deploy.ZB1"));
        QCOMPARE(w->MenuPageControl().currentWidget(), static_cast<QWidget*>(w->FilesPage));

        // The data lists show the general list, then the one MetaGroup picks.
        QCOMPARE(Text(*w, "File1DataMemo").section('\n', 0, 1), QStringLiteral("File 1\n") + zb1_);
        // Button 4 switches each filled slot's list to one starting with the software version,
        // while the empty slot stays empty; button 1 gives the warnings list.
        QTest::mouseClick(w->FilesPage->MetaGroup->button(4), Qt::LeftButton);
        QVERIFY(Text(*w, "File1DataMemo").startsWith(QStringLiteral("PICSoftwareVersion\t:  ")));
        QVERIFY(Text(*w, "File2DataMemo").startsWith(QStringLiteral("PICSoftwareVersion\t:  ")));
        QCOMPARE(Text(*w, "File3DataMemo"), QString());
        QTest::mouseClick(w->FilesPage->MetaGroup->button(1), Qt::LeftButton);
        QCOMPARE(Text(*w, "File2DataMemo"), QStringLiteral("deploy.ZB3:     No warnings"));
    }

    void aFileSetOpensIntoSlotsOneAndTwo() {
        auto w = Window();
        QVERIFY(w);
        TDialogSeen seen;
        // Choosing only the ZB3 file fills both slots: the ZB1 file with the same stem goes to
        // slot 1 and the ZB3 file to slot 2.
        ChooseFiles({zb3_}, &seen);
        QTest::mouseClick(w->FilesPage->OpenFileSetBtn, Qt::LeftButton);
        QCOMPARE(seen.Title, QStringLiteral("Open Zebo data file pair"));
        QVERIFY(!seen.Multiple);

        auto& s = w->session();
        QCOMPARE(Text(*w, "File1Lbl"), QStringLiteral("deploy.ZB1"));
        QCOMPARE(Text(*w, "File2Lbl"), QStringLiteral("deploy.ZB3"));
        QCOMPARE(s.OpenFileCount, 2);
        // The ZB3 file is the seek file.
        auto* skip1 = Control<QCheckBox>(*w, "SkipOn1");
        auto* skip2 = Control<QCheckBox>(*w, "SkipOn2");
        // Opening the set checks the ZB3 file's box and makes slot 2 the seek file.
        QVERIFY(skip2->isChecked());
        QCOMPARE(skip2->text(), QStringLiteral("Skip on deploy.ZB3"));
        QCOMPARE(s.SeekFile, 2);
        // The seek boxes exclude each other.
        const QPoint box(6, skip1->height() / 2); // an unchecked box has no caption
        // Checking box 1 unchecks box 2 and moves the seek file to 1. Clicking it again leaves no
        // box checked and the seek file at 0.
        QTest::mouseClick(skip1, Qt::LeftButton, {}, box);
        QVERIFY(skip1->isChecked());
        QVERIFY(!skip2->isChecked());
        QCOMPARE(s.SeekFile, 1);
        QTest::mouseClick(skip1, Qt::LeftButton, {}, box);
        QCOMPARE(s.SeekFile, 0);
        QVERIFY(!skip1->isChecked());

        // "Open files" is the same command.
        ChooseFiles({zb1_}, &seen);
        QTest::mouseClick(w->FilesPage->OpenFileBtn, Qt::LeftButton);
        QCOMPARE(seen.Title, QStringLiteral("Open Zebo data file pair"));
        QCOMPARE(Text(*w, "File2Lbl"), QStringLiteral("deploy.ZB3"));
        QVERIFY(Control<QCheckBox>(*w, "SkipOn2")->isChecked());
    }

    void aRefusedFileLeavesTheLabelsVacant() {
        const std::string small = dir_->File("small.ZB1");
        // 389 bytes, each 1, which the code under test refuses as too small; its message quotes
        // that size.
        zebo::test::WriteBytes(small, std::vector<uint8_t>(389, 1));
        auto w = Window();
        QVERIFY(w);
        TTM& tm = w->TimedMessageWindow();
        QString told;
        TDialogSeen seen;
        // The inner handler is set while the open dialog is still up, so it catches the timed
        // message raised by the open. It lets other modals pass, and reads and closes the message
        // so that the click can return.
        ChooseFiles({QString::fromStdString(small)}, &seen, [&] {
            WhenModal([&](QWidget* m) {
                if (m != &tm) return;
                told = tm.MessageLbl->text();
                QTest::mouseClick(tm.CloseTimedMessageBtn, Qt::LeftButton);
            });
        });
        QTest::mouseClick(w->FilesPage->OpenBtn, Qt::LeftButton);
        QCOMPARE(told, QString::fromStdString(small) +
                           QStringLiteral(" is too small to hold any data (389)"));
        // Nothing of the refused file stays: slot 1 is closed, its labels and list are empty, the
        // open button shows its vacant caption and Close all is disabled.
        QVERIFY(!w->session().Fs[1].Open);
        QCOMPARE(Text(*w, "File1Lbl"), QStringLiteral("(File 1 - vacant)"));
        QCOMPARE(Text(*w, "Zebo1IDLbl"), QString());
        QCOMPARE(Text(*w, "File1DataMemo"), QString());
        QCOMPARE(Text(*w, "OpenBtn"), QStringLiteral("Open up to 3 unrelated files"));
        QVERIFY(!w->FilesPage->CloseAllFilesBtn->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("ZEBO  2.048   no files Open"));
        // The name the desktop shows beside the title keeps no refused file either.
        QVERIFY2(!QGuiApplication::applicationDisplayName().contains(QStringLiteral("small")),
                 qPrintable(QGuiApplication::applicationDisplayName()));

        // A cancelled dialog changes nothing.
        ChooseFiles({}, &seen);
        QTest::mouseClick(w->FilesPage->OpenBtn, Qt::LeftButton);
        QCOMPARE(w->session().OpenFileCount, 0);
        QCOMPARE(Text(*w, "File1Lbl"), QStringLiteral("(File 1 - vacant)"));
    }

    void closingAllFilesEmptiesTheLabels() {
        auto w = Window();
        QVERIFY(w);
        // Opens the set without a dialog, then refreshes the display so its screen time labels
        // hold text before the files close.
        w->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenFileSet(s, ui, zb3_.toStdString());
        });
        QCOMPARE(Text(*w, "Zebo1IDLbl"), QStringLiteral("Zebo 1001"));
        QVERIFY(!Text(*w, "File1DataMemo").isEmpty());
        w->DisplayArea().Commands().Run(
            [](zebo::TDisplayContext& c) { zebo::RefreshBtnClick(c, false); });
        // QTRY, because the label may be set after the command returns.
        QTRY_VERIFY(!w->DisplayArea().ScreenEndTimeLbl->text().isEmpty());

        QTest::mouseClick(w->FilesPage->CloseAllFilesBtn, Qt::LeftButton);
        auto& s = w->session();
        QCOMPARE(s.OpenFileCount, 0);
        // Both filled slots return to their vacant captions, and each per-file label and list in
        // this list is cleared.
        for (const char* vacant : {"File1Lbl", "File2Lbl"})
            QVERIFY(Text(*w, vacant).endsWith(QStringLiteral(" - vacant)")));
        for (const char* empty : {"Zebo1IDLbl", "Notes1Edit", "Date1Lbl", "Duration2Lbl",
                                  "File1DataMemo", "File2DataMemo"})
            QVERIFY2(Text(*w, empty).isEmpty(), empty);
        QCOMPARE(Text(*w, "StartSharedTimeLbl"), QStringLiteral("From:"));
        // The ZB3 file's skip box is cleared and disabled, and no seek file remains.
        QVERIFY(!Control<QCheckBox>(*w, "SkipOn2")->isChecked());
        QVERIFY(!Control<QCheckBox>(*w, "SkipOn2")->isEnabled());
        QCOMPARE(s.SeekFile, 0);
        QVERIFY(!w->FilesPage->CloseAllFilesBtn->isEnabled());
        QVERIFY(w->FilesPage->OpenFileBtn->isEnabled());
        QCOMPARE(Text(*w, "OpenBtn"), QStringLiteral("Open up to 3 unrelated files"));
        QCOMPARE(w->windowTitle(), QStringLiteral("ZEBO  2.048   no files Open"));
        // The last screen's times go with the files.
        QTRY_COMPARE(w->DisplayArea().ScreenEndTimeLbl->text(), QString());
        QVERIFY(w->DisplayArea().ScreenStartTimeLbl->text().isEmpty());
    }

    void closeThisFileClosesTheRowUnderThePointer() {
        auto w = Window();
        QVERIFY(w);
        w->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenFileSet(s, ui, zb3_.toStdString());
        });
        TDisplayArea& display = w->DisplayArea();
        // Sends a mouse context menu event at x 200 and row y, then waits until the display's menu
        // shows.
        auto popUpAt = [&](int y) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(200, y),
                                display.mapToGlobal(QPoint(200, y)));
            QApplication::sendEvent(&display, &e);
            QTRY_VERIFY(display.ZoomMenu->isVisible());
        };
        // The bands lie one above the other, File 1 at the bottom; between them is a row of
        // no file, with nothing to close.
        auto firstRowOf = [&](int slot) {
            for (int y = 0; y < display.height(); ++y)
                if (display.SlotAtY(y) == slot) return y;
            return -1;
        };
        const int band2 = firstRowOf(2);
        const int band1 = firstRowOf(1);
        // Band 2 starts below the top row and above band 1, so file 2 is drawn above file 1.
        QVERIFY(band2 > 0 && band1 > band2);
        int between = band1 - 1;
        while (between > band2 && display.SlotAtY(between) != 0) --between;
        QVERIFY(between > band2);
        popUpAt(between);
        // On a row of no file, Close this File is disabled.
        QVERIFY(!display.CloseThisFileItem->isEnabled());
        display.ZoomMenu->close();
        // The test expects the row 40 below the top of band 2 to lie within band 2, so the item is
        // enabled there and closes only slot 2.
        popUpAt(band2 + 40);
        QVERIFY(display.CloseThisFileItem->isEnabled());
        QCOMPARE(display.CloseThisFileItem->text(), QStringLiteral("    Close this File"));
        display.CloseThisFileItem->trigger();
        display.ZoomMenu->close();
        QVERIFY(!w->session().Fs[2].Open);
        QVERIFY(w->session().Fs[1].Open);
        QCOMPARE(Text(*w, "File2Lbl"), QStringLiteral("(File 2 - vacant)"));
        // With only slot 1 left, the title names its file.
        QCOMPARE(w->windowTitle(), QStringLiteral("ZEBO file  deploy.ZB1"));
    }

    void aFileMappedAtOpeningShowsTheWaitCursorMeanwhile() {
        TFixtureFile f(zebo::ftZB1);
        f.LastMinute(60'000'000); // the header's last minute is its first: mapped at opening
        f.Minute().Minute().Minute().End().Write(dir_->File("unmapped.ZB1"));
        auto w = Window();
        QVERIFY(w);
        bool waitCursorSeen = false;
        // A zero timer fires only once events are processed. If the open processes them while
        // mapping the file, the timer records whether the wait cursor was set at that moment.
        QTimer::singleShot(0, w.get(), [&] {
            const QCursor* c = QApplication::overrideCursor();
            waitCursorSeen = c && c->shape() == Qt::WaitCursor;
        });
        w->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenFileIntoSlot(s, ui, dir_->File("unmapped.ZB1"), 1);
        });
        QVERIFY(waitCursorSeen);
        // Once the open ends, the override cursor is gone. The end time worked out from the mapped
        // minutes matches the end time of the three-minute set file.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(Text(*w, "File1EndTimeLbl"), QStringLiteral("End  27/1/2014 16:02"));
    }

    void closingTheWindowReleasesTheSlots() {
        auto w = Window();
        QVERIFY(w);
        w->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenFileIntoSlot(s, ui, zb1_.toStdString(), 1);
        });
        QVERIFY(w->session().Fs[1].Infile.IsOpen());
        // close gives true when the window accepts closing. Slot 1 is then closed, its input file
        // is shut and its buffer is emptied.
        QVERIFY(w->close());
        QVERIFY(!w->session().Fs[1].Open);
        QVERIFY(!w->session().Fs[1].Infile.IsOpen());
        QVERIFY(w->session().Fs[1].FBuf.empty());
    }
};

QTEST_MAIN(FilesPageTest)
#include "files_page_test.moc"
