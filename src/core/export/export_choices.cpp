/*
 * Keeps the Export page's period group consistent with its data type and keeps the two
 * time-selection flags from both being on. DataTypeChosen corrects the period silently.
 * PeriodChosen tells the user before moving the period to days. The constants are radio-group
 * indices.
 */
#include "core/export/export_choices.h"

#include "core/shell/user_interface.h"

namespace zebo {

namespace {
constexpr int kDP10M = 1, kDPH = 2;
constexpr int kOneMinute = 0, kHours = 2, kDays = 4;
} // namespace

void DataTypeChosen(TExportControls& c) {
    c.SeparateFilesEnabled = true;
    c.ExpPeriodRadioGpEnabled = true;
    if (c.ExpWhatRadioGp == kDP10M && c.ExpPeriodRadioGp <= kOneMinute) c.ExpPeriodRadioGp = kDays;
    // DPH is moved to days even when hours was already chosen, whereas PeriodChosen accepts hours
    // or longer for DPH.
    if (c.ExpWhatRadioGp == kDPH) c.ExpPeriodRadioGp = kDays;
}

void PeriodChosen(TExportControls& c, UserInterface& ui) {
    if (c.ExpWhatRadioGp == kDP10M && c.ExpPeriodRadioGp <= kOneMinute) {
        ui.ShowMessage("Time period changed to enable export of Detection Postive Ten Minutes");
        c.ExpPeriodRadioGp = kDays;
    } else if (c.ExpWhatRadioGp == kDPH && c.ExpPeriodRadioGp < kHours) {
        ui.ShowMessage("Time period changed to enable export of Detection Postive Hours");
        c.ExpPeriodRadioGp = kDays;
    }
}

void SelectedTimeChosen(TExportControls& c, bool checked) {
    c.ExportSelectedTime = checked;
    if (checked) c.ExportSavedTime = false;
}

void SavedTimeChosen(TExportControls& c, bool checked) {
    c.ExportSavedTime = checked;
    if (checked) c.ExportSelectedTime = false;
}

} // namespace zebo
