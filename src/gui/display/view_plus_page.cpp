/*
 * Lays out the "view +" page as a one-row grid: view-plus detector controls, the file-set panel,
 * an archive button and the graph panel. Column 4 and row 1 stretch to take the spare room. The
 * file-set and graph panels are kept in public fields for other code to reach, and the archive
 * button forwards to the upload page at click time.
 */
#include "view_plus_page.h"

#include "gui/analysis/graph_panel.h"
#include "gui/detector/detector_widgets.h"
#include "gui/filetools/file_tools_panel.h"
#include "gui/sdcard/upload_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"

#include <QGridLayout>
#include <QPushButton>

namespace zebo::gui {

TViewPlusPage::TViewPlusPage(TF& window) : TPage(window, "ViewPlusPage", tr("view +")) {
    auto* grid = new QGridLayout(Body());
    grid->addWidget(NewViewPlusDetectorControls(this), 0, 0, Qt::AlignTop | Qt::AlignLeft);
    FileSet = new TFileSetPanel(window, this);
    grid->addWidget(FileSet, 0, 1, Qt::AlignTop | Qt::AlignLeft);
    auto* archive = NewButton(this, "ArchiveSDCardBtn2", QStringLiteral("Archive SD card"));
    connect(archive, &QPushButton::clicked, this,
            [this] { Window().UploadPage->ArchiveSDBtnClick(); });
    grid->addWidget(archive, 0, 2, Qt::AlignTop | Qt::AlignLeft);
    Graphs = new TGraphPanel(window, this);
    grid->addWidget(Graphs, 0, 3, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(1, 1);
}

} // namespace zebo::gui
