// The keys and the pointer of the real window: the pop-up menu of a right press, the drag zoom,
// command keys on release, the wheel, the readouts while the pointer moves, and the Results
// page's buttons.
#include "dialog_script.h"

#include "gui/analysis/results_page.h"
#include "gui/display/display_area.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"
#include "gui/shell/status_panel.h"

#include "core/datafiles/zb3_format.h"
#include "core/display/zoom_menu.h"
#include "core/shell/minute_time.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtTest/QtTest>

using namespace zebo::gui;
using zebo::gui::test::TDialogScript;
using zebo::test::TFixtureFile;

namespace {

QString Text(TF& w, const char* name) {
    QWidget* c = FindControl(&w, QString::fromLatin1(name));
    return c ? ControlCaption(c) : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

void Click(TF& w, const char* name) {
    QWidget* c = FindControl(&w, QString::fromLatin1(name));
    QVERIFY2(c, name);
    QTest::mouseClick(c, Qt::LeftButton);
}

QStringList Results(TF& w) {
    QStringList out;
    for (const std::string& l : w.session().DataMemo().Lines()) out << QString::fromStdString(l);
    return out;
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The offsets at which two versions of a file differ.
QList<int> Changed(const QByteArray& a, const QByteArray& b) {
    QList<int> out;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) out << i;
    return out;
}

// A click of train `train`, quality Hi, species good and unclassed, that the start-up filters
// pass.
zebo::TZB3Click TrainClick(uint32_t tick, uint8_t train) {
    zebo::TZB3Click c;
    c.Time = tick;
    c.Ncyc = 10;
    c.avF = 130;
    c.EndFreq = 125;
    c.MaxPk = 100;
    c.BandN = 1;
    c.NinTrain = 20;
    c.tallModeF = 130;
    c.avPRF = 100;
    c.tavSPL = 50;
    c.Qn = 3;
    c.SpGood = true;
    c.SpClass = zebo::spUnClassed;
    c.TrainNumber = train;
    return c;
}

// An optional picture of a widget for a person to look at (ZEBO_SCREENSHOT_DIR).
void Picture(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("ZEBO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) +
                       QStringLiteral(".png"));
}

} // namespace

class PointerKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zebo::test::TTempDir> dir_;
    QString zb1_;

    // Ten minutes of a ZB1 file with two clicks a minute, and an empty ZB3 partner.
    void WriteFileSet() {
        TFixtureFile zb1(zebo::ftZB1);
        for (int m = 0; m < 10; ++m)
            zb1.Minute()
                .Click(zebo::TZB1Click{1000, 10, 2, 10, 10, 80})
                .Click(zebo::TZB1Click{8'000'000, 10, 2, 10, 10, 80});
        zb1.End().Write(dir_->File("deploy.ZB1"));
        TFixtureFile zb3(zebo::ftZB3);
        for (int m = 0; m < 10; ++m) zb3.Minute();
        zb3.End().Write(dir_->File("deploy.ZB3"));
        zb1_ = QString::fromStdString(dir_->File("deploy.ZB1"));
    }

