#include "sim_click_models.h"

#include <algorithm>

namespace zebo {

const char* SimKindName(TSimKind kind) {
    switch (kind) {
    case skPorpoise:
        return "porpoise";
    case skDolphin:
        return "dolphin";
    case skSonar:
        return "sonar";
    case skNoiseBurst:
        return "noise-burst";
    default:
        return "noise";
    }
}

void EncodeRawClick(int kHz, int cycles, int endKHz, int bandwidth, int amplitude, int envA,
                    int envB, TSimClick& click) {
    kHz = std::clamp(kHz, 10, 219);
    cycles = std::clamp(cycles, 3, 255);
    // The upload reads the frequency back from the duration count D and the cycles n:
    // 40000 div (D + 192) from ten cycles on, else (n - 2) * 5000 div (D + 24 * (n - 2)).
    const int numerator = cycles >= 10 ? 40'000 : (cycles - 2) * 5000;
    const int offset = 24 * std::min(cycles - 2, 8);
    const int o = (numerator + kHz / 2) / kHz;
    const int d = std::clamp(o - offset, 0, 7 * 256 + 255);
    endKHz = std::clamp(endKHz, 20, 200);
    auto& r = click.Raw;
    r[3] = static_cast<uint8_t>(cycles - 1);
    r[4] = static_cast<uint8_t>((std::clamp(bandwidth, 0, 31)) | ((d >> 8) << 5));
    r[5] = static_cast<uint8_t>(d & 255);
    r[6] = static_cast<uint8_t>(std::max(1, 5000 / endKHz - 24));
    r[7] = static_cast<uint8_t>(std::clamp(amplitude, 1, 255));
    r[8] = static_cast<uint8_t>(std::clamp(envA, 0, 255));
    r[9] = static_cast<uint8_t>(std::clamp(envB, 0, 255));
}

namespace {

// Loudness along a train as the animal's beam sweeps over the logger: rising to the peak in
// the middle and falling again, never below what the logger would still record.
int BeamAmplitude(const TSimTrain& t, TSimRandom& rng) {
    const int64_t n = std::max(t.Count - 1, 1);
    const int64_t x = 2 * static_cast<int64_t>(t.Made) - n;
    const int64_t shape = (n * n - std::min(x * x, n * n)) * 1000 / (n * n); // 0..1000
    const int64_t a = 10 + t.PeakAmplitude * shape / 1000;
    return static_cast<int>(a * rng.Uniform(92, 108) / 100);
}

// The interval after click `k`: a smooth drift from the first to the last interval, and in a
// buzz a smooth fall to the buzz interval.
int64_t Interval(const TSimTrain& t, int k) {
    const int count = std::max(t.Count, 1);
    if (t.BuzzFrom >= 0 && k >= t.BuzzFrom) {
        const int64_t base =
            t.IciStart + static_cast<int64_t>(t.IciEnd - t.IciStart) * t.BuzzFrom / count;
        const int64_t span = std::max(t.Count - t.BuzzFrom, 1);
        const int64_t step = std::min<int64_t>(k - t.BuzzFrom, span);
        const int64_t fall = (base - t.BuzzIci) * (span - step) / span;
        return t.BuzzIci + fall * (span - step) / span; // eases into the buzz
    }
    return t.IciStart + static_cast<int64_t>(t.IciEnd - t.IciStart) * k / count;
}

} // namespace

TSimTrain NewPorpoiseTrain(TSimRandom& rng, int64_t start, int32_t index) {
    TSimTrain t;
    t.Kind = skPorpoise;
    t.Index = index;
    t.NextTick = start;
    t.Count = static_cast<int>(rng.Uniform(15, 90));
    t.KHz = static_cast<int>(rng.Uniform(126, 138));
    t.Cycles = static_cast<int>(rng.Uniform(12, 18));
    t.IciStart = static_cast<int>(rng.Uniform(6'000, 30'000)); // 30..150 ms
    t.IciEnd = static_cast<int>(rng.Uniform(6'000, 30'000));
    if (rng.Chance(1, 4)) {
        t.BuzzFrom = t.Count;
        t.Count += static_cast<int>(rng.Uniform(20, 60));
        t.BuzzIci = static_cast<int>(rng.Uniform(400, 1'000)); // 2..5 ms
    }
    t.PeakAmplitude = static_cast<int>(rng.Uniform(40, 320));
    t.Bandwidth = static_cast<int>(rng.Uniform(1, 5));
    return t;
}

TSimTrain NewDolphinTrain(TSimRandom& rng, int64_t start, int32_t index) {
    TSimTrain t;
    t.Kind = skDolphin;
    t.Index = index;
    t.NextTick = start;
    t.Count = static_cast<int>(rng.Uniform(20, 150));
    t.KHz = static_cast<int>(rng.Uniform(50, 70));
    t.Cycles = static_cast<int>(rng.Uniform(3, 6));
    t.IciStart = static_cast<int>(rng.Uniform(4'000, 60'000)); // 20..300 ms
    t.IciEnd = static_cast<int>(rng.Uniform(4'000, 60'000));
    t.PeakAmplitude = static_cast<int>(rng.Uniform(30, 255));
    t.Bandwidth = static_cast<int>(rng.Uniform(12, 24));
    return t;
}

TSimTrain NewSonarTrain(TSimRandom& rng, int64_t start, int minutes, int32_t index) {
    static constexpr int kKHz[] = {50, 50, 38, 70, 120};
    static constexpr int kInterval[] = {20'000, 50'000, 100'000, 200'000}; // 100 ms .. 1 s
    TSimTrain t;
    t.Kind = skSonar;
    t.Index = index;
    t.NextTick = start;
    t.KHz = kKHz[rng.Uniform(0, 4)];
    t.Cycles = static_cast<int>(rng.Uniform(40, 150));
    t.IciStart = t.IciEnd = kInterval[rng.Uniform(0, 3)];
    t.Count = static_cast<int>(static_cast<int64_t>(minutes) * 12'000'000 / t.IciStart);
    t.PeakAmplitude = static_cast<int>(rng.Uniform(80, 255));
    t.Bandwidth = static_cast<int>(rng.Uniform(0, 2));
    return t;
}

void NextTrainClick(TSimTrain& t, TSimRandom& rng, TSimClick& click) {
    click.Tick = t.NextTick;
    click.Train = t.Index;
    const int k = t.Made;
    int kHz = t.KHz, cycles = t.Cycles, endKHz = t.KHz, amp = 0;
    int64_t ici = t.IciStart;
    switch (t.Kind) {
    case skPorpoise:
        kHz += static_cast<int>(rng.Uniform(-2, 2));
        cycles = std::max(10, cycles + static_cast<int>(rng.Uniform(-2, 2)));
        endKHz = kHz - static_cast<int>(rng.Uniform(0, 4));
        amp = BeamAmplitude(t, rng);
        ici = Interval(t, k) * rng.Uniform(99, 101) / 100;
        break;
    case skDolphin:
        kHz = std::clamp(kHz + static_cast<int>(rng.Uniform(-15, 15)), 40, 80);
        cycles = static_cast<int>(rng.Uniform(3, 6));
        endKHz = kHz + static_cast<int>(rng.Uniform(-10, 10));
        amp = BeamAmplitude(t, rng);
        ici = Interval(t, k) * rng.Uniform(95, 105) / 100;
        break;
    default: {
        // A boat passing: the pings grow louder and fade, at an exact interval.
        const int64_t n = std::max(t.Count - 1, 1);
        const int64_t rise = std::min<int64_t>(k, n - k);
        amp = static_cast<int>(30 + (t.PeakAmplitude - 30) * 2 * rise / n);
        break;
    }
    }
    EncodeRawClick(kHz, cycles, endKHz, t.Bandwidth + static_cast<int>(rng.Uniform(0, 2)), amp,
                   amp * static_cast<int>(rng.Uniform(30, 60)) / 100,
                   amp * static_cast<int>(rng.Uniform(50, 90)) / 100, click);
    ++t.Made;
    t.NextTick += std::max<int64_t>(ici, 200);
}

void NoiseClick(TSimRandom& rng, int64_t from, int64_t span, int burstKHz, TSimClick& click) {
    const uint64_t a = rng.Bits();
    const uint64_t b = rng.Bits();
    click.Tick = from + static_cast<int64_t>((a & 0xFFFFFFFFu) % static_cast<uint64_t>(span));
    const int kHz = burstKHz > 0 ? burstKHz - 15 + static_cast<int>((a >> 32) % 31)
                                 : 20 + static_cast<int>((a >> 32) % 141);
    const int cycles = 3 + static_cast<int>((a >> 40) % 6);
    const int amp = (burstKHz > 0 ? 5 : 2) + static_cast<int>((a >> 48) % 30);
    const int endKHz = kHz - 20 + static_cast<int>((b >> 8) % 41);
    EncodeRawClick(kHz, cycles, endKHz, 5 + static_cast<int>(b % 27), amp,
                   static_cast<int>((b >> 16) % static_cast<uint64_t>(amp + 1)),
                   static_cast<int>((b >> 24) % static_cast<uint64_t>(amp + 1)), click);
}

} // namespace zebo
