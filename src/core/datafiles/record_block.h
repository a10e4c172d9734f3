#pragma once

#include "core/shell/binary_file.h"

#include <cstdint>
#include <vector>

namespace zebo {

// The one block reader of the record files, which the slot reader, the detector's ZB1 reader
// and the train finder share. It needs no slot: its owner keeps the file open and says where
// the records it wants start.
//
// Moves the unread bytes buf[consumed, len) to the front (at most part of a record when the
// reader asks) and fills the rest of `buf` from the file behind them; `filePos` (the file
// position of buf[0]) moves on by `consumed` and `len` counts the bytes now held. On a read
// error (a file that is not open is one) the unread bytes are kept and nothing is added.
TIoStatus RefillRecordBuffer(TBinaryFile& file, std::vector<uint8_t>& buf, int64_t& filePos,
                             int& len, int consumed);

// A block of records with its own buffer.
struct TRecordBlock {
    std::vector<uint8_t> Buf;
    int64_t FilePos = 0; // file position of Buf[0]
    int Len = 0;         // bytes of Buf read from the file

    TIoStatus Refill(TBinaryFile& file, int consumed) {
        return RefillRecordBuffer(file, Buf, FilePos, Len, consumed);
    }
};

// Reads exactly `len` bytes at `from` into the front of `buf` (a minute's records from its index
// entry), growing it to fit; `complete` is false when the file holds fewer.
TIoStatus ReadRecordsAt(TBinaryFile& file, int64_t from, int len, std::vector<uint8_t>& buf,
                        bool& complete);

} // namespace zebo