    // The window with the file set open and its first screen shown (0.1 s a pixel).
    std::unique_ptr<TF> ShownWindow() {
        auto w = std::make_unique<TF>();
        w->resize(1500, 940);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
        w->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenFileSet(s, ui, zb1_.toStdString());
        });
        w->MenuPageControl().hide();
        QApplication::processEvents();
        QTest::mouseClick(FindControl(w.get(), QStringLiteral("StartBtn")), Qt::LeftButton);
        // The first move over the display draws the banner and nothing else.
        MoveTo(w->DisplayArea(), 300, 300);
        return w;
    }

    static QPoint WidgetPoint(int x, int clientY) {
        return {x, clientY - TDisplayArea::kHiddenTop};
    }

    // The pointer over the display at a client point (keys read where it is).
    static void MoveTo(TDisplayArea& d, int x, int clientY, Qt::MouseButtons held = Qt::NoButton) {
        const QPoint p = WidgetPoint(x, clientY);
        QCursor::setPos(d.mapToGlobal(p));
        QMouseEvent e(QEvent::MouseMove, p, d.mapToGlobal(p), Qt::NoButton, held, {});
        QApplication::sendEvent(&d, &e);
    }

    static void RightPress(TDisplayArea& d, int x, int clientY) {
        MoveTo(d, x, clientY);
        QTest::mousePress(&d, Qt::RightButton, {}, WidgetPoint(x, clientY));
        QTest::mouseRelease(&d, Qt::RightButton, {}, WidgetPoint(x, clientY));
    }

    static void Drag(TDisplayArea& d, int x0, int x1, int clientY) {
        MoveTo(d, x0, clientY);
        QTest::mousePress(&d, Qt::LeftButton, {}, WidgetPoint(x0, clientY));
        MoveTo(d, x1, clientY, Qt::LeftButton);
        QTest::mouseRelease(&d, Qt::LeftButton, {}, WidgetPoint(x1, clientY));
    }

    static int64_t Ticks(const zebo::TRecTime& t) {
        return int64_t{t.Mn} * zebo::kTicksPerMinute + t.FiveMuSec;
    }

    static QAction* Item(TDisplayArea& d, zebo::TZoomMenuCommand c) { return d.ZoomMenuAction(c); }

