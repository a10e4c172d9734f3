#include "trains_page.h"

#include "gui/shell/controls.h"

#include <QGridLayout>

namespace zebo::gui {

TTrainsPage::TTrainsPage(TF& window) : TPage(window, "TrainsPage", tr("Trains")) {
    auto* grid = new QGridLayout(this);
    TDAversionLbl = NewLabel(this, "TDAversionLbl");
    ErrorEstimatorLbl = NewLabel(this, "ErrorEstimatorLbl");
    grid->addWidget(TDAversionLbl, 0, 0);
    grid->addWidget(ErrorEstimatorLbl, 0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
}

} // namespace zebo::gui
