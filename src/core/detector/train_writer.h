#pragma once

// The train writer: at the end of a minute every ended train, in order of its start, stores
// its attributes in its clicks' records (ZB3 bytes 23..39) and is counted into the minute's
// and the file's sums. The table is empty afterwards.

#include "core/detector/detector_params.h"
#include "core/detector/finder_minute.h"
#include "core/detector/train_table.h"
#include "core/detector/zb3_records.h"
#include "core/detector/zb3_statistics.h"

#include <array>
#include <cstdint>

namespace zebo {

struct TSlotState;

// What the file keeps of the written trains.
struct TWrittenTotals {
    std::array<int64_t, 4> CetClicksByQ{};    // spNBHF/spNN without WUTS risk, by Q class
    std::array<int64_t, 5> ModHiClicksBySp{}; // Mod/Hi without WUTS risk, by SpClass
    int64_t NBHFClicks = 0;                   // clicks of all spNBHF trains
    int MaxNinAccepted = 0;                   // "Max(Nin)": the longest train written
    int64_t TrainsWritten = 0;
};

// What the minute's trains were, for its minute record and the dolphin-minute score.
struct TMinuteTrains {
    std::array<int64_t, 4> CetClicksByQ{};
    bool NBHFPositive = false; // a Mod/Hi spNBHF train without WUTS risk was written
    int DolphinEvidence = 0;   // sum of Qclass - 1 over Mod/Hi spNN trains without WUTS risk
};

void WriteMinuteTrains(TTrainTable& table, TFinderMinute& m, TTrainNumbers& numbers,
                       TZB3Statistics& statistics, TWrittenTotals& totals, TMinuteTrains& minute,
                       TSlotState& session, const TTrackingParams& params);

} // namespace zebo
