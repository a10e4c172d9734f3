/*
 * Builds the set-up page, with the logger group, the development commands and the byte memo
 * stacked in one column, and the Zebo settings and Zebo-W groups in the columns beside it. Every
 * text box is bound by a member pointer to a string field of core_: typing writes the field, and
 * ShowSetupPage copies all fields back into the boxes, check boxes, code labels and button
 * captions. Commands go through RunCommand, which packs core_, the byte buffer, the session and
 * the window's UI into a TSetupContext, then flushes the memo and refreshes the page. core_ also
 * gets ShowSetupPage as its listener, so it can ask for a refresh itself.
 */
#include "setup_page.h"

#include "gui/shell/controls.h"
#include "gui/shell/gui_user_interface.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"

#include "core/sdcard/setup_commands.h"
#include "core/session/session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace zebo::gui {

namespace {

// Converts a core string to a QString through QString::fromStdString, which reads it as UTF-8.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A row of buttons under a group's boxes.
QWidget* ButtonColumn(QWidget* parent, std::initializer_list<QPushButton*> buttons) {
    // Stacks the given buttons top to bottom in a fresh widget, in the order given, with a 4-pixel
    // gap above the first one. Each button is reparented into this widget, so buttons made on the
    // group box move here.
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 4, 0, 0);
    v->setSpacing(3);
    for (QPushButton* b : buttons) {
        b->setParent(w);
        v->addWidget(b);
    }
    return w;
}

} // namespace

// The listener is set and every group built before the first ShowSetupPage. That call reaches
// every label, check box and button the groups create, so it cannot come earlier.
// AdminChanged(false) starts the page with its admin-only parts hidden.
TSetupPage::TSetupPage(TF& window) : TPage(window, "SetupPage", tr("Set-up")) {
    auto* grid = new QGridLayout(Body());
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(12);
    // The logger's group, the development commands and the bytes read share the first column,
    // so that the page fits a small screen without scrolling sideways.
    auto* left = new QWidget(this);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(NewLoggerGroup());
    lv->addWidget(NewDevelopmentGroup());
    lv->addWidget(new QLabel(tr("Bytes of the file read (index, value)"), left));
    // The memo shows bytes_, the same buffer that RunCommand hands to each command in its context.
    SetupBytesMemo = new TMemoView(left, "SetupBytesMemo", &bytes_);
    SetupBytesMemo->setMinimumHeight(100);
    lv->addWidget(SetupBytesMemo, 1);
    grid->addWidget(left, 0, 0);
    grid->addWidget(NewSettingsGroup(), 0, 1, Qt::AlignTop);
    grid->addWidget(NewZeboWGroup(), 0, 2, Qt::AlignTop);
    // The empty fourth column takes any spare width, which keeps the three groups packed at the
    // left.
    grid->setColumnStretch(3, 1);
    core_.SetListener([this] { ShowSetupPage(); });
    ShowSetupPage();
    AdminChanged(false);
}

// Works only after the constructor has built the settings and development groups, because they set
// bwCaption_ and developmentGroup_.
void TSetupPage::AdminChanged(bool on) {
    bwCaption_->setVisible(on);
    developmentGroup_->setVisible(on);
}

// The box starts with the field's current text and is recorded in boundEdits_ so ShowSetupPage can
// refresh it. textEdited fires only for the user's typing, not for text set by code, so a refresh
// never writes back into core_.
QLineEdit* TSetupPage::BoundEdit(QWidget* parent, const char* name, TMember member, int width,
                                 bool readOnly) {
    QLineEdit* e = NewEdit(parent, name, Q(core_.*member));
    e->setFixedWidth(width);
    e->setReadOnly(readOnly);
    boundEdits_.emplace_back(e, member);
    connect(e, &QLineEdit::textEdited, this,
            [this, member](const QString& text) { core_.*member = text.toStdString(); });
    return e;
}

