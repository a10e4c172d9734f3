#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zebo {

// The three data file types share one container: a header, fixed-length records grouped by
// minute (a minute record, then that minute's clicks), and an end marker of two records of 255.
enum TFileType { ftUnknown, ftZB1, ftZB2, ftZB3 };

// From the extension alone, ignoring case.
TFileType FileTypeFromPath(const std::string& path);
const char* FileTypeExtension(TFileType type); // ".ZB1", ".ZB2", ".ZB3", ""

inline constexpr int kZB1HeaderSize = 360;
inline constexpr int kZB23HeaderSize = 720;
inline constexpr int kMaxHeaderSize = 720;
inline constexpr int kZB1RecBytes = 10;
inline constexpr int kZB23RecBytes = 40;
inline constexpr int kFallbackRecBytes = 15;
inline constexpr int kCurrentZB3version = 2;
inline constexpr int kCurrentTDAversion = 2;

// Record classes (the last byte of a record).
inline constexpr uint8_t rcFirstInvalid = 128; // 128..250: invalid, read as class 0
inline constexpr uint8_t rcDeleted = 251;
inline constexpr uint8_t rcMinute = 254;
inline constexpr uint8_t rcEnd = 255;

struct THeaderGeometry {
    int HeaderSize = kZB1HeaderSize; // 10 x byte 0, at least 360
    int RecBytes = kFallbackRecBytes;
    bool OldestVersion = false; // byte 0 is 0: needs the structure-code repair (or refusal)
};

THeaderGeometry HeaderGeometry(uint8_t byte0, uint8_t byte1);

// Why a header of this geometry cannot be read as this type of file, or nothing when it can.
// A header longer than 720 bytes would overrun every header buffer, and records shorter than
// the fields the reader takes from them would be read from the neighbouring record.
std::optional<std::string> HeaderGeometryProblem(TFileType type, uint8_t byte0,
                                                 const THeaderGeometry& g);

// Why a header is not sound, or nothing when one of the format's versions describes it: its
// geometry can be read (above), its record length byte is within 10..50 (outside, the length is
// only a guess) and its header length fits the type (a .ZB1 file's header is at most 360
// bytes). Only a sound header lets the program repair a file, and the slots refuse the others.
std::optional<std::string> HeaderSoundnessProblem(TFileType type, uint8_t byte0, uint8_t byte1);

} // namespace zebo
