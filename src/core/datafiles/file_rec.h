#pragma once

#include "core/datafiles/click.h"
#include "core/datafiles/envelope_code.h"
#include "core/datafiles/file_format.h"
#include "core/datafiles/header.h"

#include "core/shell/binary_file.h"
#include "core/shell/minute_time.h"
#include "core/shell/text_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

inline constexpr int kMaxSlots = 3;
inline constexpr int kDataBufSize = 216'000;

// The state of one open data file: one of the slots Fs[1..3]. The slot number is also the
// file's row on the display. Texts read from the header are ISO 8859-1 as stored.
struct TFileRec {
    bool Open = false;
    bool InPlay = false;
    bool Mapped = false;
    bool RecordClassErrorFound = false;
    TBinaryFile Infile;
    // Repairs may write into the file: it is open for writing and no diagnostic reader opened it.
    // Otherwise damage is only reported and the index is kept in memory.
    bool Repairable = false;
    std::vector<std::string> RepairsMade;  // what the repairs since the last report changed
    std::vector<std::string> QuietRepairs; // bookkeeping corrected (header counts): listed only
    std::vector<std::string> DamageLeft;   // damage found and not repaired
    bool DamageReported = false;           // damage was left unrepaired since the file opened
    int ZeboVersion = 1;
    int StructureCode = 1;
    int SetupFileVersion = 0; // settings layout 0 or 1
    int SlopeFormatVersion = 0;
    // Click byte 8 as the reader delivers it: on the 4-bit scales of the oldest loggers, whatever
    // the hardware generation that wrote it (envelope_code.h).
    std::array<uint8_t, 256> EnvelopeCodes = IdentityEnvelopeCodes();
    int UsedTDAversion = 1;
    int ZB3version = 0;
    int HeaderSize = kZB1HeaderSize;
    int DataBufSize = 0;
    int RecBytes = kFallbackRecBytes;
    int RecBytesMinus1 = kFallbackRecBytes - 1;
    std::string ShortName;
    int FileYaxisType = 0; // the display's Y quantity of this file
    int64_t FirstLoggedMin = 0;
    int64_t LastLoggedMin = 0;
    bool Shortened = false;
    int64_t StoredFirstProcessMin = 0;
    int64_t StoredLastProcessMin = 0;
    int64_t FirstProcessMin = 0;
    int64_t LastProcessMin = 0;
    int64_t GoToMin = 0;
    int64_t GoToFiveMusec = 0;

    // The current record, filled by the reader.
    int NRtypeN = 0;
    TRecTime NrTime;
    tClk NrClk;
    // ZB2: the cluster values of the current click, bytes 10..38 in order without 18
    // (nCycFused), 23 (ClstrStatus) and 38 (BandN): bytes 12 and 26 give two values each (low
    // 5 bits, high 3 bits), 13 and 27 are unpacked, 20 and 34 unpacked and multiplied by 16.
    // Indices: 10->0, 11->1, 12->2,3, 13->4, 14..17->5..8, 19->9, 20->10, 21->11, 22->12,
    // 24->13, 25->14, 26->15,16, 27->17, 28..33->18..23, 34->24, 35..37->25..27.
    std::array<int, 28> NrClstr{};

    int FileDutyCycle = 1; // one ON minute in this many
    int MinsON = 0;
    int MinsOff = 0;
    bool MinON = false;
    bool PrevMinON = false;
    int NofBands = 0;
    int64_t InFileSize = 0;
    int ZeboID = 0;
    std::string ZeboIDstr = "0";
    int FileMinutecountLimit = 65'536;
    int LoggedMinMaxPk = 0;
    int AngleN = 0;
    int AngleNmin = 0;
    int AngleNmax = 255;
    int SwitchNmin = 0;
    int SwitchNmax = 0;
    int Gain = 0;
    int Filter = 0; // kHz: 80, 40, 20 or 10

