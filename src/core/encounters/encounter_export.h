#pragma once

#include "core/encounters/encounter_controls.h"
#include "core/encounters/encounter_spectrum.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zebo {

class UserInterface;

// The encounter export: a ZB3 file and the ZB1 file it was made from are cut into encounters
// by the silent gap, and each encounter is described twice: from the train clicks of the ZB3
// file (the ".T" table, ReportMemo1) and from the filtered ZB1 clicks of the same minutes (the
// ".A" table, ReportMemo2), one line per encounter in the same order under one header each.

// One encounter: the minute of its first click and of its last classified click.
struct TEnc {
    int32_t Smin = 0;
    int32_t Emin = 0;
};

struct TEncounterExportOptions {
    // Draws a spectrum as it is found (`zb1Side`: the ".A" spectrum) and pauses; called only
    // while `ShowEncGraphs` is checked. None: nothing is drawn.
    std::function<void(bool zb1Side, int encN, const TSpectralPeaks&)> ShowGraph;
};

// The headers of the two tables.
std::string EncounterHeaderT();
std::string EncounterHeaderA();
// Fields on every line of each table.
inline constexpr int kEncounterFieldsT = 27;
inline constexpr int kEncounterFieldsA = 24;

// The silent gap in minutes from `SilentGapEdit`; an empty box gets "10" back, and text that
// is not a whole number of minutes counts as 10.
int SilentGapEditChange(TExportSession& s);

// What became of one file of a batch.
struct TEncounterPairResult {
    std::string Path;      // as given
    bool Exported = false; // both passes ran
    int Encounters = 0;    // lines added to each table
    std::string Problem;   // why it was not exported
};

struct TEncounterExportRun {
    std::vector<TEncounterPairResult> Pairs;
    bool Cancelled = false; // no file chosen
    bool Stopped = false;   // STOP between files ended the batch
    int Failed() const;
};

// One file pair: the ZB1 file in slot 1, the ZB3 file in slot 2. Adds a line per encounter to
// each report list (whose headers the batch writes). False, with the 5-second message, when
// the slots do not hold a ZB1 and a ZB3 file. Leaves `UnclassedBox` unchecked and
// `ScreenCursor` at the first encounter; the batch puts the user's settings back.
bool RunEncounterExport(TEncounterSession& s, UserInterface& ui, const TEncounterExportOptions& o,
                        int* encounters = nullptr);

// The batch over ZB1 or ZB3 paths, each taken with its partner of the same base name: clears
// both report lists and writes their headers, exports each pair, and restores every setting
// it changed (filters, resolution, the busy flag) on every way out.
TEncounterExportRun RunEncounterExportBatch(TEncounterSession& s, UserInterface& ui,
                                            const TEncounterExportOptions& o,
                                            const std::vector<std::string>& paths);

// `ExportEncountersBtn` "Encounter details": asks for a folder or ZB1 files, then the batch.
TEncounterExportRun ExportEncountersBtnClick(TEncounterSession& s, UserInterface& ui,
                                             const TEncounterExportOptions& o);

// The two tables side by side: line i of ReportMemo1, a tab, line i of ReportMemo2, for every
// line of ReportMemo1. A missing ".A" line is a line of empty fields (the header's names when
// the header itself is missing), so that every line has the same number of fields.
std::vector<std::string> JoinedEncounterLines(const TShellState& s);

// The joined file's name.
inline constexpr const char* kJoinedEncounterFile = "ZB3ZB1Export.dat";

// `CopyReport1Btn` and `CopyReport2Btn`: the list's text to the clipboard, the list cleared;
// outside administrator mode the list and its button are hidden.
void CopyReport1BtnClick(TEncounterSession& s);
void CopyReport2BtnClick(TEncounterSession& s);

// `CopyZB3AndZB1ReportBtn`: writes the joined tables to "ZB3ZB1Export.dat" beside the first
// ZB3 file of the last batch, then clears and hides both lists. An existing file is replaced
// only when the user says so. The path written, or empty (nothing changed).
std::string CopyZB3AndZB1ReportBtnClick(TEncounterSession& s, UserInterface& ui);

// Writes `lines` as the text file `path` under a temporary name, renamed when complete. An
// existing file is replaced only with `replace`. Empty, or why nothing was written.
std::string WriteEncounterTable(const std::string& path, const std::vector<std::string>& lines,
                                bool replace);

} // namespace zebo
