#pragma once

#include "core/shell/binary_file.h"

#include <cstdint>
#include <vector>

namespace zebo {

// The ZB3 file as the train finder writes it: records gathered in a large block and written
// in one call, the file position kept for the minute map. The first failed write is kept and
// every later write is refused.
class TZB3Output {
public:
    TZB3Output(TBinaryFile& file, int64_t position);

    bool Write(const uint8_t* bytes, size_t count);
    bool Flush();
    int64_t Position() const { return position_; }
    const TIoStatus& Status() const { return status_; }
    bool Ok() const { return status_.Ok(); }

private:
    TBinaryFile& file_;
    int64_t position_ = 0;
    std::vector<uint8_t> buffer_;
    TIoStatus status_;
};

} // namespace zebo
