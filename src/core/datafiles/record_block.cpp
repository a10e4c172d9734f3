/*
 * Reads record bytes from a file the caller keeps open, in two ways: RefillRecordBuffer tops up a
 * caller-owned buffer after sliding its unread bytes to the front, and ReadRecordsAt reads one
 * exact range. Neither function keeps state between calls.
 */
#include "core/datafiles/record_block.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zebo {

TIoStatus RefillRecordBuffer(TBinaryFile& file, std::vector<uint8_t>& buf, int64_t& filePos,
                             int& len, int consumed) {
    // Clamping keeps a stale len or consumed from indexing past the buffer.
    len = std::clamp(len, 0, static_cast<int>(buf.size()));
    consumed = std::clamp(consumed, 0, len);
    const int carry = len - consumed;
    if (carry > 0 && consumed > 0)
        std::memmove(buf.data(), buf.data() + consumed, static_cast<size_t>(carry));
    filePos += consumed;
    len = carry;
    if (!file.IsOpen()) return TIoStatus::FromErrno(EBADF);
    // A buffer already full of carried bytes has no room, so nothing is read. Example: a 4096-byte
    // buffer with len 4096 and consumed 4000 moves 96 bytes to the front, advances filePos by
    // 4000, and reads up to 4000 bytes at filePos + 96.
    if (buf.size() <= static_cast<size_t>(carry)) return TIoStatus::Success();
    size_t got = 0;
    const TIoStatus io = file.ReadAt(filePos + carry, buf.data() + carry,
                                     buf.size() - static_cast<size_t>(carry), got);
    // On a failed read len stays at carry, so the carried bytes survive.
    if (io.Ok()) len = carry + static_cast<int>(got);
    return io;
}

TIoStatus ReadRecordsAt(TBinaryFile& file, int64_t from, int len, std::vector<uint8_t>& buf,
                        bool& complete) {
    complete = false;
    len = std::max(len, 0);
    if (buf.size() < static_cast<size_t>(len)) buf.resize(static_cast<size_t>(len));
    size_t got = 0;
    const TIoStatus io = file.ReadAt(from, buf.data(), static_cast<size_t>(len), got);
    // A short read is not an error status; only complete reports it.
    complete = io.Ok() && got == static_cast<size_t>(len);
    return io;
}

} // namespace zebo
