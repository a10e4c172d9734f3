/*
 * Resets a file slot and makes its two large allocations; a failed allocation leaves the vector
 * empty and returns false instead of throwing.
 */
#include "core/datafiles/file_rec.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace zebo {

void TFileRec::MakeVacant() {
    // Meta is moved out and back in, so it survives the reset.
    std::array<TTextList, 5> meta = std::move(Meta);
    *this = TFileRec{};
    Meta = std::move(meta);
}

bool AllocateReadBuffer(TFileRec& f) {
    try {
        f.FBuf.assign(static_cast<size_t>(kDataBufSize), 0);
        f.DataBufSize = kDataBufSize;
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Swapping with an empty vector also releases the capacity.
    std::vector<uint8_t>().swap(f.FBuf);
    f.DataBufSize = 0;
    return false;
}

bool AllocateMinuteIndex(TFileRec& f, size_t entries) {
    try {
        // resize keeps the entries already there and never makes fewer than 2.
        f.MinStarts.resize(entries < 2 ? 2 : entries, 0);
        f.MinStarts[0] = f.HeaderSize;
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    std::vector<int64_t>().swap(f.MinStarts);
    return false;
}

} // namespace zebo
