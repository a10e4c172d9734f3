// Parameter graphs: every open file read over the screen's span, its clicks counted by the
// chosen parameter, and drawn as vertical bars up from the file's zero line.
#include "core/analysis/parameter_graphs.h"

#include "core/analysis/analysis_state.h"
#include "core/analysis/diel.h"
#include "core/display/display_context.h"
#include "core/display/display_session.h"
#include "core/display/screen_model.h"
#include "core/display/y_axis.h"
#include "core/filters/filter_controls.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zebo {

namespace {

// Every value a click byte can hold, and the clicks/s bins up to 2000.
constexpr int kLargestValue = 255;

// Gives the amplitude in tenths of a pascal, rounded, when MaxPascals is at least 0.1. Below that
// it falls back to the raw MaxPk value. For example, 2.34 Pa gives lround(23.4) = 23.
int64_t PascalTenths(const tClk& c) {
    return c.MaxPascals >= 0.1f ? std::lround(c.MaxPascals * 10) : c.MaxPk;
}

// Orders two times by minute, then by five-microsecond tick within the minute. Equal times are not
// "before", so a record at exactly the screen cursor is still read.
bool Before(const TRecTime& a, const TRecTime& b) {
    return a.Mn < b.Mn || (a.Mn == b.Mn && a.FiveMuSec < b.FiveMuSec);
}

} // namespace

// Only type 2 depends on the pascals setting. Type 7 and any value outside 0..6 give the clicks/s
// title.
std::string GraphTitle(int graphType, bool pascals) {
    switch (graphType) {
    case 0:
        return "kHz weighted by corrected SPL";
    case 1:
        return "Duration as N of cycles";
    case 2:
        return pascals ? "Pa" : "SPL - uncorrected units";
    case 3:
        return "Slope a";
    case 4:
        return "Slope b";
    case 5:
        return "Bandwidth";
    case 6:
        return "end kHz";
    default:
        return "Clicks/s";
    }
}

// Types 0..6 have fixed limits. Clicks/s, and any out-of-range type, scales with the screen width:
// DisplayRight 830 gives (830 - 30) / 2 = 400 bins, which at 2 pixels each span 800 pixels.
int GraphMaxBin(int graphType, int displayRight) {
    static const int maxBin[7] = {200, 250, 250, 40, 40, 40, 180};
    if (graphType >= 0 && graphType < 7) return maxBin[graphType];
    return std::clamp((displayRight - 30) / 2, 0, 2000);
}

int GraphStep(int graphType) {
    return graphType == 7 ? 2 : 4;
}

// Type 0 puts the click in its kHz bin, weighted by PascalTenths, so louder clicks count for more.
// Type 2 caps its bin at 255, and type 7 clamps the rate into 0..maxBin, so higher rates pile into
// the top bin. The other types return raw byte values that may exceed maxBin.
TGraphBin ClickGraphBin(int graphType, const tClk& c, int maxBin) {
    switch (graphType) {
    case 0:
        return {c.avF, PascalTenths(c)};
    case 1:
        return {c.Ncyc, 1};
    case 2:
        return {static_cast<int>(std::min<int64_t>(255, PascalTenths(c))), 1};
    case 3:
        return {c.Envelope & 15, 1};
    case 4:
        return {(c.Envelope >> 4) & 15, 1};
    case 5:
        return {c.BW, 1};
    case 6:
        return {c.EndFreq, 1};
    default:
        return {std::clamp(c.avPRF, 0, std::max(0, maxBin)), 1};
    }
}

TGraphCounts NewGraphCounts(int maxBin) {
    TGraphCounts g;
    g.MaxBin = std::max(0, maxBin);
    // Sizing to at least 255 + 3 entries lets any byte-valued bin be stored even when MaxBin is
    // small. For example, maxBin 40 still gives 258 entries, and clicks/s with maxBin 400 gives
    // 403.
    const size_t size = static_cast<size_t>(std::max(g.MaxBin, kLargestValue) + 3);
    g.Raw.assign(size, 0);
    g.Shown.assign(size, 0);
    return g;
}

