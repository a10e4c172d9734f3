/*
 * Sorts data files by their extension and checks the first two header bytes before a file is read:
 * byte 0 times ten is the header length and byte 1 the record length. HeaderGeometry turns the
 * bytes into usable sizes, with fallbacks. HeaderGeometryProblem rejects sizes that would overrun
 * the header buffer or be too short for the type. HeaderSoundnessProblem runs that check first and
 * then adds the stricter byte checks.
 */
#include "core/datafiles/file_format.h"

#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"

namespace zebo {

TFileType FileTypeFromPath(const std::string& path) {
    const std::string ext = AsciiUpper(ExtractFileExt(path));
    if (ext == ".ZB1") return ftZB1;
    if (ext == ".ZB2") return ftZB2;
    if (ext == ".ZB3") return ftZB3;
    return ftUnknown;
}

const char* FileTypeExtension(TFileType type) {
    switch (type) {
    case ftZB1:
        return ".ZB1";
    case ftZB2:
        return ".ZB2";
    case ftZB3:
        return ".ZB3";
    default:
        return "";
    }
}

THeaderGeometry HeaderGeometry(uint8_t byte0, uint8_t byte1) {
    THeaderGeometry g;
    // Never below 360: byte0 0 gives 360, byte0 30 gives 300 and so 360, byte0 72 gives 720.
    g.HeaderSize = 10 * byte0 < kZB1HeaderSize ? kZB1HeaderSize : 10 * byte0;
    // A byte1 outside 10..50, such as 5, gives the fallback of 15.
    g.RecBytes = (byte1 >= 10 && byte1 <= 50) ? byte1 : kFallbackRecBytes;
    g.OldestVersion = byte0 == 0;
    return g;
}

std::optional<std::string> HeaderGeometryProblem(TFileType type, uint8_t byte0,
                                                 const THeaderGeometry& g) {
    // byte0 can reach 255, a 2550-byte header.
    if (g.HeaderSize > kMaxHeaderSize)
        return "header length " + std::to_string(10 * byte0) +
               " bytes is longer than the 720 bytes of any data file";
    const int minRec = type == ftZB1 ? kZB1RecBytes : kZB23RecBytes;
    // An unknown type skips this check. A .ZB2 with byte1 20 fails it, since 20 < 40.
    if (type != ftUnknown && g.RecBytes < minRec)
        return "record length " + std::to_string(g.RecBytes) + " bytes is too short for a " +
               FileTypeExtension(type) + " file (at least " + std::to_string(minRec) + ")";
    return std::nullopt;
}

std::optional<std::string> HeaderSoundnessProblem(TFileType type, uint8_t byte0, uint8_t byte1) {
    const THeaderGeometry g = HeaderGeometry(byte0, byte1);
    if (auto problem = HeaderGeometryProblem(type, byte0, g)) return problem;
    // Catches a .ZB1 whose byte1 was out of range, because the fallback of 15 passes its minimum
    // of 10.
    if (byte1 < 10 || byte1 > 50)
        return "the record length (header byte 1) is " + std::to_string(byte1) +
               ", outside 10 to 50";
    // A byte0 above 36 gives a header longer than 360.
    if (type == ftZB1 && g.HeaderSize > kZB1HeaderSize)
        return "the header length (header byte 0) is " + std::to_string(g.HeaderSize) +
               " bytes, that of a ZB2 or ZB3 file, not of a .ZB1 file";
    return std::nullopt;
}

} // namespace zebo
