/*
 * Bounds-checked big-endian reads and writes of 1 to 4 bytes at a byte position in a buffer. Both
 * go through CheckRange before touching any byte.
 */
#include "core/shell/big_endian.h"

#include <algorithm>
#include <string>

namespace zebo {

namespace {
void CheckRange(size_t size, ptrdiff_t lastValid, ptrdiff_t position, int width) {
    // The usable end is the smaller of lastValid and the buffer's last index. With size 10,
    // lastValid 20, position 8 and width 4, last is 9, the field ends at 11, and the call throws.
    const ptrdiff_t last = std::min(lastValid, static_cast<ptrdiff_t>(size) - 1);
    if (position < 0 || position + width - 1 > last)
        throw TRangeError("byte position " + std::to_string(position) + " + " +
                          std::to_string(width) + " outside 0.." + std::to_string(last));
}
} // namespace

uint32_t ReadBigEndian(std::span<const uint8_t> buf, ptrdiff_t lastValid, ptrdiff_t position,
                       int width) {
    // Width is checked before range, so a bad width returns 0 even for a position outside the
    // buffer.
    if (width < 1 || width > 4) return 0;
    CheckRange(buf.size(), lastValid, position, width);
    uint32_t v = 0;
    // Each byte shifts the earlier ones up 8 bits, so 0x01 0x02 gives 0x0102.
    for (int i = 0; i < width; ++i) v = (v << 8) | buf[static_cast<size_t>(position + i)];
    return v;
}

void WriteBigEndian(std::span<uint8_t> buf, ptrdiff_t lastValid, ptrdiff_t position, int64_t value,
                    int width) {
    if (width < 1 || width > 4) return;
    CheckRange(buf.size(), lastValid, position, width);
    // A negative value is clamped to 0, and the loop keeps only the low width bytes: 0x12345 at
    // width 2 writes 0x23 0x45.
    const uint64_t v = value < 0 ? 0 : static_cast<uint64_t>(value);
    for (int i = 0; i < width; ++i)
        buf[static_cast<size_t>(position + i)] = static_cast<uint8_t>(v >> (8 * (width - 1 - i)));
}

} // namespace zebo