void SmoothGraph(TGraphCounts& g) {
    const int top = g.MaxBin;
    // Reads outside 0..top count as zero, so the sums near the top never reach past MaxBin.
    auto c = [&](int i) { return i >= 0 && i <= top ? g.Raw[static_cast<size_t>(i)] : 0; };
    std::fill(g.Shown.begin(), g.Shown.end(), 0);
    auto set = [&](int i, int64_t v) {
        if (i >= 0 && i <= top) g.Shown[static_cast<size_t>(i)] = v;
    };
    set(0, 6 * c(0) + 2 * c(1) + c(2));
    set(1, 2 * c(0) + 4 * c(1) + 2 * c(2) + c(3));
    // A single raw count of 1 in bin 5 (with top well above 7) shows as 1, 2, 3, 2, 1 in bins
    // 3..7. When top is 0 or 1 this loop does not run, and the final set(top, ...) replaces what
    // the first two lines wrote to that bin.
    for (int i = 2; i <= top - 3; ++i)
        set(i, c(i - 2) + 2 * c(i - 1) + 3 * c(i) + 2 * c(i + 1) + c(i + 2));
    if (top >= 2) {
        set(top - 2, 0);
        set(top - 1, 0);
    }
    set(top, 9 * c(top));
}

// Uses a strict comparison, so ties keep the lowest bin. An all-zero graph gives mode 0.
int GraphMode(const TGraphCounts& g) {
    int mode = 0;
    for (int i = 1; i <= g.MaxBin; ++i)
        if (g.Shown[static_cast<size_t>(i)] > g.Shown[static_cast<size_t>(mode)]) mode = i;
    return mode;
}

void GraphTypeClick(TGraphControls& g, bool pascals) {
    // Clamping keeps the caption and hint arrays indexed within their 8 entries. The two overrides
    // after the lookup depend on the pascals and diel settings.
    const int t = std::clamp(g.GraphType, 0, 7);
    static const char* const captions[8] = {"kHz",  "Dur", "Pmax", "env1",
                                            "env2", "BW",  "EndF", "Clx/s"};
    g.ShowFgraphBtnCaption = captions[t];
    if (t == 2 && pascals) g.ShowFgraphBtnCaption = "Pa";
    if (t == 4 && g.ShowDielGraphs) g.ShowFgraphBtnCaption = "N of clicks";
    static const char* const plain[8] = {
        "graphs dominant kHz distribution",
        "graphs click duration distribution",
        "",
        "graphs distribution of slopes from wave1 to wave5",
        "graphs distribution of slopes from wave5 to max",
        "graphs bandwidth distribution",
        "graphs distribution of frequency of the last cycle of the click",
        "graphs mean clicks/s of trains.  ZB3 files only"};
    static const char* const diel[8] = {
        "graphs diel pattern of kHz distribution",
        "graphs diel pattern of click duration distribution",
        "",
        "graphs diel pattern of distribution of slopes from wave1 to wave5",
        "graphs diel pattern of number of clicks",
        "graphs diel pattern of bandwidth distribution",
        "graphs diel pattern of distribution of frequency of the last cycle of the click",
        "graphs diel pattern of mean clicks/s of trains.  ZB3 files only"};
    // Type 2 has an empty entry in both hint tables, so its hint is built here from the mode and
    // the unit instead.
    if (t == 2) {
        const std::string unit = pascals ? "as Pascals" : "as raw values";
        g.ShowFgraphBtnHint = (g.ShowDielGraphs ? "graphs diel pattern of SPL distribution "
                                                : "graphs SPL distribution ") +
                              unit;
    } else {
        g.ShowFgraphBtnHint = g.ShowDielGraphs ? diel[t] : plain[t];
    }
}

void ShowDielGraphsClick(TGraphControls& g, bool checked, bool pascals) {
    g.ShowDielGraphs = checked;
    g.GraphTypeItems[4] = checked ? "N of clicks" : "envelope2";
    g.GraphTypeEnabled[3] = !checked;
    g.GraphTypeEnabled[5] = !checked;
    g.SmoothFgraphCaption = checked ? "Show mean values for each hour" : "Smooth graphs";
    g.SmoothFgraphWidth = checked ? 175 : 90;
    // Called last so that the caption and hint match the new mode. For example, type 4 becomes "N
    // of clicks" as soon as diel graphs are checked.
    GraphTypeClick(g, pascals);
}

std::string ShowFgraphBtnClick(TDisplayContext& c, TAnalysisState& a) {
    TDisplaySession& s = c.s;
    // The file labels are cleared before either branch, so neither the diel nor the plain graph
    // leaves stale position or count text.
    s.FileControls.ProgressLbl.clear();
    s.FileControls.DataPosnLbl.clear();
    s.FileControls.ClickCountLbl.clear();
    s.FileControls.ShowAsLbl.clear();
    GraphTypeClick(a.Graphs, s.Filters.UsePascals);
    if (a.Graphs.ShowDielGraphs) return ShowDielPatterns(c, a);
    s.Filters.BigLblCaption = GraphTitle(a.Graphs.GraphType, s.Filters.UsePascals);
    ShowFgraphs(c, a);
    return "";
}

