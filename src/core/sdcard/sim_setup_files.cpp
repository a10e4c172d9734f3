/*
 * Builds a simulated card's set-up files from the DATA0.DEK already on it: the header's settings
 * block becomes SETUP.DEK, with the card's size and the logger's number put in. A second-model
 * card also gets the second model's settings block and has its mark stamped into DATA0.DEK.
 */
#include "core/sdcard/sim_setup_files.h"

#include "core/sdcard/setup_block.h"

#include "core/datafiles/header.h"
#include "core/shell/big_endian.h"
#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zebo {

namespace {

TIoStatus WriteNewBlock(const std::string& path, const TSetupBlock& block) {
    // An existing file is never overwritten; the EEXIST status stops the caller at that point.
    if (FileExists(path)) return {EEXIST, path + " exists already"};
    return WriteWholeFile(path,
                          std::string(reinterpret_cast<const char*>(block.data()), block.size()));
}

} // namespace

TIoStatus WriteSimulatedSetupFiles(const std::string& folder, int zeboNumber, bool zeboW) {
    const std::string data0 = folder + "/DATA0.DEK";
    TSetupBlock header{};
    size_t got = 0;
    if (TIoStatus s = ReadSetupBlock(data0, header, got); !s.Ok()) return s;
    // A short read counts as a failure rather than a partly zeroed header.
    if (got < kSetupBlockBytes) return {EIO, data0 + " has no header block"};
    const std::string setupPath = folder + "/" + kSetupFileName;
    const int64_t cardBlocks = CardSizeBlocks(setupPath);

    TSetupBlock setup{};
    std::memcpy(setup.data(), kSetupSignature, 8);
    setup[8] = 'a';
    // Bytes 64..127 are the settings block; decoding, setting CardBlocks and re-encoding keeps its
    // other values.
    std::memcpy(setup.data() + 64, header.data() + 64, 64);
    const int layout = SettingsLayout(zeboNumber);
    TLoggerSettings settings = DecodeLoggerSettings(setup.data(), layout);
    settings.CardBlocks = cardBlocks;
    EncodeLoggerSettings(settings, setup.data());
    const TSettingsOffsets& o = LoggerSettingsOffsets(layout);
    for (int i = o.CardBlocks - 3; i < o.CardBlocks; ++i) setup[static_cast<size_t>(i)] = 255;
    // The number overwrites the copied block's last two bytes.
    PutBE16(setup.data() + 126, static_cast<uint32_t>(zeboNumber));
    setup[191] = zeboNumber >= 489 ? 1 : 0;
    if (TIoStatus s = WriteNewBlock(setupPath, setup); !s.Ok()) return s;
    if (!zeboW) return TIoStatus::Success();

    TSetupBlock w{};
    std::string error;
    if (!ApplyZeboWSetupValues(TZeboWSetupValues{}, w, error)) return {EINVAL, error};
    char digits[16];
    // Zero-padded to at least four digits; the terminating null is not copied.
    std::snprintf(digits, sizeof digits, "%04d", zeboNumber);
    std::memcpy(w.data() + 52, digits, std::strlen(digits));
    PutBE32(w.data() + 86, static_cast<uint32_t>(cardBlocks));
    if (TIoStatus s = WriteNewBlock(folder + "/" + kZeboWSettingsFileName, w); !s.Ok()) return s;
    TBinaryFile f;
    if (TIoStatus s = f.Open(data0, TBinaryFile::TMode::ReadWrite); !s.Ok()) return s;
    // Overwrites seven bytes at offset 9 in place; returning Close's status reports a failed close
    // too.
    if (TIoStatus s = f.WriteAt(9, kZeboWData0Signature, 7); !s.Ok()) return s;
    return f.Close();
}

} // namespace zebo
