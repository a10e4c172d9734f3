#pragma once

// The train finder's working records: one click as the detector holds it (`tTDAClk`), the fit
// of a candidate click (`tFitScore`), and one candidate train (`TC2rec`). Every field is kept
// here, in the order the train table names them, because the quality and species classes
// read them all.

#include "core/datafiles/click.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zebo {

inline constexpr int kTrainSlots = 801;       // slot 0 is the blank train
inline constexpr int kLastTrainSlot = 800;    // slots 1..800 hold trains
inline constexpr int kClickPosnEntries = 401; // ClickPosn[1..401]
inline constexpr int kMaxTrainClicks = 399;   // a train holds at most this many clicks
inline constexpr int32_t kMinuteTickCount = 12'000'000;
inline constexpr int32_t kNoClickPosn = -2'147'483'647;

// One click decoded from a ZB2 click record, with the band features of the band being searched.
struct tTDAClk {
    // The fields the fit of a candidate reads come first.
    int32_t Time = 0;
    int32_t cPmax = 0;
    int32_t avF = 0;
    int32_t Ncyc = 0;
    int32_t NinClstr = 0;
    int32_t Cslope = 0;
    int32_t Status = 0;
    int32_t ArrPosn = 0; // byte position of the record in the minute buffer; bit 0 = virtual
    int32_t Pmax = 0;
    int32_t EndF = 0;
    int32_t sentBW = 0;
    int32_t Slope5 = 0;
    int32_t SlopeMax = 0;
    int32_t CycDvSPL = 0;
    int32_t UPsteps = 0;
    int32_t cFusedClks = 0;
    int32_t nCycFused = 0;
    bool GoodUpStep = false;
    int32_t ClDur = 0;
    int32_t MxCycDvSPL = 0;
    int32_t FnbCount = 0;
    int32_t Fmin = 0;
    int32_t Fmax = 0;
    int32_t cFrat = 0;
    int32_t cF120p = 0;
    int32_t cF105m = 0;
    int32_t cFrange = 0;
    int32_t cPkSum = 0;
    int32_t PreICI = 0; // ticks
    int32_t Pmin = 0;
    int32_t cStatus = 0;
    int32_t Background = 0;
};

// How well a candidate continues the train: 0 and 0 for a perfect continuation.
struct tFitScore {
    int32_t SPLft = 0;
    int32_t TimFt = 0;
};

