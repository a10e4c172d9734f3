/*
 * Two group boxes of the Files page: file tools (pasting header text, saving or deleting
 * endpoints, making copies, auto crop, append, verify, insert bytes) and file set commands (start
 * time, rename, delete). Each click collects what it needs from input boxes or other pages, then
 * runs a core function inside FilesPage->RunFileCommand. TFileToolsPanel does this through
 * RunTool, which afterwards refreshes the button captions from Session.CopyTools and shows the
 * Results page when core raised its request count. The tool edit boxes write their text into
 * Session.CopyTools on every user edit, and core reads it from there. TFileSetPanel calls
 * RunFileCommand directly, so its commands refresh no captions here.
 */
#include "file_tools_panel.h"

#include "gui/analysis/results_page.h"
#include "gui/sdcard/upload_page.h"
#include "gui/shell/controls.h"
#include "gui/shell/files_page.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"

#include "core/filetools/copy_tools.h"
#include "core/filetools/crop_tools.h"
#include "core/filetools/file_sets.h"
#include "core/filetools/header_edits.h"
#include "core/filetools/insert_bytes.h"
#include "core/filetools/join_files.h"
#include "core/filetools/verify_file.h"
#include "core/session/session.h"
#include "core/shell/user_interface.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zebo::gui {

namespace {

// Short converter for the many Session strings shown as captions.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Captions restored after the timed changes made by the click handlers.
const char* const kSaveTextCaption = "Save / Paste text in File 1 boxes into all open files";
const char* const kSaveEndpointsCaption = "save endpoints";
const char* const kDeleteEndpointsCaption = "delete saved endpoints";

} // namespace

