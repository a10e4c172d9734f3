/*
 * Builds the group box of graph controls and keeps it in step with the graph state in
 * Session::Analysis.Graphs. Each user choice is written into that state first and handed to the
 * core function that acts on it. The panel then calls ShowGraphControls, which rewrites every
 * control's text, enabled flag and tick from that state with its signals blocked. The three
 * buttons run their core handlers through the display area's command runner. Because core supplies
 * the captions, they are reapplied on every refresh rather than fixed at construction.
 */
#include "graph_panel.h"

#include "gui/display/display_area.h"
#include "gui/display/display_command_runner.h"
#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"

#include "core/analysis/correlation.h"
#include "core/analysis/parameter_graphs.h"
#include "core/session/session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace zebo::gui {

namespace {
// Converts core's std::string texts for Qt widgets.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

TGraphPanel::TGraphPanel(TF& window, QWidget* parent)
    : QGroupBox(tr("Graphs in place of the display"), parent), window_(window) {
    setObjectName(QStringLiteral("GraphPanel"));
    Session& s = window_.session();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(1);
    // Radio i goes in grid row i, column 0. The index is captured by value, so each lambda writes
    // its own graph type.
    for (int i = 0; i < 8; ++i) {
        auto* r = new QRadioButton(this);
        r->setObjectName(QStringLiteral("GraphTypeItem%1").arg(i));
        GraphType[static_cast<size_t>(i)] = r;
        grid->addWidget(r, i, 0);
        connect(r, &QRadioButton::clicked, this, [this, i] {
            Session& ss = window_.session();
            // The new index is stored before GraphTypeClick runs, so the state it receives already
            // holds the choice.
            ss.Analysis.Graphs.GraphType = i;
            GraphTypeClick(ss.Analysis.Graphs, ss.Filters.UsePascals);
            ShowGraphControls();
        });
    }
    ShowDielGraphs = NewCheckBox(this, "ShowDielGraphs", tr("diel patterns"));
    // toggled also fires on setChecked, but ShowGraphControls blocks this box's signals, so only
    // the user's ticks reach ShowDielGraphsClick.
    connect(ShowDielGraphs, &QCheckBox::toggled, this, [this](bool on) {
        Session& ss = window_.session();
        ShowDielGraphsClick(ss.Analysis.Graphs, on, ss.Filters.UsePascals);
        ShowGraphControls();
    });
    // The caption here is only the starting text; ShowGraphControls replaces it from core on each
    // refresh.
    SmoothFgraph = NewCheckBox(this, "SmoothFgraph", Q(s.Analysis.Graphs.SmoothFgraphCaption));
    connect(SmoothFgraph, &QCheckBox::toggled, this,
            [this](bool on) { window_.session().Analysis.Graphs.SmoothFgraph = on; });
    ShowFgraphBtn = NewButton(this, "ShowFgraphBtn", Q(s.Analysis.Graphs.ShowFgraphBtnCaption));
    connect(ShowFgraphBtn, &QPushButton::clicked, this, &TGraphPanel::ShowFgraphBtnClick);
    ACFbtn = NewButton(this, "ACFbtn", Q(s.Analysis.Graphs.AcfBtnCaption));
    ACFbtn->setToolTip(tr("Autocorrelation of the counts of the file under the pointer's band "
                          "(file 1 when none)"));
    connect(ACFbtn, &QPushButton::clicked, this, &TGraphPanel::ACFbtnClick);
    CCFBtn = NewButton(this, "CCFBtn", Q(s.Analysis.Graphs.CcfBtnCaption));
    CCFBtn->setToolTip(tr("Cross-correlation of the counts of files 1 and 2 where they overlap"));
    connect(CCFBtn, &QPushButton::clicked, this, &TGraphPanel::CCFBtnClick);
    PutAcfValuesInResults =
        NewCheckBox(this, "PutAcfValuesInResults", tr("correlation values into Results"));
    connect(PutAcfValuesInResults, &QCheckBox::toggled, this,
            [this](bool on) { window_.session().Analysis.Graphs.PutAcfValuesInResults = on; });
    // Column 1 uses rows 0 to 2 and 4 to 6, which leaves row 3 empty between ShowFgraphBtn and
    // ACFbtn.
    grid->addWidget(ShowDielGraphs, 0, 1);
    grid->addWidget(SmoothFgraph, 1, 1);
    grid->addWidget(ShowFgraphBtn, 2, 1);
    grid->addWidget(ACFbtn, 4, 1);
    grid->addWidget(CCFBtn, 5, 1);
    grid->addWidget(PutAcfValuesInResults, 6, 1);
    // Runs the same path as a radio click, using the stored type, so the panel starts out matching
    // core.
    GraphTypeClick(s.Analysis.Graphs, s.Filters.UsePascals);
    ShowGraphControls();
}

void TGraphPanel::ShowFgraphBtnClick() {
    // The core handler gets the display context from the runner, together with the whole Analysis
    // state. The refresh that follows picks up any captions or ticks the handler changed.
    window_.DisplayArea().Commands().Run(
        [&](TDisplayContext& c) { zebo::ShowFgraphBtnClick(c, window_.session().Analysis); });
    ShowGraphControls();
}

void TGraphPanel::ACFbtnClick() {
    window_.DisplayArea().Commands().Run(
        [&](TDisplayContext& c) { zebo::ACFbtnClick(c, window_.session().Analysis); });
    ShowGraphControls();
}

void TGraphPanel::CCFBtnClick() {
    window_.DisplayArea().Commands().Run(
        [&](TDisplayContext& c) { zebo::CCFBtnClick(c, window_.session().Analysis); });
    ShowGraphControls();
}

void TGraphPanel::ShowGraphControls() {
    const TGraphControls& g = window_.session().Analysis.Graphs;
    for (size_t i = 0; i < GraphType.size(); ++i) {
        // Blocking keeps these programmatic changes from reaching the click and toggle lambdas,
        // which would otherwise write them back into core.
        const QSignalBlocker block(GraphType[i]);
        GraphType[i]->setText(Q(g.GraphTypeItems[i]));
        GraphType[i]->setEnabled(g.GraphTypeEnabled[i]);
        // Only the radio whose index equals g.GraphType is set checked.
        GraphType[i]->setChecked(static_cast<int>(i) == g.GraphType);
    }
    // Each pair holds a box and the core flag it mirrors. Each box is blocked separately while its
    // tick is set.
    for (auto [box, on] :
         {std::pair{ShowDielGraphs, g.ShowDielGraphs}, std::pair{SmoothFgraph, g.SmoothFgraph},
          std::pair{PutAcfValuesInResults, g.PutAcfValuesInResults}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    SmoothFgraph->setText(Q(g.SmoothFgraphCaption));
    ShowFgraphBtn->setText(Q(g.ShowFgraphBtnCaption));
    ShowFgraphBtn->setToolTip(Q(g.ShowFgraphBtnHint));
    ACFbtn->setText(Q(g.AcfBtnCaption));
    CCFBtn->setText(Q(g.CcfBtnCaption));
}

} // namespace zebo::gui
