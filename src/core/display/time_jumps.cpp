// Jumps to a time: typed, saved in the file, at the pointer, or chosen with the time slider.
#include "core/display/navigation.h"

#include "core/display/screen_model.h"
#include "core/display/time_text.h"

#include "core/datafiles/repair_journal.h"
#include "core/display/display_session.h"
#include "core/shell/big_endian.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zebo {

namespace {

// The byte offset of the saved time point in the file header, used both for the journal write and
// for the in-memory header copy.
constexpr int kSavedTimePointOffset = 314;

// The saved time point of an open file: the minute and the ticks, 4 bytes each, big-endian,
// through the repair journal (so that it can be undone) and read back. A failed write is
// listed and leaves the slot's point as its file holds it.
bool WriteSavedTimePoint(TDisplaySession& s, TFileRec& f, const TRecTime& t) {
    std::array<uint8_t, 8> bytes{};
    WriteBigEndian(bytes, 0, t.Mn, 4);
    WriteBigEndian(bytes, 4, t.FiveMuSec, 4);
    const TIoStatus io = WriteHeaderBytes(f.Infile, f.Name, kSavedTimePointOffset, bytes.data(),
                                          bytes.size(), "go to point");
    if (!io.Ok()) {
        s.ErrorsMemo.Add("SaveGoToTime IO error " + io.Text);
        return false;
    }
    // The in-memory header is updated only after the write succeeds, so it keeps matching the
    // file.
    std::memcpy(f.Header.Data() + kSavedTimePointOffset, bytes.data(), bytes.size());
    // A negative minute or tick value is kept as 0 in these slot fields, and
    // GoToStoredTimeBtnClick treats a GoToMin of 0 as no saved point.
    f.GoToMin = std::max(0, t.Mn);
    f.GoToFiveMusec = std::max(0, t.FiveMuSec);
    return true;
}

int64_t SpanMinutes(const TDisplayState& d) {
    // Whole minutes only: a span of 90 s gives 1.
    return ScreenSpanTicks(d) / kTicksPerMinute;
}

} // namespace

// Parses the typed time and, when it lies in the selected range, redraws the screen with that time
// in the middle.
void GoToTimeBtnClick(TDisplayContext& c, const std::string& text) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    d.Labels.DropTimeTextEdit = text;
    const std::optional<TRecTime> t = ParseTypedTime(text);
    if (!t) {
        c.ui.ShowTimedMessage(10'000, kTimeFormatError);
        return;
    }
    // Minutes below 50,000,000 are ignored without a message.
    if (t->Mn < 50'000'000) return;
    if (!s.Fs[1].Open) {
        d.Labels.DropTimeTextEdit.clear();
        c.ui.ShowTimedMessage(3000, "File 1 must be Open... then try again");
        return;
    }
    if (t->Mn < s.RangeStartMin || t->Mn > s.RangeEndMin) {
        c.ui.ShowTimedMessage(3000, " Time not within range currently in use");
        return;
    }
    c.host.HideMenu();
    // The typed time in the middle of the screen.
    s.ScreenCursor = AddTicks(*t, HalfSpanTicks(d));
    RefreshBtnClick(c, false);
}

void DropTimeTextEditDblClick(TDisplaySession& s, UserInterface& ui, const std::string& text) {
    s.Display.Labels.DropTimeTextEdit = text;
    const std::optional<TRecTime> t = ParseTypedTime(text);
    if (!t) {
        ui.ShowTimedMessage(10'000, kTimeFormatError);
        return;
    }
    // Only shows the typed time's minute number; the screen does not move.
    s.Display.Labels.MinuteNumberTranslatorEdit = std::to_string(t->Mn);
}

// Writes to every open slot even after a failure; the result is false if any write failed.
bool SaveTimePoint(TDisplaySession& s, const TRecTime& t) {
    bool ok = true;
    for (int n = 1; n <= kMaxSlots; ++n) {
        TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (f.Open) ok = WriteSavedTimePoint(s, f, t) && ok;
    }
    return ok;
}

void SaveGoToTime(TDisplayContext& c, int pointerX) {
    // The result is ignored here; any failures are already listed in ErrorsMemo.
    SaveTimePoint(c.s, PixelToTime(c.s, pointerX));
}

void GoToStoredTimeBtnClick(TDisplayContext& c, int pointerY) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const int under = d.Geometry.SlotAtY(pointerY);
    // A pointer outside every band uses slot 1.
    const TFileRec& f = s.Fs[static_cast<size_t>(under == 0 ? 1 : under)];
    if (!f.Open || f.GoToMin <= 0) return;
    const TRecTime saved{static_cast<int32_t>(f.GoToMin), static_cast<int32_t>(f.GoToFiveMusec)};
    // Half a span after the saved time puts it in the middle of the screen.
    s.ScreenCursor = AddTicks(saved, HalfSpanTicks(d));
    RefreshBtnClick(c, false);
}

