/*
 * Builds the Results page. It holds a memo view over the session's DataMemoList, a row of buttons
 * with a checkbox, and a mirror of the ignore-filters control. Each button handler forwards to the
 * core function of the same name in namespace zebo. It passes the session, plus the display
 * command runner or the window's user interface where that function takes one. Copy and cut share
 * one handler and differ only in the cut flag.
 */
#include "results_page.h"

#include "gui/display/display_area.h"
#include "gui/display/filter_widgets.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"

#include "core/display/results_commands.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zebo::gui {

TResultsPage::TResultsPage(TF& window) : TPage(window, "ResultsPage", tr("Results")) {
    auto* v = new QVBoxLayout(Body());
    // The view is given a pointer to the session's list rather than a copy of its lines.
    DataMemo = new TMemoView(this, "DataMemo", &session().DataMemoList());
    DataMemo->SetColumnsAligned(true);
    DataMemo->setMinimumHeight(160);
    v->addWidget(DataMemo);

    auto* buttons = new QHBoxLayout;
    // Creates a button with the page as its parent, gives it an object name and appends it to the
    // button row. Buttons appear in the order they are made.
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    ClearJotterBtn = button("ClearJotterBtn", QStringLiteral("Clear all"));
    CopyDataMemoBtn = button("CopyDataMemoBtn", QStringLiteral("Copy to Clipboard"));
    CutDataMemoBtn = button("CutDataMemoBtn", QStringLiteral("Cut to Clipboard"));
    SaveResultsAsFileBtn = button("SaveResultsAsFileBtn", QStringLiteral("Save as text file"));
    ForceDateTimeToString = new QCheckBox(QStringLiteral("'   in front of dates"), this);
    ForceDateTimeToString->setObjectName(QStringLiteral("ForceDateTimeToString"));
    buttons->addWidget(ForceDateTimeToString);
    // The stretch pushes the buttons and the checkbox to the left end of the row.
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(ClearJotterBtn, &QPushButton::clicked, this, &TResultsPage::ClearJotterBtnClick);
    connect(CopyDataMemoBtn, &QPushButton::clicked, this, [this] { CopyDataMemoBtnClick(false); });
    connect(CutDataMemoBtn, &QPushButton::clicked, this, [this] { CopyDataMemoBtnClick(true); });
    connect(SaveResultsAsFileBtn, &QPushButton::clicked, this,
            &TResultsPage::SaveResultsAsFileBtnClick);
    // The tick goes straight into the session, with no refresh of the page.
    connect(ForceDateTimeToString, &QCheckBox::toggled, this,
            [this](bool on) { session().ForceDateTimeToString = on; });

    // Analyses read the filtered clicks; the filters can be set aside here too.
    v->addWidget(NewIgnoreFiltersMirror(this, "IgnoreFiltersAnalysis"));
}

void TResultsPage::ClearJotterBtnClick() {
    zebo::ClearJotterBtnClick(session());
}

void TResultsPage::CopyDataMemoBtnClick(bool cut) {
    // The cut flag decides whether core also empties the list after copying.
    zebo::CopyDataMemoBtnClick(session(), Window().DisplayArea().Commands(), cut);
}

void TResultsPage::SaveResultsAsFileBtnClick() {
    zebo::SaveResultsAsFileBtnClick(session(), Window().Ui());
}

} // namespace zebo::gui
