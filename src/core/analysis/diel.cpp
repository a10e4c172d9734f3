// Diel patterns over whole days: ten-minute bins of the day, shown hourly (means of six bins)
// or by ten minutes, in each file's band.
#include "core/analysis/diel.h"

#include "core/analysis/analysis_state.h"
#include "core/display/display_context.h"
#include "core/display/display_session.h"
#include "core/display/screen_model.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <cmath>

namespace zebo {

namespace {

// Bars of types 0 and 6, whose values are avF and EndFreq, take KHzColour of their value; bars of
// other types are navy.
bool ColouredByKHz(int graphType) {
    return graphType == 0 || graphType == 6;
}
// These types label the tallest bar with its value.
bool ShowsMaxValue(int graphType) {
    return graphType == 1 || graphType == 2 || graphType == 3 || graphType == 4 || graphType == 7;
}

} // namespace

// The per-click value summed for each graph type. Type 2 keeps tenths of MaxPascals as an integer,
// so 1.26 adds 13. Type 4 and any unlisted type add 0; type 4 is drawn from counts instead.
int64_t DielParameter(int graphType, int avF, int ncyc, float maxPascals, int envelope, int bw,
                      int endFreq, int avPRF) {
    switch (graphType) {
    case 0:
        return avF;
    case 1:
        return ncyc;
    case 2:
        return std::lround(maxPascals * 10);
    case 3:
        return envelope;
    case 5:
        return bw;
    case 6:
        return endFreq;
    case 7:
        return avPRF;
    default:
        return 0;
    }
}

// Reads `slot` from firstDay's midnight up to endDay's, sorting each click into one of 144
// ten-minute bins of the day by the time of the last minute mark. Types below 128 are clicks, 254
// is a minute mark, and 255 or leaving play ends the read. The result is Count and Sum per bin,
// plus N, their total count.
TDielBins GetDielBins(TDisplaySession& s, UserInterface& ui, int slot, int graphType,
                      int64_t firstDay, int64_t endDay) {
    TDielBins b;
    b.FirstDay = firstDay;
    b.EndDay = endDay;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    // A closed slot or an empty span returns zero bins with N = 0, which draw as too few values.
    if (!f.Open || endDay <= firstDay) return b;
    // The flag is cleared before and after the read, so a stop from an earlier run does not end
    // this read.
    s.StopFlag = false;
    SeekAllSlots(s, ui, firstDay, 0);
    const int64_t step = std::max<int64_t>(1, (endDay - firstDay) / 120);
    int64_t mark = firstDay + step;
    ui.ProgressStart("Analysing data ...", endDay, firstDay);
    int64_t m = firstDay;
    int minutes = 0;
    // A file starting after the first day's midnight starts counting at its first minute.
    if (f.InPlay && f.NrTime.Mn > m) m = f.NrTime.Mn;
    while (f.InPlay && !s.StopFlag) {
        ReadNext(s, ui, slot);
        if (!f.InPlay || f.NRtypeN == 255) break;
        if (f.NRtypeN == 254) {
            m = f.NrTime.Mn;
            // Whole days only: the last day ends before endDay's midnight.
            if (m >= endDay) break;
            if (m >= mark) {
                ui.ProgressStep(m);
                mark += step;
            }
            // Every 16 minute marks the UI runs its pending messages. A stop request then ends the
            // loop at its next check.
            if (++minutes % 16 == 0) {
                ui.ProcessMessages();
                if (ui.StopRequested()) s.StopFlag = true;
            }
            continue;
        }
        // Records from 128 up, other than the minute mark, are not counted, and neither are clicks
        // before the first day's midnight.
        if (f.NRtypeN >= 128 || m < firstDay) continue;
        // The bin is the minute of the day in tens: m = 3 * 1440 + 605 falls in bin 60, 10:00 to
        // 10:10.
        const size_t bin = static_cast<size_t>((m % 1440) / 10);
        const tClk& c = f.NrClk;
        b.Count[bin] += 1;
        b.Sum[bin] += DielParameter(graphType, c.avF, c.Ncyc, c.MaxPascals, c.Envelope, c.BW,
                                    c.EndFreq, c.avPRF);
    }
    s.StopFlag = false;
    for (size_t k = 0; k < 144; ++k) b.N += b.Count[k];
    ui.ProgressEnd("");
    return b;
}

TDielValues DielValues(const TDielBins& b, int graphType, bool hourlyBox) {
    TDielValues v;
    // Fewer than 200,000 clicks, or the hourly box, gives 24 hourly values of six bins each.
    // Otherwise the 144 ten-minute bins stand alone.
    v.Hourly = b.N < 200'000 || hourlyBox;
    const bool counts = graphType == 4;
    const int width = v.Hourly ? 6 : 1;
    for (int k = 0; k < 144 / width; ++k) {
        int64_t sum = 0, count = 0;
        for (int j = k * width; j < (k + 1) * width; ++j) {
            sum += b.Sum[static_cast<size_t>(j)];
            count += b.Count[static_cast<size_t>(j)];
        }
        // Type 4 shows the click count; the other types show the rounded mean. count is held to at
        // least 1, so an empty bin gives 0. A Sum of 600 over 12 clicks gives 50.
        v.Values.push_back(counts ? count
                                  : std::llround(static_cast<double>(sum) /
                                                 static_cast<double>(std::max<int64_t>(1, count))));
    }
    return v;
}

std::string DielMeanText(int graphType, bool pascals) {
    static const char* const texts[8] = {"mean kHz",
                                         "mean duration as N of cycles",
                                         "",
                                         "mean slope a",
                                         "mean N of clicks",
                                         "mean bandwidth",
                                         "mean end kHz",
                                         "mean clicks/s"};
    // Out-of-range types are clamped to the first or last entry, here and in the two tables below.
    if (graphType == 2) return pascals ? "mean Pa" : "mean SPL - uncorrected units";
    return texts[std::clamp(graphType, 0, 7)];
}

std::string DielYTitle(int graphType) {
    static const char* const titles[8] = {
        "kHz",          "duration N of Cycles as % of max", "sound pressure as % of max",
        "envelope1",    "N of clicks as % of max",          "bandwidth",
        "terminal kHz", "train clicks/s as % of max"};
    return titles[std::clamp(graphType, 0, 7)];
}

std::string DielResultsHeading(int graphType) {
    static const char* const headings[8] = {"Mean diel values for kHz",
                                            "Mean diel values for duration",
                                            "Mean diel values for sound pressure",
                                            "Mean diel values for envelope1",
                                            "Diel values for N of clicks",
                                            "Mean diel values for bandwidth",
                                            "Mean diel values for terminal kHz",
                                            "Mean diel values for train clicks/s"};
    return headings[std::clamp(graphType, 0, 7)];
}

// On success writes the day span and returns an empty string. Otherwise returns the refusal text
// and leaves firstDay and endDay unchanged.
std::string DielDays(const TDisplaySession& s, int64_t& firstDay, int64_t& endDay) {
    const char* const refusal =
        "Diel patterns require at least one whole day to be shown on screen";
    if (s.Display.Screen.Zoom.High()) return refusal;
    // The screen spans back from its cursor by the screen's width in minutes, but the right end
    // goes no further than the range end.
    const int64_t right = std::min<int64_t>(s.ScreenCursor.Mn, s.RangeEndMin);
    const int64_t left = s.ScreenCursor.Mn - ScreenSpanTicks(s.Display) / kTicksPerMinute;
    // The left and right days must be at least two apart. Left 1000 and right 3000 give firstDay
    // 1440 and endDay 2880, one whole day; days only one apart would leave none.
    if (right / 1440 - left / 1440 < 2) return refusal;
    firstDay = (left / 1440 + 1) * 1440;
    endDay = (right / 1440) * 1440;
    return "";
}

// The label step is 1 or 5 times a power of ten near a tenth of the largest value. 370 gives a
// tenth of 37 and a step of 10; 800 gives 80 and a step of 50; values up to 10 give 1.
int64_t DielLabelStep(int64_t largest) {
    const double tenth = std::max<double>(1.0, static_cast<double>(largest) / 10.0);
    const double power = std::pow(10.0, std::floor(std::log10(tenth)));
    const int first = static_cast<int>(tenth / power);
    return std::max<int64_t>(1, std::llround((first >= 5 ? 5 : 1) * power));
}

std::vector<std::string> DielResultLines(const TDisplaySession& s, int slot, int graphType,
                                         const TDielBins& b, const TDielValues& v) {
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    std::vector<std::string> lines = {"Diel pattern for:",
                                      "File: " + f.ShortName + "\t" + MinuteDateText(b.FirstDay) +
                                          "\t" + MinuteDateText(b.EndDay),
                                      "Click Filters: " + s.Filters.ClickFilterText,
                                      "Train Filters: " + s.Filters.TrainFilterText,
                                      "Total number of clicks = \t" + std::to_string(b.N),
                                      DielResultsHeading(graphType),
                                      v.Hourly ? "Hour\tMeanValue" : "TenMinsFrom\tMeanValue"};
    // Below 20 clicks the header lines are kept, but no values follow.
    if (b.N < 20) {
        lines.push_back("Too few values to display");
        return lines;
    }
    for (size_t k = 0; k < v.Values.size(); ++k)
        lines.push_back(std::to_string(v.Hourly ? k : 10 * k) + "\t" + std::to_string(v.Values[k]));
    return lines;
}

namespace {

// Draws in the band of `slot`, with its baseline 30 pixels above the band's YOffset and the
// largest value scaled to BandHeight - 30 pixels.
void DrawDiel(TDisplayContext& c, int slot, int graphType, const TDielBins& b,
              const TDielValues& v) {
    TCanvas& cv = c.canvas;
    const TDisplayGeometry& g = c.s.Display.Geometry;
    const int yOffset = g.Band[static_cast<size_t>(slot)].YOffset;
    cv.Brush.Style = bsClear;
    if (b.N < 20) {
        cv.Font = TCanvasFont{"Arial", 12, clBlack, 0, false};
        cv.TextOut(300, yOffset - 400, "Too few values to display");
        return;
    }
    const int y0 = yOffset - 30;
    const int x0 = g.DisplayLeft + 60;
    const int64_t largest =
        std::max<int64_t>(1, *std::max_element(v.Values.begin(), v.Values.end()));
    const double scale = static_cast<double>(g.BandHeight - 30) / static_cast<double>(largest);
    // Both layouts span 576 pixels: 24 hourly bars of 24, or 144 ten-minute bars of 4, matching
    // right below.
    const int barWidth = v.Hourly ? 24 : 4;
    size_t tallest = 0;
    for (size_t k = 0; k < v.Values.size(); ++k) {
        const int64_t value = v.Values[k];
        // The first of equal maxima is kept as the tallest.
        if (value > v.Values[tallest]) tallest = k;
        const int h = static_cast<int>(std::lround(static_cast<double>(value) * scale));
        // Bars of zero or negative height are left out.
        if (h <= 0) continue;
        cv.Brush = TCanvasBrush{
            ColouredByKHz(graphType) ? KHzColour(static_cast<int>(value)) : clNavy, bsSolid};
        const int x = x0 + barWidth * static_cast<int>(k);
        cv.FillRect(TRect{x, y0 - h, x + barWidth, y0});
    }
    cv.Brush.Style = bsClear;
    // Axes: the baseline over the 24 hours, the Y axis with its labels.
    const int right = x0 + 24 * 24;
    const int top = y0 - (g.BandHeight - 30);
    cv.SetPen(clNavy);
    cv.Line(x0, y0, right + 1, y0);
    cv.Line(x0 - 1, y0, x0 - 1, top - 1);
    cv.Font = TCanvasFont{"Arial", 10, clNavy, 0, false};
    // Hour ticks fall every two hours, at 24 pixels an hour.
    for (int h = 0; h <= 24; h += 2) {
        const int x = x0 + 24 * h;
        cv.Line(x, y0, x, y0 + 4);
        const std::string text = std::to_string(h);
        cv.TextOut(x - cv.TextWidth(text) / 2, y0 + 4, text);
    }
    const int64_t step = DielLabelStep(largest);
    for (int64_t value = 0; value <= largest; value += step) {
        const int y = y0 - static_cast<int>(std::lround(static_cast<double>(value) * scale));
        cv.Line(x0 - 5, y, x0 - 1, y);
        const std::string text = std::to_string(value);
        cv.TextOut(x0 - 8 - cv.TextWidth(text), y - 6, text);
    }
    // The Y title is written with Escapement 900, then the font is set back to 0 so later text is
    // not affected.
    cv.Font.Escapement = 900;
    const std::string yTitle = DielYTitle(graphType);
    cv.TextOut(x0 - 52, y0 - std::max(0, (g.BandHeight - 30 - cv.TextWidth(yTitle)) / 2), yTitle);
    cv.Font.Escapement = 0;
    cv.Font.Height = 12;
    cv.TextOut(x0 + 198, y0 + 20,
               "Hour of day                              " +
                   c.s.Fs[static_cast<size_t>(slot)].ShortName);
    if (ShowsMaxValue(graphType)) {
        const int x = x0 + barWidth * static_cast<int>(tallest);
        const int h = static_cast<int>(std::lround(static_cast<double>(v.Values[tallest]) * scale));
        cv.TextOut(x, y0 - h - 16, "Max value " + std::to_string(v.Values[tallest]));
    }
    cv.Font.Colour = clBlack;
    cv.Brush = TCanvasBrush{clWhite, bsSolid};
    // N is written on a white brush at the band's foot.
    cv.TextOut(x0, yOffset - 10, "N = " + ThousandsText(b.N));
}

} // namespace

// Refuses and returns the message when no whole day is on screen. Otherwise clears the display
// area, draws every open slot from the highest down, and returns an empty string.
std::string ShowDielPatterns(TDisplayContext& c, TAnalysisState& a) {
    TDisplaySession& s = c.s;
    const int type = a.Graphs.GraphType;
    const std::string title = "Diel pattern of " + DielMeanText(type, s.Filters.UsePascals);
    int64_t firstDay = 0, endDay = 0;
    if (const std::string refusal = DielDays(s, firstDay, endDay); !refusal.empty()) {
        c.ui.ShowMessage(refusal);
        return refusal;
    }
    s.Filters.BigLblCaption = title;
    c.host.HideMenu();
    const TDisplayGeometry& g = s.Display.Geometry;
    c.canvas.Brush = TCanvasBrush{clWhite, bsSolid};
    c.canvas.FillRect(TRect{g.DisplayLeft, 86, g.DisplayRight, g.DisplayBottom});
    for (int slot = kMaxSlots; slot >= 1; --slot) {
        if (!s.Fs[static_cast<size_t>(slot)].Open) continue;
        // Type 7 is not drawn for slot 1.
        if (type == 7 && slot == 1) continue;
        const TDielBins b = GetDielBins(s, c.ui, slot, type, firstDay, endDay);
        // SmoothFgraph forces the hourly values.
        const TDielValues v = DielValues(b, type, a.Graphs.SmoothFgraph);
        if (a.Graphs.PutAcfValuesInResults)
            for (std::string& line : DielResultLines(s, slot, type, b, v)) s.AddResult(line);
        DrawDiel(c, slot, type, b, v);
        // Reading left the slot past its day span; seeking it back to the screen cursor restores
        // the position the display reads from.
        SeekSlot(s, c.ui, slot, s.ScreenCursor.Mn, s.ScreenCursor.FiveMuSec);
    }
    return "";
}

} // namespace zebo
