// Skipping empty screens through the seek file, fast forward, and the seek controls.
#include "core/display/navigation.h"

#include "core/display/screen_model.h"

#include "core/display/display_session.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <charconv>

namespace zebo {

namespace {

std::string FileNumber(int slot) {
    return std::to_string(slot);
}

// Whether a record of the seek file counts towards MinNToShow.
bool Counts(const TDisplaySession& s, const TFileRec& f) {
    // Records of any other file type always count. For ZB3, Hi+Mod mode asks for NrClk.Qn above 1,
    // while Seek mode asks for above -1.
    if (f.FileType != ftZB3) return true;
    return s.Display.Screen.SeekHiMod ? f.NrClk.Qn > 1 : f.NrClk.Qn > -1;
}

void WriteMinNToShow(TDisplaySession& s, int n) {
    s.FileControls.MinNToShowEditText = std::to_string(n);
}

// The seek file a seek button uses when no seek box is ticked: the first open ZB3 file in
// slot order, else the first open file.
void ChooseSeekFile(TDisplaySession& s) {
    // A seek file already chosen is kept, and the boxes are touched only when a file is newly
    // chosen.
    if (s.SeekFile != 0) return;
    int chosen = 0;
    for (int n = 1; n <= kMaxSlots && chosen == 0; ++n)
        if (s.Fs[static_cast<size_t>(n)].Open && s.Fs[static_cast<size_t>(n)].FileType == ftZB3)
            chosen = n;
    for (int n = 1; n <= kMaxSlots && chosen == 0; ++n)
        if (s.Fs[static_cast<size_t>(n)].Open) chosen = n;
    // With no open slot, SeekFile stays 0 and the boxes are unchanged.
    if (chosen == 0) return;
    TFileControls& fc = s.FileControls;
    // Only the chosen slot's box is ticked and captioned, and every other caption is emptied.
    for (int n = 1; n <= kMaxSlots; ++n) {
        TSkipBox& box = fc.SkipOn[static_cast<size_t>(n)];
        box.Checked = n == chosen;
        box.Caption = box.Checked ? "Skip on " + s.Fs[static_cast<size_t>(n)].ShortName : "";
    }
    s.SeekFile = chosen;
}

} // namespace

int MinNToShow(const TDisplaySession& s) {
    const std::string& t = s.FileControls.MinNToShowEditText;
    int v = 0;
    // The whole text must be a number: empty text, trailing characters or overflow give 0, which
    // SeekNextScreen treats as no seeking.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc{} && end == t.data() + t.size() ? v : 0;
}

// Reads the seek file forward, candidate screen by candidate screen, until one holds more than
// MinNToShow counted clicks, then moves every slot to a screen starting a quarter span before the
// click that passed. Returns true when a screen is ready to draw, seeking off included, and false
// when the seek file runs out.
bool SeekNextScreen(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TScreenModel& m = d.Screen;
    const int minN = MinNToShow(s);
    // A threshold below 2 means every screen qualifies, so the current one is drawn as it stands.
    if (minN < 2) return true;
    if (s.SeekFile == 0) {
        // With no seek file the threshold is reset to 1, so later calls pass straight through.
        WriteMinNToShow(s, 1);
        return true;
    }
    const int slot = s.SeekFile;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];

    // 2. Position reports every hundredth of the range (fewer on a narrow display).
    const int width = d.Geometry.DisplayWidth;
    // Example: width 300 gives 75 parts, and a 1500-minute range then gives a progress label every
    // 20 minutes.
    const int64_t parts = width < 404 ? std::max(1, width / 4) : 100;
    const int64_t step = std::max<int64_t>(1, (s.RangeEndMin - s.RangeStartMin) / parts);
    const int64_t m0 = s.ScreenCursor.Mn;
    int64_t nextMark = m0 + step;

    // 3. Candidate screens until one holds more than MinNToShow counted clicks.
    int count = 0;
    TRecTime candidate;
    do {
        // A requested start (Mn above 0) is used once and cleared; later rounds take the seek
        // file's next record time.
        if (m.RequestedStart.Mn > 0) {
            candidate = m.RequestedStart;
            m.RequestedStart.Mn = 0;
        } else if (!f.InPlay) {
            m.AutoAdvance = false;
            m.FastForwardOn = false;
            s.StopFlag = false;
            c.ui.ShowTimedMessage(3000, "no more clicks in File " + FileNumber(slot));
            return false;
        } else {
            candidate = f.NrTime;
        }
        // The candidate is set one pixel earlier and the cursor one span after it, so the click at
        // the candidate falls inside the screen.
        candidate = AddTicks(candidate, -OnePixelTicks(d));
        s.ScreenCursor = AddTicks(candidate, ScreenSpanTicks(d));
        if (s.ScreenCursor.Mn > nextMark) {
            s.FileControls.ProgressLbl = MinuteDateText(s.ScreenCursor.Mn, s.Format);
            nextMark += step;
        }
        count = 0;
        // Reading stops as soon as the count exceeds minN, before ReadNext, so NrTime is left on
        // the click that passed.
        while (f.InPlay && TimeBefore(f.NrTime, s.ScreenCursor)) {
            // Records of type 254 are never counted.
            if (f.NRtypeN != 254 && Counts(s, f)) ++count;
            if (count > minN) break;
            ReadNext(s, c.ui, slot);
        }
        // Lets STOP or other input set StopFlag between candidates.
        c.ui.ProcessMessages();
        if (s.StopFlag || !f.InPlay) {
            if (!f.InPlay)
                c.ui.ShowTimedMessage(3000, "no more clicks in File " + FileNumber(slot));
            s.StopFlag = false;
            m.FastForwardOn = false;
            m.AutoAdvance = false;
            break;
        }
    } while (count <= minN && candidate.Mn <= s.RangeEndMin);

