/*
 * Builds the Qt Analysis page and keeps it in step with the core page held in the session. The
 * constructor lays out five columns (controls, result labels, graphs, quality and species bars,
 * and the analysis memo), then shows the page once. The controls write straight into
 * session().Analysis.Page. The Analyze button runs the core analysis, after which ShowAnalysisPage
 * copies the texts, bars, radio choice and button state back into the widgets. The graphs are
 * redrawn only when the core page's GraphRevision changes.
 */
#include "analysis_page.h"

#include "gui/display/display_area.h"
#include "gui/display/display_command_runner.h"
#include "gui/display/qt_canvas.h"
#include "gui/shell/controls.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"

#include "core/analysis/analysis_graphs.h"
#include "core/analysis/clustering.h"
#include "core/analysis/results_analysis.h"
#include "core/session/session.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zebo::gui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Colours are 0xBBGGRR.
QColor ColourOf(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The page's labels in the order of their texts in core.
std::array<std::string*, 16> LabelTexts(TAnalysisPage& p) {
    // This order must match kLabelNames, since both are indexed together with labels_.
    return {&p.FileAnalysedLbl,
            &p.FileTimeOnLbl,
            &p.RunningTimeLbl,
            &p.ZB1ClickTotalLbl,
            &p.ClickTotalLbl,
            &p.ClxPerMinLbl,
            &p.ClxPerHourLbl,
            &p.ClxPerDayLbl,
            &p.OneGbLastsLbl,
            &p.TruncatedMinsLbl,
            &p.ClickFiltersInForceLbl,
            &p.TrainFiltersInForceLbl,
            &p.AnalysisDPMperDayLbl,
            &p.MeanDegCLbl,
            &p.MeanGLbl,
            &p.TICvalueLbl};
}

constexpr const char* kLabelNames[16] = {"FileAnalysedLbl",
                                         "FileTimeOnLbl",
                                         "RunningTimeLbl",
                                         "ZB1ClickTotalLbl",
                                         "ClickTotalLbl",
                                         "ClxPerMinLbl",
                                         "ClxPerHourLbl",
                                         "ClxPerDayLbl",
                                         "OneGbLastsLbl",
                                         "TruncatedMinsLbl",
                                         "ClickFiltersInForceLbl",
                                         "TrainFiltersInForceLbl",
                                         "AnalysisDPMperDayLbl",
                                         "MeanDegCLbl",
                                         "MeanGLbl",
                                         "TICvalueLbl"};

// A bar of the totals: its width in pixels, its colour and its caption beside it.
void ShowBar(QFrame* bar, QLabel* caption, const TTotalBar& b) {
    // A negative width is treated as 0, and a bar of width 0 is hidden while its caption is still
    // set.
    bar->setFixedWidth(std::max(b.Width, 0));
    bar->setVisible(b.Width > 0);
    bar->setStyleSheet(QStringLiteral("background-color: %1;").arg(ColourOf(b.Colour).name()));
    caption->setText(Q(b.Caption));
}

} // namespace

TAnalysisPageView::TAnalysisPageView(TF& window) : TPage(window, "AnalysisPage", tr("Analysis")) {
    auto* grid = new QGridLayout(Body());
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(12);
    grid->addWidget(NewControls(), 0, 0, Qt::AlignTop);
    grid->addWidget(NewLabels(), 0, 1, Qt::AlignTop);
    grid->addWidget(NewGraphs(), 0, 2, Qt::AlignTop);
    grid->addWidget(NewTotals(), 0, 3, Qt::AlignTop);
    AnalysisMemo = new TMemoView(this, "AnalysisMemo", &session().Analysis.Page.AnalysisMemo);
    AnalysisMemo->setMinimumSize(160, 120);
    grid->addWidget(AnalysisMemo, 0, 4);
    grid->setColumnStretch(4, 1);
    ShowAnalysisPage();
}

