/*
 * Builds the Files page in a grid. Column 0 holds the open and close buttons and three option
 * boxes. Column 1 stacks the three-row slot table, the range labels with the file-information
 * radio group, the filter boxes and the file tools panel. Each open or close button goes through
 * RunFileCommand, which runs the core command and then refreshes the controls from core. The
 * information group and the skip boxes call core directly and then ShowFileControls. The option
 * boxes write their session fields directly.
 */
#include "files_page.h"

#include "controls.h"
#include "gui_user_interface.h"
#include "main_window.h"

#include "gui/display/filter_widgets.h"
#include "gui/filetools/file_tools_panel.h"

#include "core/session/session.h"
#include "core/slots/file_slots.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zebo::gui {

namespace {

// Fills the slot number into the pattern; for example "Zebo%1IDLbl" with 2 gives "Zebo2IDLbl".
// Callers use constData only within the same expression, while the returned array still lives.
QByteArray SlotName(const char* pattern, int slot) {
    return QString::fromLatin1(pattern).arg(slot).toLatin1();
}

// The width is in pixels; maxLength caps the number of characters typed.
QLineEdit* SlotEdit(QWidget* parent, const char* pattern, int slot, int width, int maxLength) {
    QLineEdit* e = NewEdit(parent, SlotName(pattern, slot).constData());
    e->setFixedWidth(width);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TFilesPage::TFilesPage(TF& window) : TPage(window, "FilesPage", tr("Files")) {
    auto* grid = new QGridLayout(Body());
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(16);
    // The open column spans rows 0 to 2, so the tools panel in row 3 of column 1 can sit below it.
    grid->addWidget(NewOpenColumn(), 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(NewSlotTable(), 0, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(NewRangeAndMetaRow(), 1, 1, Qt::AlignLeft);
    grid->addWidget(NewFilesPageFilters(this), 2, 1);
    FileTools = new TFileToolsPanel(window, this);
    grid->addWidget(FileTools, 3, 1, Qt::AlignLeft);
    // Only column 1 takes spare width, so the open column stays as narrow as its buttons.
    grid->setColumnStretch(1, 1);
}

QWidget* TFilesPage::NewOpenColumn() {
    auto* col = new QWidget(this);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    OpenBtn = NewButton(col, "OpenBtn", tr("Open up to 3 unrelated files"));
    OpenFileBtn = NewButton(col, "OpenFileBtn", tr("Open files"));
    OpenFileSetBtn = NewButton(col, "OpenFileSetBtn", tr("Open a file set"));
    CloseAllFilesBtn = NewButton(col, "CloseAllFilesBtn", tr("Close all files"));
    // It stays disabled until ShowFileControls enables it from core's state.
    CloseAllFilesBtn->setEnabled(false);
    for (QPushButton* b : {OpenBtn, OpenFileBtn, OpenFileSetBtn, CloseAllFilesBtn}) {
        b->setMinimumWidth(175);
        v->addWidget(b);
    }
    connect(OpenBtn, &QPushButton::clicked, this, &TFilesPage::OpenBtnClick);
    // OpenFileBtn deliberately shares the file-set handler.
    connect(OpenFileBtn, &QPushButton::clicked, this, &TFilesPage::OpenFileSetBtnClick);
    connect(OpenFileSetBtn, &QPushButton::clicked, this, &TFilesPage::OpenFileSetBtnClick);
    connect(CloseAllFilesBtn, &QPushButton::clicked, this, &TFilesPage::CloseAllFilesBtnClick);

    v->addSpacing(6);
    TreatAsCorrupted = NewCheckBox(col, "TreatAsCorrupted", tr("use default cycle"));
    RefreshMapFiles = NewCheckBox(col, "RefreshMapFiles", tr("refresh maps"));
    const QString mapsHint =
        tr("If clicks in ZB1 and ZB3 files do not match check this box and re-open the file set");
    RefreshMapFiles->setToolTip(mapsHint);
    RefreshMapFiles->setStatusTip(mapsHint);
    ErrorsAsMessages = NewCheckBox(col, "ErrorsAsMessages", tr("report errors"));
    for (QCheckBox* b : {TreatAsCorrupted, RefreshMapFiles, ErrorsAsMessages}) v->addWidget(b);
    // Plain settings that the opening and the reader look up when they need them.
    connect(TreatAsCorrupted, &QCheckBox::toggled, this,
            [this](bool on) { session().TreatAsCorrupted = on; });
    // Like TreatAsCorrupted, these toggles bypass RunFileCommand and only store the flag.
    connect(RefreshMapFiles, &QCheckBox::toggled, this,
            [this](bool on) { session().RefreshMapFiles = on; });
    connect(ErrorsAsMessages, &QCheckBox::toggled, this,
            [this](bool on) { session().ErrorsAsMessages = on; });
    v->addStretch();
    return col;
}

QWidget* TFilesPage::NewSlotTable() {
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("SlotTable"));
    auto* g = new QGridLayout(table);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(5);
    g->setVerticalSpacing(2);
    const QString headings[] = {tr("Logger"),   tr("Analysis period"),
                                tr("Duration"), tr("Location"),
                                tr("Notes"),    tr("Lat"),
                                tr("Long"),     tr("GMT"),
                                tr("Depth"),    tr("Water depth"),
                                tr("Seek")};
    // Column 0 holds the "File n" labels, so the headings start at column 1.
    int col = 1;
    for (const QString& h : headings) {
        auto* l = new QLabel(h, table);
        l->setWordWrap(true);
        g->addWidget(l, 0, col++, Qt::AlignBottom);
    }

    // Slots are numbered 1 to 3 and index Slot directly; entry 0 is left unused.
    for (int n = 1; n <= 3; ++n) {
        TSlotControls& c = Slot[static_cast<size_t>(n)];
        g->addWidget(new QLabel(tr("File %1").arg(n), table), n, 0);
        c.ZeboIDLbl = NewLabel(table, SlotName("Zebo%1IDLbl", n).constData());
        // Start over end: the page stays narrow enough for smaller screens.
        auto* period = new QWidget(table);
        auto* pv = new QVBoxLayout(period);
        pv->setContentsMargins(0, 0, 0, 0);
        pv->setSpacing(0);
        c.DateLbl = NewLabel(period, SlotName("Date%1Lbl", n).constData());
        c.EndTimeLbl = NewLabel(period, SlotName("File%1EndTimeLbl", n).constData());
        pv->addWidget(c.DateLbl);
        pv->addWidget(c.EndTimeLbl);
        c.DurationLbl = NewLabel(table, SlotName("Duration%1Lbl", n).constData());
        // The header's text fields: their lengths, and room for what they usually hold.
        c.LocationEdit = SlotEdit(table, "Location%1Edit", n, 110, 31);
        c.NotesEdit = SlotEdit(table, "Notes%1Edit", n, 110, 45);
        // Room for all eight characters, the hemisphere letter last.
        const int latLong = fontMetrics().horizontalAdvance(QStringLiteral("000.000W")) + 16;
        c.LatEdit = SlotEdit(table, "Lat%1Edit", n, latLong, 8);
        c.LongEdit = SlotEdit(table, "Long%1Edit", n, latLong, 8);
        c.GMTEdit = SlotEdit(table, "GMT%1Edit", n, 36, 3);
        c.DepthEdit = SlotEdit(table, "Depth%1Edit", n, 44, 5);
        c.WaterDepthEdit = SlotEdit(table, "WaterDepth%1Edit", n, 44, 5);
        // The caption is empty here because ShowFileControls fills it from core.
        c.SkipOn = NewCheckBox(table, SlotName("SkipOn%1", n).constData(), QString());
        // Its caption names the file: a long name is shortened in the middle (whole in the
        // hint) rather than widen the page.
        c.SkipOn->setMinimumWidth(110);
        c.SkipOn->setMaximumWidth(kSkipOnMaxWidth);
        c.SkipOn->setEnabled(false);
        // clicked, unlike toggled, is not emitted by setChecked. ShowFileControls can therefore
        // set the box without calling back into core.
        connect(c.SkipOn, &QCheckBox::clicked, this,
                [this, n](bool checked) { SkipOnClick(n, checked); });
        // The column counter restarts on each row, so the widgets in the list below must keep the
        // headings' order.
        col = 1;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 c.ZeboIDLbl, period, c.DurationLbl, c.LocationEdit, c.NotesEdit, c.LatEdit,
                 c.LongEdit, c.GMTEdit, c.DepthEdit, c.WaterDepthEdit, c.SkipOn})
            g->addWidget(w, n, col++);
    }
    // The labels keep their room when the files close.
    g->setColumnMinimumWidth(1, 64);
    g->setColumnMinimumWidth(2, 130);
    // A duration stays on one line: "12d 23h 59m/12d 23h 59m".
    g->setColumnMinimumWidth(
        3, fontMetrics().horizontalAdvance(QStringLiteral("00d 00h 00m/00d 00h 00m")) + 4);
    // The row height applies even when the slot is empty.
    for (int n = 1; n <= 3; ++n) g->setRowMinimumHeight(n, 34);
    return table;
}

QWidget* TFilesPage::NewRangeAndMetaRow() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(14);
    RangeLbl = NewLabel(row, "RangeLbl");
    StartSharedTimeLbl = NewLabel(row, "StartSharedTimeLbl");
    EndSharedTimeLbl = NewLabel(row, "EndSharedTimeLbl");
    // Disabled until ShowFileControls enables it from ClearSelectionLblEnabled.
    ClearSelectionLbl = new TClickLabel(row, "ClearSelectionLbl", tr("Clear selection"));
    ClearSelectionLbl->setEnabled(false);
    for (QLabel* l : {static_cast<QLabel*>(RangeLbl), StartSharedTimeLbl, EndSharedTimeLbl,
                      static_cast<QLabel*>(ClearSelectionLbl)})
        h->addWidget(l);
    h->addSpacing(20);

