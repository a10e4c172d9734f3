// The click display's steps: 1 the screen's start and times, 2 the per-screen counts, 3 to 5
// the frame, minute lines and history (frame_drawer.h), 6 the clicks of every slot in play
// read and drawn (click_display_marks.cpp), 7 to 9 the labels, the auto-advance check, the
// current screen and the status line.
#include "core/display/click_display.h"

#include "core/display/click_display_marks.h"
#include "core/display/frame_drawer.h"
#include "core/display/navigation.h"
#include "core/display/screen_model.h"
#include "core/display/screen_time.h"
#include "core/display/time_text.h"
#include "core/filters/filter_controls.h"

#include "core/display/display_session.h"
#include "core/shell/logger_values.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace zebo {

namespace {

TFileRec& Fs(TDisplaySession& s, int n) {
    return s.Fs[static_cast<size_t>(n)];
}

// Step 1: the requested start, else the earliest next click of the files in play; then one
// pixel earlier.
TRecTime ScreenStart(TDisplaySession& s, TScreenModel& m, bool inPlay) {
    TRecTime start = s.ScreenCursor;
    if (m.RequestedStart.Mn > 0) {
        start = m.RequestedStart;
        m.RequestedStart.Mn = 0;
    } else if (inPlay) {
        bool first = true;
        for (int n = 1; n <= 3; ++n) {
            const TFileRec& f = Fs(s, n);
            if (!f.Open || !f.InPlay) continue;
            if (first || TimeBefore(f.NrTime, start)) start = f.NrTime;
            first = false;
        }
    }
    if (start.Mn < 0) start = TRecTime{std::max(1, Fs(s, 1).NrTime.Mn), start.FiveMuSec};
    start.FiveMuSec =
        static_cast<int32_t>(std::max<int64_t>(0, start.FiveMuSec - m.Zoom.TicksPerPixel()));
    return start;
}

// The minute-line interval that holds x: 0 before the first line.
size_t MinuteInterval(const std::vector<int>& lines, int x) {
    const auto after = std::upper_bound(lines.begin(), lines.end(), x);
    return static_cast<size_t>(after - lines.begin());
}

// Message pumps are rationed by the clicks drawn: after 200, then every 3000 more.
struct TPumpCounter {
    int64_t Drawn = 0;
    int64_t Next = 200;
    bool Due() {
        if (++Drawn < Next) return false;
        Next += 3000;
        return true;
    }
};

// Step 6 for one slot: its records up to the screen's end.
void DrawFileClicks(TDisplayContext& c, TClickScreen& k, int n, TPumpCounter& pump) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    TScreenCounts& counts = d.Counts;
    TFileRec& f = Fs(s, n);
    const bool zb3 = f.FileType == ftZB3;
    const bool hideTimeErrors = d.Options.On(doSuppressTimeErrors);
    const bool putValues = d.Options.On(doPutLineValsInResults);
    const bool avSpl = d.Options.On(doShowTopLineMean);
    const bool raw = f.PasteRaw;
    bool seen = false;
    TRecTime latest;
    int64_t previousTick = -1;
    counts.LastSlotDrawn = n;

    for (; f.InPlay && TimeBefore(f.NrTime, s.ScreenCursor); ReadNext(s, c.ui, n)) {
        const TRecTime t = f.NrTime;
        if (hideTimeErrors) {
            if (seen && TimeBefore(t, latest)) {
                counts.TimeErrorsPresent[static_cast<size_t>(n)] = true;
                continue;
            }
            latest = t;
            seen = true;
        }
        const int x = ClickX(k, g.DisplayLeft, g.DisplayRight, t);
        const int cls = f.NRtypeN;
        if (cls == rcMinute) {
            if (zb3) AnnotateMinute(s, f);
            DrawAnnotation(c, n, x);
            if (n == 1) {
                const size_t i = MinuteInterval(counts.MinuteLineX, x);
                if (i < counts.MinuteAngle.size()) counts.MinuteAngle[i] = AngleToDegrees(f.AngleN);
            }
        }
        if (cls > 127 || f.NrClk.Ncyc < 1) {
            k.ResetLastPoints();
            continue;
        }

        // A click: counted, drawn, and fed to the by-products.
        ++counts.ClicksInThisScreen[static_cast<size_t>(n)];
        const int64_t total = TotalTicks(t);
        if (zb3 && previousTick >= 0)
            counts.SmallestClickInterval =
                std::min<int64_t>(counts.SmallestClickInterval, std::llabs(total - previousTick));
        previousTick = total;
        const tClk& clk = f.NrClk;
        if (d.Screen.AutoAdvance && zb3 && (clk.SpClass == spNBHF || clk.SpClass == spNN) &&
            clk.Qn >= 1 && clk.Qn <= 3)
            ++counts.QualityCounts[static_cast<size_t>(n)][static_cast<size_t>(clk.Qn)];

        const int y = DrawClick(c, k, n, x);
        if (putValues) s.AddResult(std::to_string(x) + "\t" + std::to_string(y));
        if (raw && !TimeBefore(t, k.Start)) {
            if (k.RawLines.empty()) AddRawHeader(s, f, k.RawLines);
            k.RawLines.push_back(RawClickLine(s, f));
            ++d.Click.RawClicksCopied;
        }
        if (avSpl && !TimeBefore(t, k.PointerTime))
            FeedAvSpl(k.AvSpl, d.Click.TargetCalibAmp, clk.MaxPk, total);

        if (pump.Due()) {
            c.ui.ProcessMessages();
            if (s.StopFlag) {
                s.StopFlag = false;
                break;
            }
        }
    }