TFileToolsPanel::TFileToolsPanel(TF& window, QWidget* parent)
    : QGroupBox(tr("File tools"), parent), window_(window) {
    setObjectName(QStringLiteral("FileToolsGroup"));
    const TCopyToolControls& c = window_.session().CopyTools;
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);

    // This button and the two endpoint labels start disabled.
    SaveTextBtn = NewButton(this, "SaveTextBtn", QString::fromLatin1(kSaveTextCaption));
    SaveTextBtn->setEnabled(false);
    SaveEndpointsLbl =
        new TClickLabel(this, "SaveEndpointsLbl", QString::fromLatin1(kSaveEndpointsCaption));
    SaveEndpointsLbl->setEnabled(false);
    DeleteEndPointsLbl =
        new TClickLabel(this, "DeleteEndPointsLbl", QString::fromLatin1(kDeleteEndpointsCaption));
    DeleteEndPointsLbl->setEnabled(false);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(SaveTextBtn);
    header->addWidget(SaveEndpointsLbl);
    header->addWidget(DeleteEndPointsLbl);
    header->addStretch();
    grid->addLayout(header, 0, 0, 1, 4);

    ShortCopyBtn = NewButton(this, "ShortCopyBtn", Q(c.ShortCopyBtnCaption));
    ShortCopyBtn->setEnabled(false);
    SameTimeSpanCopiesBtn =
        NewButton(this, "SameTimeSpanCopiesBtn", Q(c.SameTimeSpanCopiesBtnCaption));
    SameTimeSpanCopiesBtn->setToolTip(
        tr("copies of chosen ZB3 files cut to the time span of File 1"));
    AutoCropBtn = NewButton(this, "AutoCropBtn", tr("Auto crop"));
    AutoCropBtn->setToolTip(tr("cropped copies, or whole-day end times, for chosen ZB1 files"));
    // The delay box starts from the Session's text; user edits are stored raw and parsed by core.
    AutoCropDelayEdit = NewEdit(this, "AutoCropDelayEdit", Q(c.AutoCropDelayEditText));
    AutoCropDelayEdit->setFixedWidth(40);
    AutoCropDelayEdit->setToolTip(tr("minutes the logger takes to settle"));
    connect(AutoCropDelayEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
        window_.session().CopyTools.AutoCropDelayEditText = t.toStdString();
    });
    CreateEditCopiesBtn = NewButton(this, "CreateEditCopiesBtn", Q(c.CreateEditCopiesBtnCaption));
    auto* copies = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ShortCopyBtn, SameTimeSpanCopiesBtn, AutoCropBtn,
                                         AutoCropDelayEdit, CreateEditCopiesBtn})
        copies->addWidget(w);
    copies->addStretch();
    grid->addLayout(copies, 1, 0, 1, 4);

    // The append caption lives in FileControls rather than CopyTools, and ShowCaptions reads it
    // from there.
    AppendBtn = NewButton(this, "AppendBtn", Q(window_.session().FileControls.AppendBtnCaption));
    AppendBtn->setToolTip(
        tr("files of one deployment are joined in alphabetical order without gaps"));
    VerifyBtn = NewButton(this, "VerifyBtn", tr("verify file 1"));
    VerifyBtn->setToolTip(tr("tests time sequences of clicks in File 1"));
    // Each click stores the box's state in CopyTools, where the verify tool reads it.
    ReportLSBdistributions = NewCheckBox(this, "ReportLSBdistributions", tr("+time detail"));
    connect(ReportLSBdistributions, &QCheckBox::clicked, this,
            [this](bool checked) { window_.session().CopyTools.ReportLSBdistributions = checked; });
    InsertBytesBtn = NewButton(this, "InsertBytesBtn", tr("insert bytes"));
    InsertBytesBtn->setToolTip(tr("inserts missing bytes"));
    // The insert position is kept as text in the Session, as the user typed it.
    InsertAtEdit = NewEdit(this, "InsertAtEdit", Q(c.InsertAtEditText));
    InsertAtEdit->setFixedWidth(56);
    connect(InsertAtEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
        window_.session().CopyTools.InsertAtEditText = t.toStdString();
    });
    auto* checks = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{AppendBtn, VerifyBtn, ReportLSBdistributions,
                                                      InsertBytesBtn, InsertAtEdit})
        checks->addWidget(w);
    checks->addStretch();
    grid->addLayout(checks, 2, 0, 1, 4);

    connect(SaveTextBtn, &QPushButton::clicked, this, &TFileToolsPanel::SaveTextBtnClick);
    connect(SaveEndpointsLbl, &TClickLabel::clicked, this, &TFileToolsPanel::SaveEndPointsBtnClick);
    connect(DeleteEndPointsLbl, &TClickLabel::clicked, this,
            &TFileToolsPanel::DeleteSavedEndpointsClick);
    connect(ShortCopyBtn, &QPushButton::clicked, this, &TFileToolsPanel::ShortCopyBtnClick);
    connect(SameTimeSpanCopiesBtn, &QPushButton::clicked, this,
            &TFileToolsPanel::SameTimeSpanCopiesBtnClick);
    connect(AutoCropBtn, &QPushButton::clicked, this, &TFileToolsPanel::AutoCropBtnClick);
    connect(CreateEditCopiesBtn, &QPushButton::clicked, this,
            &TFileToolsPanel::CreateEditCopiesBtnClick);
    connect(AppendBtn, &QPushButton::clicked, this, &TFileToolsPanel::AppendBtnClick);
    connect(VerifyBtn, &QPushButton::clicked, this, &TFileToolsPanel::VerifyBtnClick);
    connect(InsertBytesBtn, &QPushButton::clicked, this, &TFileToolsPanel::InsertBytesBtnClick);
}

void TFileToolsPanel::RunTool(const std::function<void(Session&, UserInterface&)>& tool) {
    // A snapshot of the request count. For example, 2 before the tool and 3 after it shows the
    // Results page.
    const int requests = window_.session().CopyTools.ResultsPageRequests;
    window_.FilesPage->RunFileCommand([&](Session& s, UserInterface& ui) { tool(s, ui); });
    // Captions are refreshed after every tool, whatever it did.
    ShowCaptions();
    if (window_.session().CopyTools.ResultsPageRequests != requests)
        window_.ShowPage(window_.ResultsPage);
}

void TFileToolsPanel::ShowCaptions() {
    // Each text is set unconditionally, because core may rewrite any of these captions.
    const TCopyToolControls& c = window_.session().CopyTools;
    ShortCopyBtn->setText(Q(c.ShortCopyBtnCaption));
    SameTimeSpanCopiesBtn->setText(Q(c.SameTimeSpanCopiesBtnCaption));
    CreateEditCopiesBtn->setText(Q(c.CreateEditCopiesBtnCaption));
    AppendBtn->setText(Q(window_.session().FileControls.AppendBtnCaption));
}

