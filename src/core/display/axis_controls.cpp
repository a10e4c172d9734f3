/*
 * Handles the Y axis controls: choosing the view shown in the bands, stepping or typing the Y
 * scale, and the ZB1 divisor, tidal offset and line width boxes. SetYAxis is the central path. The
 * label, button and edit handlers call it or YScaleEditChange, then RecomputeScales and
 * RedrawShownScreen, so the scale values, the drawn axes and the shown screen stay in step. An
 * edit that does not parse is replaced by a default, and that default is written back into the box
 * text. Messages about views go to ShowAsLbl.
 */
#include "core/display/axis_controls.h"

#include "core/display/axis_drawing.h"
#include "core/display/canvas.h"
#include "core/display/navigation.h"
#include "core/filters/filter_controls.h"

#include "core/display/display_session.h"

#include <charconv>

namespace zebo {

namespace {

bool AnyFileOpen(const TDisplaySession& s) {
    return s.OpenFileCount > 0;
}

// Surrounding spaces and one leading plus sign are allowed, and the whole rest must parse as an
// int. So "12a", "" and a lone "+" all fail, and a value that overflows int fails too.
bool ParseInteger(const std::string& text, int& value) {
    const std::string t = TrimSpaces(text);
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
    return !t.empty() && ec == std::errc{} && end == t.data() + t.size();
}

bool IntervalOrRateView(const TAxisState& a) {
    return a.Ytype == tyICIs || a.Ytype == tyPRFs;
}

// F5 and F6: the scale times `factor`.
void StepScale(TDisplayContext& c, float factor) {
    TDisplayState& d = c.d();
    TAxisState& a = d.Axis;
    // At a high resolution the interval and rate views scale through their own scaler instead of
    // YScale. A scaler that has reached 0 restarts at 2.
    if (AnyFileOpen(c.s) && d.Screen.Zoom.High() && IntervalOrRateView(a)) {
        float& scaler = a.Ytype == tyICIs ? a.ICIYscaler : a.PRFYscaler;
        scaler *= factor;
        if (scaler == 0) scaler = 2.0F;
        return;
    }
    double base = a.YScale;
    ParseScaleText(a.YScaleEditText, base);
    // The step works from the scale the box shows: "3.0" with F6 gives "1.5". A halving that would
    // go below 0.01 resets the box to "2.0".
    const double v = base * factor;
    YScaleEditChange(c, factor < 1 && v < 0.01 ? std::string("2.0")
                                               : OneDecimal(v, c.s.Format.DecimalSeparator));
}

// The names of the views as their labels give them.
constexpr const char* kViewNames[kYaxisTypeCount] = {
    "kHz", "cycles", "BW", "SPL", "envelope", "ICI", "clicks/s", "noise", "Q class", "species"};

// A type outside the table gets an empty name instead of an out-of-range read.
const char* ViewName(int t) {
    return t >= 0 && t < kYaxisTypeCount ? kViewNames[t] : "";
}

// Why a view cannot be chosen at this resolution; empty when it can.
std::string ViewUnavailableText(const TDisplayState& d, TYaxisType type) {
    // ApplyResolutionControls enables envelope only at high resolution and noise only at low
    // resolution; the two messages explain those cases.
    if (d.Axis.YLabelEnabled[static_cast<size_t>(type)]) return {};
    if (type == tyNoise)
        return "noise is a view of click counts: choose 1min or a coarser resolution to see it";
    if (type == tyEnvelope)
        return "envelope is a view of single clicks: choose 100ms or a finer resolution to see it";
    return std::string(ViewName(type)) + " is not available at this resolution";
}

// The open files whose band does not show `type`: each keeps its own view or shows nothing.
std::string FilesNotShowingText(const TDisplaySession& s, TYaxisType type) {
    std::string kept;
    std::string empty;
    // Slots 1..3 hold the files, and index 0 of Fs is not visited.
    for (int n = 1; n <= 3; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (!f.Open) continue;
        const std::string fn = "f" + std::to_string(n);
        // A file the view does not apply to keeps its own view, e.g. "ICI is for ZB3 files: f2
        // keeps kHz". At low resolution a noise view shows nothing for files that are not ZB1.
        if (!YTypeAppliesTo(type, f.FileType == ftZB3))
            kept += (kept.empty() ? "" : ", ") + fn + " keeps " + ViewName(f.FileYaxisType);
        else if (type == tyNoise && f.FileType != ftZB1)
            empty += (empty.empty() ? "" : ", ") + fn;
    }
    if (!kept.empty()) return std::string(ViewName(type)) + " is for ZB3 files: " + kept;
    // The kept-view message takes precedence, and the noise message is given only at low
    // resolution.
    if (!empty.empty() && !s.Display.Screen.Zoom.High())
        return "noise counts ZB1 files only: " + empty + " shows none";
    return {};
}

// A screen shown is drawn again as it now reads; what the status line said of the screen
// before goes with it.
void RedrawShownScreen(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    // Nothing is drawn while mapping or batch running, or when no screen is up. Clearing ShowAsLbl
    // lets the caller set a fresh message after the redraw.
    if (s.OpenFileCount == 0 || s.Mapping || s.BatchRunning || !c.d().Screen.ScreenShown) return;
    s.FileControls.ShowAsLbl.clear();
    ShowScreen(c, c.d().Geometry.DisplayLeft, smLater);
}

} // namespace

void YLabelClick(TDisplayContext& c, TYaxisType type) {
    TDisplaySession& s = c.s;
    if (s.OpenFileCount > 0) {
        // With files open, a view that is unavailable leaves the axis unchanged and only reports
        // why. With no files open, any view is set.
        const std::string why = ViewUnavailableText(c.d(), type);
        if (!why.empty()) {
            s.FileControls.ShowAsLbl = why;
            return;
        }
    }
    SetYAxis(c, type, true);
    RedrawShownScreen(c);
    // This is set after the redraw because RedrawShownScreen clears ShowAsLbl.
    if (s.OpenFileCount > 0) s.FileControls.ShowAsLbl = FilesNotShowingText(s, type);
}

void F5BtnClick(TDisplayContext& c) {
    F5Click(c);
    // The scales are recomputed here as well, because the high-resolution interval and rate path
    // of StepScale changes a scaler without going through YScaleEditChange.
    RecomputeScales(c);
    RedrawShownScreen(c);
}

void F6BtnClick(TDisplayContext& c) {
    F6Click(c);
    RecomputeScales(c);
    RedrawShownScreen(c);
}

void YScaleEditEdited(TDisplayContext& c, const std::string& text) {
    const float before = c.d().Axis.YScale;
    YScaleEditChange(c, text);
    // The screen is redrawn only when the parsed scale actually changed, so retyping "2.0" as
    // "2.00" draws nothing.
    if (c.d().Axis.YScale != before) RedrawShownScreen(c);
}

void SetYAxis(TDisplayContext& c, TYaxisType type, bool resetScale) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TAxisState& a = d.Axis;
    a.Ytype = type;
    for (int n = 1; n <= 3; ++n) {
        TFileRec& f = s.Fs[static_cast<size_t>(n)];
        // Only files the view applies to take it; the others keep their FileYaxisType.
        if (YTypeAppliesTo(type, f.FileType == ftZB3)) f.FileYaxisType = type;
    }
    const bool high = d.Screen.Zoom.High();
    if (!s.BatchRunning && AnyFileOpen(s)) {
        // Only the chosen label is shown in red. The strip left of the bands, where DrawAxisTitles
        // writes, is cleared.
        a.YLabelColour.fill(kUnselectedLabelColour);
        a.YLabelColour[type] = clRed;
        const TDisplayGeometry& g = d.Geometry;
        c.canvas.Brush = TCanvasBrush{clWhite, bsSolid};
        c.canvas.FillRect(TRect{g.DisplayLeft - 18, kDisplayTop, g.DisplayLeft, g.DisplayBottom});
    }
    // The scale is reset only at high resolution, as band height per range: a band 360 pixels high
    // gives a kHz scale of 2.0. Views not listed leave scale at -1 and keep the current scale.
    if (resetScale && high) {
        const double h = d.Geometry.BandHeight;
        double scale = -1;
        switch (type) {
        case tyAvFreq:
            scale = h / 180;
            break;
        case tyNcyc:
            scale = h / 40;
            break;
        case tyBW:
        case tyMaxPk:
        case tyEnvelope:
        case tyNoise:
            scale = h / 260;
            break;
        case tyICIs:
            scale = a.ICIYscaler;
            break;
        case tyPRFs:
            scale = a.PRFYscaler;
            break;
        default:
            break;
        }
        if (scale >= 0) YScaleEditChange(c, OneDecimal(scale, s.Format.DecimalSeparator));
    }
    RefreshColourKeys(s);
    // At low resolution the box is only rewritten to show the YScale in force.
    if (!high) a.YScaleEditText = OneDecimal(a.YScale, s.Format.DecimalSeparator);
    // Titles are drawn first, then RecomputeScales sets GridStep and the labels, and then the
    // quantity name and filter labels follow.
    DrawAxisTitles(c);
    RecomputeScales(c);
    UpdateYQuantityName(s);
    RefreshFilterLabels(s);
}

