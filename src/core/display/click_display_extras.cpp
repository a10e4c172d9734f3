// By-products of drawing a click screen: the annotation text of a ZB3 minute (sightings, sonar
// risk, noise source), the raw click table for the clipboard, and the mean amplitude of loud
// clicks ("av SPL") used for calibration.
#include "core/display/click_display.h"
#include "core/display/click_display_marks.h"

#include "core/display/canvas.h"
#include "core/display/screen_time.h"

#include "core/display/display_session.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace zebo {

namespace {

// Puts a tab before each value, so the result extends a line that already holds its first field:
// {3, 40} gives "\t3\t40", and an empty list adds nothing.
std::string Tabbed(std::initializer_list<int> values) {
    std::string line;
    for (int v : values) line += "\t" + std::to_string(v);
    return line;
}

// Uses the same UsePascals flag as AddRawHeader, so the Pa or Pmax column header matches the
// value: the pressure with one decimal and the session's separator, or the peak byte.
std::string Amplitude(const TDisplaySession& s, const tClk& k) {
    return s.Filters.UsePascals ? FormatFixed(k.MaxPascals, 15, 1, s.Format.DecimalSeparator)
                                : std::to_string(k.MaxPk);
}

} // namespace

// Clears every record class of every slot, so the next mark of any class starts afresh instead of
// joining a point drawn before a non-click record.
void TClickScreen::ResetLastPoints() {
    for (auto& slot : LastPoint) slot.fill(TLastPoint{});
}

// Divides the ticks since the screen's start by the ticks per pixel, which DrawClickScreenContent
// sets to at least 1, and stops at the right edge. With 20 ticks a pixel, an offset of 1000 ticks
// lands 50 pixels right of DisplayLeft. Records before the start, or more than 12 minutes after
// it, go to the left edge.
int ClickX(const TClickScreen& k, int displayLeft, int displayRight, const TRecTime& t) {
    const int64_t offset = TicksBetween(k.Start, t);
    if (offset < 0 || offset > int64_t{12} * kTicksPerMinute) return displayLeft;
    return static_cast<int>(
        std::min<int64_t>(displayLeft + offset / k.TicksPerPixel, displayRight));
}

// Appends to DetectionText without clearing it. Species codes of 0 are skipped. The highest band
// risk picks "Sonar" at 3 or more and "Sonar ?" at 1 or 2. max_element is dereferenced, so
// BandSonarRisk must hold at least one entry.
void AnnotateMinute(const TDisplaySession& s, TFileRec& f) {
    const TDisplayOptions& opt = s.Display.Options;
    if (opt.On(doShowSightings) && f.SightingLogged) {
        for (int code : f.SightedSp)
            if (code != 0) f.DetectionText += "  " + s.SpeciesNames[code];
    }
    if (opt.On(doShowSonarRisk)) {
        const int risk = *std::max_element(f.BandSonarRisk.begin(), f.BandSonarRisk.end());
        if (risk >= 3)
            f.DetectionText += "  Sonar";
        else if (risk >= 1)
            f.DetectionText += "  Sonar ?";
    }
    if (f.SedNoiseKHz > 0)
        f.DetectionText += "  Noise source " + std::to_string(f.SedNoiseKHz) + "kHz";
}

// Saves and restores the font and brush so the click marks drawn next keep their own canvas state.
// The text sits 21 pixels above the band's top: with YOffset 300 and BandHeight 100 it is drawn at
// y 179.
void DrawAnnotation(TDisplayContext& c, int slot, int x) {
    const TFileRec& f = c.s.Fs[static_cast<size_t>(slot)];
    if (f.DetectionText.empty()) return;
    const TDisplayState& d = c.d();
    const bool white = d.Options.On(doWhiteScreen);
    TCanvas& cv = c.canvas;
    const TCanvasFont font = cv.Font;
    const TCanvasBrush brush = cv.Brush;
    cv.Font.Height = 15;
    cv.Font.Escapement = 0;
    cv.Font.Colour = white ? clBlack : clSilver;
    cv.Brush = TCanvasBrush{white ? clWhite : clBlack, bsSolid};
    cv.TextOut(x + 2,
               d.Geometry.Band[static_cast<size_t>(slot)].YOffset - d.Geometry.BandHeight - 21,
               f.DetectionText);
    cv.Font = font;
    cv.Brush = brush;
}

// OmitSpreadsheetHeaders suppresses the name line too. Each branch's columns must match the branch
// of RawClickLine taken for the same AdminMode and file type.
void AddRawHeader(const TDisplaySession& s, const TFileRec& f, std::vector<std::string>& lines) {
    if (s.Display.Click.OmitSpreadsheetHeaders) return;
    if (s.Display.Options.On(doNameInRawData)) lines.push_back(Latin1ToUtf8(f.ShortName));
    const std::string amplitude = s.Filters.UsePascals ? "Pa" : "Pmax";
    if (s.AdminMode && f.FileType == ftZB3) {
        lines.emplace_back("time\tuS\tFband\tPmax\tcPmax\tPmin\tnCyc\tCycDvSPL\tMxCcyDvSPL\tavF\t"
                           "endF\tFmin\tFmax\tFclRange\tcPkSum\tBW\tEnv1\tEnv2\tNinC\tcSlope\t"
                           "UPsteps\tcDur\tCstat\tQn\tSpClass\tEncScore\tEncSpN\tTrain");
    } else if (s.AdminMode && f.FileType == ftZB2) {
        lines.push_back("time\tuS\ttype\tNinC0\tSTS0\tNinC1\tSTS1\tavF\tendF\tnCyc\tBW\t" +
                        amplitude +
                        "\tslp1\tslp2\tFband\tCslp0\tUP0\tFsd0\tDur0\tmxCycDvSPL0\tBWvals0\t"
                        "Fmin0\tFmax0\tFdf0\tcPkSum0\tpreICI0\tPmin0\tPmax0\t#\tCslp1\tUP1\t"
                        "Fused1\tDur1\tmxCycDvSPL1\tBWvals1\tFmin1\tFmax1\tFdf1\tcPkSum1\t"
                        "preICI1\tPmin1\tPmax1");
    } else {
        lines.push_back("time\tuS\tavF\tendF\tnCyc\t" + amplitude + "\tTrain");
    }
}