void TFileToolsPanel::SaveTextBtnClick() {
    // The File 1 boxes are read at click time, so the text currently typed in them is what gets
    // pasted, saved or not.
    const TFilesPage::TSlotControls& f1 = window_.FilesPage->Slot[1];
    THeaderTextBoxes boxes;
    boxes.Lat1Edit = f1.LatEdit->text().toStdString();
    boxes.Long1Edit = f1.LongEdit->text().toStdString();
    boxes.Depth1Edit = f1.DepthEdit->text().toStdString();
    boxes.WaterDepth1Edit = f1.WaterDepthEdit->text().toStdString();
    boxes.Location1Edit = f1.LocationEdit->text().toStdString();
    boxes.Notes1Edit = f1.NotesEdit->text().toStdString();
    boxes.GMT1Edit = f1.GMTEdit->text().toStdString();
    bool saved = false;
    RunTool([&](Session& s, UserInterface& ui) { saved = zebo::SaveTextBtnClick(s, ui, boxes); });
    // The caption flashes only when core reports a save. After 600 ms it becomes "Save file 1 text
    // to all" rather than the constructor's caption.
    if (!saved) return;
    SaveTextBtn->setText(QStringLiteral(">>> SAVING >>> "));
    QTimer::singleShot(600, this,
                       [this] { SaveTextBtn->setText(QStringLiteral("Save file 1 text to all")); });
}

void TFileToolsPanel::SaveEndPointsBtnClick() {
    // "wait" is shown before the tool runs, and the caption is restored a second later whatever
    // the outcome.
    SaveEndpointsLbl->setText(QStringLiteral("wait"));
    RunTool([](Session& s, UserInterface& ui) { zebo::SaveEndPointsBtnClick(s, ui); });
    QTimer::singleShot(1000, this, [this] {
        SaveEndpointsLbl->setText(QString::fromLatin1(kSaveEndpointsCaption));
    });
}

void TFileToolsPanel::DeleteSavedEndpointsClick() {
    bool done = false;
    RunTool([&](Session& s, UserInterface& ui) { done = zebo::DeleteSavedEndpointsClick(s, ui); });
    // "Done" appears only when core reports a deletion; the caption is restored after half a
    // second either way.
    if (done) DeleteEndPointsLbl->setText(QStringLiteral("Done"));
    QTimer::singleShot(500, this, [this] {
        DeleteEndPointsLbl->setText(QString::fromLatin1(kDeleteEndpointsCaption));
    });
}

void TFileToolsPanel::ShortCopyBtnClick() {
    // These tools take the Session's CopyTools as their controls, so the delay, position and LSB
    // choices typed earlier reach core that way.
    RunTool([](Session& s, UserInterface& ui) { zebo::ShortCopyBtnClick(s, ui, s.CopyTools); });
}

void TFileToolsPanel::SameTimeSpanCopiesBtnClick() {
    RunTool([](Session& s, UserInterface& ui) {
        zebo::SameTimeSpanCopiesBtnClick(s, ui, s.CopyTools);
    });
}

void TFileToolsPanel::AutoCropBtnClick() {
    RunTool([](Session& s, UserInterface& ui) { zebo::AutoCropBtnClick(s, ui, s.CopyTools); });
}

void TFileToolsPanel::CreateEditCopiesBtnClick() {
    RunTool(
        [](Session& s, UserInterface& ui) { zebo::CreateEditCopiesBtnClick(s, ui, s.CopyTools); });
}

void TFileToolsPanel::AppendBtnClick() {
    RunTool([](Session& s, UserInterface& ui) { zebo::AppendBtnClick(s, ui); });
}

void TFileToolsPanel::VerifyBtnClick() {
    RunTool([](Session& s, UserInterface& ui) { zebo::VerifyBtnClick(s, ui, s.CopyTools); });
}

void TFileToolsPanel::InsertBytesBtnClick() {
    RunTool([](Session& s, UserInterface& ui) { zebo::InsertBytesBtnClick(s, ui, s.CopyTools); });
}

