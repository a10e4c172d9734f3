/*
 * Builds the "Read SD" page and keeps its widgets in step with the core upload controls, which
 * hold every text. Plain boxes are bound to string members of core through BoundEdit: a typed edit
 * writes the member at once, and ShowUploadPage writes each member back into its box. Start-time
 * boxes go through core's setters instead, which recompute the time labels and fire the listener
 * set in the constructor. While an upload runs, that listener only marks the page outdated, and
 * ShowIfOutdated redraws it when the upload pumps messages.
 */
#include "upload_page.h"

#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"

#include "core/datafiles/lat_long.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <tuple>

namespace zebo::gui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A caption above a box, as the start-time and file-name boxes have.
QWidget* Captioned(QWidget* parent, const QString& caption, QWidget* box) {
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    v->addWidget(new QLabel(caption, w));
    // The box was made under another parent; it moves under the wrapper so it is owned and drawn
    // there.
    box->setParent(w);
    v->addWidget(box);
    return w;
}

} // namespace

// Three columns: the stacked input groups, the run column, and the log column, which alone takes
// spare width.
TUploadPage::TUploadPage(TF& window) : TPage(window, "UploadPage", tr("Read SD")) {
    auto* grid = new QGridLayout(Body());
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(14);
    auto* left = new QWidget(this);
    auto* v = new QVBoxLayout(left);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(NewStartTimeGroup());
    v->addWidget(NewFileNameGroup());
    v->addWidget(NewDeploymentGroup());
    // Keeps the groups packed at the top when the column is taller than they are.
    v->addStretch();
    grid->addWidget(left, 0, 0, Qt::AlignTop);
    grid->addWidget(NewRunColumn(), 0, 1, Qt::AlignTop);
    grid->addWidget(NewLogColumn(), 0, 2);
    grid->setColumnStretch(2, 1);

    // The upload changes the page once a minute of data; while it runs, the page is shown at
    // its message pumps only.
    core_.SetListener([this] {
        // ShowUploadPage clears the flag, so any number of changes between two pumps cost one
        // redraw.
        if (running_)
            pageOutdated_ = true;
        else
            ShowUploadPage();
    });
}

// The box starts with the member's current text and is recorded in boundEdits_ so ShowUploadPage
// can refresh it; a maxLength of 0 or less leaves the length unlimited.
QLineEdit* TUploadPage::BoundEdit(QWidget* parent, const char* name,
                                  std::string zebo::TUploadControls::*member, int width,
                                  int maxLength) {
    QLineEdit* e = NewEdit(parent, name, Q(core_.*member));
    e->setFixedWidth(width);
    if (maxLength > 0) e->setMaxLength(maxLength);
    boundEdits_.emplace_back(e, member);
    // textEdited fires only on typing, not when code sets the text, so ShowUploadPage's refresh
    // does not write back into core.
    connect(e, &QLineEdit::textEdited, this,
            [this, member](const QString& text) { core_.*member = text.toStdString(); });
    return e;
}

// These boxes are not in boundEdits_: they start empty and ShowUploadPage fills them from core's
// getters.
QLineEdit* TUploadPage::StartTimeEdit(QWidget* parent, const char* name,
                                      void (zebo::TUploadControls::*setter)(std::string)) {
    QLineEdit* e = NewEdit(parent, name);
    // The name is compared as text, so the year box gets 48 pixels and the other four get 32.
    e->setFixedWidth(name == std::string("FileYearEdit") ? 48 : 32);
    // The setter runs FileYearEditChange, whose listener shows the labels.
    connect(e, &QLineEdit::textEdited, this,
            [this, setter](const QString& text) { (core_.*setter)(text.toStdString()); });
    return e;
}

