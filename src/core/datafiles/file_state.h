#pragma once

#include "core/datafiles/file_rec.h"
#include "core/shell/shell_state.h"

#include <array>

namespace zebo {

// The records of the three file slots Fs[1..3] (Fs[0] is never used): the data files' part of
// the program state. Only the slot code (core/slots) opens, reads and closes them; the layers
// between may read what a slot holds (the filters look at the open files' types and encounter
// species).
struct TFileState : TShellState {
    std::array<TFileRec, kMaxSlots + 1> Fs;
    // The number of occupied slots (0..3) and whether slot 1 holds a ZB3 file, kept by the code
    // that opens and closes slots; the window's button captions follow them.
    int OpenFileCount = 0;
    bool Slot1IsZB3 = false;
};

} // namespace zebo
