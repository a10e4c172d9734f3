#pragma once

#include "core/shell/binary_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zebo {

// The card's files DATA0.DEK, DATA1.DEK, ... hold one byte stream: it starts after the header
// block of DATA0.DEK and runs on at the start of each next file. A record cut by the end of a
// file continues in the next one.
struct TCardFileSet {
    std::string Base; // the chosen path up to and including "DATA"; empty: the file stands alone
    std::string Ext;  // ".DEK" as the chosen file writes it
    std::string First;

    // "DATA0.DEK" chosen: file n is Base + n + Ext. Without "DATA" in the name only that file
    // is read.
    static TCardFileSet FromData0(const std::string& data0Path);
    std::string FileName(int n) const;
};

// Why the stream ended before its data did.
enum TCardReadEnd {
    creNone,         // still reading, or the files simply ran out after the last one
    creFileNotFound, // the next DATA file does not exist
    creOpenFailed,   // the next DATA file exists but could not be opened
    creReadError,    // a read failed; the rest of the card is not read
    creStopped,      // STOP was pressed while changing files
};

// What the reader tells the upload as it goes from file to file.
struct TCardReaderEvents {
    std::function<void(int number, const std::string& path)> NextFile;
    std::function<void(const std::string& path)> FileNotFound;
    std::function<void(const std::string& path, const TIoStatus& s)> OpenFailed;
    // A read failed in a file that had been read from before.
    std::function<void(const std::string& path, const TIoStatus& s)> ReadError;
    // The first read of a newly opened file failed.
    std::function<void(const std::string& path, const TIoStatus& s)> FirstReadError;
    std::function<void(const std::string& path, const TIoStatus& s)> CloseError;
    std::function<void()> FileEnded; // a read found nothing more in the current file
    std::function<bool()> StopRequested;
};

// Reads the stream in blocks of about 1 MiB. The parser works on the bytes of the buffer and
// asks for more with Ensure; bytes not yet consumed are kept, so a record that straddles two
// blocks (or two files) is whole when parsed.
class TCardReader {
public:
    static constexpr size_t kBlockBytes = 1'048'586;

    TCardReader();

    // Takes over the open DATA0 file and starts reading at `startOffset` (after its header).
    void Start(TBinaryFile data0, const TCardFileSet& set, int64_t startOffset,
               TCardReaderEvents events);

    // Whether `count` bytes from the current position are in the buffer, reading on (and
    // into the next files) when needed. False only at the end of the stream.
    bool Ensure(size_t count) { return end_ - begin_ >= count || Fill(count); }
    const uint8_t* Data() const { return buf_.get() + begin_; }
    size_t Available() const { return end_ - begin_; }
    void Consume(size_t count) { begin_ += count; }

    bool Ended() const { return ended_; }
    TCardReadEnd EndReason() const { return endReason_; }
    const std::string& CurrentPath() const { return path_; }
    int FileNumber() const { return fileNumber_; }
    // Where the current position lies in its DATA file (negative while the bytes carried over
    // from the previous file are parsed).
    int64_t FilePosition() const { return bufFileOffset_ + static_cast<int64_t>(begin_); }
    // Bytes of the stream consumed so far (from the start of DATA0.DEK).
    int64_t StreamPosition() const { return totalRead_ - static_cast<int64_t>(end_ - begin_); }
    void Close();

private:
    bool Fill(size_t count);
    bool OpenNextFile();

    // kBlockBytes, left uninitialised: only bytes read into it are parsed, and clearing a
    // megabyte costs more than reading a small card.
    std::unique_ptr<uint8_t[]> buf_;
    size_t begin_ = 0;
    size_t end_ = 0;
    TBinaryFile file_;
    TCardFileSet set_;
    TCardReaderEvents events_;
    std::string path_;
    int fileNumber_ = 0;
    bool firstReadOfFile_ = false;
    bool ended_ = false;
    TCardReadEnd endReason_ = creNone;
    int64_t bufFileOffset_ = 0;
    int64_t totalRead_ = 0;
};

} // namespace zebo
