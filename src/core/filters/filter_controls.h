#pragma once

#include "core/filters/filter_set.h"

#include <string>

namespace zebo {

struct TFilterState;
class UserInterface;

// The handlers of the filter controls. The window passes each change the user makes; a
// handler updates the integer copies, may change other controls, and rebuilds the
// descriptions. Writes the program makes itself (band stepping, restoring saved filters) go
// through WriteFilterEdit and never run the user's change logic, so they cannot end band
// stepping.

// Start-up: every box's value from its initial text, no encounter species, no band stepping,
// no minute click limit, and the descriptions.
void StartUpFilters(TFilterState& s);

// The user changed the text of a box: store it and run the box's change handler.
void SetFilterEditText(TFilterState& s, UserInterface& ui, TFilterEdit e, std::string text);
// The change handler of a box, for the text it holds.
void FilterEditChange(TFilterState& s, UserInterface& ui, TFilterEdit e);
// Double-click: the initial text ("no filter").
void FilterEditDblClick(TFilterState& s, UserInterface& ui, TFilterEdit e);
// A write by the program: the text and its value, without the user's change logic.
void WriteFilterEdit(TFilterState& s, TFilterEdit e, std::string text);

// The user ticked or cleared a box.
void FilterBoxClick(TFilterState& s, UserInterface& ui, TFilterBox b, bool checked);
// F3 and F4.
void ToggleAllQClass(TFilterState& s, UserInterface& ui);
void ToggleIgnoreFilters(TFilterState& s, UserInterface& ui);
// Leaves encounter-species filtering: the seven encounter species boxes and AllQClass unchecked.
void CancelEncSpUse(TFilterState& s);
// Clicking MarkedTrainLbl toggles ExcludeMarked.
void MarkedTrainLblClick(TFilterState& s, UserInterface& ui);
// Clicking VirtualClickLimitLbl steps the minute click limit 0, 1024, 4096, 65536, 0.
void VirtualClickLimitLblClick(TFilterState& s, UserInterface& ui);

// ClickFilterText, TrainFilterText and NoTrainsSelected.
void RefreshFilterTexts(TFilterState& s);
// BigLbl, the descriptions and the export page's filter labels; nothing while a long job or
// a screen drawing runs.
void RefreshFilterLabels(TFilterState& s);

void SnapshotFilters(TFilterState& s);
void RestoreFilters(TFilterState& s, UserInterface& ui);
// Ends band stepping (restoring the saved filters) when it is in force and files are open.
void EndBandStepping(TFilterState& s, UserInterface& ui);
// Ctrl+F: the next band of FrequencyBands.
void StepThroughFreqFilters(TFilterState& s, UserInterface& ui);

// The encounter species table LocalSp.
void ResetEncounterSpecies(TFilterState& s);
void RegisterEncounterSpecies(TFilterState& s, UserInterface& ui, int slot, int code);
// Entry k (1..6) takes `code` as a species of `slot`, relabelled as a registration does; for
// saved settings, whose boxes belong to fixed entries. False, and nothing changes, when the
// entry is taken or another entry holds the code.
bool PlaceEncounterSpecies(TFilterState& s, int slot, int k, int code);
// A closed slot no longer uses any species.
void ReleaseEncounterSpecies(TFilterState& s, int slot);

} // namespace zebo
