#pragma once

#include "core/detector/train_record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zebo {

// A copy of a train of one click (its fields and its one click position).
void CopyOneClickTrain(TC2rec& to, const TC2rec& from);

// The train table C: slot 0 is the blank train, slots 1..800 the candidate trains; a slot is
// free when its Act is below 1. Only slots 1..n are visited. Allocated once per file, or kept
// by a caller that runs file after file and reset before each.
class TTrainTable {
public:
    TTrainTable();

    // The table as constructed (every slot blank, its click positions too, every counter 0),
    // in the memory it already has.
    void Reset();

    TC2rec& operator[](int slot) { return c_[static_cast<std::size_t>(slot)]; }
    const TC2rec& operator[](int slot) const { return c_[static_cast<std::size_t>(slot)]; }
    const TC2rec& Blank() const { return c_[0]; }

    int n = 0; // the highest slot in use

    // The lowest free slot 1..800 (raising n); a full table is purged first (ZeroShort).
    int NewSlot();
    // Clearing a train: its clicks go to the band's counts by class, the slot becomes blank,
    // and n drops to the highest slot still in use when this was the last one.
    void Clear(int slot);
    // Every slot blank and n = 0 (between minutes).
    void ClearAll();

    // The counts of the band being searched that clearing and the pass ranking add to.
    int64_t BandGoodCount = 0;   // clicks of Mod/Hi trains
    int64_t BandClass0Count = 0; // clicks of "?" trains

    // File counters.
    int Purges = 0;
    int MaxSlotUsed = 0; // "Max(C)"
    int MaxNinSeen = 0;  // largest train length cleared

private:
    explicit TTrainTable(std::vector<TC2rec>&& slots);
    void ZeroShort();

    std::vector<TC2rec> c_;
    int firstFree_ = 1; // no slot below it is free
};

} // namespace zebo
