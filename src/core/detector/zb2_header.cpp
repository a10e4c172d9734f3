/*
 * Builds the ZB2 header from a copy of the start of the ZB1 file, with the layout bytes replaced.
 * When the ZB2 file is complete, two 24-bit counts are written into it.
 */
#include "core/detector/zb2_header.h"

#include "core/datafiles/file_format.h"

#include <algorithm>
#include <cstring>

namespace zebo {

THeader MakeZB2Header(const uint8_t* zb1Start, size_t zb1Bytes) {
    THeader h;
    std::memcpy(h.Data(), zb1Start, std::min(zb1Bytes, h.Bytes.size()));
    // Byte 0 holds the header size in tens of bytes.
    h.Bytes[0] = kZB23HeaderSize / 10;
    h.Bytes[1] = kZB23RecBytes;
    h.Bytes[2] = 1;
    h.Bytes[6] = kCurrentZB3version;
    h.Bytes[293] = kCurrentTDAversion;
    return h;
}

void PutSaturated24(THeader& h, int offset, int64_t value) {
    // Negative counts are written as 0, and counts above 0xFFFFFF as 0xFFFFFF.
    h.SetU24(offset, std::clamp<int64_t>(value, 0, 0xFFFFFF));
}

void FinishZB2Header(THeader& h, int64_t highFreqClicks, int64_t loggingMinutes) {
    PutSaturated24(h, 310, highFreqClicks);
    PutSaturated24(h, 340, loggingMinutes);
}

} // namespace zebo
