/*
 * Decodes and encodes the header's fixed fields: the settings codes, the logger settings at
 * offsets chosen by one of two layouts, and text and number fields read from or written into
 * THeader::Bytes. Readers copy the raw bytes, then filter them or collapse runs of spaces. Text
 * setters pad to the field's full width, with spaces or, for the classifier name, zeros. Number
 * setters cap the value at the field's maximum before writing it big-endian. NewZB1 and NewZB23
 * build blank headers whose bytes 0 and 1 give back the right geometry through HeaderGeometry.
 */
#include "core/datafiles/header.h"

#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"

#include <algorithm>

namespace zebo {

// Only the low 2 bits count: 6 gives 2, so 4096; 0 and 3 both give 65536.
int MinuteClickLimit(int code) {
    switch (code & 3) {
    case 1:
        return 1024;
    case 2:
        return 4096;
    default:
        return 65'536;
    }
}

// Codes outside 0..3 give an empty text, as FilterKHz gives 0.
const char* FilterCodeText(int code) {
    switch (code) {
    case 0:
        return "80kHz";
    case 1:
        return "40kHz";
    case 2:
        return "20kHz";
    case 3:
        return "10kHz";
    default:
        return "";
    }
}

int FilterKHz(int code) {
    switch (code) {
    case 0:
        return 80;
    case 1:
        return 40;
    case 2:
        return 20;
    case 3:
        return 10;
    default:
        return 0;
    }
}

namespace {
// A -1 marks a field that a layout does not have; code reading the table skips the three optional
// fields when HalfRangeAddOn is negative.
constexpr TSettingsOffsets kLayouts[2] = {
    {64, 65, 66, 67, 68, 70, 80, 81, 84, 83, 82, 85, 86, 87, -1, -1, -1, 88, 92, 75},
    {77, 78, 64, 65, 66, 68, 79, 81, 84, 89, 85, 87, 82, 83, 86, 90, 91, 88, 92, 73},
};
} // namespace

const TSettingsOffsets& LoggerSettingsOffsets(int layout) {
    // Any layout number other than 0 selects layout 1.
    return kLayouts[layout == 0 ? 0 : 1];
}

TLoggerSettings DecodeLoggerSettings(const uint8_t* h, int layout) {
    const TSettingsOffsets& o = kLayouts[layout == 0 ? 0 : 1];
    TLoggerSettings s;
    s.Layout = layout == 0 ? 0 : 1;
    s.Gain = h[o.Gain];
    s.Hysteresis = h[o.Hysteresis];
    s.SwitchNmin = h[o.SwitchNmin];
    s.SwitchNmax = h[o.SwitchNmax];
    s.MinutesOff = h[o.MinutesOff];
    s.StartDelay = static_cast<int>(BE16(h + o.StartDelay));
    // The top bit of the filter byte is not part of the code; EncodeLoggerSettings keeps it as
    // stored.
    s.FilterCode = h[o.FilterCode] & 0x7F;
    s.ClickLimitCode = h[o.ClickLimitCode] & 3;
    s.MinStartPeak = h[o.MinStartPeak];
    s.MinMaxPeak = h[o.MinMaxPeak];
    s.MinAmplitude = h[o.MinAmplitude];
    s.BandwidthAddOn = h[o.BandwidthAddOn];
    s.FreqRangeStart = h[o.FreqRangeStart];
    s.FreqRangeEnd = h[o.FreqRangeEnd];
    // In the layout without these fields they keep the TLoggerSettings defaults.
    if (o.HalfRangeAddOn >= 0) {
        s.HalfRangeAddOn = h[o.HalfRangeAddOn];
        s.WeakLimit = h[o.WeakLimit];
        s.StrongLimit = h[o.StrongLimit];
    }
    s.MinCycles = h[o.MinCycles];
    s.MaxCycles = h[o.MaxCycles];
    s.CardBlocks = BE32(h + o.CardBlocks);
    return s;
}

void EncodeLoggerSettings(const TLoggerSettings& s, uint8_t* h) {
    const TSettingsOffsets& o = kLayouts[s.Layout == 0 ? 0 : 1];
    // Out-of-range values are clamped to one byte: 300 is written as 255, -5 as 0.
    auto put = [&](int offset, int v) { h[offset] = static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    put(o.Gain, s.Gain);
    put(o.Hysteresis, s.Hysteresis);
    put(o.SwitchNmin, s.SwitchNmin);
    put(o.SwitchNmax, s.SwitchNmax);
    put(o.MinutesOff, s.MinutesOff);
    PutBE16(h + o.StartDelay, static_cast<uint32_t>(std::clamp(s.StartDelay, 0, 65535)));
    // Writes only the low 7 bits and keeps the stored top bit.
    h[o.FilterCode] = static_cast<uint8_t>((h[o.FilterCode] & 0x80) | (s.FilterCode & 0x7F));
    // Only the low 2 bits change; the other 6 bits of the byte stay as stored.
    h[o.ClickLimitCode] = static_cast<uint8_t>((h[o.ClickLimitCode] & ~3) | (s.ClickLimitCode & 3));
    put(o.MinStartPeak, s.MinStartPeak);
    put(o.MinMaxPeak, s.MinMaxPeak);
    put(o.MinAmplitude, s.MinAmplitude);
    put(o.BandwidthAddOn, s.BandwidthAddOn);
    put(o.FreqRangeStart, s.FreqRangeStart);
    put(o.FreqRangeEnd, s.FreqRangeEnd);
    if (o.HalfRangeAddOn >= 0) {
        put(o.HalfRangeAddOn, s.HalfRangeAddOn);
        put(o.WeakLimit, s.WeakLimit);
        put(o.StrongLimit, s.StrongLimit);
    }
    put(o.MinCycles, s.MinCycles);
    put(o.MaxCycles, s.MaxCycles);
    PutBE32(h + o.CardBlocks,
            static_cast<uint32_t>(std::clamp<int64_t>(s.CardBlocks, 0, 0xFFFFFFFF)));
}

// A space is dropped when another follows it, so "a   b" becomes "a b"; a single leading or
// trailing space stays.
std::string CollapseSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') continue;
        out += text[i];
    }
    return out;
}

