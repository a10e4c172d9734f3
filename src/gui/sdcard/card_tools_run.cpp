// The window's side of the card tools on the "Read SD" page (and their second buttons on the
// Navigation and "view +" pages).
#include "upload_page.h"

#include "gui/analysis/results_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"

#include "core/sdcard/card_archive.h"
#include "core/sdcard/card_block.h"
#include "core/sdcard/card_checks.h"
#include "core/sdcard/card_erase.h"
#include "core/sdcard/card_summary.h"
#include "core/sdcard/card_verify.h"
#include "core/session/session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace zebo::gui {

// Four buttons and the block-number edit. The summary, archive and erase buttons span both grid
// columns, and the block button shares row 1 with its edit. Each click handler passes its work
// through RunCardTool.
QWidget* TUploadPage::NewCardToolsGroup() {
    auto* g = new QGroupBox(tr("SD card tools"), this);
    g->setObjectName(QStringLiteral("CardToolsGroup"));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(3);
    ShowSummaryBtn = NewButton(g, "ShowSummaryBtn", QStringLiteral("Show summary from DATA0.DEK "));
    ShowSummaryBtn->setToolTip(tr("The logging summary the logger wrote into DATA0.DEK"));
    connect(ShowSummaryBtn, &QPushButton::clicked, this, &TUploadPage::ShowSummaryBtnClick);
    grid->addWidget(ShowSummaryBtn, 0, 0, 1, 2);
    ShowBlockBtn =
        NewButton(g, "ShowBlockBtn", QStringLiteral("Show block n of data from any file:"));
    connect(ShowBlockBtn, &QPushButton::clicked, this, &TUploadPage::ShowBlockBtnClick);
    BlockNEdit = BoundEdit(g, "BlockNEdit", &zebo::TUploadControls::BlockNEdit, 72);
    // A block number of 1 names the first 512 bytes of the file, not the second.
    BlockNEdit->setToolTip(tr("Blocks of 512 bytes, from 1"));
    grid->addWidget(ShowBlockBtn, 1, 0);
    grid->addWidget(BlockNEdit, 1, 1);
    ArchiveSDBtn = NewButton(g, "ArchiveSDBtn", QStringLiteral("Archive SD card"));
    ArchiveSDBtn->setToolTip(tr("Copies SETUP.DEK and every DATA file into a new folder beside "
                                "'Zebo archive.txt', each copy checked against the card"));
    connect(ArchiveSDBtn, &QPushButton::clicked, this, &TUploadPage::ArchiveSDBtnClick);
    grid->addWidget(ArchiveSDBtn, 2, 0, 1, 2);
    EraseSDcardBtn = NewButton(g, "EraseSDcardBtn", QStringLiteral("Erase data on SD card"));
    EraseSDcardBtn->setToolTip(tr("Overwrites the card's DATA files with zeros, after a "
                                  "question and the checks of the card"));
    connect(EraseSDcardBtn, &QPushButton::clicked, this, &TUploadPage::EraseSDcardBtnClick);
    grid->addWidget(EraseSDcardBtn, 3, 0, 1, 2);
    return g;
}

// Returns at once if a card tool, a batch run or a window job is already running, so tools never
// overlap. The five card buttons stay disabled until the tool returns, which stops a second click
// from starting a tool inside the first.
void TUploadPage::RunCardTool(const std::function<void(UserInterface&)>& tool) {
    TF& w = Window();
    Session& s = session();
    if (running_ || s.BatchRunning || w.JobRunning()) return;
    running_ = true;
    for (QPushButton* b :
         {ReadSDdataBtn, ShowSummaryBtn, ShowBlockBtn, ArchiveSDBtn, EraseSDcardBtn})
        b->setEnabled(false);
    TakeWindowLabels();
    // The core works on its own copy of the card folder. A folder the tool chose is copied back,
    // but an empty one never replaces the session's remembered folder.
    core_.SDCardFolder = s.SDCardFolder;
    tool(w.Ui());
    if (!core_.SDCardFolder.empty()) s.SDCardFolder = core_.SDCardFolder;
    // Both memos are flushed before the page is redrawn, so the lines the tool wrote appear with
    // the new captions.
    UploadMemo->Flush();
    SDMemo->Flush();
    ShowUploadPage();
    ShowWindowLabels(true);
    for (QPushButton* b :
         {ReadSDdataBtn, ShowSummaryBtn, ShowBlockBtn, ArchiveSDBtn, EraseSDcardBtn})
        b->setEnabled(true);
    running_ = false;
}

void TUploadPage::ShowSummaryBtnClick() {
    RunCardTool([this](UserInterface& ui) { zebo::ShowSummaryBtnClick(core_, session(), ui); });
}

void TUploadPage::ShowBlockBtnClick() {
    RunCardTool([this](UserInterface& ui) { zebo::ShowBlockBtnClick(core_, ui); });
}

// button may be null, and then only the Results page is shown. After a finished check of, say, 30
// minutes, the caption reads "verify DATA0   30 min". Nothing changes if the check did not finish.
void TUploadPage::VerifyDATA0Click(QPushButton* button) {
    RunCardTool([this, button](UserInterface& ui) {
        const TCardVerifyResult r = ReadDATAfileForCodeErrors(session(), core_, ui);
        if (r.Done && button)
            button->setText(QStringLiteral("verify DATA0   %1 min").arg(r.Minutes));
        if (r.Done) Window().ShowPage(Window().ResultsPage);
    });
}

void TUploadPage::ArchiveSDBtnClick() {
    TF& w = Window();
    // w is captured by reference. This holds because RunCardTool calls the lambda before
    // ArchiveSDBtnClick returns.
    RunCardTool([this, &w](UserInterface& ui) {
        TArchiveOptions o;
        o.RegisterPath = DefaultArchiveRegisterPath();
        // Each status text from the archive goes to the big label and is shown at once, passing
        // false where RunCardTool passes true at the end.
        o.Status = [this](const std::string& text) {
            core_.BigLbl = text;
            ShowWindowLabels(false);
        };
        o.ShowResultsPage = [&w] { w.ShowPage(w.ResultsPage); };
        // The video buttons stay disabled only for the archive run, and the last step turns them
        // back on.
        w.DisableVideoButtons();
        zebo::ArchiveSDBtnClick(core_, session(), ui, o);
        w.EnableVideoButtons();
    });
}

void TUploadPage::EraseSDcardBtnClick() {
    RunCardTool([this](UserInterface& ui) {
        // The erase gets the same register path as the archive.
        zebo::EraseSDcardBtnClick(core_, ui, DefaultArchiveRegisterPath());
    });
}

} // namespace zebo::gui
