#include "train_table.h"

#include <algorithm>

namespace zebo {

TTrainTable::TTrainTable() : c_(kTrainSlots) {}

void TTrainTable::Clear(int slot) {
    TC2rec& t = c_[static_cast<size_t>(slot)];
    if (t.Qclass == 0) BandClass0Count += t.Act;
    if (t.Qclass >= 2) BandGoodCount += t.Act;
    MaxNinSeen = std::max(MaxNinSeen, t.Act);
    t = c_[0];
    if (slot == n) {
        while (n > 0 && c_[static_cast<size_t>(n)].Act <= 0) --n;
    }
}

void TTrainTable::ClearAll() {
    for (int s = 1; s <= kLastTrainSlot; ++s)
        if (c_[static_cast<size_t>(s)].Act != 0 || c_[static_cast<size_t>(s)].Nin != 0)
            c_[static_cast<size_t>(s)] = c_[0];
    n = 0;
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
        for (int s = 1; s <= kLastTrainSlot; ++s) {
            if (c_[static_cast<size_t>(s)].Act < 1) {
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
