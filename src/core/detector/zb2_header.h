#pragma once

#include "core/datafiles/header.h"

#include <cstddef>
#include <cstdint>

namespace zebo {

// The ZB2 header: 720 zero bytes over which the start of the ZB1 file (its header and first
// minute record) is copied, as far as it fits, with the record layout of a ZB2 file.
THeader MakeZB2Header(const uint8_t* zb1Start, size_t zb1Bytes);

// Written when the ZB2 file is complete: the clicks at 120..145 kHz and the minutes within the
// logger's switch angle range. A count beyond 24 bits is written as all ones.
void FinishZB2Header(THeader& h, int64_t highFreqClicks, int64_t loggingMinutes);

// A 24-bit big-endian field that saturates instead of wrapping.
void PutSaturated24(THeader& h, int offset, int64_t value);

} // namespace zebo
