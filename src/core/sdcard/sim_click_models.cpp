#include "core/sdcard/sim_click_models.h"

#include "core/sdcard/sim_acoustics.h"

#include <algorithm>
#include <cstdlib>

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

constexpr int64_t kTicksPerSecond = 200'000;

// Levels re one raw unit of the two thresholds.
int LevelOfCounting() {
    static const int level = AmplitudeLevel(kSimMinAmplitude);
    return level;
}
int PeakLevel() {
    static const int level = AmplitudeLevel(kSimMinMaxPeak);
    return level;
}

// Levels re 1 µPa of one raw unit by kHz, looked up once.
int UnitLevel(int kHz) {
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        for (int k = 0; k < 256; ++k) t[static_cast<size_t>(k)] = RawUnitTenths(k);
        return t;
    }();
    return table[static_cast<size_t>(std::clamp(kHz, 0, 255))];
}

// A Gaussian flank of sigma s is 4.343 (t / s)^2 dB down at t; an exponential one of time
// constant s is 8.686 t / s dB down.
int64_t FlankLoss(bool gaussian, int s, int64_t t) {
    const int64_t sigma = std::max(s, 1);
    if (gaussian) return 4343 * t * t / (100 * sigma * sigma);
    return 8686 * t / (100 * sigma);
}
int64_t FlankTime(bool gaussian, int s, int64_t lossTenths) {
    const int64_t sigma = std::max(s, 1);
    if (lossTenths <= 0) return 0;
    if (gaussian) return ISqrt(sigma * sigma * lossTenths * 100 / 4343);
    return sigma * lossTenths * 100 / 8686;
}

// The amplitude the logger's envelope follower reads `t` µs after counting began; the
// amplifier clips at 255, and the logger's own noise reads a unit or so.
int EnvelopeAt(const TSimSound& s, int64_t rise, int64_t t, TSimRandom& rng) {
    int64_t loss = 0;
    if (t < rise)
        loss = FlankLoss(s.Gaussian, s.RiseUs, rise - t);
    else if (t > rise + s.HoldUs)
        loss = FlankLoss(s.Gaussian, s.DecayUs, t - rise - s.HoldUs);
    const int64_t level = s.Level - std::min<int64_t>(loss, 10'000);
    return static_cast<int>(
        std::clamp<int64_t>(LevelAmplitude(static_cast<int>(level)), rng.Uniform(0, 1), 255));
}

} // namespace

int CountedMicroseconds(const TSimSound& s) {
    const int above = s.Level - LevelOfCounting();
    if (above <= 0) return 0;
    const int64_t us =
        FlankTime(s.Gaussian, s.RiseUs, above) + s.HoldUs + FlankTime(s.Gaussian, s.DecayUs, above);
    return static_cast<int>(s.CutUs > 0 ? std::min<int64_t>(us, s.CutUs) : us);
}