TFileSetPanel::TFileSetPanel(TF& window, QWidget* parent)
    : QGroupBox(tr("File set"), parent), window_(window) {
    setObjectName(QStringLiteral("FileSetGroup"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    // The start time is read from the Read SD page when clicked, not from this panel.
    ChangeFileTimeBtn = NewButton(this, "ChangeFileTimeBtn", tr("Change start time"));
    ChangeFileTimeBtn->setToolTip(
        tr("the start time on the Read SD page becomes the start of the open files"));
    AddMinsToStartBtn = NewButton(this, "AddMinsToStartBtn", tr("Add m to start"));
    // The minutes box starts at "1" and is not stored in the Session; its text is read at click
    // time.
    MinsToAddToStartEdit = NewEdit(this, "MinsToAddToStartEdit", QStringLiteral("1"));
    MinsToAddToStartEdit->setFixedWidth(56);
    MinsToAddToStartEdit->setToolTip(tr("minutes; negative values move the files earlier"));
    RenameBtn = NewButton(this, "RenameBtn", tr("Rename file set"));
    Rename1FileBtn = NewButton(this, "Rename1FileBtn", tr("Rename 1 file"));
    Rename1FileBtn->setToolTip(tr("double-click the file's display area first"));
    DeleteFileBtn = NewButton(this, "DeleteFileBtn", tr("Delete file set"));
    grid->addWidget(ChangeFileTimeBtn, 0, 0);
    grid->addWidget(AddMinsToStartBtn, 0, 1);
    grid->addWidget(MinsToAddToStartEdit, 0, 2);
    grid->addWidget(RenameBtn, 1, 0);
    grid->addWidget(Rename1FileBtn, 1, 1, 1, 2);
    grid->addWidget(DeleteFileBtn, 2, 0);
    grid->setColumnStretch(3, 1);
    connect(ChangeFileTimeBtn, &QPushButton::clicked, this, &TFileSetPanel::ChangeFileTimeBtnClick);
    connect(AddMinsToStartBtn, &QPushButton::clicked, this, &TFileSetPanel::AddMinsToStartBtnClick);
    connect(RenameBtn, &QPushButton::clicked, this, &TFileSetPanel::RenameBtnClick);
    connect(Rename1FileBtn, &QPushButton::clicked, this, &TFileSetPanel::Rename1FileBtnClick);
    connect(DeleteFileBtn, &QPushButton::clicked, this, &TFileSetPanel::DeleteFileBtnClick);
}

void TFileSetPanel::ChangeFileTimeBtnClick() {
    // An empty optional means the Read SD page's boxes give no valid start. Nothing runs in that
    // case, and a message shows for five seconds.
    const std::optional<int64_t> start = window_.UploadPage->Core().StartMinute();
    // A start time the boxes do not give is never applied as minute 1.
    if (!start) {
        window_.Ui().ShowTimedMessage(
            5'000, "The start time on the Read SD page is not valid. \r\nNo change made");
        return;
    }
    window_.FilesPage->RunFileCommand(
        [&](Session& s, UserInterface& ui) { zebo::ChangeFileTimeBtnClick(s, ui, *start); });
}

void TFileSetPanel::AddMinsToStartBtnClick() {
    // The text goes to core unparsed; a negative number moves the files earlier.
    const std::string minutes = MinsToAddToStartEdit->text().toStdString();
    window_.FilesPage->RunFileCommand(
        [&](Session& s, UserInterface& ui) { zebo::AddMinsToStartBtnClick(s, ui, minutes); });
}

void TFileSetPanel::RenameBtnClick() {
    // The new names are built from the place and date boxes on the Read SD page, copied before the
    // command runs.
    const TUploadControls& u = window_.UploadPage->Core();
    TRenameBoxes boxes;
    boxes.PlaceEdit = u.PlaceEdit;
    boxes.UploadYrEdit = u.UploadYrEdit;
    boxes.UploadMonthEdit = u.UploadMonthEdit;
    boxes.UploadDayEdit = u.UploadDayEdit;
    window_.FilesPage->RunFileCommand(
        [&](Session& s, UserInterface& ui) { zebo::RenameBtnClick(s, ui, boxes); });
}

void TFileSetPanel::Rename1FileBtnClick() {
    // The file whose display row holds the pointer's last place; file 1 when none does.
    const TDisplayState& d = window_.session().Display;
    const int under = d.Geometry.SlotAtY(d.Screen.PointerY);
    // SlotAtY gives 0 when the pointer's last place is over no file row. For example, a pointer
    // over file 3's row gives 3, and one below all rows gives 1.
    const int slot = under == 0 ? 1 : under;
    window_.FilesPage->RunFileCommand(
        [slot](Session& s, UserInterface& ui) { zebo::Rename1FileBtnClick(s, ui, slot); });
}

void TFileSetPanel::DeleteFileBtnClick() {
    // No input is collected; core decides which files the set includes.
    window_.FilesPage->RunFileCommand(
        [](Session& s, UserInterface& ui) { zebo::DeleteFileBtnClick(s, ui); });
}

} // namespace zebo::gui
