/*
 * Builds the fixed-width column of filter check boxes that sits beside the display. It puts
 * "ignore filters" first, then the boxes under bold headings for quality, species and encounter
 * species, and the marked-train label last. Every box comes from NewFilterBox by its TFilterBox
 * value; this code only sets their order and adds two tooltips.
 */
#include "control_panel.h"

#include "filter_widgets.h"

#include "gui/shell/controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace zebo::gui {

namespace {

// Makes a bold section heading. It is a plain label with no object name, so it is never found or
// wired.
QLabel* Heading(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TControlPanel::TControlPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ControlPanel"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(1);

    v->addWidget(NewFilterBox(this, fbIgnoreFilters));
    v->addSpacing(6);
    v->addWidget(Heading(this, tr("Quality")));
    for (TFilterBox b : {fbqHiBox, fbQLoBox, fbDoubtfulBox, fbVdoubtfulBox, fbAllQClass})
        v->addWidget(NewFilterBox(this, b));
    QCheckBox* rateHi = NewFilterBox(this, fbRateQHiBox);
    rateHi->setToolTip(tr("only trains with good inter-click intervals"));
    v->addWidget(rateHi);

    v->addSpacing(6);
    v->addWidget(Heading(this, tr("Species")));
    for (TFilterBox b : {fbNBHFchk, fbDolType, fbUnclassedBox, fbSonarBox})
        v->addWidget(NewFilterBox(this, b));
    QCheckBox* spHi = NewFilterBox(this, fbSpQHiBox);
    spHi->setToolTip(tr("only trains with good species identification"));
    v->addWidget(spHi);

    v->addSpacing(6);
    v->addWidget(Heading(this, tr("Encounter species")));
    for (TFilterBox b :
         {fbSp1Box, fbSp2Box, fbSp3Box, fbSp4Box, fbSp5Box, fbSp6Box, fbSpUnclassedBox})
        v->addWidget(NewFilterBox(this, b));

    v->addSpacing(6);
    // The marked-train label is created by its object name, and no click handler is connected to
    // it here.
    auto* marked = new TClickLabel(this, "MarkedTrainLbl");
    marked->setWordWrap(true);
    marked->setCursor(Qt::PointingHandCursor);
    marked->setToolTip(tr("Click to include or exclude marked trains"));
    v->addWidget(marked);
    v->addStretch();
    // The width is fixed at 150. The display's layout takes no room for the panel, because the
    // panel is a separate widget and not part of the display.
    setFixedWidth(150);
}

} // namespace zebo::gui
