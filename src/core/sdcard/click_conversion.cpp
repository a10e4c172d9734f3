#include "click_conversion.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zebo {

namespace {

constexpr int kNoFrequency = 220; // the duration gave no usable frequency
constexpr int kMaxDurationCount = 7 * 256 + 255;
constexpr int kMinO = -24;                        // D = 0 with one cycle
constexpr int kMaxO = kMaxDurationCount + 24 * 8; // largest D with ten or more cycles
constexpr int kOSpan = kMaxO - kMinO + 1;

int DurationKHz(int n, int d) {
    const int o = d + 24 * std::min(n - 2, 8);
    if (o < 1) return kNoFrequency;
    if (n >= 10) return std::min(40000 / o, kNoFrequency);
    return std::min(std::abs((n - 2) * 5000 / o), kNoFrequency);
}

// Every click is converted, so the divisions are looked up: the frequency by cycles (all counts
// of ten and more share one row) and o, the end frequency by its code.
struct TConversionTables {
    std::array<std::array<uint8_t, kOSpan>, 11> Freq{};
    std::array<uint8_t, 256> EndFreq{};

    TConversionTables() {
        for (int n = 1; n <= 10; ++n)
            for (int o = kMinO; o <= kMaxO; ++o) {
                // Any D with this o and these cycles gives the same kHz.
                const int d = o - 24 * std::min(n - 2, 8);
                Freq[static_cast<size_t>(n)][static_cast<size_t>(o - kMinO)] =
                    static_cast<uint8_t>(DurationKHz(n, d));
            }
        for (int c = 0; c < 256; ++c)
            EndFreq[static_cast<size_t>(c)] = static_cast<uint8_t>(5000 / (c + 24));
    }
};

const TConversionTables& Tables() {
    static const TConversionTables tables;
    return tables;
}

uint8_t Envelope(int a, int b, int amp, int generation) {
    int low = 0;
    int high = 0;
    switch (generation) {
    case 0:
        low = a < b ? std::min(15, b / std::max(a, 1) + 7) : std::max(0, 7 - a / std::max(b, 1));
        high = std::min(15, amp / std::max(b, 1));
        return static_cast<uint8_t>(low | (high << 4));
    case 1:
        low = a < b ? std::min(15, 2 * b / std::max(a, 1) + 6)
                    : std::max(0, 6 - 2 * a / std::max(b, 1));
        high = std::min(15, amp / std::max(a, 1));
        return static_cast<uint8_t>(low | (high << 4));
    default:
        low = a < b ? std::min(31, 3 * b / (a + 10) + 12) : std::max(0, 17 - 3 * a / (b + 10));
        high = std::clamp(2 * amp / (b + 5) - 2, 0, 7);
        return static_cast<uint8_t>(low | (high << 5));
    }
}

} // namespace

int HardwareGeneration(int zeboNumber) {
    if (zeboNumber < 401) return 0;
    if (zeboNumber <= 488) return 1;
    return 2;
}

int RawDurationKHz(int cycles, int durationCount) {
    return DurationKHz(cycles, durationCount);
}

void ConvertRawClick(const uint8_t* s, int nextAmplitude, int generation, uint8_t* out) {
    const TConversionTables& t = Tables();
    const int n = std::min(s[3] + 1, 255);
    const int d = ((s[4] >> 5) << 8) | s[5];
    const int o = d + 24 * std::min(n - 2, 8);
    const int f = t.Freq[static_cast<size_t>(std::min(n, 10))][static_cast<size_t>(o - kMinO)];
    const uint8_t endF = t.EndFreq[s[6]];
    const int amp = std::max<int>(s[7], 1);

    out[0] = s[0];
    out[1] = s[1];
    out[2] = s[2];
    out[3] = static_cast<uint8_t>(n);
    out[4] = s[4] & 31;
    out[5] = f == kNoFrequency ? endF : static_cast<uint8_t>(f);
    out[6] = s[6] == 0 ? 10 : endF;
    out[7] =
        static_cast<uint8_t>(amp == 255 && nextAmplitude >= 0 && nextAmplitude != 255 ? 254 : amp);
    out[8] = Envelope(s[8], s[9], amp, generation);
    out[9] = f == 200 ? 1 : 0;
}

void ConvertMinuteMarker(const uint8_t* m, uint8_t* out) {
    for (int i = 0; i < kRawClickBytes; ++i) out[i] = 0;
    out[3] = m[4];
    out[4] = m[5];
    out[9] = kMarkerByte;
}

} // namespace zebo
