#include "navigation_page.h"

#include "filter_widgets.h"

#include "gui/detector/detector_widgets.h"

#include <QGridLayout>

namespace zebo::gui {

TNavigationPage::TNavigationPage(TF& window) : TPage(window, "NavigationPage", tr("Navigation")) {
    auto* grid = new QGridLayout(Body());
    grid->addWidget(NewDevelopmentFilters(this), 0, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(NewNavigationDetectorControls(this), 0, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
}

} // namespace zebo::gui