private slots:
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        WriteFileSet();
    }
    void cleanup() { dir_.reset(); }

    void rightPressOpensTheMenuOfThePress() {
        auto w = ShownWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        using C = zebo::TZoomMenuCommand;
        w->MenuPageControl().show();
        const int x = g.DisplayLeft + 50;
        RightPress(d, x, g.Band[1].YOffset - 40); // over the ZB1 file
        QTRY_VERIFY(d.ZoomMenu->isVisible());
        Picture(d.ZoomMenu, "zoom_menu");
        QVERIFY(w->MenuPageControl().isHidden()); // opening the menu hides the pages
        const QList<QAction*> items = d.ZoomMenu->actions();
        QCOMPARE(items.size(), 22);
        QCOMPARE(items.first()->text(), QStringLiteral("    Put file name into results memo"));
        QCOMPARE(items.first()->objectName(), QStringLiteral("PasteFileNameClick"));
        QCOMPARE(items.last()->objectName(), QStringLiteral("Close1Click"));
        // A ZB1 file under the press: no train edits, but its counts can be downscaled; no
        // selection to clear; the landmark tool shows only to the administrator.
        QVERIFY(!Item(d, C::MarkTrain)->isEnabled());
        QVERIFY(!Item(d, C::SetSpeciesNBHF)->isEnabled());
        QVERIFY(Item(d, C::DownscaleZB1Counts)->isEnabled());
        QVERIFY(!Item(d, C::ClearSelection)->isEnabled());
        QVERIFY(!Item(d, C::NextLandmarkSequence)->isVisible());
        QVERIFY(Item(d, C::PutTimeIntoJotter)->isEnabled());

        // 50 pixels of 0.1 s from the screen's start at 16:00:00.
        Item(d, C::PutTimeIntoJotter)->trigger();
        d.ZoomMenu->close();
        QCOMPARE(Results(*w).last(), QStringLiteral("27/01/2014 16:00:05.\t\t"));
        QVERIFY(w->session().ResultsUnsaved);
        // With the apostrophe the spreadsheet keeps the text; the time is still the press's.
        w->ResultsPage->ForceDateTimeToString->setChecked(true);
        RightPress(d, x, g.Band[2].YOffset - 40);
        QTRY_VERIFY(d.ZoomMenu->isVisible());
        Item(d, C::PutTimeIntoJotter)->trigger();
        Item(d, C::PasteFileName)->trigger();
        d.ZoomMenu->close();
        const QStringList lines = Results(*w);
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("'27/01/2014 16:00:05.\t\t"));
        QCOMPARE(lines.last(), QStringLiteral("deploy.ZB3"));
    }

    void noFileOpenLeftPressOpensFiles() {
        TF w;
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TDisplayArea& d = w.DisplayArea();
        TDialogScript script;
        script.Then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        script.Start();
        QTest::mousePress(&d, Qt::LeftButton, {}, QPoint(200, 200));
        script.Stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        QVERIFY(!d.ZoomMenu->isVisible());
    }

    void dragZoomsIntoTheStretch() {
        auto w = ShownWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& s = w->session();
        const auto& g = s.Display.Geometry;
        const int y = g.Band[1].YOffset - 40;
        const QString start = Text(*w, "ScreenStartTimeLbl");
        const zebo::TRecTime firstScreen = s.Display.Screen.ScreenFrom;
        // Too short, leftwards, or starting left of the display's edge: nothing changes.
        struct TCase {
            int From, To;
            const char* Why;
        };
        const TCase nothing[] = {{g.DisplayLeft + 100, g.DisplayLeft + 110, "10 pixels"},
                                 {g.DisplayLeft + 300, g.DisplayLeft + 200, "to the left"},
                                 {10, g.DisplayLeft + 200, "from x 10"}};
        for (const TCase& k : nothing) {
            Drag(d, k.From, k.To, y);
            QVERIFY2(Text(*w, "TimeResLbl") == QStringLiteral("1 pixel = 0.1s"),
                     qPrintable(QLatin1String(k.Why) + QLatin1Char(' ') + Text(*w, "TimeResLbl")));
            QVERIFY2(Text(*w, "ScreenStartTimeLbl") == start, k.Why);
        }
        // 80 pixels of 0.1 s (8 s) over a display 800 to 1600 pixels wide need 1000 to 2000
        // ticks a pixel: 10 ms.
        QVERIFY(g.DisplayWidth > 800 && g.DisplayWidth < 1600);
        const int from = g.DisplayLeft + 100;
        Drag(d, from, from + 80, y);
        QCOMPARE(Text(*w, "TimeResLbl"), QStringLiteral("1 pixel = 10ms"));
        // Centred on the drag's middle, 14 s after 16:00:00 (20,000 ticks a pixel before, 2000
        // after).
        const int64_t middle = int64_t{140} * 20'000;
        const int64_t half = int64_t{2000} * g.DisplayWidth / 2;
        QCOMPARE(Ticks(s.Display.Screen.ScreenFrom) - Ticks(firstScreen), middle - half);
        Picture(&d, "after_drag");
    }

    void keysActOnRelease() {
        auto w = ShownWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        auto* ignore =
            qobject_cast<QCheckBox*>(FindControl(w.get(), QStringLiteral("IgnoreFilters")));
        QVERIFY(ignore);
        QVERIFY(!ignore->isChecked());
        const int mid = g.DisplayLeft + g.DisplayWidth / 2;
        MoveTo(d, mid, g.Band[1].YOffset - 40);
        QTest::keyClick(w.get(), Qt::Key_F4);
        QVERIFY(ignore->isChecked());
        QTest::keyClick(w.get(), Qt::Key_F4);
        QVERIFY(!ignore->isChecked());

        // An arrow key moves the screen from the pointer: Right, a screen later.
        const QString first = Text(*w, "ScreenStartTimeLbl");
        QTest::keyClick(w.get(), Qt::Key_Right);
        const QString later = Text(*w, "ScreenStartTimeLbl");
        QVERIFY2(later > first, qPrintable(first + QStringLiteral(" -> ") + later));
        QTest::keyClick(w.get(), Qt::Key_Down); // one resolution finer at the pointer
        QCOMPARE(Text(*w, "TimeResLbl"), QStringLiteral("1 pixel = 50ms"));

        // With the pointer in the strip above the display an arrow is passed on; over the
        // status panel every key is ignored.
        const QString shown = Text(*w, "ScreenStartTimeLbl");
        MoveTo(d, mid, 70);
        QTest::keyClick(w.get(), Qt::Key_Right);
        QCOMPARE(Text(*w, "ScreenStartTimeLbl"), shown);
        QWidget* status = &w->StatusPanel();
        QCursor::setPos(status->mapToGlobal(QPoint(status->width() / 2, status->height() / 2)));
        QTest::keyClick(w.get(), Qt::Key_F4);
        QVERIFY(!ignore->isChecked());

        // F2 with the menu hidden: the Results page, menu shown.
        MoveTo(d, mid, g.Band[1].YOffset - 40);
        QVERIFY(w->MenuPageControl().isHidden());
        QTest::keyClick(w.get(), Qt::Key_F2);
        QVERIFY(w->MenuPageControl().isVisible());
        QCOMPARE(w->MenuPageControl().currentWidget(), w->ResultsPage);

        // A double click on a band turns the caption of "ignore filters" red.
        QTest::mouseDClick(&d, Qt::LeftButton, {}, WidgetPoint(mid, g.Band[2].YOffset - 40));
        QCOMPARE(ignore->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(w->session().Display.Geometry.FileChoiceY, g.Band[2].YOffset - 40);
    }

    // A filter box being typed in keeps its arrows and Ctrl letters; the function keys still
    // act, and a press on the display gives the arrows back to the window.
    void textBoxKeepsItsEditingKeys() {
        auto w = ShownWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        auto* ignore =
            qobject_cast<QCheckBox*>(FindControl(w.get(), QStringLiteral("IgnoreFilters")));
        auto* box = qobject_cast<QLineEdit*>(FindControl(w.get(), QStringLiteral("MinKHzEdit")));
        QVERIFY(ignore && box);
        w->ShowPage(w->FilesPage);
        w->MenuPageControl().show();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        MoveTo(d, g.DisplayLeft + 200, g.Band[1].YOffset - 40);
        const QString shown = Text(*w, "ScreenStartTimeLbl");
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(Text(*w, "ScreenStartTimeLbl"), shown);
        QVERIFY(Results(*w).isEmpty());
        QVERIFY(w->MenuPageControl().isVisible()); // Ctrl alone did not hide the menu
        QTest::keyClick(box, Qt::Key_F4);
        QVERIFY(ignore->isChecked());

        QTest::mouseClick(&d, Qt::LeftButton, {},
                          WidgetPoint(g.DisplayLeft + 200, g.Band[1].YOffset - 40));
        QVERIFY(!box->hasFocus());
        QTest::keyClick(w.get(), Qt::Key_Right);
        QVERIFY(Text(*w, "ScreenStartTimeLbl") != shown);
    }

    // Ctrl+G: the display drawn white, asked about black lines, on the clipboard as a picture
    // of the display and its axes; afterwards the screen is drawn as before.
    void ctrlGCopiesTheDisplayDrawnWhite() {
        auto w = ShownWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        MoveTo(d, g.DisplayLeft + 200, g.Band[1].YOffset - 40);
        const QColor band = d.BackBuffer().pixelColor(
            g.DisplayLeft + 300, g.Band[1].YOffset - 5 - TDisplayArea::kHiddenTop);
        QApplication::clipboard()->clear();
        TDialogScript script;
        script.Answer(QStringLiteral("Use black lines?"), QMessageBox::No);
        script.Start();
        QTest::keyClick(w.get(), Qt::Key_G, Qt::ControlModifier);
        script.Stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        const QImage copy = QApplication::clipboard()->image();
        // From 16 pixels left of the display to 45 right of it; from row 108 to 12 below it.
        QCOMPARE(copy.width(), g.DisplayRight + 45 - (g.DisplayLeft - 16) + 1);
        QCOMPARE(copy.height(), g.DisplayBottom + 12 - 108 + 1);
        // The band is white in the copy (x and y counted from the copy's corner).
        QCOMPARE(copy.pixelColor(300 + 16, g.Band[1].YOffset - 5 - 108), QColor(Qt::white));
        QVERIFY(!w->session().Display.Options.On(zebo::doWhiteScreen));
        QCOMPARE(d.BackBuffer().pixelColor(g.DisplayLeft + 300,
                                           g.Band[1].YOffset - 5 - TDisplayArea::kHiddenTop),
                 band);
    }

    void wheelStepsHalfAScreen() {
        auto w = ShownWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& s = w->session();
        const auto& g = s.Display.Geometry;
        const QPoint at = WidgetPoint(g.DisplayLeft + 100, g.Band[1].YOffset - 40);
        const int64_t before = Ticks(s.Display.Screen.ScreenFrom);
        auto wheel = [&](int delta) {
            QWheelEvent e(at, d.mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(&d, &e);
        };
        wheel(-120); // down: the next screen starts at the centre of this one
        const int64_t after = Ticks(s.Display.Screen.ScreenFrom);
        QCOMPARE(after - before, int64_t{20'000} * (g.DisplayWidth / 2));
        QVERIFY(d.ScrollTimer->isActive());
        QVERIFY(!s.Display.Pointer.WheelReady);
        // Until ScrollTimer ticks, a further step is not taken.
        if (d.ScrollTimer->isActive()) {
            wheel(120);
            QCOMPARE(Ticks(s.Display.Screen.ScreenFrom), after);
        }
    }

    void readoutFollowsThePointer() {
        auto w = ShownWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        TStatusPanel& status = w->StatusPanel();
        MoveTo(d, g.DisplayLeft + 50, g.Band[2].YOffset - 40);
        QCOMPARE(status.ProgressLbl->text(), QStringLiteral("deploy.ZB3  (under pointer)"));
        QVERIFY2(status.DataPosnLbl->text().startsWith(
                     QStringLiteral("Time at pointer: 27/01/2014 16:00:05.")),
                 qPrintable(status.DataPosnLbl->text()));
        MoveTo(d, g.DisplayLeft + 50, g.Band[1].YOffset - 40);
        QCOMPARE(status.ProgressLbl->text(), QStringLiteral("deploy.ZB1  (under pointer)"));
        Picture(&status, "readout");
    }

    // A right press on a train of the ZB3 file marks it in the file and logs the edit; the
    // filter page's "Clear all marks" takes the marks away again.
    void trainEditsFromTheMenuAndTheMarkTools() {
        // Train 7 from 5 s into the first minute, 0.5 s apart; train 8 between.
        TFixtureFile zb3(zebo::ftZB3);
        zb3.Minute()
            .Click(TrainClick(1'000'000, 7))
            .Click(TrainClick(1'050'000, 8))
            .Click(TrainClick(1'100'000, 7))
            .Click(TrainClick(1'200'000, 7));
        for (int m = 1; m < 10; ++m) zb3.Minute();
        zb3.End().Write(dir_->File("deploy.ZB3"));
        const QString path = QString::fromStdString(dir_->File("deploy.ZB3"));
        auto w = ShownWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        const QByteArray before = Bytes(path);
        // The edits act on the clicks the reader delivers; here every click.
        qobject_cast<QCheckBox*>(FindControl(w.get(), QStringLiteral("IgnoreFilters")))->click();
        QApplication::processEvents();

        // 5 s at 0.1 s a pixel: the train's first click.
        RightPress(d, g.DisplayLeft + 50, g.Band[2].YOffset - 40);
        QTRY_VERIFY(d.ZoomMenu->isVisible());
        QAction* mark = Item(d, zebo::TZoomMenuCommand::MarkTrain);
        QVERIFY(mark->isEnabled());
        QCOMPARE(mark->objectName(), QStringLiteral("MarkClick"));
        mark->trigger();
        d.ZoomMenu->close();
        const QByteArray marked = Bytes(path);
        const QList<int> changed = Changed(before, marked);
        QCOMPARE(changed.size(), 3); // the three clicks of train 7, not train 8's
        for (int at : changed) {
            QCOMPARE(static_cast<uint8_t>(marked[at]),
                     static_cast<uint8_t>(before[at] | static_cast<char>(0x80)));
        }
        const QStringList lines = Results(*w);
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines.at(lines.size() - 2),
                 QStringLiteral("\tFile\ttime\tOldSpecies\tNewSpecies\tQclass\tTrain ID"));
        QCOMPARE(lines.last(),
                 QStringLiteral("Edit:\tdeploy.ZB3\t27/01/2014 16:00:05.\tunclassed\tmarked"
                                "\tHi\t7\t"));

        // Over the ZB1 file the edits do not apply.
        RightPress(d, g.DisplayLeft + 50, g.Band[1].YOffset - 40);
        QTRY_VERIFY(d.ZoomMenu->isVisible());
        QVERIFY(!Item(d, zebo::TZoomMenuCommand::MarkTrain)->isEnabled());
        d.ZoomMenu->close();

        w->ShowPage(w->FilesPage);
        w->MenuPageControl().show();
        Click(*w, "RemoveMarksBtn");
        // The records are as they were (the header may have gained the mapping's counts).
        const int headerSize = 10 * static_cast<uint8_t>(before[0]);
        QCOMPARE(Bytes(path).mid(headerSize), before.mid(headerSize));
        QCOMPARE(Text(*w, "RemoveMarksBtn"), QStringLiteral("Clear all marks"));
    }

    // The pointer at the window's top edge shows or hides the menu, once until it leaves.
    void topEdgeTogglesTheMenuOnce() {
        auto w = ShownWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        QWidget* top = w->BigLbl;
        auto moveOverTop = [&] {
            const QPoint p = top->mapFrom(w.get(), QPoint(g.DisplayLeft + 100, 3));
            QVERIFY(top->rect().contains(p));
            QMouseEvent e(QEvent::MouseMove, p, top->mapToGlobal(p), Qt::NoButton, {}, {});
            QApplication::sendEvent(top, &e);
        };
        QVERIFY(w->MenuPageControl().isHidden());
        moveOverTop();
        QVERIFY(w->MenuPageControl().isVisible());
        moveOverTop(); // still at the edge: no second toggle
        QVERIFY(w->MenuPageControl().isVisible());
        MoveTo(d, g.DisplayLeft + 100, g.Band[1].YOffset - 40);
        moveOverTop();
        QVERIFY(w->MenuPageControl().isHidden());
    }

    void resultsButtonsSaveAndClear() {
        auto w = ShownWindow();
        QVERIFY(w);
        auto& s = w->session();
        s.AddResult("first\tline");
        s.AddResult("second");
        TResultsPage& page = *w->ResultsPage;
        w->ShowPage(&page);
        w->MenuPageControl().show();
        const QString path = QString::fromStdString(dir_->File("results.txt"));
        TDialogScript script;
        script.Choose(path);
        script.Start();
        QTest::mouseClick(page.SaveResultsAsFileBtn, Qt::LeftButton);
        script.Stop();
        QVERIFY2(script.Done(), qPrintable(script.Describe()));
        QCOMPARE(script.Shown().front().Text, QStringLiteral("Save RESULTS text to file"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("first\tline\r\nsecond\r\n"));
        QVERIFY(!s.ResultsUnsaved);

        s.AddResult("third");
        QTest::mouseClick(page.CutDataMemoBtn, Qt::LeftButton);
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("third")));
        QVERIFY(Results(*w).isEmpty());
        s.AddResult("fourth");
        QVERIFY(s.ResultsUnsaved);
        QTest::mouseClick(page.ClearJotterBtn, Qt::LeftButton);
        QVERIFY(Results(*w).isEmpty());
        QVERIFY(!s.ResultsUnsaved);
        QTRY_COMPARE(page.DataMemo->toPlainText(), QString());
    }
};

QTEST_MAIN(PointerKeysTest)
#include "pointer_keys_test.moc"
