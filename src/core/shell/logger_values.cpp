/*
 * Converts raw logger values: it picks one of two settings layouts from a Zebo number, turns a
 * tilt byte into degrees, packs a count into one byte and back, and builds a table of 1600 div k.
 */
#include "core/shell/logger_values.h"

#include <cmath>
#include <cstdlib>

namespace zebo {

int SettingsLayout(int zeboNumber) {
    if ((zeboNumber >= 1 && zeboNumber <= 103) || (zeboNumber >= 105 && zeboNumber <= 124))
        return 0;
    return 1;
}

int AngleToDegrees(int n) {
    if (n < 0) return 0;
    float x = static_cast<float>(n) / 128.0f - 1.0f;
    if (x < -0.99f) x = -1.0f;
    if (x > 0.99f) x = 1.0f;
    // For n = 0, x = -1 and acos gives pi, which scales to 180, so |180 - 180| = 0. x is clamped
    // first because acos of anything beyond ±1 is NaN.
    const double deg = std::nearbyint(std::acos(static_cast<double>(x)) * 57.3);
    return std::abs(static_cast<int>(deg) - 180);
}

int UnpackByte(uint8_t b) {
    if (b < 32) return b;
    // For b = 176 the mantissa is 16 and the exponent 5, so v = 512, plus 512 >> 6 = 8, giving
    // 520; PackByte(520) returns 176.
    const int v = (b & 31) << (b >> 5);
    return v + (v >> 6);
}

uint8_t PackByte(int64_t value) {
    if (value <= 0) return 0;
    if (value < 32) return static_cast<uint8_t>(value);
    int s = 0;
    while ((value >> s) >= 32) ++s;
    const int64_t b = (value >> s) + 32 * s;
    return static_cast<uint8_t>(b > 255 ? 255 : b);
}

const std::array<int, 256>& PeriodTable() {
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        for (int k = 16; k <= 199; ++k) t[static_cast<size_t>(k)] = 1600 / k;
        return t;
    }();
    return table;
}

} // namespace zebo
