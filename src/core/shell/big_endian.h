#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace zebo {

// Thrown when a helper is asked for bytes outside its buffer; the calling job reports it.
class TRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Unsigned big-endian value of `width` (1..4) bytes at `position`; width outside 1..4 gives 0.
// Bytes beyond `lastValid` (or the buffer) raise TRangeError.
uint32_t ReadBigEndian(std::span<const uint8_t> buf, ptrdiff_t lastValid, ptrdiff_t position,
                       int width);
inline uint32_t ReadBigEndian(std::span<const uint8_t> buf, ptrdiff_t position, int width) {
    return ReadBigEndian(buf, static_cast<ptrdiff_t>(buf.size()) - 1, position, width);
}

// Writes the low `width` bytes of value big-endian; a negative value is written as 0 and a
// width outside 1..4 writes nothing.
void WriteBigEndian(std::span<uint8_t> buf, ptrdiff_t lastValid, ptrdiff_t position, int64_t value,
                    int width);
inline void WriteBigEndian(std::span<uint8_t> buf, ptrdiff_t position, int64_t value, int width) {
    WriteBigEndian(buf, static_cast<ptrdiff_t>(buf.size()) - 1, position, value, width);
}

// Unchecked forms for decoders that have already checked the record's length.
inline uint32_t BE16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}
inline uint32_t BE24(const uint8_t* p) {
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}
inline uint32_t BE32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline void PutBE16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void PutBE24(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 16);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v);
}
inline void PutBE32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

} // namespace zebo
