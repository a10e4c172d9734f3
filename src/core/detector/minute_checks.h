#pragma once

#include "core/detector/finder_minute.h"
#include "core/detector/train_table.h"

namespace zebo {

// The checks of a minute after all its bands: of two overlapping trains the weaker Lo or "?"
// one goes; a minute with many "?" or Lo clicks loses them. The minute's clicks by Q class
// are rebuilt first and kept up to date. True when trains are left.
bool MinuteChecks(TTrainTable& table, TFinderMinute& m);

} // namespace zebo
