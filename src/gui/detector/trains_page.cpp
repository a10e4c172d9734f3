/*
 * Builds the Trains page's widgets in three columns of one grid: the commands, the end-of-file
 * summary and the two report lists. Each label and button is created under its object name and
 * kept in a public member, which the page's run and classifier code then fill, show, hide and
 * read. The encounter classifier's controls come ready-made from NewEncounterClassifierControls
 * and are found again by object name, so those names must match the strings used here.
 * Administrator-only widgets take their visibility from session().AdminMode when built, and
 * AdminChanged switches them later.
 */
#include "trains_page.h"

#include "detector_widgets.h"

#include "gui/encounters/classifier_widgets.h"
#include "gui/shell/controls.h"
#include "gui/shell/main_window.h"
#include "gui/shell/memo_view.h"

#include "core/session/session.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zebo::gui {

TTrainsPage::TTrainsPage(TF& window) : TPage(window, "TrainsPage", tr("Trains")) {
    auto* grid = new QGridLayout(Body());
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(16);
    grid->addWidget(NewCommandColumn(), 0, 0, Qt::AlignTop);
    grid->addWidget(NewSummaryColumn(), 0, 1, Qt::AlignTop);
    // Only column 2 stretches, so any extra width goes to the report lists while the command and
    // summary columns keep their own width and stay top-aligned.
    grid->addWidget(NewReportColumn(), 0, 2);
    grid->setColumnStretch(2, 1);
}

