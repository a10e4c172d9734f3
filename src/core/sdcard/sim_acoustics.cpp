#include "core/sdcard/sim_acoustics.h"

#include "core/slots/record_reader.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zebo {

namespace {

constexpr int kMaxTenths = 800;

// Each entry is the one before times 10^(1/200) (that factor in 1/2^32 units, rounded), so
// the table is the same wherever it is built.
constexpr std::array<int64_t, kMaxTenths + 1> kRatios = [] {
    std::array<int64_t, kMaxTenths + 1> t{};
    t[0] = 65536;
    for (size_t i = 1; i < t.size(); ++i)
        t[i] = static_cast<int64_t>(
            (static_cast<uint64_t>(t[i - 1]) * 4'344'700'673ULL + (1ULL << 31)) >> 32);
    return t;
}();

int UpRatioTenths(int64_t ratioQ16) {
    if (ratioQ16 >= kRatios.back()) return kMaxTenths;
    const auto it = std::lower_bound(kRatios.begin(), kRatios.end(), ratioQ16);
    int i = static_cast<int>(it - kRatios.begin());
    if (i > 0 &&
        ratioQ16 - kRatios[static_cast<size_t>(i - 1)] < kRatios[static_cast<size_t>(i)] - ratioQ16)
        --i;
    return i;
}

// Absorption in sea water (about 10 degrees C, 35 per mille salinity, near the surface) in
// tenths of a dB per km: about 3 dB/km at 20 kHz, 10 at 38, 14 at 50, 21 at 70, 29 at 100,
// 36 at 120, 39 at 130, 43 at 150 and 51 at 200 kHz; linear between.
int AbsorptionTenthsPerKm(int kHz) {
    struct TPoint {
        int KHz, Tenths;
    };
    static constexpr TPoint kPoints[] = {{20, 30},   {38, 100},  {50, 140},  {70, 210}, {100, 290},
                                         {120, 360}, {130, 390}, {150, 430}, {200, 510}};
    if (kHz <= kPoints[0].KHz) return kPoints[0].Tenths;
    for (size_t i = 1; i < std::size(kPoints); ++i) {
        const TPoint& a = kPoints[i - 1];
        const TPoint& b = kPoints[i];
        if (kHz <= b.KHz) return a.Tenths + (b.Tenths - a.Tenths) * (kHz - a.KHz) / (b.KHz - a.KHz);
    }
    return kPoints[std::size(kPoints) - 1].Tenths;
}

} // namespace

int64_t AmplitudeRatioQ16(int tenths) {
    return kRatios[static_cast<size_t>(std::clamp(tenths, 0, kMaxTenths))];
}

int RatioTenths(int64_t ratioQ16) {
    if (ratioQ16 <= 0) return -kMaxTenths;
    if (ratioQ16 >= 65536) return UpRatioTenths(ratioQ16);
    return -UpRatioTenths(65536LL * 65536LL / ratioQ16);
}

int64_t LevelAmplitude(int tenths) {
    if (tenths < 0) return 0;
    return (AmplitudeRatioQ16(tenths) + 32768) >> 16;
}

int AmplitudeLevel(int64_t amplitude) {
    return RatioTenths(std::max<int64_t>(amplitude, 1) << 16);
}

int64_t ISqrt(int64_t x) {
    if (x <= 0) return 0;
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(x)));
    // The double's root may be one off for large x: settle it exactly.
    while (r * r > x) --r;
    while ((r + 1) * (r + 1) <= x) ++r;
    return r;
}

int SlopeAngleDeci(int64_t rise, int64_t run) {
    if (run <= 0) return rise >= 0 ? 900 : -900;
    // atan z = z / (1 + 0.28 z^2) for z up to 1, and 90 degrees less that of 1 / z beyond.
    const auto small = [](int64_t y, int64_t x) {
        return static_cast<int>(57'296 * y * x / (100 * x * x + 28 * y * y));
    };
    int64_t y = std::abs(rise);
    while (y > 4'000'000 || run > 4'000'000) { // keeps the products below within 64 bits
        y /= 2;
        run = std::max<int64_t>(run / 2, 1);
    }
    const int a = y <= run ? small(y, run) : 900 - small(run, y);
    return rise < 0 ? -a : a;
}

int TransmissionLossTenths(int64_t rangeM, int kHz) {
    const int64_t r = std::clamp<int64_t>(rangeM, 1, 10'000);
    return RatioTenths(r << 16) + static_cast<int>(AbsorptionTenthsPerKm(kHz) * r / 1000);
}

int RawUnitTenths(int kHz) {
    // Pa of 100 units in 1/100 Pa, 600 at 130 kHz: one unit is that many times 100 uPa (40 dB),
    // 0.06 Pa or 95.6 dB re 1 uPa at 130 kHz.
    const int64_t centiPa =
        std::max<int64_t>(1, std::llround(MaxPascalsOf(100, std::clamp(kHz, 20, 255)) * 100));
    return RatioTenths(centiPa << 16) + 400;
}

int BeamLossTenths(int angleDeci, int halfAngleDeci, int floorTenths) {
    const int64_t a = std::min(std::abs(angleDeci), 1800);
    const int64_t lobe = 30 * a * a / (int64_t{halfAngleDeci} * halfAngleDeci);
    return static_cast<int>(std::min<int64_t>(lobe, floorTenths + 60 * a / 1800));
}

int64_t ReflectionDelayTicks(int64_t rangeMm, int64_t aMm, int64_t bMm) {
    const int64_t direct = ISqrt(rangeMm * rangeMm + (aMm - bMm) * (aMm - bMm));
    const int64_t image = ISqrt(rangeMm * rangeMm + (aMm + bMm) * (aMm + bMm));
    return (image - direct) * 2 / 15; // 7.5 mm of path a tick
}

} // namespace zebo
