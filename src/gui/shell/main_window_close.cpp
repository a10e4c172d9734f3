// Closing the window: the question about unsaved Results, and no closing under a running job.
#include "main_window.h"

#include "page.h"
#include "system_critical.h"

#include "gui/analysis/results_page.h"

#include "core/shell/close_query.h"

#include <QCloseEvent>
#include <QTimer>

namespace zebo::gui {

// Once FormClose has run, later close events pass without the question.
void TF::closeEvent(QCloseEvent* e) {
    if (formClosed_) {
        e->accept();
        return;
    }
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

bool TF::FormCloseQuery() {
    std::optional<TAnswer> answer;
    // answer stays empty when no question was asked. After a retry that follows a No, the question
    // is not asked again.
    if (!closeConfirmed_ && CloseAsksToSave(session_.ResultsUnsaved)) {
        const auto b =
            AskDialog(QString::fromLatin1(kSaveResultsQuestion), QMessageBox::Question,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        answer = b == QMessageBox::Yes  ? TAnswer::Yes
                 : b == QMessageBox::No ? TAnswer::No
                                        : TAnswer::Cancel;
    }
    switch (DecideClose(answer, JobRunning())) {
    case TCloseStep::Close:
        return true;
    case TCloseStep::KeepOpen:
        return false;
    case TCloseStep::KeepOpenShowResults:
        ShowPage(ResultsPage);
        return false;
    case TCloseStep::CloseAfterJob:
        // The running job still reads the slots' buffers: stop it, close once it returned.
        closeConfirmed_ = answer == TAnswer::No;
        closePending_ = true;
        session_.StopFlag = true;
        closeRetryTimer_->start();
        return false;
    }
    return false;
}

// closeRetryTimer_ calls this every 100 ms until no job pumps or waits in a modal dialog. close()
// then runs closeEvent again, this time with JobRunning false.
void TF::RetryDeferredClose() {
    if (JobRunning()) return;
    closeRetryTimer_->stop();
    closePending_ = false;
    close();
}

void TF::FormClose() {
    // Set first, so any close event arriving during the hooks below is accepted at once.
    formClosed_ = true;
    closeRetryTimer_->stop();
    RememberPlace();
    session_.PlayFlag = false;
    ForEachHooks([](TPageHooks& h) { h.FormClosing(); });
    session_.ClearHeaderBuf();
    // The critical state is dropped last, after every hook has finished closing.
    systemCritical_->SetIsCritical(false);
}

} // namespace zebo::gui
