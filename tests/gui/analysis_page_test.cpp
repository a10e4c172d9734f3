// The Analysis page on an open file, Ctrl+Q, and the graphs of "view +" in place of the display.
#include "gui/analysis/analysis_page.h"
#include "gui/analysis/graph_panel.h"
#include "gui/display/view_plus_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/main_window.h"

#include "core/session/session.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QtTest>

using namespace zebo::gui;

namespace {

// Ten ON minutes of a ZB1 file, three clicks of 130 kHz in each.
void WriteZB1(const std::string& path) {
    zebo::test::TFixtureFile f(zebo::ftZB1);
    f.FirstMinute(60'000'000);
    for (uint32_t m = 0; m < 10; ++m) {
        zebo::TMinuteRec rec;
        rec.AngleN = 64;
        f.Minute(rec);
        for (uint32_t k = 0; k < 3; ++k) {
            zebo::TZB1Click c;
            c.Time = 1000 + 20000 * k;
            c.Ncyc = 5;
            c.avF = 130;
            c.MaxPk = 50;
            f.Click(c);
        }
    }
    f.End().Write(path);
}

// Whether an image holds a pixel of another colour than its first.
bool Drawn(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

} // namespace

class AnalysisPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zebo::test::TTempDir> dir_;
    std::unique_ptr<TF> w_;

private slots:
    void init() {
        dir_ = std::make_unique<zebo::test::TTempDir>();
        const std::string zb1 = dir_->File("site.ZB1");
        WriteZB1(zb1);
        w_ = std::make_unique<TF>();
        w_->setWindowState(Qt::WindowNoState);
        w_->setGeometry(0, 0, 1366, 700);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->FilesPage->RunFileCommand([&](zebo::Session& s, zebo::UserInterface& ui) {
            zebo::OpenChosenFiles(s, ui, {zb1});
        });
        QVERIFY(w_->session().Fs[1].Open);
    }
    void cleanup() {
        w_.reset();
        dir_.reset();
    }

    // "Analyze" summarises the file into the labels and paints the small graphs.
    void analyzeFillsTheLabelsAndGraphs() {
        TAnalysisPageView& p = *w_->AnalysisPage;
        w_->ShowPage(&p);
        QTest::mouseClick(p.ReCalcBtn, Qt::LeftButton);
        QVERIFY(p.ReCalcBtn->isEnabled());
        const auto label = [&](const char* name) {
            return w_->findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(label("FileAnalysedLbl"), QStringLiteral("site.ZB1"));
        QCOMPARE(label("ClickTotalLbl"), QStringLiteral("30 clicks found"));
        // The last minute's clicks count while the minute closes without the acoustic-minute
        // step: 30 clicks over 9 acoustic minutes.
        QCOMPARE(label("ClxPerMinLbl"), QStringLiteral("3.33 clicks per min"));
        const QLabel* freq = w_->findChild<QLabel*>(QStringLiteral("FreqPaintBox"));
        QVERIFY(!freq->pixmap().isNull());
        QVERIFY(Drawn(freq->pixmap().toImage()));
    }

    // Ctrl+Q assesses clustering over the display (a click file has no trains: nothing is
    // said to be missing); the kHz graph of "view +" draws in place of the display.
    void clusteringAndGraphsRunOverTheDisplay() {
        QTest::keyClick(w_.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!w_->MenuLbl->text().contains(QStringLiteral("not available")));
        TGraphPanel& g = *w_->ViewPlusPage->Graphs;
        w_->ShowPage(w_->ViewPlusPage);
        QCOMPARE(g.ShowFgraphBtn->text(), QStringLiteral("kHz"));
        QTest::mouseClick(g.ShowFgraphBtn, Qt::LeftButton);
        QVERIFY(w_->session().Display.Pointer.GraphOnScreen);
        QTest::mouseClick(g.GraphType[1], Qt::LeftButton);
        QCOMPARE(w_->session().Analysis.Graphs.GraphType, 1);
        QCOMPARE(g.ShowFgraphBtn->text(),
                 QString::fromStdString(w_->session().Analysis.Graphs.ShowFgraphBtnCaption));
    }
};

QTEST_MAIN(AnalysisPageTest)
#include "analysis_page_test.moc"
