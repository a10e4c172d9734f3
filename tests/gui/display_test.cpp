#include "gui_test_support.h"

#include "gui/display/display_area.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"
#include "gui/shell/status_panel.h"

#include "core/display/screen_history.h"
#include "core/display/screen_model.h"
#include "core/display/time_text.h"
#include "core/display/y_axis.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QtTest>

using namespace zebo::gui;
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

QColor LabelColour(TF& w, const char* name) {
    return FindControl(&w, QString::fromLatin1(name))->palette().color(QPalette::WindowText);
}

} // namespace

class DisplayTest : public QObject {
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

    std::unique_ptr<TF> OpenedWindow() {
        auto w = std::make_unique<TF>();
        w->resize(1500, 940);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
        w->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenFileSet(s, ui, zb1_.toStdString());
        });
        w->MenuPageControl().hide();
        QApplication::processEvents();
        return w;
    }

    // The colour of the back buffer at a client point.
    static QColor At(TDisplayArea& d, int x, int y) {
        d.Commands().Run([](zebo::TDisplayContext&) {}); // the canvas is closed after every command
        return d.BackBuffer().pixelColor(x, y - TDisplayArea::kHiddenTop);
    }

    // The context-menu item `item` at a point of the display.
    static void PopUpItemAt(TDisplayArea& d, QAction* item, int x, int clientY) {
        const QPoint p(x, clientY - TDisplayArea::kHiddenTop);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, d.mapToGlobal(p));
        QApplication::sendEvent(&d, &e);
        QTRY_VERIFY(d.ZoomMenu->isVisible());
        item->trigger();
        d.ZoomMenu->close();
    }

    // A left drag across the display from x0 to x1 at a band's height.
    static void Drag(TDisplayArea& d, int x0, int x1, int clientY) {
        const int y = clientY - TDisplayArea::kHiddenTop;
        QTest::mousePress(&d, Qt::LeftButton, {}, QPoint(x0, y));
        QTest::mouseMove(&d, QPoint(x1, y));
        QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(x1, y));
    }

    // High-resolution screens drawn so far (each goes into the ring of 20).
    static int HistoryMark(TF& w) { return w.session().Display.History.HistoryNext; }
    static int DrawnSince(TF& w, int mark) {
        return (HistoryMark(w) - mark + zebo::kHistorySize) % zebo::kHistorySize;
    }

