// The Trains page's commands: core's TDetectorBatch over the window's slots, and what its state
// shows in the window while a job runs and after it.
#include "trains_page.h"

#include "detector_binder.h"

#include "gui/display/control_panel.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"
#include "gui/shell/shell_texts.h"
#include "gui/shell/status_panel.h"
#include "gui/shell/watched_ui.h"

#include "core/detector/slot_detector_files.h"
#include "core/encounters/encounter_export.h"
#include "core/session/session.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

namespace zebo::gui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

void TTrainsPage::FindTrainsInBatchBtnClick(TBatchKind kind) {
    RunJob([kind](zebo::TDetectorBatch& p) { p.FindTrainsInBatchBtnClick(kind); });
}

void TTrainsPage::ZB2BtnClick() {
    RunJob([](zebo::TDetectorBatch& p) { p.ZB2BtnClick(); });
}

void TTrainsPage::ProcessZB2fileBtnClick() {
    RunJob([](zebo::TDetectorBatch& p) { p.ProcessZB2fileBtnClick(); });
}

void TTrainsPage::RunJob(const std::function<void(zebo::TDetectorBatch&)>& job) {
    TF& w = Window();
    if (running_ || classifierRunning_ || session().BatchRunning || w.JobRunning()) return;
    shown_ = TDetectorBatchState{};
    bool ran = false;
    // The job opens and closes files as the Files page's commands do, so it runs as one of
    // them: the slot labels, the buttons and the cursor follow what it opens.
    w.FilesPage->RunFileCommand([&](Session& s, UserInterface& fileUi) {
        ran = true;
        TWatchedUi ui(fileUi, [this] {
            if (running_) ShowState(running_->State(), false);
            if (session().Encounters.Running) ShowEncounterState(false);
        });
        TSlotDetectorFiles detectorFiles(s, ui);
        // The batch ends with the encounter classifier chosen on the page.
        detectorFiles.EncounterClassifier = [&](const std::vector<std::string>& zb3Paths) {
            graphsShown_ = 0;
            RunClassifierAfterDetectorBatch(s, ui, ClassifierOptions(), zb3Paths);
        };
        zebo::TDetectorBatch page(s, ui, w.DetectorBinder->Controls, detectorFiles);
        running_ = &page;
        job(page);
        running_ = nullptr;
        state_ = page.State();
        outcomes_ = page.Outcomes();
        KeepStatusLabels(s.FileControls);
    });
    if (!ran) return;
    // What the classifier changed comes back first; the batch's own end shows last.
    ShowEncounterState(false);
    ShowState(state_, true);
}

void TTrainsPage::KeepStatusLabels(TFileControls& fc) {
    // The frame's labels stay as a job left them when the Files page shows its own.
    const TStatusPanel& st = Window().StatusPanel();
    fc.ProgressLbl = st.ProgressLbl->text().toStdString();
    fc.DataPosnLbl = st.DataPosnLbl->text().toStdString();
    fc.ShowAsLbl = st.ShowAsLbl->text().toStdString();
    fc.ClickCountLbl = st.ClickCountLbl->text().toStdString();
}

