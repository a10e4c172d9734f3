#pragma once

#include "core/shell/colour_tables.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string>

namespace zebo {

// The edit boxes of the filter set, by their control names: the click filters, the train
// filters and the development page's values.
enum TFilterEdit {
    feMinKHzEdit,
    feMaxKHzEdit,
    feMinDurationEdit,
    feMaxDurationEdit,
    feMinAmplitudeEdit,
    feMaxAmplitudeEdit,
    feMinSlopeEdit,
    feMaxSlopeEdit,
    feMinBWEdit,
    feMaxBWEdit,
    feMinTrainKHZedit,
    feMaxTrainKHZedit,
    feMinNinEdit,
    feMaxNinEdit,
    feMinPRFedit,
    feMaxPRFedit,
    fetAvSPLMinEdit,
    fetAvSPLMaxEdit,
    feWeakFilterEdit,
    feMinBandNEdit,
    feExactBandNEdit,
    feCount
};

inline constexpr int kClickFilterEdits = 10; // feMinKHzEdit .. feMaxBWEdit
inline bool IsClickFilterEdit(TFilterEdit e) {
    return e < kClickFilterEdits;
}
inline bool IsTrainFilterEdit(TFilterEdit e) {
    return e >= feMinTrainKHZedit && e <= fetAvSPLMaxEdit;
}

// The check boxes that take part in the filter test, by their control names. IgnoreFilters
// stands for its mirrors IgnoreFiltersFiles and IgnoreFiltersAnalysis too.
enum TFilterBox {
    fbqHiBox,
    fbQLoBox,
    fbDoubtfulBox,
    fbVdoubtfulBox,
    fbAllQClass,
    fbNBHFchk,
    fbDolType,
    fbUnclassedBox,
    fbSonarBox,
    fbSp1Box,
    fbSp2Box,
    fbSp3Box,
    fbSp4Box,
    fbSp5Box,
    fbSp6Box,
    fbSpUnclassedBox,
    fbRateQHiBox,
    fbSpQHiBox,
    fbExcludeNonWUTS,
    fbExcludeSedMins,
    fbExcludeSonarMins,
    fbOnlyMarked,
    fbExcludeMarked,
    fbIgnoreFilters,
    fbDoNotFilterF1,
    fbShowSPLasPa,
    fbCount
};

const char* FilterEditName(TFilterEdit e);        // "MinKHzEdit"
const char* FilterEditInitialText(TFilterEdit e); // the text at start-up and after a double-click
const char* FilterBoxName(TFilterBox b);          // "qHiBox"
bool FilterBoxInitiallyChecked(TFilterBox b);

// Encounter species box of LocalSp entry k: 0 SpUnclassedBox, 1..6 Sp1Box..Sp6Box.
TFilterBox EncounterSpeciesBox(int k);
// Quality box of quality class q (0 "?", 1 "Lo", 2 "Mod", 3 "Hi").
TFilterBox QualityBox(int q);

// One snapshot of the filter settings.
struct tFilterSet {
    bool qHiBox = false;
    bool QLoBox = false;
    bool NBHFchk = false;
    bool ExcludeMarked = false;
    bool DoubtfulBox = false;
    bool VdoubtfulBox = false;
    bool DolType = false;
    bool EncSpInUse = false;
    bool UnclassedBox = false;
    bool SonarBox = false;
    bool Ignore = false;
    bool Q3 = false;
    int32_t MinKHz = 0;
    int32_t MaxKHz = 255;
    int32_t MinNcyc = 0;
    int32_t MaxNcyc = 9999;
    int32_t MinClxInEnc = 0; // carried only; nothing sets it
    int32_t MinAmplitude = 0;
    int32_t MaxAmplitude = 9999;
    int32_t MinTrainKHZ = 0;
    int32_t MaxTrainKHZ = 255;
    int32_t MinNin = 5;
    int32_t MaxNin = 999;
    int32_t MinPRF = 1;
    int32_t MaxPRF = 2000;
    int32_t tMinAvSPL = 1;
    int32_t tMaxAvSPL = 999;
    bool UsePascals = false;
};

// An encounter species shown as a filter box. Entry 0 is "unclassed"; 1..6 belong to
// Sp1Box..Sp6Box; an entry with EncSpByte 0 is free.
struct tLocalSpRec {
    uint8_t EncSpByte = 0;
    TColour Colour = 0;
    bool SpUsedByFile1 = false;
    bool SpUsedByFile2 = false;
    bool SpUsedByFile3 = false;
    std::string LocalSpStr; // UTF-8

