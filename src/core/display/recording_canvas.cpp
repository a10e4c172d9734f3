/*
 * A canvas that records each drawing call as a TCanvasOp in Ops instead of drawing. Each entry
 * holds the pen, brush and font in effect at the time of the call. MoveTo and LineTo track the pen
 * position so that each line records where it starts. Texts, FindText and OfKind read the log
 * back.
 */
#include "core/display/recording_canvas.h"

namespace zebo {

TCanvasOp TRecordingCanvas::Op(TCanvasOp::TKind kind) const {
    // Pen, brush and font are copied into the op, so later changes to the canvas state do not
    // alter ops already recorded.
    TCanvasOp op;
    op.Kind = kind;
    op.Pen = Pen;
    op.Brush = Brush;
    op.Font = Font;
    return op;
}

void TRecordingCanvas::MoveTo(int x, int y) {
    TCanvasOp op = Op(TCanvasOp::MoveTo);
    op.X = x;
    op.Y = y;
    Ops.push_back(std::move(op));
    penX_ = x;
    penY_ = y;
}

void TRecordingCanvas::LineTo(int x, int y) {
    TCanvasOp op = Op(TCanvasOp::LineTo);
    // The start point is the end of the last MoveTo or LineTo.
    op.FromX = penX_;
    op.FromY = penY_;
    op.X = x;
    op.Y = y;
    Ops.push_back(std::move(op));
    penX_ = x;
    penY_ = y;
}

void TRecordingCanvas::FillRect(const TRect& r) {
    TCanvasOp op = Op(TCanvasOp::FillRect);
    op.Rect = r;
    Ops.push_back(std::move(op));
}

void TRecordingCanvas::Rectangle(const TRect& r) {
    TCanvasOp op = Op(TCanvasOp::Rectangle);
    op.Rect = r;
    Ops.push_back(std::move(op));
}

void TRecordingCanvas::TextOut(int x, int y, const std::string& text) {
    TCanvasOp op = Op(TCanvasOp::TextOut);
    op.X = x;
    op.Y = y;
    op.Text = text;
    Ops.push_back(std::move(op));
}

int TRecordingCanvas::TextWidth(const std::string& text) {
    // Width is estimated without a font, rounded down: 10 bytes at height 14 give 10 × 15 / 2 =
    // 75.
    return static_cast<int>(text.size()) * (Font.Height + 1) / 2;
}

std::vector<std::string> TRecordingCanvas::Texts() const {
    std::vector<std::string> out;
    for (const TCanvasOp& op : Ops)
        if (op.Kind == TCanvasOp::TextOut) out.push_back(op.Text);
    return out;
}

const TCanvasOp* TRecordingCanvas::FindText(const std::string& text) const {
    // The search runs backwards, so the latest matching text is returned; the pointer becomes
    // invalid once Ops grows.
    for (auto it = Ops.rbegin(); it != Ops.rend(); ++it)
        if (it->Kind == TCanvasOp::TextOut && it->Text == text) return &*it;
    return nullptr;
}

std::vector<TCanvasOp> TRecordingCanvas::OfKind(TCanvasOp::TKind kind) const {
    std::vector<TCanvasOp> out;
    // The matching ops are returned as copies, in recording order.
    for (const TCanvasOp& op : Ops)
        if (op.Kind == kind) out.push_back(op);
    return out;
}

} // namespace zebo
