#pragma once

#include "core/shell/progress.h"

#include <QWidget>

namespace zebo::gui {

// The progress bar `Pbar`: a black outline with a bar 3 pixels a unit (0..120 units) in the
// kHz colour of its label, the label (units + 20) written on it.
class TProgressShape : public QWidget {
    Q_OBJECT
public:
    explicit TProgressShape(QWidget* parent);
    void SetStep(const TProgressModel::TStep& step);
    const TProgressModel::TStep& Step() const { return step_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TProgressModel::TStep step_;
};

} // namespace zebo::gui
