/*
 * Builds, checks, reads and writes the 512-byte set-up blocks kept on a logger's card. The first
 * model's block is built whole from adjusted and range-checked values. The second model's values
 * are laid over an existing block, so bytes only the logger writes keep their values, and
 * DecodeZeboWSettings reads them back through the same offset table. Fixed development blocks and
 * an INI-driven parameters block start with the same signature. Before a card file is written, a
 * Check function must return empty; WriteCardFileStart then writes, syncs and reads the bytes
 * back.
 */
#include "core/sdcard/setup_block.h"

#include "core/datafiles/header.h"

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

// Every block kind starts with these eight signature bytes; each caller sets the kind bytes at 8
// and 9 after this.
void PutSignature(TSetupBlock& b) {
    std::memcpy(b.data(), kSetupSignature, 8);
}

// Checks a value against one byte; names the setting when it does not fit.
bool FitByte(int64_t value, const char* name, std::string& error) {
    // The error text is complete for the user; callers stop at the first setting that fails, so
    // only that one is named.
    if (value >= 0 && value <= 255) return true;
    error = std::string(name) + " must be a whole number from 0 to 255, not " +
            std::to_string(value) + "; nothing was written";
    return false;
}

} // namespace

// Fewer than ten bytes can hold no kind, so they are Unknown before any byte is read. Byte 8 alone
// marks the first model ('a'), whatever byte 9 holds; the other kinds need both bytes. The
// write-flashes block carries '0','2' too and so reads as ZeboW.
TSetupKind SetupBlockKind(const uint8_t* b, size_t size) {
    if (size < 10 || std::memcmp(b, kSetupSignature, 8) != 0) return TSetupKind::Unknown;
    if (b[8] == 'a') return TSetupKind::Zebo;
    if (b[8] == 170 && b[9] == 60) return TSetupKind::SetupMode;
    if (b[8] == 'S' && b[9] == 'D') return TSetupKind::TestMode;
    if (b[8] == '0' && b[9] == '2') return TSetupKind::ZeboW;
    return TSetupKind::Unknown;
}

bool IsZeboWData0(const uint8_t* header, size_t size) {
    // Bytes 9..15 must all be present, hence the 16-byte minimum; only the seven letters are
    // compared, not a terminator.
    return size >= 16 && std::memcmp(header + 9, kZeboWData0Signature, 7) == 0;
}

