// The time-order check of a data file.
#include "core/filetools/verify_file.h"

#include "core/filetools/copy_tools.h"

#include "core/display/display_session.h"
#include "core/display/time_text.h"
#include "core/filters/filter_controls.h"
#include "core/shell/user_interface.h"
#include "core/slots/minute_map.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <array>

namespace zebo {

namespace {

// The value is in FiveMuSec units of 5 µs: 20,000 × 5 µs = 0.1 s.
constexpr int32_t kBackwardStep = 20'000;     // 0.1 s
constexpr int32_t kLateInMinute = 11'800'000; // steps from the minute's last 1 s do not count
// Once Results holds this many lines, further error minutes are still counted in r.Errors but no
// longer listed.
constexpr size_t kMaxResultLines = 5'000;
// Only the first 51 of the 256 low-byte bins appear in each detail line.
constexpr int kHistogramShown = 51;

// One minute's accumulated errors, reset by EndMinute. Latest starts at -1, so the minute's first
// click can never count as a backward step.
struct TMinuteErrors {
    int Count = 0;
    std::string FirstTime;
    int32_t Step = 0;
    int32_t Latest = -1;
    bool Clicks = false;
    std::array<int, 256> Lsb{};
};

class TVerifier {
public:
    TVerifier(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c)
        : s_(s), ui_(ui), f_(s.Fs[1]), detail_(c.ReportLSBdistributions) {}

    void Run(TVerifyResult& r);

private:
    void EndMinute(TVerifyResult& r);

    TDisplaySession& s_;
    UserInterface& ui_;
    TFileRec& f_;
    bool detail_;
    TMinuteErrors m_;
    bool minuteOn_ = false;
};

// Adds the minute's count to the total. The column header is written only while Results is empty,
// so it appears once, above the first error line.
void TVerifier::EndMinute(TVerifyResult& r) {
    if (minuteOn_ && m_.Count > 0) {
        r.Errors += m_.Count;
        if (s_.DataMemo().Lines().empty())
            s_.AddResult(detail_ ? "Nerrors\tErrorTime\tError_ms\t'0\t'1\t'2\t'3"
                                 : "Nerrors\tErrorTime\tError_ms");
        if (s_.DataMemo().Lines().size() < kMaxResultLines) {
            // Step holds the size of the minute's latest backward step, since each error
            // overwrites it; it is shown in milliseconds.
            std::string line = std::to_string(m_.Count) + "\t" + m_.FirstTime + "\t" +
                               std::to_string(m_.Step / kTicksPerMs) + "\t";
            if (detail_)
                for (int k = 0; k < kHistogramShown; ++k)
                    line += std::to_string(m_.Lsb[static_cast<size_t>(k)]) + "\t";
            s_.AddResult(line);
        }
    }
    // An ON minute without a single click record is counted here, whether or not it had errors.
    if (minuteOn_ && !m_.Clicks) ++r.EmptyOnMinutes;
    m_ = TMinuteErrors{};
}

void TVerifier::Run(TVerifyResult& r) {
    const int64_t n = f_.LastLoggedMin - f_.FirstLoggedMin + 1;
    ui_.ProgressStart("Checking file time sequences", n, 0);
    // The progress bar is updated about 120 times per file, and every minute when the file has
    // fewer than 120 minutes.
    const int64_t step = std::max<int64_t>(n / 120, 1);
    SeekAllSlots(s_, ui_, f_.FirstLoggedMin, 0);
    // After the seek the first minute is already current without a minute record having been read,
    // so it is counted as read from the start.
    int64_t minutesRead = f_.InPlay ? 1 : 0;
    minuteOn_ = f_.MinON;
    if (minuteOn_) ++r.OnMinutes;
    int64_t minute = f_.FirstLoggedMin;
    while (f_.InPlay) {
        ReadNext(s_, ui_, 1);
        if (!f_.InPlay) break;
        if (f_.NRtypeN == rcMinute) {
            EndMinute(r);
            ++minute;
            ++minutesRead;
            minuteOn_ = f_.MinON;
            if (minuteOn_) ++r.OnMinutes;
            if ((minute - f_.FirstLoggedMin) % step == 0) {
                ui_.ProgressStep(minute - f_.FirstLoggedMin);
                ui_.ProcessMessages();
            }
            continue;
        }
        // Record types above 127 are not clicks, and clicks in OFF minutes are not checked.
        if (f_.NRtypeN > 127 || !minuteOn_) continue;
        const int32_t t = f_.NrTime.FiveMuSec;
        m_.Clicks = true;
        if (detail_) ++m_.Lsb[static_cast<size_t>(t & 0xFF)];
        // Example: with Latest at 500,000, a click at 470,000 is an error, while one at 485,000 is
        // not.
        if (t < m_.Latest - kBackwardStep && m_.Latest < kLateInMinute) {
            if (m_.Count == 0) m_.FirstTime = FullTimeText(f_.NrTime, true);
            ++m_.Count;
            m_.Step = m_.Latest - t;
        }
        // Latest is the running maximum, so after one late click every later click that lies more
        // than 0.1 s before it is also counted.
        m_.Latest = std::max(m_.Latest, t);
    }
    // The last minute's errors are reported too, not only those a following minute closes.
    EndMinute(r);
    // Complete needs as many minutes read as the index holds minute starts.
    r.Complete = minutesRead >= f_.MinStartsWritten;
}

} // namespace

TVerifyResult VerifyBtnClick(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c) {
    TVerifyResult r;
    TFileRec& f = s.Fs[1];
    // Leaves with Read false, so Ok() is false and Results is left as it was.
    if (!f.Open) {
        ui.ShowTimedMessage(5'000, "File 1 must be Open");
        return r;
    }
    if (!f.Mapped) MapSlot(s, ui, 1, false);
    // The whole file is read with every filter off; the user's filters and range come back.
    const TFilters savedFilters = s.Filters;
    const int64_t savedStart = s.RangeStartMin, savedEnd = s.RangeEndMin;
    // Every filter is switched off and the range set to the whole file, so each click is read; the
    // values saved above are put back at the end.
    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    s.RangeStartMin = f.FirstLoggedMin;
    s.RangeEndMin = f.LastLoggedMin;
    TVerifier v(s, ui, c);
    v.Run(r);
    r.Read = true;
    if (r.Errors > 0) {
        s.AddResult("");
        s.AddResult(f.ShortName + "  N of times sequence errors = " + std::to_string(r.Errors) +
                    "    ON minutes with no clicks = " + "\t" + std::to_string(r.EmptyOnMinutes));
    } else {
        s.AddResult(f.ShortName + "  Times are in sequence.    ON minutes with no clicks = " +
                    "\t" + std::to_string(r.EmptyOnMinutes));
    }
    // Records that end before the file's last minute are reported; the file is not changed.
    if (!r.Complete)
        s.AddResult(f.ShortName + "  the records end before the file's last minute: " +
                    "open it with 'Refresh maps' to have its end repaired");
    ui.ProgressEnd("");
    s.Filters = savedFilters;
    s.RangeStartMin = savedStart;
    s.RangeEndMin = savedEnd;
    // Asks the caller to bring the Results page forward.
    ++c.ResultsPageRequests;
    return r;
}

} // namespace zebo