QWidget* TTrainsPage::NewCommandColumn() {
    auto* col = new QWidget(this);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto* version = new QWidget(col);
    auto* vh = new QHBoxLayout(version);
    vh->setContentsMargins(0, 0, 0, 0);
    // Both labels share one row, and the stretch after them keeps them at its left end.
    TDAversionLbl = NewLabel(version, "TDAversionLbl");
    ErrorEstimatorLbl = NewLabel(version, "ErrorEstimatorLbl");
    ErrorEstimatorLbl->setToolTip(tr("Error estimator"));
    vh->addWidget(TDAversionLbl);
    vh->addWidget(ErrorEstimatorLbl);
    vh->addStretch();
    v->addWidget(version);

    FindTrainsInBatchBtn =
        NewButton(col, "FindTrainsInBatchBtn",
                  QStringLiteral("1. Detect cetacean click trains in .ZB1 files - runs VESKA "
                                 "classifier"));
    FindTrainsInBatchBtn->setMinimumHeight(36);
    QFont bold = FindTrainsInBatchBtn->font();
    bold.setBold(true);
    // The font is set before the width is measured below, so the measured advance is the bold one
    // and not the normal one.
    FindTrainsInBatchBtn->setFont(bold);
    // The whole caption, in the bold it is shown in.
    FindTrainsInBatchBtn->setMinimumWidth(
        QFontMetrics(bold).horizontalAdvance(FindTrainsInBatchBtn->text()) + 28);
    v->addWidget(FindTrainsInBatchBtn);
    // The 8-cycle limit box is named after its TDetectorControls member for TDetectorBinder to
    // wire, so nothing in this page connects it.
    v->addWidget(NewTrainsDetectorControls(col), 0, Qt::AlignLeft);
    QWidget* classifier = NewEncounterClassifierControls(col);
    // findChild returns null when no child has that name. EncShowScoring is used at once below and
    // again in AdminChanged, and the run button is connected further down, so these strings must
    // match the names NewEncounterClassifierControls gives its widgets.
    EncounterClassifierList =
        classifier->findChild<QListWidget*>(QStringLiteral("EncounterClassifierList"));
    RunEncounterClassifierBtn =
        classifier->findChild<QPushButton*>(QStringLiteral("RunEncounterClassifierBtn"));
    ShowClassifierGraphs =
        classifier->findChild<QCheckBox*>(QStringLiteral("ShowClassifierGraphs"));
    EncShowScoring = classifier->findChild<QCheckBox*>(QStringLiteral("EncShowScoring"));
    // The scoring list is the administrator's.
    EncShowScoring->setVisible(session().AdminMode);
    v->addWidget(classifier, 0, Qt::AlignLeft);

    auto* zb2 = new QGroupBox(tr("ZB2 files"), col);
    zb2->setObjectName(QStringLiteral("ZB2Commands"));
    auto* zv = new QGridLayout(zb2);
    zv->setContentsMargins(6, 2, 6, 4);
    ZB2Btn = NewButton(zb2, "ZB2Btn", QStringLiteral("Create *.ZB2  file "));
    ZB2BatchBtn = NewButton(zb2, "ZB2BatchBtn", QStringLiteral("create ZB2 batch"));
    ProcessZB2fileBtn = NewButton(zb2, "ProcessZB2fileBtn", QStringLiteral("Find trains Fs[1] "));
    BatchProcessZB2Btn =
        NewButton(zb2, "BatchProcessZB2Btn", QStringLiteral("Find trains in batch of ZB2 files"));
    // Only the two single-file commands get tooltips, since they act on whatever file is open in
    // slot 1.
    ZB2Btn->setToolTip(tr("Makes the ZB2 file of the ZB1 file open as File 1"));
    ProcessZB2fileBtn->setToolTip(tr("Finds the trains of the ZB2 file open as File 1"));
    zv->addWidget(ZB2Btn, 0, 0);
    zv->addWidget(ZB2BatchBtn, 0, 1);
    zv->addWidget(ProcessZB2fileBtn, 1, 0);
    zv->addWidget(BatchProcessZB2Btn, 1, 1);
    v->addWidget(zb2);
    v->addStretch();

    // All three batch buttons go to the same handler and differ only in their TBatchKind. Each
    // click reaches RunJob, which ignores it while a job, the classifier or a session batch is
    // running.
    connect(FindTrainsInBatchBtn, &QPushButton::clicked, this,
            [this] { FindTrainsInBatchBtnClick(TBatchKind::FindTrainsInBatch); });
    connect(ZB2BatchBtn, &QPushButton::clicked, this,
            [this] { FindTrainsInBatchBtnClick(TBatchKind::ZB2Batch); });
    connect(BatchProcessZB2Btn, &QPushButton::clicked, this,
            [this] { FindTrainsInBatchBtnClick(TBatchKind::BatchProcessZB2); });
    connect(ZB2Btn, &QPushButton::clicked, this, &TTrainsPage::ZB2BtnClick);
    connect(ProcessZB2fileBtn, &QPushButton::clicked, this, &TTrainsPage::ProcessZB2fileBtnClick);
    connect(RunEncounterClassifierBtn, &QPushButton::clicked, this,
            &TTrainsPage::RunEncounterClassifierBtnClick);
    return col;
}

QWidget* TTrainsPage::NewSummaryColumn() {
    auto* col = new QWidget(this);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    AllClicksLbl = NewLabel(col, "AllClicksLbl");
    CetModHiClicksLbl = NewLabel(col, "CetModHiClicksLbl");
    ClassificationRateLbl = NewLabel(col, "ClassificationRateLbl");
    NBHFDPMweekLbl = NewLabel(col, "NBHFDPMweekLbl");
    OtherDPMweekLbl = NewLabel(col, "OtherDPMweekLbl");
    AbortedLbl = NewLabel(col, "AbortedLbl");
    AbortedLbl->setStyleSheet(QStringLiteral("color: red;"));
    for (QLabel* l : {AllClicksLbl, CetModHiClicksLbl, ClassificationRateLbl, NBHFDPMweekLbl,
                      OtherDPMweekLbl, AbortedLbl}) {
        // The minimum width keeps the column from collapsing while the labels are still empty,
        // before any file has been through the train finder.
        l->setMinimumWidth(220);
        v->addWidget(l);
    }
    // What only the administrator sees of the train finder's working.
    auto* admin = new QWidget(col);
    // AdminChanged finds this container again by this object name in order to show or hide it.
    admin->setObjectName(QStringLiteral("TrainFinderAdminLabels"));
    auto* av = new QVBoxLayout(admin);
    av->setContentsMargins(0, 6, 0, 0);
    av->setSpacing(2);
    ClxLbl = NewLabel(admin, "ClxLbl");
    PurgesLbl = NewLabel(admin, "PurgesLbl");
    TrainsUsedLbl = NewLabel(admin, "TrainsUsedLbl");
    ClkRegUsedLbl = NewLabel(admin, "ClkRegUsedLbl");
    PassesLbl = NewLabel(admin, "PassesLbl");
    for (QLabel* l : {ClxLbl, PurgesLbl, TrainsUsedLbl, ClkRegUsedLbl, PassesLbl}) av->addWidget(l);
    admin->setVisible(session().AdminMode);
    v->addWidget(admin);
    v->addStretch();
    return col;
}