std::optional<TSetupBlock> BuildZeboSetupBlock(const TZeboSetupValues& v, std::string& error) {
    // Starts from all zeros, so any byte no step below writes stays 0.
    TSetupBlock b{};
    PutSignature(b);
    b[8] = 'a';
    // Layout 1 has defaults and floors of its own; any other layout number is encoded as layout 0
    // further down.
    const bool l1 = v.Layout == 1;

    int gain = v.Gain;
    // An empty Hysteresis means 128 in layout 1 and 0 otherwise; a given value in layout 1 is
    // raised to at least 20, e.g. 5 becomes 20.
    int hysteresis = v.Hysteresis.value_or(l1 ? 128 : 0);
    if (l1 && v.Hysteresis) hysteresis = std::max(hysteresis, 20);
    // Switch angles below 40 become 0 and above 215 become 255, e.g. from 30 and to 220 are stored
    // as 0 and 255.
    const int from = v.SwitchFrom < 40 ? 0 : v.SwitchFrom;
    const int to = v.SwitchTo > 215 ? 255 : v.SwitchTo;
    // The floors apply before the range check, so a negative entry here is raised rather than
    // refused; Gain, WeakLimit, HalfRangeAddOn and, in layout 1, BWaddOn have no floor and are
    // refused when negative.
    int zmin = std::max(v.ZminStart, 20);
    int zmax = std::max(v.ZmaxStart, 30);
    int startPk = std::max(v.MinStartPk, 1);
    int minAmp = std::max(v.MinAmp, 1);
    int halfRange = v.HalfRangeAddOn;
    int bw = l1 ? v.BWaddOn : std::max(v.BWaddOn, 1);
    int minMaxPk = std::max(v.MinMaxPk, 1);
    int weak = v.WeakLimit;
    int strong = std::max(v.StrongLimit, 50);
    // Low sensitivity replaces seven detection values with fixed ones, overriding both what was
    // entered and the floors above.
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
    // Noise adaptation adds 8 to a nonzero limit code, e.g. 2 becomes 10, while 0 stays 0. The sum
    // is range-checked with the rest, so 250 fails as 258.
    if (v.NoiseAdaptation && limit != 0) limit += 8;

    struct TField {
        int64_t value;
        const char* name;
    };
    // The adjusted values are checked in this order, and the first one outside 0..255 ends the
    // build. CardBlocks is not among them.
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
    // The number takes two bytes at 126, hence its 0..65535 range.
    if (v.ZeboNumber < 0 || v.ZeboNumber > 65535) {
        error = "The logger number must be from 0 to 65535; nothing was written";
        return std::nullopt;
    }
    // The settings go through EncodeLoggerSettings, which places them by layout; the codes, the
    // card bytes and the logger number are then set directly by offset.
    TLoggerSettings s;
    s.Layout = l1 ? 1 : 0;
    s.Gain = gain;
    s.Hysteresis = hysteresis;
    s.SwitchNmin = from;
    s.SwitchNmax = to;
    s.MinutesOff = v.DutyCode;
    s.StartDelay = 0; // a written block starts logging at once
    s.MinStartPeak = startPk;
    s.MinMaxPeak = minMaxPk;
    s.MinAmplitude = minAmp;
    s.FreqRangeStart = zmin;
    s.FreqRangeEnd = zmax;
    s.CardBlocks = v.CardBlocks;
    s.MaxCycles = v.MaxNcyc;
    // In layout 1 a setting of 0 is written as 128: the logger reads an unset byte as 0 and
    // takes its own default.
    const auto unset = [l1](int x) { return l1 && x == 0 ? 128 : x; };
    s.BandwidthAddOn = unset(bw);
    s.MinCycles = unset(v.MinNcyc);
    // The half-range add-on and the weak and strong limits are set only in layout 1; in layout 0
    // they stay as TLoggerSettings holds them.
    if (l1) {
        s.HalfRangeAddOn = unset(halfRange);
        s.WeakLimit = weak;
        s.StrongLimit = strong;
    }
    EncodeLoggerSettings(s, b.data());
    const TSettingsOffsets& o = LoggerSettingsOffsets(s.Layout);
    // The codes go in as whole bytes; a code of 0 is written as 128 too.
    b[static_cast<size_t>(o.FilterCode)] =
        static_cast<uint8_t>(v.FilterCode == 0 ? 128 : v.FilterCode);
    b[static_cast<size_t>(o.ClickLimitCode)] = static_cast<uint8_t>(limit == 0 ? 128 : limit);
    // The three bytes before the card-size offset are set to 255 after encoding, over whatever the
    // encoder put there.
    for (int i = o.CardBlocks - 3; i < o.CardBlocks; ++i) b[static_cast<size_t>(i)] = 255;
    // The logger number goes big-endian into bytes 126 and 127, within the first 128 bytes that a
    // SETUP.DEK rewrite writes.
    PutBE16(b.data() + 126, static_cast<uint32_t>(v.ZeboNumber));
    // Byte 191 is 1 for loggers numbered 489 and up. It lies past the 128 rewritten bytes, so only
    // a 512-byte write such as a ZBS file carries it.
    b[191] = v.ZeboNumber >= 489 ? 1 : 0;
    return b;
}

namespace {

// Where each of the second model's settings lies in its block.
struct TZeboWField {
    int TZeboWSetupValues::*member;
    int at;
    const char* name;
};
// One table drives the range check and the write in ApplyZeboWSetupValues and the read in
// DecodeZeboWSettings, so an entry added here is handled by all three. Its offsets are separate
// from the bytes that ApplyZeboWSetupValues sets directly.
constexpr TZeboWField kZeboWFields[] = {
    {&TZeboWSetupValues::SwitchFrom, 76, "Switch angle from"},
    {&TZeboWSetupValues::SwitchTo, 77, "Switch angle to"},
    {&TZeboWSetupValues::DutyCode, 78, "Minutes OFF"},
    {&TZeboWSetupValues::FilterCode, 129, "Filter"},
    {&TZeboWSetupValues::LimitCode, 130, "Minute click limit"},
    {&TZeboWSetupValues::ZminStart, 132, "Frequency range start"},
    {&TZeboWSetupValues::ZmaxStart, 133, "Frequency range end"},
    {&TZeboWSetupValues::MinStartPk, 134, "Minimum start peak"},
    {&TZeboWSetupValues::MinAmp, 135, "Minimum amplitude"},
    {&TZeboWSetupValues::HalfRangeAddOn, 136, "Half-range add-on"},
    {&TZeboWSetupValues::StrongLimit1, 138, "Strong limit 1"},
    {&TZeboWSetupValues::MinMaxPk, 139, "Minimum maximum peak"},
    {&TZeboWSetupValues::WeakLimit, 140, "Weak limit"},
    {&TZeboWSetupValues::StrongLimit4, 141, "Strong limit 4"},
    {&TZeboWSetupValues::WavMode, 148, "Waveform mode"},
    {&TZeboWSetupValues::WavSNR, 149, "Waveform signal to noise"},
    {&TZeboWSetupValues::WavPkAddOn, 150, "Waveform peak add-on"},
    {&TZeboWSetupValues::WavMinAmp, 151, "Waveform minimum amplitude"},
    {&TZeboWSetupValues::WavTargetPk, 152, "Waveform target peak"},
    {&TZeboWSetupValues::WavMinLimit, 153, "Waveform minimum limit"},
    {&TZeboWSetupValues::WavMinICI, 156, "Minimum waveform interval"},
    {&TZeboWSetupValues::WavMaxICI, 157, "Maximum waveform interval"},
};
// Bytes 154 and 155 hold the waveform total limit, which does not fit the one-byte table.
constexpr int kZeboWTotalLimitAt = 154; // 16 bits

} // namespace

