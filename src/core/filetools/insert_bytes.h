#pragma once

#include <cstdint>
#include <string>

namespace zebo {

struct TDisplaySession;
class UserInterface;
struct TCopyToolControls;

inline constexpr int64_t kInsertAtMin = 360;
inline constexpr int64_t kInsertAtMax = 10'360;

struct TInsertBytesResult {
    bool Ok = false;
    std::string Made; // the repaired copy
    std::string Why;
};

// The name of the repaired copy: the extension replaced by " +.ZB1".
std::string InsertBytesName(const std::string& path);

// "insert bytes": a repaired copy of slot 1's ZB1 file whose records lost a byte. The header's
// first 360 bytes are kept, the bytes from 360 up to `InsertAtEdit` are left out, and every
// 10 bytes after them become a record with bytes 6..8 taken from 7..9 and class 0; the last
// two records become the end marker. Refused for other file types and for a position outside
// 360..10,360.
TInsertBytesResult InsertBytesBtnClick(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c);

} // namespace zebo
