// "Summary of displayed minutes": one line per minute on the screen of one file, or its band
// list.
#include "core/export/summaries.h"

#include "core/display/screen_model.h"
#include "core/filters/filter_controls.h"
#include "core/shell/logger_values.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <cmath>

namespace zebo {

namespace {

std::string N(int64_t v) {
    return std::to_string(v);
}

bool Before(const TRecTime& a, const TRecTime& b) {
    // The order is by minute, then by 5-µs units; equal times are not before each other. For
    // example, (10, 400) is before (10, 500) and before (11, 0).
    return a.Mn < b.Mn || (a.Mn == b.Mn && a.FiveMuSec < b.FiveMuSec);
}

// The screen's end as it was, back on every way out of the summary.
class TScreenCursorScope {
public:
    // The cursor is saved on construction and put back by the destructor on every return. Copying
    // is deleted so the restore happens once.
    explicit TScreenCursorScope(TExportSession& s) : s_(s), saved_(s.ScreenCursor) {}
    ~TScreenCursorScope() { s_.ScreenCursor = saved_; }
    TScreenCursorScope(const TScreenCursorScope&) = delete;
    TScreenCursorScope& operator=(const TScreenCursorScope&) = delete;
    const TRecTime& Saved() const { return saved_; }

private:
    TExportSession& s_;
    TRecTime saved_;
};

// Per cent of the minute lost to the click limit, rounded halves to even.
int LostPercent(int lastClkTimeInMin) {
    // The loss is 183 minus the last click time, divided by 1.83. For example, 0 gives 100, 183
    // gives 0, and 91 gives 92/1.83 ≈ 50.27, written 50. nearbyint follows the current rounding
    // mode.
    return static_cast<int>(std::nearbyint((183 - lastClkTimeInMin) / 1.83));
}

} // namespace

std::string MinuteSummaryHeader(bool zb3) {
    // Other file types get only the first three columns.
    if (!zb3) return "Min\tangle\ttemp";
    return "Min\tangle\ttemp\tON\tLastClkTimeInMin\tTimeLost%\tNClxInMin\tnHiQ\tnModQ\tnLoQ\tn?"
           "Q\tSonarRisk\tkHzContinuousNoise\tobs1\tobs2\tobs3\tobs4\tobs5\tobs6";
}

std::string MinuteSummaryLine(const TExportSession& s, const TMinuteSummary& m, bool zb3) {
    const char dec = s.Format.DecimalSeparator;
    std::string line = MinuteDateText(m.Minute, s.Format) + "\t" + N(AngleToDegrees(m.AngleN)) +
                       "\t" + FormatFixed(m.DegC / 5.0, 2, 1, dec);
    if (!zb3) return line;
    // A count of a million or more does not fit the column: an empty field.
    const std::string nClx = m.NClxInMin > 999'999 ? "" : N(m.NClxInMin);
    line += "\t" + N(m.On) + "\t" + N(m.LastClkTimeInMin) + "\t" + N(m.Lost) + "\t" + nClx + "\t" +
            N(m.Counts[3]) + "\t" + N(m.Counts[2]) + "\t" + N(m.Counts[1]) + "\t" + N(m.Counts[0]) +
            "\t" + N(m.SonarRisk) + "\t" + N(m.SedNoiseKHz);
    for (int code : m.SightedSp) {
        // The code is clamped into 0..255 before it indexes SpeciesNames. Tabs in a name become
        // spaces so the line keeps its columns.
        std::string name = Latin1ToUtf8(s.SpeciesNames[std::clamp(code, 0, 255)]);
        std::replace(name.begin(), name.end(), '\t', ' ');
        line += "\t" + name;
    }
    return line;
}

TMinuteSummariesResult MinuteSummariesBtnClick(TExportSession& s, UserInterface& ui) {
    TMinuteSummariesResult r;
    EndBandStepping(s, ui);
    int slot = 1;
    // The first slot whose band holds the pointer's Y is used; slot 1 when no band holds it.
    for (int k = 1; k <= kMaxSlots; ++k)
        if (s.Display.Geometry.Band[static_cast<size_t>(k)].Holds(s.Display.Screen.PointerY)) {
            slot = k;
            break;
        }
    r.Slot = slot;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open) {
        ui.ShowTimedMessage(10'000, "File " + N(slot) + " is not Open");
        r.Reason = "file " + N(slot) + " is not open";
        return r;
    }
    s.FileControls.ScreenStartTimeLbl.clear();
    s.FileControls.ProgressLbl.clear();
    s.FileControls.ClickCountLbl.clear();
    s.StopFlag = false;

    TScreenCursorScope cursor(s);
    const TRecTime saved = cursor.Saved();
    // The summary reads from the screen's left edge up to the saved cursor, the end of the drawn
    // screen.
    s.ScreenCursor = PixelToTime(s, s.Display.Geometry.DisplayLeft);
    SeekAllSlots(s, ui, s.ScreenCursor.Mn, s.ScreenCursor.FiveMuSec);
    auto stopAsked = [&] {
        if (ui.StopRequested()) s.StopFlag = true;
        return s.StopFlag;
    };

    if (s.Export.ListMinuteBands) {
        // The band list: no header, the screen is left as it was drawn.
        while (f.InPlay && Before(f.NrTime, saved) && !stopAsked()) {
            ReadNext(s, ui, slot);
            // Only minute records with at least one band make a line, giving BandkHz entries 1 to
            // 4.
            if (!f.InPlay || f.NRtypeN != rcMinute || f.NofBands <= 0) continue;
            WriteListingLine(s, N(f.NofBands) + "\t" + N(f.BandkHz[1]) + "\t" + N(f.BandkHz[2]) +
                                    "\t" + N(f.BandkHz[3]) + "\t" + N(f.BandkHz[4]));
            ++r.Lines;
        }
        r.Done = !s.StopFlag;
        s.StopFlag = false;
        return r;
    }

    s.Export.MinuteSummariesBtnCaption = "wait";
    const bool zb3 = f.FileType == ftZB3;
    const bool zb23 = zb3 || f.FileType == ftZB2;
    if (!s.Export.OmitSpreadsheetHeaders && !s.Export.TidyTables) WriteListingLine(s, f.ShortName);
    WriteListingLine(s, MinuteSummaryHeader(zb3));
    TMinuteSummary m;
    // The first line's On and Lost come from the slot's state after the seek. After each line they
    // are taken again from the minute record just read, so each line carries the On and Lost set
    // after the minute record before it.
    m.On = f.MinON ? 1 : 0;
    m.Lost = zb23 && f.MinTruncated ? LostPercent(f.LastClkTimeInMin) : 0;
    while (f.InPlay && Before(f.NrTime, saved)) {
        ReadNext(s, ui, slot);
        if (!f.InPlay) break;
        const int cls = f.NRtypeN;
        // Record classes 5..127 are counted by quality. Qn 0, 1 and 2 go to Counts 0..2 and any
        // other value to Counts[3]; the line writes them from index 3 down to 0.
        if (cls >= 5 && cls <= 127) {
            const int q = f.NrClk.Qn;
            ++m.Counts[q >= 0 && q <= 2 ? static_cast<size_t>(q) : 3];
            continue;
        }
        if (cls != rcMinute) continue;
        m.Minute = f.NrTime.Mn;
        m.AngleN = f.AngleN;
        m.DegC = f.DegC;
        m.LastClkTimeInMin = f.LastClkTimeInMin;
        m.NClxInMin = f.NClxInMin;
        m.SonarRisk = *std::max_element(f.BandSonarRisk.begin(), f.BandSonarRisk.end());
        m.SedNoiseKHz = f.SedNoiseKHz;
        m.SightedSp = f.SightedSp;
        WriteListingLine(s, MinuteSummaryLine(s, m, zb3));
        ++r.Lines;
        // The counts start again at zero for each minute.
        m.Counts = {};
        m.On = f.MinON ? 1 : 0;
        // Here the minute counts as cut short when its count reached the logger's limit.
        m.Lost = zb23 && f.NClxInMin >= 4030 ? LostPercent(f.LastClkTimeInMin) : 0;
        // STOP is looked at only after a minute's line, so a stopped summary ends on a whole
        // minute.
        if (stopAsked()) break;
    }
    s.Export.MinuteSummariesBtnCaption = "Minute summaries";
    // A redraw is asked for, since reading moved the slots away from the drawn screen.
    r.Redraw = true;
    r.Done = !s.StopFlag;
    if (s.StopFlag) r.Reason = "stopped";
    ++s.Export.ResultsPageRequests;
    s.StopFlag = false;
    return r;
}

} // namespace zebo