// A click calls the given TSetupControls member on core_ to step the choice. The label's text
// comes from core_ only through ShowSetupPage.
TClickLabel* TSetupPage::CodeLabel(QWidget* parent, const char* name,
                                   void (zebo::TSetupControls::*click)()) {
    auto* l = new TClickLabel(parent, name);
    // A label that steps its value on a click looks like something to press.
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setCursor(Qt::PointingHandCursor);
    l->setMinimumWidth(130);
    l->setToolTip(tr("Click to step through the choices"));
    connect(l, &TClickLabel::clicked, this, [this, click] { (core_.*click)(); });
    return l;
}

QWidget* TSetupPage::NewLoggerGroup() {
    auto* g = new QGroupBox(tr("Logger"), this);
    g->setObjectName(QStringLiteral("SetupLoggerGroup"));
    auto* v = new QVBoxLayout(g);
    v->setContentsMargins(6, 2, 6, 4);
    v->setSpacing(3);
    v->addWidget(new QLabel(tr("Zebo number"), g));
    TargetZeboNumberEdit =
        BoundEdit(g, "TargetZeboNumberEdit", &zebo::TSetupControls::TargetZeboNumberEdit, 80);
    TargetZeboNumberEdit->setToolTip(
        tr("A logger's number proposes its default settings; \"Smode\" and \"Tmode\" write "
           "the set-up-mode and test-mode blocks, F and a number the Zebo-W's settings file"));
    // This second handler on textEdited was connected after the one BoundEdit made. Qt runs slots
    // in connection order, so TargetZeboNumberEditChange already finds the new text in core_.
    connect(TargetZeboNumberEdit, &QLineEdit::textEdited, this,
            &TSetupPage::TargetZeboNumberEditChange);
    v->addWidget(TargetZeboNumberEdit);
    ZeboNumberLbl = NewLabel(g, "ZeboNumberLbl");
    SetupFileVersionLbl = NewLabel(g, "SetupFileVersionLbl");
    ZeboVersionLbl = NewLabel(g, "ZeboVersionLbl");
    YrMadeLbl = NewLabel(g, "YrMadeLbl");
    SDsizeLbl = NewLabel(g, "SDsizeLbl");
    MinstoStart2Lbl = NewLabel(g, "MinstoStart2Lbl");
    for (QLabel* l : {ZeboNumberLbl, SetupFileVersionLbl, ZeboVersionLbl, YrMadeLbl, SDsizeLbl,
                      MinstoStart2Lbl}) {
        // Wrapping and a 230-pixel limit stop a long reading from widening the whole first column.
        l->setWordWrap(true);
        l->setMaximumWidth(230);
        v->addWidget(l);
    }
    ForceSetupFileVersionTo0 =
        NewCheckBox(g, "ForceSetupFileVersionTo0", tr("read as SetupFile Version 0"));
    // A user toggle writes core_ directly. ShowSetupPage sets this box with its signals blocked,
    // so a refresh does not come back here.
    connect(ForceSetupFileVersionTo0, &QCheckBox::toggled, this,
            [this](bool on) { core_.ForceSetupFileVersionTo0 = on; });
    v->addWidget(ForceSetupFileVersionTo0);
    ReadSettingsBtn =
        NewButton(g, "ReadSettingsBtn", QStringLiteral("Show settings from a  Zebo file"));
    RewriteSETUPfileBtn =
        NewButton(g, "RewriteSETUPfileBtn", QStringLiteral("Change SETUP file on SD card"));
    RewriteSETUPfileBtn->setToolTip(
        tr("Rewrites the first 128 bytes of a card's SETUP.DEK in place"));
    WriteSpecificSettingsFileBtn =
        NewButton(g, "WriteSpecificSettingsFileBtn", QStringLiteral("Create settings file"));
    WriteSpecificSettingsFileBtn->setToolTip(tr("Writes a .ZBS settings file on the PC"));
    connect(ReadSettingsBtn, &QPushButton::clicked, this, &TSetupPage::ReadSettingsBtnClick);
    connect(RewriteSETUPfileBtn, &QPushButton::clicked, this,
            &TSetupPage::RewriteSETUPfileBtnClick);
    connect(WriteSpecificSettingsFileBtn, &QPushButton::clicked, this,
            &TSetupPage::WriteSpecificSettingsFileBtnClick);
    v->addWidget(
        ButtonColumn(g, {ReadSettingsBtn, RewriteSETUPfileBtn, WriteSpecificSettingsFileBtn}));
    v->addStretch();
    return g;
}