// The two labels start empty; ShowUploadPage fills them from core, and the time label turns red
// when core reports an error.
QWidget* TUploadPage::NewStartTimeGroup() {
    auto* g = new QGroupBox(tr("Zebo start time (as set when the logger was started)"), this);
    g->setObjectName(QStringLiteral("StartTimeGroup"));
    auto* h = new QHBoxLayout(g);
    h->setContentsMargins(6, 2, 6, 4);
    FileYearEdit = StartTimeEdit(g, "FileYearEdit", &zebo::TUploadControls::SetFileYearEdit);
    FileMonthEdit = StartTimeEdit(g, "FileMonthEdit", &zebo::TUploadControls::SetFileMonthEdit);
    FileDayEdit = StartTimeEdit(g, "FileDayEdit", &zebo::TUploadControls::SetFileDayEdit);
    FileHrEdit = StartTimeEdit(g, "FileHrEdit", &zebo::TUploadControls::SetFileHrEdit);
    FileMnEdit = StartTimeEdit(g, "FileMnEdit", &zebo::TUploadControls::SetFileMnEdit);
    h->addWidget(Captioned(g, tr("year"), FileYearEdit));
    h->addWidget(Captioned(g, tr("month"), FileMonthEdit));
    h->addWidget(Captioned(g, tr("day"), FileDayEdit));
    h->addWidget(Captioned(g, tr("hour"), FileHrEdit));
    h->addWidget(Captioned(g, tr("min"), FileMnEdit));
    h->addSpacing(10);
    auto* labels = new QWidget(g);
    auto* lv = new QVBoxLayout(labels);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(1);
    TimeInBoxesLbl = NewLabel(labels, "TimeInBoxesLbl");
    MinInBoxesLbl = NewLabel(labels, "MinInBoxesLbl");
    TimeInBoxesLbl->setMinimumWidth(110);
    MinInBoxesLbl->setToolTip(tr("The start time as a minute number"));
    lv->addWidget(TimeInBoxesLbl);
    lv->addWidget(MinInBoxesLbl);
    h->addWidget(labels);
    h->addStretch();
    return g;
}

// Four bound boxes with no length limit, each with its caption above it.
QWidget* TUploadPage::NewFileNameGroup() {
    auto* g = new QGroupBox(tr("PC file name: place, upload date"), this);
    g->setObjectName(QStringLiteral("FileNameGroup"));
    auto* h = new QHBoxLayout(g);
    h->setContentsMargins(6, 2, 6, 4);
    PlaceEdit = BoundEdit(g, "PlaceEdit", &zebo::TUploadControls::PlaceEdit, 150);
    UploadYrEdit = BoundEdit(g, "UploadYrEdit", &zebo::TUploadControls::UploadYrEdit, 48);
    UploadMonthEdit = BoundEdit(g, "UploadMonthEdit", &zebo::TUploadControls::UploadMonthEdit, 32);
    UploadDayEdit = BoundEdit(g, "UploadDayEdit", &zebo::TUploadControls::UploadDayEdit, 32);
    h->addWidget(Captioned(g, tr("place"), PlaceEdit));
    h->addWidget(Captioned(g, tr("year"), UploadYrEdit));
    h->addWidget(Captioned(g, tr("month"), UploadMonthEdit));
    h->addWidget(Captioned(g, tr("day"), UploadDayEdit));
    h->addStretch();
    return g;
}