QWidget* TAnalysisPageView::NewControls() {
    auto* col = new QWidget(this);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    auto* files = new QGroupBox(QStringLiteral(" file "), col);
    files->setObjectName(QStringLiteral("FileNoRadioGroup"));
    auto* fh = new QHBoxLayout(files);
    fh->setContentsMargins(6, 2, 6, 2);
    // Item 0 is captioned "3" and item 2 "1"; the session keeps the item index, not the file
    // number.
    for (int item = 0; item < 3; ++item) {
        auto* r = new QRadioButton(QString::number(3 - item), files);
        r->setObjectName(QStringLiteral("FileNoRadioItem%1").arg(item));
        FileNoRadioGroup[static_cast<size_t>(item)] = r;
        fh->addWidget(r);
        // A click stores the choice and reruns the analysis at once.
        connect(r, &QRadioButton::clicked, this, [this, item] {
            session().Analysis.Page.FileNoRadioGroup = item;
            ReCalcBtnClick();
        });
    }
    v->addWidget(files);
    ReCalcBtn = NewButton(col, "ReCalcBtn", QStringLiteral("Analyze"));
    ReCalcBtn->setToolTip(tr("Summarises the chosen file over the time range in use, under the "
                             "filters in force"));
    connect(ReCalcBtn, &QPushButton::clicked, this, &TAnalysisPageView::ReCalcBtnClick);
    v->addWidget(ReCalcBtn);
    TAnalysisPage& p = session().Analysis.Page;
    // Each check box is tied to a bool member of TAnalysisPage through a member pointer, so one
    // loop creates, initialises and connects all four.
    struct TBox {
        QCheckBox** box;
        const char* name;
        const char* caption;
        bool TAnalysisPage::*member;
    };
    const TBox boxes[] = {
        {&StepThroSp, "StepThroSp", "step through species classes", &TAnalysisPage::StepThroSp},
        {&TwoParamProfile, "TwoParamProfile", "two-parameter profile",
         &TAnalysisPage::TwoParamProfile},
        {&TwoParamNcyc, "TwoParamNcyc", "+ncyc -kHz", &TAnalysisPage::TwoParamNcyc},
        {&PutProfileInResults, "PutProfileInResults", "profile into Results",
         &TAnalysisPage::PutProfileInResults},
    };
    for (const TBox& b : boxes) {
        *b.box = NewCheckBox(col, b.name, tr(b.caption));
        (*b.box)->setChecked(p.*b.member);
        // boxes is local to this function, so the lambda keeps its own copy of the member pointer.
        auto member = b.member;
        connect(*b.box, &QCheckBox::toggled, this,
                [this, member](bool on) { session().Analysis.Page.*member = on; });
        v->addWidget(*b.box);
    }
    AssessClusteringBtn =
        NewButton(col, "AssessClusteringBtn", QStringLiteral("Assess clustering"));
    AssessClusteringBtn->setToolTip(
        tr("The time interval clustering index of each train file, over the display (Ctrl+Q)"));
    connect(AssessClusteringBtn, &QPushButton::clicked, this,
            &TAnalysisPageView::AssessClusteringBtnClick);
    v->addWidget(AssessClusteringBtn);
    v->addStretch();
    return col;
}

QWidget* TAnalysisPageView::NewLabels() {
    auto* col = new QWidget(this);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    // Each label takes its object name from kLabelNames at the same index.
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i] = NewLabel(col, kLabelNames[i]);
        labels_[i]->setMinimumWidth(230);
        labels_[i]->setMaximumWidth(300);
        labels_[i]->setWordWrap(true);
        v->addWidget(labels_[i]);
    }
    // The first label, the file analysed, is shown in bold.
    QFont bold = labels_[0]->font();
    bold.setBold(true);
    labels_[0]->setFont(bold);
    v->addStretch();
    return col;
}

QWidget* TAnalysisPageView::NewGraphs() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // The titles are indexed by graph number in TAnalysisGraph order, so the array needs one entry
    // for each of the agCount graphs.
    const char* titles[] = {"kHz",       "end kHz - kHz", "cycles",  "clicks in train",
                            "amplitude", "bandwidth",     "clicks/s"};
    for (int g = 0; g < agCount; ++g) {
        const TGraphSize size = AnalysisGraphSize(static_cast<TAnalysisGraph>(g));
        auto* cell = new QWidget(box);
        auto* cv = new QVBoxLayout(cell);
        cv->setContentsMargins(0, 0, 0, 0);
        cv->setSpacing(0);
        cv->addWidget(new QLabel(tr(titles[g]), cell));
        auto* image = NewLabel(cell, AnalysisGraphName(static_cast<TAnalysisGraph>(g)));
        // The image label is fixed to the size at which the core draws that graph, so the pixmap
        // fits it exactly.
        image->setFixedSize(size.Width, size.Height);
        cv->addWidget(image);
        graphs_[static_cast<size_t>(g)] = image;
        // Two graphs per row: for example, graph 4 goes to row 2, column 0.
        grid->addWidget(cell, g / 2, g % 2, Qt::AlignTop | Qt::AlignLeft);
    }
    return box;
}