QWidget* TSetupPage::NewSettingsGroup() {
    auto* g = new QGroupBox(tr("Zebo settings"), this);
    g->setObjectName(QStringLiteral("SetupSettingsGroup"));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    struct TBox {
        const char* name;
        TMember member;
        const char* caption;
    };
    // Each row gives the box's object name, the core_ field it is bound to, and its caption. The
    // object names are what ShowSetupPage uses to find the three boxes it enables or disables.
    const TBox boxes[] = {
        {"UserGainEdit", &zebo::TSetupControls::UserGainEdit, "gain"},
        {"UserHysteresisEdit", &zebo::TSetupControls::UserHysteresisEdit, "hysteresis"},
        {"SwitchFromEdit", &zebo::TSetupControls::SwitchFromEdit, "switch angle from"},
        {"SwitchToEdit", &zebo::TSetupControls::SwitchToEdit, "switch angle to"},
        {"ZminStartEdit", &zebo::TSetupControls::ZminStartEdit, "range start (5000/kHz)"},
        {"ZmaxStartEdit", &zebo::TSetupControls::ZmaxStartEdit, "range end (5000/kHz)"},
        {"MinStartPkEdit", &zebo::TSetupControls::MinStartPkEdit, "min start peak"},
        {"MinAmpEdit", &zebo::TSetupControls::MinAmpEdit, "min amplitude"},
        {"BWaddOnEdit", &zebo::TSetupControls::BWaddOnEdit, "bandwidth add-on"},
        {"MinNcycEdit", &zebo::TSetupControls::MinNcycEdit, "min cycles"},
        {"MaxNcycEdit", &zebo::TSetupControls::MaxNcycEdit, "max cycles (admin)"},
        {"MinMaxPkEdit", &zebo::TSetupControls::MinMaxPkEdit, "min max peak"},
        {"HalfRangeAddOnEdit", &zebo::TSetupControls::HalfRangeAddOnEdit, "half-range add-on"},
        {"WeakLimitEdit", &zebo::TSetupControls::WeakLimitEdit, "weak limit"},
        {"StrongLimitEdit", &zebo::TSetupControls::StrongLimitEdit, "strong limit"},
    };
    int row = 0;
    // The 15 boxes take rows 0 to 14, the three code labels rows 15 to 17, and the two check boxes
    // rows 18 and 19.
    for (const TBox& b : boxes) {
        auto* caption = new QLabel(tr(b.caption), g);
        // The bandwidth add-on is shown in administrator mode only, its caption with it.
        if (b.member == &zebo::TSetupControls::BWaddOnEdit) bwCaption_ = caption;
        grid->addWidget(caption, row, 0);
        grid->addWidget(BoundEdit(g, b.name, b.member, 56), row, 1);
        ++row;
    }
    LimitLbl = CodeLabel(g, "LimitLbl", &zebo::TSetupControls::LimitLblClick);
    FilterLbl = CodeLabel(g, "FilterLbl", &zebo::TSetupControls::FilterLblClick);
    MinsOffLbl = CodeLabel(g, "MinsOffLbl", &zebo::TSetupControls::MinsOffLblClick);
    grid->addWidget(new QLabel(tr("clicks a minute"), g), row, 0);
    grid->addWidget(LimitLbl, row++, 1);
    grid->addWidget(new QLabel(tr("high-pass filter"), g), row, 0);
    grid->addWidget(FilterLbl, row++, 1);
    grid->addWidget(new QLabel(tr("duty cycle"), g), row, 0);
    grid->addWidget(MinsOffLbl, row++, 1);
    SetLowSensitivity = NewCheckBox(g, "SetLowSensitivity", tr("low sensitivity"));
    NoiseAdaptationON = NewCheckBox(g, "NoiseAdaptationON", tr("noise adaptation"));
    connect(SetLowSensitivity, &QCheckBox::toggled, this,
            [this](bool on) { core_.SetLowSensitivity = on; });
    connect(NoiseAdaptationON, &QCheckBox::toggled, this,
            [this](bool on) { core_.NoiseAdaptationON = on; });
    grid->addWidget(SetLowSensitivity, row++, 0, 1, 2);
    grid->addWidget(NoiseAdaptationON, row++, 0, 1, 2);
    return g;
}

