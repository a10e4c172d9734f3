#pragma once

// The species decision of each train (spNBHF, spNN, spUnClassed, spSonar, spSonarRisk, with
// spQ and the WUTS risk WUTriskN), the memory of the minutes in which good trains of each kind
// were last seen, and the species stage of a minute with its one repeat when that memory
// changes.

#include "core/detector/species_scores.h"

#include <cstdint>
#include <functional>

namespace zebo {

// Kept across the minutes of one file.
struct TSpeciesMemory {
    bool NBPoss = false;
    bool NNPoss = false;
    int SonarPossKHZ = 0;
    int64_t LastNBmin = -10;
    int64_t PrevNBmin = -10;
    int64_t LastNNmin = -10;
    int64_t PrevNNmin = -10;
    int64_t LastSonarMin = 0;
    int64_t PrevSonarMin = 0;
    bool Reclassify = false;

    // At the start of every minute (minute index from 1).
    void StartMinute(int64_t minute);
    // A good train of the kind seen in `minute`: the last mark becomes the previous one.
    void ShiftNB(int64_t minute) {
        PrevNBmin = LastNBmin;
        LastNBmin = minute;
    }
    void ShiftNN(int64_t minute) {
        PrevNNmin = LastNNmin;
        LastNNmin = minute;
    }
    void ShiftSonar(int64_t minute) {
        PrevSonarMin = LastSonarMin;
        LastSonarMin = minute;
    }
};

// Running values of one run of the species stage over a minute.
struct TSpeciesRun {
    int64_t CumWutPos = 0;
    int64_t CumWutNeg = 0;
    int W = 0; // the WUTS threshold after the train last scored
    int64_t MnSonarScoreTotal = 0;
    int64_t NBpeakSum = 0;
};

// After a train's scores: the running WUTS sums and threshold, and the sonar total.
void AddToSpeciesRun(const TC2rec& t, TSpeciesRun& run);

// Decision steps 1..15 for one scored train of band `band` in minute `m`.
void DecideSpecies(TC2rec& t, const TFinderMinute& m, int band, const TSpeciesMinuteSums& s,
                   TSpeciesMemory& mem, TSpeciesRun& run, bool classifyAllCetAsNN);

// End of a run over the minute: the memory flags (a flag that rises asks for the minute to be
// classed again), and, when no repeat is asked for, the corrections of trains near a sonar's
// frequency and of spNBHF trains in a quiet minute.
void EndSpeciesMinute(TTrainTable& table, const TFinderMinute& m, TSpeciesMemory& mem,
                      const TSpeciesRun& run);

// What the species listing needs of each scored train.
using TSpeciesRowFn = std::function<void(const TC2rec& t, int band, const TSpeciesMemory& mem,
                                         const TSpeciesRun& run)>;

// The species stage of a minute: pre-pass, scores and decision of every train band by band,
// end of minute; once more when the memory rose and `noReclass` is false.
void ClassifySpeciesOfMinute(TTrainTable& table, const TFinderMinute& m, TSpeciesMemory& mem,
                             bool classifyAllCetAsNN, bool noReclass, const TSpeciesRowFn& row);

} // namespace zebo
