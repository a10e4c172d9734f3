#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// The generalized encounter classifier: what one encounter's scan collects, the features drawn
// from it and the decision. The scan (zazada.cpp) fills TZazadaSums from the train clicks of
// the ZB3 file and the clicks of the ZB1 file; the rest is arithmetic on those sums.

inline constexpr int kEncounterMinuteSlots = 20; // minutes classified at most
inline constexpr int kCellsPerMinute = 183;      // time cells of 65,536 ticks in a minute

// The classes, in the order of their codes and scoring labels.
enum class TZazadaClass { BB, BBposs, NB, NBposs, Sonar, SonarPoss, Unclassed };

// The encounter species code of a class: 1, 2, 4, 5, 30, 31, or 0 for unclassed.
int ZazadaCode(TZazadaClass c);
// The scoring list's label and number: "BB\t1", "BBposs\t2", "NB\t4", "NBposs\t5", "Sonar\t7",
// "SonarPoss\t8", "unclassed\t10".
std::string ZazadaScoringLabel(TZazadaClass c);

struct TZazadaSums {
    // Minutes: the encounter runs from StartMin to LastPositiveMin (D minutes, at most 20).
    int D = 0;
    int MinuteSlots = 0;      // minute slots used (1..20)
    int64_t RecordedTime = 0; // units of 65,536 ticks (183 for a whole minute)
    int SonarSum = 0;         // sum of MinSonarRisk
    int SedimentMinutes = 0;
    int EncounterDPM = 0; // minutes with a train of Qn >= 2

    // Train clicks (train numbers 5..127).
    int nClk = 0;
    int Clipped = 0;    // MaxPk >= 253
    int64_t splSum = 0; // sum of Round(MaxPascals * 10)
    int64_t ncycSum = 0;
    std::array<int64_t, 256> PaKHzHist{}; // Round(MaxPascals * 10) at avF
    int hiBandClk = 0;                    // 107 <= avF < 140
    int64_t loudSum = 0;                  // sum of MaxPk div Ncyc over clicks of MaxPk >= 201
    int nLoud = 0;
    int upN = 0, downN = 0; // end frequency above / below avF
    int64_t upSum = 0, downSum = 0;
    // Clustered clicks (NinClstr >= 2).
    int nClustered = 0;
    int64_t NinClstrSum = 0, cSlopeSum = 0, UPstepsSum = 0, cFusedClksSum = 0, cDurSum = 0;
    int64_t MxCycDvSPLSum = 0, FminSum = 0, FmaxSum = 0;

    // Trains.
    int nTrains = 0;
    int nQ0 = 0, nQ1 = 0, nQ2 = 0, nHi = 0;
    int nNB = 0, nBB = 0, nSonarTrains = 0;
    int nSpGood = 0;
    int64_t trainTime = 0; // ticks: the sum of the trains' spans
    int64_t tallModeFSum = 0, NinTrainSum = 0, avPRFSum = 0, spQscoreSum = 0, WUTriskSum = 0;
    int maxWUTrisk = 0;
    // Intervals within trains, in 5 ms units: bucket 200 div max(avPRF, 1) gains NinTrain - 1.
    std::array<int64_t, 256> TrainIntervalHist{};
    int64_t TrainIntervalTotal = 0;

    // ZB1 clicks from the start minute to the last positive minute.
    int nRaw = 0;
    std::array<int64_t, 256> RawKHzHist{};
    int RawClipped = 0;
    int Coincident = 0;    // below 107 kHz, in a cell that a 107..150 kHz train click marked
    int NonCoincident = 0; // below 107 kHz elsewhere (first 20 minute slots)
    std::array<int64_t, 256> RawIntervalHist{}; // bucket (interval div 1024), 1..253
    int MarkedCells = 0;                        // cells of the NBHF time map marked by train clicks
};

// The derived values that the decision uses, and the scoring list shows.
struct TZazadaFeatures {
    int nClk = 0, nHi = 0, nQ2 = 0, nQ1 = 0, nQ0 = 0, nTrains = 0, nNB = 0, nBB = 0, nRaw = 0;
    int D = 0;
    int64_t avTP = 0; // trainTime div D
    int avPRF = 0;    // mean of the trains' avPRF
    int avSPL = 0;    // splSum div nClk
    int64_t splSum = 0;
    int EncounterDPM = 0;
    int SonarSum = 0;
    int SedimentMinutes = 0;
    int MeanNcyc = 0;       // ncycSum div nClk
    int SplPerCycle = 0;    // 8 * splSum div ncycSum
    int MeanMxCycDvSPL = 0; // of clustered clicks; 0 without any
    int LoudRatio = 0;      // loudSum div (nLoud + 1)
    int nLoud = 0;
    int MeanNinTrain = 0;
    // The Pa-weighted kHz histogram of the train clicks over 20..158 kHz.
    int ModalKHz = 0; // f
    int MedianKHz = 0;
    int SevenEighthsKHz = 0;
    int LowerTailModeKHz = 0;
    // The ZB1 click counts per kHz over 20..160 kHz.
    int RawModalKHz = 0;
    int RawMedianKHz = 0;
    int RawModalHeight = 0;  // h
    double RawPeakWidth = 0; // mean |kHz - raw modal kHz| within 15 kHz of the mode
    int LowFrqPerHi = 0;
    int LowXS = 0;
    int TimeLostPercent = 0; // T
    int TrainIntervalQuarterBucket = 0;
    int TrainIntervalMedianBucket = 0;
    int RawIntervalModeBucket = 0;
};

TZazadaFeatures ZazadaFeatures(const TZazadaSums& sums);

struct TZazadaDecision {
    TZazadaClass Class = TZazadaClass::Unclassed;
    int s = 0;            // the encounter score
    int NB = 0;           // NBHF score
    int BB = 0;           // other-cetacean score
    int C = 0;            // sonar score (X added)
    int X = 0;            // other
    int V = 0;            // sonar score, at most 49
    int WrittenScore = 0; // s + 10 in 0..255
};

TZazadaDecision ZazadaDecide(const TZazadaFeatures& f);

// The scoring list: the header line of feature names, and one encounter's line (features and
// the decision's scores), tab-separated.
std::string ZazadaScoringHeader();
std::string ZazadaScoringLine(const std::string& shortName, int64_t startMin,
                              const TZazadaFeatures& f, const TZazadaDecision& d);

} // namespace zebo
