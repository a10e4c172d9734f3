/*
 * Builds the Export page's controls and passes each user action to core functions that work on the
 * Session, then shows the controls again from the Session. Radio groups and check boxes are tied
 * to TExportControls members through member pointers kept in groups_ and boxes_, and ShowControls
 * walks those lists to set every control from its member. Setting changes go through Run. Exports
 * go through RunExport, which runs them as a Files page file command and afterwards refreshes
 * captions, status labels and filters, and may switch to the Results page. Both share running_, so
 * input that arrives while one of them is running is dropped.
 */
#include "export_page.h"

#include "gui/analysis/results_page.h"
#include "gui/detector/detector_binder.h"
#include "gui/detector/trains_page.h"
#include "gui/display/display_area.h"
#include "gui/display/display_command_runner.h"
#include "gui/display/filter_binding.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/status_panel.h"
#include "gui/shell/watched_ui.h"

#include "core/encounters/encounter_export.h"
#include "core/encounters/encounter_graphs.h"
#include "core/export/click_details.h"
#include "core/export/data_export.h"
#include "core/export/export_settings.h"
#include "core/export/listings.h"
#include "core/export/summaries.h"
#include "core/export/train_details.h"
#include "core/session/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace zebo::gui {

namespace {
using C = TExportControls;
// How long each encounter spectrum stays on the display.
constexpr int kEncounterGraphPauseMs = 2000;
} // namespace

// The page is one row of columns: what to export, the period, the output choices, then the
// commands stacked over the listings.
TExportPage::TExportPage(TF& window) : TPage(window, "ExportPage", tr("Export")) {
    auto* h = new QHBoxLayout(Body());
    h->setContentsMargins(6, 4, 6, 4);
    h->setSpacing(10);
    // An item's index is the id stored in TExportControls::ExpWhatRadioGp, so the order of this
    // list is the value core sees. For example, "Noise levels" is id 6 and "Detections and
    // environment" is id 7.
    ExpWhatRadioGp = NewRadioGroup(
        "ExpWhatRadioGp", QStringLiteral(" data  "),
        {QStringLiteral("DPM        (detection positive minutes)"),
         QStringLiteral("DP10M    (detection postive 10 minutes)"),
         QStringLiteral("DPH        (detection positive hours)"), QStringLiteral("N of clicks"),
         QStringLiteral("Train duration total"), QStringLiteral("Inter-click intervals"),
         QStringLiteral("Noise levels"), QStringLiteral("Detections and environment")},
        &C::ExpWhatRadioGp, &TExportPage::ExpWhatRadioGpClick);
    h->addWidget(ExpWhatRadioGp, 0, Qt::AlignTop);
    ExpPeriodRadioGp =
        NewRadioGroup("ExpPeriodRadioGp", QStringLiteral(" period "),
                      {QStringLiteral("1 min"), QStringLiteral("10 mins"), QStringLiteral("hours"),
                       QStringLiteral("1/4 tides"), QStringLiteral("days"), QStringLiteral("all")},
                      &C::ExpPeriodRadioGp, &TExportPage::ExpPeriodRadioGpClick);
    h->addWidget(ExpPeriodRadioGp, 0, Qt::AlignTop);
    h->addWidget(NewChoicesColumn(), 0, Qt::AlignTop);
    // The exports' commands, with the listings below them: the page stays narrow enough for
    // smaller screens.
    auto* commands = new QWidget(this);
    auto* cv = new QVBoxLayout(commands);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(12);
    cv->addWidget(NewCommandsColumn());
    cv->addWidget(NewListingsColumn());
    cv->addStretch();
    h->addWidget(commands, 0, Qt::AlignTop);
    h->addStretch();

    // The cached captions start equal to the Session's, so ShowJobLabels sets a button's text only
    // once an export changes it. resultsRequestsSeen_ starts at the current count, so requests
    // made before the page was built do not switch to the Results page after the first export.
    const C& c = session().Export;
    fromFilesCaption_ = c.ExportFromOpenFilesBtnCaption;
    batchCaption_ = c.ExportBatchBtnCaption;
    clickDetailsCaption_ = c.ExportClickDetailsBtnCaption;
    resultsRequestsSeen_ = c.ResultsPageRequests;
    ShowControls();
}

