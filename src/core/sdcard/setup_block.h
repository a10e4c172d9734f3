#pragma once

#include "core/shell/binary_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zebo {

// The logger takes its settings from SETUP.DEK on its card; the second model (Zebo-W) from
// "ZeboWS_settings.DEK". Each is a raw block of 512 bytes that starts with "Orvantas"; bytes 8
// and 9 tell the kind of block. Numbers are big-endian.
inline constexpr int kSetupBlockBytes = 512;
using TSetupBlock = std::array<uint8_t, kSetupBlockBytes>;

inline constexpr const char* kSetupSignature = "Orvantas";
inline constexpr const char* kSetupFileName = "SETUP.DEK";
inline constexpr const char* kZeboWSettingsFileName = "ZeboWS_settings.DEK";
// A rewrite of SETUP.DEK writes only its first 128 bytes: the signature, the settings block
// and the logger number. The ZBS file on the PC holds all 512.
inline constexpr int kSetupRewriteBytes = 128;

// A DATA0.DEK of the second model carries these seven letters at bytes 9..15.
inline constexpr const char* kZeboWData0Signature = "ZEBO-WS";

enum class TSetupKind {
    Unknown,   // not a set-up block: no signature, or a kind byte not known
    Zebo,      // the first model's settings (byte 8 "a")
    SetupMode, // the set-up-mode block (170, 60)
    TestMode,  // the test-mode block ("SD")
    ZeboW,     // the second model's settings, also the write-flashes block ("0", "2")
};

// The kind of a block by its first ten bytes.
TSetupKind SetupBlockKind(const uint8_t* block, size_t size);
// Whether a DATA0.DEK header block is the second model's.
bool IsZeboWData0(const uint8_t* header, size_t size);

// The first model's settings as the writer takes them, each already a whole number. Checked
// against the byte range by BuildZeboSetupBlock.
struct TZeboSetupValues {
    int ZeboNumber = 0;
    int Layout = 1;
    int Gain = 0;
    std::optional<int> Hysteresis; // empty box: 128 in layout 1
    int SwitchFrom = 0, SwitchTo = 110;
    int DutyCode = 0, FilterCode = 2, LimitCode = 2;
    bool NoiseAdaptation = false;
    bool LowSensitivity = false;
    int64_t CardBlocks = 0;
    int ZminStart = 30, ZmaxStart = 250, MinStartPk = 1, MinAmp = 1;
    int HalfRangeAddOn = 0, BWaddOn = 30, MinNcyc = 3, MinMaxPk = 12;
    int WeakLimit = 0, StrongLimit = 255;
    int MaxNcyc = 0; // written only in administrator mode; 0 otherwise
};

// The 512-byte block of the first model (the ZBS file; SETUP.DEK takes its first 128 bytes).
// A value that does not fit its byte gives no block and names the setting in `error`.
std::optional<TSetupBlock> BuildZeboSetupBlock(const TZeboSetupValues& v, std::string& error);

// The second model's settings as its writer takes them.
struct TZeboWSetupValues {
    int SwitchFrom = 0, SwitchTo = 110, DutyCode = 0, FilterCode = 2, LimitCode = 2;
    int ZminStart = 30, ZmaxStart = 250, MinStartPk = 1, MinAmp = 1, HalfRangeAddOn = 0;
    int StrongLimit1 = 0, MinMaxPk = 12, WeakLimit = 0, StrongLimit4 = 255;
    int WavMode = 1, WavSNR = 3, WavPkAddOn = 1, WavMinAmp = 150, WavTargetPk = 100;
    int WavMinLimit = 10;
    int64_t WavTotalLimit = 20;
    int WavMinICI = 16, WavMaxICI = 136;
};

// Puts the second model's settings into `block` over what it held: the bytes the writer does
// not own (the logger's number, its minutes to start, its card size) keep their values, so
// that rewriting the file loses nothing the logger wrote there.
bool ApplyZeboWSetupValues(const TZeboWSetupValues& v, TSetupBlock& block, std::string& error);

// The second model's settings file as read: the writer's values (byte 138 as StrongLimit1)
// and what only the logger writes there.
struct TZeboWSettings {
    TZeboWSetupValues Values;
    int Gain = 0, Hysteresis = 0, BWaddOn = 0, SleepMinutesOff = 0;
    std::string LoggerDigits; // the digits among bytes 52..65
    int64_t MinutesToStart = 0, CardBlocks = 0;
};
TZeboWSettings DecodeZeboWSettings(const TSetupBlock& block);

// The development blocks.
TSetupBlock SetupModeBlock();
TSetupBlock TestModeBlock();
TSetupBlock WriteFlashesBlock();
// The write-parameters block from the text of an EEPROM values INI file.
std::optional<TSetupBlock> WriteParamsBlock(const std::string& iniText, std::string& zeboText,
                                            std::string& error);

// The values of an EEPROM values text file for DATA0: one whole number 0..255 a line, at most
// 512 of them (the header block). Blank lines are skipped.
std::optional<std::vector<uint8_t>> ParseEepromValues(const std::string& text, std::string& error);

// The size of the card beside `setupPath`, in 512-byte blocks as the logger takes it: the
// whole blocks of DATA0.DEK .. DATA31.DEK up to the first missing file (7,700,000 when there
// are none), less 33, and at least 2,000,000 (the logger reads no smaller value).
int64_t CardSizeBlocks(const std::string& setupPath);
// "4GB  (7,699,967 blocks)"; `gap` is the text between "GB" and "(".
std::string CardSizeText(int64_t blocks, const std::string& gap = "  ");

// What must hold before a card's set-up file is written over: its name and its block. Empty
// when it may be written; otherwise why not.
std::string CheckSetupFileForWrite(const std::string& path, const std::string& expectedName);
// Before the bytes of a DATA0.DEK are written over: its name, its size in whole 512-byte
// blocks and a header whose Zebo number is four digits or four zero bytes.
std::string CheckData0ForWrite(const std::string& path);

// Writes `bytes` at the start of an existing card file, syncs, and reads them back; the file
// keeps its place and size. A failed or unconfirmed write is an error status.
TIoStatus WriteCardFileStart(const std::string& path, const uint8_t* bytes, size_t count);

// Reads up to 512 bytes from the start of a file into a zeroed block.
TIoStatus ReadSetupBlock(const std::string& path, TSetupBlock& block, size_t& bytesRead);

} // namespace zebo