// One candidate train. The fields that every offered click reads come first, then the last
// two clicks and the candidate, then the rest in the table's order, the click positions last.
// Every offered click reads the open trains one after another, so a record starts on a cache
// line and the first fields fill whole lines up to LastClk: the leading fields of each of the
// three clicks then sit in one line of their own, and a train costs as few lines as it can.
struct alignas(64) TC2rec {
    // Not a field of the train itself: the click during which the slot was filled, so that a
    // copy made while a click is offered is not offered the same click again.
    int64_t BornAtClick = -1;
    int32_t Act = 0;
    bool Ended = false;
    int32_t Nin = 0;
    int32_t Start = 0;
    int32_t FirstEarly = 0;
    int32_t FirstEarlyStart = 2'147'483'647;
    int32_t FirstLate = 0;
    int32_t SecondEarly = 0;
    int32_t SecondLate = 0;
    int32_t ThirdLate = 0;
    int32_t MidEarly1 = 0;
    int32_t MidLate1 = 0;
    int32_t MidEarly2 = 0;
    int32_t MidLate2 = 0;
    int32_t ClxOtherTrn = 0;
    int32_t nAllClstrs = 0;
    int32_t nAllCLks = 0;
    int32_t eTwn = 0;
    int32_t pTwn = 0;
    int32_t NnrHalf = 0;
    int32_t NrHalfSeq = 0;
    int32_t WorstNrHalfSeq = 0;
    int32_t Ico = 0;
    int32_t MnPk = 0;
    int32_t NofBests = 0;
    int32_t PkDiffSum = 0;
    int32_t tPkSum = 0;
    int32_t BestEnvSeq = 0;
    int32_t ClxSinceLast = 0;
    int32_t Interval = 0;
    int32_t tavF = 0;
    int32_t tFrange = 0;
    bool NB = false;
    int32_t BandN = -1;
    int32_t PriorSonarRisk = 0;
    int32_t Pass = 0;
    int32_t Qclass = -1;
    int32_t NsinceVirtual = -2;
    bool LastVirtual = false;
    tFitScore FitOfBest;
    int32_t Nchildren = 0;
    int32_t MinInterval = 222'222;
    int32_t MaxInterval = 0;
    int32_t tFmin = 0;
    int32_t tFmax = 0;
    tTDAClk LastClk;
    tTDAClk PreLastClk;
    tTDAClk BestClk;
    int32_t Minute = 0;
    int32_t Parent = 0;
    int32_t CompareAt = 0;
    int32_t BandKHz = 0;
    int32_t Gd = 0;
    int32_t tempGd = 0;
    int32_t Bad = 0;
    int32_t tempBad = 0;
    int32_t spQ = 0;
    int32_t rateQ = 0;
    std::array<int32_t, 4> GdID{};
    int32_t tSumOfGaps = 0;
    int32_t tGapsFraction = -2;
    int32_t LongestGapThisICI = 0;
    int32_t PRF = 0;
    int32_t FirstInterval = 0;
    int32_t IntervalRange = 333;
    int32_t tFSum = 0;
    int32_t tcFrangeSum = 0;
    int32_t Fdfbelow1 = 0;
    int32_t Fdfbelow5 = 0;
    int32_t tFDfSum = 0;
    int32_t tF120p = 0;
    int32_t tF105m = 0;
    int32_t tFdivRat = 0;
    int32_t tEndFDfSum = 0;
    int32_t endFmodeF = 0;
    int32_t endFmodeN = 0;
    int32_t allFmodeF = 0;
    int32_t allFmodeN = 0;
    int32_t sentFmodeF = 0;
    int32_t sentFmodeN = 0;
    int32_t ActMinus1 = 0;
    int32_t ActMinus2 = 0;
    int32_t Dur = 0;
    int32_t avEndF = 0;
    int32_t MaxClkNcyc = 0;
    int32_t avClstrD = 0;
    int32_t tsentBWsum = 0;
    std::array<int32_t, 16> tBW{};
    int32_t Slope1toMaxDiffSum = 0;
    int32_t CurrentEnvSeq = 0;
    int32_t CurrentSlope5 = 0;
    int32_t CurrentSlopeMx = 0;
    int32_t BestSlope5 = 0;
    int32_t BestSlopeMx = 0;
    std::array<int32_t, 16> Slope5Counts{};
    int32_t TimeFor30clx = 0;
    int32_t MaxNici = 0;
    int32_t Max2ici = 0;
    int32_t ValMaxICI = 0;
    int32_t ICIseqTot = 0;
    int32_t ICIriseBestSeq = 0;
    int32_t ICIupSeq = 0;
    int32_t ICIfallBestSeq = 0;
    int32_t ICIdownSeq = 0;
    bool ICIrising = false;
    int32_t ICIUpCount = 0;
    int32_t tICIrise = 0;
    int32_t tICIavDev = 7'777'777;
    int32_t LastInterval = 0;
    int32_t tPdowns = 0;
    bool PkRising = true;
    int32_t PkCurrentSeq = 0;
    int32_t PkBestSeq = 0;
    int32_t PkDifflast = 0;
    int32_t PkBestTrendSeq = 0;
    int32_t PkCurrentTrendSeq = 0;
    int32_t PkReversals = 0;
    int32_t LoudestClk = 0;
    int32_t Pk32Count = 0;
    int32_t Pk16Count = 0;
    int32_t Nof255s = 0;
    int32_t Best255Seq = 0;
    int32_t Current255Seq = 0;
    int32_t NcycSum = 0;
    int32_t CycDvHiCount = 0;
    int32_t CycDvSum = 0;
    int32_t MaxCycDvSum = 0;
    int32_t nFused = 0;
    int32_t BestFusedSeq = 0;
    int32_t CurrentFusedSeq = 0;
    int32_t cSlopeSeq = 0;
    int32_t BestCslopeSeq = 0;
    int32_t cSlopeTopQtr = 0;
    int32_t cSlopeN = 0;
    int32_t cSlopeModVal = 0;
    int32_t CurrentClstrSeq = 0;
    int32_t LastClstrSize = 0;
    int32_t bClstrSeq = 0;
    int32_t NofClstrs = 0;
    int32_t NinClstrs = 0;
    int32_t ClstrDSum = 0;
    int32_t avNinClstr = 0;
    int32_t CurrentUPseq = 0;
    int32_t tUpStepsTotal = 0;
    int32_t ClxWithUPs = 0;
    int32_t bUPstepSeq = 0;
    int32_t NofGoodUPsteps = 0;
    tFitScore PrevFitOfBest;
    int32_t nOfTimFt = 0;
    int32_t nOfSplFt = 0;
    int32_t SumOfTimFts = 0;
    int32_t NvgTimeFts = 0;
    int32_t NxtremeTimeFts = 0;
    int32_t HighestQclass = 0;
    int32_t HighestQact = 0;
    int32_t HighestQnin = 0;
    int32_t HighestQPRF = 0;
    int32_t HighestQmnPk = 0;
    int32_t HighestQtavF = 0;
    int32_t Qat = 0;
    int32_t SonarScore = 0;
    int32_t NNUpgradeScore = 0;
    int32_t HFunClassNNscore = 0;
    int32_t WutPosScore = 0;
    int32_t WutNegScore = 0;
    int32_t WUTriskN = 0;
    int32_t BBscore = 0;
    int32_t BBnegScore = 0;
    int32_t BBsum = 0;
    int32_t NBscore = 0;
    int32_t NBnegScore = 0;
    int32_t NBSum = 0;
    int32_t HFscore = 0;
    tSpClass SpClass = spUnClassed;
    int32_t TrainSpN = 0;
    int32_t EncSpN = 0;
    bool DropLastClk = false;
    bool NBspawned = false;
    bool Track = false;
    std::array<int32_t, kClickPosnEntries + 1> ClickPosn; // [1..401]; [0] unused

    TC2rec() {
        ClickPosn.fill(kNoClickPosn);
        BestClk.ArrPosn = -1;
        LastClk.ArrPosn = -1;
        PreLastClk.ArrPosn = -1;
    }
};

static_assert(offsetof(TC2rec, LastClk) % 64 == 0 && sizeof(tTDAClk) % 64 == 0,
              "each click of a train starts a cache line");

// The record position a ClickPosn entry stands for, and whether it marks a virtual click.
inline int32_t RecordPosn(int32_t entry) {
    return entry & ~1;
}
inline bool IsVirtualPosn(int32_t entry) {
    return (entry & 1) != 0;
}

} // namespace zebo