void ShowFgraphs(TDisplayContext& c, TAnalysisState& a) {
    TDisplaySession& s = c.s;
    TDisplayState& d = s.Display;
    const TDisplayGeometry& g = d.Geometry;
    TCanvas& cv = c.canvas;
    const int type = std::clamp(a.Graphs.GraphType, 0, 7);
    const bool pascals = s.Filters.UsePascals;
    // Only the pascal SPL graph has bins in tenths. Its axis labels are divided by 10, and its
    // mode is shown with one decimal.
    const bool tenths = type == 2 && pascals;
    const std::string title = GraphTitle(type, pascals);
    const int maxBin = GraphMaxBin(type, g.DisplayRight);
    const int step = GraphStep(type);
    const bool white = d.Options.On(doWhiteScreen);
    const TColour ground = white ? clWhite : clBlack, ink = white ? clBlack : clWhite;

    // 1. The frame around the display.
    d.Pointer.GraphOnScreen = true;
    d.Pointer.GraphType = type;
    cv.Brush = TCanvasBrush{clWhite, bsSolid};
    cv.FillRect(TRect{g.DisplayLeft, 84, g.ClientWidth, 86});
    cv.FillRect(TRect{g.DisplayRight - 1, 86, g.ClientWidth, g.DisplayBottom});
    cv.Brush.Colour = clBlack;
    cv.FillRect(TRect{g.DisplayLeft, g.DisplayBottom, g.DisplayRight - 1, g.DisplayBottom + 28});

    // 2. The display cleared and the slots at the screen's left edge.
    const int64_t spanMinutes = ScreenSpanTicks(d) / kTicksPerMinute;
    const int64_t spanTicks = ScreenSpanTicks(d) % kTicksPerMinute;
    TRecTime left{static_cast<int32_t>(s.ScreenCursor.Mn - spanMinutes),
                  static_cast<int32_t>(s.ScreenCursor.FiveMuSec - spanTicks)};
    if (left.FiveMuSec < 0) {
        left.FiveMuSec += kTicksPerMinute;
        --left.Mn;
    }
    // Reading starts at the screen's left edge. The loop below stops at the first record after
    // ScreenCursor, so each graph covers exactly the screen's span.
    SeekAllSlots(s, c.ui, left.Mn, left.FiveMuSec);
    c.host.HideMenu();
    cv.Brush = TCanvasBrush{ground, bsSolid};
    cv.FillRect(TRect{g.DisplayLeft, 86, g.DisplayRight - 1, g.DisplayBottom});
    s.FileControls.ScreenStartTimeLbl.clear();
    cv.Brush.Style = bsClear;
    cv.Font = TCanvasFont{"Arial", 12, ink, 0, false};

    // 3. X labels and the title of every open band.
    int afterLast = 0;
    // Labels every 20 bins. afterLast ends 20 past the last label; for maxBin 200 it is 220, so
    // the title starts 4 * 220 = 880 pixels right of DisplayLeft.
    for (int v = 0; v <= maxBin; v += 20) {
        afterLast = v + 20;
        const std::string text = std::to_string(tenths ? v / 10 : v);
        for (int slot = 1; slot <= kMaxSlots; ++slot)
            if (s.Fs[static_cast<size_t>(slot)].Open)
                cv.TextOut(g.DisplayLeft + v * step, g.Band[static_cast<size_t>(slot)].YOffset + 2,
                           text);
    }
    s.Filters.BigLblCaption = title + std::string(16, ' ');
    for (int slot = 1; slot <= kMaxSlots; ++slot)
        if (s.Fs[static_cast<size_t>(slot)].Open)
            cv.TextOut(g.DisplayLeft + 4 * afterLast, g.Band[static_cast<size_t>(slot)].YOffset + 2,
                       title);

    // 4. Each file, from slot 3 down.
    const int64_t progressStep = std::max<int64_t>(1, RangeMinutes(s) / 120);
    c.ui.ProgressStart("Graphing " + a.Graphs.GraphTypeItems[static_cast<size_t>(type)],
                       s.RangeEndMin, s.RangeStartMin);
    s.StopFlag = false;
    // Bands are drawn from slot 3 down. The clicks/s graph (type 7) skips any file that is not
    // ZB3.
    for (int slot = kMaxSlots; slot >= 1; --slot) {
        TFileRec& f = s.Fs[static_cast<size_t>(slot)];
        if (!f.Open || (type == 7 && f.FileType != ftZB3)) continue;
        TGraphCounts counts = NewGraphCounts(maxBin);
        int64_t mark = s.RangeStartMin + progressStep;
        while (f.InPlay) {
            ReadNext(s, c.ui, slot);
            // Reading of this file ends when it stops playing, on a type-255 record, or at a
            // record later than the screen cursor.
            if (!f.InPlay || f.NRtypeN == 255 || Before(s.ScreenCursor, f.NrTime)) break;
            // Type 254 records mark minutes. Messages and the stop request are checked only when
            // such a record reaches the next progress mark.
            if (f.NRtypeN == 254) {
                if (f.NrTime.Mn < mark) continue;
                c.ui.ProcessMessages();
                if (c.ui.StopRequested()) s.StopFlag = true;
                // A stop ends this file's reading, clears GraphOnScreen and resets StopFlag. The
                // graph is then drawn from what was counted so far.
                if (s.StopFlag) {
                    c.ui.ProgressEnd("Graphing aborted");
                    d.Pointer.GraphOnScreen = false;
                    s.StopFlag = false;
                    break;
                }
                c.ui.ProgressStep(f.NrTime.Mn);
                mark += progressStep;
                continue;
            }
            // 253 is skipped like the other non-click types; types below it are clicks.
            if (f.NRtypeN >= 253) continue;
            const TGraphBin b = ClickGraphBin(type, f.NrClk, maxBin);
            // The bin is clamped into Raw's size as well, so any value from ClickGraphBin lands in
            // the array.
            counts.Raw[static_cast<size_t>(
                std::clamp(b.Bin, 0, static_cast<int>(counts.Raw.size()) - 1))] += b.Weight;
        }
        if (a.Graphs.SmoothFgraph)
            SmoothGraph(counts);
        else
            counts.Shown = counts.Raw;
        const int mode = GraphMode(counts);
        int64_t largest = 0;
        for (int i = 0; i <= maxBin; ++i)
            largest = std::max(largest, counts.Shown[static_cast<size_t>(i)]);
        const TSlotBand& band = g.Band[static_cast<size_t>(slot)];
        // Scales the bars so the largest shown value reaches min(BandHeight, 400) pixels. For
        // example, largest 50 in a 300-pixel band gives h = 6, so a value of 10 draws 60 pixels
        // up. Bars are cut off at y = 86, the top of the display.
        const double h =
            std::min(g.BandHeight, 400) / static_cast<double>(std::max<int64_t>(1, largest));
        for (int i = 0; i <= maxBin; ++i) {
            const int64_t v = counts.Shown[static_cast<size_t>(i)];
            if (v <= 0) continue;
            // The kHz and end-kHz graphs colour each bar by its kHz bin; the other types use the
            // ink colour.
            cv.SetPen(type == 0 || type == 6 ? KHzColour(i) : ink);
            const int x = g.DisplayLeft + i * step;
            cv.Line(x, band.YOffset, x,
                    std::max(86, band.YOffset -
                                     static_cast<int>(std::lround(static_cast<double>(v) * h))));
        }
        // The mode label appears only when some shown bin is at least 11.
        if (largest >= 11) {
            cv.Font = TCanvasFont{"Arial", 14, clSilver, 0, false};
            const std::string modeText = tenths ? OneDecimal(mode / 10.0) : std::to_string(mode);
            cv.TextOut(g.DisplayLeft + 260, band.YOffset - g.BandHeight + 10,
                       "Mode = " + modeText + " (" + title + ")");
            cv.Font = TCanvasFont{"Arial", 12, ink, 0, false};
        }
        // Writes one Results line per bin 0..maxBin, with raw and shown values side by side. Bins
        // above maxBin are left out, as they are in the drawing.
        if (a.Graphs.PutAcfValuesInResults) {
            std::string head = title + "\t" + "Unsmoothed" + "\t" + "Smoothed";
            if (type == 0)
                head += "\tZebo data are not necessarily representative of the spectrum of "
                        "clicks produced by the animal";
            s.AddResult(head);
            for (int i = 0; i <= maxBin; ++i)
                s.AddResult(std::to_string(i) + "\t" +
                            std::to_string(counts.Raw[static_cast<size_t>(i)]) + "\t" +
                            std::to_string(counts.Shown[static_cast<size_t>(i)]));
        }
    }
    c.ui.ProgressEnd("");
    RefreshFilterLabels(s);
    s.StopFlag = false;
}

} // namespace zebo
