// The window's side of opening and closing: what core put into TFileControls is shown in the
// controls, wherever they sit.
#include "files_page.h"

#include "controls.h"
#include "forwarding_ui.h"
#include "gui_user_interface.h"
#include "main_window.h"
#include "shell_texts.h"
#include "status_panel.h"

#include "gui/display/display_area.h"
#include "gui/display/filter_binding.h"

#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/user_interface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace zebo::gui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The captions name the program as its users start it; here that is "ZEBO".
QString WithoutExe(const std::string& caption) {
    return Q(caption).replace(QStringLiteral("ZEBO.exe"), QStringLiteral("ZEBO"));
}

void SetText(QLabel* l, const std::string& text) {
    l->setText(Q(text));
}

void SetText(QLineEdit* e, const std::string& text) {
    const QSignalBlocker block(e);
    e->setText(Q(text));
    e->setCursorPosition(0); // a text longer than its box shows its start
}

// The window's UserInterface for an opening or closing: before each message pump (a file
// being mapped shows progress) the window first shows what the command has set meanwhile.
class TFileCommandUi : public TForwardingUi {
public:
    TFileCommandUi(UserInterface& ui, std::function<void()> beforePump)
        : TForwardingUi(ui), beforePump_(std::move(beforePump)) {}

    void ProgressStart(const std::string& text, int64_t end, int64_t start) override {
        beforePump_();
        TForwardingUi::ProgressStart(text, end, start);
    }
    void ProgressStep(int64_t position) override {
        beforePump_();
        TForwardingUi::ProgressStep(position);
    }
    void ProgressEnd(const std::string& text) override {
        beforePump_();
        TForwardingUi::ProgressEnd(text);
    }
    void ProcessMessages() override {
        beforePump_();
        TForwardingUi::ProcessMessages();
    }

private:
    std::function<void()> beforePump_;
};

} // namespace

void TFilesPage::ApplyStartupDefaults() {
    Session& s = session();
    // A file named on the command line waits in the open dialog.
    if (!s.CommandLinePath.empty()) s.FileControls.OpenDialogFileName = s.CommandLinePath;
    TreatAsCorrupted->setChecked(s.TreatAsCorrupted);
    RefreshMapFiles->setChecked(s.RefreshMapFiles);
    ErrorsAsMessages->setChecked(s.ErrorsAsMessages);
    filesPageRequestsSeen_ = s.FileControls.FilesPageRequests;
    QApplication::setApplicationDisplayName(WithoutExe(s.FileControls.ApplicationTitle));
    ShowFileControls();
}

void TFilesPage::ShowFileControls() {
    const TFileControls& fc = session().FileControls;
    TDisplayArea& display = Window().DisplayArea();
    for (int n = 1; n <= 3; ++n) {
        const TSlotLabels& l = fc.Slot[static_cast<size_t>(n)];
        const TSlotControls& c = Slot[static_cast<size_t>(n)];
        SetText(c.ZeboIDLbl, l.ZeboIDLbl);
        SetText(c.LocationEdit, l.LocationEdit);
        SetText(c.NotesEdit, l.NotesEdit);
        SetText(c.LatEdit, l.LatEdit);
        SetText(c.LongEdit, l.LongEdit);
        SetText(c.GMTEdit, l.GMTEdit);
        SetText(c.DepthEdit, l.DepthEdit);
        SetText(c.WaterDepthEdit, l.WaterDepthEdit);
        SetText(c.DateLbl, l.DateLbl);
        SetText(c.EndTimeLbl, l.EndTimeLbl);
        SetText(c.DurationLbl, l.DurationLbl);
        const TSkipBox& skip = fc.SkipOn[static_cast<size_t>(n)];
        const QSignalBlocker block(c.SkipOn);
        c.SkipOn->setChecked(skip.Checked);
        c.SkipOn->setEnabled(skip.Enabled);
        // The box and its gap take about 28 pixels of the widest the box may be.
        c.SkipOn->setText(c.SkipOn->fontMetrics().elidedText(Q(skip.Caption), Qt::ElideMiddle,
                                                             kSkipOnMaxWidth - 28));
        c.SkipOn->setToolTip(Q(skip.Caption));
        display.ShowSlot(n, l);
    }
    // The last screen's end is no time of anything once every file is closed.
    if (session().OpenFileCount == 0) display.ScreenEndTimeLbl->clear();
    const QSignalBlocker blockMeta(MetaGroup);
    if (QAbstractButton* item = MetaGroup->button(session().MetaGroup)) item->setChecked(true);

    SetText(RangeLbl, fc.RangeLbl);
    SetText(StartSharedTimeLbl, fc.StartSharedTimeLbl);
    SetText(EndSharedTimeLbl, fc.EndSharedTimeLbl);
    ClearSelectionLbl->setEnabled(fc.ClearSelectionLblEnabled);
    // A selection in force is shown on the hint line; without one the key summary returns.
    const QString hint = fc.SelectionHint.empty() ? kHelpLine : Q(fc.SelectionHint);
    if (Window().FormHint != hint) {
        Window().FormHint = hint;
        Window().DisplayHint({});
    }

    OpenBtn->setText(Q(fc.OpenBtnCaption));
    OpenBtn->setEnabled(fc.OpenBtnEnabled);
    CloseAllFilesBtn->setEnabled(fc.CloseAllFilesBtnEnabled);
}