    auto* meta = new QGroupBox(tr("File information"), row);
    meta->setObjectName(QStringLiteral("MetaGroup"));
    auto* mh = new QHBoxLayout(meta);
    mh->setContentsMargins(6, 2, 6, 2);
    // The button group is not a widget; it only ties the radio buttons together and gives each one
    // an id.
    MetaGroup = new QButtonGroup(meta);
    const QString items[] = {tr("general"), tr("ZB3 warnings"), tr("site"), tr("settings"),
                             tr("hardware")};
    // Each button's id equals its index from 0 to 4. This is the number MetaGroupClick passes to
    // core, and ShowFileControls uses session().MetaGroup to re-check the matching button.
    for (int k = 0; k < 5; ++k) {
        auto* r = new QRadioButton(items[k], meta);
        r->setObjectName(QStringLiteral("MetaGroupItem%1").arg(k));
        MetaGroup->addButton(r, k);
        mh->addWidget(r);
    }
    // Item 0 is checked so the group starts with one selection.
    MetaGroup->button(0)->setChecked(true);
    connect(MetaGroup, &QButtonGroup::idClicked, this, &TFilesPage::MetaGroupClick);
    h->addWidget(meta);
    h->addStretch();
    return row;
}

void TFilesPage::OpenBtnClick() {
    RunFileCommand([](Session& s, UserInterface& ui) { zebo::OpenBtnClick(s, ui); });
}