void YScaleEditChange(TDisplayContext& c, const std::string& text) {
    TAxisState& a = c.d().Axis;
    a.YScaleEditText = text;
    double v = 0;
    if (!ParseScaleText(text, v)) {
        a.YScaleEditText = "2.0";
        v = 2.0;
    }
    // Values below 0.01, including zero and negatives, become 0.05, while the box keeps the typed
    // text.
    a.YScale = v < 0.01 ? 0.05F : static_cast<float>(v);
    if (AnyFileOpen(c.s)) RecomputeScales(c);
}

void ZB1DivisorEditChange(TDisplaySession& s, const std::string& text) {
    TAxisState& a = s.Display.Axis;
    a.ZB1DivisorEditText = text;
    int v = 0;
    if (!ParseInteger(text, v)) {
        a.ZB1DivisorEditText = "40";
        v = 40;
    }
    // Zero or negative divisors are stored as 1, so later division by the divisor stays defined;
    // the box keeps what was typed.
    a.ZB1Divisor = v < 1 ? 1 : v;
}

void File1ScalerLblDblClick(TDisplaySession& s) {
    ZB1DivisorEditChange(s, "40");
    s.Display.Axis.File1ScalerLbl = "ZB1/";
}

void TidalOffsetEditChange(TDisplaySession& s, const std::string& text) {
    TAxisState& a = s.Display.Axis;
    a.TidalOffsetEditText = text;
    int v = 0;
    // Unparsable text leaves the previous offset in force while the box keeps the text.
    if (ParseInteger(text, v)) a.TidalOffset = v;
}