QWidget* TTrainsPage::NewReportColumn() {
    auto* col = new QWidget(this);
    auto* grid = new QGridLayout(col);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    // The lines in each list, as the train finder leaves them after each file.
    Report1CountLbl = NewLabel(col, "Report1CountLbl", QStringLiteral("0"));
    // Both counts start at "0", and ShowState replaces them only when the job's state reports a
    // different count text.
    Report2CountLbl = NewLabel(col, "Report2CountLbl", QStringLiteral("0"));
    CopyReport1Btn = NewButton(col, "CopyReport1Btn",
                               QStringLiteral("copy ZB3 encounter values to clipboard and clear"));
    CopyReport2Btn = NewButton(col, "CopyReport2Btn",
                               QStringLiteral("copy ZB1 encounter values to clipboard and clear"));
    CopyZB3AndZB1ReportBtn = NewButton(
        col, "CopyZB3AndZB1ReportBtn",
        QStringLiteral("Create text file from ZB3 and ZB1 encounter values data and clear"));
    CopyZB3AndZB1ReportBtn->hide(); // until an encounter export has filled the lists
    // Each memo views a list held in the session. CopyReport clears that list through memo->List()
    // and flushes again, so the view empties along with it.
    ReportMemo1 = new TMemoView(col, "ReportMemo1", &session().ReportMemo1);
    ReportMemo2 = new TMemoView(col, "ReportMemo2", &session().ReportMemo2);
    grid->addWidget(Report1CountLbl, 0, 0);
    grid->addWidget(CopyReport1Btn, 0, 1, Qt::AlignRight);
    grid->addWidget(ReportMemo1, 1, 0, 1, 2);
    grid->addWidget(Report2CountLbl, 2, 0);
    grid->addWidget(CopyReport2Btn, 2, 1, Qt::AlignRight);
    grid->addWidget(ReportMemo2, 3, 0, 1, 2);
    grid->addWidget(CopyZB3AndZB1ReportBtn, 4, 0, 1, 2, Qt::AlignRight);
    for (TMemoView* m : {ReportMemo1, ReportMemo2}) m->setMinimumSize(280, 70);
    grid->setColumnStretch(0, 1);
    connect(CopyReport1Btn, &QPushButton::clicked, this, &TTrainsPage::CopyReport1BtnClick);
    connect(CopyReport2Btn, &QPushButton::clicked, this, &TTrainsPage::CopyReport2BtnClick);
    connect(CopyZB3AndZB1ReportBtn, &QPushButton::clicked, this,
            &TTrainsPage::CopyZB3AndZB1ReportBtnClick);
    return col;
}

// The report memos' visibility also depends on admin mode, but it is left to ShowEncounterLists.
// Here only the train finder's admin labels and the scoring box change, and a missing admin
// container is skipped.
void TTrainsPage::AdminChanged(bool on) {
    if (QWidget* admin = findChild<QWidget*>(QStringLiteral("TrainFinderAdminLabels")))
        admin->setVisible(on);
    EncShowScoring->setVisible(on);
}

} // namespace zebo::gui