// Button ids are the item indexes 0..n-1, so the bound int member selects the checked button
// directly. Each group is recorded in groups_ so that ShowControls can show its member again.
QGroupBox* TExportPage::NewRadioGroup(const char* name, const QString& caption,
                                      const QStringList& items, int C::*member,
                                      void (TExportPage::*handler)(int)) {
    auto* box = new QGroupBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(6, 2, 6, 2);
    v->setSpacing(1);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name) + QStringLiteral("Items"));
    for (int k = 0; k < items.size(); ++k) {
        auto* r = new QRadioButton(items[k], box);
        r->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item%1").arg(k));
        group->addButton(r, k);
        v->addWidget(r);
    }
    groups_.push_back({group, member});
    // A group with a handler leaves the change to that handler, which runs it through Run. A group
    // without one stores the id through Run. In both cases the controls are shown from the Session
    // afterwards, so a choice that core does not keep is reverted on screen.
    connect(group, &QButtonGroup::idClicked, this, [this, member, handler](int id) {
        if (session().Export.*member == id) return; // a click on the item already chosen
        if (handler) {
            (this->*handler)(id);
        } else {
            Run([&] { session().Export.*member = id; });
        }
    });
    return box;
}

// The box is recorded in boxes_ so that ShowControls sets it from its member. Its click handler is
// chosen by comparing member pointers.
QCheckBox* TExportPage::NewBox(const char* name, const QString& caption, bool C::*member) {
    QCheckBox* box = NewCheckBox(this, name, caption);
    boxes_.push_back({box, member});
    connect(box, &QCheckBox::clicked, this, [this, member](bool checked) {
        // These two boxes go to their core handlers with the Session. Every other box only stores
        // its checked state.
        if (member == &C::ExportSelectedTime) {
            ExportSelectedTimeClick(checked);
        } else if (member == &C::ExportSavedTime) {
            ExportSavedTimeClick(checked);
        } else {
            Run([&] { session().Export.*member = checked; });
        }
    });
    return box;
}

// All three radio groups here have no handler, so a click only stores the chosen item index in the
// Session.
QWidget* TExportPage::NewChoicesColumn() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(6);
    FileOrJotter = NewRadioGroup("FileOrJotter", QStringLiteral(" to "),
                                 {QStringLiteral("text file"), QStringLiteral("Results")},
                                 &C::FileOrJotter, nullptr);
    ExportTimeFormatsGp = NewRadioGroup("ExportTimeFormatsGp", QStringLiteral(" date format "),
                                        {QStringLiteral("d/m/y"), QStringLiteral("unit"),
                                         QStringLiteral("both"), QStringLiteral("none")},
                                        &C::ExportTimeFormatsGp, nullptr);
    DayOrMinGp = NewRadioGroup("DayOrMinGp", QStringLiteral(" date units "),
                               {QStringLiteral("Minute"), QStringLiteral("Julian day")},
                               &C::DayOrMinGp, nullptr);
    for (QGroupBox* g : {FileOrJotter, ExportTimeFormatsGp, DayOrMinGp})
        groups->addWidget(g, 0, Qt::AlignTop);
    groups->addStretch();
    v->addLayout(groups);

    // Every box is created through NewBox, so its state comes from and returns to a bool member of
    // the Session's export controls.
    DropBlanksChkBox = NewBox("DropBlanksChkBox", QStringLiteral("omit negative time periods"),
                              &C::DropBlanksChkBox);
    OmitSpreadsheetHeaders = NewBox("OmitSpreadsheetHeaders", QStringLiteral("omit headers"),
                                    &C::OmitSpreadsheetHeaders);
    SeparateFiles =
        NewBox("SeparateFiles", QStringLiteral("text file for each Zebo file"), &C::SeparateFiles);
    ExportSelectedTime = NewBox("ExportSelectedTime", QStringLiteral("use current time selection"),
                                &C::ExportSelectedTime);
    ExportSavedTime = NewBox("ExportSavedTime", QStringLiteral("use end times saved in each file "),
                             &C::ExportSavedTime);
    ExportSightingsText = NewBox("ExportSightingsText", QStringLiteral("include annotations"),
                                 &C::ExportSightingsText);
    ReportSPLasPa = NewBox("ReportSPLasPa", QStringLiteral("export SPL as Pa"), &C::ReportSPLasPa);
    for (QCheckBox* b : {DropBlanksChkBox, OmitSpreadsheetHeaders, SeparateFiles,
                         ExportSelectedTime, ExportSavedTime, ExportSightingsText, ReportSPLasPa})
        v->addWidget(b);
    v->addStretch();
    return column;
}

