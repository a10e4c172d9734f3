/*
 * Holds the fixed tables of the filter controls: each edit box's control name and initial text,
 * and each check box's name. It also provides small helpers that map quality classes, LocalSp
 * entries and edit boxes onto boxes and values. The tables are indexed by the TFilterEdit and
 * TFilterBox enums, so their order must follow the enums exactly. The TFilters constructor seeds
 * texts and ticks from them, FilterValue ties each edit box to its integer copy, and
 * FilterBoxEnabled derives from the ticks and LocalSp which boxes the window may offer.
 */
#include "core/filters/filter_set.h"

namespace zebo {

namespace {

struct TEditInfo {
    const char* Name;
    const char* Initial;
};

// An ExactBandNEdit of "5" means any band; MinNinEdit "5" and MinPRFedit "1" filter from the
// start.
constexpr std::array<TEditInfo, feCount> kEdits{{
    {"MinKHzEdit", "0"},         {"MaxKHzEdit", "255"},     {"MinDurationEdit", "0"},
    {"MaxDurationEdit", "9999"}, {"MinAmplitudeEdit", "0"}, {"MaxAmplitudeEdit", "9999"},
    {"MinSlopeEdit", "0"},       {"MaxSlopeEdit", "255"},   {"MinBWEdit", "0"},
    {"MaxBWEdit", "255"},        {"MinTrainKHZedit", "0"},  {"MaxTrainKHZedit", "255"},
    {"MinNinEdit", "5"},         {"MaxNinEdit", "999"},     {"MinPRFedit", "1"},
    {"MaxPRFedit", "2000"},      {"tAvSPLMinEdit", "1"},    {"tAvSPLMaxEdit", "999"},
    {"WeakFilterEdit", "0"},     {"MinBandNEdit", "0"},     {"ExactBandNEdit", "5"},
}};

// Listed in TFilterBox order, so an index into this table is the enum value.
constexpr std::array<const char*, fbCount> kBoxNames{
    "qHiBox",           "QLoBox",     "DoubtfulBox",   "VdoubtfulBox",   "AllQClass",
    "NBHFchk",          "DolType",    "UnclassedBox",  "SonarBox",       "Sp1Box",
    "Sp2Box",           "Sp3Box",     "Sp4Box",        "Sp5Box",         "Sp6Box",
    "SpUnclassedBox",   "RateQHiBox", "SpQHiBox",      "ExcludeNonWUTS", "ExcludeSedMins",
    "ExcludeSonarMins", "OnlyMarked", "ExcludeMarked", "IgnoreFilters",  "DoNotFilterF1",
    "ShowSPLasPa"};

} // namespace

const char* FilterEditName(TFilterEdit e) {
    return kEdits[static_cast<size_t>(e)].Name;
}
const char* FilterEditInitialText(TFilterEdit e) {
    return kEdits[static_cast<size_t>(e)].Initial;
}
const char* FilterBoxName(TFilterBox b) {
    return kBoxNames[static_cast<size_t>(b)];
}

// At start-up "Hi" and "Mod" trains of the NBHF class are shown.
bool FilterBoxInitiallyChecked(TFilterBox b) {
    return b == fbqHiBox || b == fbQLoBox || b == fbNBHFchk;
}

TFilterBox EncounterSpeciesBox(int k) {
    // k 3 gives fbSp1Box + 2, which is fbSp3Box; any k above 6 stays at Sp6Box, and any k of 0 or
    // below gives SpUnclassedBox.
    return k <= 0 ? fbSpUnclassedBox : static_cast<TFilterBox>(fbSp1Box + (k > 6 ? 5 : k - 1));
}

TFilterBox QualityBox(int q) {
    // Any class outside 1..3, including 0 and negatives, maps to VdoubtfulBox.
    switch (q) {
    case 3:
        return fbqHiBox;
    case 2:
        return fbQLoBox;
    case 1:
        return fbDoubtfulBox;
    default:
        return fbVdoubtfulBox;
    }
}

void tLocalSpRec::SetUsedBy(int slot, bool used) {
    // Slots outside 1..3 change nothing.
    if (slot == 1) SpUsedByFile1 = used;
    if (slot == 2) SpUsedByFile2 = used;
    if (slot == 3) SpUsedByFile3 = used;
}

TFilters::TFilters() {
    for (int e = 0; e < feCount; ++e)
        EditText[static_cast<size_t>(e)] = FilterEditInitialText(static_cast<TFilterEdit>(e));
    for (int b = 0; b < fbCount; ++b)
        Checked[static_cast<size_t>(b)] = FilterBoxInitiallyChecked(static_cast<TFilterBox>(b));
    // Entry 0 gets the same name and colour as ResetEncounterSpecies gives it.
    LocalSp[0].LocalSpStr = "unclassed";
    LocalSp[0].Colour = kUnclassedSpeciesColour;
    TrainFilterText = "No ZB3 file open: train filters do not apply";
}

int& FilterValue(TFilters& f, TFilterEdit e) {
    switch (e) {
    case feMinKHzEdit:
        return f.MinKHz;
    case feMaxKHzEdit:
        return f.MaxKHz;
    case feMinDurationEdit:
        return f.MinNcyc;
    case feMaxDurationEdit:
        return f.MaxNcyc;
    case feMinAmplitudeEdit:
        return f.MinAmplitude;
    case feMaxAmplitudeEdit:
        return f.MaxAmplitude;
    case feMinSlopeEdit:
        return f.MinSlope;
    case feMaxSlopeEdit:
        return f.MaxSlope;
    case feMinBWEdit:
        return f.MinBW;
    case feMaxBWEdit:
        return f.MaxBW;
    case feMinTrainKHZedit:
        return f.MinTrainKHZ;
    case feMaxTrainKHZedit:
        return f.MaxTrainKHZ;
    case feMinNinEdit:
        return f.MinNin;
    case feMaxNinEdit:
        return f.MaxNin;
    case feMinPRFedit:
        return f.MinPRF;
    case feMaxPRFedit:
        return f.MaxPRF;
    case fetAvSPLMinEdit:
        return f.tMinAvSPL;
    case fetAvSPLMaxEdit:
        return f.tMaxAvSPL;
    case feWeakFilterEdit:
        return f.WeakFilter;
    case feMinBandNEdit:
        return f.MinBandN;
    // feExactBandNEdit and feCount both fall through to ExactBandN after the switch, so every path
    // returns a reference.
    case feExactBandNEdit:
    case feCount:
        break;
    }
    return f.ExactBandN;
}

bool FilterBoxEnabled(const TFilters& f, TFilterBox b) {
    // By enum order, the quality, AllQClass, train-detector species and encounter boxes all
    // precede SpUnclassedBox.
    const bool classBox = b <= fbSpUnclassedBox; // quality, VESKA species, encounter species
    if (classBox && f.Box(fbIgnoreFilters)) return false;
    if (b >= fbSp1Box && b <= fbSp6Box)
        return f.LocalSp[static_cast<size_t>(b - fbSp1Box + 1)].EncSpByte != 0;
    return true;
}

TColour IgnoreFiltersCaptionColour(const TFilters& f) {
    return f.Box(fbIgnoreFilters) ? RGBColour(255, 0, 0) : TColour{23080};
}

std::string MarkedTrainLblCaption(const TFilters& f) {
    // OnlyMarked is tested first; the handlers keep it from being ticked together with
    // ExcludeMarked.
    if (f.Box(fbOnlyMarked)) return "* ONLY marked trains shown *";
    if (f.Box(fbExcludeMarked)) return "* marked trains excluded *";
    return "* marked trains included *";
}

} // namespace zebo
