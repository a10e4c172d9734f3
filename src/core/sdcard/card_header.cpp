/*
 * Decodes and encodes the summary the logger writes into the 512-byte header of DATA0.DEK, and
 * reads the Zebo number from bytes 164..167. All multi-byte fields are big-endian at fixed
 * offsets. Encoding clamps each value to the width of its field.
 */
#include "core/sdcard/card_header.h"

#include "core/shell/big_endian.h"

#include <algorithm>

namespace zebo {

bool CardSummaryPresent(int64_t blocksWritten) {
    // For example, a count of 1, or a header of 0xFF bytes read as 4,294,967,295, counts as no
    // summary.
    return blocksWritten >= 2 && blocksWritten <= 66'000'000;
}

TCardSummary DecodeCardSummary(const uint8_t* h) {
    TCardSummary s;
    s.BlocksWritten = BE32(h + 128);
    s.OverallMinutes = BE24(h + 132);
    // The field holds the value minus one, so a stored 0 decodes to 1 minute.
    s.LoggingMinutes = static_cast<int64_t>(BE24(h + 135)) + 1;
    s.LimitMinutes = BE24(h + 138);
    s.ProcessorMajor = h[144];
    s.ProcessorMinor = h[145];
    s.LogicMajor = h[146];
    s.LogicMinor = h[147];
    s.FirstMinute = BE32(h + 256);
    s.LastMinute = BE32(h + 260);
    return s;
}

void EncodeCardSummary(const TCardSummary& s, uint8_t* h) {
    // Clamping keeps out-of-range values from wrapping. For example, LoggingMinutes 0 stores -1
    // clamped to 0, which decodes back as 1.
    auto u24 = [](int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 0xFFFFFF)); };
    auto u32 = [](int64_t v) {
        return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 0xFFFFFFFFLL));
    };
    PutBE32(h + 128, u32(s.BlocksWritten));
    PutBE24(h + 132, u24(s.OverallMinutes));
    PutBE24(h + 135, u24(s.LoggingMinutes - 1));
    PutBE24(h + 138, u24(s.LimitMinutes));
    h[144] = static_cast<uint8_t>(s.ProcessorMajor);
    h[145] = static_cast<uint8_t>(s.ProcessorMinor);
    h[146] = static_cast<uint8_t>(s.LogicMajor);
    h[147] = static_cast<uint8_t>(s.LogicMinor);
    PutBE32(h + 256, u32(s.FirstMinute));
    PutBE32(h + 260, u32(s.LastMinute));
}

// For example, "0042" gives 42. The first byte that is not a digit, including a zero byte, makes
// the result 0.
int CardZeboNumber(const uint8_t* h) {
    int n = 0;
    for (int i = 164; i < 168; ++i) {
        if (h[i] < '0' || h[i] > '9') return 0;
        n = n * 10 + (h[i] - '0');
    }
    return n;
}

} // namespace zebo
