// Correlations of click counts per bin. Each r is Pearson's coefficient over a window of M
// bins: the series against itself L bins on (autocorrelation), or one file's counts against
// the other's shifted by up to L bins either way (cross-correlation).
#include "core/analysis/correlation.h"

#include "core/analysis/analysis_state.h"
#include "core/analysis/correlation_drawing.h"
#include "core/display/display_context.h"
#include "core/display/display_session.h"
#include "core/display/screen_model.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <cmath>

namespace zebo {

namespace {

// Pearson's r of a[ka + k] against b[kb + k], k = 0..m-1; 0 when either does not vary.
float Pearson(const std::vector<int64_t>& a, size_t ka, const std::vector<int64_t>& b, size_t kb,
              int m) {
    // Two passes over the same m pairs: the means first, then the cross and own squared
    // deviations. m divides the sums, so it must be at least 1. Both callers pass a window of at
    // least 2, and ka+m-1 and kb+m-1 must lie inside their vectors.
    double meanA = 0, meanB = 0;
    for (int k = 0; k < m; ++k) {
        meanA += static_cast<double>(a[ka + static_cast<size_t>(k)]);
        meanB += static_cast<double>(b[kb + static_cast<size_t>(k)]);
    }
    meanA /= m;
    meanB /= m;
    double c = 0, va = 0, vb = 0;
    for (int k = 0; k < m; ++k) {
        const double x = static_cast<double>(a[ka + static_cast<size_t>(k)]) - meanA;
        const double y = static_cast<double>(b[kb + static_cast<size_t>(k)]) - meanB;
        c += x * y;
        va += x * x;
        vb += y * y;
    }
    // A series that is flat over the window, such as m bins of 0 clicks, has no spread. r is then
    // reported as 0 instead of dividing by zero.
    if (va <= 0 || vb <= 0) return 0.0f;
    return static_cast<float>(c / std::sqrt(va * vb));
}

// The range counts both end minutes and must hold at least ten bins. A range of minutes 0..99 is
// 100 minutes: enough for bin 10, but too few for bin 11 (100 < 110).
bool TooFewBins(const TDisplaySession& s, int64_t bin) {
    return s.RangeEndMin - s.RangeStartMin + 1 < 10 * bin;
}

const char* const kTooFew = "Too few samples at this bin size.\n"
                            "Bin size = the number of minutes grouped on the Xscale display";

// A resolution with no bins the graph can use becomes one-minute columns.
void UseMinuteColumnsWhereNeeded(TDisplaySession& s) {
    const TDisplay d = s.Display.Screen.Zoom.Resolution();
    if (IsHighResolution(d) || d >= tdDiurnal) s.Display.Screen.Zoom = TZoomLevel(tdMins);
}

} // namespace

int64_t CorrelationBinMinutes(const TDisplaySession& s) {
    const TZoomLevel& z = s.Display.Screen.Zoom;
    if (z.Resolution() == tdTides) return 93;
    // A high resolution has no column: its 0 would divide by zero.
    return std::max<int64_t>(1, z.High() ? 1 : z.MinutesPerColumn());
}

// Seeks every slot to RangeStartMin and reads `slot` record by record. Types below 245 count as
// clicks, type 254 marks a minute, and 255 or leaving play ends the read; other types are skipped.
// The count is pushed and reset at minute marks, so clicks read before a mark go into the bin that
// mark closes.
std::vector<int64_t> ReadCountSeries(TDisplaySession& s, UserInterface& ui, int slot, int64_t bin,
                                     int64_t length, const std::string& progress) {
    std::vector<int64_t> series(1, 0);
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open || length < 1 || bin < 1) return series;
    SeekAllSlots(s, ui, s.RangeStartMin, 0);
    // Progress moves about 120 times over the file's process span. A span under 120 minutes steps
    // every minute.
    const int64_t step = std::max<int64_t>(1, (f.LastProcessMin - f.FirstProcessMin) / 120);
    int64_t mark = f.FirstProcessMin + step;
    ui.ProgressStart(progress, f.LastProcessMin, f.FirstProcessMin);
    // phase starts at the range start's offset within a bin and rises once per minute mark, so a
    // bin closes where phase is a multiple of bin. With bin 10 and start 1003, phase 3 reaches 10
    // at the eighth mark, giving a short first bin. At the tide resolution phase starts at 0, so
    // the first mark closes a bin at once.
    int64_t phase = s.Display.Screen.Zoom.Resolution() == tdTides ? 0 : s.RangeStartMin % bin;
    int64_t count = 0;
    // The loop ends once elements 1..length are filled, so series never grows past length + 1
    // elements.
    while (f.InPlay && static_cast<int64_t>(series.size()) <= length) {
        ReadNext(s, ui, slot);
        if (!f.InPlay || f.NRtypeN == 255) break;
        if (f.NRtypeN < 245) {
            ++count;
        } else if (f.NRtypeN == 254) {
            if (f.NrTime.Mn >= mark) {
                ui.ProgressStep(f.NrTime.Mn);
                mark = f.NrTime.Mn + step;
            }
            if (phase % bin == 0) {
                series.push_back(count);
                count = 0;
            }
            ++phase;
        }
    }
    return series;
}