QWidget* TSetupPage::NewZeboWGroup() {
    auto* g = new QGroupBox(tr("Zebo-W"), this);
    g->setObjectName(QStringLiteral("SetupZeboWGroup"));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    struct TBox {
        const char* name;
        TMember member;
        const char* caption;
        // Null in both read fields means the row has no read-only box beside the one written.
        const char* readName; // the box the file's value is read into, when there is one
        TMember readMember;
    };
    const TBox boxes[] = {
        {"ZminStartEditFS", &zebo::TSetupControls::ZminStartEditFS, "range start", nullptr,
         nullptr},
        {"ZmaxStartEditFS", &zebo::TSetupControls::ZmaxStartEditFS, "range end", nullptr, nullptr},
        {"MinStartPkEditFS", &zebo::TSetupControls::MinStartPkEditFS, "min start peak", nullptr,
         nullptr},
        {"MinAmpEditFS", &zebo::TSetupControls::MinAmpEditFS, "min amplitude", nullptr, nullptr},
        {"HalfRangeAddOnEditFS", &zebo::TSetupControls::HalfRangeAddOnEditFS, "half-range add-on",
         nullptr, nullptr},
        {"StrongLimit1EditFS", &zebo::TSetupControls::StrongLimit1EditFS, "strong limit 1", nullptr,
         nullptr},
        {"MinMaxPkEditFS", &zebo::TSetupControls::MinMaxPkEditFS, "min max peak", nullptr, nullptr},
        {"WeakLimitEditFS", &zebo::TSetupControls::WeakLimitEditFS, "weak limit", nullptr, nullptr},
        {"StrongLimit4EditFS", &zebo::TSetupControls::StrongLimit4EditFS, "strong limit 4", nullptr,
         nullptr},
        {"WavModeEditFS", &zebo::TSetupControls::WavModeEditFS, "waveform mode", "WavModeEdit",
         &zebo::TSetupControls::WavModeEdit},
        {"WavSNREditFS", &zebo::TSetupControls::WavSNREditFS, "signal to noise", "WavSNREdit",
         &zebo::TSetupControls::WavSNREdit},
        {"WavPkAddOnEditFS", &zebo::TSetupControls::WavPkAddOnEditFS, "peak add-on",
         "WavPkAddOnEdit", &zebo::TSetupControls::WavPkAddOnEdit},
        {"WavMinAmpEditFS", &zebo::TSetupControls::WavMinAmpEditFS, "min amplitude",
         "WavMinAmpEdit", &zebo::TSetupControls::WavMinAmpEdit},
        {"WavTargetPkEditFS", &zebo::TSetupControls::WavTargetPkEditFS, "target peak",
         "WavTargetPkEdit", &zebo::TSetupControls::WavTargetPkEdit},
        {"WavMinLimitEditFS", &zebo::TSetupControls::WavMinLimitEditFS, "min limit",
         "WavMinLimitEdit", &zebo::TSetupControls::WavMinLimitEdit},
        {"WavTotalLimitEditFS", &zebo::TSetupControls::WavTotalLimitEditFS, "total limit",
         "WavTotalLimitEdit", &zebo::TSetupControls::WavTotalLimitEdit},
        {"WavMinICIEdit", &zebo::TSetupControls::WavMinICIEdit, "min interval", nullptr, nullptr},
        {"WavMaxICIEdit", &zebo::TSetupControls::WavMaxICIEdit, "max interval", nullptr, nullptr},
    };
    // The detector's boxes on the left, the waveform's (written and read) on the right.
    const size_t detectorBoxes = 9;
    // Row 0 heads the right-hand half, where a caption in column 3 is followed by the written
    // value in column 4 and the read value in column 5.
    grid->addWidget(new QLabel(tr("to write"), g), 0, 4);
    grid->addWidget(new QLabel(tr("read"), g), 0, 5);
    int row = 1;
    // There are 18 boxes. Indexes 0 to 8 fill rows 1 to 9 in columns 0 and 1. At index 9 the row
    // goes back to 1, and indexes 9 to 17 fill rows 1 to 9 again from column 3. Only the rows with
    // a readName get a read-only box in column 5.
    for (size_t i = 0; i < std::size(boxes); ++i) {
        const TBox& b = boxes[i];
        const bool left = i < detectorBoxes;
        if (i == detectorBoxes) row = 1;
        const int col = left ? 0 : 3;
        grid->addWidget(new QLabel(tr(b.caption), g), row, col);
        grid->addWidget(BoundEdit(g, b.name, b.member, 52), row, col + 1);
        if (b.readName)
            grid->addWidget(BoundEdit(g, b.readName, b.readMember, 52, true), row, col + 2);
        ++row;
    }
    // After the loop, row is 10, so the sleep-minutes value sits under the right-hand boxes. It
    // has only a read-only box in column 5 and no box to write.
    grid->addWidget(new QLabel(tr("sleep minutes OFF"), g), row, 3);
    grid->addWidget(
        BoundEdit(g, "FSleepMinsOFFEdit", &zebo::TSetupControls::FSleepMinsOFFEdit, 52, true), row,
        5);
    // Column 2 is never filled, and a 10-pixel minimum width keeps it as a gap between the two
    // halves.
    grid->setColumnMinimumWidth(2, 10);
    // The three code labels go under the left-hand boxes in rows 10 to 12, sharing row 10 with the
    // sleep-minutes line on the right.
    row = static_cast<int>(detectorBoxes) + 1;
    LimitLblFS = CodeLabel(g, "LimitLblFS", &zebo::TSetupControls::LimitLblFSClick);
    FilterLblFS = CodeLabel(g, "FilterLblFS", &zebo::TSetupControls::FilterLblFSClick);
    MinsOffLblFS = CodeLabel(g, "MinsOffLblFS", &zebo::TSetupControls::MinsOffLblFSClick);
    grid->addWidget(new QLabel(tr("clicks a minute"), g), row, 0);
    grid->addWidget(LimitLblFS, row++, 1);
    grid->addWidget(new QLabel(tr("high-pass filter"), g), row, 0);
    grid->addWidget(FilterLblFS, row++, 1);
    grid->addWidget(new QLabel(tr("duty cycle"), g), row, 0);
    grid->addWidget(MinsOffLblFS, row++, 1);
    // After the labels, row is 13, and 18 − 9 + 2 is 11. The buttons therefore start at row 13,
    // under whichever half is taller.
    row = std::max(row, static_cast<int>(std::size(boxes) - detectorBoxes) + 2);
    ReadSettingsBtnFS = NewButton(g, "ReadSettingsBtnFS",
                                  QStringLiteral("Show settings from a ZEBOWS_settings.DEK file"));
    WriteSpecificSettingsFileBtnFS =
        NewButton(g, "WriteSpecificSettingsFileBtnFS", Q(core_.WriteSpecificSettingsFileBtnFS));
    WriteSpecificSettingsFileBtnFS->setToolTip(
        tr("Writes these settings into the card's ZeboWS_settings.DEK in place"));
    ApplyFSSettingsDefaults =
        NewButton(g, "ApplyFSSettingsDefaults", QStringLiteral("Apply Default Settings"));
    connect(ReadSettingsBtnFS, &QPushButton::clicked, this, &TSetupPage::ReadSettingsBtnFSClick);
    connect(WriteSpecificSettingsFileBtnFS, &QPushButton::clicked, this,
            &TSetupPage::WriteSpecificSettingsFileBtnFSClick);
    connect(ApplyFSSettingsDefaults, &QPushButton::clicked, this,
            &TSetupPage::ApplyFSSettingsDefaultsClick);
    grid->addWidget(ButtonColumn(g, {ReadSettingsBtnFS, WriteSpecificSettingsFileBtnFS,
                                     ApplyFSSettingsDefaults}),
                    row, 0, 1, 6);
    return g;
}

