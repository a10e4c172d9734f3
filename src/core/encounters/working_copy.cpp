/*
 * Builds the side-file a ZB3 file is classified in and later patches the classifier's header bytes
 * into it. ClassifierWorkingCopyName picks the copy's path beside the source file.
 * MakeClearedWorkingCopy streams the header and then the records into that path, zeroing the
 * encounter fields on the way. WriteClassifierHeader rewrites the 20 bytes at offset 440 in place.
 * Both file writers keep the first error they meet, and an error in Close does not hide an earlier
 * one.
 */
#include "core/encounters/working_copy.h"

#include "core/datafiles/file_format.h"
#include "core/datafiles/zb3_format.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"

#include <algorithm>
#include <vector>

namespace zebo {

namespace {

inline constexpr int kEncHeaderFirst = 440;
inline constexpr int kEncHeaderBytes = 20;
inline constexpr size_t kLongestHeader = 720;

} // namespace

// The copy stays in the source's directory under a dot-prefixed name, with ".classifying" before
// the source's extension. A path without a directory gives a bare relative name.
std::string ClassifierWorkingCopyName(const std::string& zb3Path) {
    const std::string dir = ExtractFileDir(zb3Path);
    const std::string name = ChangeFileExt(ExtractFileName(zb3Path), "");
    return (dir.empty() ? std::string() : dir + "/") + "." + name + ".classifying" +
           ExtractFileExt(zb3Path);
}

// Only the extension is replaced, so "a.ZB3" becomes "a 8cyc.ZB3".
std::string EightCycleName(const std::string& zb3Path) {
    return ChangeFileExt(zb3Path, " 8cyc.ZB3");
}

TIoStatus MakeClearedWorkingCopy(const std::string& zb3Path, const std::string& copyPath) {
    TBinaryFile in, out;
    TIoStatus io = in.Open(zb3Path, TBinaryFile::TMode::Read);
    if (io.Ok()) io = out.Open(copyPath, TBinaryFile::TMode::CreateOrTruncate);
    if (!io.Ok()) return io;

    // The header, with the classifier's fields cleared.
    std::vector<uint8_t> header(kLongestHeader, 0);
    // Up to 720 bytes are read. The header's length comes from its first two bytes and is capped
    // by what was actually read, so a file shorter than its declared header is copied only as far
    // as it goes.
    size_t got = 0;
    io = in.ReadAt(0, header.data(), header.size(), got);
    if (!io.Ok()) return io;
    const THeaderGeometry g = HeaderGeometry(header[0], header[1]);
    const size_t headerSize = std::min(static_cast<size_t>(g.HeaderSize), got);
    // Bytes 440..459 are zeroed only when the header reaches past byte 459; shorter headers are
    // copied unchanged.
    if (headerSize >= kEncHeaderFirst + kEncHeaderBytes)
        std::fill_n(header.begin() + kEncHeaderFirst, kEncHeaderBytes, 0);
    io = out.Write(header.data(), headerSize);
    if (!io.Ok()) return io;

    // The records in whole blocks: every record up to the end record (class 250 or less) loses
    // its encounter species and score; what follows the end record is copied as it is.
    const int rec = g.RecBytes;
    // If a record is too short to hold both fields, nothing is cleared and the records are copied
    // byte for byte.
    const bool clearable = rec > zb3::kEncSpN && rec > zb3::kEncScore;
    // Reads start at the header's end and advance by whole blocks of 8192 records, so every read
    // begins on a record boundary.
    const size_t block = static_cast<size_t>(rec) * 8192;
    std::vector<uint8_t> buf(block);
    int64_t pos = static_cast<int64_t>(headerSize);
    bool clearing = clearable;
    for (;;) {
        io = in.ReadAt(pos, buf.data(), block, got);
        if (!io.Ok()) return io;
        if (got == 0) break;
        if (clearing) {
            // Only whole records are inspected; a trailing partial record is written as it came.
            for (size_t r = 0; r + static_cast<size_t>(rec) <= got; r += static_cast<size_t>(rec)) {
                uint8_t* p = buf.data() + r;
                // A record's class is its last byte.
                const int cls = p[rec - 1];
                // After the end record, clearing stops for the rest of the file, later blocks
                // included.
                if (cls == rcEnd) {
                    clearing = false;
                    break;
                }
                if (cls <= 250) {
                    p[zb3::kEncSpN] = 0;
                    p[zb3::kEncScore] = 0;
                }
            }
        }
        io = out.Write(buf.data(), got);
        if (!io.Ok()) return io;
        pos += static_cast<int64_t>(got);
        // A short read means the end of the file was reached.
        if (got < block) break;
    }
    io = out.Sync();
    // The status of Close replaces io only while io is still Ok, so the first failure is the one
    // returned; permissions are copied only after a full success.
    if (TIoStatus c = out.Close(); io.Ok()) io = c;
    if (io.Ok()) io = CopyPermissions(zb3Path, copyPath);
    return io;
}

TIoStatus WriteClassifierHeader(const std::string& copyPath, const std::array<uint8_t, 20>& bytes) {
    TBinaryFile f;
    TIoStatus io = f.Open(copyPath, TBinaryFile::TMode::ReadWrite);
    if (io.Ok()) io = f.WriteAt(kEncHeaderFirst, bytes.data(), bytes.size());
    if (io.Ok()) io = f.Sync();
    if (TIoStatus c = f.Close(); io.Ok()) io = c;
    return io;
}

} // namespace zebo