// Works on its own copy, which it smooths before correlating. Element 0 stays unused, so i is the
// vector's size and the bins are 1..i-1.
TAutocorrelation Autocorrelate(std::vector<int64_t> series) {
    TAutocorrelation r;
    r.Filled = static_cast<int>(series.size()) - 1;
    const int i = r.Filled + 1;
    // A running three-bin sum, each bin with its unsmoothed left neighbour.
    int64_t left = i > 1 ? series[1] : 0;
    // Bins 2..i-2 each become the sum of their original value and both neighbours; left carries
    // the neighbour's value from before it was overwritten. The first and last bins keep their
    // single counts.
    for (int j = 2; j <= i - 2; ++j) {
        const int64_t old = series[static_cast<size_t>(j)];
        series[static_cast<size_t>(j)] = left + old + series[static_cast<size_t>(j + 1)];
        left = old;
    }
    // The largest lag is four fifths of the vector's size, up to 1000, and the window is the rest,
    // so the last lag's window ends on the last bin. With 100 bins: i = 101, L = 80 and M = 21.
    r.L = std::min((i / 5) * 4, 1000);
    r.M = i - r.L;
    // A lag needs a window of at least two bins to vary in.
    if (r.L < 1 || r.M < 2) return r;
    r.R.resize(static_cast<size_t>(r.L));
    float best = 0;
    for (int j = 0; j < r.L; ++j) {
        r.R[static_cast<size_t>(j)] = Pearson(series, 1, series, static_cast<size_t>(1 + j), r.M);
        best = std::max(best, r.R[static_cast<size_t>(j)]);
    }
    // With L = 80 the level is 2 / sqrt(80), about 0.224.
    r.Significance = static_cast<float>(2.0 / std::sqrt(static_cast<double>(r.L)));
    // Only lags up to 900 are searched. FirstBelow stays -1 when each of them stays at or above
    // the level.
    for (int j = 0; j < r.L && j <= 900; ++j)
        if (r.R[static_cast<size_t>(j)] < r.Significance) {
            r.FirstBelow = j;
            break;
        }
    // Lag 0 compares the window with itself, giving 1 whenever the first M bins vary. AllNil can
    // therefore only be set when those bins are flat.
    r.AllNil = !(best > 0);
    return r;
}

TCrossCorrelation CrossCorrelate(const std::vector<int64_t>& series1,
                                 const std::vector<int64_t>& series2) {
    TCrossCorrelation r;
    // n is the number of bins both series share past the unused element 0.
    const int n = static_cast<int>(std::min(series1.size(), series2.size())) - 1;
    // The window keeps at least half the series, so a short series still has one.
    r.L = std::max(0, std::min({(n / 5) * 4, 120, n / 4}));
    // The window spans n - 2L bins. With n = 100: L = min(80, 120, 25) = 25 and M = 50, and the
    // largest shift reads bins up to 1 + 25 + 49 = 75.
    r.M = n - 2 * r.L;
    // Too short a series leaves L and M at 0 and the R vectors empty, and the caller treats L < 1
    // as too few bins. Three bins keep M = 3 with L = 0 and end with the same message.
    if (r.M < 2) {
        r.M = 0;
        r.L = 0;
        return r;
    }
    r.R1.assign(static_cast<size_t>(r.L) + 1, 0.0f);
    r.R2.assign(static_cast<size_t>(r.L) + 1, 0.0f);
    // Starting below any r lets R2[0] set the first best. Only a larger r replaces it, so ties
    // keep the earlier offset, and offset 0 comes from R2.
    r.BestValue = -2;
    for (int i = 0; i <= r.L; ++i) {
        const size_t shifted = static_cast<size_t>(1 + i);
        r.R2[static_cast<size_t>(i)] = Pearson(series2, shifted, series1, 1, r.M);
        r.R1[static_cast<size_t>(i)] = Pearson(series1, shifted, series2, 1, r.M);
        if (r.R2[static_cast<size_t>(i)] > r.BestValue) {
            r.BestValue = r.R2[static_cast<size_t>(i)];
            r.BestOffset = i;
        }
        if (i > 0 && r.R1[static_cast<size_t>(i)] > r.BestValue) {
            r.BestValue = r.R1[static_cast<size_t>(i)];
            r.BestOffset = -i;
        }
    }
    r.Significance = r.L > 0 ? static_cast<float>(2.0 / std::sqrt(static_cast<double>(r.L))) : 0;
    return r;
}

TCorrelationRun ACFbtnClick(TDisplayContext& c, TAnalysisState& a) {
    TDisplaySession& s = c.s;
    // SlotAtY gives 0 when FileChoiceY is on no band; slot 1 is used then.
    int slot = s.Display.Geometry.SlotAtY(s.Display.Geometry.FileChoiceY);
    if (slot == 0) slot = 1;
    TCorrelationRun run;
    if (!s.Fs[static_cast<size_t>(slot)].Open) {
        run.Message = "File " + std::to_string(slot) + " is not Open";
        c.ui.ShowMessage(run.Message);
        return run;
    }
    s.FileControls.ProgressLbl.clear();
    s.FileControls.DataPosnLbl.clear();
    s.FileControls.ClickCountLbl.clear();
    s.FileControls.ShowAsLbl.clear();
    c.host.HideMenu();
    s.Filters.BigLblCaption = "Autocorrelation";
    return DoAutocorrelation(c, a, slot);
}

