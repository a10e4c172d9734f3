/*
 * Saves and loads the export definition as an INI-style settings file holding the filter boxes,
 * the train and click limit texts, the encounter species codes and the Export page's controls. One
 * table gives each key its section, name, kind, target and default text. Saving walks the table in
 * order and writes each value according to its kind. Loading looks keys up by name in the same
 * table and applies them in its own fixed order through the filter and export handlers, as clicks
 * would. The two button handlers choose the file and report any failure as a timed message.
 */
#include "core/export/export_settings.h"

#include "core/export/data_export.h"
#include "core/filters/filter_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"

#include <array>
#include <cerrno>
#include <stdexcept>
#include <string_view>

namespace zebo {

namespace {

using C = TExportControls;

// What a key of the file stands for.
enum class TValue { Box, Edit, ExportBool, ExportInt, ExportText, EncSpInUse, EncSpByte, MinNin };

// One key of the settings file. Only the member pointer that matches Value is set, and Item is
// used only by Box, Edit and EncSpByte rows. Default is text: "1" means true for boolean keys, and
// integer keys parse it as a number.
struct TSettingRow {
    const char* Section;
    const char* Key;
    TValue Value;
    int Item; // TFilterBox, TFilterEdit or LocalSp entry
    bool C::*Bool;
    int C::*Int;
    std::string C::*Text;
    const char* Default; // taken when the key is missing
};

// Each maker fills only the fields its kind uses and leaves the other pointers null and Item zero.
constexpr TSettingRow Box(const char* sec, const char* key, TFilterBox b, const char* def) {
    return {sec, key, TValue::Box, b, nullptr, nullptr, nullptr, def};
}
constexpr TSettingRow Edit(const char* sec, const char* key, TFilterEdit e, const char* def) {
    return {sec, key, TValue::Edit, e, nullptr, nullptr, nullptr, def};
}
constexpr TSettingRow Flag(const char* sec, const char* key, bool C::*m, const char* def) {
    return {sec, key, TValue::ExportBool, 0, m, nullptr, nullptr, def};
}
constexpr TSettingRow Index(const char* sec, const char* key, int C::*m, const char* def) {
    return {sec, key, TValue::ExportInt, 0, nullptr, m, nullptr, def};
}
constexpr TSettingRow Text(const char* sec, const char* key, std::string C::*m, const char* def) {
    return {sec, key, TValue::ExportText, 0, nullptr, nullptr, m, def};
}
constexpr TSettingRow Other(const char* sec, const char* key, TValue v, int item, const char* def) {
    return {sec, key, v, item, nullptr, nullptr, nullptr, def};
}

// Every key in the order of writing.
constexpr std::array kRows{
    Box("TrainFilters", "HiQ", fbqHiBox, "1"),
    Box("TrainFilters", "ModQ", fbQLoBox, "1"),
    Box("TrainFilters", "LoQ", fbDoubtfulBox, "0"),
    Box("TrainFilters", "?Q", fbVdoubtfulBox, "0"),
    Box("TrainFilters", "allQ", fbAllQClass, "0"),
    Box("TrainFilters", "RateQ", fbRateQHiBox, "0"),
    Box("TrainFilters", "SpQ", fbSpQHiBox, "0"),
    Box("AllFilters", "IgnoreAll", fbIgnoreFilters, "0"),
    Box("VESKAsp", "NBHF", fbNBHFchk, "1"),
    Box("VESKAsp", "Dol", fbDolType, "0"),
    Box("VESKAsp", "Sonar", fbSonarBox, "0"),
    Box("VESKAsp", "Other", fbUnclassedBox, "0"),
    Box("VESKA", "exclNonWUTS", fbExcludeNonWUTS, "0"),
    Box("VESKA", "ExcludeMarked", fbExcludeMarked, "0"),
    Box("VESKA", "OnlyMarked", fbOnlyMarked, "0"),
    Box("VESKA", "ExcludeSedMins", fbExcludeSedMins, "0"),
    Box("VESKA", "ExcludeSonarMins", fbExcludeSonarMins, "0"),
    Other("EncSpN", "SpN1", TValue::EncSpByte, 1, "0"),
    Other("EncSpN", "SpN2", TValue::EncSpByte, 2, "0"),
    Other("EncSpN", "SpN3", TValue::EncSpByte, 3, "0"),
    Other("EncSpN", "SpN4", TValue::EncSpByte, 4, "0"),
    Other("EncSpN", "SpN5", TValue::EncSpByte, 5, "0"),
    Other("EncSpN", "SpN6", TValue::EncSpByte, 6, "0"),
    Box("Encsp", "SP1", fbSp1Box, "0"),
    Box("Encsp", "SP2", fbSp2Box, "0"),
    Box("Encsp", "SP3", fbSp3Box, "0"),
    Box("Encsp", "SP4", fbSp4Box, "0"),
    Box("Encsp", "SP5", fbSp5Box, "0"),
    Box("Encsp", "SP6", fbSp6Box, "0"),
    Box("Encsp", "SPUnclassed", fbSpUnclassedBox, "0"),
    Other("Encsp in use", "Encsp in use", TValue::EncSpInUse, 0, "0"),
    Edit("Train", "minKHz", feMinTrainKHZedit, "0"),
    Edit("Train", "maxKHz", feMaxTrainKHZedit, "255"),
    Other("Train", "minNinTrainEdit", TValue::MinNin, 0, "5"),
    Edit("Train", "minNinTrain", feMinNinEdit, "5"),
    Edit("Train", "maxNinTrain", feMaxNinEdit, "999"),
    Edit("Train", "minPRF", feMinPRFedit, "1"),
    Edit("Train", "maxPRF", feMaxPRFedit, "2000"),
    Edit("Train", "minSPL", fetAvSPLMinEdit, "1"),
    Edit("Train", "maxSPL", fetAvSPLMaxEdit, "999"),
    Edit("Click", "minKHz", feMinKHzEdit, "0"),
    Edit("Click", "maxKHz", feMaxKHzEdit, "255"),
    Edit("Click", "minDuration", feMinDurationEdit, "0"),
    Edit("Click", "maxDuration", feMaxDurationEdit, "9999"),
    Edit("Click", "minSPL", feMinAmplitudeEdit, "0"),
    Edit("Click", "maxSPL", feMaxAmplitudeEdit, "9999"),
    Index("Export", "data group", &C::ExpWhatRadioGp, "0"),
    Index("Export", "period", &C::ExpPeriodRadioGp, "2"),
    Index("Export", "File/Results", &C::FileOrJotter, "1"),
    Index("Export", "time format", &C::ExportTimeFormatsGp, "0"),
    Index("Export", "min/Julian day", &C::DayOrMinGp, "0"),
    Flag("Export", "SelectedTime", &C::ExportSelectedTime, "0"),
    Flag("Export", "SavedTime", &C::ExportSavedTime, "0"),
    Flag("Export", "OmitHeaders", &C::OmitSpreadsheetHeaders, "1"),
    Flag("Export", "SPLasPa", &C::ReportSPLasPa, "0"),
    Flag("Export", "ExportSightingsText", &C::ExportSightingsText, "0"),
    Flag("Export", "Omit blanks", &C::DropBlanksChkBox, "0"),
    Flag("Export", "multiple files", &C::SeparateFiles, "0"),
    Flag("ExportFrom", "File1", &C::ExportFile1, "0"),
    Flag("ExportFrom", "File2", &C::ExportFile2, "1"),
    Flag("ExportFrom", "File3", &C::ExportFile3, "0"),
    Text("Encounters", "SilentGap", &C::SilentGapEdit, "10"),
    Flag("Encounters", "Graphs", &C::ShowEncGraphs, "0"),
    Text("BatchDetection", "Clicks In Noisy Hours", &C::HourNoiseThresholdEdit, "100000"),
    Box("Files", "DoNotFilterF1", fbDoNotFilterF1, "0"),
};

// Items of the Export page's radio groups.
constexpr int kExportDataTypes = 8, kExportPeriods = 6, kExportTargets = 2, kExportTimeFormats = 4,
              kExportDateUnits = 2;

// The slot whose encounter species a loaded definition names.
constexpr int kSpeciesSlot = 2;

// A linear search on both section and key, since the same key (such as "minKHz") appears in more
// than one section. A pair missing from kRows throws std::logic_error, so every name the loader
// uses must match a row exactly, including case.
const TSettingRow& Row(std::string_view section, std::string_view key) {
    for (const TSettingRow& r : kRows)
        if (section == r.Section && key == r.Key) return r;
    throw std::logic_error("export settings: no key " + std::string(key));
}

// Sets controls from the file as the user's clicks would: a handler runs when the state
// changes.
class TLoader {
public:
    // Holds only references, so the session, the interface and the parsed file must outlive the
    // loader.
    TLoader(TExportSession& s, UserInterface& ui, const TIniFile& ini)
        : s_(s), c_(s.Export), ui_(ui), ini_(ini) {}

