/*
 * Writes a ZB1 file under a temporary name. Create opens it, WriteHeader puts the header in front,
 * Room and Gathered fill a batch buffer minute by minute, and Flush writes each batch. Minute
 * offsets and counts reach the map and the durable totals only after their batch is on disk, and a
 * failed write is cut back to the last whole batch. WriteEndMarker and Commit end the file,
 * renaming it and writing its map, while Discard deletes an unfinished one.
 */
#include "core/sdcard/zb1_output.h"

#include "core/datafiles/zb1_format.h"
#include "core/shell/file_system.h"

#include <array>

namespace zebo {

TIoStatus TZB1Output::Create(const std::string& path) {
    Discard();
    path_ = path;
    bytes_ = written_ = 0;
    if (!pending_) pending_ = std::make_unique_for_overwrite<uint8_t[]>(kWriteBatch + kMaxRoom);
    used_ = 0;
    pendingMinutes_.clear();
    pendingCounts_ = durable_ = {};
    map_.Reset();
    // The temporary name is ours: one left by an interrupted upload is replaced.
    return file_.Open(TempPath(), TBinaryFile::TMode::CreateOrTruncate);
}

TIoStatus TZB1Output::WriteHeader(const THeader& header) {
    TIoStatus s = file_.WriteAt(0, header.Data(), kZB1HeaderSize);
    // Only the first header write moves the write position past the header; a later rewrite leaves
    // the positions as they are.
    if (s.Ok() && written_ < kZB1HeaderSize) {
        bytes_ = written_ = kZB1HeaderSize;
        s = file_.Seek(written_);
    }
    return s;
}

TIoStatus TZB1Output::Room(size_t count, uint8_t*& at) {
    // Flushes when the batch is full or when the request would overrun the spare room beyond
    // kWriteBatch.
    if (used_ + count > kWriteBatch + kMaxRoom || used_ >= kWriteBatch)
        if (TIoStatus s = Flush(); !s.Ok()) return s;
    at = pending_.get() + used_;
    return {};
}

void TZB1Output::Gathered(size_t count, bool startsMinute, bool logging, int64_t clicks) {
    used_ += count;
    if (startsMinute) {
        // A minute's offset is the file size before its bytes are added.
        pendingMinutes_.push_back(bytes_);
        ++pendingCounts_.Minutes;
        if (logging) ++pendingCounts_.Logging;
    }
    pendingCounts_.Clicks += clicks;
    bytes_ += static_cast<int64_t>(count);
}

TIoStatus TZB1Output::Flush() {
    if (used_ == 0) return {};
    TIoStatus s = file_.Write(pending_.get(), used_);
    if (s.Ok()) {
        for (const int64_t p : pendingMinutes_) map_.AddMinute(p);
        durable_.Minutes += pendingCounts_.Minutes;
        durable_.Logging += pendingCounts_.Logging;
        durable_.Clicks += pendingCounts_.Clicks;
        written_ = bytes_;
    } else {
        // Undo the part written: the file ends after its last whole minute again.
        file_.Truncate(written_);
        file_.Seek(written_);
        bytes_ = written_;
    }
    used_ = 0;
    pendingMinutes_.clear();
    pendingCounts_ = {};
    return s;
}

TIoStatus TZB1Output::WriteEndMarker() {
    if (TIoStatus s = Flush(); !s.Ok()) return s;
    std::array<uint8_t, 2 * kZB1RecBytes> end{};
    EncodeEndMarker(kZB1RecBytes, end.data());
    map_.AddEnd(written_);
    TIoStatus s = file_.Write(end.data(), end.size());
    if (s.Ok()) bytes_ = written_ += static_cast<int64_t>(end.size());
    return s;
}

TIoStatus TZB1Output::Commit(TIoStatus& mapStatus) {
    TIoStatus s = Flush();
    // The close status counts only when the flush succeeded.
    if (TIoStatus c = file_.Close(); s.Ok()) s = c;
    if (s.Ok()) s = RenameFile(TempPath(), path_);
    if (!s.Ok()) {
        DeleteFile(TempPath());
        return s;
    }
    mapStatus = map_.Finish(path_, ftZB1, written_);
    return s;
}

void TZB1Output::Discard() {
    if (!file_.IsOpen()) return;
    file_.Close();
    DeleteFile(TempPath());
}

} // namespace zebo
