/*
 * Follows dolphin evidence minute by minute while a ZB3 file is written, then rewrites the
 * isolated minutes in place. Per minute the calls run StartMinute, then AddEvidence and
 * MarkNBHFPositive, then EndMinute once the minute is written; EndFile follows the last minute.
 * After that, LowerIsolatedDolphinMinutes takes IsolatedMinutes() and lowers those minutes'
 * records, adjusting the statistics and counts as it goes.
 */
#include "core/detector/dolphin_minutes.h"

#include "core/detector/zb3_records.h"
#include "core/detector/zb3_statistics.h"

#include "core/datafiles/zb3_format.h"

#include <algorithm>
#include <bitset>
#include <cerrno>

namespace zebo {

void TDolphinMinutes::CountPrevious() {
    if (evidence_ > 0) ++nnPositive_;
    if (nbhfThisMinute_) ++nbhfPositive_;
}

// The score restarts at the evidence when either is below 1; otherwise it carries over, never
// below 2. For example, score 0 and evidence 1 give 1, while score 2 and evidence 3 give 4. A
// score of 1 therefore means one piece of evidence with no score before it.
void TDolphinMinutes::StartMinute() {
    if (score_ < 1 || evidence_ < 1)
        score_ = evidence_;
    else
        score_ = std::max(score_ + evidence_ - 1, 2);
    CountPrevious();
    evidence_ = 0;
    nbhfThisMinute_ = false;
}

// This minute's evidence is in evidence_, so index - 1 names the minute that made the score 1.
// That minute was already counted positive, so the count is taken back.
void TDolphinMinutes::EndMinute(int64_t minuteIndex) {
    if (score_ == 1 && evidence_ == 0) {
        isolated_.push_back(minuteIndex - 1);
        --nnPositive_;
    }
}

// The last minute's evidence is counted but never checked for isolation.
void TDolphinMinutes::EndFile() {
    CountPrevious();
    evidence_ = 0;
    nbhfThisMinute_ = false;
}

namespace {

bool IsCetacean(int sp) {
    return sp == kSpNBHF || sp == kSpNN;
}

// Lowers the records of one minute block; true when any changed.
bool LowerMinute(std::vector<uint8_t>& block, TZB3Statistics& statistics, TLoweredClicks& lowered) {
    using namespace zb3;
    constexpr size_t kRec = kRecBytes;
    bool changed = false;
    const bool sedMinute = block.size() >= kRec && block[kMinSedNoiseKHz] != 0;
    std::bitset<128> hiTrains;
    int64_t hiClicks = 0;
    for (size_t p = kRec; p + kRec <= block.size(); p += kRec) {
        uint8_t* r = block.data() + p;
        if (!IsTrainClass(r[kTrainNumber])) continue;
        const int q = Qn(r);
        const int sp = SpClass(r);
        const int wut = WUTrisk(r);
        if (sp == kSpNN && wut == 0 && q >= 2) {
            // One quality class lower: Qn is the low bits of its byte.
            r[kQuality] = static_cast<uint8_t>(r[kQuality] - 1);
            changed = true;
            lowered.CetClicksByQ[static_cast<size_t>(q)] -= 1;
            lowered.CetClicksByQ[static_cast<size_t>(q - 1)] += 1;
            if (q == 2) lowered.ModHiNN -= 1;
            if (q == 3) hiTrains.set(r[kTrainNumber]);
            statistics.LowerNNClick(q, sedMinute);
        }
        // Hi cetacean clicks are counted after lowering, and the minute's count is rewritten only
        // when a record changed.
        if (IsCetacean(SpClass(r)) && wut == 0 && Qn(r) == 3) ++hiClicks;
    }
    for (size_t n = 0; n < hiTrains.count(); ++n) statistics.LowerHiNNTrain();
    if (changed) block[kMinCetHiClx] = PackedCount(hiClicks);
    return changed;
}

} // namespace

// Out-of-range or empty minutes are skipped. A short read counts as an EIO error. The first I/O
// failure returns at once, so minutes before it stay rewritten. One buffer is reused for every
// minute.
TIoStatus LowerIsolatedDolphinMinutes(TBinaryFile& zb3, const std::vector<int64_t>& minuteStarts,
                                      const std::vector<int64_t>& isolated,
                                      TZB3Statistics& statistics, TLoweredClicks& lowered) {
    std::vector<uint8_t> block;
    for (const int64_t index : isolated) {
        // Index 1 spans minuteStarts[0] to minuteStarts[1].
        if (index < 1 || index >= static_cast<int64_t>(minuteStarts.size())) continue;
        const int64_t from = minuteStarts[static_cast<size_t>(index - 1)];
        const int64_t to = minuteStarts[static_cast<size_t>(index)];
        if (to <= from) continue;
        block.resize(static_cast<size_t>(to - from));
        size_t got = 0;
        if (TIoStatus s = zb3.ReadAt(from, block.data(), block.size(), got); !s.Ok()) return s;
        if (got != block.size()) return TIoStatus::FromErrno(EIO);
        if (LowerMinute(block, statistics, lowered))
            if (TIoStatus s = zb3.WriteAt(from, block.data(), block.size()); !s.Ok()) return s;
    }
    return {};
}

} // namespace zebo
