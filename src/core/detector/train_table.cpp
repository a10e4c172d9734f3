#include "core/detector/train_table.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace zebo {

namespace {

// A slot made blank. Its click positions beyond Act are never read, so a blank slot keeps
// whatever they hold and only the fields before them are copied.
void MakeBlank(TC2rec& t, const TC2rec& blank) {
    std::memcpy(static_cast<void*>(&t), &blank, offsetof(TC2rec, ClickPosn));
}

} // namespace

void CopyOneClickTrain(TC2rec& to, const TC2rec& from) {
    std::memcpy(static_cast<void*>(&to), &from, offsetof(TC2rec, ClickPosn));
    to.ClickPosn[1] = from.ClickPosn[1];
}

TTrainTable::TTrainTable() : c_(kTrainSlots) {}

void TTrainTable::Reset() {
    // A table made afresh around the slots, so that no counter is left behind; assign() keeps
    // the slots' memory.
    std::vector<TC2rec> slots = std::move(c_);
    slots.assign(kTrainSlots, TC2rec{});
    *this = TTrainTable(std::move(slots));
}

TTrainTable::TTrainTable(std::vector<TC2rec>&& slots) : c_(std::move(slots)) {}

void TTrainTable::Clear(int slot) {
    TC2rec& t = c_[static_cast<size_t>(slot)];
    if (t.Qclass == 0) BandClass0Count += t.Act;
    if (t.Qclass >= 2) BandGoodCount += t.Act;
    MaxNinSeen = std::max(MaxNinSeen, t.Act);
    MakeBlank(t, c_[0]);
    firstFree_ = std::min(firstFree_, slot);
    if (slot == n) {
        while (n > 0 && c_[static_cast<size_t>(n)].Act <= 0) --n;
    }
}

void TTrainTable::ClearAll() {
    for (int s = 1; s <= kLastTrainSlot; ++s) {
        TC2rec& t = c_[static_cast<size_t>(s)];
        if (t.Act != 0 || t.Nin != 0) MakeBlank(t, c_[0]);
    }
    n = 0;
    firstFree_ = 1;
}

// Frees at least eleven slots: the shortest trains go first, a round at a time.
void TTrainTable::ZeroShort() {
    int cleared = 0;
    for (int t = 3; cleared <= 10; ++t) {
        for (int s = 1; s <= kLastTrainSlot; ++s) {
            if (c_[static_cast<size_t>(s)].Nin < t) {
                Clear(s);
                ++cleared;
            }
        }
    }
}

int TTrainTable::NewSlot() {
    for (int pass = 0; pass < 2; ++pass) {
        for (int s = firstFree_; s <= kLastTrainSlot; ++s) {
            if (c_[static_cast<size_t>(s)].Act < 1) {
                firstFree_ = s; // the caller fills it, or it is still the lowest free slot
                if (s > n) n = s;
                MaxSlotUsed = std::max(MaxSlotUsed, n);
                return s;
            }
        }
        ++Purges;
        ZeroShort();
    }
    return 0; // not reached: a purge always frees slots
}

} // namespace zebo
