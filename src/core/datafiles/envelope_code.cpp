#include "core/datafiles/envelope_code.h"

#include <cstddef>

namespace zebo {

namespace {

// The generation 0 code for each generation 2 code (see the header for how they were found).
constexpr uint8_t kSlopeOfGen2[32] = {0, 0, 0, 1, 2,  2,  3,  3,  4,  4,  5,  5,  5,  6,  6,  8,
                                      8, 9, 9, 9, 10, 10, 11, 11, 12, 12, 13, 14, 14, 15, 15, 15};
constexpr uint8_t kPeakOfGen2[8] = {1, 1, 2, 2, 3, 4, 4, 10};

} // namespace

uint8_t EnvelopeAs4BitCode(uint8_t byte8, int hardwareGeneration) {
    if (hardwareGeneration != 2) return byte8;
    return static_cast<uint8_t>((kPeakOfGen2[byte8 >> 5] << 4) | kSlopeOfGen2[byte8 & 31]);
}

std::array<uint8_t, 256> EnvelopeCodeTable(int hardwareGeneration) {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] =
            EnvelopeAs4BitCode(static_cast<uint8_t>(b), hardwareGeneration);
    return t;
}

} // namespace zebo
