#include "core/sdcard/setup_block.h"

#include "core/shell/big_endian.h"
#include "core/shell/file_system.h"
#include "core/shell/ini_file.h"
#include "core/shell/text_helpers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

namespace zebo {

namespace {

void PutSignature(TSetupBlock& b) {
    std::memcpy(b.data(), kSetupSignature, 8);
}

// Checks a value against one byte; names the setting when it does not fit.
bool FitByte(int64_t value, const char* name, std::string& error) {
    if (value >= 0 && value <= 255) return true;
    error = std::string(name) + " must be a whole number from 0 to 255, not " +
            std::to_string(value) + "; nothing was written";
    return false;
}

} // namespace

TSetupKind SetupBlockKind(const uint8_t* b, size_t size) {
    if (size < 10 || std::memcmp(b, kSetupSignature, 8) != 0) return TSetupKind::Unknown;
    if (b[8] == 'a') return TSetupKind::Zebo;
    if (b[8] == 170 && b[9] == 60) return TSetupKind::SetupMode;
    if (b[8] == 'S' && b[9] == 'D') return TSetupKind::TestMode;
    if (b[8] == '0' && b[9] == '2') return TSetupKind::ZeboW;
    return TSetupKind::Unknown;
}

bool IsZeboWData0(const uint8_t* header, size_t size) {
    return size >= 16 && std::memcmp(header + 9, kZeboWData0Signature, 7) == 0;
}

std::optional<TSetupBlock> BuildZeboSetupBlock(const TZeboSetupValues& v, std::string& error) {
    TSetupBlock b{};
    PutSignature(b);
    b[8] = 'a';
    const bool l1 = v.Layout == 1;

    int gain = v.Gain;
    int hysteresis = v.Hysteresis.value_or(l1 ? 128 : 0);
    if (l1 && v.Hysteresis) hysteresis = std::max(hysteresis, 20);
    const int from = v.SwitchFrom < 40 ? 0 : v.SwitchFrom;
    const int to = v.SwitchTo > 215 ? 255 : v.SwitchTo;
    int zmin = std::max(v.ZminStart, 20);
    int zmax = std::max(v.ZmaxStart, 30);
    int startPk = std::max(v.MinStartPk, 1);
    int minAmp = std::max(v.MinAmp, 1);
    int halfRange = v.HalfRangeAddOn;
    int bw = l1 ? v.BWaddOn : std::max(v.BWaddOn, 1);
    int minMaxPk = std::max(v.MinMaxPk, 1);
    int weak = v.WeakLimit;
    int strong = std::max(v.StrongLimit, 50);
    if (v.LowSensitivity) {
        startPk = 5;
        minAmp = 16;
        halfRange = 0;
        bw = 22;
        minMaxPk = 16;
        weak = 0;
        strong = 250;
    }
    int limit = v.LimitCode;
    if (v.NoiseAdaptation && limit != 0) limit += 8;

    struct TField {
        int64_t value;
        const char* name;
    };
    const TField fields[] = {
        {gain, "Gain"},
        {hysteresis, "Hysteresis"},
        {from, "Switch angle from"},
        {to, "Switch angle to"},
        {v.DutyCode, "Minutes OFF"},
        {v.FilterCode, "Filter"},
        {limit, "Minute click limit"},
        {zmin, "Frequency range start"},
        {zmax, "Frequency range end"},
        {startPk, "Minimum start peak"},
        {minAmp, "Minimum amplitude"},
        {halfRange, "Half-range add-on"},
        {bw, "Bandwidth add-on"},
        {v.MinNcyc, "Minimum cycles"},
        {minMaxPk, "Minimum maximum peak"},
        {weak, "Weak limit"},
        {strong, "Strong limit"},
        {v.MaxNcyc, "Maximum cycles"},
    };
    for (const TField& f : fields)
        if (!FitByte(f.value, f.name, error)) return std::nullopt;
    if (v.ZeboNumber < 0 || v.ZeboNumber > 65535) {
        error = "The logger number must be from 0 to 65535; nothing was written";
        return std::nullopt;
    }
    const uint32_t blocks = static_cast<uint32_t>(std::clamp<int64_t>(v.CardBlocks, 0, 0xFFFFFFFF));
    const auto u8 = [](int x) { return static_cast<uint8_t>(x); };
    // Codes of 0 are written as 128: the logger reads an unset byte as 0.
    const uint8_t filter = v.FilterCode == 0 ? 128 : u8(v.FilterCode);
    const uint8_t limitByte = limit == 0 ? 128 : u8(limit);
    if (!l1) {
        b[64] = u8(gain);
        b[65] = u8(hysteresis);
        b[66] = u8(from);
        b[67] = u8(to);
        b[68] = u8(v.DutyCode);
        b[72] = b[73] = b[74] = 255;
        PutBE32(b.data() + 75, blocks);
        b[80] = filter;
        b[81] = limitByte;
        b[86] = u8(zmin);
        b[87] = u8(zmax);
        b[84] = u8(startPk);
        b[82] = u8(minAmp);
        b[85] = u8(bw);
        b[88] = u8(v.MinNcyc);
        b[83] = u8(minMaxPk);
    } else {
        b[77] = u8(gain);
        b[78] = u8(hysteresis);
        b[64] = u8(from);
        b[65] = u8(to);
        b[66] = u8(v.DutyCode);
        b[70] = b[71] = b[72] = 255;
        PutBE32(b.data() + 73, blocks);
        b[79] = filter;
        b[81] = limitByte;
        b[82] = u8(zmin);
        b[83] = u8(zmax);
        b[84] = u8(startPk);
        b[85] = u8(minAmp);
        b[86] = halfRange == 0 ? 128 : u8(halfRange);
        b[87] = bw == 0 ? 128 : u8(bw);
        b[88] = v.MinNcyc == 0 ? 128 : u8(v.MinNcyc);
        b[89] = u8(minMaxPk);
        b[90] = u8(weak);
        b[91] = u8(strong);
    }
    b[92] = u8(v.MaxNcyc);
    PutBE16(b.data() + 126, static_cast<uint32_t>(v.ZeboNumber));
    b[191] = v.ZeboNumber >= 489 ? 1 : 0;
    return b;
}

bool ApplyZeboWSetupValues(const TZeboWSetupValues& v, TSetupBlock& b, std::string& error) {
    const int from = v.SwitchFrom < 40 ? 0 : v.SwitchFrom;
    const int to = v.SwitchTo > 215 ? 255 : v.SwitchTo;
    const int zmin = std::max(v.ZminStart, 10);
    const int zmax = std::max(v.ZmaxStart, 30);
    const int startPk = std::max(v.MinStartPk, 1);
    const int minAmp = std::max(v.MinAmp, 1);
    const int strong1 = std::max(v.StrongLimit1, 50);
    const int minMaxPk = std::max(v.MinMaxPk, 1);
    const int strong4 = std::max(v.StrongLimit4, 50);
    struct TField {
        int64_t value;
        const char* name;
        int at;
    };
    const TField fields[] = {
        {from, "Switch angle from", 76},
        {to, "Switch angle to", 77},
        {v.DutyCode, "Minutes OFF", 78},
        {v.FilterCode, "Filter", 129},
        {v.LimitCode, "Minute click limit", 130},
        {zmin, "Frequency range start", 132},
        {zmax, "Frequency range end", 133},
        {startPk, "Minimum start peak", 134},
        {minAmp, "Minimum amplitude", 135},
        {v.HalfRangeAddOn, "Half-range add-on", 136},
        {strong1, "Strong limit 1", 138},
        {minMaxPk, "Minimum maximum peak", 139},
        {v.WeakLimit, "Weak limit", 140},
        {strong4, "Strong limit 4", 141},
        {v.WavMode, "Waveform mode", 148},
        {v.WavSNR, "Waveform signal to noise", 149},
        {v.WavPkAddOn, "Waveform peak add-on", 150},
        {v.WavMinAmp, "Waveform minimum amplitude", 151},
        {v.WavTargetPk, "Waveform target peak", 152},
        {v.WavMinLimit, "Waveform minimum limit", 153},
        {v.WavMinICI, "Minimum waveform interval", 156},
        {v.WavMaxICI, "Maximum waveform interval", 157},
    };
    for (const TField& f : fields)
        if (!FitByte(f.value, f.name, error)) return false;
    if (v.WavTotalLimit < 0) {
        error = "Waveform total limit must not be negative; nothing was written";
        return false;
    }
    PutSignature(b);
    b[8] = '0';
    b[9] = '2';
    b[64] = 1;
    b[79] = 1;
    b[83] = b[84] = b[85] = 255;
    b[90] = 0;
    b[128] = 0;
    b[131] = 128;
    b[137] = 0;
    for (const TField& f : fields) b[static_cast<size_t>(f.at)] = static_cast<uint8_t>(f.value);
    // A total beyond 16 bits would wrap to a small limit: such values fall back to 50.
    const int64_t total = v.WavTotalLimit > 65535 ? 50 : v.WavTotalLimit;
    PutBE16(b.data() + 154, static_cast<uint32_t>(total));
    return true;
}

TSetupBlock SetupModeBlock() {
    TSetupBlock b{};
    PutSignature(b);
    b[8] = 170;
    b[9] = 60;
    const char* text = "Setup   Formatted 22 July 2008   ";
    std::memcpy(b.data() + 11, text, 33);
    const uint8_t settings[] = {192, 64, 1,  0,   0, 2,   0,  1,   0,   0,  28,  0,
                                0,   48, 32, 129, 0, 129, 10, 240, 16,  10, 131, 18,
                                132, 20, 18, 112, 0, 20,  4,  10,  224, 4};
    static_assert(sizeof(settings) == 34);
    std::memcpy(b.data() + 64, settings, sizeof(settings));
    return b;
}

TSetupBlock TestModeBlock() {
    TSetupBlock b{};
    PutSignature(b);
    b[8] = 'S';
    b[9] = 'D';
    std::memcpy(b.data() + 10, " 1GB 365 Formatted 29/07/08", 27);
    b[65] = 255;
    for (int i = 73; i <= 76; ++i) b[static_cast<size_t>(i)] = 255;
    const uint8_t settings[] = {100, 90, 3, 0, 128, 10, 250, 1, 3, 3, 22, 3, 3, 8, 50};
    static_assert(sizeof(settings) == 15);
    std::memcpy(b.data() + 77, settings, sizeof(settings));
    return b;
}

TSetupBlock WriteFlashesBlock() {
    TSetupBlock b{};
    PutSignature(b);
    b[8] = '0';
    b[9] = '2';
    b[10] = 160;
    b[11] = 60;
    b[15] = 1;
    return b;
}

std::optional<TSetupBlock> WriteParamsBlock(const std::string& iniText, std::string& zeboText,
                                            std::string& error) {
    const TIniFile ini = TIniFile::Parse(iniText);
    TSetupBlock b{};
    PutSignature(b);
    b[8] = 170;
    b[9] = 60;
    b[10] = 160;
    b[11] = 60;
    b[12] = 0;
    b[13] = 1;
    zeboText = ini.ReadString("Fixed", "Zebonumber", "0");
    for (size_t i = 0; i < 12 && i < zeboText.size(); ++i)
        b[52 + i] = static_cast<uint8_t>(zeboText[i]);
    const std::string hardware = ini.ReadString("Fixed", "HardwareV", "");
    for (size_t i = 0; i < 4 && i < hardware.size(); ++i)
        b[66 + i] = static_cast<uint8_t>(hardware[i]);
    struct TKey {
        const char* section;
        const char* key;
        int fallback;
        int at;
    };
    // The INI reader takes keys without their surrounding blanks, so the key written
    // "MinuteLimit " is found as "MinuteLimit".
    const TKey keys[] = {
        {"Fixed", "AmpID", 0, 78},
        {"Fixed", "ADCversion", 0, 79},
        {"Fixed", "PICid", 0, 80},
        {"Fixed", "FPGAid", 0, 81},
        {"Fixed", "TransducerID", 0, 82},
        {"Fixed", "GsensorID", 0, 83},
        {"Fixed", "RTC", 0, 84},
        {"Fixed", "TempSenosrID", 0, 85},
        {"Fixed", "TransducerRadVar", 0, 167},
        {"Variable", "GAIN", 111, 128},
        {"Variable", "Filter", 1, 129},
        {"Variable", "MinuteLimit", 2, 130},
        {"Variable", "ZCIhysteresis", 1, 131},
        {"Variable", "LowZCIStart", 30, 132},
        {"Variable", "HighZCIStart", 250, 133},
        {"Variable", "MinStartAmp", 0, 134},
        {"Variable", "MinAmp", 3, 135},
        {"Variable", "HalfRangeAdd", 3, 136},
        {"Variable", "BWthreshold", 30, 137},
        {"Variable", "MinCyc", 3, 138},
        {"Variable", "MinPk", 8, 139},
        {"Variable", "WeakLimit", 8, 140},
        {"Variable", "StrongLimit", 150, 141},
        {"Variable", "RawCycleMode", 0, 148},
        {"Variable", "RawCycleMinAmp", 100, 149},
        {"Variable", "RawCycleMaxZCI", 0, 150},
        {"Variable", "RawCycleMinZCI", 0, 151},
        {"Variable", "MinuteRawCycleLimit", 0, 152},
        {"Variable", "TempCompensation", 7, 166},
    };
    for (const TKey& k : keys) {
        const long long value = ini.ReadInteger(k.section, k.key, k.fallback);
        if (!FitByte(value, k.key, error)) return std::nullopt;
        b[static_cast<size_t>(k.at)] = static_cast<uint8_t>(value);
    }
    return b;
}

std::optional<std::vector<uint8_t>> ParseEepromValues(const std::string& text, std::string& error) {
    std::vector<uint8_t> values;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string t =
            TrimSpaces(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
        if (t.empty()) continue;
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(t.c_str(), &end, 10);
        if (*end != '\0' || errno != 0 || v < 0 || v > 255) {
            error = "Line " + std::to_string(lineNumber) + " holds '" + t +
                    "', not a whole number from 0 to 255; nothing was written";
            return std::nullopt;
        }
        // The values go over the header block only: the logged data start after it.
        if (values.size() == kSetupBlockBytes) {
            error = "The file holds more than 512 values; only the 512-byte header block may "
                    "be written. Nothing was written";
            return std::nullopt;
        }
        values.push_back(static_cast<uint8_t>(v));
    }
    if (values.empty()) {
        error = "The file holds no values; nothing was written";
        return std::nullopt;
    }
    return values;
}

int64_t CardSizeBlocks(const std::string& setupPath) {
    const std::string folder = ExtractFileDir(setupPath);
    const std::string prefix = folder.empty() ? std::string("DATA") : folder + "/DATA";
    int64_t blocks = 0;
    for (int k = 0; k <= 31; ++k) {
        const std::string path = prefix + std::to_string(k) + ".DEK";
        if (!FileExists(path)) break;
        blocks += FileSizeOnDisk(path, 0) / 512;
    }
    if (blocks == 0) blocks = 7'700'000;
    return std::max<int64_t>(blocks - 33, 2'000'000);
}

std::string CardSizeText(int64_t blocks, const std::string& gap) {
    return std::to_string(blocks / 2'097'152 + 1) + "GB" + gap + "(" + ThousandsText(blocks) +
           " blocks)";
}

std::string CheckSetupFileForWrite(const std::string& path, const std::string& expectedName) {
    const std::string name = ExtractFileName(path);
    if (AsciiUpper(name) != AsciiUpper(expectedName))
        return "'" + name + "' is not " + expectedName + "; nothing was written";
    if (const std::string problem = InputFileProblem(path); !problem.empty())
        return path + ": " + problem;
    TSetupBlock block{};
    size_t got = 0;
    if (const TIoStatus s = ReadSetupBlock(path, block, got); !s.Ok())
        return "Cannot read " + path + ": " + s.Text;
    if (got < kSetupBlockBytes)
        return path + " is shorter than a set-up block (512 bytes); nothing was written";
    if (SetupBlockKind(block.data(), got) == TSetupKind::Unknown)
        return path + " does not hold a set-up block (\"Orvantas\" and a known kind); nothing was "
                      "written";
    return {};
}

std::string CheckData0ForWrite(const std::string& path) {
    const std::string name = ExtractFileName(path);
    if (AsciiUpper(name) != "DATA0.DEK")
        return "'" + name + "' is not DATA0.DEK; nothing was written";
    if (const std::string problem = InputFileProblem(path); !problem.empty())
        return path + ": " + problem;
    const int64_t size = FileSizeOnDisk(path, 0);
    if (size < 512 || size % 512 != 0)
        return path + " is not in whole 512-byte blocks, as a card's DATA file is; nothing was "
                      "written";
    TSetupBlock header{};
    size_t got = 0;
    if (const TIoStatus s = ReadSetupBlock(path, header, got); !s.Ok())
        return "Cannot read " + path + ": " + s.Text;
    bool digits = true, zeros = true;
    for (int i = 164; i < 168; ++i) {
        digits = digits && header[static_cast<size_t>(i)] >= '0' &&
                 header[static_cast<size_t>(i)] <= '9';
        zeros = zeros && header[static_cast<size_t>(i)] == 0;
    }
    if (!digits && !zeros)
        return path + " does not start with a card's header block (no Zebo number at bytes "
                      "164 to 167); nothing was written";
    return {};
}

TIoStatus WriteCardFileStart(const std::string& path, const uint8_t* bytes, size_t count) {
    TBinaryFile f;
    if (TIoStatus s = f.Open(path, TBinaryFile::TMode::ReadWrite); !s.Ok()) return s;
    if (TIoStatus s = f.WriteAt(0, bytes, count); !s.Ok()) return s;
    if (TIoStatus s = f.Sync(); !s.Ok()) return s;
    std::vector<uint8_t> back(count);
    size_t got = 0;
    if (TIoStatus s = f.ReadAt(0, back.data(), count, got); !s.Ok()) return s;
    if (got != count || std::memcmp(back.data(), bytes, count) != 0)
        return {EIO, "the bytes read back differ from those written"};
    return f.Close();
}

TIoStatus ReadSetupBlock(const std::string& path, TSetupBlock& block, size_t& bytesRead) {
    block.fill(0);
    bytesRead = 0;
    TBinaryFile f;
    if (TIoStatus s = f.Open(path, TBinaryFile::TMode::Read); !s.Ok()) return s;
    return f.ReadAt(0, block.data(), block.size(), bytesRead);
}

} // namespace zebo
