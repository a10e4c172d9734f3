#pragma once

#include "core/display/display_geometry.h"
#include "core/display/display_resolution.h"
#include "core/display/pointer_state.h"
#include "core/display/screen_history.h"
#include "core/display/y_axis.h"

#include "core/shell/minute_time.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// The time state of the display besides ScreenCursor and the range in use, which the
// Session holds because the reader and the file commands use them too.
struct TScreenModel {
    TZoomLevel Zoom{td100Ms};
    TRecTime ScreenFrom;     // left edge of the high-resolution screen shown
    TRecTime RequestedStart; // start of the next high-resolution screen; minute 0: the
                             // earliest next click of the files still in play
    TRecTime GoToPoint;      // a remembered time, kept inside the range
    bool AutoAdvance = false;
    bool FastForwardOn = false;
    int FastForwardDelay = 2048; // ms between fast-forward screens
    bool SeekHiMod = false;
    int64_t MinutesSkipped = 0; // by the last seek, shown once in the status line
    bool ScreenShown = false;   // a screen has been drawn since the files last changed
    bool DrawingCountScreen = false;
    // Pointer position at the last pointer event over the display (client pixels).
    int PointerX = 0;
    int PointerY = 0;
};

// What the drawing of the last screen counted, per slot 1..3; navigation reads it.
struct TScreenCounts {
    std::array<int64_t, 4> ClicksInThisScreen{};
    int64_t SmallestClickInterval = INT64_MAX;         // ticks, ZB3 files
    std::array<std::array<int, 4>, 4> QualityCounts{}; // [slot][quality 0..3], AutoAdvance
    std::array<bool, 4> TimeErrorsPresent{};
    int LastSlotDrawn = 0;
    std::vector<int> MinuteLineX;      // x of each minute boundary on the screen
    std::array<int, 11> MinuteAngle{}; // angle of each minute on the screen, -2 unknown
};

// The check boxes of the display that the drawing reads.
enum TDisplayOption {
    doWhiteScreen,
    doBlackLines,
    doShowBandsAsQclass, // "colour by bandN"
    doShowTrnasKhz,      // "colour by train"
    doShadeByBW,
    doShadeByNcyc,
    doColourByEnc,
    doShowSonarRisk,
    doSedNoiseChk, // "sediment transport noise"
    doShowTemps,   // "deg C"
    doShowTempsGrid,
    doShowSwitch, // angle trace
    doCentraliseMouse,
    doAsTimes,
    doAsDistances,
    // The click display's boxes.
    doShowEndFreq,
    doShowNfused,
    doDottedMarks,        // "marked clicks dotted"
    doSuppressTimeErrors, // "hide time errors"
    doShowSightings,      // "annotations"
    doPutLineValsInResults,
    doShowTopLineMean, // "av SPL"
    doNameInRawData,   // "+name in raw data"
    doCount
};

struct TDisplayOptions {
    std::array<bool, doCount> Checked{};
    bool On(TDisplayOption o) const { return Checked[static_cast<size_t>(o)]; }
    void Set(TDisplayOption o, bool on) { Checked[static_cast<size_t>(o)] = on; }
    TDisplayOptions() { Set(doAsTimes, true); }
};

// The time slider FrontBar.
struct TFrontBar {
    int Left = 0;
    int Width = 0;
    std::string Text;
};

// Texts of the display's controls that the window shows (UTF-8). The status labels that
// opening and closing also write are in TFileControls.
struct TDisplayLabels {
    std::string ScreenEndTimeLbl;
    std::string TimeResLbl = "1 pixel = 0.1s";
    std::string ScreenTimeMinNumberEdit;
    std::string MinuteNumberTranslatorEdit;
    std::string DropTimeTextEdit;
    std::string SkipCountLbl = "Seek";
    std::string SkipFileClickCountHint;
    std::string MenuLbl; // a banner for the hint line; shown when MenuLblRequests moves on
    int MenuLblRequests = 0;
    std::string SelectionMessage; // the last selection set from the typed time
    TFrontBar FrontBar;
    bool TimeAxisVisible = true;
};

// What the click display reads besides the check boxes, and what it leaves for the window.
struct TClickDisplayState {
    int TargetCalibAmp = 25; // TargetCalibAmpEdit: the "av SPL" threshold
    std::string TargetCalibAmpEditText = "25";
    std::string AveSplLbl;               // the "av SPL" result of the last screen
    bool OmitSpreadsheetHeaders = false; // "omit headers"
    int64_t RawClicksCopied = 0;         // clicks put into the clipboard by the last screen
};

// The display: the screen model, the geometry, the axes and the history.
struct TDisplayState {
    TScreenModel Screen;
    TDisplayGeometry Geometry;
    TGeometryInputs LayoutInputs;
    TAxisState Axis;
    TScreenHistory History;
    TScreenCounts Counts;
    TDisplayOptions Options;
    TDisplayLabels Labels;
    TClickDisplayState Click;
    TPointerState Pointer;
    // The files the display last laid out, to notice files that have just been opened.
    std::array<std::string, 4> LaidOutName;
};

} // namespace zebo