// The time goes to 64 bits before the multiplication by 5, so a FiveMuSec of 12000 is written as
// 60000 µs.
std::string RawClickLine(const TDisplaySession& s, const TFileRec& f) {
    const tClk& k = f.NrClk;
    std::string line = MinuteDateText(f.NrTime.Mn, s.Format) + "\t" +
                       std::to_string(int64_t{f.NrTime.FiveMuSec} * 5);
    // This line has 26 values after the time and µs, one per column of the ZB3 header from Fband
    // to Train.
    if (s.AdminMode && f.FileType == ftZB3) {
        return line + Tabbed({k.BandN,         k.MaxPk,      k.cPmax,   k.Pmin,     k.Ncyc,
                              k.cSlope,        k.MxCycDvSPL, k.avF,     k.EndFreq,  k.Fmin,
                              k.Fmax,          k.tFclRange,  k.cPkSum,  k.BW,       k.Envelope & 15,
                              k.Envelope / 16, k.NinClstr,   k.cSlope,  k.UPsteps,  k.cDur,
                              k.ClstrStatus,   k.Qn,         k.SpClass, k.EncScore, k.EncSpN,
                              f.NRtypeN});
    }
    if (s.AdminMode && f.FileType == ftZB2) {
        // The band's own cluster values follow the common ones; byte 18 (nCycFused) stands
        // where the first band has no byte of its own.
        const auto& c = f.NrClstr;
        line +=
            Tabbed({f.NRtypeN, c[0], k.ClstrStatus, c[13], c[27], k.avF, k.EndFreq, k.Ncyc, k.BW});
        line += "\t" + Amplitude(s, k);
        line +=
            Tabbed({c[1],  c[14],       k.BandN, c[1],  c[2],  c[3],  c[4],  c[5],  c[6],  c[7],
                    c[8],  k.nCycFused, c[9],    c[10], c[11], c[12], c[13], c[14], c[15], c[16],
                    c[17], c[18],       c[19],   c[20], c[21], c[22], c[23], c[24], c[25], c[26]});
        return line;
    }
    // The tab before the last column is always written, so lines keep the header's column count.
    // The Train column is empty unless the record type lies between 5 and 127.
    line += Tabbed({k.avF, k.EndFreq, k.Ncyc}) + "\t" + Amplitude(s, k) + "\t";
    if (f.NRtypeN >= 5 && f.NRtypeN <= 127) line += std::to_string(f.NRtypeN);
    return line;
}

// The running threshold starts at the target, so the first counted click must exceed it.
void ResetAvSpl(TAvSpl& a, int targetCalibAmp) {
    a = TAvSpl{};
    a.Threshold = targetCalibAmp;
}

// PreviousTick is updated for every fed click, counted or not, so spacing is measured from the
// last click seen. A counted click raises the threshold to three quarters of its peak, and any
// other click lowers it by a quarter. A peak of 100 sets 75, and a following skip gives 75 - 18 =
// 57.
void FeedAvSpl(TAvSpl& a, int targetCalibAmp, int maxPk, int64_t totalTicks) {
    const bool spaced = a.PreviousTick < 0 || totalTicks - a.PreviousTick > 400;
    a.PreviousTick = totalTicks;
    if (maxPk > a.Threshold && maxPk > targetCalibAmp && spaced && maxPk < 253) {
        a.Sum += maxPk;
        ++a.Count;
        a.Largest = std::max(a.Largest, maxPk);
        a.Smallest = std::min(a.Smallest, maxPk);
        a.Threshold = maxPk - maxPk / 4;
    } else {
        a.Threshold -= a.Threshold / 4;
    }
}

// The mean is kept in tenths: a Sum of 305 over 3 clicks gives 1016, shown as 101 and 6 around the
// separator. The spread is the smallest peak as a percentage of the largest, so 80 and 120 give
// 66%.
std::string AvSplText(const TAvSpl& a, char decimalSeparator) {
    // With no loud click the mean and the spread are 0, not a division by 0.
    const int64_t tenths = a.Sum * 10 / std::max<int64_t>(1, a.Count);
    const int64_t spread = a.Count < 1 ? 0 : int64_t{a.Smallest} * 100 / std::max(1, a.Largest);
    return std::to_string(tenths / 10) + decimalSeparator + std::to_string(tenths % 10) + "   " +
           std::to_string(a.Count) + "  " + std::to_string(spread) + "%";
}

// The text is stored whatever it holds. The threshold changes only when the whole text parses as
// an int: "12a" and "" leave it as it was, and "-5" is accepted.
void TargetCalibAmpEditChange(TDisplaySession& s, const std::string& text) {
    TClickDisplayState& k = s.Display.Click;
    k.TargetCalibAmpEditText = text;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc() && p == end) k.TargetCalibAmp = value;
}

} // namespace zebo
