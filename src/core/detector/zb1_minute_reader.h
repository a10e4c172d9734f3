#pragma once

#include "core/datafiles/record_block.h"
#include "core/datafiles/zb1_format.h"
#include "core/shell/binary_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// One minute of a ZB1 file: its minute record and its click records (deleted records and the
// classes no writer uses are left out), with the number of records of its block.
struct TZB1Minute {
    int64_t Position = 0; // of the minute record
    std::array<uint8_t, zb1::kRecBytes> MinuteRec{};
    std::vector<uint8_t> Clicks; // RecBytes each
    int ClickCount = 0;
    int BlockRecords = 0; // the minute record and everything up to the next minute
};

// Reads a ZB1 file minute by minute in large blocks, from the first record after the header to
// the end marker (or the end of the file when the marker is missing). A first record that is no
// minute record stands for an empty minute record, as the minute mapping repairs it.
class TZB1MinuteReader {
public:
    TIoStatus Open(const std::string& path, int headerSize, int recBytes);
    // False at the end; `status` tells a read error from the end.
    bool Next(TZB1Minute& minute, TIoStatus& status);
    int64_t BytesConsumed() const { return consumed_; }
    int64_t FileSize() const { return size_; }

private:
    bool Fill(TIoStatus& status); // refills the block; false when nothing more can be read
    const uint8_t* Peek() const { return block_.Buf.data() + pos_; }

    TBinaryFile file_;
    int recBytes_ = 10;
    int64_t size_ = 0;
    int64_t consumed_ = 0; // file position of the next record
    TRecordBlock block_;
    int pos_ = 0; // of the next record in the block
    bool first_ = true;
    bool ended_ = false;
};

} // namespace zebo