QWidget* TExportPage::NewCommandsColumn() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto* fromFiles = new QHBoxLayout;
    fromFiles->setSpacing(8);
    ExportFromOpenFilesBtn =
        NewButton(column, "ExportFromOpenFilesBtn", QStringLiteral("Export from File:"));
    fromFiles->addWidget(ExportFromOpenFilesBtn);
    // The three file boxes are bound to members like any other choice; core reads them when the
    // export from open files runs.
    ExportFile1 = NewBox("ExportFile1", QStringLiteral("1"), &C::ExportFile1);
    ExportFile2 = NewBox("ExportFile2", QStringLiteral("2"), &C::ExportFile2);
    ExportFile3 = NewBox("ExportFile3", QStringLiteral("3"), &C::ExportFile3);
    for (QCheckBox* b : {ExportFile1, ExportFile2, ExportFile3}) fromFiles->addWidget(b);
    fromFiles->addStretch();
    v->addLayout(fromFiles);
    ExportBatchBtn =
        NewButton(column, "ExportBatchBtn", QStringLiteral("Export from batch of files"));
    v->addWidget(ExportBatchBtn);
    v->addSpacing(12);
    auto* details = new QHBoxLayout;
    details->setSpacing(8);
    ExportBriefDetailsBtn =
        NewButton(column, "ExportBriefDetailsBtn", QStringLiteral("Train details"));
    ExportTrainDetailBtn =
        NewButton(column, "ExportTrainDetailBtn", QStringLiteral("Full train details"));
    details->addWidget(ExportBriefDetailsBtn);
    details->addWidget(ExportTrainDetailBtn);
    details->addStretch();
    v->addLayout(details);
    // The caption is read from the Session because core changes it, and ShowJobLabels copies each
    // change onto the button.
    ExportClickDetailsBtn =
        NewButton(column, "ExportClickDetailsBtn",
                  QString::fromStdString(session().Export.ExportClickDetailsBtnCaption));
    v->addWidget(ExportClickDetailsBtn);
    v->addSpacing(12);
    SaveExportINIbtn =
        NewButton(column, "SaveExportINIbtn", QStringLiteral("Save current export settings"));
    LoadExportINIsettingsBtn =
        NewButton(column, "LoadExportINIsettingsBtn", QStringLiteral("Load export settings"));
    v->addWidget(SaveExportINIbtn);
    v->addWidget(LoadExportINIsettingsBtn);
    connect(ExportFromOpenFilesBtn, &QPushButton::clicked, this,
            &TExportPage::ExportFromOpenFilesBtnClick);
    connect(ExportBatchBtn, &QPushButton::clicked, this, &TExportPage::ExportBatchBtnClick);
    // Both train detail buttons share one handler: `full` is false for the brief details and true
    // for the full ones.
    connect(ExportBriefDetailsBtn, &QPushButton::clicked, this,
            [this] { ExportTrainDetailBtnClick(false); });
    connect(ExportTrainDetailBtn, &QPushButton::clicked, this,
            [this] { ExportTrainDetailBtnClick(true); });
    connect(ExportClickDetailsBtn, &QPushButton::clicked, this,
            &TExportPage::ExportClickDetailsBtnClick);
    connect(SaveExportINIbtn, &QPushButton::clicked, this, &TExportPage::SaveExportINIbtnClick);
    connect(LoadExportINIsettingsBtn, &QPushButton::clicked, this,
            &TExportPage::LoadExportINIsettingsBtnClick);
    v->addStretch();
    return column;
}

