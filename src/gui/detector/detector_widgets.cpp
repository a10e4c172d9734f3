/*
 * Builds the train detector's widgets for three pages and holds the tables that pair each edit and
 * checkbox name with its TDetectorControls field. None of these widgets is connected here.
 * TDetectorBinder later finds them by object name and wires them from DetectorEdits and
 * DetectorBoxes. A widget is wired only when its objectName equals a table entry exactly. Each
 * edit starts with the default text of a default-constructed TDetectorControls. The button group's
 * ids 1 and 2 are the ones the binder maps to the report choice.
 */
#include "detector_widgets.h"

#include "gui/shell/controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zebo::gui {

namespace {

// Fixed width in pixels shared by every edit built through Edit.
constexpr int kEditWidth = 52;
using C = TDetectorControls;

// Every box of the detector's controls except WeakFilterEdit, which the filter set's box is.
const std::vector<TDetectorEdit> kEdits = {
    {"TdaSPLminEdit", &C::TdaSPLminEdit},
    {"TdaNcycMinEdit", &C::TdaNcycMinEdit},
    {"TDAFilterMinKHZedit", &C::TDAFilterMinKHZedit},
    {"TDAMaxkHzEdit", &C::TDAMaxkHzEdit},
    {"TDAMinLimEdit", &C::TDAMinLimEdit},
    {"ForcedBandLowerLimit", &C::ForcedBandLowerLimit},
    {"ForcedBandUpperLimit", &C::ForcedBandUpperLimit},
    {"MaxNinBandEdit", &C::MaxNinBandEdit},
    {"MaxNinTimeSliceEdit", &C::MaxNinTimeSliceEdit},
    {"MinNinTrainEdit", &C::MinNinTrainEdit},
    {"Max64thsICIdropEdit", &C::Max64thsICIdropEdit},
    {"Max64thsICIriseEdit", &C::Max64thsICIriseEdit},
    {"TweenLimitEdit", &C::TweenLimitEdit},
    {"FirstTwnLimit", &C::FirstTwnLimit},
    {"FPLedit", &C::FPLedit},
    {"NBfDiffToleranceEdit", &C::NBfDiffToleranceEdit},
    {"nReportLinesEdit", &C::nReportLinesEdit},
};

// Each name must equal the objectName of a checkbox under a bound root for its field to be wired.
// A name with no such widget is simply never bound.
const std::vector<TDetectorBox> kBoxes = {
    {"EnforceNBHFband", &C::EnforceNBHFband},
    {"ExcludeBand0", &C::ExcludeBand0},
    {"SuppressBanding", &C::SuppressBanding},
    {"ExcludeFreeRangers", &C::ExcludeFreeRangers},
    {"NoReclass", &C::NoReclass},
    {"ClassifyAllCetAsNN", &C::ClassifyAllCetAsNN},
    {"LogFalseGds", &C::LogFalseGds},
    {"Impose8cycLimit", &C::Impose8cycLimit},
    {"ReportTDAinResults", &C::ReportTDAinResults},
    {"RetainZB2", &C::RetainZB2},
    {"UseZB2", &C::UseZB2},
    {"LiteralSonarRules", &C::LiteralSonarRules},
    {"EncShowScoring", &C::EncShowScoring},
    {"ShowClassifierGraphs", &C::ShowClassifierGraphs},
};

// The default object is built once, on the first call. Each call returns a copy of that object's
// field, so every edit starts with whatever TDetectorControls initialises the field to.
std::string DefaultText(std::string C::*member) {
    static const C defaults;
    return defaults.*member;
}

// An empty hint leaves the edit without a tooltip.
QLineEdit* Edit(QWidget* parent, const char* name, std::string C::*member,
                const QString& hint = {}) {
    QLineEdit* e = NewEdit(parent, name, QString::fromStdString(DefaultText(member)));
    e->setFixedWidth(kEditWidth);
    if (!hint.isEmpty()) e->setToolTip(hint);
    return e;
}

QLabel* Heading(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    // Works on a copy of the label's font, makes it bold and sets it back.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Caption and box in two cells of a grid row.
void AddRow(QGridLayout* g, int row, int col, const QString& caption, QLineEdit* edit) {
    // The caption takes the edit's parent, so both widgets belong to the same group box or inner
    // widget.
    g->addWidget(new QLabel(caption, edit->parentWidget()), row, col);
    g->addWidget(edit, row, col + 1);
}

} // namespace

// Returns references to static tables that live for the whole program.
const std::vector<TDetectorEdit>& DetectorEdits() {
    return kEdits;
}

const std::vector<TDetectorBox>& DetectorBoxes() {
    return kBoxes;
}

QWidget* NewViewPlusDetectorControls(QWidget* parent) {
    // Column layout: columns 0 and 1 hold captions and edits, column 2 is a spacer at least 30
    // wide, columns 3 and 4 hold the analysis band, and column 5 takes the spare width.
    auto* box = new QGroupBox(QObject::tr("Train detector: raw data filters"), parent);
    box->setObjectName(QStringLiteral("DetectorRawFilters"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(2);
    // The four raw-filter boxes share this tooltip; their double-click goes to
    // RawFilterEditDblClick in the binder.
    const QString zero = QObject::tr("Double-click: all raw data filters off");
    AddRow(g, 0, 0, QObject::tr("min SPL"), Edit(box, "TdaSPLminEdit", &C::TdaSPLminEdit, zero));
    AddRow(g, 1, 0, QObject::tr("min cycles"),
           Edit(box, "TdaNcycMinEdit", &C::TdaNcycMinEdit, zero));
    AddRow(g, 2, 0, QObject::tr("min kHz"),
           Edit(box, "TDAFilterMinKHZedit", &C::TDAFilterMinKHZedit, zero));
    AddRow(g, 3, 0, QObject::tr("max kHz (0: 169)"),
           Edit(box, "TDAMaxkHzEdit", &C::TDAMaxkHzEdit, zero));
    AddRow(g, 4, 0, QObject::tr("max clicks/minute (0: all)"),
           Edit(box, "TDAMinLimEdit", &C::TDAMinLimEdit,
                QObject::tr("Double-click: 0, 1024, 4096, 65536")));
    // Named so the binder connects its clicked signal to SetNormalSensitivityForTDAlblClick.
    auto* normal = new TClickLabel(box, "SetNormalSensitivityForTDAlbl",
                                   QStringLiteral("Click here to make v1 Zebos the same as v0"));
    normal->setCursor(Qt::PointingHandCursor);
    normal->setStyleSheet(QStringLiteral("text-decoration: underline;"));
    // Spans row 5 across columns 0 to 4, aligned left.
    g->addWidget(normal, 5, 0, 1, 5, Qt::AlignLeft);

    // The analysis band, apart from the raw filters.
    g->addWidget(Heading(box, QObject::tr("Analysis band (kHz, 0 - 0: chosen per minute)")), 0, 3,
                 1, 2);
    // Inner widget for the two band edits. The binder still finds them because findChildren
    // searches recursively.
    auto* band = new QWidget(box);
    auto* h = new QHBoxLayout(band);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Edit(band, "ForcedBandLowerLimit", &C::ForcedBandLowerLimit));
    h->addWidget(new QLabel(QStringLiteral("-"), band));
    h->addWidget(Edit(band, "ForcedBandUpperLimit", &C::ForcedBandUpperLimit));
    h->addStretch();
    g->addWidget(band, 1, 3, 1, 2);
    g->addWidget(NewCheckBox(box, "EnforceNBHFband", QObject::tr("impose NBHF band (117 - 155)")),
                 2, 3, 1, 2);
    g->addWidget(
        NewCheckBox(box, "ClassifyAllCetAsNN", QStringLiteral("put all cet trains in 'dolphins'")),
        3, 3, 1, 2);
    g->setColumnMinimumWidth(2, 30);
    g->setColumnStretch(5, 1);
    return box;
}

QWidget* NewNavigationDetectorControls(QWidget* parent) {
    auto* box = new QGroupBox(QObject::tr("Train detector"), parent);
    box->setObjectName(QStringLiteral("DetectorLimits"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(2);
    g->setHorizontalSpacing(6);
    // Captions and edits fill columns 0 and 1, then columns 2 and 3, five rows each.
    AddRow(g, 0, 0, QObject::tr("max clicks per band"),
           Edit(box, "MaxNinBandEdit", &C::MaxNinBandEdit));
    AddRow(g, 1, 0, QObject::tr("max clicks per time slice"),
           Edit(box, "MaxNinTimeSliceEdit", &C::MaxNinTimeSliceEdit));
    AddRow(g, 2, 0, QObject::tr("min clicks in train"),
           Edit(box, "MinNinTrainEdit", &C::MinNinTrainEdit));
    AddRow(g, 3, 0, QObject::tr("ICI fall (64ths)"),
           Edit(box, "Max64thsICIdropEdit", &C::Max64thsICIdropEdit));
    AddRow(g, 4, 0, QObject::tr("ICI rise (64ths)"),
           Edit(box, "Max64thsICIriseEdit", &C::Max64thsICIriseEdit));
    AddRow(g, 0, 2, QObject::tr("tween limit"), Edit(box, "TweenLimitEdit", &C::TweenLimitEdit));
    AddRow(g, 1, 2, QObject::tr("first tween limit"),
           Edit(box, "FirstTwnLimit", &C::FirstTwnLimit));
    AddRow(g, 2, 2, QObject::tr("FPL"), Edit(box, "FPLedit", &C::FPLedit));
    AddRow(g, 3, 2, QObject::tr("NB kHz tolerance"),
           Edit(box, "NBfDiffToleranceEdit", &C::NBfDiffToleranceEdit));
    AddRow(g, 4, 2, QObject::tr("report lines"),
           Edit(box, "nReportLinesEdit", &C::nReportLinesEdit));

    const std::pair<const char*, QString> boxes[] = {
        {"ExcludeBand0", QObject::tr("exclude band 0")},
        {"SuppressBanding", QObject::tr("band 0 only")},
        {"ExcludeFreeRangers", QObject::tr("exclude free clicks")},
        {"NoReclass", QStringLiteral("block reclassification")},
        {"LogFalseGds", QStringLiteral("list false Gds")},
        {"ReportTDAinResults", QObject::tr("file summaries in Results")},
        {"RetainZB2", QStringLiteral("retain ZB2")},
        {"UseZB2", QStringLiteral("Use ZB2")},
        {"LiteralSonarRules", QObject::tr("literal sonar rules")},
    };
    // Boxes run down columns from row 0: index 6 ("RetainZB2") goes to row 6 % 5 = 1 and column 4
    // + 6 / 5 = 5.
    int row = 0;
    for (const auto& [name, caption] : boxes) {
        g->addWidget(NewCheckBox(box, name, caption), row % 5, 4 + row / 5);
        ++row;
    }
    auto* which = new QGroupBox(QObject::tr("listing"), box);
    which->setObjectName(QStringLiteral("ReportWhich"));
    auto* wh = new QHBoxLayout(which);
    wh->setContentsMargins(4, 0, 4, 0);
    // The group is a QObject child of the "listing" box, so findChildren for "ReportWhichGroup"
    // reaches it through that box.
    auto* group = new QButtonGroup(which);
    group->setObjectName(QStringLiteral("ReportWhichGroup"));
    int id = 0;
    for (const char* item : {"Q", "Sp"}) {
        auto* r = new QRadioButton(QString::fromLatin1(item), which);
        r->setObjectName(QStringLiteral("ReportWhich%1").arg(QLatin1String(item)));
        group->addButton(r, ++id); // 1 "Q", 2 "Sp"; neither is checked at first
        wh->addWidget(r);
    }
    g->addWidget(which, 3, 5, 2, 1);
    // Column 6 takes the spare width, keeping the controls packed to the left.
    g->setColumnStretch(6, 1);
    return box;
}

// The trains page gets only this one checkbox, which the binder wires to Impose8cycLimit by its
// name.
QWidget* NewTrainsDetectorControls(QWidget* parent) {
    return NewCheckBox(parent, "Impose8cycLimit",
                       QStringLiteral("exclude clicks of 8cycles or less"));
}

} // namespace zebo::gui