    bool Bool(const char* section, const char* key) const {
        const TSettingRow& r = Row(section, key);
        // A missing key takes the row's default, which is true only when the default text is
        // exactly "1".
        return ini_.ReadBool(r.Section, r.Key, std::string_view(r.Default) == "1");
    }
    std::string Text(const char* section, const char* key) const {
        const TSettingRow& r = Row(section, key);
        return ini_.ReadString(r.Section, r.Key, r.Default);
    }
    long long Integer(const char* section, const char* key) const {
        const TSettingRow& r = Row(section, key);
        // The default text is parsed with std::stoll, so an integer row needs a numeric default or
        // this throws.
        return ini_.ReadInteger(r.Section, r.Key, std::stoll(r.Default));
    }
    // A radio group's index; one that names no item is taken as missing.
    int Index(const char* section, const char* key, int items) const {
        const long long v = Integer(section, key);
        // For example, a stored period of 9 with 6 items is out of range, so the period falls back
        // to its default "2", the same as a missing key.
        if (v >= 0 && v < items) return static_cast<int>(v);
        return std::stoi(Row(section, key).Default);
    }

    void SetBox(TFilterBox b, bool checked) {
        // The click handler runs only when the state actually changes, so a box that already
        // matches the file triggers nothing.
        if (s_.Filters.Box(b) != checked) FilterBoxClick(s_, ui_, b, checked);
    }
    void BoxFromFile(const char* section, const char* key) {
        const TSettingRow& r = Row(section, key);
        SetBox(static_cast<TFilterBox>(r.Item), Bool(section, key));
    }
    void EditFromFile(const char* section, const char* key) {
        const TSettingRow& r = Row(section, key);
        // Unlike the boxes, the edit handler runs every time, whether or not the text differs.
        SetFilterEditText(s_, ui_, static_cast<TFilterEdit>(r.Item), Text(section, key));
    }
    void FlagFromFile(const char* section, const char* key) {
        // Plain member-pointer assignment with no handler. The row must be a Flag row, because
        // only that kind sets the Bool pointer; Text and Index rows likewise need their own
        // pointer.
        c_.*Row(section, key).Bool = Bool(section, key);
    }
    void TextFromFile(const char* section, const char* key) {
        c_.*Row(section, key).Text = Text(section, key);
    }
    void IndexFromFile(const char* section, const char* key, int items) {
        c_.*Row(section, key).Int = Index(section, key, items);
    }