QWidget* TExportPage::NewListingsColumn() {
    const C& c = session().Export;
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    // These captions are read from the Session only here; ShowJobLabels does not refresh them.
    ListFilesBtn = NewButton(column, "ListFilesBtn", QString::fromStdString(c.ListFilesBtnCaption));
    ListSettingsBtn =
        NewButton(column, "ListSettingsBtn", QString::fromStdString(c.ListSettingsBtnCaption));
    ListNoiseBtn =
        NewButton(column, "ListNoiseBtn", QStringLiteral("Batch detection and noise summaries"));
    TabulateDaysBtn =
        NewButton(column, "TabulateDaysBtn", QString::fromStdString(c.TabulateDaysBtnCaption));
    MinuteSummariesBtn = NewButton(column, "MinuteSummariesBtn",
                                   QString::fromStdString(c.MinuteSummariesBtnCaption));
    DisplayLatAndLongAsDecimal = NewBox("DisplayLatAndLongAsDecimal",
                                        QStringLiteral("Display Lat and Long as decimal degrees"),
                                        &C::DisplayLatAndLongAsDecimal);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ListFilesBtn, DisplayLatAndLongAsDecimal, ListSettingsBtn,
                                         ListNoiseBtn, TabulateDaysBtn, MinuteSummariesBtn})
        v->addWidget(w);
    v->addSpacing(12);
    auto* enc = new QHBoxLayout;
    enc->setSpacing(6);
    // The caption comes from the encounter controls and is shown again after each encounter
    // export.
    ExportEncountersBtn =
        NewButton(column, "ExportEncountersBtn",
                  QString::fromStdString(session().Encounters.ExportEncountersBtnCaption));
    // textEdited fires only on the user's edits, so the text is stored raw on every keystroke and
    // is not parsed here.
    SilentGapEdit = NewEdit(column, "SilentGapEdit", QString::fromStdString(c.SilentGapEdit));
    SilentGapEdit->setFixedWidth(40);
    SilentGapEdit->setToolTip(QStringLiteral("minutes without detections that end an encounter"));
    connect(SilentGapEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { session().Export.SilentGapEdit = t.toStdString(); });
    ShowEncGraphs = NewBox("ShowEncGraphs", QStringLiteral("graph"), &C::ShowEncGraphs);
    enc->addWidget(ExportEncountersBtn);
    enc->addWidget(SilentGapEdit);
    enc->addWidget(ShowEncGraphs);
    enc->addStretch();
    v->addLayout(enc);
    v->addStretch();
    connect(ListFilesBtn, &QPushButton::clicked, this, &TExportPage::ListFilesBtnClick);
    connect(ListSettingsBtn, &QPushButton::clicked, this, &TExportPage::ListSettingsBtnClick);
    connect(ListNoiseBtn, &QPushButton::clicked, this, &TExportPage::ListNoiseBtnClick);
    connect(TabulateDaysBtn, &QPushButton::clicked, this, &TExportPage::TabulateDaysBtnClick);
    connect(MinuteSummariesBtn, &QPushButton::clicked, this, &TExportPage::MinuteSummariesBtnClick);
    connect(ExportEncountersBtn, &QPushButton::clicked, this,
            &TExportPage::ExportEncountersBtnClick);
    return column;
}

// A change that waits for the user (a message box) lets other input in; input to the page
// arriving meanwhile is dropped.
template <class F> void TExportPage::Run(F change) {
    // When a change is already running, for example one waiting in a message box, the new change
    // is dropped. ShowControls still runs, so the clicked control returns to the Session's value.
    if (!running_) {
        running_ = true;
        change();
        running_ = false;
    }
    ShowControls();
}

// An exclusive group checks the button whose id equals the member. A value with no such button is
// skipped, and the group keeps its previous check.
void TExportPage::ShowControls() {
    const C& c = session().Export;
    for (const TBoundGroup& g : groups_) {
        QAbstractButton* item = g.Group->button(c.*g.Member);
        if (!item) continue;
        const QSignalBlocker block(g.Group);
        item->setChecked(true);
    }
    for (const TBoundBox& b : boxes_) {
        const QSignalBlocker block(b.Box);
        b.Box->setChecked(c.*b.Member);
    }
    // Whether these two controls are enabled follows flags in the Session rather than the check
    // states.
    SeparateFiles->setEnabled(c.SeparateFilesEnabled);
    ExpPeriodRadioGp->setEnabled(c.ExpPeriodRadioGpEnabled);
}

// The window's Ui goes along so that core can show messages to the user.
void TExportPage::ExpWhatRadioGpClick(int id) {
    Run([&] { zebo::ExpWhatRadioGpClick(session(), Window().Ui(), id); });
}

void TExportPage::ExpPeriodRadioGpClick(int id) {
    Run([&] { zebo::ExpPeriodRadioGpClick(session(), Window().Ui(), id); });
}

void TExportPage::ExportSelectedTimeClick(bool checked) {
    Run([&] { zebo::ExportSelectedTimeClick(session(), checked); });
}

void TExportPage::ExportSavedTimeClick(bool checked) {
    Run([&] { zebo::ExportSavedTimeClick(session(), checked); });
}

// Each export button wraps its core function in RunExport, which drops the click while any job is
// running.
void TExportPage::ExportFromOpenFilesBtnClick() {
    RunExport([](Session& s, UserInterface& ui) { zebo::ExportFromOpenFilesBtnClick(s, ui); });
}

void TExportPage::ExportBatchBtnClick() {
    RunExport([](Session& s, UserInterface& ui) { zebo::ExportBatchBtnClick(s, ui); });
}