QWidget* TUploadPage::NewDeploymentGroup() {
    auto* g = new QGroupBox(tr("Deployment (written into the file header)"), this);
    g->setObjectName(QStringLiteral("DeploymentGroup"));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    // The widths are those of the header's fields.
    LatEdit = BoundEdit(g, "LatEdit", &zebo::TUploadControls::LatEdit, 90, 12);
    LongEdit = BoundEdit(g, "LongEdit", &zebo::TUploadControls::LongEdit, 90, 12);
    GMTEdit = BoundEdit(g, "GMTEdit", &zebo::TUploadControls::GMTEdit, 36, 3);
    DeploymentDepthEdit =
        BoundEdit(g, "DeploymentDepthEdit", &zebo::TUploadControls::DeploymentDepthEdit, 48, 5);
    WaterDepthEdit = BoundEdit(g, "WaterDepthEdit", &zebo::TUploadControls::WaterDepthEdit, 48, 5);
    LocationEdit = BoundEdit(g, "LocationEdit", &zebo::TUploadControls::LocationEdit, 230, 31);
    NotesEdit = BoundEdit(g, "NotesEdit", &zebo::TUploadControls::NotesEdit, 320, 45);
    LatDecDegLbl = NewLabel(g, "LatDecDegLbl");
    LatErrorLbl = NewLabel(g, "LatErrorLbl");
    LongDecDegLbl = NewLabel(g, "LongDecDegLbl");
    LongErrorLbl = NewLabel(g, "LongErrorLbl");
    // Only the error labels are red; the decimal-degree readouts stay in the default colour.
    for (QLabel* l : {LatErrorLbl, LongErrorLbl}) l->setStyleSheet(QStringLiteral("color: red"));
    // Each change replaces both labels, so an old error disappears as soon as a parse reports
    // none.
    auto showPosition = [](QLineEdit* edit, QLabel* value, QLabel* error, bool latitude) {
        const zebo::tParseReport r = zebo::ParseLatLong(edit->text().toStdString(), latitude);
        value->setText(QString::fromStdString(r.Value));
        error->setText(QString::fromStdString(r.Errors));
    };
    // The lambda below copies the four values, so it keeps valid pointers after this loop ends.
    for (auto [edit, value, error, latitude] :
         {std::tuple{LatEdit, LatDecDegLbl, LatErrorLbl, true},
          std::tuple{LongEdit, LongDecDegLbl, LongErrorLbl, false}}) {
        edit->setToolTip(QString::fromLatin1(zebo::kLatLongHint));
        // Unlike the binding's textEdited, textChanged also fires when code sets the text, so the
        // readout can follow texts written into the box from core.
        connect(edit, &QLineEdit::textChanged, this,
                [=] { showPosition(edit, value, error, latitude); });
        // The box with its readout below it.
        auto* cell = new QWidget(g);
        auto* cv = new QVBoxLayout(cell);
        cv->setContentsMargins(0, 0, 0, 0);
        cv->setSpacing(0);
        cv->addWidget(Captioned(cell, latitude ? tr("latitude") : tr("longitude"), edit));
        // The labels were created under the group and move into the cell, below the captioned box.
        value->setParent(cell);
        error->setParent(cell);
        cv->addWidget(value);
        cv->addWidget(error);
        grid->addWidget(cell, 0, latitude ? 0 : 1, Qt::AlignTop);
    }
    grid->addWidget(Captioned(g, tr("GMT"), GMTEdit), 0, 2, Qt::AlignTop);
    grid->addWidget(Captioned(g, tr("depth (m)"), DeploymentDepthEdit), 0, 3, Qt::AlignTop);
    grid->addWidget(Captioned(g, tr("water depth (m)"), WaterDepthEdit), 0, 4, Qt::AlignTop);
    // Location and notes each span the five columns of row 0; column 5 stretches so spare width
    // goes to the right.
    grid->addWidget(Captioned(g, tr("location"), LocationEdit), 1, 0, 1, 5, Qt::AlignLeft);
    grid->addWidget(Captioned(g, tr("notes"), NotesEdit), 2, 0, 1, 5, Qt::AlignLeft);
    grid->setColumnStretch(5, 1);
    return g;
}

