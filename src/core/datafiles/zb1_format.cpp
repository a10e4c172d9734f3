/*
 * Converts ZB1 click records to and from TZB1Click through the shared nine-byte click start, and
 * fills the end marker with 255s.
 */
#include "core/datafiles/zb1_format.h"

#include <cstring>

namespace zebo {

TZB1Click DecodeZB1Click(const uint8_t* r) {
    TZB1Click c;
    zb1::DecodeClickStart(r, c);
    c.Class = r[zb1::kClass];
    return c;
}

void EncodeZB1Click(const TZB1Click& c, uint8_t* r) {
    zb1::EncodeClickStart(c, r);
    r[zb1::kClass] = c.Class;
}

void EncodeEndMarker(int recBytes, uint8_t* out) {
    std::memset(out, 255, static_cast<size_t>(2 * recBytes));
}

} // namespace zebo
