#pragma once

#include "core/export/export_controls.h"
#include "core/shell/text_list.h"

#include <array>
#include <string>

namespace zebo {

// The encounter classifiers by their list items: the name (the item's text up to its first
// ":") and the description shown in `EncounterClassifierList`.
inline constexpr const char* kZazada = "ZAZADA";
inline constexpr const char* kVov1 = "Vov1";
const std::array<std::string, 2>& EncounterClassifierItems();
// "ZAZADA" or "Vov1" for an item's text; empty for none.
std::string ClassifierNameOfItem(const std::string& itemText);

// The classifier's part of the program state: what the run shows and collects. The controls
// that choose what it does (`EncounterClassifierList`, `EncShowScoring`,
// `ShowClassifierGraphs`, `Impose8cycLimit`) sit on the Trains page with the detector's and are
// passed in as `TClassifierOptions`.
struct TEncounterState {
    // The scoring list: one line of features per encounter, put on the clipboard at the end.
    TTextList ScoringList;
    // Text the window puts on the clipboard, and how many times it was asked to.
    std::string ClipboardText;
    int ClipboardRequests = 0;

    // Labels the run changes.
    std::string BigLbl;
    bool BigLblRed = false;
    std::string ApplicationTitle;
    std::string FormCaption;
    std::string ProgressLbl;
    bool NavigationEnabled = true;
    bool PageControlHidden = false;
    int TrainsPageRequests = 0;
    bool Running = false;

    // The encounter export: its button's caption, which of the report lists and their buttons
    // are shown, and the folder of the last batch's first ZB3 file, where the joined tables go.
    std::string ExportEncountersBtnCaption = "Encounter details";
    bool ReportMemo1Shown = false; // with CopyReport1Btn
    bool ReportMemo2Shown = false; // with CopyReport2Btn
    bool CopyZB3AndZB1ReportBtnShown = false;
    std::string EncounterExportFolder;
};

struct TEncounterSession : TExportSession {
    TEncounterState Encounters;
};

} // namespace zebo
