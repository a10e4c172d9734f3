#include "view_plus_page.h"

#include "gui/detector/detector_widgets.h"

#include <QGridLayout>

namespace zebo::gui {

TViewPlusPage::TViewPlusPage(TF& window) : TPage(window, "ViewPlusPage", tr("view +")) {
    auto* grid = new QGridLayout(Body());
    grid->addWidget(NewViewPlusDetectorControls(this), 0, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
}

} // namespace zebo::gui