    // The filter boxes and the encounter species.
    void Filters() {
        // A band being stepped through ends first, so that its saved boxes cannot come back
        // over those of the file.
        EndBandStepping(s_, ui_);
        // Species boxes 1 to 6 are cleared and the species reset before the file's codes are
        // placed, so no species from the previous definition remains.
        for (int k = 1; k <= 6; ++k) SetBox(EncounterSpeciesBox(k), false);
        ResetEncounterSpecies(s_);

        // Boxes are applied in this sequence, which is not the table's writing order.
        // DoNotFilterF1 falls between allQ and RateQ, and each changed box runs its handler before
        // the next one is read.
        for (const char* key : {"HiQ", "ModQ", "LoQ", "?Q", "allQ"})
            BoxFromFile("TrainFilters", key);
        BoxFromFile("Files", "DoNotFilterF1");
        BoxFromFile("TrainFilters", "RateQ");
        BoxFromFile("TrainFilters", "SpQ");
        // IgnoreAll always goes through its handler, even when the box already has the stored
        // state.
        FilterBoxClick(s_, ui_, fbIgnoreFilters, Bool("AllFilters", "IgnoreAll"));

        for (const char* key : {"NBHF", "Dol", "Sonar", "Other"}) BoxFromFile("VESKAsp", key);
        for (const char* key :
             {"exclNonWUTS", "ExcludeMarked", "OnlyMarked", "ExcludeSedMins", "ExcludeSonarMins"})
            BoxFromFile("VESKA", key);

        static constexpr const char* kSpN[] = {"SpN1", "SpN2", "SpN3", "SpN4", "SpN5", "SpN6"};
        for (int k = 1; k <= 6; ++k) {
            // A code of 0 places nothing. A code outside 0 to 255 is reported on the Errors list
            // and skipped, leaving that box's species empty; for example, SpN4=300 leaves box 4
            // empty.
            const long long code = Integer("EncSpN", kSpN[k - 1]);
            if (code < 0 || code > 255) {
                s_.ErrorsMemo.Add("Export settings: " + std::string(kSpN[k - 1]) + "=" +
                                  std::to_string(code) +
                                  " is no species code (0 to 255); species box " +
                                  std::to_string(k) + " left empty");
                continue;
            }
            // Every valid nonzero code is placed in slot kSpeciesSlot, paired with its box number
            // k.
            if (code > 0) PlaceEncounterSpecies(s_, kSpeciesSlot, k, static_cast<int>(code));
        }

        static constexpr const char* kSp[] = {"SP1", "SP2", "SP3", "SP4", "SP5", "SP6"};
        for (int k = 1; k <= 6; ++k) {
            // A species box is checked only when the file checks it and its LocalSp entry now
            // holds a nonzero code. For example, SP3=1 with SpN3=0 leaves box 3 clear.
            const bool used = s_.Filters.LocalSp[static_cast<size_t>(k)].EncSpByte != 0;
            SetBox(EncounterSpeciesBox(k), used && Bool("Encsp", kSp[k - 1]));
        }
        BoxFromFile("Encsp", "SPUnclassed");
        // EncSpInUse is set directly, without a handler. The filter texts and labels are refreshed
        // once, after all the boxes are set.
        s_.Filters.EncSpInUse = Bool("Encsp in use", "Encsp in use");
        RefreshFilterTexts(s_);
        RefreshFilterLabels(s_);
    }

