#pragma once

// The point scores of the species classification: the minute's pre-pass over its ended trains
// (derived fields, the minute's ratios, the rating flag) and, per train, the sonar,
// narrow-band, broad-band, high-frequency unclassed-'Dolphins' and WUTS scores.

#include "core/detector/finder_minute.h"
#include "core/detector/train_record.h"
#include "core/detector/train_table.h"

#include <cstdint>

namespace zebo {

// Ratios over the ended trains of the minute, made by the pre-pass.
struct TSpeciesMinuteSums {
    int64_t HiPRFratio = 0;  // 16 x clicks of trains above 50 clicks/s per click of slower ones
    int64_t LowFratio = 0;   // 16 x clicks below 115 kHz per click above 120 kHz
    int64_t F105ratio = 0;   // 16 x clicks below 105 kHz per click above 120 kHz
    int64_t MeanBad = 0;     // Bad per ended train (+ 1)
    bool LoudMinute = false; // some train's loudest click is above 150
};

// Pre-pass: every ended train gets its derived fields (ActMinus1, ActMinus2, Dur, avClstrD,
// avNinClstr, tFdivRat, HFscore), its rating (rateQ, never cleared here) and its interval trend
// again; the minute's ratios are formed from them.
TSpeciesMinuteSums SpeciesPrePass(TTrainTable& table, const TFinderMinute& m);

// The rating of one train: true when its click pattern is clean enough to set rateQ.
bool RatesWell(const TC2rec& t);

// Each score of one train of band `band` (they start from 0; NNUpgradeScore from -2).
int SonarScoreOf(const TC2rec& t, const TFinderMinute& m, int band);
void NarrowBandScores(TC2rec& t, const TSpeciesMinuteSums& s);
void BroadBandScores(TC2rec& t);
int HFunClassNNScoreOf(const TC2rec& t, const TFinderMinute& m, const TSpeciesMinuteSums& s);
void WutsScores(TC2rec& t, const TFinderMinute& m, const TSpeciesMinuteSums& s, int band);

// All of them in order for one train, then NBSum and BBsum.
void ScoreSpecies(TC2rec& t, const TFinderMinute& m, const TSpeciesMinuteSums& s, int band);

} // namespace zebo
