// Decoding of the records in a slot's buffer: the hot path of every display, analysis and
// export. Records are decoded straight from the buffer into the slot's fields.
#include "record_reader.h"

#include "record_fields.h"

#include "../display/click_filter.h"
#include "../shell/big_endian.h"
#include "../shell/logger_values.h"
#include "../shell/session.h"
#include "../shell/user_interface.h"

#include <algorithm>
#include <array>
#include <climits>

namespace zebo {

namespace {

// Pa per amplitude unit, by kHz; below 20 kHz there is none.
constexpr std::array<double, 256> kPascalFactors = [] {
    struct TRange {
        int From, To;
        double Factor;
    };
    constexpr TRange ranges[] = {
        {30, 31, 0.23},   {32, 32, 0.22},   {33, 33, 0.20},   {34, 34, 0.18},   {35, 35, 0.17},
        {36, 36, 0.16},   {37, 37, 0.14},   {38, 38, 0.13},   {39, 39, 0.12},   {40, 44, 0.14},
        {45, 59, 0.10},   {60, 69, 0.11},   {70, 77, 0.10},   {78, 81, 0.09},   {82, 83, 0.08},
        {84, 86, 0.07},   {87, 91, 0.06},   {92, 99, 0.05},   {100, 109, 0.06}, {110, 119, 0.05},
        {120, 132, 0.06}, {133, 139, 0.07}, {140, 147, 0.08}, {148, 152, 0.09}, {153, 159, 0.10},
        {160, 255, 0.20},
    };
    std::array<double, 256> t{};
    for (int k = 20; k <= 29; ++k) t[static_cast<size_t>(k)] = 0.23 + 0.09 * (30 - k);
    for (const TRange& r : ranges)
        for (int k = r.From; k <= r.To; ++k) t[static_cast<size_t>(k)] = r.Factor;
    return t;
}();

inline float Pascals(int maxPk, int kHz) {
    return kHz < 20 ? 5.0F : static_cast<float>(maxPk * kPascalFactors[static_cast<size_t>(kHz)]);
}

// The cycle periods (ticks x 8) by kHz, looked up once.
const std::array<int, 256>& kPeriods = PeriodTable();

// A click record (class below 251) at `r`: decoded, filtered and passed.
inline bool DecodeClick(Session& s, UserInterface& ui, int slot, TFileRec& f, const uint8_t* r,
                        int cls) {
    if (cls >= rcFirstInvalid) {
        ReportClassError(s, ui, f, cls);
        f.NRtypeN = 0;
    }
    // All nine bytes are taken into locals before anything is stored: a store into the slot
    // might alias the buffer, which would force every later byte to be loaded after it.
    const int ncyc = r[3], bwByte = r[4], khz = r[5], endFreq = r[6], peak = r[7], envelope = r[8];
    int ticks = static_cast<int>(BE24(r));
    // The logger stamps the end of a click: move it back to the start.
    if (f.FileType == ftZB1) ticks = std::max(1, ticks - ((ncyc * kPeriods[khz]) >> 3));
    tClk& c = f.NrClk;
    c.Ncyc = ncyc;
    c.avF = khz;
    if (ticks <= 0) {
        // A ZB2/ZB3 record at tick 0 is delivered as it is, unfiltered.
        f.NrTime.FiveMuSec = ticks;
        f.BufPosn += f.RecBytes;
        return true;
    }
    const int bw = khz / 10 + bwByte > 22 ? std::max(5, 17 - khz / 10) : bwByte;
    c.BW = bw;
    c.EndFreq = endFreq;
    c.MaxPk = peak;
    c.MaxPascals = Pascals(peak, khz);
    c.Envelope = envelope;
    if (f.FileType != ftZB1) DecodeClusterFields(s, ui, f, r);

    f.NrTime.FiveMuSec = ticks;
    // With every filter ignored the filter test only counts the click (records of class 253,
    // the one exception, never get this far).
    bool pass = true;
    if (s.Filters.Box(fbIgnoreFilters))
        ++s.ClickCounts.ClicksThisMinute;
    else
        pass = ClickPassesFilters(s.Filters, slot, f, s.ClickCounts);
    if (pass) {
        if (ticks > f.lastReadTime && ticks <= kTicksPerMinute) {
            f.lastReadTime = ticks;
        } else {
            f.lastReadTime = s.ScreenCursor.FiveMuSec;
            ++s.DisplayTimeErrors;
        }
    }
    f.BufPosn += f.RecBytes;
    return pass;
}

// The write-back flag may be set while a buffer is in use (before the tool changes anything in
// it): the buffer as read is kept from then on, so that only what the tool changes is written.
void KeepBufferAsReadFromNow(Session& s, int slot, TFileRec& f) {
    if (!s.WriteBack || slot != 2 || f.FBufAsReadValid) return;
    f.FBufAsRead.assign(f.FBuf.begin(),
                        f.FBuf.begin() + std::clamp(f.NumRead, 0, static_cast<int>(f.FBuf.size())));
    f.FBufAsReadValid = true;
}

void EndPlay(Session& s, UserInterface& ui, int slot, TFileRec& f) {
    f.InPlay = false;
    if (s.WriteBack && slot == 2) WriteBackBuffer(s, ui, slot);
}

bool ValidSlot(int slot) {
    return slot >= 1 && slot <= kMaxSlots;
}

} // namespace

float MaxPascalsOf(int maxPk, int kHz) {
    return Pascals(maxPk, std::clamp(kHz, 0, 255));
}

namespace {

// One record at BufPosn (DecodeRecord for a valid slot).
inline bool DecodeAtBufPosn(Session& s, UserInterface& ui, int slot, TFileRec& f) {
    if (f.BufPosn + f.RecBytes > f.NumRead) {
        RefillBuffer(s, ui, slot);
        if (!f.InPlay) return true;
    }
    if (s.WriteBack) KeepBufferAsReadFromNow(s, slot, f);
    const uint8_t* r = f.FBuf.data() + f.BufPosn;
    const int cls = r[f.RecBytesMinus1];
    f.NRtypeN = cls;
    if (cls < rcDeleted) return DecodeClick(s, ui, slot, f, r, cls);

    switch (cls) {
    case rcMinute: {
        // The minute record past the process range is left unread for the next seek.
        const int64_t next = int64_t{f.NrTime.Mn} + 1;
        f.NrTime.Mn = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
        if (next > s.RangeEndMin || next >= INT32_MAX) {
            EndPlay(s, ui, slot, f);
            return true;
        }
        DecodeMinuteRecord(s, slot);
        f.BufPosn += f.RecBytes;
        return true;
    }
    case rcEnd:
        f.NrClk.Ncyc = 0;
        s.PlayFlag = false;
        EndPlay(s, ui, slot, f);
        return true;
    default:
        // Deleted records (251), and classes 252 and 253, which the program never writes, are
        // passed over alike.
        f.BufPosn += f.RecBytes;
        return false;
    }
}

} // namespace

bool DecodeRecord(Session& s, UserInterface& ui, int slot) {
    if (!ValidSlot(slot)) return true;
    return DecodeAtBufPosn(s, ui, slot, s.Fs[static_cast<size_t>(slot)]);
}

void ReadNext(Session& s, UserInterface& ui, int slot) {
    if (!ValidSlot(slot)) return;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    while (f.InPlay) {
        f.NRtypeN = rcEnd;
        if (DecodeAtBufPosn(s, ui, slot, f)) return;
    }
}

} // namespace zebo
