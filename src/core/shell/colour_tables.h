#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zebo {

// Colours are 0xBBGGRR (blue, green, red; red in the low byte), converted only at the window.
using TColour = uint32_t;

inline constexpr TColour RGBColour(int r, int g, int b) {
    return static_cast<TColour>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}
inline constexpr int RedOf(TColour c) {
    return static_cast<int>(c & 0xFF);
}
inline constexpr int GreenOf(TColour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int BlueOf(TColour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// The kHz palette, indexed 0..255 by kHz.
const std::array<TColour, 256>& KHzColourTable();
inline TColour KHzColour(int kHz) {
    return KHzColourTable()[static_cast<size_t>(kHz < 0 ? 0 : kHz > 255 ? 255 : kHz)];
}

// The envelope palette, indexed 0..34.
const std::array<TColour, 35>& EnvelopeColourTable();

} // namespace zebo
