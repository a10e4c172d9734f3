#include "results_page.h"

#include "gui/display/filter_widgets.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace zebo::gui {

TResultsPage::TResultsPage(TF& window) : TPage(window, "ResultsPage", tr("Results")) {
    auto* v = new QVBoxLayout(Body());
    DataMemo = new TMemoView(this, "DataMemo", &session().DataMemoList());
    DataMemo->SetColumnsAligned(true);
    DataMemo->setMinimumHeight(160);
    v->addWidget(DataMemo);
    // Analyses read the filtered clicks; the filters can be set aside here too.
    v->addWidget(NewIgnoreFiltersMirror(this, "IgnoreFiltersAnalysis"));
}

} // namespace zebo::gui