private slots:
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        WriteFileSet();
    }
    void cleanup() { dir_.reset(); }

    void showsTheBandsAndMovesThroughTime() {
        auto w = OpenedWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        auto& s = w->session();
        const auto& g = s.Display.Geometry;
        QCOMPARE(g.OpenFiles, 2);
        // The ZB3 file's band lies above the ZB1 file's, each with its label.
        QVERIFY(g.Band[2].YOffset < g.Band[1].YOffset);
        QVERIFY(d.FileLbl[2]->y() < d.FileLbl[1]->y());
        QCOMPARE(d.FileLbl[1]->text(), QStringLiteral("deploy.ZB1"));

        Click(*w, "StartBtn");
        const zebo::TRecTime first{static_cast<int32_t>(s.Fs[1].FirstLoggedMin), 0};
        const int64_t span = zebo::ScreenSpanTicks(s.Display); // 0.1 s a pixel
        QVERIFY(span > 2 * zebo::kTicksPerMinute && span < 3 * zebo::kTicksPerMinute);
        auto timeText = [](const zebo::TRecTime& t) {
            return QString::fromStdString(zebo::ScreenTimeText(t));
        };
        QCOMPARE(Text(*w, "ScreenStartTimeLbl"), QStringLiteral("27/01/2014 16:00:00"));
        QCOMPARE(Text(*w, "ScreenEndTimeLbl"), timeText(zebo::AddTicks(first, span)));
        // Minutes 0 and 1 with two clicks, minute 2 with its first.
        QVERIFY(w->StatusPanel().ClickCountLbl->text().startsWith(
            QStringLiteral("Clicks shown:   f1: 5  f2: 0")));
        // Black bands, a separator between them, the time axis on white below.
        const int mid = g.DisplayLeft + g.DisplayWidth / 2 + 3;
        QCOMPARE(At(d, mid, g.Band[1].YOffset - 5), QColor(Qt::black));
        QCOMPARE(At(d, mid, g.Band[2].YOffset + 1), QColor(240, 240, 240));
        QCOMPARE(At(d, g.DisplayRight - 3, g.DisplayBottom + 6), QColor(Qt::white));
        QVERIFY(!d.FileDataMemo[1]->isVisible()); // a screen covers the lists

        // Without a seek file (opening the set chose the empty ZB3 file), the next screen
        // starts just before the next unread click, at 16:02:40.
        Click(*w, "SkipOn2");
        QCOMPARE(s.SeekFile, 0);
        Click(*w, "GoOnBtn");
        QCOMPARE(Text(*w, "ScreenStartTimeLbl"), QStringLiteral("27/01/2014 16:02:39.9"));
        Click(*w, "GoBackBtn");
        QCOMPARE(Text(*w, "ScreenEndTimeLbl"), QStringLiteral("27/01/2014 16:02:39.9"));

        // An hour a column: the count screen's times are minutes.
        Click(*w, "Lbl1h");
        QCOMPARE(Text(*w, "TimeResLbl"), QStringLiteral("1h"));
        QCOMPARE(LabelColour(*w, "Lbl1h"), QColor(Qt::red));
        QCOMPARE(LabelColour(*w, "Lbl100Ms"), QColor(0x28, 0x5A, 0x00));
        Click(*w, "StartBtn");
        QCOMPARE(Text(*w, "ScreenStartTimeLbl"), QStringLiteral("27/1/2014 16:00"));
        QCOMPARE(w->StatusPanel().ProgressLbl->text(), QStringLiteral("END OF DATA  "));
        // The first column holds all ten minutes: the ZB1 file's 20 clicks at 10 kHz colour its
        // band, the ZB3 file logged without a click is silver; after the data, window colour.
        const int col0 = g.DisplayLeft + 1;
        const int bandMiddle = g.BandHeight / 2;
        QCOMPARE(At(d, col0, g.Band[1].YOffset - bandMiddle), QColor(70, 0, 0));
        QCOMPARE(At(d, col0, g.Band[2].YOffset - bandMiddle), QColor(192, 192, 192));
        QCOMPARE(At(d, col0 + 3, g.Band[1].YOffset - bandMiddle), QColor(Qt::white));
    }

    // Every control that changes what a screen means draws the screen shown again, so that no
    // picture stays under axes that describe something else.
    void viewChangesRedrawTheScreenShown() {
        auto w = OpenedWindow();
        QVERIFY(w);
        Click(*w, "StartBtn");
        struct TCase {
            const char* Control;
            const char* Why;
        };
        const TCase cases[] = {{"asICILbl", "interval view"},
                               {"asFreqTrendLbl", "kHz view"},
                               {"F5Btn", "scale up"},
                               {"F6Btn", "scale down"},
                               {"qHiBox", "quality box"},
                               {"NBHFchk", "species box"},
                               {"asMaxPeakLbl", "amplitude view"}};
        for (const TCase& k : cases) {
            const int mark = HistoryMark(*w);
            // A check box is ticked where its box is, not in the middle of its width.
            if (auto* box =
                    qobject_cast<QCheckBox*>(FindControl(w.get(), QLatin1String(k.Control))))
                box->click();
            else
                Click(*w, k.Control);
            QTRY_VERIFY2(DrawnSince(*w, mark) == 1, k.Why);
        }
        // Typing a new scale redraws; a text that leaves the scale as it was does not.
        auto* scale = qobject_cast<QLineEdit*>(FindControl(w.get(), QStringLiteral("YScaleEdit")));
        QVERIFY(scale);
        int mark = HistoryMark(*w);
        scale->selectAll();
        QTest::keyClicks(scale, QStringLiteral("3.5"));
        QCOMPARE(DrawnSince(*w, mark), 2); // "3" and "3.5"; "3." is the same scale as "3"
        mark = HistoryMark(*w);
        QTest::keyClicks(scale, QStringLiteral("0"));
        QCOMPARE(DrawnSince(*w, mark), 0);

        // A resolution label: the count screen at once, with the ZB1 file's clicks in it.
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        // The count screen is centred where the click screen was: the hour of the data lies in
        // its middle.
        auto& s = w->session();
        Click(*w, "asFreqTrendLbl");
        Click(*w, "Lbl1h");
        QCOMPARE(Text(*w, "TimeResLbl"), QStringLiteral("1h"));
        const int64_t startMin = s.ScreenCursor.Mn - int64_t{60} * g.LowResColumns;
        const int col = static_cast<int>((s.Fs[1].FirstLoggedMin - startMin) / 60);
        QVERIFY(std::abs(col - g.LowResColumns / 2) <= 1);
        QCOMPARE(At(d, g.DisplayLeft + 3 * col + 1, g.Band[1].YOffset - g.BandHeight / 2),
                 QColor(70, 0, 0));
        // Before any screen is drawn a change leaves the empty display as it is.
        auto fresh = OpenedWindow();
        QVERIFY(fresh);
        const int freshMark = HistoryMark(*fresh);
        Click(*fresh, "asICILbl");
        Click(*fresh, "F5Btn");
        QCOMPARE(DrawnSince(*fresh, freshMark), 0);
        QVERIFY(!fresh->session().Display.Screen.ScreenShown);
    }

    // "show whole time range" draws the range in use at once, from its first minute, and a
    // refresh draws the same screen.
    void wholeRangeIsShownAtOnce() {
        auto w = OpenedWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        for (const char* then : {"AllBtn", "RefreshBtn"}) {
            Click(*w, then);
            QCOMPARE(Text(*w, "TimeResLbl"), QStringLiteral("1min"));
            QCOMPARE(Text(*w, "ScreenStartTimeLbl"), QStringLiteral("27/1/2014 16:00"));
            // Ten one-minute columns of the ZB1 file (two clicks each: silver), then nothing.
            for (int col : {0, 9})
                QVERIFY2(At(d, g.DisplayLeft + 3 * col + 1, g.Band[1].YOffset - g.BandHeight / 2) ==
                             QColor(192, 192, 192),
                         then);
            QCOMPARE(At(d, g.DisplayLeft + 3 * 10 + 1, g.Band[1].YOffset - g.BandHeight / 2),
                     QColor(Qt::white));
        }
    }

    // A drag at one minute a column goes to the coarsest high resolution, centred on the drag's
    // middle; the status line says what the screen shows when it is less than the drag.
    void dragZoomSaysWhatTheScreenShows() {
        auto w = OpenedWindow();
        QVERIFY(w);
        auto& s = w->session();
        const auto& g = s.Display.Geometry;
        Click(*w, "Lbl1min");
        Click(*w, "StartBtn");
        const int y = g.Band[1].YOffset - 40;
        // From the column of 16:01 to that of 16:08.
        const QSize displaySize = w->DisplayArea().size();
        Drag(w->DisplayArea(), g.DisplayLeft + 3 * 1 + 1, g.DisplayLeft + 3 * 8 + 1, y);
        QTest::qWait(50); // what the window does after the event leaves the note and the display
        QCOMPARE(w->DisplayArea().size(), displaySize);
        QCOMPARE(Text(*w, "TimeResLbl"), QStringLiteral("1 pixel = 0.1s"));
        const zebo::TRecTime middle = *zebo::ParseTypedTime("27/01/2014 16:04:30");
        const zebo::TRecTime from = s.Display.Screen.ScreenFrom;
        const int64_t half = zebo::HalfSpanTicks(s.Display);
        QVERIFY(std::llabs(zebo::TicksBetween(zebo::AddTicks(from, half), middle)) <= 20'000);
        const QString said = w->StatusPanel().ShowAsLbl->text();
        QVERIFY2(
            said.startsWith(QStringLiteral("Dragged 16:01:00 - 16:08:00; shown ") +
                            QString::fromStdString(zebo::ScreenTimeText(from)).section(' ', 1)),
            qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral("(1 pixel = 0.1s), the drag's middle")),
                 qPrintable(said));
        // A drag inside this screen: the new one holds all of it, and nothing is said.
        Drag(w->DisplayArea(), g.DisplayLeft + 100, g.DisplayLeft + 200, y);
        QVERIFY(Text(*w, "TimeResLbl") != QStringLiteral("1 pixel = 0.1s"));
        QCOMPARE(w->StatusPanel().ShowAsLbl->text(), QString());
    }

    // Each band is titled by what it shows; a view that this resolution or a file does not
    // have is said on the status line.
    void viewsThatDoNotApplyAreSaid() {
        auto w = OpenedWindow();
        QVERIFY(w);
        auto& s = w->session();
        Click(*w, "StartBtn");
        const QLabel* said = w->StatusPanel().ShowAsLbl;
        struct TCase {
            const char* Label;
            const char* Resolution;
            const char* Said;
            zebo::TYaxisType Zb1, Zb3; // the views of the bands afterwards
        };
        const TCase cases[] = {
            {"asNoiseLbl", "Lbl100Ms",
             "noise is a view of click counts: choose 1min or a coarser resolution to see it",
             zebo::tyAvFreq, zebo::tyAvFreq},
            {"asQClassLbl", "Lbl100Ms", "Q class is for ZB3 files: f1 keeps kHz", zebo::tyAvFreq,
             zebo::tyQClass},
            {"asEnvelopeLbl", "Lbl30min",
             "envelope is a view of single clicks: choose 100ms or a finer resolution to see it",
             zebo::tyAvFreq, zebo::tyQClass},
            {"asSpClassLbl", "Lbl30min", "species is for ZB3 files: f1 keeps kHz", zebo::tyAvFreq,
             zebo::tySpClass},
            {"asNoiseLbl", "Lbl30min", "noise counts ZB1 files only: f2 shows none", zebo::tyNoise,
             zebo::tyNoise},
        };
        for (const TCase& k : cases) {
            Click(*w, k.Resolution);
            Click(*w, k.Label);
            QCOMPARE(said->text(), QString::fromLatin1(k.Said));
            QCOMPARE(s.Fs[1].FileYaxisType, static_cast<int>(k.Zb1));
            QCOMPARE(s.Fs[2].FileYaxisType, static_cast<int>(k.Zb3));
        }
        // A note speaks of the screen it came with: the next screen drawn takes it away.
        Click(*w, "Lbl1h");
        QCOMPARE(said->text(), QString());
        Click(*w, "asSpClassLbl");
        QVERIFY(!said->text().isEmpty());
        qobject_cast<QCheckBox*>(FindControl(w.get(), QStringLiteral("qHiBox")))->click();
        QTRY_COMPARE(said->text(), QString());
        // The titles of the bands.
        using zebo::BandTitle;
        QCOMPARE(BandTitle(zebo::tyQClass, true, false, 0, false),
                 std::string("Q class, SPL (0-255)"));
        QCOMPARE(BandTitle(zebo::tySpClass, true, true, 0, false),
                 std::string("Species, SPL Pa (max p-p)"));
        QCOMPARE(BandTitle(zebo::tyNoise, false, false, 30, false),
                 std::string("Noise: counted for ZB1 files only"));
        QCOMPARE(BandTitle(zebo::tyNoise, false, false, 30, true),
                 std::string("Noise Line ~ Clicks/min; Bars ~ Log(Pa^2)"));
        QCOMPARE(BandTitle(zebo::tyICIs, true, false, 0, true),
                 std::string("Inter-click interval"));
    }

    // "Put raw data into clipboard" copies the clicks of the band under the pointer, or says
    // why nothing was copied; the clipboard then keeps what it held. A count screen has no
    // clicks to copy: there the item cannot be chosen.
    void rawDataCopiesOrSaysWhyNot() {
        auto w = OpenedWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        const auto& g = w->session().Display.Geometry;
        const QLabel* said = w->StatusPanel().ShowAsLbl;
        QClipboard* clip = QApplication::clipboard();
        clip->setText(QStringLiteral("kept"));
        Click(*w, "Lbl1min");
        Click(*w, "StartBtn");
        {
            const QPoint p(g.DisplayLeft + 10, g.Band[1].YOffset - 50 - TDisplayArea::kHiddenTop);
            QContextMenuEvent e(QContextMenuEvent::Mouse, p, d.mapToGlobal(p));
            QApplication::sendEvent(&d, &e);
            QTRY_VERIFY(d.ZoomMenu->isVisible());
            QVERIFY(!d.ClipRawDataItem->isEnabled());
            QVERIFY(d.SetSelecStartItem->isEnabled()); // the menu itself applies
            d.ZoomMenu->close();
        }
        QCOMPARE(clip->text(), QStringLiteral("kept"));

        Click(*w, "Lbl100Ms");
        Click(*w, "StartBtn");
        PopUpItemAt(d, d.ClipRawDataItem, g.DisplayLeft + 10, g.Band[2].YOffset - 50);
        QCOMPARE(said->text(),
                 QStringLiteral("Raw data: no clicks of f2 on this screen; nothing was copied"));
        QCOMPARE(clip->text(), QStringLiteral("kept"));
        PopUpItemAt(d, d.ClipRawDataItem, g.DisplayLeft + 10, g.Band[1].YOffset - 50);
        // As many clicks as the screen shows (the ZB1 file's count on the status line).
        const QString shown =
            w->StatusPanel().ClickCountLbl->text().section(QStringLiteral("f1: "), 1);
        const int n = shown.section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(n >= 4, qPrintable(shown));
        QCOMPARE(said->text(),
                 QStringLiteral("Raw data: %1 clicks of f1 copied to the clipboard").arg(n));
        const QStringList lines = clip->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), n + 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("time\tuS\tavF")), qPrintable(lines[0]));
    }

    void yAxisLabelsAndScale() {
        auto w = OpenedWindow();
        QVERIFY(w);
        Click(*w, "asICILbl");
        QCOMPARE(LabelColour(*w, "asICILbl"), QColor(Qt::red));
        QCOMPARE(w->BigLbl->text(), QStringLiteral("ICI                "));
        QCOMPARE(Text(*w, "ColourCodeLbl1"), QStringLiteral("High Q"));
        auto* scale = qobject_cast<QLineEdit*>(FindControl(w.get(), QStringLiteral("YScaleEdit")));
        QVERIFY(scale);
        scale->selectAll();
        QTest::keyClicks(scale, QStringLiteral("abc"));
        QCOMPARE(scale->text(), QStringLiteral("2.0"));
        scale->selectAll();
        QTest::keyClicks(scale, QStringLiteral("3,5"));
        QCOMPARE(w->session().Display.Axis.YScale, 3.5F);
        Click(*w, "F6Btn"); // the interval view halves its own scaler
        QCOMPARE(w->session().Display.Axis.ICIYscaler, 1.0F);
        QCOMPARE(scale->text(), QStringLiteral("3,5"));
    }

    void popUpMenuSelectsAtThePointer() {
        auto w = OpenedWindow();
        QVERIFY(w);
        TDisplayArea& d = w->DisplayArea();
        Click(*w, "Lbl1min"); // 300 and more one-minute columns
        Click(*w, "StartBtn");
        const auto& g = w->session().Display.Geometry;
        auto popUpAt = [&](int x, int clientY) {
            const QPoint p(x, clientY - TDisplayArea::kHiddenTop);
            QContextMenuEvent e(QContextMenuEvent::Mouse, p, d.mapToGlobal(p));
            QApplication::sendEvent(&d, &e);
            QTRY_VERIFY(d.ZoomMenu->isVisible());
        };
        // The fourth column is the range's fourth minute.
        popUpAt(g.DisplayLeft + 3 * 3 + 1, g.Band[1].YOffset - 50);
        d.SetSelecStartItem->trigger();
        d.ZoomMenu->close();
        auto& s = w->session();
        QVERIFY(s.SelectionInForce);
        QCOMPARE(s.RangeStartMin, s.Fs[1].FirstLoggedMin + 3);
        QCOMPARE(s.Fs[2].FirstProcessMin, s.RangeStartMin);
        QCOMPARE(Text(*w, "RangeLbl"), QStringLiteral("Range 7m (selection)"));
        popUpAt(g.DisplayLeft + 10, g.Band[2].YOffset - 50);
        QVERIFY(d.ClearSelectionItem->isEnabled());
        d.ClearSelectionItem->trigger();
        d.ZoomMenu->close();
        QVERIFY(!s.SelectionInForce);
        QCOMPARE(Text(*w, "RangeLbl"), QStringLiteral("Range 10m (full range)"));
        // A file's duration: its saved endpoints become the range.
        Click(*w, "Duration1Lbl");
        QVERIFY(s.SelectionInForce);
        QCOMPARE(s.RangeStartMin, s.Fs[1].StoredFirstProcessMin);
        QCOMPARE(s.RangeEndMin, s.Fs[1].StoredLastProcessMin);
    }

    void typedTimeIsCentred() {
        auto w = OpenedWindow();
        QVERIFY(w);
        auto* box =
            qobject_cast<QLineEdit*>(FindControl(w.get(), QStringLiteral("DropTimeTextEdit")));
        QVERIFY(box);
        QTest::keyClicks(box, QStringLiteral("27/01/2014 16:05:00"));
        Click(*w, "GoToTimeBtn");
        // Half a screen either side.
        const zebo::TRecTime t = *zebo::ParseTypedTime("27/01/2014 16:05:00");
        const int64_t half = zebo::HalfSpanTicks(w->session().Display);
        QCOMPARE(Text(*w, "ScreenStartTimeLbl"),
                 QString::fromStdString(zebo::ScreenTimeText(zebo::AddTicks(t, -half))));
        QCOMPARE(Text(*w, "ScreenEndTimeLbl"),
                 QString::fromStdString(zebo::ScreenTimeText(zebo::AddTicks(t, half))));
    }

    void typedTimeInIsoOrderAndTypingGoesOnAfterAnError() {
        auto w = OpenedWindow();
        QVERIFY(w);
        auto* box =
            qobject_cast<QLineEdit*>(FindControl(w.get(), QStringLiteral("DropTimeTextEdit")));
        QVERIFY(box);
        QVERIFY(box->toolTip().contains(QStringLiteral("yyyy-mm-dd")));
        QTest::keyClicks(box, QStringLiteral("2014-01-27 16:05"));
        Click(*w, "GoToTimeBtn");
        const zebo::TRecTime t = *zebo::ParseTypedTime("27/01/2014 16:05");
        const int64_t half = zebo::HalfSpanTicks(w->session().Display);
        QCOMPARE(Text(*w, "ScreenStartTimeLbl"),
                 QString::fromStdString(zebo::ScreenTimeText(zebo::AddTicks(t, -half))));

        // No time: said on the hint line and on the box, with no window over the keys.
        box->clear();
        QTest::keyClicks(box, QStringLiteral("2014-01-32 16:05"));
        bool modalSeen = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this,
                [&] { modalSeen = modalSeen || QApplication::activeModalWidget() != nullptr; });
        watch.start(0);
        QElapsedTimer clock;
        clock.start();
        Click(*w, "GoToTimeBtn");
        QApplication::processEvents();
        watch.stop();
        QVERIFY(!modalSeen);
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY2(w->MenuLbl->text().contains(QStringLiteral("dd/mm/yyyy hh:mm:ss  or  yyyy-mm-dd")),
                 qPrintable(w->MenuLbl->text()));
        QVERIFY(!box->styleSheet().isEmpty());
        QCOMPARE(Text(*w, "ScreenStartTimeLbl"),
                 QString::fromStdString(zebo::ScreenTimeText(zebo::AddTicks(t, -half))));
        // The user mends the text at once; the mark goes with the first key.
        QTest::keyClick(box, Qt::Key_Backspace);
        QVERIFY(box->styleSheet().isEmpty());
        QTest::keyClicks(box, QStringLiteral("5"));
        QCOMPARE(box->text(), QStringLiteral("2014-01-32 16:05"));
    }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
