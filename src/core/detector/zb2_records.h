#pragma once

#include "core/datafiles/zb2_format.h"
#include "core/detector/band_types.h"

#include <array>
#include <cstdint>

namespace zebo {

inline constexpr int kZB2Bytes = zb2::kRecBytes;

// Click record bytes 0..39 from the working click and its ZB1 record (bytes 3..7 are copied).
// The own-band feature block is written only when the click heads a cluster of its band.
void WriteZB2ClickRecord(const TClkRec2& c, const uint8_t* zb1, uint8_t* out);

// The feature-block bytes that are computed rather than copied.
int ClusterSlopeByte(const TClusterView& v);
int ClusterDurationValue(const TClusterView& v, int32_t clickTime); // before packing; 0 = none
int FrequencyFlagsByte(int cF105m, int cF120p);

} // namespace zebo
