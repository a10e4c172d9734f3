#include "core/detector/zb3_output.h"

#include <cstring>

namespace zebo {

namespace {
constexpr size_t kBlockBytes = 1 << 20;
}

// The buffer grows with the records up to the block, so that a small file does not take a
// megabyte.
TZB3Output::TZB3Output(TBinaryFile& file, int64_t position) : file_(file), position_(position) {}

bool TZB3Output::Write(const uint8_t* bytes, size_t count) {
    if (!status_.Ok()) return false;
    if (buffer_.size() + count > kBlockBytes && !Flush()) return false;
    if (count > kBlockBytes) {
        status_ = file_.Write(bytes, count);
    } else {
        buffer_.insert(buffer_.end(), bytes, bytes + count);
    }
    position_ += static_cast<int64_t>(count);
    return status_.Ok();
}

bool TZB3Output::Flush() {
    if (!status_.Ok()) return false;
    if (!buffer_.empty()) status_ = file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return status_.Ok();
}

} // namespace zebo
