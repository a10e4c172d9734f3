/*
 * Turns the filter boxes into exclusive bounds once, tests each ZB1 click record against them, and
 * copies a minute's passing clicks into TMinuteClick entries with their times moved from a click's
 * end to its start. A default TRawFilters, or one built from boxes that are all off, keeps its
 * defaults and passes every record with no minute limit, so FilterMinuteClicks then copies the
 * whole minute.
 */
#include "core/detector/raw_filters.h"

#include "core/datafiles/zb1_format.h"
#include "core/shell/logger_values.h"

#include <algorithm>
#include <cstring>

namespace zebo {

bool TRawFilters::FiltersOn(const TRawFilterBoxes& b) {
    return b.SPLmin >= 2 || b.NcycMin >= 2 || b.KHzMin >= 2 || b.KHzMax >= 1 || b.MinuteLimit >= 1;
}

TRawFilters::TRawFilters(const TRawFilterBoxes& b) : on_(FiltersOn(b)) {
    if (!on_) return;
    splMinMinus1_ = b.SPLmin - 1;
    ncycMinMinus1_ = b.NcycMin - 1;
    kHzMinMinus1_ = b.KHzMin - 1;
    // KHzMax 0 gives 170 as the exclusive bound, so clicks up to 169 kHz pass; otherwise the box
    // value itself is the highest kept kHz.
    kHzMaxPlus1_ = b.KHzMax == 0 ? 170 : b.KHzMax + 1;
    minuteLimit_ = b.MinuteLimit <= 0 ? INT64_MAX : b.MinuteLimit;
    weak_ = b.Weak;
}

bool TRawFilters::Passes(const uint8_t* r) const {
    if (!on_) return true;
    const int ncyc = r[zb1::kNcyc];
    const int kHz = r[zb1::kKHz];
    const int amp = r[zb1::kMaxPk];
    // Each test is strict against one below or one above the box, so a record equal to SPLmin,
    // NcycMin, KHzMin or KHzMax passes. In the weak test, amplitude 20 and 5 cycles give 15, which
    // must exceed Weak.
    return amp > splMinMinus1_ && ncyc > ncycMinMinus1_ && kHz > kHzMinMinus1_ &&
           kHz < kHzMaxPlus1_ && amp / 2 + ncyc > weak_;
}

int32_t ClickStartTime(int64_t loggedTime, int ncyc, int kHz) {
    // Masking with 255 keeps the index within the table; the product ncyc * period is divided by 8
    // afterwards, and the max keeps the start at 1 or later.
    const int64_t period = PeriodTable()[static_cast<size_t>(kHz & 255)];
    return static_cast<int32_t>(std::max<int64_t>(1, loggedTime - ncyc * period / 8));
}

void FilterMinuteClicks(const TRawFilters& filters, const uint8_t* records, int count, int recBytes,
                        std::vector<TMinuteClick>& out) {
    out.clear();
    for (int i = 0; i < count; ++i) {
        // The limit is checked before each record, so at most MinuteLimit clicks are kept and the
        // rest of the minute is not read.
        if (static_cast<int64_t>(out.size()) >= filters.MinuteLimit()) break;
        const uint8_t* r = records + static_cast<ptrdiff_t>(i) * recBytes;
        if (!filters.Passes(r)) continue;
        TMinuteClick& c = out.emplace_back();
        std::memcpy(c.Rec.data(), r, c.Rec.size());
        c.Time = ClickStartTime(zb1::Time(r), r[zb1::kNcyc], r[zb1::kKHz]);
    }
}

} // namespace zebo
