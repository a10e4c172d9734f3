#pragma once

#include "sim_random.h"

#include <array>
#include <cstdint>

namespace zebo {

enum TSimKind { skPorpoise, skDolphin, skSonar, skNoiseBurst, skSporadicNoise };
const char* SimKindName(TSimKind kind); // "porpoise", "dolphin", "sonar", "noise-burst", "noise"

// One click as the logger would record it: `Tick` counts 5-µs ticks from the start of the
// deployment's first minute to the end of the click (the logger stamps the end); Raw holds
// bytes 3..9 of the raw record (the time bytes are filled when the minute is written).
struct TSimClick {
    int64_t Tick = 0;
    uint32_t Seq = 0;   // order of making, which breaks ties of equal ticks
    int32_t Train = -1; // index of its train in the truth list; -1 for sporadic noise
    std::array<uint8_t, 10> Raw{};
};

// A click train in progress. The models keep their state here and give one click at a time.
struct TSimTrain {
    TSimKind Kind = skPorpoise;
    int32_t Index = -1;   // truth index
    int64_t NextTick = 0; // end tick of the next click
    int Count = 0;        // clicks in the whole train
    int Made = 0;         // clicks made so far
    int KHz = 130;        // centre frequency
    int Cycles = 14;
    int IciStart = 20'000; // ticks between clicks at the start and at the end
    int IciEnd = 20'000;
    int BuzzFrom = -1;       // click index where a buzz begins, -1 for none
    int BuzzIci = 400;       // interval the buzz falls to
    int PeakAmplitude = 120; // may exceed 255: the loudest clicks clip
    int Bandwidth = 3;
    bool Done() const { return Made >= Count; }
};

// Train starts. `start` is the end tick of the first click.
TSimTrain NewPorpoiseTrain(TSimRandom& rng, int64_t start, int32_t index);
TSimTrain NewDolphinTrain(TSimRandom& rng, int64_t start, int32_t index);
// A boat's sonar: pulses at one exact interval for `minutes` minutes.
TSimTrain NewSonarTrain(TSimRandom& rng, int64_t start, int minutes, int32_t index);

// The next click of a train; the train moves on to the click after it.
void NextTrainClick(TSimTrain& train, TSimRandom& rng, TSimClick& click);

// Noise: a click at a random time in [from, from + span): sporadic clicks spread widely in
// frequency, or a burst's clicks (sediment transport) around its centre frequency.
void NoiseClick(TSimRandom& rng, int64_t from, int64_t span, int burstKHz, TSimClick& click);

// The raw record fields of a click of `kHz` with `cycles`: the duration count the logger's
// conversion turns back into about that frequency, and the end-period code of `endKHz`.
void EncodeRawClick(int kHz, int cycles, int endKHz, int bandwidth, int amplitude, int envA,
                    int envB, TSimClick& click);

} // namespace zebo
