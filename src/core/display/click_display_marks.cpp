// One click of the click display, drawn by its file's Y quantity: the height of the mark, its
// colour (kHz, shading, quality, band, species or train) and, for the trains of ZB3 files and
// the interval and rate views, the joining line from the last point of the same record class.
#include "core/display/click_display_marks.h"

#include "core/display/canvas.h"
#include "core/display/palettes.h"
#include "core/display/y_axis.h"

#include "core/display/display_session.h"
#include "core/filters/species_names.h"

#include <algorithm>
#include <cmath>

namespace zebo {

namespace {

// round(v), then at least `lo` and at most `hi` (never below `lo` when the band is tiny).
int Height(double v, int lo, int hi) {
    const double r = std::round(v);
    const int h = r > 1e9 ? 1'000'000'000 : r < -1e9 ? -1'000'000'000 : static_cast<int>(r);
    return std::max(lo, std::min(h, hi));
}

// The values every mark of one file reads.
struct TMarkContext {
    TCanvas& cv;
    const TFileRec& f;
    const tClk& clk;
    const TDisplayOptions& opt;
    const TAxisState& axis;
    int yOffset;
    int bandHeight;
    int left;
    int right;
    int bottom;
    int lineWidth;
    bool zb3;
    bool black; // "black lines"
    bool white; // white screen
    int duration;