void TTrainsPage::ShowState(const TDetectorBatchState& s, bool atEnd) {
    TF& w = Window();
    TStatusPanel& st = w.StatusPanel();
    auto changed = [](auto& shown, const auto& now) {
        if (shown == now) return false;
        shown = now;
        return true;
    };
    if (changed(shown_.BigLbl, s.BigLbl) && !s.BigLbl.empty()) w.BigLbl->setText(Q(s.BigLbl));
    if (changed(shown_.BigLblRed, s.BigLblRed)) {
        // Red while the batch runs, then the window's font colour again.
        QPalette pal = w.BigLbl->palette();
        pal.setColor(QPalette::WindowText,
                     s.BigLblRed ? QColor(Qt::red) : QColor(kFontRed, kFontGreen, kFontBlue));
        w.BigLbl->setPalette(pal);
    }
    if (changed(shown_.ProgressLbl, s.ProgressLbl) && !s.ProgressLbl.empty())
        st.ProgressLbl->setText(Q(s.ProgressLbl));
    if (changed(shown_.ShowAsLbl, s.ShowAsLbl) && !s.ShowAsLbl.empty())
        st.ShowAsLbl->setText(Q(s.ShowAsLbl));
    if (changed(shown_.ApplicationTitle, s.ApplicationTitle) && !s.ApplicationTitle.empty())
        QApplication::setApplicationDisplayName(Q(s.ApplicationTitle));
    if (changed(shown_.FormCaption, s.FormCaption) && !s.FormCaption.empty())
        w.setWindowTitle(Q(s.FormCaption));
    if (changed(shown_.Report1CountLbl, s.Report1CountLbl))
        Report1CountLbl->setText(Q(s.Report1CountLbl));
    if (changed(shown_.Report2CountLbl, s.Report2CountLbl))
        Report2CountLbl->setText(Q(s.Report2CountLbl));
    // The panel beside the display stays in place and is only locked while the detector
    // runs: taking it away would widen the display under a job that cannot redraw it.
    if (changed(shown_.ControlPanelHidden, s.ControlPanelHidden))
        w.ControlPanel->setEnabled(!s.ControlPanelHidden);
    if (changed(shown_.FindTrainsInBatchBtnEnabled, s.FindTrainsInBatchBtnEnabled))
        FindTrainsInBatchBtn->setEnabled(s.FindTrainsInBatchBtnEnabled);
    if (s.WaitCursor != waitCursor_) {
        waitCursor_ = s.WaitCursor;
        if (waitCursor_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    const TEndOfFileTexts& e = s.EndOfFile;
    const bool admin = session().AdminMode;
    const std::pair<QLabel*, const std::string*> summary[] = {
        {AllClicksLbl, &e.AllClicks},
        {CetModHiClicksLbl, &e.CetModHiClicks},
        {ClassificationRateLbl, &e.ClassificationRate},
        {NBHFDPMweekLbl, &e.NBHFDPMweek},
        {OtherDPMweekLbl, &e.OtherDPMweek},
        {AbortedLbl, &e.Aborted},
        {ClxLbl, admin ? &e.ClxLbl : nullptr},
        {PurgesLbl, admin ? &e.PurgesLbl : nullptr},
        {TrainsUsedLbl, admin ? &e.TrainsUsedLbl : nullptr},
        {ClkRegUsedLbl, admin ? &e.ClkRegUsedLbl : nullptr},
        {PassesLbl, admin ? &e.PassesLbl : nullptr},
    };
    // The summary belongs to the last file through the train finder; a batch clears it when it
    // starts, and a job that made no ZB3 file (a ZB2 file alone) leaves the one shown.
    if (!e.AllClicks.empty() || s.ShowFilesPage)
        for (const auto& [label, text] : summary) label->setText(text ? Q(*text) : QString());
    if (atEnd) {
        if (waitCursor_) {
            waitCursor_ = false;
            QApplication::restoreOverrideCursor();
        }
        if (s.ShowFilesPage) w.ShowPage(w.FilesPage);
    }
}

void TTrainsPage::CopyReport(TMemoView* memo, QPushButton* button) {
    memo->Flush();
    QApplication::clipboard()->setText(memo->toPlainText());
    if (memo->List()) memo->List()->Clear();
    memo->Flush();
    if (!session().AdminMode) {
        memo->hide();
        button->hide();
    }
}

void TTrainsPage::CopyReport1BtnClick() {
    CopyReport(ReportMemo1, CopyReport1Btn);
}

void TTrainsPage::CopyReport2BtnClick() {
    CopyReport(ReportMemo2, CopyReport2Btn);
}

void TTrainsPage::CopyZB3AndZB1ReportBtnClick() {
    ReportMemo1->Flush();
    ReportMemo2->Flush();
    const std::string written = zebo::CopyZB3AndZB1ReportBtnClick(session(), Window().Ui());
    if (!written.empty())
        Window().setWindowTitle(QStringLiteral("File export completed, created ") +
                                QString::fromStdString(written));
    ShowEncounterLists();
}

void TTrainsPage::ShowEncounterLists() {
    const zebo::TEncounterSession& s = session();
    const auto& e = s.Encounters;
    const bool admin = s.AdminMode;
    ReportMemo1->setVisible(admin || e.ReportMemo1Shown);
    CopyReport1Btn->setVisible(admin || e.ReportMemo1Shown);
    ReportMemo2->setVisible(admin || e.ReportMemo2Shown);
    CopyReport2Btn->setVisible(admin || e.ReportMemo2Shown);
    CopyZB3AndZB1ReportBtn->setVisible(e.CopyZB3AndZB1ReportBtnShown);
    ReportMemo1->Flush();
    ReportMemo2->Flush();
}

} // namespace zebo::gui