QWidget* TUploadPage::NewRunColumn() {
    auto* col = new QWidget(this);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto* limits = new QWidget(col);
    auto* lg = new QGridLayout(limits);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->setVerticalSpacing(2);
    BlanksLimitEdit =
        BoundEdit(limits, "BlanksLimitEdit", &zebo::TUploadControls::BlanksLimitEdit, 48);
    BlanksLimitEdit->setToolTip(tr("This many blank records in a row end the data"));
    SkipBytesEdit = BoundEdit(limits, "SkipBytesEdit", &zebo::TUploadControls::SkipBytesEdit, 64);
    SkipBytesEdit->setToolTip(tr("Bytes skipped before the first minute marker is looked for"));
    lg->addWidget(new QLabel(tr("blanks limit"), limits), 0, 0);
    lg->addWidget(BlanksLimitEdit, 0, 1);
    lg->addWidget(new QLabel(tr("skip bytes"), limits), 1, 0);
    lg->addWidget(SkipBytesEdit, 1, 1);
    lg->setColumnStretch(2, 1);
    v->addWidget(limits);

    OpenFileAfterDownload =
        NewCheckBox(col, "OpenFileAfterDownload", tr("open file after download"));
    // ShowUploadPage sets this box under a signal blocker, so only a click by the user writes
    // core.
    connect(OpenFileAfterDownload, &QCheckBox::toggled, this,
            [this](bool on) { core_.OpenFileAfterDownload = on; });
    v->addWidget(OpenFileAfterDownload);

    ReadSDdataBtn = NewButton(col, "ReadSDdataBtn", QStringLiteral("4:   Read SD card  "));
    ReadSDdataBtn->setMinimumHeight(36);
    QFont f = ReadSDdataBtn->font();
    f.setBold(true);
    ReadSDdataBtn->setFont(f);
    connect(ReadSDdataBtn, &QPushButton::clicked, this, &TUploadPage::ReadSDdataBtnClick);
    v->addWidget(ReadSDdataBtn);
    // The save dialog's rule, said before it opens.
    auto* rule = new QLabel(tr("The ZB1 file is saved where its folder or file name contains "
                               "ZEBO (never onto the card)."),
                            col);
    rule->setObjectName(QStringLiteral("SaveRuleLbl"));
    rule->setWordWrap(true);
    v->addWidget(rule);

    DataSummaryLbl = NewLabel(col, "DataSummaryLbl");
    MinutesReadLbl = NewLabel(col, "MinutesReadLbl");
    // Both labels wrap and keep at least 240 pixels, so long summaries grow downwards rather than
    // widening the column.
    for (QLabel* l : {DataSummaryLbl, MinutesReadLbl}) {
        l->setMinimumWidth(240);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    // The stretch after the card tools keeps the whole column at the top.
    v->addWidget(NewCardToolsGroup());
    v->addStretch();
    return col;
}

// The memo views are given the addresses of core's memo lists; their stretch factors split spare
// height two to one in favour of the upload log.
QWidget* TUploadPage::NewLogColumn() {
    auto* col = new QWidget(this);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* head = new QWidget(col);
    auto* h = new QHBoxLayout(head);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(tr("Upload log"), head));
    h->addStretch();
    ClearUploadBtn = NewButton(head, "ClearUploadBtn", QStringLiteral("clear list"));
    connect(ClearUploadBtn, &QPushButton::clicked, this, &TUploadPage::ClearUploadBtnClick);
    h->addWidget(ClearUploadBtn);
    v->addWidget(head);
    UploadMemo = new TMemoView(col, "UploadMemo", &core_.UploadMemo);
    UploadMemo->setMinimumSize(360, 120);
    v->addWidget(UploadMemo, 2);
    SDMemo = new TMemoView(col, "SDMemo", &core_.SDMemo);
    SDMemo->setMinimumHeight(60);
    v->addWidget(SDMemo, 1);
    return col;
}

// Core clears its upload memo; the view shows this when the page is next shown.
void TUploadPage::ClearUploadBtnClick() {
    core_.ClearUploadBtnClick();
}

// Run at start-up; it does no upload, so the listener shows the page straight away.
void TUploadPage::ApplyStartupDefaults() {
    // The start-time boxes show core's defaults and their labels follow them.
    core_.FileYearEditChange();
}

void TUploadPage::ShowUploadPage() {
    // Cleared before core is read, so a change reported during the redraw marks the page outdated
    // again.
    pageOutdated_ = false;
    ShowEditText(FileYearEdit, core_.FileYearEdit());
    ShowEditText(FileMonthEdit, core_.FileMonthEdit());
    ShowEditText(FileDayEdit, core_.FileDayEdit());
    ShowEditText(FileHrEdit, core_.FileHrEdit());
    ShowEditText(FileMnEdit, core_.FileMnEdit());
    // Each bound box gets core's current text; the start-time boxes above are read through getters
    // instead.
    for (const auto& [edit, member] : boundEdits_) ShowEditText(edit, core_.*member);
    {
        // Keeps the toggled handler from writing the same value back into core.
        const QSignalBlocker block(OpenFileAfterDownload);
        OpenFileAfterDownload->setChecked(core_.OpenFileAfterDownload);
    }
    TimeInBoxesLbl->setText(Q(core_.TimeInBoxesLbl));
    const QString timeColour =
        core_.TimeInBoxesError ? QStringLiteral("color: red;") : QStringLiteral("color: black;");
    // A style sheet set again restyles the label even when it is the same.
    if (TimeInBoxesLbl->styleSheet() != timeColour) TimeInBoxesLbl->setStyleSheet(timeColour);
    MinInBoxesLbl->setText(Q(core_.MinInBoxesLbl));
    DataSummaryLbl->setText(Q(core_.DataSummaryLbl));
    MinutesReadLbl->setText(Q(core_.MinutesReadLbl));
    // With false, only the window labels whose core text differs from what was last shown are
    // written.
    ShowWindowLabels(false);
}

} // namespace zebo::gui
