#pragma once

#include "core/sdcard/sim_random.h"

#include <array>
#include <cstdint>

namespace zebo {

enum TSimKind { skPorpoise, skDolphin, skSonar, skNoiseBurst, skSporadicNoise };
const char* SimKindName(TSimKind kind); // "porpoise", "dolphin", "sonar", "noise-burst", "noise"

// The simulated logger's thresholds in raw amplitude units, as its card header gives them: a
// sound is logged as a click when its peak reaches kSimMinMaxPeak, and its cycles are counted
// while their peaks reach kSimMinAmplitude. A click needs kSimMinCycles counted cycles, the
// fewest from which the upload gets a frequency.
inline constexpr int kSimMinMaxPeak = 14;
inline constexpr int kSimMinAmplitude = 8;
inline constexpr int kSimMinCycles = 3;

// One click as the logger would record it: `Tick` counts 5-µs ticks from the start of the
// deployment's first minute to the end of the click (the logger stamps the end); Raw holds
// bytes 3..9 of the raw record (the time bytes are filled when the minute is written).
struct TSimClick {
    int64_t Tick = 0;
    uint32_t Seq = 0;   // order of making, which breaks ties of equal ticks
    int32_t Train = -1; // index of its train in the truth list; -1 for sporadic noise
    bool Echo = false;  // a surface or bottom reflection of the train's click before it
    std::array<uint8_t, 10> Raw{};
};

// A sound as it reaches the logger's hydrophone: its frequency, its level and the shape of its
// envelope. Times are in µs.
struct TSimSound {
    int KHz = 130;        // the frequency its zero crossings follow
    int ScatterPm = 10;   // spread (sd, per mille) of the frequency one click's crossings give
    int BandwidthPct = 8; // -3 dB bandwidth in percent of KHz
    int Level = 0;        // peak level in tenths of a dB re one raw amplitude unit
    // The envelope's flanks: Gaussian with RiseUs and DecayUs as their sigma (a tone burst that
    // swells and fades), or exponential with them as time constants (an impulse that rings).
    bool Gaussian = true;
    int RiseUs = 25;
    int DecayUs = 25;
    int HoldUs = 0; // a flat top between the flanks (a tonal pulse)
    int CutUs = 0;  // when above 0, counting stops this long after it began (an echo cancels)
};

// What the logger records of a sound: false when its peak stays below kSimMinMaxPeak or it
// gives fewer than kSimMinCycles. Fills bytes 3..9 of `click`.
bool HearSound(const TSimSound& sound, TSimRandom& rng, TSimClick& click);
// How long the sound stays above the counting threshold, in µs (0 when it never gets there).
int CountedMicroseconds(const TSimSound& sound);

// The place of the logger: the water depth and its own depth, in mm.
struct TSimSite {
    int WaterDepthMm = 20'000;
    int LoggerDepthMm = 17'000;
};
TSimSite NewSimSite(TSimRandom& rng);

// A source moving on a straight line past the logger, nearest to it at NearTick.
struct TSimTrack {
    int64_t NearMm = 100'000; // horizontal distance at the closest point
    int64_t SpeedMmPerS = 1'000;
    int64_t NearTick = 0;
    int DepthMm = 5'000;
    int64_t RangeMm(int64_t tick) const;
    // Ticks from NearTick to where the range is `rangeMm` (0 when it never gets that far).
    int64_t TicksTo(int64_t rangeMm) const;
};

// An animal of an encounter: its voice and its way past the logger. Its trains take them.
struct TSimAnimal {
    TSimKind Kind = skPorpoise;
    int KHz = 135;           // peak frequency of its on-axis clicks
    int EnvelopeUs = 25;     // porpoise: sigma of the Gaussian envelope; dolphin: decay
    int SourceTenths = 1900; // source level, tenths of a dB re 1 µPa peak-to-peak at 1 m
    int IciTicks = 12'000;   // its current interval between clicks, drifting from train to train
    TSimTrack Track;
};
// A porpoise, or a dolphin of a group moving along `group`.
TSimAnimal NewPorpoise(TSimRandom& rng, int64_t nearTick, const TSimSite& site);
TSimAnimal NewDolphin(TSimRandom& rng, const TSimTrack& group, const TSimSite& site);
// A group's track for a dolphin encounter around `nearTick`.
TSimTrack NewDolphinGroupTrack(TSimRandom& rng, int64_t nearTick, const TSimSite& site);

// A click train in progress. The models keep their state here and give one click at a time.
struct TSimTrain {
    TSimKind Kind = skPorpoise;
    int32_t Index = -1;    // truth index
    int64_t NextTick = 0;  // end tick of the next click
    int Count = 0;         // clicks in the whole train
    int Made = 0;          // clicks made so far
    int KHz = 130;         // centre frequency
    int EnvelopeUs = 25;   // as the animal's; a sonar's pulse length
    int IciStart = 20'000; // ticks between clicks at the start and at the end
    int IciEnd = 20'000;
    int BuzzFrom = -1;  // click index where a buzz begins, -1 for none
    int BuzzIci = 400;  // interval the buzz falls to
    int BuzzDrop = 100; // tenths of a dB the source level falls in the buzz
    int SourceTenths = 1900;
    int AngleDeci = 0;       // the beam's axis off the direction of the logger, 0.1 degrees
    int AngleCentreDeci = 0; // where the scanning beam keeps returning to
    TSimTrack Track;
    bool Done() const { return Made >= Count; }
};

// Train starts. `start` is the end tick of the first click.
TSimTrain NewPorpoiseTrain(TSimRandom& rng, TSimAnimal& animal, int64_t start, int32_t index);
TSimTrain NewDolphinTrain(TSimRandom& rng, TSimAnimal& animal, int64_t start, int32_t index);
// A boat's sonar: pulses at one exact interval for `minutes` minutes, the boat nearest to the
// logger half way.
TSimTrain NewSonarTrain(TSimRandom& rng, int64_t start, int minutes, int32_t index);

// The train's next click and its echo as the logger hears them, into out[0..]: none when the
// click is too weak, the click, or the click and its echo. The train moves on to the next
// click either way.
int NextTrainClick(TSimTrain& train, const TSimSite& site, TSimRandom& rng,
                   std::array<TSimClick, 2>& out);

// Noise sources: scattered broad-band clicks, snapping shrimp, sediment moved by the current
// (around a centre frequency), rain on the surface, and a boat's engine and propeller.
enum TSimNoise { snBroadband, snShrimp, snSediment, snRain, snEngine };
// A noise click the logger hears, at a random time in [from, from + span). `centreKHz` is the
// sediment's band; `boostTenths` raises the level (a boat coming close).
void NoiseClick(TSimRandom& rng, TSimNoise source, int64_t from, int64_t span, int centreKHz,
                int boostTenths, TSimClick& click);

// The raw record fields of a click of `kHz` with `cycles`: the duration count the logger's
// conversion turns back into about that frequency, and the end-period code of `endKHz`.
void EncodeRawClick(int kHz, int cycles, int endKHz, int bandwidth, int amplitude, int envA,
                    int envB, TSimClick& click);

} // namespace zebo
