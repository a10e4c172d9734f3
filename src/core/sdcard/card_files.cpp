/*
 * Reads the card's DATA files as one continuous byte stream for a parser. TCardFileSet derives the
 * name of each following file from the chosen DATA0 path. TCardReader keeps a single buffer of
 * unparsed bytes between begin_ and end_: Ensure calls Fill, which shifts the unparsed bytes to
 * the front, reads more after them and, when a file is used up, calls OpenNextFile to continue
 * with the next file's bytes in the same buffer. Start must be called before Ensure. It resets all
 * state, and the stream ends for good once ended_ is set.
 */
#include "core/sdcard/card_files.h"

#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"

#include <cstring>

namespace zebo {

TCardFileSet TCardFileSet::FromData0(const std::string& data0Path) {
    TCardFileSet set;
    set.First = data0Path;
    const std::string name = ExtractFileName(data0Path);
    const size_t at = AsciiUpper(name).rfind("DATA");
    if (at == std::string::npos) return set;
    // The base keeps the chosen path's directory and spelling. For example, "/mnt/sd/data0.dek"
    // gives Base "/mnt/sd/data", and FileName(3) then gives "/mnt/sd/data3.dek".
    set.Base = data0Path.substr(0, data0Path.size() - name.size() + at + 4);
    const std::string ext = ExtractFileExt(data0Path);
    // A chosen extension that is not .DEK in any case is replaced, so the following files are
    // always looked for with .DEK.
    set.Ext = AsciiUpper(ext) == ".DEK" ? ext : ".DEK";
    return set;
}

std::string TCardFileSet::FileName(int n) const {
    // Without a base, only file 0 has a name; OpenNextFile takes the empty name to mean the stream
    // ends without an error.
    if (Base.empty()) return n == 0 ? First : std::string();
    return Base + std::to_string(n) + Ext;
}

TCardReader::TCardReader() : buf_(std::make_unique_for_overwrite<uint8_t[]>(kBlockBytes)) {}

// The caller has already opened DATA0 and passes it in; positions begin at startOffset, so
// StreamPosition counts the header bytes skipped before it.
void TCardReader::Start(TBinaryFile data0, const TCardFileSet& set, int64_t startOffset,
                        TCardReaderEvents events) {
    file_ = std::move(data0);
    set_ = set;
    events_ = std::move(events);
    path_ = set.First;
    fileNumber_ = 0;
    begin_ = end_ = 0;
    ended_ = false;
    endReason_ = creNone;
    // DATA0 has already been read from or opened by the caller, so a read failure in it is
    // reported through ReadError rather than FirstReadError.
    firstReadOfFile_ = false;
    bufFileOffset_ = startOffset;
    totalRead_ = startOffset;
    if (TIoStatus s = file_.Seek(startOffset); !s.Ok()) {
        if (events_.ReadError) events_.ReadError(path_, s);
        ended_ = true;
        endReason_ = creReadError;
    }
}

void TCardReader::Close() {
    file_.Close();
    ended_ = true;
}

// Loops until count bytes are buffered or the stream has ended, possibly crossing into more than
// one following file when files are empty.
bool TCardReader::Fill(size_t count) {
    while (!ended_ && end_ - begin_ < count) {
        // Keep the bytes not yet parsed; read after them.
        if (begin_ > 0) {
            std::memmove(buf_.get(), buf_.get() + begin_, end_ - begin_);
            bufFileOffset_ += static_cast<int64_t>(begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        size_t got = 0;
        // Reads only into the free tail of the buffer, after the unparsed bytes moved to the front
        // above.
        const TIoStatus s = file_.Read(buf_.get() + end_, kBlockBytes - end_, got);
        if (!s.Ok()) {
            if (firstReadOfFile_ ? static_cast<bool>(events_.FirstReadError)
                                 : static_cast<bool>(events_.ReadError))
                (firstReadOfFile_ ? events_.FirstReadError : events_.ReadError)(path_, s);
            ended_ = true;
            endReason_ = creReadError;
            break;
        }
        firstReadOfFile_ = false;
        end_ += got;
        totalRead_ += static_cast<int64_t>(got);
        // A read of zero bytes marks the end of the current file, not of the stream; the loop goes
        // on in the next file when there is one.
        if (got == 0) {
            if (events_.FileEnded) events_.FileEnded();
            if (!OpenNextFile()) ended_ = true;
        }
    }
    // Can be false while some bytes are still buffered, e.g. a record cut short at the end of the
    // last file.
    return end_ - begin_ >= count;
}

// Any failure leaves ended_ to be set by Fill. When the files simply run out, the end reason stays
// creNone.
bool TCardReader::OpenNextFile() {
    if (TIoStatus s = file_.Close(); !s.Ok() && events_.CloseError) events_.CloseError(path_, s);
    // STOP is checked only between files, after the current one is closed.
    if (events_.StopRequested && events_.StopRequested()) {
        endReason_ = creStopped;
        return false;
    }
    const std::string next = set_.FileName(fileNumber_ + 1);
    if (next.empty()) return false; // a file chosen without "DATA" in its name stands alone
    if (!FileExists(next)) {
        if (events_.FileNotFound) events_.FileNotFound(next);
        endReason_ = creFileNotFound;
        return false;
    }
    ++fileNumber_;
    path_ = next;
    if (events_.NextFile) events_.NextFile(fileNumber_, next);
    if (TIoStatus s = file_.Open(next, TBinaryFile::TMode::Read); !s.Ok()) {
        if (events_.OpenFailed) events_.OpenFailed(next, s);
        endReason_ = creOpenFailed;
        return false;
    }
    // The new file's bytes are appended after those still unparsed.
    bufFileOffset_ = -static_cast<int64_t>(end_);
    // This routes a failure of the new file's first read to FirstReadError; a successful read
    // clears the flag.
    firstReadOfFile_ = true;
    return true;
}

} // namespace zebo
