/*
 * Creates the filter controls for the files page and for the development filters. Each edit and
 * box takes its object name, initial text and initial check state from core, so that
 * TFilterBinder's search by name can later find and wire it; no signals are connected here. The
 * small helpers lay controls out on lines of horizontal layouts that end in a stretch, so each
 * line packs to the left of its grid cell.
 */
#include "filter_widgets.h"

#include "gui/shell/controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zebo::gui {

namespace {

// The fixed width, in pixels, of every filter edit.
constexpr int kEditWidth = 52;

// "label [min] - [max]" on one line.
QWidget* RangeRow(QWidget* parent, const QString& label, TFilterEdit min, TFilterEdit max) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    h->addWidget(new QLabel(label, row));
    h->addWidget(NewFilterEdit(row, min));
    h->addWidget(new QLabel(QStringLiteral("-"), row));
    h->addWidget(NewFilterEdit(row, max));
    h->addStretch();
    return row;
}

// The widgets may be created with another parent; each is reparented to the new line before it is
// added.
QWidget* LineOf(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    for (QWidget* w : widgets) {
        w->setParent(row);
        h->addWidget(w);
    }
    h->addStretch();
    return row;
}

// The label gets a bold copy of its own font.
QLabel* Heading(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// The name from FilterEditName is the one TFilterBinder::Bind searches for. The double click
// described in the tooltip is handled by the binder's event filter.
QLineEdit* NewFilterEdit(QWidget* parent, TFilterEdit e) {
    QLineEdit* edit =
        NewEdit(parent, FilterEditName(e), QString::fromLatin1(FilterEditInitialText(e)));
    edit->setFixedWidth(kEditWidth);
    edit->setToolTip(QObject::tr("Double-click: no filter"));
    return edit;
}

// Some boxes share a caption: fbUnclassedBox and fbSpUnclassedBox show "unclassed", and
// fbRateQHiBox and fbSpQHiBox show "high only".
QString FilterBoxCaption(TFilterBox b) {
    switch (b) {
    case fbqHiBox:
        return QStringLiteral("Hi");
    case fbQLoBox:
        return QStringLiteral("Mod");
    case fbDoubtfulBox:
        return QStringLiteral("Lo");
    case fbVdoubtfulBox:
        return QStringLiteral("?");
    case fbAllQClass:
        return QStringLiteral("all Q");
    case fbNBHFchk:
        return QStringLiteral("NBHF");
    case fbDolType:
        return QStringLiteral("Other cet");
    case fbUnclassedBox:
    case fbSpUnclassedBox:
        return QStringLiteral("unclassed");
    case fbSonarBox:
        return QStringLiteral("Sonar");
    case fbRateQHiBox:
    case fbSpQHiBox:
        return QStringLiteral("high only");
    case fbExcludeNonWUTS:
        return QStringLiteral("show only trains with WUTS risk");
    case fbExcludeSedMins:
        return QStringLiteral("exclude minutes with continuous noise");
    case fbExcludeSonarMins:
        return QStringLiteral("exclude minutes with boat sonars");
    case fbOnlyMarked:
        return QStringLiteral("exclude unmarked trains");
    case fbExcludeMarked:
        return QStringLiteral("exclude marked trains");
    case fbIgnoreFilters:
        return QStringLiteral("ignore all filters (F4)");
    case fbDoNotFilterF1:
        return QStringLiteral("Do not filter File 1");
    case fbShowSPLasPa:
        return QStringLiteral("show SPL as Pa");
    default:
        return {}; // Sp1Box..Sp6Box: the species names, once files name them
    }
}

QCheckBox* NewFilterBox(QWidget* parent, TFilterBox b) {
    return NewCheckBox(parent, FilterBoxName(b), FilterBoxCaption(b), FilterBoxInitiallyChecked(b));
}

// The mirror has the IgnoreFilters caption and initial state but its own name. It is bound to the
// IgnoreFilters box only if the name is one of the binder's three IgnoreFilters names.
QCheckBox* NewIgnoreFiltersMirror(QWidget* parent, const char* name) {
    return NewCheckBox(parent, name, FilterBoxCaption(fbIgnoreFilters),
                       FilterBoxInitiallyChecked(fbIgnoreFilters));
}

// Five grid columns. Rows 0 and 1 hold the click and train ranges, rows 2 to 5 are full-width
// lines, and the two export-text labels follow below.
QWidget* NewFilesPageFilters(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("FilesPageFilters"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(12);

    grid->addWidget(Heading(box, QObject::tr("Click filters")), 0, 0);
    grid->addWidget(RangeRow(box, QObject::tr("kHz"), feMinKHzEdit, feMaxKHzEdit), 0, 1);
    grid->addWidget(RangeRow(box, QObject::tr("cycles"), feMinDurationEdit, feMaxDurationEdit), 0,
                    2);
    grid->addWidget(RangeRow(box, QObject::tr("amplitude"), feMinAmplitudeEdit, feMaxAmplitudeEdit),
                    0, 3);
    grid->addWidget(NewFilterBox(box, fbShowSPLasPa), 0, 4);

    grid->addWidget(Heading(box, QObject::tr("Train filters")), 1, 0);
    grid->addWidget(RangeRow(box, QObject::tr("train kHz"), feMinTrainKHZedit, feMaxTrainKHZedit),
                    1, 1);
    grid->addWidget(RangeRow(box, QObject::tr("clicks in train"), feMinNinEdit, feMaxNinEdit), 1,
                    2);
    grid->addWidget(RangeRow(box, QObject::tr("clicks/s"), feMinPRFedit, feMaxPRFedit), 1, 3);
    grid->addWidget(RangeRow(box, QObject::tr("train SPL"), fetAvSPLMinEdit, fetAvSPLMaxEdit), 1,
                    4);

    auto* limitCaption = new QLabel(QObject::tr("Apply minute limit of"), box);
    // Starts as "0". Once bound, the binder rewrites its text from core every time the controls
    // are shown.
    auto* limit = new TClickLabel(box, "VirtualClickLimitLbl", QStringLiteral("0"));
    limit->setCursor(Qt::PointingHandCursor);
    limit->setToolTip(QObject::tr("Click to step the limit: 0 (none), 1024, 4096, 65536"));
    grid->addWidget(
        LineOf(box, {NewFilterBox(box, fbExcludeNonWUTS), NewFilterBox(box, fbExcludeSedMins),
                     NewFilterBox(box, fbExcludeSonarMins)}),
        2, 0, 1, 5);
    grid->addWidget(LineOf(box, {NewFilterBox(box, fbOnlyMarked),
                                 NewFilterBox(box, fbExcludeMarked), limitCaption, limit}),
                    3, 0, 1, 5);
    grid->addWidget(LineOf(box, {NewIgnoreFiltersMirror(box, "IgnoreFiltersFiles"),
                                 NewFilterBox(box, fbDoNotFilterF1)}),
                    4, 0, 1, 5);
    // The mark tools, which write into the ZB3 files of the slots.
    auto tool = [box](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, box);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    grid->addWidget(
        LineOf(box, {tool("MarkSelectedTrains", QStringLiteral("Mark current selection of trains")),
                     tool("RemoveMarksBtn", QStringLiteral("Clear all marks")),
                     tool("ClearSpClassQBtn",
                          QStringLiteral("Set all species classification quality to low")),
                     tool("ClearMarksFromBatchBtn", QStringLiteral("clear marks"))}),
        5, 0, 1, 5);

    // The descriptions of the filters in force, as exports and analyses copy them.
    for (const char* name : {"ExportClkFilterLbl", "ExportTrnFilterLbl"}) {
        QLabel* l = NewLabel(box, name);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        // rowCount grows with each label added, so the first label goes to row 6 and the second to
        // row 7.
        grid->addWidget(l, grid->rowCount(), 0, 1, 5);
    }
    // Column 5 has no widgets and takes all spare width, so the five used columns stay packed to
    // the left.
    grid->setColumnStretch(5, 1);
    return box;
}

// Column 0 holds the two range rows at rows 1 and 2; column 1 holds the three single edits at rows
// 1 to 3, beside them.
QWidget* NewDevelopmentFilters(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("DevelopmentFilters"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Heading(box, QObject::tr("Development filters")), 0, 0, 1, 2);
    grid->addWidget(RangeRow(box, QObject::tr("envelope"), feMinSlopeEdit, feMaxSlopeEdit), 1, 0);
    grid->addWidget(RangeRow(box, QObject::tr("bandwidth"), feMinBWEdit, feMaxBWEdit), 2, 0);
    const std::pair<TFilterEdit, QString> single[] = {
        {feWeakFilterEdit, QObject::tr("weak filter")},
        {feMinBandNEdit, QObject::tr("lowest band")},
        {feExactBandNEdit, QObject::tr("only band (5: any)")}};
    // Starts at 1 so the single edits line up with the first range row. After the loop row is 4,
    // and that is the row that takes the spare height.
    int row = 1;
    for (const auto& [edit, caption] : single) {
        auto* line = new QWidget(box);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(caption, line));
        h->addWidget(NewFilterEdit(line, edit));
        h->addStretch();
        grid->addWidget(line, row++, 1);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    return box;
}

} // namespace zebo::gui