void LineWidthLblClick(TDisplaySession& s) {
    TAxisState& a = s.Display.Axis;
    // The width cycles 0, 1, 2, 3 and then back to 0.
    a.LineWidth = (a.LineWidth + 1) % 4;
    a.LineWidthLbl = "Display line width + " + std::to_string(a.LineWidth);
}

void F5Click(TDisplayContext& c) {
    StepScale(c, 2.0F);
}

void F6Click(TDisplayContext& c) {
    StepScale(c, 0.5F);
}

void ShowSPLasPaClick(TDisplayContext& c) {
    TAxisState& a = c.d().Axis;
    a.SPLfilterLbl = c.s.Filters.UsePascals ? "Pa p-p" : "raw SPL";
    // Resetting the scale of the current view redraws its titles and labels in the new amplitude
    // units.
    SetYAxis(c, a.Ytype, true);
}

void UpdateYQuantityName(TDisplaySession& s) {
    const TDisplayState& d = s.Display;
    const bool high = d.Screen.Zoom.High();
    TYaxisType t = d.Axis.Ytype;
    if (high) {
        // Slots are tried in the order 2, 1, 3; with none open, Ytype is used.
        for (int n : {2, 1, 3}) {
            const TFileRec& f = s.Fs[static_cast<size_t>(n)];
            if (!f.Open) continue;
            t = static_cast<TYaxisType>(f.FileYaxisType);
            break;
        }
    }
    s.Filters.HighResolution = high;
    s.Filters.YQuantityName = YQuantityName(t, high, s.Filters.UsePascals, s.Filters.EncSpInUse);
}

void RefreshColourKeys(TDisplaySession& s) {
    TDisplayState& d = s.Display;
    TColourKeyContext k;
    k.Type = d.Axis.Ytype;
    k.HighResolution = d.Screen.Zoom.High();
    k.EncounterSpecies = s.Filters.EncSpInUse;
    // Entries 1..6 of LocalSp are read, and a species counts as used when its EncSpByte is
    // nonzero.
    for (size_t i = 1; i <= 6; ++i) {
        const tLocalSpRec& sp = s.Filters.LocalSp[i];
        k.SpeciesUsed[i] = sp.EncSpByte != 0;
        k.SpeciesName[i] = sp.LocalSpStr;
        k.SpeciesColour[i] = sp.Colour;
    }
    d.Axis.ColourCodeLbl = ColourKeys(k);
}

void ApplyResolutionControls(TDisplaySession& s) {
    TDisplayState& d = s.Display;
    const bool high = d.Screen.Zoom.High();
    TAxisState& a = d.Axis;
    a.MinNToShowEditEnabled = high;
    a.SkipCountLblEnabled = high;
    a.YLabelEnabled[tyEnvelope] = high;
    a.YLabelEnabled[tyNoise] = !high;
    // Auto advance is switched off at low resolution and left as it is at high resolution.
    if (!high) d.Screen.AutoAdvance = false;
    s.Filters.HighResolution = high;
}

} // namespace zebo
