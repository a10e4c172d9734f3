#pragma once

#include "gui/shell/page.h"

#include "core/detector/detector_batch.h"
#include "core/encounters/encounter_classifier.h"

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zebo::gui {

class TMemoView;

// The "Trains" page: the train detector's commands (the batch of three buttons, the ZB2 file
// of slot 1, the trains of the ZB2 file in slot 1) run through core's TDetectorBatch on the
// window's slots, with progress in the frame and STOP; the page shows the job's labels while it
// runs and the file's summary afterwards. The detector's boxes live in TDetectorBinder.
//
// The encounter classifier runs from here too (trains_classifier.cpp), by its button and at the
// end of the detector's batch, with the frequency graphs drawn over the display.
class TTrainsPage : public TPage {
    Q_OBJECT
public:
    explicit TTrainsPage(TF& window);

    void FindTrainsInBatchBtnClick(TBatchKind kind);
    void ZB2BtnClick();
    void ProcessZB2fileBtnClick();
    void CopyReport1BtnClick();
    void CopyReport2BtnClick();
    void CopyZB3AndZB1ReportBtnClick();
    // The encounter export's lists and their buttons, shown or hidden as core says.
    void ShowEncounterLists();
    void RunEncounterClassifierBtnClick();

    // What the last job reported.
    const TDetectorBatchState& State() const { return state_; }
    const std::vector<TFileOutcome>& Outcomes() const { return outcomes_; }

    // The encounter graphs drawn over the display by the last classifier run.
    int GraphsShown() const { return graphsShown_; }

    void AdminChanged(bool on) override;
    void StopPressed() override;

    QLabel* TDAversionLbl;
    QLabel* ErrorEstimatorLbl;
    QPushButton* FindTrainsInBatchBtn;
    QPushButton* ZB2BatchBtn;
    QPushButton* BatchProcessZB2Btn;
    QPushButton* ZB2Btn;
    QPushButton* ProcessZB2fileBtn;
    // The end-of-file summary, and the administrator's labels.
    QLabel* AllClicksLbl;
    QLabel* CetModHiClicksLbl;
    QLabel* ClassificationRateLbl;
    QLabel* NBHFDPMweekLbl;
    QLabel* OtherDPMweekLbl;
    QLabel* AbortedLbl;
    QLabel* ClxLbl;
    QLabel* PurgesLbl;
    QLabel* TrainsUsedLbl;
    QLabel* ClkRegUsedLbl;
    QLabel* PassesLbl;
    QLabel* Report1CountLbl;
    QLabel* Report2CountLbl;
    TMemoView* ReportMemo1;
    TMemoView* ReportMemo2;
    QPushButton* CopyReport1Btn;
    QPushButton* CopyReport2Btn;
    QPushButton* CopyZB3AndZB1ReportBtn;
    // The encounter classifier.
    QListWidget* EncounterClassifierList;
    QPushButton* RunEncounterClassifierBtn;
    QCheckBox* ShowClassifierGraphs;
    QCheckBox* EncShowScoring;

private:
    QWidget* NewCommandColumn();
    QWidget* NewSummaryColumn();
    QWidget* NewReportColumn();
    // Runs one command of core's page over the window's slots, as the Files page runs its
    // openings, and shows the page's labels at each message pump and at the end.
    void RunJob(const std::function<void(zebo::TDetectorBatch&)>& job);
    // Shows what the running (or last) job has put into its state; `always` at the end.
    void ShowState(const TDetectorBatchState& s, bool always);
    // Keeps the status panel's labels in the file controls after a job.
    void KeepStatusLabels(zebo::TFileControls& fc);
    void CopyReport(TMemoView* memo, QPushButton* button);
    // What a classifier run is told: the Trains page's controls, and the graphs' drawing.
    TClassifierOptions ClassifierOptions();
    // Shows what the classifier's state says (labels, navigation, the page control, the
    // clipboard and the Trains page); while it runs only what changed, `always` at the end.
    void ShowEncounterState(bool always);
    // Draws one encounter's graphs over the display, then waits two seconds or until STOP.
    void ShowClassifierGraph(const std::string& shortName, const TZazadaSums& sums);

    TDetectorBatchState state_;
    TDetectorBatchState shown_;
    std::vector<TFileOutcome> outcomes_;
    const zebo::TDetectorBatch* running_ = nullptr;
    bool waitCursor_ = false;
    TEncounterState encounterShown_;
    bool classifierRunning_ = false;
    bool graphWaiting_ = false;
    bool displayDrawnOver_ = false;
    int graphsShown_ = 0;
};

} // namespace zebo::gui