void TExportPage::ExportTrainDetailBtnClick(bool full) {
    RunExport(
        [full](Session& s, UserInterface& ui) { zebo::ExportTrainDetailBtnClick(s, ui, full); });
}

// After the export, a caption of "done" is replaced with "Click details!" two seconds later.
// ShowJobLabels then puts it on the button, because it now differs from the cached caption.
void TExportPage::ExportClickDetailsBtnClick() {
    RunExport([](Session& s, UserInterface& ui) { zebo::ExportClickDetailsBtnClick(s, ui); });
    // "done" stays on the button for two seconds.
    if (session().Export.ExportClickDetailsBtnCaption == "done")
        QTimer::singleShot(2000, this, [this] {
            session().Export.ExportClickDetailsBtnCaption = "Click details!";
            ShowJobLabels();
        });
}

void TExportPage::ListFilesBtnClick() {
    RunExport([](Session& s, UserInterface& ui) { zebo::ListFilesBtnClick(s, ui); });
}

void TExportPage::ListSettingsBtnClick() {
    RunExport([](Session& s, UserInterface& ui) { zebo::ListSettingsBtnClick(s, ui); });
}

void TExportPage::ListNoiseBtnClick() {
    RunExport([](Session& s, UserInterface& ui) { zebo::ListNoiseBtnClick(s, ui); });
}

void TExportPage::TabulateDaysBtnClick() {
    RunExport([](Session& s, UserInterface& ui) { zebo::TabulateDaysBtnClick(s, ui); });
}

void TExportPage::MinuteSummariesBtnClick() {
    // redraw stays false when RunExport refuses to start, so the display is redrawn only after a
    // run whose result asks for it.
    bool redraw = false;
    RunExport([&redraw](Session& s, UserInterface& ui) {
        redraw = zebo::MinuteSummariesBtnClick(s, ui).Redraw;
    });
    if (redraw) {
        // Raising RedrawRequests and scheduling a sync is how the display is asked to draw its
        // files again.
        ++session().Filters.RedrawRequests;
        Window().DisplayArea().Commands().ScheduleSync();
    }
}

void TExportPage::ExportEncountersBtnClick() {
    // A snapshot of the Trains page request count. If core raises it during the export, the Trains
    // page is shown afterwards.
    const int trainsRequests = session().Encounters.TrainsPageRequests;
    TF& w = Window();
    bool drawnOver = false;
    TEncounterExportOptions o;
    // Each spectrum is drawn over the display, the pages out of its way, for two seconds
    // (STOP ends the wait).
    o.ShowGraph = [this, &w, &drawnOver](bool zb1Side, int, const TSpectralPeaks& peaks) {
        // After STOP, no further spectra are drawn or waited on, so the rest of the export runs
        // without pauses.
        if (session().StopFlag) return;
        // The page control is hidden while the encounter controls ask for it, so the graph is not
        // covered.
        w.MenuPageControl().setVisible(!session().Encounters.PageControlHidden);
        const bool white = session().Display.Options.On(doWhiteScreen);
        const int left = session().Display.Geometry.DisplayLeft;
        w.DisplayArea().DrawOver(
            [&](TCanvas& c) { DrawEncounterSpectrum(c, left, peaks, zb1Side, white); });
        drawnOver = true;
        // graphWaiting_ is set only for the pause itself, so StopPressed cuts short only a graph
        // wait.
        graphWaiting_ = true;
        w.WaitWithMessages(kEncounterGraphPauseMs);
        graphWaiting_ = false;
    };
    RunExport([&o](Session& s, UserInterface& ui) { zebo::ExportEncountersBtnClick(s, ui, o); });
    // The page control is shown again unconditionally, even if the export stopped with it hidden.
    w.MenuPageControl().show();
    if (drawnOver) {
        // The graphs lie over the display: it shows its files again.
        ++session().Filters.RedrawRequests;
        w.DisplayArea().Commands().ScheduleSync();
    }
    ExportEncountersBtn->setText(
        QString::fromStdString(session().Encounters.ExportEncountersBtnCaption));
    // The Trains page's encounter lists are refreshed after every encounter export, whether or not
    // that page is then shown.
    TTrainsPage& trains = *Window().TrainsPage;
    trains.ShowEncounterLists();
    if (session().Encounters.TrainsPageRequests != trainsRequests) Window().ShowPage(&trains);
}

void TExportPage::StopPressed() {
    // Outside a spectrum pause, STOP has no effect on this page.
    if (graphWaiting_) Window().WaitForTimerExpired();
}

