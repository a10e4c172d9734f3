#pragma once

#include <cstdint>

namespace zebo {

// Species class of a train, as the train detector stores it in a ZB3 click (byte 36, bits 4-6).
enum tSpClass { spNBHF, spNN, spUnClassed, spSonar, spSonarRisk };

// The current click of a slot, as the reader decodes it from a record of any file type. Fields
// a file type does not carry stay 0. The record class is the slot's NRtypeN.
struct tClk {
    // Every file type.
    int Ncyc = 0;         // cycles
    int BW = 0;           // bandwidth index
    int avF = 0;          // mean kHz
    int EndFreq = 0;      // kHz at the end of the click
    int MaxPk = 0;        // peak amplitude byte
    float MaxPascals = 0; // peak amplitude in Pa, from MaxPk and avF
    int Envelope = 0;     // envelope code; the envelope filter uses the low 4 bits

    // ZB2 and ZB3 clicks: cluster features.
    int NinClstr = 0;
    int cSlope = 0;
    int UPsteps = 0;
    int cFusedClks = 0;
    int cDur = 0;
    int MxCycDvSPL = 0;
    int Fmin = 0;
    int Fmax = 0;
    int tFclRange = 0;
    bool NB = false;
    int cPkSum = 0;
    int PreICI = 0; // ticks
    int Pmin = 0;
    int cPmax = 0;
    int nCycFused = 0;   // ZB2
    int ClstrStatus = 0; // ZB2, and older ZB3 files
    int BandN = 0;       // analysis band 1..4, 0 = none

    // ZB3 clicks: the attributes of the click's train.
    int NinTrain = 0;
    int tallModeF = 0; // modal kHz of the train
    int avPRF = 0;     // clicks per second
    int EncScore = 0;
    int spQscore = 0;
    int tavSPL = 0;
    int WUTrisk = 0;
    bool Marked = false;
    int Qn = 0; // quality class 0..3
    bool RateGood = false;
    bool SpGood = false;
    int SpClass = spNBHF; // tSpClass
    int TrnSpN = 0;
    int EncSpN = 0; // encounter species code, 0 = none
};

} // namespace zebo
