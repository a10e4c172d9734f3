#pragma once

#include "core/sdcard/card_header.h"

#include "core/shell/binary_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// Writes a card as the logger does: the header block at the start of DATA0.DEK, then the byte
// stream of minute markers and clicks, cut into DATA files of a fixed size (a record may run on
// into the next file), and blank space after the last record.
class TSimCardWriter {
public:
    // The default size of a DATA file: 256 MiB.
    static constexpr int64_t kDefaultFileBytes = 268'435'456;

    // Makes DATA0.DEK in `folder`; refuses a folder that already holds one, so that no older
    // DATA files could be read as part of this card.
    TIoStatus Open(const std::string& folder, int64_t fileBytes);
    void Marker(uint32_t counter, uint8_t temperature, uint8_t angle);
    void Click(const uint8_t* raw); // 10 bytes
    // Ends the data with blank space, then writes the header block (its summary filled in).
    // With `preallocate`, every DATA file gets its full size as on a formatted card: the last
    // one written is filled out with zeros (by resizing, so that it stays sparse), and further
    // all-zero files are made until the card holds `cardFiles` DATA files.
    TIoStatus Finish(std::array<uint8_t, kCardHeaderSize>& header, bool preallocate = false,
                     int cardFiles = 0);

    // 512-byte blocks holding the header and the records.
    int64_t BlocksWritten() const { return (kCardHeaderSize + streamBytes_ + 511) / 512; }
    const std::vector<std::string>& Files() const { return files_; }
    const TIoStatus& Status() const { return status_; }

private:
    void Put(const uint8_t* data, size_t count);
    void Flush();
    void WriteToFiles(const uint8_t* data, size_t count);

    std::string folder_;
    int64_t fileBytes_ = kDefaultFileBytes;
    TBinaryFile file_;
    int64_t fileUsed_ = 0;
    std::vector<std::string> files_;
    std::vector<uint8_t> buf_;
    size_t used_ = 0;
    int64_t streamBytes_ = 0;
    TIoStatus status_;
};

} // namespace zebo
