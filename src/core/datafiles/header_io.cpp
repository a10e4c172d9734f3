/*
 * Reads a data file header in two steps. The first 360 bytes hold the length and record-size
 * bytes; when the geometry they give is accepted and asks for more, the whole header is read again
 * from offset 0. Any failure leaves Ok false with a message in Error.
 */
#include "core/datafiles/header_io.h"

namespace zebo {

THeaderReadResult ReadHeader(TBinaryFile& file, TFileType type) {
    THeaderReadResult r;
    size_t got = 0;
    r.Io = file.ReadAt(0, r.Header.Data(), kZB1HeaderSize, got);
    if (!r.Io.Ok()) {
        r.Error = "read error " + r.Io.Text;
        return r;
    }
    if (got < static_cast<size_t>(kZB1HeaderSize)) {
        r.Error = "file too short to hold a header (" + std::to_string(got) + " bytes)";
        return r;
    }
    r.Geometry = r.Header.Geometry();
    // Checked before the second read, so a header length the buffer cannot hold is never read into
    // it.
    if (auto problem = HeaderGeometryProblem(type, r.Header.Bytes[0], r.Geometry)) {
        r.Error = *problem;
        return r;
    }
    if (r.Geometry.HeaderSize > kZB1HeaderSize) {
        r.Io = file.ReadAt(0, r.Header.Data(), static_cast<size_t>(r.Geometry.HeaderSize), got);
        if (!r.Io.Ok()) {
            r.Error = "read error " + r.Io.Text;
            return r;
        }
        if (got < static_cast<size_t>(r.Geometry.HeaderSize)) {
            r.Error = "file too short to hold its " + std::to_string(r.Geometry.HeaderSize) +
                      "-byte header (" + std::to_string(got) + " bytes)";
            return r;
        }
    }
    r.Ok = true;
    return r;
}

} // namespace zebo