bool HearSound(const TSimSound& s, TSimRandom& rng, TSimClick& click) {
    const int64_t peak = LevelAmplitude(s.Level);
    if (peak < kSimMinMaxPeak) return false;
    // The logger counts the cycles whose peaks reach its counting threshold: the time the
    // envelope stays above it, times the frequency; the part-cycles at the two ends count or
    // not by their phase. A weak click is above the threshold only near its peak and gives
    // few cycles; a loud one gives many more than its nominal duration holds.
    const int us = CountedMicroseconds(s);
    const int cycles = static_cast<int>(
        std::min<int64_t>(255, (int64_t{us} * s.KHz + rng.Uniform(0, 999)) / 1000));
    if (cycles < kSimMinCycles) return false;
    // The upload's frequency comes from the time the last min(n - 2, 8) cycles took. The
    // logger's own noise, about one amplitude unit against the counting threshold of eight,
    // moves each crossing by sqrt(2) / (2 pi 8) of a period: 28 per mille over the cycles
    // measured, 28 for the end frequency's single period. Broad-band sounds add their own
    // scatter: their crossings follow whichever part of the band is strongest at the time.
    const int m = std::min(cycles - 2, 8);
    // One draw a statement: the order of two draws in one expression is the compiler's choice.
    const int64_t scatter = rng.Normal(s.ScatterPm);
    const int kHz = static_cast<int>((s.KHz * (1000 + scatter + rng.Normal(28 / m)) + 500) / 1000);
    const int endKHz = static_cast<int>((kHz * (1000 + rng.Normal(28)) + 500) / 1000);
    // The bandwidth byte: the spread of the counted periods, about 3 for every 10 % of
    // relative bandwidth; near the threshold noise widens it.
    const int above = s.Level - LevelOfCounting();
    const int bandwidth =
        s.BandwidthPct * 3 / 10 + static_cast<int>(rng.Uniform(0, 1)) + (above < 60 ? 1 : 0);
    // The envelope values: A two cycles after counting began, B six cycles after, whether or
    // not the click is still above the threshold then. A slow-rising click (a porpoise's
    // Gaussian one, a sonar's ring-up) has B above A; an impulse (dolphin, shrimp) has fallen
    // by B to the noise.
    const int64_t rise = FlankTime(s.Gaussian, s.RiseUs, above);
    const int envA = EnvelopeAt(s, rise, 2000 / s.KHz, rng);
    const int envB = EnvelopeAt(s, rise, 6000 / s.KHz, rng);
    EncodeRawClick(kHz, cycles, endKHz, bandwidth, static_cast<int>(std::min<int64_t>(peak, 255)),
                   envA, envB, click);
    return true;
}

TSimSite NewSimSite(TSimRandom& rng) {
    // Loggers are moored in coastal water of 8-40 m, 1.5-5 m above the bottom.
    TSimSite s;
    s.WaterDepthMm = static_cast<int>(rng.Uniform(8'000, 40'000));
    s.LoggerDepthMm = s.WaterDepthMm - static_cast<int>(rng.Uniform(1'500, 5'000));
    return s;
}

int64_t TSimTrack::RangeMm(int64_t tick) const {
    const int64_t along = SpeedMmPerS * (tick - NearTick) / kTicksPerSecond;
    return ISqrt(NearMm * NearMm + along * along);
}

int64_t TSimTrack::TicksTo(int64_t rangeMm) const {
    if (rangeMm <= NearMm) return 0;
    const int64_t along = ISqrt(rangeMm * rangeMm - NearMm * NearMm);
    return along * kTicksPerSecond / std::max<int64_t>(SpeedMmPerS, 1);
}

namespace {

int AnimalDepth(TSimRandom& rng, const TSimSite& site) {
    return static_cast<int>(rng.Uniform(1'000, std::max(1'500, site.WaterDepthMm - 500)));
}

} // namespace

