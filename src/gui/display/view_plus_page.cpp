#include "view_plus_page.h"

#include "gui/detector/detector_widgets.h"
#include "gui/filetools/file_tools_panel.h"

#include <QGridLayout>

namespace zebo::gui {

TViewPlusPage::TViewPlusPage(TF& window) : TPage(window, "ViewPlusPage", tr("view +")) {
    auto* grid = new QGridLayout(Body());
    grid->addWidget(NewViewPlusDetectorControls(this), 0, 0, Qt::AlignTop | Qt::AlignLeft);
    FileSet = new TFileSetPanel(window, this);
    grid->addWidget(FileSet, 0, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
}

} // namespace zebo::gui