void TExportPage::RunExport(const std::function<void(Session&, UserInterface&)>& job) {
    TF& w = Window();
    // A click during this page's own change or export, during a batch, or during another window
    // job is ignored without any message.
    if (running_ || session().BatchRunning || w.JobRunning()) return;
    running_ = true;
    // A batch opens and closes files in slot 1 as the Files page's commands do, so the export
    // runs as one of them: the slot labels, the buttons and the cursor follow it.
    w.FilesPage->RunFileCommand([&](Session& s, UserInterface& fileUi) {
        // The core job sees the Files page's UI wrapped in TWatchedUi, which calls ShowJobLabels,
        // so captions and progress can change while the job runs.
        TWatchedUi ui(fileUi, [this] { ShowJobLabels(); });
        job(s, ui);
        // The frame's labels stay as the export left them when the Files page shows its own.
        TFileControls& fc = s.FileControls;
        // The status panel's labels are copied while still inside the file command, before
        // RunFileCommand returns.
        const TStatusPanel& st = w.StatusPanel();
        fc.ProgressLbl = st.ProgressLbl->text().toStdString();
        fc.DataPosnLbl = st.DataPosnLbl->text().toStdString();
        fc.ShowAsLbl = st.ShowAsLbl->text().toStdString();
        fc.ClickCountLbl = st.ClickCountLbl->text().toStdString();
    });
    // running_ is cleared before the refresh, so the page accepts input again once the controls
    // show the result.
    running_ = false;
    ShowJobLabels();
    ShowControls();
    w.FilterBinder->ShowFilters();
    // The seen count is updated before switching, so each request switches pages once. For
    // example, seen 3 and core at 4 shows the Results page, and seen becomes 4.
    if (session().Export.ResultsPageRequests != resultsRequestsSeen_) {
        resultsRequestsSeen_ = session().Export.ResultsPageRequests;
        w.ShowPage(w.ResultsPage);
    }
}

// Each caption is set only when it differs from the cached copy, so the repeated calls during a
// job mostly cost a string compare. The progress label goes to the window's status panel.
void TExportPage::ShowJobLabels() {
    const C& c = session().Export;
    if (c.ExportFromOpenFilesBtnCaption != fromFilesCaption_) {
        fromFilesCaption_ = c.ExportFromOpenFilesBtnCaption;
        ExportFromOpenFilesBtn->setText(QString::fromStdString(fromFilesCaption_));
    }
    if (c.ExportBatchBtnCaption != batchCaption_) {
        batchCaption_ = c.ExportBatchBtnCaption;
        ExportBatchBtn->setText(QString::fromStdString(batchCaption_));
    }
    if (c.ExportClickDetailsBtnCaption != clickDetailsCaption_) {
        clickDetailsCaption_ = c.ExportClickDetailsBtnCaption;
        ExportClickDetailsBtn->setText(QString::fromStdString(clickDetailsCaption_));
    }
    if (c.ProgressLbl != progressShown_) {
        progressShown_ = c.ProgressLbl;
        Window().StatusPanel().ProgressLbl->setText(QString::fromStdString(progressShown_));
    }
    Window().FilterBinder->ShowFilters(); // BigLbl
}

void TExportPage::SaveExportINIbtnClick() {
    Run([&] {
        TExportSettingsExtras extras;
        // MinNinTrainEdit is held by the detector controls, not the export controls, so it travels
        // to core as an extra.
        extras.MinNinTrainEdit = Window().DetectorBinder->Controls.MinNinTrainEdit;
        zebo::SaveExportINIbtnClick(session(), Window().Ui(), extras);
    });
}

void TExportPage::LoadExportINIsettingsBtnClick() {
    bool loaded = false;
    TExportSettingsExtras extras;
    Run([&] {
        // extras holds the detector's current value before the load, and core may replace it with
        // the value from the file.
        extras.MinNinTrainEdit = Window().DetectorBinder->Controls.MinNinTrainEdit;
        loaded = zebo::LoadExportINIsettingsBtnClick(session(), Window().Ui(), extras);
    });
    // When the load fails, nothing beyond Run's redisplay of the export controls happens.
    if (!loaded) return;
    // The filters and the detector's box show what the file set, through their own handlers.
    Window().DetectorBinder->EditChange(&TDetectorControls::MinNinTrainEdit,
                                        QString::fromStdString(extras.MinNinTrainEdit));
    Window().FilterBinder->ShowFilters();
}

} // namespace zebo::gui
