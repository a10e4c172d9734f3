#pragma once

#include <array>
#include <cstdint>

namespace zebo {

// Click byte 8, the envelope code, as the oldest loggers write it: the slope code in the low
// 4 bits (7 - A/B when A >= B, B/A + 7 otherwise, A and B the two envelope samples) and the peak
// code in the high 4 bits (amp/B). Generation 2 loggers (Zebo numbers from 489) write a 5-bit
// slope code (17 - 3A/(B + 10) or 3B/(A + 10) + 12, centred near 14) and a 3-bit peak code
// ((2 amp)/(B + 5) - 2). Every rule and view that reads the two halves was written for the
// 4-bit scales, so generation 2 codes are mapped onto them: each code becomes the generation 0
// code that the same samples give, taken as the median over every pair of samples A, B of
// 0..255 with amp = max(A, B) and 2 max(A, B) (at most 255). For samples of 10 or more that
// differ by a quarter or more, the mapped slope code lies within 1 of the generation 0 code for
// 98% of pairs and on the same side of 7 for over 99%. Generation 2 cannot tell peak ratios
// above about 4.5 apart: its top peak code maps to 10, the median of what it covers.
// Generations 0 and 1 are 4-bit already and keep their byte.
uint8_t EnvelopeAs4BitCode(uint8_t byte8, int hardwareGeneration);

// Every byte value's code, for readers that map each click through a table.
std::array<uint8_t, 256> EnvelopeCodeTable(int hardwareGeneration);
inline std::array<uint8_t, 256> IdentityEnvelopeCodes() {
    return EnvelopeCodeTable(0);
}

} // namespace zebo