void TFilesPage::ShowOtherPagesFileControls() {
    // Controls of the tools and the display that opening and closing change, where their pages
    // have them. Written quietly: no change handler of theirs runs for what the program wrote.
    QWidget* w = &Window();
    const TFileControls& fc = session().FileControls;
    auto quietly = [w](const char* name, auto write) {
        if (QWidget* c = FindControl(w, QString::fromLatin1(name))) {
            const QSignalBlocker block(c);
            write(c);
        }
    };
    SetControlEnabled(w, "SaveEndpointsLbl", fc.SaveEndpointsLblEnabled);
    SetControlEnabled(w, "DeleteEndPointsLbl", fc.DeleteEndPointsLblEnabled);
    SetControlEnabled(w, "SaveTextBtn", fc.SaveTextBtnEnabled);
    SetControlEnabled(w, "ShortCopyBtn", fc.ShortCopyBtnEnabled);
    quietly("ShowSpectrum", [&](QWidget* c) {
        if (auto* b = qobject_cast<QAbstractButton*>(c)) b->setChecked(fc.ShowSpectrumChecked);
        c->setVisible(fc.ShowSpectrumVisible);
    });
    SetControlVisible(w, "WaveSpectrumLbl", fc.WaveSpectrumLblVisible);
    SetControlCaption(w, "SkipFileClickCountLbl", Q(fc.SkipFileClickCountLbl));
    quietly("MinNToShowEdit",
            [&](QWidget* c) { SetControlCaption(c, "MinNToShowEdit", Q(fc.MinNToShowEditText)); });
    quietly("ScreenStartTimeLbl", [&](QWidget* c) {
        SetControlCaption(c, "ScreenStartTimeLbl", Q(fc.ScreenStartTimeLbl));
    });
    quietly("AppendBtn",
            [&](QWidget* c) { SetControlCaption(c, "AppendBtn", Q(fc.AppendBtnCaption)); });
}

void TFilesPage::RunFileCommand(const std::function<void(Session&, UserInterface&)>& command) {
    TF& w = Window();
    // One opening or closing at a time, and none under a job that reads the slots: a click
    // that arrives while one runs (a job pumps messages) is dropped.
    if (commandRunning_ || session().BatchRunning || w.JobRunning()) return;
    commandRunning_ = true;

    // Core writes these or leaves them; they start as the window shows them.
    TFileControls& fc = session().FileControls;
    TStatusPanel& status = w.StatusPanel();
    fc.ProgressLbl = status.ProgressLbl->text().toStdString();
    fc.DataPosnLbl = status.DataPosnLbl->text().toStdString();
    fc.ShowAsLbl = status.ShowAsLbl->text().toStdString();
    fc.ClickCountLbl = status.ClickCountLbl->text().toStdString();
    fc.WindowCaption = w.windowTitle().toStdString();
    fc.ApplicationTitle = QApplication::applicationDisplayName().toStdString();
    if (QWidget* l = FindControl(&w, QStringLiteral("ScreenStartTimeLbl")))
        fc.ScreenStartTimeLbl = ControlCaption(l).toStdString();

    TFileCommandUi ui(w.Ui(), [this] { ShowBusyControls(false); });
    command(session(), ui);
    fc.HourglassCursor = false; // whatever the command left, it has ended
    ShowBusyControls(true);

    SetText(status.ProgressLbl, fc.ProgressLbl);
    SetText(status.DataPosnLbl, fc.DataPosnLbl);
    SetText(status.ShowAsLbl, fc.ShowAsLbl);
    SetText(status.ClickCountLbl, fc.ClickCountLbl);
    w.setWindowTitle(WithoutExe(fc.WindowCaption));
    QApplication::setApplicationDisplayName(WithoutExe(fc.ApplicationTitle));
    ShowFileControls();
    ShowOtherPagesFileControls();
    if (fc.FilesPageRequests != filesPageRequestsSeen_) {
        filesPageRequestsSeen_ = fc.FilesPageRequests;
        w.ShowPage(this);
    }
    // Opening and closing change the encounter species and what the train filters can
    // apply to; band stepping keeps its caption until it ends.
    if (!session().Filters.FilterBandStepping) RefreshFilterLabels(session());
    w.FilterBinder->ShowFilters();
    commandRunning_ = false;
}

void TFilesPage::ShowBusyControls(bool always) {
    TF& w = Window();
    const TFileControls& fc = session().FileControls;
    if (always || fc.VideoButtonsEnabled != videoButtonsShown_) {
        videoButtonsShown_ = fc.VideoButtonsEnabled;
        if (videoButtonsShown_) {
            w.EnableVideoButtons();
        } else {
            w.DisableVideoButtons();
            SetControlEnabled(&w, "OpenFileBtn", fc.OpenFileBtnEnabled);
        }
    }
    if (fc.HourglassCursor != hourglassShown_) {
        hourglassShown_ = fc.HourglassCursor;
        if (hourglassShown_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
}

} // namespace zebo::gui