    // Values of the current minute, filled by the reader.
    int DegC = 0;
    int Noise = 0;
    int LastClkTimeInMin = 0;
    int NClxInMin = 0;
    bool MinTruncated = false;
    std::array<int, 5> BandkHz{};
    std::array<int, 5> BandSonarRisk{}; // bands 1..5 at indices 0..4
    int MinSonarRisk = 0;
    int LandmarkScore = 0;
    int SedNoiseKHz = 0; // kHz of continuous noise in the minute, 0 = none
    std::array<int, 6> SightedSp{};
    bool SightingLogged = false;
    bool PrecedingGap = false;

    int BufPosn = 0;
    int NumRead = 0;
    int64_t BufFilePos = 0; // file position of FBuf[0]
    int MinStartsWritten = 0;
    TFileType FileType = ftUnknown;

    int WaterDepth = 0;
    int DeploymentDepth = 0;
    int nLoggingMins = 0;
    int64_t nZB1Clks = 0;
    int64_t nAllClxPerMin = 0;

    // ZB3 statistics (ZB3 files of version 2).
    int Clx120to140KHZinFile = 0;
    int SedNoiseFrac = 0;
    int nNBHFcetAll = 0;
    int nNNcetAll = 0;
    int nNBWutRiskClks = 0;
    int nNNWutRiskClks = 0;
    int AvAngle = 0;
    int AvDayTempRange = 0; // tenths of a degree
    int SedMin256 = 0;
    int SonarMinN = 0;
    int NoisyMin256 = 0;
    int NBhiTrns = 0;
    int NNhiTrns = 0;
    int ModalNBHFkHz = 0;

    std::string PICSoftwareVersionStr;
    std::string CPLDFirmwareVersionStr;
    int MainBoardVersion = 0;
    int PreampVersion = 0;
    int AmplifierID = 0;
    int ADCID = 0;
    int ProcessorID = 0;
    int CPLDID = 0;
    int GsensorID = 0;
    int GsensorOffset = 0;
    int GsensorScale = 0;
    int TemperatureSensorID = 0;
    int TemperatureSensorOffset = 0;
    int TemperatureSensorScale = 0;
    int lastReadTime = 0;
    bool PasteRaw = false;
    std::string Name; // full path of the open file
    std::string LocationText;
    std::string NotesText;
    std::string LatText;
    std::string LongText;
    std::string GMTText;
    std::string DeploymentDepthText;
    int nLandmarks = 0;
    std::array<int, 7> oldParamX{};
    int lastDegcYposn = 0;          // the count display's temperature trace, zeroed at each seek
    std::vector<int64_t> MinStarts; // minute index: file position of each minute record
    std::vector<uint8_t> FBuf;      // read buffer
    // The buffer as read, kept only while the write-back flag is set, so that a write-back
    // writes only the bytes a tool changed.
    std::vector<uint8_t> FBufAsRead;
    bool FBufAsReadValid = false;
    bool WriteBackFailed = false; // a write-back of the buffer failed since the file opened
    std::string EncounterClassifierName;
    bool FileHasEncSpecies = false;
    std::string DetectionText;
    // The file information lists: general, ZB3 warnings, site conditions, logger settings,
    // hardware. Texts are UTF-8.
    std::array<TTextList, 5> Meta;

    // The header as read at opening (a 360-byte header leaves bytes 360..719 zero).
    THeader Header;

    // Returns the slot to its vacant state; the Meta lists are left as they are.
    void MakeVacant();
};

// The read buffer of DataBufSize bytes. False, with the buffer left empty, when the memory
// cannot be had.
bool AllocateReadBuffer(TFileRec& f);
// The minute index sized to `entries` (at least 2), keeping what a mapping has already put in
// it, with entry 0 = HeaderSize. False, with the index left empty, when the memory cannot be
// had.
bool AllocateMinuteIndex(TFileRec& f, size_t entries);

} // namespace zebo
