#include "zb1_output.h"

#include "../datafiles/file_format.h"
#include "../datafiles/records.h"
#include "../shell/file_system.h"

#include <array>

namespace zebo {

TIoStatus TZB1Output::Create(const std::string& path) {
    Discard();
    path_ = path;
    bytes_ = 0;
    map_.Reset();
    // The temporary name is ours: one left by an interrupted upload is replaced.
    return file_.Open(TempPath(), TBinaryFile::TMode::CreateOrTruncate);
}

TIoStatus TZB1Output::WriteHeader(const THeader& header) {
    TIoStatus s = file_.WriteAt(0, header.Data(), kZB1HeaderSize);
    if (s.Ok() && bytes_ < kZB1HeaderSize) {
        bytes_ = kZB1HeaderSize;
        s = file_.Seek(bytes_);
    }
    return s;
}

TIoStatus TZB1Output::WriteRecords(const uint8_t* data, size_t count, bool startsMinute) {
    const int64_t at = bytes_;
    TIoStatus s = file_.Write(data, count);
    if (!s.Ok()) {
        file_.Truncate(at);
        file_.Seek(at);
        return s;
    }
    if (startsMinute) map_.AddMinute(at);
    bytes_ += static_cast<int64_t>(count);
    return s;
}

TIoStatus TZB1Output::WriteEndMarker() {
    std::array<uint8_t, 2 * kZB1RecBytes> end{};
    EncodeEndMarker(kZB1RecBytes, end.data());
    map_.AddEnd(bytes_);
    TIoStatus s = file_.Write(end.data(), end.size());
    if (s.Ok()) bytes_ += static_cast<int64_t>(end.size());
    return s;
}

TIoStatus TZB1Output::Commit(TIoStatus& mapStatus) {
    TIoStatus s = file_.Sync();
    if (TIoStatus c = file_.Close(); s.Ok()) s = c;
    if (s.Ok()) s = RenameFile(TempPath(), path_);
    if (!s.Ok()) {
        DeleteFile(TempPath());
        return s;
    }
    mapStatus = map_.Finish(path_, ftZB1, bytes_);
    return s;
}

void TZB1Output::Discard() {
    if (!file_.IsOpen()) return;
    file_.Close();
    DeleteFile(TempPath());
}

} // namespace zebo
