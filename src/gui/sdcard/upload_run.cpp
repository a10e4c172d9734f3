// The window's side of a card upload: the hooks the upload calls, the save dialog, and the
// labels of the frame that the upload writes.
#include "upload_page.h"

#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"
#include "gui/shell/status_panel.h"
#include "gui/shell/watched_ui.h"

#include "core/sdcard/upload_job.h"
#include "core/session/session.h"
#include "core/slots/file_slots.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace zebo::gui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// "about 40 s left", "about 3 min left": whole seconds, or whole minutes from one minute on.
QString TimeLeftText(double seconds) {
    if (seconds < 1) return QStringLiteral("under a second left");
    if (seconds < 60)
        return QStringLiteral("about %1 s left").arg(static_cast<int>(std::ceil(seconds)));
    return QStringLiteral("about %1 min left").arg(static_cast<int>(std::ceil(seconds / 60.0)));
}

// The upload asks itself before it replaces a file, so the save dialog must not ask as well.
// The conversion offers to pump messages once a minute of data, thousands of times a second:
// the window takes a few of them, as often as a user can see a change or press STOP, and says
// how long the rest will take.
class TUploadUi : public TWatchedUi {
public:
    TUploadUi(UserInterface& ui, TUploadPage& page, TF& window)
        : TWatchedUi(ui, [&page] { page.ShowIfOutdated(); }), window_(window) {}

    std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string& initialPath) override {
        ShowIfOutdated();
        const QString p =
            QFileDialog::getSaveFileName(&window_, Q(title), Q(initialPath), Q(filter), nullptr,
                                         QFileDialog::DontConfirmOverwrite);
        if (p.isEmpty()) return std::nullopt;
        return p.toStdString();
    }

    void ProcessMessages() override {
        if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
        TWatchedUi::ProcessMessages();
        sincePump_.restart();
    }

    void ProgressStart(const std::string& text, int64_t end, int64_t start) override {
        TWatchedUi::ProgressStart(text, end, start);
        progressText_ = Q(text);
        progressStart_ = start;
        progressEnd_ = end;
        sinceStart_.start();
        sincePump_.restart();
    }

    void ProgressStep(int64_t position) override {
        TWatchedUi::ProgressStep(position);
        const double done = static_cast<double>(position - progressStart_);
        const double total = static_cast<double>(progressEnd_ - progressStart_);
        const qint64 ms = sinceStart_.isValid() ? sinceStart_.elapsed() : 0;
        // Too early to tell until a little is done.
        if (done <= 0 || total <= 0 || (done < total * 0.02 && ms < 1000)) return;
        const double left = static_cast<double>(ms) / 1000.0 * (total - done) / done;
        window_.StatusPanel().ProgressLbl->setText(progressText_ + QStringLiteral("     ") +
                                                   TimeLeftText(left));
    }

private:
    void ShowIfOutdated() {
        if (TUploadPage* p = window_.UploadPage) p->ShowIfOutdated();
    }

    static constexpr qint64 kPumpIntervalMs = 50;
    TF& window_;
    QElapsedTimer sincePump_;
    QElapsedTimer sinceStart_;
    QString progressText_;
    int64_t progressStart_ = 0;
    int64_t progressEnd_ = 0;
};

} // namespace

void TUploadPage::TakeWindowLabels() {
    // Core writes these or leaves them; they start as the window shows them.
    TF& w = Window();
    TStatusPanel& s = w.StatusPanel();
    core_.BigLbl = w.BigLbl->text().toStdString();
    core_.ProgressLbl = s.ProgressLbl->text().toStdString();
    core_.ClickCountLbl = s.ClickCountLbl->text().toStdString();
    core_.DataPosnLbl = s.DataPosnLbl->text().toStdString();
    core_.ShowAsLbl = s.ShowAsLbl->text().toStdString();
    if (QWidget* l = FindControl(&w, QStringLiteral("ScreenStartTimeLbl")))
        core_.ScreenStartTimeLbl = ControlCaption(l).toStdString();
    shown_ = {core_.BigLbl,      core_.ProgressLbl, core_.ClickCountLbl,
              core_.DataPosnLbl, core_.ShowAsLbl,   core_.ScreenStartTimeLbl};
}

void TUploadPage::ShowWindowLabels(bool always) {
    TF& w = Window();
    TStatusPanel& s = w.StatusPanel();
    auto show = [always](std::string& shown, const std::string& now, auto write) {
        if (!always && shown == now) return;
        shown = now;
        write(Q(now));
    };
    show(shown_.BigLbl, core_.BigLbl, [&](const QString& t) { w.BigLbl->setText(t); });
    show(shown_.ProgressLbl, core_.ProgressLbl,
         [&](const QString& t) { s.ProgressLbl->setText(t); });
    show(shown_.ClickCountLbl, core_.ClickCountLbl,
         [&](const QString& t) { s.ClickCountLbl->setText(t); });
    show(shown_.DataPosnLbl, core_.DataPosnLbl,
         [&](const QString& t) { s.DataPosnLbl->setText(t); });
    show(shown_.ShowAsLbl, core_.ShowAsLbl, [&](const QString& t) { s.ShowAsLbl->setText(t); });
    show(shown_.ScreenStartTimeLbl, core_.ScreenStartTimeLbl,
         [&](const QString& t) { SetControlCaption(&w, "ScreenStartTimeLbl", t); });
}

void TUploadPage::ReadSDdataBtnClick() {
    TF& w = Window();
    Session& s = session();
    // One upload at a time, and none while another job reads or writes files.
    if (running_ || s.BatchRunning || w.JobRunning()) return;
    running_ = true;
    ReadSDdataBtn->setEnabled(false);
    TakeWindowLabels();
    core_.SDCardFolder = s.SDCardFolder;
    core_.PCDataFolder = s.PCDataFolder;

    TUploadOptions options;
    TUploadHooks& h = options.Hooks;
    h.DisableVideoButtons = [&w] { w.DisableVideoButtons(); };
    h.EnableVideoButtons = [&w] { w.EnableVideoButtons(); };
    h.SetKeyPreview = [&s](bool on) { s.KeyPreview = on; };
    h.KeepAwake = [&w](bool critical) { w.Ui().SetSystemCritical(critical); };
    h.OpenAfterDownload = [&w, &s](const std::string& path) {
        bool opened = false;
        w.FilesPage->RunFileCommand([&](Session& ss, UserInterface& ui) {
            CloseAllSlots(ss, ui);
            opened = OpenFileIntoSlot(ss, ui, path, 1);
        });
        return opened && s.Fs[1].Open;
    };
    h.UpdateFileLabels = [&w, &s] {
        UpdateFileLabels(s);
        w.FilesPage->ShowFileControls();
    };

    TUploadUi ui(w.Ui(), *this, w);
    zebo::ReadSDdataBtnClick(core_, s, ui, options);

    s.SDCardFolder = core_.SDCardFolder;
    s.PCDataFolder = core_.PCDataFolder;
    UploadMemo->Flush();
    SDMemo->Flush();
    ShowUploadPage();
    ShowWindowLabels(true);
    ReadSDdataBtn->setEnabled(true);
    running_ = false;
}

} // namespace zebo::gui
