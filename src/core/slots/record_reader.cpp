// Decoding of the records in a slot's buffer: the hot path of every display, analysis and
// export. Records are decoded straight from the buffer into the slot's fields.
#include "core/slots/record_reader.h"

#include "core/slots/record_fields.h"

#include "core/datafiles/zb1_format.h"
#include "core/filters/click_filter.h"
#include "core/shell/logger_values.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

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

// The cycle periods (ticks x 8) by kHz, copied once so that the hot path reads them directly.
const std::array<int, 256> kPeriods = PeriodTable();

// The first nine bytes of a click, taken into locals before anything is stored: a store into
// the slot might alias the buffer, which would force every later byte to be loaded after it.
struct TClickBytes {
    int Ticks, Ncyc, BwByte, KHz, EndFreq, Peak, Envelope;
};

inline TClickBytes ReadClickBytes(const uint8_t* r, bool isZB1) {
    const uint32_t word = zb1::TimeAndNcyc(r);
    TClickBytes b{static_cast<int>(word >> 8),
                  static_cast<int>(word & 0xFF),
                  r[zb1::kBW],
                  r[zb1::kKHz],
                  r[zb1::kEndFreq],
                  r[zb1::kMaxPk],
                  r[zb1::kEnvelope]};
    // The logger stamps the end of a ZB1 click: move it back to the start.
    if (isZB1) b.Ticks = std::max(1, b.Ticks - ((b.Ncyc * kPeriods[b.KHz]) >> 3));
    return b;
}

// The bandwidth byte's limit and the bandwidth given above it, by kHz: a byte over
// 22 - kHz / 10 is replaced by max(5, 17 - kHz / 10).
struct TBandwidthCap {
    int Limit, Capped;
};
constexpr std::array<TBandwidthCap, 256> kBandwidthCaps = [] {
    std::array<TBandwidthCap, 256> t{};
    for (int k = 0; k < 256; ++k)
        t[static_cast<size_t>(k)] = {22 - k / 10, std::max(5, 17 - k / 10)};
    return t;
}();

// The click values after Ncyc and avF. The bandwidth and the amplitude in Pa depend on each
// click: both sides are worked out and one is picked, so that no branch on the data can be
// mispredicted (the bandwidth's ?: compiles to a branch that noise clicks mispredict about
// every other record, hence the mask).
inline void StoreClickValues(tClk& c, const TClickBytes& b, const std::array<uint8_t, 256>& env) {
    const TBandwidthCap cap = kBandwidthCaps[static_cast<size_t>(b.KHz)];
    const int capMask = -static_cast<int>(b.BwByte > cap.Limit);
    c.BW = b.BwByte ^ ((b.BwByte ^ cap.Capped) & capMask);
    c.EndFreq = b.EndFreq;
    c.MaxPk = b.Peak;
    const float pascals = static_cast<float>(b.Peak * kPascalFactors[static_cast<size_t>(b.KHz)]);
    c.MaxPascals = b.KHz < 20 ? 5.0F : pascals;
    c.Envelope = env[static_cast<size_t>(b.Envelope)];
}

// A delivered click's time: in order within its minute, or counted as a display time error.
inline void CheckClickTime(TSlotState& s, TFileRec& f, int ticks) {
    const bool inOrder = ticks > f.lastReadTime && ticks <= kTicksPerMinute;
    f.lastReadTime = inOrder ? ticks : s.ScreenCursor.FiveMuSec;
    s.DisplayTimeErrors += inOrder ? 0 : 1;
}

// A click record (class below 251; an invalid class is reported by the caller) at `r`: decoded,
// filtered and passed.
inline bool DecodeClick(TSlotState& s, UserInterface& ui, int slot, TFileRec& f, const uint8_t* r) {
    const TClickBytes b = ReadClickBytes(r, f.FileType == ftZB1);
    tClk& c = f.NrClk;
    c.Ncyc = b.Ncyc;
    c.avF = b.KHz;
    if (b.Ticks <= 0) {
        // A ZB2/ZB3 record at tick 0 is delivered as it is, unfiltered.
        f.NrTime.FiveMuSec = b.Ticks;
        f.BufPosn += f.RecBytes;
        return true;
    }
    StoreClickValues(c, b, f.EnvelopeCodes);
    if (f.FileType != ftZB1) DecodeClusterFields(s, ui, f, r);

    f.NrTime.FiveMuSec = b.Ticks;
    // With every filter ignored the filter test only counts the click (records of class 253,
    // the one exception, never get this far).
    bool pass = true;
    if (s.Filters.Box(fbIgnoreFilters))
        ++s.ClickCounts.ClicksThisMinute;
    else
        pass = ClickPassesFilters(s.Filters, slot, f, s.ClickCounts);
    if (pass) CheckClickTime(s, f, b.Ticks);
    f.BufPosn += f.RecBytes;
    return pass;
}