QWidget* TAnalysisPageView::NewTotals() {
    auto* col = new QWidget(this);
    auto* grid = new QGridLayout(col);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    int row = 0;
    grid->addWidget(new QLabel(tr("Quality"), col), row++, 0, 1, 2);
    // The lambda shares row with the function, so each bar takes the next row after any heading
    // added between the loops.
    const auto add = [&](QFrame*& bar, QLabel*& caption) {
        bar = new QFrame(col);
        bar->setFixedHeight(12);
        caption = new QLabel(col);
        auto* cell = new QWidget(col);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        h->addWidget(bar);
        h->addWidget(caption);
        h->addStretch();
        cell->setMinimumWidth(200);
        grid->addWidget(cell, row++, 0);
    };
    for (size_t i = 0; i < qualityBars_.size(); ++i) add(qualityBars_[i], qualityCaptions_[i]);
    grid->addWidget(new QLabel(tr("Species"), col), row++, 0, 1, 2);
    for (size_t i = 0; i < speciesBars_.size(); ++i) add(speciesBars_[i], speciesCaptions_[i]);
    // The stretch row below the last bar keeps the bars at the top of the column.
    grid->setRowStretch(row, 1);
    return col;
}

void TAnalysisPageView::ReCalcBtnClick() {
    TF& w = Window();
    Session& s = session();
    // Ignored while an analysis, a batch run or another job is running, so one scan cannot start
    // inside another.
    if (running_ || s.BatchRunning || w.JobRunning()) return;
    running_ = true;
    // The button stays disabled until ShowAnalysisPage sets it from the core page's
    // ReCalcBtnEnabled.
    ReCalcBtn->setEnabled(false);
    w.BigLbl->setText(QStringLiteral("Analysing data file"));
    zebo::ReCalcBtnClick(s, w.Ui(), s.Analysis);
    AnalysisMemo->Flush();
    ShowAnalysisPage();
    // The scan moved the slots; the display shows its screen again.
    w.DisplayArea().Commands().ScheduleSync();
    running_ = false;
}

void TAnalysisPageView::AssessClusteringBtnClick() {
    // Runs through the display's command runner, which supplies the display context that the core
    // function takes.
    Window().DisplayArea().Commands().Run(
        [](TDisplayContext& c) { zebo::AssessClusteringBtnClick(c); });
}

void TAnalysisPageView::ShowAnalysisPage() {
    TAnalysisPage& p = session().Analysis.Page;
    const auto texts = LabelTexts(p);
    for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setText(Q(*texts[i]));
    for (size_t item = 0; item < FileNoRadioGroup.size(); ++item) {
        // Each radio button's signals are blocked while it is set from the session.
        const QSignalBlocker block(FileNoRadioGroup[item]);
        FileNoRadioGroup[item]->setChecked(static_cast<int>(item) == p.FileNoRadioGroup);
    }
    ReCalcBtn->setEnabled(p.ReCalcBtnEnabled);
    for (size_t i = 0; i < qualityBars_.size(); ++i)
        ShowBar(qualityBars_[i], qualityCaptions_[i], p.QualityBars[i]);
    for (size_t i = 0; i < speciesBars_.size(); ++i)
        ShowBar(speciesBars_[i], speciesCaptions_[i], p.SpeciesBars[i]);
    // Texts and bars are refreshed on every call; the graphs are redrawn only when GraphRevision
    // differs from the one last drawn.
    if (graphRevisionShown_ == p.GraphRevision) return;
    graphRevisionShown_ = p.GraphRevision;
    for (int g = 0; g < agCount; ++g) {
        const TGraphSize size = AnalysisGraphSize(static_cast<TAnalysisGraph>(g));
        // Each graph is drawn by the core on a fresh black canvas of its own size, using the
        // page's font family, and is then shown as a pixmap.
        TQtCanvas canvas;
        canvas.SetFontFamily(font().family());
        canvas.SetSize(size.Width, size.Height, Qt::black);
        DrawAnalysisGraph(canvas, static_cast<TAnalysisGraph>(g), p.Acc);
        canvas.End();
        graphs_[static_cast<size_t>(g)]->setPixmap(QPixmap::fromImage(canvas.Image()));
    }
}

} // namespace zebo::gui
