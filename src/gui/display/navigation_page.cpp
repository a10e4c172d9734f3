#include "navigation_page.h"

#include "filter_widgets.h"

#include <QGridLayout>

namespace zebo::gui {

TNavigationPage::TNavigationPage(TF& window) : TPage(window, "NavigationPage", tr("Navigation")) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(NewDevelopmentFilters(this), 0, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
}

} // namespace zebo::gui
