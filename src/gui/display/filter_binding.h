#pragma once

#include "gui/shell/page.h"

#include "core/filters/filter_set.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zebo::gui {

class TF;

// Wires the filter controls, wherever the pages put them, to the filter set's handlers in
// core. The user's edits and clicks go to the handlers; afterwards every control is shown
// again from core with its signals blocked, so that what the program writes never runs the
// user's change logic (and so never ends band stepping).
class TFilterBinder : public QObject, public TPageHooks {
    Q_OBJECT
public:
    explicit TFilterBinder(TF& window);

    // Wires the filter controls below `root` that are not wired yet.
    void Bind(QWidget* root);
    // Shows every filter control as core holds it.
    void ShowFilters();

    // The handlers, named after the controls' events.
    void FilterEditChange(TFilterEdit e, const QString& text);
    void FilterEditDblClick(TFilterEdit e);
    void FilterBoxClick(TFilterBox b, bool checked);
    void MarkedTrainLblClick();
    void VirtualClickLimitLblClick();

    void ApplyStartupDefaults() override;
    void StopPressed() override;
    void AdminChanged(bool on) override;

signals:
    // Every control shows the filter set again (after each handler): those who share boxes
    // with the filter set take their values now.
    void FiltersShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindEdit(QLineEdit* edit, TFilterEdit e);
    void BindBox(QCheckBox* box, TFilterBox b);
    template <class F> void Run(F handler);

    TF& window_;
    std::array<QList<QPointer<QLineEdit>>, feCount> edits_;
    std::array<QList<QPointer<QCheckBox>>, fbCount> boxes_;
    QList<QPointer<QLabel>> markedLbls_;
    QList<QPointer<QLabel>> limitLbls_;
    QList<QPointer<QLabel>> clickTextLbls_;
    QList<QPointer<QLabel>> trainTextLbls_;
    std::string bigLblShown_;
    int redrawsSeen_ = 0;
    bool running_ = false;
};

} // namespace zebo::gui
