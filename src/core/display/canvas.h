#pragma once

#include "core/shell/colour_tables.h"

#include <string>

namespace zebo {

// The drawing surface of the display, the graphs and the reports. Pen, brush and font are
// plain state read by each operation, as on the platform canvas the drawing steps are written
// for. Colours are 0xBBGGRR; the window converts them when it paints. Coordinates are the
// main window's client pixels.

enum TPenStyle { psSolid, psDot, psDash };
// pmMerge combines the pen with what is drawn already (bitwise or of the colours).
enum TPenMode { pmCopy, pmMerge };
// bsClear: text is drawn without a background and rectangles without a fill.
enum TBrushStyle { bsSolid, bsClear };

struct TCanvasPen {
    TColour Colour = 0;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    bool operator==(const TCanvasPen&) const = default;
};

struct TCanvasBrush {
    TColour Colour = 0xFFFFFF;
    TBrushStyle Style = bsSolid;
    bool operator==(const TCanvasBrush&) const = default;
};

struct TCanvasFont {
    std::string Name = "Arial Unicode MS";
    int Height = 12;    // pixels
    TColour Colour = 0; // text colour
    int Escapement = 0; // tenths of a degree, counter-clockwise; 900 reads upwards
    bool Bold = false;
    bool operator==(const TCanvasFont&) const = default;
};

// Left and top inclusive, right and bottom exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TRect&) const = default;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    TCanvasPen Pen;
    TCanvasBrush Brush;
    TCanvasFont Font;

    // The pen's position moves; LineTo draws from it to (x, y), the end point left out.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Fills with the brush, no outline.
    virtual void FillRect(const TRect& r) = 0;
    // Outlined with the pen and filled with the brush.
    virtual void Rectangle(const TRect& r) = 0;
    // UTF-8 text with its top-left corner at (x, y) (before rotation), on the brush colour
    // unless the brush is clear.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;

    int PenX() const { return penX_; }
    int PenY() const { return penY_; }

    // A solid pen of this colour and width in copy mode.
    void SetPen(TColour colour, int width = 1, TPenStyle style = psSolid) {
        Pen = TCanvasPen{colour, width, style, pmCopy};
    }
    void Line(int x0, int y0, int x1, int y1) {
        MoveTo(x0, y0);
        LineTo(x1, y1);
    }

protected:
    int penX_ = 0;
    int penY_ = 0;
};

// The named colours the drawing steps use (0xBBGGRR).
inline constexpr TColour clBlack = 0x000000;
inline constexpr TColour clWhite = 0xFFFFFF;
inline constexpr TColour clRed = 0x0000FF;
inline constexpr TColour clYellow = 0x00FFFF;
inline constexpr TColour clSilver = 0xC0C0C0;
inline constexpr TColour clGray = 0x808080;
inline constexpr TColour clMaroon = 0x000080;
inline constexpr TColour clNavy = 0x800000;
inline constexpr TColour clBlue = 0xFF0000;
inline constexpr TColour clFuchsia = 0xFF00FF;
inline constexpr TColour clBtnFace = 0xF0F0F0;
inline constexpr TColour clWindow = 0xFFFFFF;

} // namespace zebo
