#pragma once

#include "core/export/export_controls.h"
#include "core/shell/binary_file.h"
#include "core/shell/ini_file.h"

#include <string>

namespace zebo {

class UserInterface;

// Controls of the export definition that belong to a layer above the exports: the train
// detector's minimum train length (MinNinTrainEdit, on the Trains page). The caller lends
// their texts for saving and takes them back after loading, running their change handlers.
struct TExportSettingsExtras {
    std::string MinNinTrainEdit = "5";
};

// The export definition file ".zbe": the filters, the Export page's choices and a few batch
// settings, in a Windows-style INI file. Every key is written, in the file's fixed order, from
// the controls' current states; LocalSp entry 6 is written too (SpN6, which older readers
// skip), so that Sp6Box comes back with its species.
TIoStatus SaveExportSettings(const TExportSession& s, const TExportSettingsExtras& extras,
                             const std::string& path);

// Loads a ".zbe" file as the user's clicks would set each control, in the file's loading
// order, running each control's handler when its state changes. A missing key takes its
// default. An encounter species box whose entry ends up free stays unchecked (files without
// SpN6), since a checked free entry would let through the trains of no encounter species. A
// species code outside 0..255 leaves its entry free and is reported in the Errors list.
TIoStatus LoadExportSettings(TExportSession& s, UserInterface& ui, TExportSettingsExtras& extras,
                             const std::string& path);
// The same from a file already read.
void LoadExportSettings(TExportSession& s, UserInterface& ui, TExportSettingsExtras& extras,
                        const TIniFile& ini);

// The Export page's two buttons "Save current export settings" and "Load export settings".
// True when a file was written or loaded.
bool SaveExportINIbtnClick(TExportSession& s, UserInterface& ui,
                           const TExportSettingsExtras& extras);
bool LoadExportINIsettingsBtnClick(TExportSession& s, UserInterface& ui,
                                   TExportSettingsExtras& extras);

inline constexpr const char* kSaveExportSettingsTitle =
    "Save current export settings as an  *.zbe file ";
inline constexpr const char* kSaveExportSettingsFilter = "Export settings files (*.zbe)";
inline constexpr const char* kLoadExportSettingsTitle = "Open Zebo export settings file   *.zbe";
inline constexpr const char* kLoadExportSettingsFilter =
    "Zebo Export settings files (*.zbe);;all files (*)";

} // namespace zebo
