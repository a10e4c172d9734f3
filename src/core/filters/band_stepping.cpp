/*
 * Band stepping lets Ctrl+F cycle the click kHz filter through the six FrequencyBands while the
 * user's own settings wait in SavedFilters. StepThroughFreqFilters takes the snapshot on its first
 * call, clears IgnoreFilters and writes each band's limits through WriteFilterEdit, so its own
 * writes never end the stepping. The user-change handlers call EndBandStepping, which restores the
 * snapshot. Only the fields of tFilterSet travel this way, so boxes such as RateQHiBox or
 * OnlyMarked and the slope, bandwidth and weak filter values are neither saved nor restored.
 */
#include "core/filters/filter_controls.h"

#include "core/filters/filter_state.h"

namespace zebo {

void SnapshotFilters(TFilterState& s) {
    const TFilters& f = s.Filters;
    tFilterSet& t = s.Filters.SavedFilters;
    t.qHiBox = f.Box(fbqHiBox);
    t.QLoBox = f.Box(fbQLoBox);
    t.NBHFchk = f.Box(fbNBHFchk);
    t.ExcludeMarked = f.Box(fbExcludeMarked);
    t.DoubtfulBox = f.Box(fbDoubtfulBox);
    t.VdoubtfulBox = f.Box(fbVdoubtfulBox);
    t.DolType = f.Box(fbDolType);
    t.EncSpInUse = f.EncSpInUse;
    t.UnclassedBox = f.Box(fbUnclassedBox);
    t.SonarBox = f.Box(fbSonarBox);
    // Ignore is kept because StepThroughFreqFilters clears IgnoreFilters; restoring brings the
    // user's choice back.
    t.Ignore = f.Box(fbIgnoreFilters);
    t.Q3 = f.Box(fbAllQClass);
    t.MinKHz = f.MinKHz;
    t.MaxKHz = f.MaxKHz;
    t.MinNcyc = f.MinNcyc;
    t.MaxNcyc = f.MaxNcyc;
    t.MinAmplitude = f.MinAmplitude;
    t.MaxAmplitude = f.MaxAmplitude;
    t.MinTrainKHZ = f.MinTrainKHZ;
    t.MaxTrainKHZ = f.MaxTrainKHZ;
    t.MinNin = f.MinNin;
    t.MaxNin = f.MaxNin;
    t.MinPRF = f.MinPRF;
    t.MaxPRF = f.MaxPRF;
    t.tMinAvSPL = f.tMinAvSPL;
    t.tMaxAvSPL = f.tMaxAvSPL;
    t.UsePascals = f.Box(fbShowSPLasPa);
}

void RestoreFilters(TFilterState& s, UserInterface& ui) {
    TFilters& f = s.Filters;
    const tFilterSet t = f.SavedFilters;
    // Ticks are written straight into Checked, not through FilterBoxClick, so a user click's side
    // effects do not run here: ending band stepping, clearing encounter boxes and setting
    // AllQClass.
    auto set = [&](TFilterBox b, bool v) { f.Checked[static_cast<size_t>(b)] = v; };
    set(fbqHiBox, t.qHiBox);
    set(fbQLoBox, t.QLoBox);
    set(fbNBHFchk, t.NBHFchk);
    set(fbExcludeMarked, t.ExcludeMarked);
    set(fbDoubtfulBox, t.DoubtfulBox);
    set(fbVdoubtfulBox, t.VdoubtfulBox);
    set(fbDolType, t.DolType);
    set(fbUnclassedBox, t.UnclassedBox);
    set(fbSonarBox, t.SonarBox);
    set(fbAllQClass, t.Q3);
    set(fbShowSPLasPa, t.UsePascals);
    // The flag that ClickValuesPass reads is kept apart from the box, so both must be restored.
    f.UsePascals = t.UsePascals;
    const std::pair<TFilterEdit, int32_t> values[] = {{feMinKHzEdit, t.MinKHz},
                                                      {feMaxKHzEdit, t.MaxKHz},
                                                      {feMinDurationEdit, t.MinNcyc},
                                                      {feMaxDurationEdit, t.MaxNcyc},
                                                      {feMinAmplitudeEdit, t.MinAmplitude},
                                                      {feMaxAmplitudeEdit, t.MaxAmplitude},
                                                      {feMinTrainKHZedit, t.MinTrainKHZ},
                                                      {feMaxTrainKHZedit, t.MaxTrainKHZ},
                                                      {feMinNinEdit, t.MinNin},
                                                      {feMaxNinEdit, t.MaxNin},
                                                      {feMinPRFedit, t.MinPRF},
                                                      {feMaxPRFedit, t.MaxPRF},
                                                      {fetAvSPLMinEdit, t.tMinAvSPL},
                                                      {fetAvSPLMaxEdit, t.tMaxAvSPL}};
    // Each number goes back as text and is parsed again into its integer copy; for example, a
    // saved MinKHz of 0 becomes "0" and then MinKHz 0.
    for (const auto& [edit, value] : values) WriteFilterEdit(s, edit, std::to_string(value));
    f.EncSpInUse = t.EncSpInUse;
    // IgnoreFilters goes through its handler only when it differs; that handler only sets the box
    // and refreshes labels, so it cannot re-enter EndBandStepping.
    if (f.Box(fbIgnoreFilters) != t.Ignore) FilterBoxClick(s, ui, fbIgnoreFilters, t.Ignore);
    RefreshFilterTexts(s);
    RefreshFilterLabels(s);
}

void EndBandStepping(TFilterState& s, UserInterface& ui) {
    TFilters& f = s.Filters;
    // The edit and box handlers call this on every change, so the usual case returns here without
    // touching the settings.
    if (s.OpenFileCount == 0 || !f.FilterBandStepping) return;
    f.FilterBandStepping = false; // first, so that restoring cannot come back here
    f.BandStep = 0;
    RestoreFilters(s, ui);
    if (f.HighResolution) ++f.RedrawRequests;
}

void StepThroughFreqFilters(TFilterState& s, UserInterface& /*ui*/) {
    TFilters& f = s.Filters;
    if (!f.FilterBandStepping) {
        SnapshotFilters(s);
        f.FilterBandStepping = true;
        f.BandStep = 0;
    }
    f.Checked[fbIgnoreFilters] = false;
    // BandStep cycles 1..6: from 0 it becomes 0 % 6 + 1 = 1, from 3 it becomes 4, and from 6 it
    // becomes 6 % 6 + 1 = 1 again.
    f.BandStep = f.BandStep % static_cast<int>(FrequencyBands.size()) + 1;
    const TKHzBand band = FrequencyBands[static_cast<size_t>(f.BandStep - 1)];
    // Written by the program: these writes do not end the stepping they belong to.
    WriteFilterEdit(s, feMinKHzEdit, std::to_string(band.Low));
    WriteFilterEdit(s, feMaxKHzEdit, std::to_string(band.High));
    ++f.RedrawRequests;
    // For band 2 the caption reads the Y quantity name, then "    40-60kHz   Ctrl F for next band,
    // Esc or Stop exits".
    f.BigLblCaption = f.YQuantityName + "    " + std::to_string(band.Low) + "-" +
                      std::to_string(band.High) + "kHz   Ctrl F for next band, Esc or Stop exits";
}

} // namespace zebo
