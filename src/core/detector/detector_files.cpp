/*
 * Opens a file into slot 1 without the window: the type comes from the path, the header is read
 * and checked, and the slot keeps the source values built from that header. Each failure is
 * written to the session's errors memo and leaves the slot empty.
 */
#include "core/detector/detector_files.h"

#include "core/datafiles/header_io.h"
#include "core/shell/binary_file.h"
#include "core/slots/slot_state.h"

namespace zebo {

// forceMap is ignored and no minute index is loaded, so MinStarts stays empty.
std::optional<TOpenedFile> TPlainDetectorFiles::OpenInSlot1(const std::string& path,
                                                            bool /*forceMap*/) {
    // Emptied first, so a failed open never leaves the previous file in the slot.
    slot1_.reset();
    const TFileType type = FileTypeFromPath(path);
    if (type == ftUnknown) {
        session_.ErrorsMemo.Add("File type not recognised " + path);
        return std::nullopt;
    }
    TBinaryFile f;
    if (TIoStatus s = f.Open(path, TBinaryFile::TMode::Read); !s.Ok()) {
        session_.ErrorsMemo.Add("OpenFs IO error " + s.Text);
        return std::nullopt;
    }
    int64_t size = 0;
    f.Size(size);
    const THeaderReadResult r = ReadHeader(f, type);
    if (!r.Ok) {
        session_.ErrorsMemo.Add(path + ": " + r.Error);
        return std::nullopt;
    }
    TOpenedFile o;
    o.Type = type;
    o.Source = ZB1SourceFromHeader(path, r.Header, size);
    o.Source.Geometry = r.Geometry;
    slot1_ = std::move(o);
    return slot1_;
}

} // namespace zebo
