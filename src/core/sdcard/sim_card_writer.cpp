/*
 * Buffers marker and click records in a 1 MiB block and spreads them across numbered DATA files of
 * fileBytes_ each, opening the next file whenever the current one is full. Open must come first:
 * it creates DATA0 and reserves the header with zeros. Marker and Click append bytes through Put.
 * Finish flushes the buffer, pads with 255s, can preallocate the files, and then overwrites the
 * header in place. Any failed file operation is kept in status_, and no further bytes are written
 * after it.
 */
#include "core/sdcard/sim_card_writer.h"

#include "core/sdcard/click_conversion.h"

#include "core/shell/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zebo {

namespace {
constexpr size_t kWriteBlock = 1 << 20;
std::string DataFileName(const std::string& folder, size_t n) {
    return folder + "/DATA" + std::to_string(n) + ".DEK";
}
} // namespace

TIoStatus TSimCardWriter::Open(const std::string& folder, int64_t fileBytes) {
    folder_ = folder;
    // The floor keeps each file larger than the header, so DATA0 always has room for stream bytes
    // after it.
    fileBytes_ = std::max<int64_t>(fileBytes, 2 * kCardHeaderSize);
    files_.clear();
    buf_.assign(kWriteBlock, 0);
    used_ = 0;
    streamBytes_ = 0;
    const std::string first = DataFileName(folder, 0);
    // CreateNew makes Open fail instead of reusing an existing DATA0.
    status_ = file_.Open(first, TBinaryFile::TMode::CreateNew);
    if (!status_.Ok()) return status_;
    files_.push_back(first);
    // The header block is written last, when its summary is known.
    const std::vector<uint8_t> zeros(kCardHeaderSize, 0);
    status_ = file_.Write(zeros.data(), zeros.size());
    fileUsed_ = kCardHeaderSize;
    return status_;
}

void TSimCardWriter::Marker(uint32_t counter, uint8_t temperature, uint8_t angle) {
    const uint8_t m[kMarkerBytes] = {kMarkerByte,
                                     static_cast<uint8_t>(counter >> 16),
                                     static_cast<uint8_t>(counter >> 8),
                                     static_cast<uint8_t>(counter),
                                     temperature,
                                     angle};
    Put(m, kMarkerBytes);
}

void TSimCardWriter::Click(const uint8_t* raw) {
    Put(raw, kRawClickBytes);
}

void TSimCardWriter::Put(const uint8_t* data, size_t count) {
    // Records are far shorter than the 1 MiB buffer, so a single flush is enough to make room.
    if (used_ + count > buf_.size()) Flush();
    std::memcpy(buf_.data() + used_, data, count);
    used_ += count;
    // streamBytes_ counts every byte put, whether flushed or not, so BlocksWritten is correct
    // before Flush.
    streamBytes_ += static_cast<int64_t>(count);
}

void TSimCardWriter::Flush() {
    WriteToFiles(buf_.data(), used_);
    used_ = 0;
}

void TSimCardWriter::WriteToFiles(const uint8_t* data, size_t count) {
    while (count > 0 && status_.Ok()) {
        // The next file is opened only when bytes remain to be written, so no empty trailing file
        // appears, and a record can be split across two files.
        if (fileUsed_ == fileBytes_) {
            status_ = file_.Close();
            if (!status_.Ok()) return;
            const std::string next = DataFileName(folder_, files_.size());
            status_ = file_.Open(next, TBinaryFile::TMode::CreateNew);
            if (!status_.Ok()) return;
            files_.push_back(next);
            fileUsed_ = 0;
        }
        const size_t n = static_cast<size_t>(
            std::min<int64_t>(static_cast<int64_t>(count), fileBytes_ - fileUsed_));
        status_ = file_.Write(data, n);
        fileUsed_ += static_cast<int64_t>(n);
        data += n;
        count -= n;
    }
}

TIoStatus TSimCardWriter::Finish(std::array<uint8_t, kCardHeaderSize>& header, bool preallocate,
                                 int cardFiles) {
    // Blank space: the rest of the last block and one block more, erased (all 255).
    const int64_t blocks = BlocksWritten();
    TCardSummary summary = DecodeCardSummary(header.data());
    summary.BlocksWritten = blocks;
    EncodeCardSummary(summary, header.data());
    // Example: a header plus stream of 1000 bytes gives 2 blocks and 1536 - 1000 = 536 blank
    // bytes: 24 to finish the second block and 512 for one more.
    const int64_t blank = (blocks + 1) * 512 - kCardHeaderSize - streamBytes_;
    Flush();
    const std::vector<uint8_t> ones(static_cast<size_t>(blank), 255);
    WriteToFiles(ones.data(), ones.size());
    if (status_.Ok() && preallocate && fileUsed_ < fileBytes_) status_ = file_.Truncate(fileBytes_);
    while (status_.Ok() && preallocate &&
           files_.size() < static_cast<size_t>(std::max(cardFiles, 0))) {
        TBinaryFile extra;
        const std::string next = DataFileName(folder_, files_.size());
        status_ = extra.Open(next, TBinaryFile::TMode::CreateNew);
        if (status_.Ok()) status_ = extra.Truncate(fileBytes_);
        if (status_.Ok()) status_ = extra.Close();
        if (status_.Ok()) files_.push_back(next);
    }
    if (status_.Ok()) {
        TBinaryFile first;
        // The header is written through a second handle at offset 0 after all the data, so its
        // summary carries the final block count.
        status_ = first.Open(files_.front(), TBinaryFile::TMode::ReadWrite);
        if (status_.Ok()) status_ = first.WriteAt(0, header.data(), header.size());
        if (status_.Ok()) status_ = first.Close();
    }
    // A close failure is reported only when nothing failed before it.
    if (TIoStatus s = file_.Close(); status_.Ok()) status_ = s;
    return status_;
}

} // namespace zebo
