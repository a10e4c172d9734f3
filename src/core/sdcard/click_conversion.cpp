/*
 * Turns raw card records into output records using lookup tables. The tables cover frequency from
 * cycles and duration sum, end frequency, and envelope code bits for each of three hardware
 * generations. ConversionTables builds them once, in a function-local static, on first use. The
 * click entry point clamps the generation and passes the shared tables to the overload that takes
 * them. Minute markers become zeroed records holding two marker bytes and the minute class.
 */
#include "core/sdcard/click_conversion.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zebo {

namespace {

constexpr int kNoFrequency = TConversionTables::kNoFrequency;

// For n = 6 and d = 100, o = 100+24*4 = 196, giving 4*5000/196 = 102 kHz. From 10 cycles up the
// result is 40000/o. A sum below 1 gives kNoFrequency, which also caps every result.
int DurationKHz(int n, int d) {
    const int o = d + 24 * std::min(n - 2, 8);
    if (o < 1) return kNoFrequency;
    if (n >= 10) return std::min(40000 / o, kNoFrequency);
    return std::min(std::abs((n - 2) * 5000 / o), kNoFrequency);
}

// The low bits of the envelope code, from the envelope values A and B.
uint8_t EnvelopeLow(int a, int b, int generation) {
    // Generations 0 and 1 give 0..15 and generation 2 gives 0..31, on the side of the larger
    // value. The max and +10 terms keep the divisors above zero: in generation 0, a = 10 and b =
    // 50 give 50/10+7 = 12.
    switch (generation) {
    case 0:
        return static_cast<uint8_t>(a < b ? std::min(15, b / std::max(a, 1) + 7)
                                          : std::max(0, 7 - a / std::max(b, 1)));
    case 1:
        return static_cast<uint8_t>(a < b ? std::min(15, 2 * b / std::max(a, 1) + 6)
                                          : std::max(0, 6 - 2 * a / std::max(b, 1)));
    default:
        return static_cast<uint8_t>(a < b ? std::min(31, 3 * b / (a + 10) + 12)
                                          : std::max(0, 17 - 3 * a / (b + 10)));
    }
}

// The high bits, in place, from the amplitude and one envelope value: B, or A in generation 1.
uint8_t EnvelopeHigh(int amp, int v, int generation) {
    // Below generation 2 the ratio is capped at 15 and goes into the high nibble: amp = 100 and v
    // = 20 give 5<<4 = 80. In generation 2 it is clamped to 0..7 and goes into the top three bits.
    if (generation < 2) return static_cast<uint8_t>(std::min(15, amp / std::max(v, 1)) << 4);
    return static_cast<uint8_t>(std::clamp(2 * amp / (v + 5) - 2, 0, 7) << 5);
}

} // namespace

TConversionTables::TConversionTables() {
    for (int n = 1; n <= 10; ++n)
        for (int o = kMinO; o <= kMaxO; ++o) {
            // Any D with this o and these cycles gives the same kHz.
            const int d = o - 24 * std::min(n - 2, 8);
            // Rows are indexed by cycle count 1..10 and columns by o-kMinO.
            Freq[static_cast<size_t>(n)][static_cast<size_t>(o - kMinO)] =
                static_cast<uint8_t>(DurationKHz(n, d));
        }
    for (int c = 0; c < 256; ++c)
        EndFreq[static_cast<size_t>(c)] = static_cast<uint8_t>(5000 / (c + 24));
    for (int g = 0; g < 3; ++g)
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 256; ++y) {
                // Index x*256+y: the first argument (A, or the amplitude) selects the block of
                // 256, and the second selects the entry within it.
                const auto i = static_cast<size_t>(x * 256 + y);
                EnvLow[static_cast<size_t>(g)][i] = EnvelopeLow(x, y, g);
                EnvHigh[static_cast<size_t>(g)][i] = EnvelopeHigh(x, y, g);
            }
}

const TConversionTables& ConversionTables() {
    static const TConversionTables tables;
    return tables;
}

int HardwareGeneration(int zeboNumber) {
    // Numbers below 401 are generation 0, 401..488 are generation 1, and all higher numbers are
    // generation 2.
    if (zeboNumber < 401) return 0;
    if (zeboNumber <= 488) return 1;
    return 2;
}

int RawDurationKHz(int cycles, int durationCount) {
    return DurationKHz(cycles, durationCount);
}

void ConvertRawClick(const uint8_t* s, int nextAmplitude, int generation, uint8_t* out) {
    // Out-of-range generations use the rows for 0 or 2.
    ConvertRawClick(ConversionTables(), s, nextAmplitude, std::clamp(generation, 0, 2), out);
}

void ConvertMinuteMarker(const uint8_t* m, uint8_t* out) {
    static_assert(kRawClickBytes == zb1::kRecBytes);
    for (int i = 0; i < zb1::kRecBytes; ++i) out[i] = 0;
    out[zb1::kMinDegC] = m[4];
    out[zb1::kMinAngleN] = m[5];
    out[zb1::kClass] = rcMinute;
}

} // namespace zebo
