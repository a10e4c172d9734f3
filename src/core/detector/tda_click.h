#pragma once

#include "core/detector/sonar_rules.h"
#include "core/detector/train_record.h"

#include <cstdint>

namespace zebo {

// Offset of the band feature block in a ZB2 click record: band 0's block for band 0, the
// click's own band block for the bands above it.
inline constexpr int BandBlockOffset(int band) {
    return band == 0 ? 10 : 24;
}

// Decodes the ZB2 click record at `posn` of the minute buffer into `k`, taking the band
// features from the block of `band`; the envelope byte is read as the rules and the logger's
// hardware generation say (sonar_rules.h).
void DecodeTDAClk(const uint8_t* rec, int32_t posn, int band, tTDAClk& k,
                  const TEnvelopeHalves* envelopeOf = nullptr);

// The time of the record at a byte position of the minute buffer.
inline int32_t RecordTime(const uint8_t* buf, int32_t posn) {
    const uint8_t* r = buf + posn;
    return (int32_t{r[0]} << 16) | (int32_t{r[1]} << 8) | r[2];
}

} // namespace zebo
