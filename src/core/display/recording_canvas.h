#pragma once

#include "core/display/canvas.h"

#include <string>
#include <vector>

namespace zebo {

// One drawing operation with the pen, brush and font in force when it was made.
struct TCanvasOp {
    enum TKind { MoveTo, LineTo, FillRect, Rectangle, TextOut };
    TKind Kind = MoveTo;
    int X = 0; // MoveTo, LineTo (the end), TextOut
    int Y = 0;
    int FromX = 0; // LineTo: where the pen stood
    int FromY = 0;
    TRect Rect;       // FillRect, Rectangle
    std::string Text; // TextOut
    TCanvasPen Pen;
    TCanvasBrush Brush;
    TCanvasFont Font;
};

// A canvas that keeps what is drawn on it, for tests. Text widths are estimated from the font
// height.
class TRecordingCanvas : public TCanvas {
public:
    std::vector<TCanvasOp> Ops;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(const TRect& r) override;
    void Rectangle(const TRect& r) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;

    void Clear() { Ops.clear(); }
    // The texts drawn, in order.
    std::vector<std::string> Texts() const;
    // The last text operation whose text equals `text`, or nullptr.
    const TCanvasOp* FindText(const std::string& text) const;
    // Operations of one kind.
    std::vector<TCanvasOp> OfKind(TCanvasOp::TKind kind) const;

private:
    TCanvasOp Op(TCanvasOp::TKind kind) const;
};

} // namespace zebo