TSimAnimal NewPorpoise(TSimRandom& rng, int64_t nearTick, const TSimSite& site) {
    TSimAnimal a;
    a.Kind = skPorpoise;
    // NBHF clicks: peak frequency 129-145 kHz, most animals near the middle of that range
    // (means of 130-140 kHz are the usual measurements); duration 44-113 µs, taken as the
    // -10 dB duration, which a Gaussian envelope of sigma s has as 3.03 s: sigma 15-37 µs.
    a.KHz = static_cast<int>(129 + rng.Uniform(0, 8) + rng.Uniform(0, 8));
    a.EnvelopeUs = static_cast<int>(rng.Uniform(15, 37));
    // Source levels 178-205 dB re 1 µPa peak-to-peak at 1 m, most in the middle.
    a.SourceTenths = static_cast<int>(1780 + rng.Uniform(0, 135) + rng.Uniform(0, 135));
    // Ordinary trains: 30-200 ms between clicks, most near the middle.
    a.IciTicks = static_cast<int>(6'000 + rng.Uniform(0, 17'000) + rng.Uniform(0, 17'000));
    // Swimming at 0.5-2 m/s on a straight line, its nearest point anywhere within 400 m.
    a.Track.NearMm = rng.Uniform(0, 400'000);
    a.Track.SpeedMmPerS = rng.Uniform(500, 2'000);
    a.Track.NearTick = nearTick;
    a.Track.DepthMm = AnimalDepth(rng, site);
    return a;
}

TSimTrack NewDolphinGroupTrack(TSimRandom& rng, int64_t nearTick, const TSimSite& site) {
    // Groups travel at 1-3 m/s, nearest anywhere within 600 m.
    TSimTrack t;
    t.NearMm = rng.Uniform(0, 600'000);
    t.SpeedMmPerS = rng.Uniform(1'000, 3'000);
    t.NearTick = nearTick;
    t.DepthMm = AnimalDepth(rng, site);
    return t;
}

TSimAnimal NewDolphin(TSimRandom& rng, const TSimTrack& group, const TSimSite& site) {
    TSimAnimal a;
    a.Kind = skDolphin;
    // Broad-band clicks: on the axis peak frequencies of 40-130 kHz, mostly high; lasting
    // 10-70 µs: a rise of a few µs and an exponential decay of 8-20 µs.
    a.KHz = static_cast<int>(rng.Uniform(70, 125));
    a.EnvelopeUs = static_cast<int>(rng.Uniform(8, 20));
    // Source levels of 190-228 dB re 1 µPa peak-to-peak at 1 m; 195-215 for most clicks.
    a.SourceTenths = static_cast<int>(1950 + rng.Uniform(0, 100) + rng.Uniform(0, 100));
    // 20-150 ms between clicks.
    a.IciTicks = static_cast<int>(4'000 + rng.Uniform(0, 13'000) + rng.Uniform(0, 13'000));
    // Spread around the group's line by up to 50 m.
    a.Track = group;
    a.Track.NearMm = std::abs(group.NearMm + rng.Uniform(-50'000, 50'000));
    a.Track.NearTick += rng.Uniform(-20, 20) * kTicksPerSecond;
    a.Track.DepthMm = AnimalDepth(rng, site);
    return a;
}

namespace {

void StartTrain(TSimTrain& t, const TSimAnimal& a, int64_t start, int32_t index) {
    t.Kind = a.Kind;
    t.Index = index;
    t.NextTick = start;
    t.KHz = a.KHz;
    t.EnvelopeUs = a.EnvelopeUs;
    t.SourceTenths = a.SourceTenths;
    t.Track = a.Track;
}

// Head scanning: the beam's direction relative to the logger, anywhere around at the start of
// a train, wanders about a centre that it keeps returning to. Uniform over the circle: most
// trains point away from the logger, and it hears them only through the beam's sides.
void StartScan(TSimTrain& t, TSimRandom& rng) {
    t.AngleCentreDeci = static_cast<int>(rng.Uniform(-1800, 1800));
    t.AngleDeci = t.AngleCentreDeci + static_cast<int>(rng.Normal(100));
}

// The interval drifts through an encounter: a train starts near where the animal's last one
// ended, and ends elsewhere.
void DriftIntervals(TSimTrain& t, TSimAnimal& a, TSimRandom& rng, int lo, int hi) {
    t.IciStart = std::clamp(static_cast<int>(a.IciTicks * (1000 + rng.Normal(80)) / 1000), lo, hi);
    t.IciEnd = std::clamp(static_cast<int>(t.IciStart * (1000 + rng.Normal(150)) / 1000), lo, hi);
    a.IciTicks = t.IciEnd;
}

} // namespace

TSimTrain NewPorpoiseTrain(TSimRandom& rng, TSimAnimal& animal, int64_t start, int32_t index) {
    TSimTrain t;
    StartTrain(t, animal, start, index);
    t.Count = static_cast<int>(rng.Uniform(10, 100));
    DriftIntervals(t, animal, rng, 6'000, 40'000);
    if (rng.Chance(1, 5)) {
        // Buzzes close on prey: 1.5-5 ms between clicks; the source level falls as the range
        // to the prey shrinks, here by 6-16 dB.
        t.BuzzFrom = t.Count;
        t.Count += static_cast<int>(rng.Uniform(20, 80));
        t.BuzzIci = static_cast<int>(rng.Uniform(300, 1'000));
        t.BuzzDrop = static_cast<int>(rng.Uniform(60, 160));
    }
    StartScan(t, rng);
    return t;
}

TSimTrain NewDolphinTrain(TSimRandom& rng, TSimAnimal& animal, int64_t start, int32_t index) {
    TSimTrain t;
    StartTrain(t, animal, start, index);
    t.Count = static_cast<int>(rng.Uniform(20, 150));
    DriftIntervals(t, animal, rng, 4'000, 40'000);
    StartScan(t, rng);
    return t;
}

TSimTrain NewSonarTrain(TSimRandom& rng, int64_t start, int minutes, int32_t index) {
    // Echo sounders and fish finders: one fixed frequency, pulses of 0.25-1 ms, 1-10 pings a
    // second to the same tick. The logger hears the side lobes of their downward beam:
    // sources of 210-225 dB re 1 µPa at 1 m, 15-30 dB down towards the sides.
    static constexpr int kKHz[] = {50, 50, 38, 70, 120, 200};
    static constexpr int kPulseUs[] = {256, 512, 1024};
    static constexpr int kInterval[] = {20'000, 50'000, 100'000, 200'000}; // 100 ms .. 1 s
    TSimTrain t;
    t.Kind = skSonar;
    t.Index = index;
    t.NextTick = start;
    t.KHz = kKHz[rng.Uniform(0, 5)];
    t.EnvelopeUs = kPulseUs[rng.Uniform(0, 2)];
    t.IciStart = t.IciEnd = kInterval[rng.Uniform(0, 3)];
    t.Count = static_cast<int>(static_cast<int64_t>(minutes) * 12'000'000 / t.IciStart);
    t.SourceTenths = static_cast<int>(rng.Uniform(1850, 2050));
    // The boat passes at 2-8 m/s, nearest (30-800 m) half way, its transducer 1.5-3 m deep.
    t.Track.NearMm = rng.Uniform(30'000, 800'000);
    t.Track.SpeedMmPerS = rng.Uniform(2'000, 8'000);
    t.Track.NearTick = start + static_cast<int64_t>(minutes) * 6'000'000;
    t.Track.DepthMm = static_cast<int>(rng.Uniform(1'500, 3'000));
    return t;
}

namespace {

// The interval after click `k`: a smooth drift from the first to the last interval, and at a
// buzz a fall to the buzz interval within ten clicks.
int64_t Interval(const TSimTrain& t, int k) {
    const int count = std::max(t.Count, 1);
    if (t.BuzzFrom >= 0 && k >= t.BuzzFrom) {
        const int64_t base =
            t.IciStart + static_cast<int64_t>(t.IciEnd - t.IciStart) * t.BuzzFrom / count;
        const int64_t span = std::min(t.Count - t.BuzzFrom, 10);
        const int64_t left = std::max<int64_t>(span - (k - t.BuzzFrom), 0);
        return t.BuzzIci + (base - t.BuzzIci) * left * left / (span * span);
    }
    return t.IciStart + static_cast<int64_t>(t.IciEnd - t.IciStart) * k / count;
}

bool InBuzz(const TSimTrain& t) {
    return t.BuzzFrom >= 0 && t.Made >= t.BuzzFrom;
}

// The beam swings by a few degrees a second about its centre (faster between clicks far
// apart) and is drawn back to it; a buzz holds it on the prey.
void Scan(TSimTrain& t, TSimRandom& rng, int64_t ici) {
    const int64_t step = InBuzz(t) ? 2 : std::clamp<int64_t>(ici / 400, 5, 80);
    t.AngleDeci += (t.AngleCentreDeci - t.AngleDeci) / 16 + static_cast<int>(rng.Normal(step));
}

struct TPath {
    int64_t DelayTicks = 0;
    int AngleDeci = 0; // between the reflected path and the direct one, at the source
    int LossTenths = 0;
};

// A reflection of the click off the surface or the bottom. A calm surface reflects nearly all
// (0-1 dB lost), a rough one scatters a few dB away; a sandy bottom at low grazing angles
// loses 6-15 dB.
TPath Reflection(const TSimTrack& track, const TSimSite& site, int64_t rangeMm, TSimRandom& rng) {
    const bool surface = rng.Chance(3, 5);
    const int64_t a = surface ? site.LoggerDepthMm : site.WaterDepthMm - site.LoggerDepthMm;
    const int64_t b = surface ? track.DepthMm : site.WaterDepthMm - track.DepthMm;
    TPath p;
    p.DelayTicks = ReflectionDelayTicks(rangeMm, a, b);
    p.AngleDeci = SlopeAngleDeci(a + b, rangeMm) + SlopeAngleDeci(a - b, rangeMm);
    p.LossTenths = static_cast<int>(surface ? rng.Uniform(0, 60) : rng.Uniform(60, 150));
    return p;
}

// The click and what its echo makes of it. An echo that arrives while the click is still
// being counted adds to it with a phase that the moving surface makes random: where they
// overlap the amplitude is |1 + r e^(i phi)| times the click's (r the echo's amplitude over
// the click's). If that falls below the counting threshold the count stops when the echo
// arrives (fewer cycles); otherwise it runs on to the end of the echo, when the echo itself
// is above the threshold for longer than the click (more cycles). A later echo is a click
// of its own, at the same frequency. Distant sources give the short delays.
int HearWithEcho(TSimSound direct, TSimSound echo, const TPath& path, int64_t tick, TSimRandom& rng,
                 std::array<TSimClick, 2>& out) {
    const int64_t delayUs = path.DelayTicks * 5;
    const int64_t counted = CountedMicroseconds(direct);
    const bool joins = delayUs < counted;
    if (joins) {
        const int64_t r = echo.Level >= direct.Level
                              ? 65536
                              : 65536LL * 65536LL / AmplitudeRatioQ16(direct.Level - echo.Level);
        const int64_t cosPm = rng.Uniform(-1000, 1000);
        const int64_t g2 = 65536 + r * r / 65536 + 2 * r * cosPm / 1000; // in 1/65536
        const int overlap = direct.Level + RatioTenths(ISqrt(std::max<int64_t>(g2, 0) * 65536));
        if (overlap < LevelOfCounting())
            direct.CutUs = static_cast<int>(std::max<int64_t>(delayUs, 1));
        else if (delayUs + CountedMicroseconds(echo) > counted)
            direct.HoldUs += static_cast<int>(delayUs + CountedMicroseconds(echo) - counted);
    }
    int n = 0;
    out[0].Echo = false;
    out[0].Tick = tick;
    if (HearSound(direct, rng, out[0])) ++n;
    if (!joins) {
        TSimClick& e = out[static_cast<size_t>(n)];
        e.Echo = true;
        e.Tick = tick + path.DelayTicks;
        if (HearSound(echo, rng, e)) ++n;
    }
    return n;
}

} // namespace

int NextTrainClick(TSimTrain& t, const TSimSite& site, TSimRandom& rng,
                   std::array<TSimClick, 2>& out) {
    const int64_t tick = t.NextTick;
    for (TSimClick& c : out) c.Train = t.Index;
    const int64_t rangeMm = t.Track.RangeMm(tick);
    const int64_t rangeM = std::max<int64_t>(rangeMm / 1000, 1);
    TSimSound s;
    TSimSound echo;
    TPath path;
    int64_t ici = t.IciStart;
    int n = 0;
    switch (t.Kind) {
    case skPorpoise: {
        // The interval varies by a few percent from click to click (sd 3 %) about its drift.
        ici = Interval(t, t.Made) * (1000 + rng.Normal(30)) / 1000;
        Scan(t, rng, ici);
        // A narrow beam: 3 dB down 6.5 degrees off the axis (13 degrees across), side and
        // rear lobes 28 dB and more down. The received level wanders by 1.5 dB (sd) on top.
        s.KHz = t.KHz;
        s.ScatterPm = 12; // the peak frequency varies by about 1.5 kHz from click to click
        s.RiseUs = s.DecayUs = static_cast<int>(t.EnvelopeUs * (1000 + rng.Normal(80)) / 1000);
        // A Gaussian envelope of sigma s has a -3 dB bandwidth of 0.265 / s: 7-18 kHz.
        s.BandwidthPct = 26'500 / (s.RiseUs * s.KHz);
        const int common = t.SourceTenths - TransmissionLossTenths(rangeM, s.KHz) -
                           UnitLevel(s.KHz) + static_cast<int>(rng.Normal(15)) -
                           (InBuzz(t) ? t.BuzzDrop : 0);
        s.Level = common - BeamLossTenths(t.AngleDeci, 65, 280);
        path = Reflection(t.Track, site, rangeMm, rng);
        echo = s;
        const int echoAngle = static_cast<int>(
            ISqrt(int64_t{t.AngleDeci} * t.AngleDeci + int64_t{path.AngleDeci} * path.AngleDeci));
        echo.Level = common - BeamLossTenths(echoAngle, 65, 280) - path.LossTenths;
        n = HearWithEcho(s, echo, path, tick, rng, out);
        break;
    }
    case skDolphin: {
        // Dolphins vary their intervals more (sd 6 %).
        ici = Interval(t, t.Made) * (1000 + rng.Normal(60)) / 1000;
        Scan(t, rng, ici);
        // A beam 3 dB down 5 degrees off the axis (10 across); the high frequencies are the
        // most directional, so off the axis the click is lower (down to half at 40 degrees)
        // and longer.
        const int64_t off = std::min(std::abs(t.AngleDeci), 400);
        s.KHz = static_cast<int>(t.KHz * (1000 - 500 * off / 400) / 1000);
        s.ScatterPm = 200;
        s.BandwidthPct = static_cast<int>(rng.Uniform(40, 90)); // -3 dB: 30-80 kHz and more
        s.Gaussian = false;
        s.RiseUs = static_cast<int>(rng.Uniform(2, 6));
        s.DecayUs = static_cast<int>(t.EnvelopeUs * (400 + off) / 400);
        const int common = t.SourceTenths - TransmissionLossTenths(rangeM, s.KHz) -
                           UnitLevel(s.KHz) + static_cast<int>(rng.Normal(20));
        s.Level = common - BeamLossTenths(t.AngleDeci, 50, 300);
        path = Reflection(t.Track, site, rangeMm, rng);
        echo = s;
        const int echoAngle = static_cast<int>(
            ISqrt(int64_t{t.AngleDeci} * t.AngleDeci + int64_t{path.AngleDeci} * path.AngleDeci));
        echo.Level = common - BeamLossTenths(echoAngle, 50, 300) - path.LossTenths;
        n = HearWithEcho(s, echo, path, tick, rng, out);
        break;
    }
    default: {
        // A tonal pulse at the sonar's exact frequency; the transducer rings up and down over
        // about two cycles. Above the logger's frequency range (166 kHz) its filter takes
        // 10 dB off. The level follows the boat's range and wanders by 1 dB (sd) on top.
        s.KHz = t.KHz;
        s.ScatterPm = 2;
        s.BandwidthPct = std::max(1, 100'000 / (t.EnvelopeUs * t.KHz));
        s.Gaussian = false;
        s.RiseUs = s.DecayUs = 2000 / t.KHz;
        s.HoldUs = t.EnvelopeUs;
        s.Level = t.SourceTenths - TransmissionLossTenths(rangeM, s.KHz) - UnitLevel(s.KHz) +
                  static_cast<int>(rng.Normal(10)) - (t.KHz > 166 ? 100 : 0);
        path = Reflection(t.Track, site, rangeMm, rng);
        echo = s;
        echo.Level = s.Level - path.LossTenths - static_cast<int>(rng.Uniform(0, 30));
        n = HearWithEcho(s, echo, path, tick, rng, out);
        break;
    }
    }
    ++t.Made;
    t.NextTick += std::max<int64_t>(ici, 200);
    return n;
}

void NoiseClick(TSimRandom& rng, TSimNoise source, int64_t from, int64_t span, int centreKHz,
                int boostTenths, TSimClick& click) {
    click.Tick = from + rng.Uniform(0, std::max<int64_t>(span, 1) - 1);
    click.Echo = false;
    TSimSound s;
    s.Gaussian = false;
    s.ScatterPm = 250;
    int ring = 20; // the decay's time constant in tenths of a cycle: the logger's band-pass
    int step = 40; // rings for a cycle or two after an impulse
    switch (source) {
    case snBroadband:
        // Clicks of many origins (fish, debris, distant snaps): anywhere in the band, ringing
        // for one to several cycles, mostly weak.
        s.KHz = static_cast<int>(rng.Uniform(20, 160));
        s.BandwidthPct = static_cast<int>(rng.Uniform(40, 100));
        s.RiseUs = static_cast<int>(rng.Uniform(2, 5));
        ring = static_cast<int>(rng.Uniform(10, 60));
        break;
    case snShrimp:
        // Snaps: broad-band impulses (energy from a few kHz to above 200 kHz) with a main
        // pulse of tens of µs and 183-190 dB re 1 µPa peak-to-peak at 1 m: a nearby bed is
        // loud and clips.
        s.KHz = static_cast<int>(rng.Uniform(25, 150));
        s.BandwidthPct = static_cast<int>(rng.Uniform(60, 100));
        s.RiseUs = static_cast<int>(rng.Uniform(1, 2));
        ring = static_cast<int>(rng.Uniform(10, 25));
        step = 80;
        break;
    case snSediment:
        // Moving sand and gravel: grains collide and ring, the smaller the higher; sand
        // reaches above 100 kHz. Each burst has its own band.
        s.KHz = centreKHz + static_cast<int>(rng.Uniform(-15, 15));
        s.BandwidthPct = static_cast<int>(rng.Uniform(20, 50));
        s.RiseUs = static_cast<int>(rng.Uniform(3, 8));
        ring = static_cast<int>(rng.Uniform(15, 35));
        step = 30;
        break;
    case snRain:
        // Drops striking the surface: broad-band impacts, heavy rain reaching far above
        // 20 kHz with most of it low in the logger's band.
        s.KHz = static_cast<int>(20 + rng.Uniform(0, 40) + rng.Uniform(0, 40));
        s.BandwidthPct = static_cast<int>(rng.Uniform(50, 100));
        s.RiseUs = static_cast<int>(rng.Uniform(2, 6));
        ring = static_cast<int>(rng.Uniform(10, 30));
        step = 30;
        break;
    default:
        // Engine and propeller cavitation: broad-band, falling with frequency, reaching above
        // 100 kHz near the boat.
        s.KHz = static_cast<int>(20 + rng.Uniform(0, 35) + rng.Uniform(0, 35));
        s.BandwidthPct = static_cast<int>(rng.Uniform(60, 100));
        s.RiseUs = static_cast<int>(rng.Uniform(3, 10));
        ring = static_cast<int>(rng.Uniform(15, 40));
        step = 50;
        break;
    }
    s.KHz = std::clamp(s.KHz, 20, 200);
    s.DecayUs = std::max(1, ring * 100 / s.KHz);
    // The noise that is logged: from the least level at which the logger takes the click (its
    // peak threshold, and enough above the counting threshold for three cycles) up, each few
    // dB louder half as often.
    const int64_t threeCycles = 3000 * 8686 / (100 * (int64_t{s.RiseUs} + s.DecayUs) * s.KHz) + 1;
    s.Level = std::max(PeakLevel(), LevelOfCounting() + static_cast<int>(threeCycles)) +
              static_cast<int>(rng.Halving(step)) + std::max(boostTenths, 0);
    while (!HearSound(s, rng, click)) s.Level += 10; // the part-cycle fell short
}

} // namespace zebo
