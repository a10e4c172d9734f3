/*
 * Implements the core TCanvas drawing calls on a QImage with a lazily opened QPainter. Each
 * drawing call gets the painter through Painter(), which shifts drawing up by the top offset so
 * client coordinates land on the image. End closes it; SetSize and the destructor call End before
 * the image is replaced or destroyed. The TCanvas pen, brush and font state is turned into Qt
 * settings on each call.
 */
#include "qt_canvas.h"

#include <QFontMetrics>

namespace zebo::gui {

TQtCanvas::~TQtCanvas() {
    End();
}

void TQtCanvas::SetSize(int width, int height, QColor fill) {
    // Sizes below 1 become 1, e.g. SetSize(0, 300) makes a 1 by 300 image.
    const QSize size(std::max(1, width), std::max(1, height));
    // An unchanged size keeps the image and its pixels, without the fill.
    if (image_.size() == size) return;
    // The painter has to be closed before its image is replaced.
    End();
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(fill);
}

void TQtCanvas::End() {
    if (painter_) painter_->end();
    painter_.reset();
}

QPainter& TQtCanvas::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        // With top_ at 40, client row 100 paints image row 60. A SetTopOffset made while the
        // painter is open only applies after End.
        painter_->translate(0, -top_);
    }
    return *painter_;
}

void TQtCanvas::ApplyPen(QPainter& p) const {
    QPen pen(ToQColor(Pen.Colour));
    pen.setWidth(std::max(1, Pen.Width));
    pen.setStyle(Pen.Style == psDot    ? Qt::DotLine
                 : Pen.Style == psDash ? Qt::DashLine
                                       : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // pmMerge ORs the pen colour into the pixels; other modes paint over them.
    p.setCompositionMode(Pen.Mode == pmMerge ? QPainter::RasterOp_SourceOrDestination
                                             : QPainter::CompositionMode_SourceOver);
}

QFont TQtCanvas::CurrentFont() const {
    QFont f(family_);
    f.setPixelSize(std::max(1, Font.Height));
    f.setBold(Font.Bold);
    return f;
}

void TQtCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TQtCanvas::LineTo(int x, int y) {
    QPainter& p = Painter();
    ApplyPen(p);
    if (x == penX_ && y == penY_) {
        // The end point is left out, so a line to where the pen stands draws nothing.
    } else if (x == penX_) {
        // Vertical and horizontal lines stop one pixel short, e.g. (5,10) to (5,20) paints rows 10
        // to 19; diagonal lines are drawn to the end point.
        p.drawLine(x, penY_, x, y > penY_ ? y - 1 : y + 1);
    } else if (y == penY_) {
        p.drawLine(penX_, y, x > penX_ ? x - 1 : x + 1, y);
    } else {
        p.drawLine(penX_, penY_, x, y);
    }
    // Reset so the next fill is not merged.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    penX_ = x;
    penY_ = y;
}

void TQtCanvas::FillRect(const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    Painter().fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Colour));
}

void TQtCanvas::Rectangle(const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    QPainter& p = Painter();
    if (Brush.Style == bsSolid)
        p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Colour));
    ApplyPen(p);
    p.setBrush(Qt::NoBrush);
    // For a one-pixel pen, width - 1 keeps the outline inside r, e.g. Left 0 and width 10 outline
    // columns 0 to 9.
    p.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::TextOut(int x, int y, const std::string& text) {
    QPainter& p = Painter();
    const QString t = QString::fromStdString(text);
    const QFont font = CurrentFont();
    p.setFont(font);
    const QFontMetrics fm(font);
    const QRect box(0, 0, fm.horizontalAdvance(t), fm.height());
    p.save();
    p.translate(x, y);
    // Escapement is in tenths of a degree counterclockwise, while Qt rotates clockwise, hence the
    // sign: 900 turns the text 90 degrees up.
    p.rotate(-Font.Escapement / 10.0);
    // A solid brush fills the text's box behind it, rotated with the text.
    if (Brush.Style == bsSolid) p.fillRect(box, ToQColor(Brush.Colour));
    p.setPen(ToQColor(Font.Colour));
    // The baseline sits one ascent below y, so y is the top of the text.
    p.drawText(QPoint(0, fm.ascent()), t);
    p.restore();
}

int TQtCanvas::TextWidth(const std::string& text) {
    return QFontMetrics(CurrentFont()).horizontalAdvance(QString::fromStdString(text));
}

} // namespace zebo::gui