    bool UsedBy(int slot) const {
        return slot == 1 ? SpUsedByFile1 : slot == 2 ? SpUsedByFile2 : slot == 3 && SpUsedByFile3;
    }
    void SetUsedBy(int slot, bool used);
};

// Clicks accepted since the reader last passed a minute record (of any file), and the count
// of the minute before.
struct TMinuteClickCounts {
    int ClicksThisMinute = 0;
    int ClicksLastMinute = 0;
};

// Quick-stepping kHz bands (Ctrl+F).
struct TKHzBand {
    int Low;
    int High;
};
inline constexpr std::array<TKHzBand, 6> FrequencyBands{
    {{20, 40}, {40, 60}, {60, 80}, {80, 100}, {100, 120}, {120, 220}}};

inline constexpr int kNoMinuteClickLimit = INT_MAX;
inline constexpr TColour kUnclassedSpeciesColour = 0x969696;

// The filter set: the controls as the user sees them (box texts and ticks), the integer
// values parsed from them, and the descriptions of the filters in force. The window shows the
// texts and ticks and passes the user's changes to the handlers (filter_controls.h), which may
// change other controls; it then shows them all again.
struct TFilters {
    std::array<std::string, feCount> EditText;
    std::array<bool, fbCount> Checked{};
    std::string VirtualClickLimitLbl = "0"; // the minute click limit's caption
    // The train detector's raw-amplitude box, which a weak-filter value raises.
    std::string TdaSPLminEditText = "0";

    // Integer copies of the boxes.
    int MinKHz = 0, MaxKHz = 255;
    int MinNcyc = 0, MaxNcyc = 9999;
    int MinAmplitude = 0, MaxAmplitude = 9999;
    int MinSlope = 0, MaxSlope = 255;
    int MinBW = 0, MaxBW = 255;
    int MinTrainKHZ = 0, MaxTrainKHZ = 255;
    int MinNin = 5, MaxNin = 999;
    int MinPRF = 1, MaxPRF = 2000;
    int tMinAvSPL = 1, tMaxAvSPL = 999;
    int WeakFilter = 0;
    int MinBandN = 0;
    int ExactBandN = 5; // 5 or more: any band
    int MinuteClickLimit = kNoMinuteClickLimit;
    bool UsePascals = false; // the amplitude filter compares Pa instead of the peak byte

    bool EncSpInUse = false;
    bool NoTrainsSelected = false;
    std::string ClickFilterText; // UTF-8
    std::string TrainFilterText;
    std::array<tLocalSpRec, 7> LocalSp;
    std::array<std::string, 7> SpBoxHint; // by LocalSp entry; captions are the LocalSpStr

    tFilterSet SavedFilters;
    bool FilterBandStepping = false;
    int BandStep = 0; // the band in force while stepping, 1..6; 0 before the first

    // Labels that show the filters.
    std::string BigLblCaption;
    std::string ExportClkFilterLbl;
    std::string ExportTrnFilterLbl;

    // What the display tells the filter set and what the filter set asks of it. The screen
    // model keeps the first three up to date and serves the requests.
    std::string YQuantityName;  // the name of the Y quantity, the start of BigLbl's caption
    bool HighResolution = true; // the display shows td100Ms or finer
    bool DrawingScreen = false; // a screen is being drawn
    int RedrawRequests = 0;
    int AxisLabelRequests = 0;

    TFilters();
    bool Box(TFilterBox b) const { return Checked[static_cast<size_t>(b)]; }
    const std::string& Text(TFilterEdit e) const { return EditText[static_cast<size_t>(e)]; }
};

// The integer copy of an edit box.
int& FilterValue(TFilters& f, TFilterEdit e);

// Whether a box can be used: the quality and species boxes are disabled while all filters are
// ignored, and an encounter species box whose entry is free is disabled.
bool FilterBoxEnabled(const TFilters& f, TFilterBox b);
// Red while all filters are ignored, else the colour value 23080.
TColour IgnoreFiltersCaptionColour(const TFilters& f);
// "* ONLY marked trains shown *", "* marked trains excluded *" or "* marked trains included *".
std::string MarkedTrainLblCaption(const TFilters& f);

} // namespace zebo