QWidget* TSetupPage::NewDevelopmentGroup() {
    auto* g = new QGroupBox(tr("Development"), this);
    // Kept so AdminChanged can show or hide the whole group.
    developmentGroup_ = g;
    g->setObjectName(QStringLiteral("SetupDevelopmentGroup"));
    MakeSETUPtoSetFlashesBtn =
        NewButton(g, "MakeSETUPtoSetFlashesBtn", QStringLiteral("SETUP.DEK to write flashes"));
    MakeSETUPtoWriteParams =
        NewButton(g, "MakeSETUPtoWriteParams", QStringLiteral("SETUP.DEK to write params"));
    ChangeFEEPROMBtn = NewButton(g, "ChangeFEEPROMBtn", QStringLiteral("EEPROM vals to DATA0 -F"));
    connect(MakeSETUPtoSetFlashesBtn, &QPushButton::clicked, this,
            &TSetupPage::MakeSETUPtoSetFlashesBtnClick);
    connect(MakeSETUPtoWriteParams, &QPushButton::clicked, this,
            &TSetupPage::MakeSETUPtoWriteParamsClick);
    connect(ChangeFEEPROMBtn, &QPushButton::clicked, this, &TSetupPage::ChangeFEEPROMBtnClick);
    auto* v = new QVBoxLayout(g);
    v->setContentsMargins(6, 2, 6, 4);
    v->addWidget(
        ButtonColumn(g, {MakeSETUPtoSetFlashesBtn, MakeSETUPtoWriteParams, ChangeFEEPROMBtn}));
    return g;
}

