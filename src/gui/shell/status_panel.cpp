#include "status_panel.h"

#include "controls.h"
#include "memo_view.h"
#include "progress_shape.h"

#include "core/session/session.h"

#include <QGridLayout>
#include <QPushButton>

namespace zebo::gui {

TStatusPanel::TStatusPanel(QWidget* parent, Session& session) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusPanel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);

    ProgressLbl = NewLabel(this, "ProgressLbl");
    Pbar = new TProgressShape(this);
    // The bar comes and goes with each job; the panel keeps its room so nothing moves.
    QSizePolicy keep = Pbar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Pbar->setSizePolicy(keep);
    Pbar->hide();
    DataPosnLbl = NewLabel(this, "DataPosnLbl");
    ClickCountLbl = NewLabel(this, "ClickCountLbl");
    ShowAsLbl = NewLabel(this, "ShowAsLbl");
    StopShowBtn = NewButton(this, "StopShowBtn", tr("STOP"));
    StopShowBtn->setMinimumSize(90, 44);
    StopShowBtn->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));
    ErrorsMemo = new TMemoView(this, "ErrorsMemo", &session.ErrorsMemo);
    ErrorsMemo->setToolTip(tr("Double-click to copy the errors to the clipboard and clear them"));
    ErrorsMemo->setFixedHeight(64);
    ErrorsMemo->setMinimumWidth(300);
    DisplayVersionLbl = NewLabel(this, "DisplayVersionLbl");
    VersionDateLbl = NewLabel(this, "VersionDateLbl");

    for (QLabel* l : {ProgressLbl, DataPosnLbl, ClickCountLbl, ShowAsLbl}) l->setMinimumWidth(200);

    grid->addWidget(ProgressLbl, 0, 0, 1, 3);
    grid->addWidget(Pbar, 1, 0);
    grid->addWidget(DataPosnLbl, 1, 1);
    // ShowAsLbl also says what a command did not do: two lines, so that it is read whole. Its
    // height stays the same whatever it says, so that the display above never moves.
    ShowAsLbl->setWordWrap(true);
    ShowAsLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ShowAsLbl->setFixedHeight(2 * ShowAsLbl->fontMetrics().lineSpacing() + 2);
    grid->addWidget(ShowAsLbl, 1, 2, 2, 1);
    grid->addWidget(ClickCountLbl, 2, 0, 1, 2);
    grid->addWidget(StopShowBtn, 0, 3, 3, 1);
    grid->addWidget(ErrorsMemo, 0, 4, 3, 1);
    auto* version = new QWidget(this);
    auto* vl = new QGridLayout(version);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(DisplayVersionLbl, 0, 0);
    vl->addWidget(VersionDateLbl, 1, 0);
    grid->addWidget(version, 0, 5, 3, 1);
    // The pointer's readout (time, angle and value in one line) has the larger share; the
    // messages of ShowAsLbl wrap.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 2);
}

} // namespace zebo::gui
