/*
 * Lays out the Navigation page as a one-row grid: development filters, navigation detector
 * controls and a verify button, each aligned top-left. The empty column 3 and row 1 stretch to
 * take the spare room. The button's work is done by the upload page, which is handed the button
 * itself.
 */
#include "navigation_page.h"

#include "filter_widgets.h"

#include "gui/detector/detector_widgets.h"
#include "gui/sdcard/upload_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"

#include <QGridLayout>
#include <QPushButton>

namespace zebo::gui {

TNavigationPage::TNavigationPage(TF& window) : TPage(window, "NavigationPage", tr("Navigation")) {
    auto* grid = new QGridLayout(Body());
    grid->addWidget(NewDevelopmentFilters(this), 0, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(NewNavigationDetectorControls(this), 0, 1, Qt::AlignTop | Qt::AlignLeft);
    // Checks a DATA file of a card for errors of the logger's code.
    auto* verify = NewButton(this, "VerifyDATA0", QStringLiteral("verify DATA0"));
    verify->setToolTip(tr("Lists the errors of the logger's code in a DATAn.DEK file"));
    connect(verify, &QPushButton::clicked, this,
            [this, verify] { Window().UploadPage->VerifyDATA0Click(verify); });
    grid->addWidget(verify, 0, 2, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);
}

} // namespace zebo::gui
