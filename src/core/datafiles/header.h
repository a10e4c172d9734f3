#pragma once

#include "core/datafiles/file_format.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zebo {

// The logger's settings as they stood when it logged (header bytes 64..127). Two layouts,
// chosen by the Zebo number (SettingsLayout).
struct TLoggerSettings {
    int Layout = 0;
    int Gain = 0;
    int Hysteresis = 0;
    int SwitchNmin = 0; // angle byte units
    int SwitchNmax = 0;
    int MinutesOff = 0;     // OFF minutes between ON minutes: 0, 1, 2, 4 or 9
    int StartDelay = 0;     // minutes
    int FilterCode = 0;     // low 7 bits: 0 80kHz, 1 40kHz, 2 20kHz, 3 10kHz
    int ClickLimitCode = 0; // low 2 bits
    int MinStartPeak = 0;
    int MinMaxPeak = 0; // also LoggedMinMaxPk
    int MinAmplitude = 0;
    int BandwidthAddOn = 0;
    int FreqRangeStart = 0; // 5000 / kHz
    int FreqRangeEnd = 0;
    int HalfRangeAddOn = 0; // layout 1 only
    int WeakLimit = 0;      // layout 1 only
    int StrongLimit = 0;    // layout 1 only
    int MinCycles = 0;      // byte 88 in both layouts
    int MaxCycles = 0;      // byte 92 in both layouts
    int64_t CardBlocks = 0; // the card's size in 512-byte blocks, 32 bits
};

// Byte offsets of the settings fields in the two layouts; -1 where a layout has none.
struct TSettingsOffsets {
    int Gain, Hysteresis, SwitchNmin, SwitchNmax, MinutesOff, StartDelay, FilterCode,
        ClickLimitCode, MinStartPeak, MinMaxPeak, MinAmplitude, BandwidthAddOn, FreqRangeStart,
        FreqRangeEnd, HalfRangeAddOn, WeakLimit, StrongLimit, MinCycles, MaxCycles, CardBlocks;
};
const TSettingsOffsets& LoggerSettingsOffsets(int layout);

// 1024, 4096 or 65,536 clicks a minute.
int MinuteClickLimit(int clickLimitCode);
// "80kHz", "40kHz", "20kHz", "10kHz", or empty for another code.
const char* FilterCodeText(int filterCode);
// 80, 40, 20, 10, or 0.
int FilterKHz(int filterCode);

TLoggerSettings DecodeLoggerSettings(const uint8_t* header, int layout);
// Writes the fields named in TLoggerSettings into their layout's bytes; others stay as they are.
void EncodeLoggerSettings(const TLoggerSettings& s, uint8_t* header);

// Text clean-up of the deployment texts: runs of spaces shrink to one space.
std::string CollapseSpaces(std::string_view text);

// Header bytes 360..439: the names of the user codes 246..255, 8 bytes each (ISO 8859-1, the
// rest of a name 0; a name of bytes 0 reads back as the default name).
inline constexpr int kUserCodeNamesOffset = 360;
inline constexpr int kUserCodeNameBytes = 8;
inline constexpr int kUserCodeNamesBytes = 80;
inline constexpr int UserCodeNameOffset(int code) {
    return kUserCodeNamesOffset + kUserCodeNameBytes * (code - 246);
}
// Header byte 142: the landmark sequences found by the last search (0 never searched, 255
// searched and none found, else the count, at most 254).
inline constexpr int kNLandmarksOffset = 142;
inline constexpr int kLandmarksNotFound = 255;
inline constexpr int kMaxLandmarkCount = 254;

// The 80-byte name block of `names` (ISO 8859-1), for codes 246, 247, ... in turn: each name cut
// to 8 bytes, the rest 0; codes without a name all 0.
std::array<uint8_t, kUserCodeNamesBytes> UserCodeNameBlock(const std::vector<std::string>& names);

// A data file header: the 720 bytes as read (a 360-byte header leaves the rest zero) with the
// named fields read and written in place, so bytes the program does not interpret are kept.
class THeader {
public:
    std::array<uint8_t, kMaxHeaderSize> Bytes{};

    uint8_t* Data() { return Bytes.data(); }
    const uint8_t* Data() const { return Bytes.data(); }

    THeaderGeometry Geometry() const { return HeaderGeometry(Bytes[0], Bytes[1]); }
    int HeaderLengthByte() const { return Bytes[0]; }
    int RecBytesByte() const { return Bytes[1]; }
    int StructureCode() const { return Bytes[2] & 1; }
    bool Shortened() const { return Bytes[5] != 0; }
    int ZB3versionByte() const { return Bytes[6]; }
    int ZB3version() const { return Bytes[6] > 2 ? 2 : Bytes[6]; }

