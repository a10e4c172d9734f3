#pragma once

#include <QGroupBox>
#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace zebo::gui {

class TF;

// The graphs of the "view +" page, drawn in place of the display: the distribution of one
// click parameter per file band ("graph", `GraphType`), or its diel pattern with
// `ShowDielGraphs`; the autocorrelation of a file's counts ("ac.F") and the cross-correlation
// of files 1 and 2 ("cc.F"). Core (Session::Analysis.Graphs) holds the controls' states.
class TGraphPanel : public QGroupBox {
    Q_OBJECT
public:
    TGraphPanel(TF& window, QWidget* parent);

    void ShowFgraphBtnClick();
    void ACFbtnClick();
    void CCFBtnClick();
    // Shows the controls as core holds them.
    void ShowGraphControls();

    std::array<QRadioButton*, 8> GraphType{};
    QCheckBox* ShowDielGraphs;
    QCheckBox* SmoothFgraph;
    QCheckBox* PutAcfValuesInResults;
    QPushButton* ShowFgraphBtn;
    QPushButton* ACFbtn;
    QPushButton* CCFBtn;

private:
    TF& window_;
};

} // namespace zebo::gui
