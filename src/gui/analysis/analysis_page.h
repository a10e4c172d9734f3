#pragma once

#include "gui/shell/page.h"

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zebo::gui {

class TMemoView;

// The "Analysis" page: one open file summarised over the range in use under the filters, with
// the small bar graphs of its click and train parameters, the quality and species totals and
// the clustering index. Core (Session::Analysis.Page) holds the texts and the counts; the page
// shows them after each analysis and paints the graphs from them.
class TAnalysisPageView : public TPage {
    Q_OBJECT
public:
    explicit TAnalysisPageView(TF& window);

    // "Analyze", and a click on a file number: analyses the file of the chosen slot.
    void ReCalcBtnClick();
    // "Assess clustering" (Ctrl+Q): the clustering index of each train file over the display.
    void AssessClusteringBtnClick();
    // Shows the page as core holds it.
    void ShowAnalysisPage();

    std::array<QRadioButton*, 3> FileNoRadioGroup{}; // items "3", "2", "1"
    QPushButton* ReCalcBtn;
    QPushButton* AssessClusteringBtn;
    QCheckBox* StepThroSp;
    QCheckBox* TwoParamProfile;
    QCheckBox* TwoParamNcyc;
    QCheckBox* PutProfileInResults;
    TMemoView* AnalysisMemo;

private:
    QWidget* NewControls();
    QWidget* NewLabels();
    QWidget* NewGraphs();
    QWidget* NewTotals();

    std::array<QLabel*, 16> labels_{};
    std::array<QLabel*, 7> graphs_{};
    std::array<QFrame*, 4> qualityBars_{};
    std::array<QLabel*, 4> qualityCaptions_{};
    std::array<QFrame*, 7> speciesBars_{};
    std::array<QLabel*, 7> speciesCaptions_{};
    int graphRevisionShown_ = -1;
    bool running_ = false;
};

} // namespace zebo::gui
