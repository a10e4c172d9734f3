/*
 * Reads a ZB1 file record by record through a large block buffer and groups the records into
 * minutes. Open sets the record size and file size, and places the reader just after the header.
 * Each Next call copies one minute record, then every click record up to the next minute record or
 * the end marker. Fill keeps at least one whole record ahead of `pos_`, refilling the block when
 * fewer bytes remain. `consumed_` advances in step with `pos_`, so it always holds the file
 * position of the next record.
 */
#include "core/detector/zb1_minute_reader.h"

#include "core/datafiles/zb1_format.h"

#include <algorithm>
#include <cstring>

namespace zebo {

namespace {
// The block buffer is cut to a whole number of records. For example, with 10-byte records 4194304
// / 10 * 10 gives a 4194300-byte buffer.
constexpr size_t kBlockBytes = 4u << 20;
}

TIoStatus TZB1MinuteReader::Open(const std::string& path, int headerSize, int recBytes) {
    // A record size below 10 is raised to 10, so a record always has at least 10 bytes.
    recBytes_ = std::max(recBytes, 10);
    if (TIoStatus s = file_.Open(path, TBinaryFile::TMode::Read); !s.Ok()) return s;
    if (TIoStatus s = file_.Size(size_); !s.Ok()) return s;
    consumed_ = headerSize;
    block_.Buf.resize(kBlockBytes / static_cast<size_t>(recBytes_) *
                      static_cast<size_t>(recBytes_));
    block_.FilePos = headerSize;
    block_.Len = 0;
    pos_ = 0;
    first_ = true;
    ended_ = false;
    return TIoStatus::Success();
}

bool TZB1MinuteReader::Fill(TIoStatus& status) {
    // No read happens while a whole record is still left in the block.
    if (block_.Len - pos_ >= recBytes_) return true;
    status = block_.Refill(file_, pos_); // a part record at the end of the block is kept
    pos_ = 0;
    return status.Ok() && block_.Len >= recBytes_;
}

bool TZB1MinuteReader::Next(TZB1Minute& m, TIoStatus& status) {
    status = TIoStatus::Success();
    if (ended_ || !Fill(status)) return false;
    const size_t rb = static_cast<size_t>(recBytes_);
    m.Position = consumed_;
    m.MinuteRec.fill(0);
    m.ClickCount = 0;
    m.BlockRecords = 1;
    // A record's class is its last byte, both here and in the click loop below.
    const uint8_t first = Peek()[rb - 1];
    if (first == rcEnd) {
        ended_ = true;
        return false;
    }
    if (first == rcMinute)
        std::memcpy(m.MinuteRec.data(), Peek(), zb1::kRecBytes);
    else if (!first_)
        return false; // cannot happen: every minute ends at the next minute record
    m.MinuteRec[zb1::kClass] = rcMinute;
    first_ = false;
    pos_ += recBytes_;
    consumed_ += recBytes_;

    size_t used = 0;
    while (Fill(status)) {
        const uint8_t cls = Peek()[rb - 1];
        if (cls == rcMinute) break;
        if (cls == rcEnd) {
            ended_ = true;
            break;
        }
        ++m.BlockRecords;
        // Classes below `rcDeleted` are copied as clicks. Records of any other class only add to
        // BlockRecords.
        if (cls < rcDeleted) {
            if (m.Clicks.size() < used + rb)
                m.Clicks.resize(std::max(used + rb, 2 * m.Clicks.size()));
            std::memcpy(m.Clicks.data() + used, Peek(), rb);
            used += rb;
            ++m.ClickCount;
        }
        pos_ += recBytes_;
        consumed_ += recBytes_;
    }
    if (!status.Ok()) return false;
    // With no whole record left after the last click, the next call returns false even though no
    // end marker was seen.
    if (block_.Len - pos_ < recBytes_) ended_ = true; // end of file without an end marker
    return true;
}

} // namespace zebo
