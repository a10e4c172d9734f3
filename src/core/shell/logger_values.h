#pragma once

#include <array>
#include <cstdint>

namespace zebo {

// Which of the two logger-settings layouts a Zebo number uses: 0 for 1..103 and 105..124.
int SettingsLayout(int zeboNumber);

// Tilt byte to degrees from the vertical: 0 -> 0, 128 -> 90, 255 -> 180.
int AngleToDegrees(int n);

// A count stored in one byte: 5-bit mantissa, 3-bit exponent.
int UnpackByte(uint8_t b);
uint8_t PackByte(int64_t value);

// Period of a k kHz cycle in 5-microsecond ticks x 8: 1600 div k for 16..199 kHz, else 0.
const std::array<int, 256>& PeriodTable();

} // namespace zebo