TCorrelationRun DoAutocorrelation(TDisplayContext& c, TAnalysisState& a, int slot) {
    TDisplaySession& s = c.s;
    TCorrelationRun run;
    run.Bin = CorrelationBinMinutes(s);
    if (TooFewBins(s, run.Bin)) {
        run.Message = kTooFew;
        c.ui.ShowMessage(run.Message);
        return run;
    }
    UseMinuteColumnsWhereNeeded(s);
    a.Graphs.AcfBtnCaption = "wait";
    // Whole bins only: a range of 1440 minutes at bin 15 asks for 96 bins, and a remainder of
    // minutes is dropped.
    const int64_t n = (s.RangeEndMin - s.RangeStartMin + 1) / run.Bin;
    const std::vector<int64_t> series = ReadCountSeries(s, c.ui, slot, run.Bin, n, "reading data");
    c.ui.ProgressEnd("calclulating ac.f");
    run.Acf = Autocorrelate(series);
    a.Graphs.AcfBtnCaption = "ac.f";
    // This also catches a series too short to correlate, since Autocorrelate then returns with
    // AllNil still true.
    if (run.Acf.AllNil) {
        run.Message = "All values nil.";
        c.ui.ShowMessage(run.Message);
        return run;
    }
    DrawAutocorrelation(c, s.Fs[static_cast<size_t>(slot)].ShortName, run);
    if (a.Graphs.PutAcfValuesInResults)
        PutAutocorrelationInResults(s, s.Fs[static_cast<size_t>(slot)].ShortName, run);
    c.ui.ProgressEnd("");
    return run;
}

TCorrelationRun CCFBtnClick(TDisplayContext& c, TAnalysisState& a) {
    TDisplaySession& s = c.s;
    const TFileRec& f1 = s.Fs[1];
    const TFileRec& f2 = s.Fs[2];
    TCorrelationRun run;
    // The process ranges overlap when the later start is not after the earlier end.
    if (!f1.Open || !f2.Open || f1.FileType != ftZB3 || f2.FileType != ftZB3 ||
        std::max(f1.FirstProcessMin, f2.FirstProcessMin) >
            std::min(f1.LastProcessMin, f2.LastProcessMin)) {
        run.Message = "Files 1 and 2 must be ZB3 files \nand must overlap in time";
        c.ui.ShowMessage(run.Message);
        return run;
    }
    s.FileControls.ProgressLbl.clear();
    s.FileControls.DataPosnLbl.clear();
    s.FileControls.ClickCountLbl.clear();
    s.FileControls.ShowAsLbl.clear();
    return DoCrossCorrelation(c, a);
}

TCorrelationRun DoCrossCorrelation(TDisplayContext& c, TAnalysisState& a) {
    TDisplaySession& s = c.s;
    TCorrelationRun run;
    // The range shrinks to the overlap first: the length checked is the length correlated.
    s.RangeStartMin = std::max(s.Fs[1].FirstProcessMin, s.Fs[2].FirstProcessMin);
    s.RangeEndMin = std::min(s.Fs[1].LastProcessMin, s.Fs[2].LastProcessMin);
    run.Bin = CorrelationBinMinutes(s);
    if (TooFewBins(s, run.Bin)) {
        run.Message = kTooFew;
        c.ui.ShowMessage(run.Message);
        return run;
    }
    UseMinuteColumnsWhereNeeded(s);
    a.Graphs.CcfBtnCaption = "wait";
    // One bin more than the autocorrelation asks for: a range of minutes 0..99 at bin 10 gives n =
    // 11.
    const int64_t n = (s.RangeEndMin - s.RangeStartMin + 1) / run.Bin + 1;
    const std::vector<int64_t> s1 = ReadCountSeries(s, c.ui, 1, run.Bin, n, "reading data 1");
    c.ui.ProgressEnd("reading File 1");
    // ReadCountSeries seeks all slots back to RangeStartMin, so file 2's read also starts at the
    // range start.
    const std::vector<int64_t> s2 = ReadCountSeries(s, c.ui, 2, run.Bin, n, "reading data 2");
    c.ui.ProgressEnd("reading File 2");
    run.Ccf = CrossCorrelate(s1, s2);
    a.Graphs.CcfBtnCaption = "cc.F";
    if (run.Ccf.L < 1) {
        run.Message = kTooFew;
        c.ui.ShowMessage(run.Message);
        return run;
    }
    DrawCrossCorrelation(c, run);
    if (a.Graphs.PutAcfValuesInResults) PutCrossCorrelationInResults(s, run);
    c.ui.ProgressEnd("");
    return run;
}

} // namespace zebo