bool ApplyZeboWSetupValues(const TZeboWSetupValues& values, TSetupBlock& b, std::string& error) {
    // Works on a copy, so the floors never change the caller's values.
    TZeboWSetupValues v = values;
    // The same angle rule as the first model; the frequency start's floor is 10 here rather than
    // 20.
    v.SwitchFrom = v.SwitchFrom < 40 ? 0 : v.SwitchFrom;
    v.SwitchTo = v.SwitchTo > 215 ? 255 : v.SwitchTo;
    v.ZminStart = std::max(v.ZminStart, 10);
    v.ZmaxStart = std::max(v.ZmaxStart, 30);
    v.MinStartPk = std::max(v.MinStartPk, 1);
    v.MinAmp = std::max(v.MinAmp, 1);
    v.StrongLimit1 = std::max(v.StrongLimit1, 50);
    v.MinMaxPk = std::max(v.MinMaxPk, 1);
    v.StrongLimit4 = std::max(v.StrongLimit4, 50);
    // All checks run before any byte is stored, so a refused value leaves `b` as it was.
    for (const TZeboWField& f : kZeboWFields)
        if (!FitByte(v.*f.member, f.name, error)) return false;
    if (v.WavTotalLimit < 0) {
        error = "Waveform total limit must not be negative; nothing was written";
        return false;
    }
    // The kind bytes and these fixed bytes are written every time; every byte not named here or in
    // the table keeps the block's prior contents.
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
    for (const TZeboWField& f : kZeboWFields)
        b[static_cast<size_t>(f.at)] = static_cast<uint8_t>(v.*f.member);
    // A total beyond 16 bits would wrap to a small limit: such values fall back to 50.
    const int64_t total = v.WavTotalLimit > 65535 ? 50 : v.WavTotalLimit;
    PutBE16(b.data() + kZeboWTotalLimitAt, static_cast<uint32_t>(total));
    return true;
}

TZeboWSettings DecodeZeboWSettings(const TSetupBlock& b) {
    TZeboWSettings s;
    // Each table byte is read back as a plain value, so decoding a block written by
    // ApplyZeboWSetupValues gives the clamped values, not the entered ones.
    for (const TZeboWField& f : kZeboWFields) s.Values.*f.member = b[static_cast<size_t>(f.at)];
    s.Values.WavTotalLimit = BE16(b.data() + kZeboWTotalLimitAt);
    s.Gain = b[128];
    s.Hysteresis = b[131];
    s.BWaddOn = b[137];
    s.SleepMinutesOff = b[90];
    // Only ASCII digits among bytes 52..65 are kept, in order; other bytes are skipped without
    // ending the scan, e.g. '4','0',0,'2' gives "402".
    for (int i = 52; i <= 65; ++i)
        if (b[static_cast<size_t>(i)] >= '0' && b[static_cast<size_t>(i)] <= '9')
            s.LoggerDigits += static_cast<char>(b[static_cast<size_t>(i)]);
    // Minutes to start take three big-endian bytes at 80..82, and card blocks take four at 86..89.
    s.MinutesToStart = BE24(b.data() + 80);
    s.CardBlocks = BE32(b.data() + 86);
    return s;
}

// A fixed set-up-mode block; the text and the settings bytes are copied as they stand.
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
    // Ties the copy length to the table: a changed table with an unchanged count fails to compile.
    static_assert(sizeof(settings) == 34);
    std::memcpy(b.data() + 64, settings, sizeof(settings));
    return b;
}

// The test-mode block: text from byte 10, 255 at byte 65 and at 73..76, and fixed settings from
// byte 77.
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

// Only the kind bytes and bytes 10, 11 and 15 are set; SetupBlockKind reads the block as ZeboW.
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

