#pragma once

// Dolphin-positive minutes: a score carried from minute to minute by the evidence of Mod/Hi
// 'Dolphins' trains, the counts of detection-positive minutes, and the isolated minutes whose
// single Mod dolphin train stands alone between minutes without any; those minutes do not
// count, and their dolphin trains drop one Q class when the file ends.

#include "core/shell/binary_file.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zebo {

class TZB3Statistics;

class TDolphinMinutes {
public:
    // At the start of every minute: the previous minute's evidence moves the score and the
    // positive-minute counts.
    void StartMinute();
    // What the minute's trains showed (from the writer).
    void AddEvidence(int evidence) { evidence_ += evidence; }
    void MarkNBHFPositive() { nbhfThisMinute_ = true; }
    // After the minute is written: the minute before is isolated when its evidence alone made
    // the score 1 and this minute has none.
    void EndMinute(int64_t minuteIndex);
    // After the last minute: its evidence counts (it has no following minute to isolate it).
    void EndFile();

    int64_t NNPositiveMinutes() const { return nnPositive_; }
    int64_t NBHFPositiveMinutes() const { return nbhfPositive_; }
    const std::vector<int64_t>& IsolatedMinutes() const { return isolated_; }

private:
    void CountPrevious();

    int score_ = 0;
    int evidence_ = 0;
    bool nbhfThisMinute_ = false;
    int64_t nnPositive_ = 0;
    int64_t nbhfPositive_ = 0;
    std::vector<int64_t> isolated_;
};

// The counts that lowering a click record changes.
struct TLoweredClicks {
    std::array<int64_t, 4> CetClicksByQ{}; // change per Q class
    int64_t ModHiNN = 0;                   // change of the Mod/Hi spNN clicks
};

// Lowers the Mod/Hi click records of 'Dolphins' trains without WUTS risk in each isolated
// minute by one Q class, in place. `minuteStarts` holds each minute's position in the ZB3 file
// and the end position; minute indices count from 1. The header statistics and the counts
// follow the records; a Hi train that becomes Mod leaves the count of Hi trains.
TIoStatus LowerIsolatedDolphinMinutes(TBinaryFile& zb3, const std::vector<int64_t>& minuteStarts,
                                      const std::vector<int64_t>& isolated,
                                      TZB3Statistics& statistics, TLoweredClicks& lowered);

} // namespace zebo
