#pragma once

#include "core/filters/filter_set.h"

#include "core/datafiles/file_rec.h"

namespace zebo {

// The filter test of the click just decoded into slot `slot` (1..3): its record class
// (NRtypeN), file type and version, the click NrClk and the minute values SedNoiseKHz and
// BandSonarRisk that the reader took from the last minute record. An accepted click is counted
// in counts.ClicksThisMinute.
bool ClickPassesFilters(const TFilters& f, int slot, const TFileRec& r, TMinuteClickCounts& counts);

} // namespace zebo