void PasteCurrenttimeIntoGoToBoxBtnClick(TDisplayContext& c, int pointerX) {
    TDisplaySession& s = c.s;
    s.Display.Labels.DropTimeTextEdit = FullTimeText(PixelToTime(s, pointerX));
    // Every slot is sought to the current cursor, not to the pasted time.
    SeekAllSlots(s, c.ui, s.ScreenCursor.Mn, s.ScreenCursor.FiveMuSec);
}

// Sizes and places the front bar as the screen's share of the selected range. Example: a 60-minute
// span, a 1440-minute range and a 720 px display give a width of 30. The width never drops below 8
// and never exceeds the larger of 8 and half the display.
void PositionFrontBar(TDisplaySession& s) {
    TDisplayState& d = s.Display;
    const TDisplayGeometry& g = d.Geometry;
    TFrontBar& bar = d.Labels.FrontBar;
    bar.Text.clear();
    // A range of 0 or less is taken as 1 minute, so the divisions below never divide by zero.
    const int64_t range = std::max<int64_t>(1, RangeMinutes(s));
    const int64_t span = SpanMinutes(d);
    bar.Width = static_cast<int>(
        std::clamp<int64_t>(span * g.DisplayWidth / range, 8, std::max(8, g.DisplayWidth / 2)));
    const TRecTime start = AddTicks(s.ScreenCursor, -ScreenSpanTicks(d));
    // The left end of the screen, measured from the range start and scaled to pixels. The bar is
    // then held between FrontBarLeft and DisplayRight minus its width.
    const int64_t offset = (int64_t{start.Mn} - s.RangeStartMin) * g.DisplayWidth / range;
    bar.Left = static_cast<int>(
        std::clamp<int64_t>(g.FrontBarLeft + offset, g.FrontBarLeft, g.DisplayRight - bar.Width));
}

std::string FrontBarDragText(const TDisplaySession& s, int sliderLeft) {
    const TDisplayGeometry& g = s.Display.Geometry;
    // The inverse of the bar's placement: the range start plus (sliderLeft - DisplayLeft) × range
    // / width. Example: 360 px past DisplayLeft on a 720 px display over 1440 minutes gives the
    // start plus 720.
    const int64_t minute =
        s.RangeStartMin + int64_t{sliderLeft - g.DisplayLeft} * RangeMinutes(s) / g.DisplayWidth;
    return MinuteDateText(minute, s.Format);
}

void FrontBarRelease(TDisplayContext& c, int sliderLeft) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    const TDisplayGeometry& g = d.Geometry;
    c.host.HideMenu();
    d.Labels.FrontBar.Text.clear();
    int64_t minute = 0;
    // Within 10 px of the right end snaps to the last full screen of the range, and left of the
    // display snaps to the range start.
    if (sliderLeft >= g.DisplayRight - 10)
        minute = s.RangeEndMin - SpanMinutes(d);
    else if (sliderLeft < g.DisplayLeft)
        minute = s.RangeStartMin;
    else
        minute = s.RangeStartMin +
                 int64_t{sliderLeft - g.DisplayLeft} * RangeMinutes(s) / g.DisplayWidth;
    // The cursor goes to tick 0 of the chosen minute, and every slot is sought to that same point.
    s.ScreenCursor = MinuteStart(minute);
    SeekAllSlots(s, c.ui, minute, 0);
    ShowScreen(c, 0, smUnchanged);
}

void BackBarClick(TDisplayContext& c, int x) {
    const TFrontBar& bar = c.d().Labels.FrontBar;
    // A click on the bar itself does nothing; left of it shows an earlier screen and right of it a
    // later one.
    if (x < bar.Left)
        ShowScreen(c, x, smEarlier);
    else if (x >= bar.Left + bar.Width)
        ShowScreen(c, x, smLater);
}

} // namespace zebo