// zeboText receives the INI's Zebonumber (default "0") for the caller's message, and it keeps that
// text even when a later key refuses the block.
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
    // At most 12 characters go to bytes 52..63 and at most 4 of HardwareV to 66..69; longer text
    // is cut, and shorter text leaves zeros.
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
    // Each absent key takes its default. The first value outside 0..255 ends the build, and the
    // error names the key as the table spells it.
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
    // Blank lines count too, so the line number in an error matches the line in the file.
    while (std::getline(in, line)) {
        ++lineNumber;
        // A trailing carriage return from a CRLF file is cut before trimming.
        const std::string t =
            TrimSpaces(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
        if (t.empty()) continue;
        char* end = nullptr;
        errno = 0;
        // strtoll must consume the whole trimmed line: "12a" leaves end at 'a' and is refused, and
        // an overflow sets errno.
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
    // A file of only blank lines gives an error rather than an empty write.
    if (values.empty()) {
        error = "The file holds no values; nothing was written";
        return std::nullopt;
    }
    return values;
}

int64_t CardSizeBlocks(const std::string& setupPath) {
    // The DATA files are looked for in the folder of `setupPath`, or by bare name when the path
    // has no folder.
    const std::string folder = ExtractFileDir(setupPath);
    const std::string prefix = folder.empty() ? std::string("DATA") : folder + "/DATA";
    int64_t blocks = 0;
    // Files are counted from DATA0.DEK up to the first that does not exist, so DATA3.DEK is not
    // counted when DATA2.DEK does not exist. The division drops any partial block of a file.
    for (int k = 0; k <= 31; ++k) {
        const std::string path = prefix + std::to_string(k) + ".DEK";
        if (!FileExists(path)) break;
        blocks += FileSizeOnDisk(path, 0) / 512;
    }
    // With no DATA files the card is taken as 7,700,000 blocks, which gives 7,699,967 once 33 are
    // taken off; any total under 2,000,033 ends at 2,000,000.
    if (blocks == 0) blocks = 7'700'000;
    return std::max<int64_t>(blocks - 33, 2'000'000);
}

std::string CardSizeText(int64_t blocks, const std::string& gap) {
    // 2,097,152 blocks of 512 bytes make one GiB, and one is added to the whole count, e.g.
    // 7,699,967 / 2,097,152 = 3, shown as 4GB.
    return std::to_string(blocks / 2'097'152 + 1) + "GB" + gap + "(" + ThousandsText(blocks) +
           " blocks)";
}

std::string CheckSetupFileForWrite(const std::string& path, const std::string& expectedName) {
    const std::string name = ExtractFileName(path);
    // The name is compared case-insensitively, so setup.dek matches SETUP.DEK.
    if (AsciiUpper(name) != AsciiUpper(expectedName))
        return "'" + name + "' is not " + expectedName + "; nothing was written";
    if (const std::string problem = InputFileProblem(path); !problem.empty())
        return path + ": " + problem;
    TSetupBlock block{};
    size_t got = 0;
    if (const TIoStatus s = ReadSetupBlock(path, block, got); !s.Ok())
        return "Cannot read " + path + ": " + s.Text;
    // A file shorter than 512 bytes is refused even when its first bytes match.
    if (got < kSetupBlockBytes)
        return path + " is shorter than a set-up block (512 bytes); nothing was written";
    // got is at least 512 here, so SetupBlockKind sees its ten bytes; a file without the signature
    // or a known kind is refused.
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
    // The size must be a positive multiple of 512, e.g. 1024 passes and 0 or 1000 fail.
    if (size < 512 || size % 512 != 0)
        return path + " is not in whole 512-byte blocks, as a card's DATA file is; nothing was "
                      "written";
    TSetupBlock header{};
    size_t got = 0;
    if (const TIoStatus s = ReadSetupBlock(path, header, got); !s.Ok())
        return "Cannot read " + path + ": " + s.Text;
    // Bytes 164..167 must be four ASCII digits or four zero bytes; a mix such as '4','0',0,0 is
    // refused.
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
    // The bytes go at offset 0; bytes of the file past `count` are not written here.
    if (TIoStatus s = f.WriteAt(0, bytes, count); !s.Ok()) return s;
    // The sync runs before the read-back, and its failure is reported on its own.
    if (TIoStatus s = f.Sync(); !s.Ok()) return s;
    std::vector<uint8_t> back(count);
    size_t got = 0;
    if (TIoStatus s = f.ReadAt(0, back.data(), count, got); !s.Ok()) return s;
    // A short read counts as a mismatch, like differing bytes; either one returns EIO.
    if (got != count || std::memcmp(back.data(), bytes, count) != 0)
        return {EIO, "the bytes read back differ from those written"};
    // A failed close is still returned, even after the bytes matched.
    return f.Close();
}

TIoStatus ReadSetupBlock(const std::string& path, TSetupBlock& block, size_t& bytesRead) {
    // The block is zeroed and the count reset first, so after a failed open or a short file the
    // caller sees zeros past bytesRead.
    block.fill(0);
    bytesRead = 0;
    TBinaryFile f;
    if (TIoStatus s = f.Open(path, TBinaryFile::TMode::Read); !s.Ok()) return s;
    return f.ReadAt(0, block.data(), block.size(), bytesRead);
}

} // namespace zebo
