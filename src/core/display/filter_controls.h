#pragma once

#include "filter_set.h"

#include <string>

namespace zebo {

class Session;
class UserInterface;

// The handlers of the filter controls. The window passes each change the user makes; a
// handler updates the integer copies, may change other controls, and rebuilds the
// descriptions. Writes the program makes itself (band stepping, restoring saved filters) go
// through WriteFilterEdit and never run the user's change logic, so they cannot end band
// stepping.

// Start-up: every box's value from its initial text, no encounter species, no band stepping,
// no minute click limit, and the descriptions.
void StartUpFilters(Session& s);

// The user changed the text of a box: store it and run the box's change handler.
void SetFilterEditText(Session& s, UserInterface& ui, TFilterEdit e, std::string text);
// The change handler of a box, for the text it holds.
void FilterEditChange(Session& s, UserInterface& ui, TFilterEdit e);
// Double-click: the initial text ("no filter").
void FilterEditDblClick(Session& s, UserInterface& ui, TFilterEdit e);
// A write by the program: the text and its value, without the user's change logic.
void WriteFilterEdit(Session& s, TFilterEdit e, std::string text);

// The user ticked or cleared a box.
void FilterBoxClick(Session& s, UserInterface& ui, TFilterBox b, bool checked);
// F3 and F4.
void ToggleAllQClass(Session& s, UserInterface& ui);
void ToggleIgnoreFilters(Session& s, UserInterface& ui);
// Clicking MarkedTrainLbl toggles ExcludeMarked.
void MarkedTrainLblClick(Session& s, UserInterface& ui);
// Clicking VirtualClickLimitLbl steps the minute click limit 0, 1024, 4096, 65536, 0.
void VirtualClickLimitLblClick(Session& s, UserInterface& ui);

// ClickFilterText, TrainFilterText and NoTrainsSelected.
void RefreshFilterTexts(Session& s);
// BigLbl, the descriptions and the export page's filter labels; nothing while a long job or
// a screen drawing runs.
void RefreshFilterLabels(Session& s);

void SnapshotFilters(Session& s);
void RestoreFilters(Session& s, UserInterface& ui);
// Ends band stepping (restoring the saved filters) when it is in force and files are open.
void EndBandStepping(Session& s, UserInterface& ui);
// Ctrl+F: the next band of FrequencyBands.
void StepThroughFreqFilters(Session& s, UserInterface& ui);

// The encounter species table LocalSp.
void ResetEncounterSpecies(Session& s);
void RegisterEncounterSpecies(Session& s, UserInterface& ui, int slot, int code);
// A closed slot no longer uses any species.
void ReleaseEncounterSpecies(Session& s, int slot);

} // namespace zebo
