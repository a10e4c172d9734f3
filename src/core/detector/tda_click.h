#pragma once

#include "core/datafiles/zb2_format.h"
#include "core/detector/sonar_rules.h"
#include "core/detector/train_record.h"

#include <cstdint>

namespace zebo {

// Decodes the ZB2 click record at `posn` of the minute buffer into `k`, taking the band
// features from the block of `band`; the envelope byte is read as the rules and the logger's
// hardware generation say (sonar_rules.h).
void DecodeTDAClk(const uint8_t* rec, int32_t posn, int band, tTDAClk& k,
                  const TEnvelopeHalves* envelopeOf = nullptr);

// The time of the record at a byte position of the minute buffer.
inline int32_t RecordTime(const uint8_t* buf, int32_t posn) {
    return static_cast<int32_t>(zb2::Time(buf + posn));
}

} // namespace zebo