namespace {
// Copies the bytes unchanged, zeros and non-ASCII bytes included.
std::string Raw(const THeader& h, int offset, int width) {
    return std::string(reinterpret_cast<const char*>(h.Data() + offset),
                       static_cast<size_t>(width));
}
// Non-digit bytes are skipped, not treated as the end: " 48 9" gives "489".
std::string Digits(const THeader& h, int offset, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) {
        const uint8_t c = h.Bytes[static_cast<size_t>(offset + i)];
        if (c >= '0' && c <= '9') out += static_cast<char>(c);
    }
    return out;
}
} // namespace

// The 12 characters come from two separate fields, 8 bytes and then 4, split the same way as
// SetLatitudeText12.
std::string THeader::LatitudeText12() const {
    return Raw(*this, 13, 8) + Raw(*this, 152, 4);
}
std::string THeader::LongitudeText12() const {
    return Raw(*this, 21, 8) + Raw(*this, 185, 4);
}
std::string THeader::LatText() const {
    return CollapseSpaces(Raw(*this, 13, 8));
}
std::string THeader::LongText() const {
    return CollapseSpaces(Raw(*this, 21, 8));
}

// Only printable ASCII is kept, and spaces are collapsed after that.
std::string THeader::LocationText() const {
    std::string printable;
    for (const char c : Raw(*this, 33, 31))
        if (c >= ' ' && c <= '~') printable += c;
    return CollapseSpaces(printable);
}

// Drops 0 and 255 bytes but keeps other non-ASCII bytes.
std::string THeader::NotesText() const {
    std::string kept;
    for (const char c : Raw(*this, 211, 45)) {
        const auto u = static_cast<uint8_t>(c);
        if (u != 0 && u != 255) kept += c;
    }
    return CollapseSpaces(kept);
}

std::string THeader::GMTText() const {
    return Raw(*this, 280, 3);
}
std::string THeader::ZeboIDDigits() const {
    return Digits(*this, 164, 4);
}
std::string THeader::YearMadeDigits() const {
    return Digits(*this, 160, 4);
}

// A zero byte is skipped, not taken as the end of the name.
std::string THeader::EncounterClassifierName() const {
    std::string out;
    for (int i = 448; i <= 459; ++i)
        if (Bytes[static_cast<size_t>(i)] != 0)
            out += static_cast<char>(Bytes[static_cast<size_t>(i)]);
    return out;
}

// Names beyond the block's capacity are dropped and long names are cut to kUserCodeNameBytes; the
// rest of the block stays 0.
std::array<uint8_t, kUserCodeNamesBytes> UserCodeNameBlock(const std::vector<std::string>& names) {
    std::array<uint8_t, kUserCodeNamesBytes> block{};
    const size_t codes = kUserCodeNamesBytes / kUserCodeNameBytes;
    for (size_t k = 0; k < std::min(names.size(), codes); ++k)
        for (size_t i = 0; i < std::min(names[k].size(), size_t{kUserCodeNameBytes}); ++i)
            block[k * kUserCodeNameBytes + i] = static_cast<uint8_t>(names[k][i]);
    return block;
}

