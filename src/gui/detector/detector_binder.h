#pragma once

#include "detector_widgets.h"

#include "gui/shell/page.h"

#include "core/detector/detector_params.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;

namespace zebo::gui {

class TClickLabel;
class TF;

// Wires the train detector's controls, wherever the pages put them, to TDetectorControls: the
// user's edits and clicks go to its fields and handlers, then every control is shown again
// from core with its signals blocked.
//
// Two boxes belong to the filter set and the detector alike, and each is one control in the
// window: WeakFilterEdit (the filter set's box, whose value the detector's raw filters use)
// and TdaSPLminEdit (the detector's box, which a weak-filter value raises from "0" in both
// owners). Whichever owner handled the last change, the other takes its texts and values
// straight after, so both always hold the same.
class TDetectorBinder : public QObject, public TPageHooks {
    Q_OBJECT
public:
    explicit TDetectorBinder(TF& window);

    TDetectorControls Controls;

    // Wires the detector's controls below `root` that are not wired yet.
    void Bind(QWidget* root);
    // Shows every detector control as core holds it.
    void ShowControls();

    // The handlers, named after the controls' events.
    void EditChange(std::string TDetectorControls::*member, const QString& text);
    void EditDblClick(std::string TDetectorControls::*member);
    void BoxClick(bool TDetectorControls::*member);
    void SetNormalSensitivityForTDAlblClick();
    void ReportWhichClick(int id);
    // The classifier of the list's row becomes the chosen one, and the run button names it.
    void EncounterClassifierListClick(int row);

    // The filter set has handled a change: the detector takes the shared boxes from it.
    void TakeSharedBoxesFromFilters();

    void ApplyStartupDefaults() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class F> void Run(F handler);
    // The detector has handled a change: the filter set takes the shared box from it.
    void GiveSharedBoxesToFilters();

    TF& window_;
    struct TBoundEdit {
        QPointer<QLineEdit> Edit;
        std::string TDetectorControls::*Member;
    };
    struct TBoundBox {
        QPointer<QCheckBox> Box;
        bool TDetectorControls::*Member;
    };
    std::vector<TBoundEdit> edits_;
    std::vector<TBoundBox> boxes_;
    QList<QPointer<QButtonGroup>> reportWhich_;
    QList<QPointer<QListWidget>> classifierLists_;
    // The classifier the run button's caption last named.
    std::string classifierCaptioned_;
    bool running_ = false;
};

} // namespace zebo::gui
