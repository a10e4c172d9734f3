/*
 * Builds the status texts shown while the pointer moves over the display or a graph. Pixels become
 * times through PixelToTime, measured from DisplayLeft, and become band values through the axis
 * scales in TAxisState. IntervalReadout works from two right presses that PointerDown has already
 * stored, and HideClick writes its result into ShowAsLbl after hiding the menu.
 */
#include "core/display/pointer_readout.h"

#include "core/display/display_context.h"
#include "core/display/display_session.h"
#include "core/display/screen_model.h"
#include "core/display/time_text.h"

#include "core/shell/text_helpers.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace zebo {

namespace {

// Whole value of h pixels at `scale` pixels a unit.
std::string Rounded(double h, double scale) {
    // A scale of zero or below yields "0" instead of dividing by zero.
    return std::to_string(std::lround(scale > 0 ? h / scale : 0.0));
}

} // namespace

std::string TimeAtPointerText(const TDisplaySession& s, int x, int y) {
    const TDisplayState& d = s.Display;
    const TRecTime t = PixelToTime(s, x);
    // At a low resolution, or in the rows above 87, only the minute is shown.
    if (!d.Screen.Zoom.High() || y < 87)
        return "Time at pointer: " + MinuteDateText(t.Mn, s.Format) + "     ";
    const TDisplayGeometry& g = d.Geometry;
    // The middle is found by integer halving, so with DisplayLeft 100 and DisplayRight 701 only x
    // = 400 is marked as the centre.
    const bool centre = x == (g.DisplayLeft + g.DisplayRight) / 2;
    return "Time at pointer: " + FullTimeText(t) + (centre ? "  (centre)    " : "     ");
}

std::string AngleAtPointerText(const TDisplayState& d, int x, bool slot1InPlay) {
    if (!d.Screen.Zoom.High() || !slot1InPlay) return {};
    // The first of up to four minute lines right of x selects that minute's angle.
    size_t k = 0;
    const std::vector<int>& lines = d.Counts.MinuteLineX;
    while (k < 4 && k < lines.size() && lines[k] <= x) ++k;
    // k ends between 0 and 4, so MinuteAngle must hold at least five entries; k counts the minute
    // lines at or left of x.
    const int angle = d.Counts.MinuteAngle[k];
    // Only values below -1 are treated as unknown; -1 itself is printed.
    if (angle < -1) return {};
    return "    angle=" + std::to_string(angle) + "    ";
}

std::string ValueAtPointerText(const TDisplaySession& s, int slot, int y) {
    const TDisplayState& d = s.Display;
    if (slot < 1 || slot > 3) return {};
    const TSlotBand& band = d.Geometry.Band[static_cast<size_t>(slot)];
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    const int bandHeight = d.Geometry.BandHeight;
    // h counts up from the band's bottom row at YOffset, so a y below the band gives a negative h
    // and an empty text.
    const int h = band.YOffset - y;
    if (!band.Placed || !f.Open || h < 0 || h >= bandHeight) return {};
    const TAxisState& a = d.Axis;
    // For example, with bandHeight 100 and YScale 2, h = 40 reads "20kHz", while h = 99 (a top
    // row) reads ">50kHz".
    const bool top = h >= bandHeight - 2;
    switch (f.FileYaxisType) {
    case tyAvFreq:
        return top ? ">" + Rounded(bandHeight, a.YScale) + "kHz" : Rounded(h, a.YScale) + "kHz";
    case tyNcyc:
        return top ? ">" + Rounded(bandHeight, a.YScale) + "cycles"
                   : Rounded(h, a.YScale) + "cycles";
    case tyICIs:
        return top ? "ICI >" + Rounded(bandHeight, a.ICIYscaler) + "ms"
                   : "ICI " + Rounded(h, a.ICIYscaler) + "ms";
    case tyPRFs:
        return top ? "clicks/s >" + Rounded(bandHeight, a.PRFYscaler)
                   : Rounded(h, a.PRFYscaler) + "clicks/s";
    default:
        return {};
    }
}

std::string GraphValueText(int graphType, bool pascals, int x, int displayLeft) {
    static constexpr std::array<const char*, 8> kUnits{
        " kHz", " cycles", " SPL", " slope a", " slope b", " bandwidth", " end kHz", " clicks/s"};
    if (graphType < 0 || graphType > 7) return {};
    // Left of the display dx stays 0 instead of going negative.
    const int dx = x > displayLeft ? x - displayLeft : 0;
    if (graphType == 2 && pascals) return OneDecimal(dx / 40.0) + " SPL - uncorrected units";
    // Clicks/s uses 2 pixels a unit, the other types 4, and pascals 40 with one decimal: dx = 100
    // gives "25 kHz", "50 clicks/s" or "2.5 SPL - uncorrected units".
    const int value = graphType == 7 ? dx / 2 : dx / 4;
    return std::to_string(value) + kUnits[static_cast<size_t>(graphType)];
}

std::string IntervalReadout(const TDisplaySession& s, int pointerX, int prevPointerX) {
    const TDisplayState& d = s.Display;
    const TZoomLevel& z = d.Screen.Zoom;
    // The press's pixel counts from DisplayLeft (the panel's width + 18), as the drawing does.
    const TRecTime at = PixelToTime(s, pointerX);
    if (!z.High()) {
        static constexpr std::array<const char*, 10> kSpan{
            "Min to ", "5min to ", "30min to ", "Hour to ", "1/4cycle to ",
            "6h to ",  "12hr to ", "Day to ",   "Week to ", "Days to "};
        // The sum is taken in 64 bits, since the minute plus a column's width could pass the range
        // of int.
        const int64_t end = int64_t{at.Mn} + z.MinutesPerColumn();
        // The index depends on the low resolutions following tdMins in the same order as kSpan.
        std::string text =
            kSpan[static_cast<size_t>(z.Resolution() - tdMins)] + MinuteDateText(end, s.Format);
        if (z.Resolution() == tdMins) text += "  (" + std::to_string(end) + ")";
        return text;
    }
    std::string text = "Time at pointer  " + MinuteDateText(at.Mn, s.Format);
    int64_t n = std::llabs(int64_t{prevPointerX} - pointerX);
    // Presses on the same pixel get a huge n, which rounds v to 0 and keeps the time text.
    if (n == 0) n = 10'000'000;
    // Tenths of a click a second: 10 / (n pixels × the pixel's seconds).
    const int64_t k = 2'000'000 / z.TicksPerPixel();
    const int64_t v = std::llround(static_cast<double>(k) / static_cast<double>(n));
    // The bounds keep 10000 / v defined and drop rates too high to print sensibly.
    if (v > 0 && v < 1'000'000)
        text = "ICI = " + std::to_string(10'000 / v) + "." + std::to_string(100'000 / v % 10) +
               "ms  (rate " + std::to_string(v / 10) + "." + std::to_string(v % 10) + "/s)";
    return text;
}

bool HideClick(TDisplayContext& c, int menuBottom) {
    TDisplaySession& s = c.s;
    const TDisplayState& d = c.d();
    const int x = d.Screen.PointerX;
    const int y = d.Screen.PointerY;
    // Presses in the rows at or above 85 are not over the display.
    if (y <= 85) return false;
    // A press on the shown menu page leaves both the menu and the readout alone.
    if (c.host.MenuShown() && x > d.Geometry.DisplayLeft && y < menuBottom) return false;
    c.host.HideMenu();
    s.FileControls.ShowAsLbl = IntervalReadout(s, x, d.Pointer.PrevPointerX);
    return true;
}

} // namespace zebo