void TFilesPage::OpenFileSetBtnClick() {
    RunFileCommand([](Session& s, UserInterface& ui) { zebo::OpenFileSetBtnClick(s, ui); });
}

void TFilesPage::OpenCommandLineFiles(const QStringList& paths) {
    std::vector<std::string> files;
    for (const QString& p : paths) files.push_back(p.toStdString());
    if (files.empty()) return;
    // Capturing files by reference works because RunFileCommand calls the command before
    // returning. If another command is running, the command is dropped and nothing opens.
    RunFileCommand([&files](Session& s, UserInterface& ui) {
        // As if chosen in the open dialog: the dialog offers it next time.
        s.FileControls.OpenDialogFileName = files.front();
        // One path opens as a file set. With two or more, every slot is closed first, and then all
        // the paths open as unrelated files.
        if (files.size() == 1) {
            zebo::OpenFileSet(s, ui, files.front());
        } else {
            CloseAllSlots(s, ui);
            zebo::OpenChosenFiles(s, ui, files);
        }
    });
}

void TFilesPage::CloseAllFilesBtnClick() {
    RunFileCommand([](Session& s, UserInterface& ui) { zebo::CloseAllFilesBtnClick(s, ui); });
}

void TFilesPage::CloseOneFileClick(int slot) {
    RunFileCommand([slot](Session& s, UserInterface& ui) { zebo::CloseOneFileClick(s, ui, slot); });
}

void TFilesPage::MetaGroupClick(int group) {
    zebo::MetaGroupClick(session(), group);
    // ShowFileControls re-checks the radio button from the session, so core's choice wins.
    ShowFileControls();
}

void TFilesPage::SkipOnClick(int slot, bool checked) {
    zebo::SkipOnClick(session(), slot, checked);
    ShowFileControls();
}

void TFilesPage::FormClosing() {
    // This closes the slots without RunFileCommand, so there is no busy check and no refresh of
    // the controls.
    CloseAllSlots(session(), Window().Ui());
}

} // namespace zebo::gui