// Only codes 246..255 have a name; the bytes come back unfiltered.
std::string THeader::EncounterSpeciesRawName(int code) const {
    if (code < 246 || code > 255) return {};
    return Raw(*this, UserCodeNameOffset(code), kUserCodeNameBytes);
}

// Text longer than the field is cut off; shorter text is padded with spaces.
void THeader::SetText(int offset, int width, std::string_view text) {
    for (int i = 0; i < width; ++i)
        Bytes[static_cast<size_t>(offset + i)] =
            i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[static_cast<size_t>(i)])
                                              : ' ';
}

// The first 8 characters go to the first field and the rest to the second: a 10-character text
// fills 2 of its 4 bytes and leaves 2 spaces.
void THeader::SetLatitudeText12(std::string_view t) {
    SetText(13, 8, t.substr(0, std::min<size_t>(8, t.size())));
    SetText(152, 4, t.size() > 8 ? t.substr(8) : std::string_view());
}

void THeader::SetLongitudeText12(std::string_view t) {
    SetText(21, 8, t.substr(0, std::min<size_t>(8, t.size())));
    SetText(185, 4, t.size() > 8 ? t.substr(8) : std::string_view());
}

void THeader::SetLocationText(std::string_view t) {
    SetText(33, 31, t);
}
void THeader::SetNotesText(std::string_view t) {
    SetText(211, 45, t);
}
void THeader::SetGMTText(std::string_view t) {
    SetText(280, 3, t);
}

// Written as four ASCII digits with leading zeros: 489 becomes "0489", which ZeboIDDigits reads
// back as it is.
void THeader::SetZeboNumber(int number) {
    number = std::clamp(number, 0, 9999);
    for (int i = 3; i >= 0; --i) {
        Bytes[static_cast<size_t>(164 + i)] = static_cast<uint8_t>('0' + number % 10);
        number /= 10;
    }
}

// Padded with zeros, not spaces, which EncounterClassifierName skips.
void THeader::SetEncounterClassifierName(std::string_view t) {
    for (int i = 0; i < 12; ++i)
        Bytes[static_cast<size_t>(448 + i)] =
            i < static_cast<int>(t.size()) ? static_cast<uint8_t>(t[static_cast<size_t>(i)]) : 0;
}

void THeader::SetEncounterSpeciesName(int code, std::string_view t) {
    if (code < 246 || code > 255) return;
    SetText(UserCodeNameOffset(code), kUserCodeNameBytes, t);
}

// Bytes 3 and 12 give "3.12".
std::string THeader::PICSoftwareVersionStr() const {
    return std::to_string(Bytes[144]) + "." + std::to_string(Bytes[145]);
}
std::string THeader::CPLDFirmwareVersionStr() const {
    return std::to_string(Bytes[146]) + "." + std::to_string(Bytes[147]);
}

int THeader::SonarMinN() const {
    return UnpackByte(Bytes[336]);
}

uint32_t THeader::U16(int offset) const {
    return BE16(Data() + offset);
}
uint32_t THeader::U24(int offset) const {
    return BE24(Data() + offset);
}
uint32_t THeader::U32(int offset) const {
    return BE32(Data() + offset);
}
// Values above the field's maximum are written as that maximum: 300 becomes 255.
void THeader::SetU8(int offset, int64_t v) {
    WriteBigEndian(Bytes, offset, v > 255 ? 255 : v, 1);
}
void THeader::SetU16(int offset, int64_t v) {
    WriteBigEndian(Bytes, offset, v > 0xFFFF ? 0xFFFF : v, 2);
}
void THeader::SetU24(int offset, int64_t v) {
    WriteBigEndian(Bytes, offset, v > 0xFFFFFF ? 0xFFFFFF : v, 3);
}
void THeader::SetU32(int offset, int64_t v) {
    WriteBigEndian(Bytes, offset, v > 0xFFFFFFFFLL ? 0xFFFFFFFFLL : v, 4);
}

// Byte 0 of 36 gives a 360-byte header and byte 1 gives 10-byte records, the .ZB1 minimums.
THeader THeader::NewZB1() {
    THeader h;
    h.Bytes[0] = kZB1HeaderSize / 10;
    h.Bytes[1] = kZB1RecBytes;
    h.Bytes[2] = 1;
    return h;
}

// Byte 0 of 72 gives the 720-byte header and byte 1 gives 40-byte records.
THeader THeader::NewZB23(TFileType type) {
    THeader h;
    h.Bytes[0] = kZB23HeaderSize / 10;
    h.Bytes[1] = kZB23RecBytes;
    h.Bytes[2] = 1;
    h.Bytes[6] = kCurrentZB3version;
    // Passing ftZB1 leaves byte 293 at 0.
    h.Bytes[293] = type == ftZB1 ? 0 : kCurrentTDAversion;
    return h;
}

} // namespace zebo