// Uses the same guard as the card tools: nothing happens while a command, a batch run or a window
// job is running. Unlike the card tools, no buttons are disabled here. A new context is built for
// each call.
void TSetupPage::RunCommand(const std::function<void(zebo::TSetupContext&)>& command) {
    TF& w = Window();
    Session& s = session();
    if (running_ || s.BatchRunning || w.JobRunning()) return;
    running_ = true;
    zebo::TSetupContext c{core_, bytes_, s, w.Ui()};
    command(c);
    // Flushed first, so bytes the command put in bytes_ appear together with the refreshed boxes.
    SetupBytesMemo->Flush();
    ShowSetupPage();
    running_ = false;
}

void TSetupPage::ReadSettingsBtnClick() {
    RunCommand([](zebo::TSetupContext& c) { zebo::ReadSettingsBtnClick(c); });
}

void TSetupPage::ReadSettingsBtnFSClick() {
    RunCommand([](zebo::TSetupContext& c) { zebo::ReadSettingsBtnFSClick(c); });
}

void TSetupPage::RewriteSETUPfileBtnClick() {
    RunCommand([](zebo::TSetupContext& c) {
        // One core function serves both buttons. The TSetupButton value tells it which button was
        // pressed.
        zebo::RewriteSETUPfileBtnClick(c, zebo::TSetupButton::ChangeSetupFile);
    });
}

