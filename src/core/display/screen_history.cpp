/*
 * Keeps a fixed ring of shown screens. Record overwrites the oldest entry and advances HistoryNext
 * modulo 20, while StepBack walks backward from HistoryNext.
 */
#include "core/display/screen_history.h"

namespace zebo {

int TScreenHistory::Record(const tScreenShown& screen) {
    const int at = HistoryNext;
    ScreenHistory[static_cast<size_t>(at)] = screen;
    HistoryNext = (HistoryNext + 1) % kHistorySize;
    return at;
}

const tScreenShown& TScreenHistory::StepBack() {
    if (!SteppingBack) {
        SteppingBack = true;
        HistoryBackPos = HistoryNext;
    }
    // Wraps from 0 to 19, so the first step from HistoryNext 0 reaches the newest entry once the
    // ring has filled.
    HistoryBackPos = HistoryBackPos == 0 ? kHistorySize - 1 : HistoryBackPos - 1;
    return ScreenHistory[static_cast<size_t>(HistoryBackPos)];
}

} // namespace zebo