    // 4. The end of the seek file's data.
    if (!f.InPlay && count <= minN) {
        // This is reached only when the data ran out below the threshold. A user stop with data
        // left goes on to step 5 and places the screen at the current record.
        s.FileControls.ProgressLbl = "END of DATA in File " + FileNumber(slot);
        m.FastForwardOn = false;
        return false;
    }
    // 5. The screen starts a quarter screen before the click that passed the threshold.
    s.ScreenCursor = AddTicks(f.NrTime, -QuarterSpanTicks(d));
    // The status line shows MinutesSkipped once and then resets it.
    m.MinutesSkipped = s.ScreenCursor.Mn - m0;
    m.RequestedStart = s.ScreenCursor;
    // All slots, not only the seek file, are moved to the new screen start.
    SeekAllSlots(s, c.ui, s.ScreenCursor.Mn, s.ScreenCursor.FiveMuSec);
    return true;
}

// Starts fast forward. While it runs, a call halves the delay when it comes from the button and
// doubles it otherwise, kept within 1..8192 ms; for example, 2048 becomes 1024 or 4096. The
// starting call loops, drawing screens and waiting FastForwardDelay between them, and returns only
// when the run stops.
void FastForwardButtonClick(TDisplayContext& c, bool fromButton) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    TScreenModel& m = d.Screen;
    // 1. A click while it runs changes the delay.
    if (m.FastForwardOn) {
        m.FastForwardDelay = fromButton ? std::max(1, m.FastForwardDelay / 2)
                                        : std::min(8192, m.FastForwardDelay * 2);
        s.FileControls.DataPosnLbl =
            "Delay: " + std::to_string(m.FastForwardDelay) + "ms.   Hold ESC to stop";
        return;
    }
    // 2, 3.
    m.FastForwardDelay = 2048;
    s.StopFlag = false;
    if (s.SeekFile == 0) {
        c.ui.ShowMessage("Fast forward requires one open file\r\nto be set as the seek file");
        return;
    }
    m.FastForwardOn = true;
    // 4. Screen after screen until the data end, STOP or Esc.
    while (m.FastForwardOn) {
        // Stops when no open slot has records left.
        if (!AnyFileInPlay(s)) break;
        if (m.Zoom.High()) {
            // A false result leaves the screen undrawn. On both of its false paths SeekNextScreen
            // has also cleared FastForwardOn, which ends the loop.
            if (SeekNextScreen(c)) {
                c.drawer.DrawClickScreen(c);
                c.host.ScreenDrawn();
            }
        } else {
            // At a low resolution no seeking is done; the count screen is drawn with the
            // fast-forward flag set.
            c.drawer.DrawCountScreen(c, true);
            c.host.ScreenDrawn();
        }
        // StopFlag and Esc are checked both before and after the wait, so a stop made during the
        // wait is not followed by another screen.
        if (s.StopFlag || c.host.EscHeld()) break;
        c.ui.ProcessMessages();
        c.host.WaitWithMessages(m.FastForwardDelay);
        if (s.StopFlag || c.host.EscHeld()) break;
    }
    s.StopFlag = false;
    m.FastForwardOn = false;
}

void SkipUpBtnClick(TDisplaySession& s) {
    ChooseSeekFile(s);
    const int n = MinNToShow(s);
    // Doubles the threshold; a zero, negative or unreadable one restarts at 1. For example, 3
    // becomes 6.
    WriteMinNToShow(s, n <= 0 ? 1 : n * 2);
}

void SkipDownBtnClick(TDisplaySession& s) {
    ChooseSeekFile(s);
    // Halving floors and never goes below 1: 5 becomes 2, and 1 stays 1.
    WriteMinNToShow(s, std::max(1, MinNToShow(s) / 2));
}

void SkipCountLblClick(TDisplaySession& s) {
    TScreenModel& m = s.Display.Screen;
    // The mode changes which ZB3 records Counts accepts.
    m.SeekHiMod = !m.SeekHiMod;
    s.Display.Labels.SkipCountLbl = m.SeekHiMod ? "Hi+Mod" : "Seek";
}

void MinNToShowEditChange(TDisplaySession& s, const std::string& text) {
    s.FileControls.MinNToShowEditText = text;
}

} // namespace zebo
