#pragma once

#include "core/export/export_controls.h"

namespace zebo {

class UserInterface;

// What the Export page's own controls do to each other when the user (or a loaded settings
// file) sets them. The data export brings its handlers of the data type and period groups with
// it; until then these keep the period consistent with the data type.

// A data type was chosen: DP10M needs periods of 10 minutes or more (else days), DPH days.
void DataTypeChosen(TExportControls& c);
// A period was chosen that the data type cannot export: the user is told, the period becomes
// days.
void PeriodChosen(TExportControls& c, UserInterface& ui);
// "use current time selection" and "use end times saved in each file " exclude each other.
void SelectedTimeChosen(TExportControls& c, bool checked);
void SavedTimeChosen(TExportControls& c, bool checked);

// Items of the radio groups.
inline constexpr int kExportDataTypes = 8;
inline constexpr int kExportPeriods = 6;
inline constexpr int kExportTargets = 2;
inline constexpr int kExportTimeFormats = 4;
inline constexpr int kExportDateUnits = 2;

} // namespace zebo