void TSetupPage::WriteSpecificSettingsFileBtnClick() {
    RunCommand([](zebo::TSetupContext& c) {
        zebo::RewriteSETUPfileBtnClick(c, zebo::TSetupButton::CreateSettingsFile);
    });
}

void TSetupPage::WriteSpecificSettingsFileBtnFSClick() {
    RunCommand([](zebo::TSetupContext& c) { zebo::WriteSpecificSettingsFileBtnFSClick(c); });
}

void TSetupPage::MakeSETUPtoSetFlashesBtnClick() {
    RunCommand([](zebo::TSetupContext& c) { zebo::MakeSETUPtoSetFlashesBtnClick(c); });
}

void TSetupPage::MakeSETUPtoWriteParamsClick() {
    RunCommand([](zebo::TSetupContext& c) { zebo::MakeSETUPtoWriteParamsClick(c); });
}

void TSetupPage::ChangeFEEPROMBtnClick() {
    RunCommand([](zebo::TSetupContext& c) { zebo::ChangeFEEPROMBtnClick(c); });
}

void TSetupPage::ApplyFSSettingsDefaultsClick() {
    // Goes straight to core_, skipping RunCommand's guard and refresh. New defaults reach the
    // boxes only if core_ calls the listener set in the constructor.
    core_.ApplyFSSettingsDefaultsClick();
}

void TSetupPage::TargetZeboNumberEditChange() {
    // Runs on every keystroke in the Zebo-number box, after BoundEdit's handler has stored the
    // text. The session's registered gains go in as well.
    core_.TargetZeboNumberEditChange(session().RegisteredGains, Window().Ui());
}

void TSetupPage::ShowSetupPage() {
    // Edits are refreshed from their bound fields. The check boxes are set under a QSignalBlocker,
    // so their toggled handlers do not fire and write the same values back into core_.
    for (const auto& [edit, member] : boundEdits_) ShowEditText(edit, core_.*member);
    for (auto [check, on] : {std::pair{ForceSetupFileVersionTo0, core_.ForceSetupFileVersionTo0},
                             std::pair{SetLowSensitivity, core_.SetLowSensitivity},
                             std::pair{NoiseAdaptationON, core_.NoiseAdaptationON}}) {
        const QSignalBlocker block(check);
        check->setChecked(on);
    }
    ForceSetupFileVersionTo0->setVisible(core_.ForceSetupFileVersionTo0Visible);
    const std::pair<QLabel*, const std::string*> labels[] = {
        {ZeboNumberLbl, &core_.ZeboNumberLbl},
        {SetupFileVersionLbl, &core_.SetupFileVersionLbl},
        {ZeboVersionLbl, &core_.ZeboVersionLbl},
        {YrMadeLbl, &core_.YrMadeLbl},
        {SDsizeLbl, &core_.SDsizeLbl},
        {MinstoStart2Lbl, &core_.MinstoStart2Lbl},
        {LimitLbl, &core_.LimitLbl},
        {FilterLbl, &core_.FilterLbl},
        {MinsOffLbl, &core_.MinsOffLbl},
        {LimitLblFS, &core_.LimitLblFS},
        {FilterLblFS, &core_.FilterLblFS},
        {MinsOffLblFS, &core_.MinsOffLblFS},
    };
    for (const auto& [label, text] : labels) label->setText(Q(*text));
    // These three settings boxes are found by the object names given in NewSettingsGroup. Renaming
    // a box there breaks its enabling here.
    SetControlEnabled(this, "HalfRangeAddOnEdit", core_.HalfRangeAddOnEnabled);
    SetControlEnabled(this, "WeakLimitEdit", core_.WeakLimitEnabled);
    SetControlEnabled(this, "StrongLimitEdit", core_.StrongLimitEnabled);
    RewriteSETUPfileBtn->setText(Q(core_.RewriteSETUPfileBtn));
    WriteSpecificSettingsFileBtnFS->setText(Q(core_.WriteSpecificSettingsFileBtnFS));
}

} // namespace zebo::gui