    // Texts (ISO 8859-1), as stored unless said otherwise.
    std::string LatitudeText12() const;          // 13..20 + 152..155
    std::string LongitudeText12() const;         // 21..28 + 185..188
    std::string LatText() const;                 // 13..20, cleaned up
    std::string LongText() const;                // 21..28, cleaned up
    std::string LocationText() const;            // 33..63, printable only, cleaned up
    std::string NotesText() const;               // 211..255, without bytes 0 and 255, cleaned up
    std::string GMTText() const;                 // 280..282, as stored
    std::string ZeboIDDigits() const;            // digits of 164..167
    std::string YearMadeDigits() const;          // digits of 160..163
    std::string EncounterClassifierName() const; // non-zero bytes of 448..459
    std::string EncounterSpeciesRawName(int code) const; // 8 chars of code 246..255

    void SetLatitudeText12(std::string_view text);
    void SetLongitudeText12(std::string_view text);
    void SetLocationText(std::string_view text);
    void SetNotesText(std::string_view text);
    void SetGMTText(std::string_view text);
    void SetZeboNumber(int number); // four digits, leading zeros
    void SetEncounterClassifierName(std::string_view text);
    void SetEncounterSpeciesName(int code, std::string_view text);

    int DeploymentDepth() const { return U16(29); }
    int WaterDepth() const { return U16(31); }
    int64_t nZB1Clks() const { return U32(128); }
    int LoggedMinutesReported() const { return static_cast<int>(U24(132)); }
    int nLandmarks() const { return Bytes[kNLandmarksOffset]; }
    std::string PICSoftwareVersionStr() const; // "major.minor"
    std::string CPLDFirmwareVersionStr() const;
    int MainBoardVersion() const { return Bytes[168]; }
    int PreampVersion() const { return Bytes[169]; }
    int AmplifierID() const { return Bytes[170]; }
    int ADCID() const { return Bytes[171]; }
    int ProcessorID() const { return Bytes[172]; }
    int CPLDID() const { return Bytes[173]; }
    int GsensorID() const { return Bytes[175]; }
    int GsensorOffset() const { return U16(176); }
    int GsensorScale() const { return U16(178); }
    int TemperatureSensorID() const { return Bytes[180]; }
    int TemperatureSensorOffset() const { return U16(181); }
    int TemperatureSensorScale() const { return U16(183); }
    int ZeboVersion() const { return Bytes[191]; }
    int64_t FirstLoggedMin() const { return U32(256); }
    int64_t LastLoggedMin() const { return U32(260); }
    int64_t UploadTime() const { return U32(264); }
    int64_t StartMinuteAsEntered() const { return U32(268); }
    int64_t StoredFirstProcessMin() const { return U32(272); }
    int64_t StoredLastProcessMin() const { return U32(276); }
    int HardwareGeneration() const { return Bytes[292]; }
    int UsedTDAversion() const { return Bytes[293]; }
    // ZB2/ZB3: the detector's sonar rules that made the file (0 literal, 1 mended, 2 mixed).
    int DetectorRuleSet() const { return Bytes[322]; }
    int64_t GoToMin() const { return U32(314); }
    int64_t GoToFiveMusec() const { return U32(318); }
    int nLoggingMins() const { return static_cast<int>(U24(340)); }
    int nAllClxPerMin() const { return U16(344); }
    int EncounterSpeciesCode(int i) const { return Bytes[440 + static_cast<size_t>(i)]; } // i 0..5

    // ZB3 statistics (read only from ZB3 files of version 2).
    int Clx120to140KHZinFile() const { return static_cast<int>(U24(310)); }
    int SedNoiseFrac() const { return Bytes[313]; }
    int nNBHFcetAll() const { return static_cast<int>(U24(323)); }
    int nNNcetAll() const { return static_cast<int>(U24(326)); }
    int nNBWutRiskClks() const { return U16(329); }
    int nNNWutRiskClks() const { return U16(331); }
    int AvAngle() const { return Bytes[333]; }
    int AvDayTempRange() const { return Bytes[334]; }
    int SedMin256() const { return Bytes[335]; }
    int SonarMinN() const; // unpacked from its packed byte
    int NoisyMin256() const { return Bytes[337]; }
    int NBhiTrns() const { return Bytes[338]; }
    int NNhiTrns() const { return Bytes[339]; }
    int ModalNBHFkHz() const { return Bytes[343]; }

    TLoggerSettings Settings(int layout) const { return DecodeLoggerSettings(Data(), layout); }

    // Big-endian unsigned fields, unchecked offsets within the 720 bytes.
    uint32_t U16(int offset) const;
    uint32_t U24(int offset) const;
    uint32_t U32(int offset) const;
    void SetU8(int offset, int64_t value);
    void SetU16(int offset, int64_t value);
    void SetU24(int offset, int64_t value);
    void SetU32(int offset, int64_t value);
    void SetText(int offset, int width, std::string_view text); // space padded

    // Fresh headers as the upload and the train detector write them.
    static THeader NewZB1();
    static THeader NewZB23(TFileType type);
};

} // namespace zebo