// The write-back flag may be set while a buffer is in use (before the tool changes anything in
// it): the buffer as read is kept from then on, so that only what the tool changes is written.
void KeepBufferAsReadFromNow(TSlotState& s, int slot, TFileRec& f) {
    if (!s.WriteBack || slot != 2 || f.FBufAsReadValid) return;
    f.FBufAsRead.assign(f.FBuf.begin(),
                        f.FBuf.begin() + std::clamp(f.NumRead, 0, static_cast<int>(f.FBuf.size())));
    f.FBufAsReadValid = true;
}

void EndPlay(TSlotState& s, UserInterface& ui, int slot, TFileRec& f) {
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

// One record at BufPosn, any case: a refill, the write-back copy, an invalid class, the
// minute, end and passed-over records. Out of line, so that the common path stays small.
[[gnu::noinline]] bool DecodeAnyRecord(TSlotState& s, UserInterface& ui, int slot, TFileRec& f) {
    if (f.BufPosn + f.RecBytes > f.NumRead) {
        RefillBuffer(s, ui, slot);
        if (!f.InPlay) return true;
    }
    if (s.WriteBack) KeepBufferAsReadFromNow(s, slot, f);
    const uint8_t* r = f.FBuf.data() + f.BufPosn;
    const int cls = r[f.RecBytesMinus1];
    f.NRtypeN = cls;
    if (cls < rcDeleted) {
        if (cls >= rcFirstInvalid) {
            ReportClassError(s, ui, f, cls);
            f.NRtypeN = 0;
        }
        return DecodeClick(s, ui, slot, f, r);
    }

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

// One record at BufPosn (DecodeRecord for a valid slot): a click of a valid class in the
// buffer, outside a write-back, here; everything else in DecodeAnyRecord.
inline bool DecodeAtBufPosn(TSlotState& s, UserInterface& ui, int slot, TFileRec& f) {
    const int posn = f.BufPosn;
    if (posn + f.RecBytes <= f.NumRead && !s.WriteBack) {
        const uint8_t* r = f.FBuf.data() + posn;
        const int cls = r[f.RecBytesMinus1];
        if (cls < rcFirstInvalid) {
            f.NRtypeN = cls;
            return DecodeClick(s, ui, slot, f, r);
        }
    }
    return DecodeAnyRecord(s, ui, slot, f);
}

} // namespace

bool DecodeRecord(TSlotState& s, UserInterface& ui, int slot) {
    if (!ValidSlot(slot)) return true;
    return DecodeAtBufPosn(s, ui, slot, s.Fs[static_cast<size_t>(slot)]);
}

namespace {

// ReadNext for any slot and record.
[[gnu::noinline]] void ReadNextAny(TSlotState& s, UserInterface& ui, int slot) {
    if (!ValidSlot(slot)) return;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    while (f.InPlay) {
        f.NRtypeN = rcEnd;
        if (DecodeAtBufPosn(s, ui, slot, f)) return;
    }
}

} // namespace

// The common case first, with nothing it does not need: a ZB1 click of a valid class in the
// buffer, with the filters ignored and no write-back. It calls nothing and checks nothing it
// does not need; every other case goes to ReadNextAny, which delivers the same values.
void ReadNext(TSlotState& s, UserInterface& ui, int slot) {
    if (ValidSlot(slot) && s.Filters.Box(fbIgnoreFilters) && !s.WriteBack) {
        TFileRec& f = s.Fs[static_cast<size_t>(slot)];
        const int posn = f.BufPosn;
        if (f.InPlay && f.FileType == ftZB1 && posn + f.RecBytes <= f.NumRead) {
            const uint8_t* r = f.FBuf.data() + posn;
            const int cls = r[f.RecBytesMinus1];
            if (cls < rcFirstInvalid) {
                const TClickBytes b = ReadClickBytes(r, true);
                f.NRtypeN = cls;
                tClk& c = f.NrClk;
                c.Ncyc = b.Ncyc;
                c.avF = b.KHz;
                StoreClickValues(c, b, f.EnvelopeCodes);
                f.NrTime.FiveMuSec = b.Ticks;
                ++s.ClickCounts.ClicksThisMinute;
                CheckClickTime(s, f, b.Ticks);
                f.BufPosn = posn + f.RecBytes;
                return;
            }
        }
    }
    ReadNextAny(s, ui, slot);
}

} // namespace zebo