    // The texts of the train and click boxes.
    void Texts(TExportSettingsExtras& extras) {
        EditFromFile("Train", "minKHz");
        EditFromFile("Train", "maxKHz");
        // This value is read into extras rather than into a filter edit. It sits in the same
        // section as the minNinTrain edit, and both default to "5".
        extras.MinNinTrainEdit = Text("Train", "minNinTrainEdit");
        for (const char* key :
             {"minNinTrain", "maxNinTrain", "minPRF", "maxPRF", "minSPL", "maxSPL"})
            EditFromFile("Train", key);
        for (const char* key :
             {"minKHz", "maxKHz", "minDuration", "maxDuration", "minSPL", "maxSPL"})
            EditFromFile("Click", key);
    }

    // The Export page and the batch settings.
    void Export() {
        // Selected time, saved time, data type and period run their handlers only when they
        // change; the remaining controls are set directly.
        const bool selected = Bool("Export", "SelectedTime");
        if (selected != c_.ExportSelectedTime) ExportSelectedTimeClick(s_, selected);
        const bool saved = Bool("Export", "SavedTime");
        if (saved != c_.ExportSavedTime) ExportSavedTimeClick(s_, saved);
        // A missing key takes the row's default, and some defaults differ from the page's start-up
        // state. For example, OmitHeaders defaults to true here, File2 to true and File1 to false.
        FlagFromFile("Export", "OmitHeaders");
        FlagFromFile("Export", "SPLasPa");
        // The data type and the period are checked against their item counts, so a stored index
        // that names no item falls back to the row default before any handler runs.
        const int type = Index("Export", "data group", kExportDataTypes);
        if (type != c_.ExpWhatRadioGp) ExpWhatRadioGpClick(s_, ui_, type);
        const int period = Index("Export", "period", kExportPeriods);
        if (period != c_.ExpPeriodRadioGp) ExpPeriodRadioGpClick(s_, ui_, period);
        IndexFromFile("Export", "File/Results", kExportTargets);
        IndexFromFile("Export", "time format", kExportTimeFormats);
        IndexFromFile("Export", "min/Julian day", kExportDateUnits);
        FlagFromFile("Export", "ExportSightingsText");
        FlagFromFile("Export", "Omit blanks");
        FlagFromFile("Export", "multiple files");
        for (const char* key : {"File1", "File2", "File3"}) FlagFromFile("ExportFrom", key);
        TextFromFile("Encounters", "SilentGap");
        FlagFromFile("Encounters", "Graphs");
        TextFromFile("BatchDetection", "Clicks In Noisy Hours");
    }

private:
    TExportSession& s_;
    C& c_;
    UserInterface& ui_;
    const TIniFile& ini_;
};

} // namespace

// Writes every row into a fresh in-memory INI object in kRows order, switching on each row's kind,
// then writes that object to path in a single call whose status is returned.
TIoStatus SaveExportSettings(const TExportSession& s, const TExportSettingsExtras& extras,
                             const std::string& path) {
    const TFilters& f = s.Filters;
    TIniFile ini;
    for (const TSettingRow& r : kRows) {
        switch (r.Value) {
        case TValue::Box:
            ini.WriteBool(r.Section, r.Key, f.Box(static_cast<TFilterBox>(r.Item)));
            break;
        case TValue::Edit:
            ini.WriteString(r.Section, r.Key, f.Text(static_cast<TFilterEdit>(r.Item)));
            break;
        case TValue::ExportBool:
            ini.WriteBool(r.Section, r.Key, s.Export.*r.Bool);
            break;
        case TValue::ExportInt:
            ini.WriteInteger(r.Section, r.Key, s.Export.*r.Int);
            break;
        case TValue::ExportText:
            ini.WriteString(r.Section, r.Key, s.Export.*r.Text);
            break;
        case TValue::EncSpInUse:
            ini.WriteBool(r.Section, r.Key, f.EncSpInUse);
            break;
        case TValue::EncSpByte:
            // The codes from LocalSp entries 1 to 6 are written as SpN1 to SpN6, which loading
            // reads back and places into the same boxes.
            ini.WriteInteger(r.Section, r.Key, f.LocalSp[static_cast<size_t>(r.Item)].EncSpByte);
            break;
        case TValue::MinNin:
            ini.WriteString(r.Section, r.Key, extras.MinNinTrainEdit);
            break;
        }
    }
    return WriteIniFile(path, ini);
}

TIoStatus LoadExportSettings(TExportSession& s, UserInterface& ui, TExportSettingsExtras& extras,
                             const std::string& path) {
    TIniFile ini;
    // A read failure returns before any control changes. Once the file has been read, loading
    // always reports success, and its only errors go to the Errors list.
    if (TIoStatus st = ReadIniFile(path, ini); !st.Ok()) return st;
    LoadExportSettings(s, ui, extras, ini);
    return TIoStatus::Success();
}

void LoadExportSettings(TExportSession& s, UserInterface& ui, TExportSettingsExtras& extras,
                        const TIniFile& ini) {
    TLoader load(s, ui, ini);
    // The boxes and encounter species are in place before the texts and the Export page are
    // applied.
    load.Filters();
    load.Texts(extras);
    load.Export();
}

bool SaveExportINIbtnClick(TExportSession& s, UserInterface& ui,
                           const TExportSettingsExtras& extras) {
    const std::optional<std::string> chosen =
        ui.ChooseSaveFile(kSaveExportSettingsTitle, kSaveExportSettingsFilter, s.PCDataFolder);
    // A cancelled or empty choice shows the failure message with no path.
    if (!chosen || chosen->empty()) {
        ui.ShowTimedMessage(10'000, "Failed to create file ");
        return false;
    }
    // Whatever extension was typed, the file is saved with .zbe.
    const std::string path = ChangeFileExt(*chosen, ".zbe");
    if (const TIoStatus st = SaveExportSettings(s, extras, path); !st.Ok()) {
        ui.ShowTimedMessage(10'000, "Failed to create file " + path + "  " + st.Text);
        return false;
    }
    return true;
}

bool LoadExportINIsettingsBtnClick(TExportSession& s, UserInterface& ui,
                                   TExportSettingsExtras& extras) {
    const std::vector<std::string> chosen = ui.ChooseOpenFiles(
        kLoadExportSettingsTitle, kLoadExportSettingsFilter, false, s.PCDataFolder);
    // Only the first chosen file is loaded.
    if (chosen.empty() || chosen.front().empty()) {
        ui.ShowTimedMessage(10'000, "Settings file not found");
        return false;
    }
    if (const TIoStatus st = LoadExportSettings(s, ui, extras, chosen.front()); !st.Ok()) {
        // A file that does not exist (ENOENT) gets the same message as an empty choice; any other
        // failure shows the path and the system's text.
        ui.ShowTimedMessage(10'000, st.Code == ENOENT ? std::string("Settings file not found")
                                                      : "Failed to read settings file " +
                                                            chosen.front() + "  " + st.Text);
        return false;
    }
    return true;
}

} // namespace zebo