    if (raw && !k.RawLines.empty()) {
        std::string text;
        for (const std::string& line : k.RawLines) text += line + "\n";
        c.host.CopyToClipboard(text);
        k.RawLines.clear();
    }
}

// Step 8: auto-advance stops where two ZB3 files disagree about the classes shown.
void CheckAutoAdvance(TDisplaySession& s) {
    TDisplayState& d = s.Display;
    if (!d.Screen.AutoAdvance) return;
    const auto& q = d.Counts.QualityCounts;
    for (int a = 1; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b) {
            if (!Fs(s, a).Open || !Fs(s, b).Open) continue;
            if (Fs(s, a).FileType != ftZB3 || Fs(s, b).FileType != ftZB3) continue;
            if (q[static_cast<size_t>(a)] != q[static_cast<size_t>(b)])
                d.Screen.AutoAdvance = false;
        }
}

} // namespace

void DrawClickScreenContent(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TScreenModel& m = d.Screen;

    // 1. The screen's times.
    const bool inPlay = AnyFileInPlay(s);
    const TRecTime start = ScreenStart(s, m, inPlay);
    m.ScreenFrom = start;
    s.ScreenCursor = AddTicks(start, ScreenSpanTicks(d));
    s.FileControls.ScreenStartTimeLbl = ScreenTimeText(m.ScreenFrom);
    d.Labels.ScreenEndTimeLbl = ScreenTimeText(s.ScreenCursor);
    if (start.Mn > s.RangeEndMin) return;

    // 2. The counts of this screen. The per-train tables are some kilobytes: one allocation a
    // screen, none a click.
    auto k = std::make_unique<TClickScreen>();
    k->Start = start;
    k->TicksPerPixel = std::max<int64_t>(1, m.Zoom.TicksPerPixel());
    k->PointerTime = PixelToTime(s, m.PointerX);
    ResetAvSpl(k->AvSpl, d.Click.TargetCalibAmp);
    s.Filters.DrawingScreen = true;
    d.Counts.ClicksInThisScreen.fill(0);
    d.Counts.TimeErrorsPresent.fill(false);
    d.Counts.SmallestClickInterval = INT64_MAX;
    for (auto& q : d.Counts.QualityCounts) q.fill(0);

    // 3 to 5. The frame, the minutes, a solid pen and the history.
    ClearDisplayAndGrid(c);
    DrawMinuteLines(c, start);
    c.canvas.SetPen(clWhite, d.Axis.LineWidth + 1);
    RecordScreen(c);

    // 6. The clicks, slot by slot.
    TPumpCounter pump;
    for (int n = 1; n <= 3 && inPlay; ++n) {
        const TFileRec& f = Fs(s, n);
        if (f.Open && f.InPlay) DrawFileClicks(c, *k, n, pump);
    }

    // 7. After all files; "put displayed values in Results" applies to one screen.
    s.Filters.DrawingScreen = false;
    d.Labels.ScreenTimeMinNumberEdit = std::to_string(s.ScreenCursor.Mn);
    s.StopFlag = false;
    PositionFrontBar(s);
    RefreshFilterLabels(s);
    d.Options.Set(doPutLineValsInResults, false);
    if (d.Options.On(doShowTopLineMean))
        d.Click.AveSplLbl = AvSplText(k->AvSpl, s.Format.DecimalSeparator);

    // 8, 9.
    CheckAutoAdvance(s);
    UpdateCurrentScreen(c);
    m.ScreenShown = true;
    UpdateStatusLine(c);
}

void ClipRawDataClick(TDisplayContext& c, int pointerY) {
    TDisplaySession& s = c.s;
    TDisplayState& d = s.Display;
    d.Click.OmitSpreadsheetHeaders = false;
    std::string& said = s.FileControls.ShowAsLbl;
    // Every way of copying nothing is said: the clipboard keeps what it held.
    if (s.OpenFileCount == 0) return;
    if (!d.Screen.Zoom.High()) {
        said = std::string("Raw data is copied from the clicks of a 100ms or finer screen; at ") +
               ResolutionInfo(d.Screen.Zoom.Resolution()).TimeResLbl +
               " a column nothing was copied";
        return;
    }
    const int slot = d.Geometry.SlotAtY(pointerY);
    const bool inBand = slot >= 1 && slot <= 3 && Fs(s, slot).Open;
    if (inBand) Fs(s, slot).PasteRaw = true;
    d.Click.RawClicksCopied = 0;
    RefreshBtnClick(c, false);
    for (int n = 1; n <= 3; ++n) Fs(s, n).PasteRaw = false;
    const std::string file = inBand ? "f" + std::to_string(slot) : std::string();
    if (!inBand)
        said = "Raw data: the pointer was on no file's band; nothing was copied";
    else if (d.Click.RawClicksCopied == 0)
        said = "Raw data: no clicks of " + file + " on this screen; nothing was copied";
    else
        said = "Raw data: " + std::to_string(d.Click.RawClicksCopied) + " clicks of " + file +
               " copied to the clipboard";
}

} // namespace zebo
