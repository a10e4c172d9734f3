#pragma once

// The points a train's features earn in the quality assessment: "bad" points (`Bad`, 25 rules)
// and "good" points (`Gd`, with the identifiers of the rules that fired in `GdID`), and the
// minute's band context they read.

#include "core/detector/finder_minute.h"
#include "core/detector/train_record.h"

#include <string>

namespace zebo {

// The values of the train's band in its minute that the quality rules read.
struct TQualityContext {
    int GapsBand = 0;       // minute byte 26 + b
    int MnClstrsPerSec = 0; // clusters per second of the minute
    int bandNclstrs = 0;    // clusters of the band
    int ICIseqNband = 0;    // regular interval sequences of the band
    int bandQratio = 0;     // good-train clicks per "?" click of the band (x 64)
    int SedKHZ = 0;         // S: sediment-noise kHz, 0 when none
};

// The band a train was found in, as an index of the minute's per-band values.
int TrainBandIndex(const TC2rec& t);
TQualityContext QualityContextOf(const TC2rec& t, const TFinderMinute& m);

// Bad points, rules 1..25 in order, added to t.Bad. A rule whose divisor is 0 does not fire.
void AddBadPoints(TC2rec& t, const TQualityContext& c);

// Good points in the rules' order, added to t.Gd, each firing rule's identifier written into
// t.GdID. With `why`, the labels of the rules that fired are appended to it, each followed by
// a blank.
void AddGoodPoints(TC2rec& t, const TQualityContext& c, std::string* why);

} // namespace zebo
