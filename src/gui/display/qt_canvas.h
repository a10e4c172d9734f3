#pragma once

#include "core/display/canvas.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <memory>

namespace zebo::gui {

// 0xBBGGRR as the window's colour; the byte above blue is not part of the colour.
inline QColor ToQColor(TColour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// The display's canvas: paints onto the back buffer that the display widget shows. The
// drawing uses the main window's client coordinates; the image starts `topOffset` rows below
// the client area's top. The painter is opened on the first operation and closed by End, so
// that the widget can show the image between operations (before messages are pumped).
class TQtCanvas : public TCanvas {
public:
    TQtCanvas() = default;
    ~TQtCanvas() override;

    // The image is resized (and cleared to `fill`) when its size differs.
    void SetSize(int width, int height, QColor fill);
    void SetTopOffset(int rows) { top_ = rows; }
    void SetFontFamily(const QString& family) { family_ = family; }
    const QImage& Image() const { return image_; }
    void End();

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(const TRect& r) override;
    void Rectangle(const TRect& r) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;

private:
    QPainter& Painter();
    void ApplyPen(QPainter& p) const;
    QFont CurrentFont() const;

    QImage image_;
    std::unique_ptr<QPainter> painter_;
    int top_ = 0;
    QString family_;
};

} // namespace zebo::gui
