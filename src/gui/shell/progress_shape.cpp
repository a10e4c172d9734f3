/*
 * Paints the fixed-size progress bar as an outlined box with a filled part 3 pixels a unit wide,
 * in a colour taken from the step's Colour value and labelled with its Label. SetStep stores every
 * step but repaints only when the units or colour change.
 */
#include "progress_shape.h"

#include <QPainter>

namespace zebo::gui {

namespace {
constexpr int kUnitPixels = 3;
constexpr int kMaxUnits = 120;
} // namespace

TProgressShape::TProgressShape(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Pbar"));
    setFixedSize(sizeHint());
}

QSize TProgressShape::sizeHint() const {
    // 120 units × 3 pixels + 4 gives a width of 364, leaving a 2-pixel margin on each side of a
    // full bar.
    return {kMaxUnits * kUnitPixels + 4, 20};
}

void TProgressShape::SetStep(const TProgressModel::TStep& step) {
    const bool changed = step.Units != step_.Units || step.Colour != step_.Colour;
    step_ = step;
    // Jobs pump messages only now and then, so the bar paints at once when it moves.
    if (changed && isVisible()) repaint();
}

void TProgressShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Zero or negative units draw only the empty outline.
    if (step_.Units <= 0) return;
    const QColor colour(RedOf(step_.Colour), GreenOf(step_.Colour), BlueOf(step_.Colour));
    const QRect bar(2, 2, step_.Units * kUnitPixels, height() - 4);
    p.fillRect(bar, colour);
    p.setPen(step_.WhiteText ? Qt::white : Qt::black);
    p.drawText(bar.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(step_.Label));
}

} // namespace zebo::gui
