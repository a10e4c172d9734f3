#pragma once

#include "core/display/canvas.h"

#include <array>

namespace zebo {

// The display's place in the main window's client area and the bands of the open files,
// recomputed on every resize and whenever files open or close. Pixels are client pixels.

inline constexpr int kDisplayTop = 86; // the drawing starts here; above it the menu bar
// The time slider's back bar lies just above the display.
inline constexpr int kBackBarTop = 66;
inline constexpr int kBackBarHeight = 16;
// A window too small for a display still gets one this big (drawing is clipped), so that no
// division by the width or by the count of columns can meet zero.
inline constexpr int kMinDisplayWidth = 36;
inline constexpr int kMinDisplayBottom = 180;

struct TGeometryInputs {
    int ClientWidth = 1500;
    int ClientHeight = 900;
    int ControlPanelWidth = 0; // 0 when the panel is hidden
    int StatusPanelHeight = 0;
    bool TracesOn = false;          // angle or sonar-risk traces above the bands
    std::array<bool, 4> SlotOpen{}; // 1..3
    int ScreenEndTimeLblWidth = 170;
};

// One file's band: its zero line YOffset and the rows above it (fields of the file's slot).
struct TSlotBand {
    bool Placed = false;
    int YOffset = 0;
    int Yminimum = 0;
    int Yvoltages = 0;
    int YSwitch = 0;
    int YSonar = 0;
    // Between Yminimum and YOffset, strictly.
    bool Holds(int y) const { return Placed && Yminimum < y && y < YOffset; }
    // The whole band, the annotation rows at its top included.
    bool HoldsWithMargin(int y) const { return Placed && Yminimum - 24 < y && y < YOffset; }
};

struct TDisplayGeometry {
    int ClientWidth = 0;
    int ClientHeight = 0;
    int DisplayLeft = 18;
    int DisplayWidth = 0;
    int DisplayRight = 0;
    int DisplayBottom = 0;
    int LowResColumns = 0;
    int BandHeight = 0;
    int AxisFontSize = 10;
    int OpenFiles = 0;
    std::array<TSlotBand, 4> Band{}; // 1..3
    int FileChoiceY = 0;             // the band tools that act on one file start with

    // Controls placed along the display.
    TRect BackBar;        // the time slider's bar
    int FrontBarLeft = 0; // the slider's leftmost place
    int ScreenStartTimeLblX = 0;
    int ScreenEndTimeLblRight = 0;
    int TimeLblY = 0; // ScreenStartTimeLbl, ScreenEndTimeLbl and the colour key labels
    TRect ColourCodeBackground;
    std::array<int, 8> ColourCodeLblX{}; // 1..7

    // The first slot whose band holds y strictly; 0 when none.
    int SlotAtY(int y) const;
    // The first slot whose whole band holds y; 0 when none.
    int SlotAtYWithMargin(int y) const;
};

TDisplayGeometry LayoutDisplay(const TGeometryInputs& in);

} // namespace zebo