    int Right(int x) const { return std::min(x, right); }
    void SolidPen(TColour colour) { cv.SetPen(colour, lineWidth + 1); }
    // A filled column from the zero line up to height h.
    void Column(TColour brush, int x, int width, int h) {
        cv.Brush = TCanvasBrush{brush, bsSolid};
        cv.FillRect(TRect{x, yOffset - h, Right(x + width), yOffset});
    }
    // A marked click with "marked clicks dotted": a dotted line instead of the column.
    bool DottedMark(TColour colour, int x, int h) {
        if (!clk.Marked || !opt.On(doDottedMarks)) return false;
        cv.SetPen(colour, 1, psDot);
        cv.Line(x, yOffset, x, yOffset - h);
        SolidPen(cv.Pen.Colour);
        return true;
    }
};

// The amplitude height: the peak byte, the pressure in Pa (×10), or the fused clicks (×10).
int AmplitudeHeight(const TDisplaySession& s, const TMarkContext& m) {
    double v = m.clk.MaxPk * static_cast<double>(m.axis.YScale);
    if (s.Filters.UsePascals) v = m.clk.MaxPascals * 10.0 * m.axis.YScale;
    if (m.opt.On(doShowNfused) && !s.Filters.Box(fbIgnoreFilters))
        v = m.clk.cFusedClks * 10.0 * m.axis.YScale;
    return Height(v, 1, m.bandHeight);
}

// The kHz colour shaded by bandwidth and by cycles, as far as those boxes are ticked.
TColour ShadedKHzColour(const TMarkContext& m) {
    const bool byBW = m.opt.On(doShadeByBW);
    const bool byNcyc = m.opt.On(doShadeByNcyc);
    double factor = 1.0;
    if (byBW) factor *= BandwidthShade(m.clk.BW, byNcyc);
    if (byNcyc) factor *= CyclesShade(m.clk.Ncyc);
    const TColour c = KHzColour(m.clk.avF);
    return byBW || byNcyc ? Shaded(c, factor) : c;
}

TColour SpeciesViewColour(const TDisplaySession& s, const TMarkContext& m) {
    if (!m.zb3) return KHzColour(m.clk.avF);
    if (s.Filters.EncSpInUse) return SpeciesColour(m.clk.EncSpN);
    return SpClassColour(m.clk.SpClass);
}

// tyAvFreq: a short horizontal mark (other files) or the train's line (ZB3), and the end
// frequency below or above it.
int FrequencyMark(const TDisplaySession& s, TMarkContext& m, TLastPoint& p, int x) {
    const int y = Height(m.clk.avF * static_cast<double>(m.axis.YScale), 1, m.bandHeight - 2);
    const int row = m.yOffset - y;
    if (m.zb3) {
        m.SolidPen(m.black ? clBlack : QualityColour(m.clk.Qn, false, false, m.white));
        if (p.X > 0) m.cv.Line(p.X, p.Y, x, row);
        p = TLastPoint{x, row, m.f.NrTime.FiveMuSec, p.Count + 1};
    } else {
        TColour pen = m.white ? clBlack : clWhite;
        if (m.opt.On(doShowBandsAsQclass) && m.f.FileType == ftZB2) pen = BandColour(m.clk.BandN);
        m.SolidPen(pen);
        const int length =
            s.Filters.UsePascals
                ? std::min(static_cast<int>(std::lround(m.clk.MaxPascals * 0.5)) + 1, 16)
                : m.clk.MaxPk / 16 + 1;
        m.cv.Line(m.Right(x + length), row, m.Right(x), row);
    }
    if (m.opt.On(doShowEndFreq) && m.clk.EndFreq < 170) {
        const int yEnd =
            Height(m.clk.EndFreq * static_cast<double>(m.axis.YScale), 1, m.bandHeight);
        m.cv.SetPen(KHzColour(m.clk.EndFreq), 1);
        m.cv.Line(m.Right(x), row, m.Right(x), m.yOffset - yEnd);
    }
    return y;
}

// tyEnvelope: two segments from the click's amplitude, rising or falling by the two halves of
// the envelope code, each in its envelope colour.
int EnvelopeMark(TMarkContext& m, int x) {
    const auto& colours = EnvelopeColourTable();
    const int e1 = m.clk.Envelope & 15;
    const int e2 = (m.clk.Envelope / 16) & 15;
    const int y0 = Height(m.clk.MaxPk * static_cast<double>(m.axis.YScale), 2, m.bandHeight);
    const int y1 = std::min(y0 + e1 - 7, m.bandHeight);
    const int y2 = std::max(0, y1 - e2);
    m.cv.MoveTo(m.Right(x), m.yOffset - y0);
    m.SolidPen(colours[static_cast<size_t>(e1 > 6 ? 16 + e1 : 2 * e1)]);
    if (y1 > 0) m.cv.LineTo(m.Right(x + 12), m.yOffset - y1);
    m.SolidPen(colours[static_cast<size_t>(16 + e2)]);
    if (y2 > 0) m.cv.LineTo(m.Right(x + 24), m.yOffset - y2);
    return y0;
}

// tyICIs and tyPRFs: the interval to the last click of the same record class, or the rate it
// gives, joined to that click's point once the class has more than two clicks drawn.
int IntervalMark(const TDisplaySession& s, TMarkContext& m, TLastPoint& p, int x, bool rate) {
    const int tick = m.f.NrTime.FiveMuSec;
    const bool gap = m.f.PrecedingGap;
    int y = m.bandHeight;
    if (tick != 0 && p.Tick != 0) {
        const int64_t i = std::max<int64_t>(1, int64_t{tick} - p.Tick);
        if (rate) {
            const int64_t r = 5'000'000 / std::max<int64_t>(10, i) * (gap ? 2 : 1);
            y = Height(static_cast<double>(r) * m.axis.PRFYscaler / 25.0, 1, m.bandHeight);
        } else {
            const int64_t interval = std::max<int64_t>(1, gap ? i / 2 : i);
            y = Height(static_cast<double>(interval) * m.axis.ICIYscaler / 200.0, 2, m.bandHeight);
        }
    }
    const int row = m.yOffset - y;
    if (p.Count > 2 && p.Y < m.yOffset && p.X > m.left && x >= p.X) {
        TColour pen = m.zb3 ? QualityColour(m.clk.Qn, false, true, m.white) : KHzColour(m.clk.avF);
        if (m.black) pen = clBlack;
        if (s.AdminMode && gap)
            m.cv.SetPen(clSilver, 1, psDot);
        else
            m.SolidPen(pen);
        if (m.zb3)
            m.cv.Line(p.X, p.Y, x, row);
        else
            m.cv.Line(m.Right(x + std::max(3, m.duration)), row, m.Right(x), row);
        m.cv.Pen.Style = psSolid;
    }
    p = TLastPoint{x, row, tick, p.Count + 1};
    return y;
}

} // namespace

int DurationWidth(int ncyc, int avF, int64_t ticksPerPixel) {
    return std::max<int64_t>(1, int64_t{ncyc} * 200 / std::max<int64_t>(1, avF * ticksPerPixel));
}

int DrawClick(TDisplayContext& c, TClickScreen& k, int slot, int x) {
    const TDisplaySession& s = c.s;
    const TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    const tClk& clk = f.NrClk;
    TMarkContext m{c.canvas,
                   f,
                   clk,
                   d.Options,
                   d.Axis,
                   g.Band[static_cast<size_t>(slot)].YOffset,
                   g.BandHeight,
                   g.DisplayLeft,
                   g.DisplayRight,
                   g.DisplayBottom,
                   d.Axis.LineWidth,
                   f.FileType == ftZB3,
                   d.Options.On(doBlackLines),
                   d.Options.On(doWhiteScreen),
                   DurationWidth(clk.Ncyc, clk.avF, k.TicksPerPixel)};
    TLastPoint& p =
        k.LastPoint[static_cast<size_t>(slot)][static_cast<size_t>(std::clamp(f.NRtypeN, 0, 127))];
    const int lw = m.lineWidth;

    switch (f.FileYaxisType) {
    case tyAvFreq:
        return FrequencyMark(s, m, p, x);
    case tyNcyc: {
        const TColour colour = m.black ? clBlack : KHzColour(clk.avF);
        const int h = Height(clk.Ncyc * static_cast<double>(m.axis.YScale), 1, m.bandHeight);
        if (!m.DottedMark(KHzColour(clk.avF), x, h)) m.Column(colour, x, m.duration + lw, h);
        return h;
    }
    case tyBW: {
        const int top =
            m.yOffset - Height(clk.MaxPk * static_cast<double>(m.axis.YScale), 1, m.bandHeight);
        const int width = clk.BW == 0 ? std::max(5, m.duration + lw) : m.duration + lw;
        const int bottom = std::min(top + std::max(1, 2 * clk.BW), m.bottom);
        m.cv.Brush = TCanvasBrush{m.black ? clBlack : clFuchsia, bsSolid};
        m.cv.FillRect(TRect{x, top, m.Right(x + width), bottom});
        return m.yOffset - top;
    }
    case tyMaxPk: {
        TColour colour = ShadedKHzColour(m);
        if (m.black)
            colour = clBlack;
        else if (m.opt.On(doShowTrnasKhz) && m.zb3)
            colour = TrainColour(f.NRtypeN);
        else if (m.opt.On(doShowBandsAsQclass) && (m.zb3 || f.FileType == ftZB2))
            colour = BandColour(clk.BandN);
        const int h = AmplitudeHeight(s, m);
        if (!m.DottedMark(KHzColour(clk.avF), x, h)) m.Column(colour, x, m.duration + lw, h);
        return h;
    }
    case tyEnvelope:
        return EnvelopeMark(m, x);
    case tyICIs:
        return IntervalMark(s, m, p, x, false);
    case tyPRFs:
        return IntervalMark(s, m, p, x, true);
    case tyQClass:
    case tySpClass: {
        const bool quality = f.FileYaxisType == tyQClass;
        const TColour own = !m.zb3    ? KHzColour(clk.avF)
                            : quality ? QualityColour(clk.Qn, true, false, m.white)
                                      : SpeciesViewColour(s, m);
        const int h = std::min(AmplitudeHeight(s, m) + lw, m.bandHeight);
        if (!m.DottedMark(own, x, h)) m.Column(m.black ? clBlack : own, x, m.duration, h);
        return h;
    }
    default:
        return 0; // the noise view has no high-resolution marks
    }
}

} // namespace zebo
