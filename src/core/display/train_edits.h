#pragma once

#include "core/shell/minute_time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TDisplaySession;
class UserInterface;

// The user's corrections of ZB3 files, made in place in the click records: the pop-up menu's
// train edits and "Mark this minute", and the filter page's whole-file tools. Each command
// takes the slot and the time it works at from its caller (the window: the band and the time
// under the pointer; the command line: its arguments), writes every buffer it changed through
// the file's repair journal and reads it back. The caller redraws afterwards
// (RefreshBtnClick), which seeks every file again.

// The pop-up menu's train edits: `MarkClick` (mark, remove mark) and `declassifyClick` (the
// other six).
enum TTrainEdit {
    teMark,          // "    Mark this train"
    teUnmark,        // "       remove mark"
    teNBHF,          // "    Set species to NBHF"
    teDolphin,       // "    Set species to 'dolphin'"
    teSonar,         // "    Set species to sonar"
    teRemoveSpecies, // "       remove species class"
    teLowerQuality,  // "    Move to lower Q class"
    teTrash,         // "    send train to trash - irreversible "
};

inline constexpr const char* kEditLogHeader =
    "\tFile\ttime\tOldSpecies\tNewSpecies\tQclass\tTrain ID";
inline constexpr const char* kNotOverZB3 = "Pointer must be over a ZB3 file display area";
inline constexpr const char* kTooEarlyVersion =
    "ZB3 file version is too early to allow train marking";
inline constexpr const char* kOnlyFile2 = "This only works on File2 which must be a ZB3 file";

struct TEditResult {
    enum TStatus {
        esDone,    // written (or nothing to change); the edit line is in the Results list
        esRefused, // a message said why; the file is untouched
        esFailed,  // a write failed: Message says which records are not as intended
    };
    TStatus Status = esRefused;
    std::string Message; // the refusal or failure shown
    std::string LogLine; // the edit line added to the Results list
    int Train = 0;       // the train found (5..127), 0 when none
    TRecTime Found;      // the time of the record found
    int64_t RecordsChanged = 0;
    bool Ok() const { return Status == esDone; }
};

// The time a pointer edit works at: the time at pixel `pointerX`, moved back by four pixels
// (so that a click drawn just left of the pointer is found) but not into the minute before.
TRecTime EditPointerTime(const TDisplaySession& s, int pointerX);

// Changes the train of the first record that the reader delivers in `slot` at or after `t`,
// from that record to the end of its minute. `slot` is the file band under the pointer, 0 for
// none. With `expectedTrain` (5..127) the edit is refused when the record found belongs to
// another train.
TEditResult MarkClick(TDisplaySession& s, UserInterface& ui, int slot, const TRecTime& t,
                      TTrainEdit edit, int expectedTrain = 0);
TEditResult declassifyClick(TDisplaySession& s, UserInterface& ui, int slot, const TRecTime& t,
                            TTrainEdit edit, int expectedTrain = 0);

// "Mark this minute": marks every click of `minute` in slot 2 that passes the filters.
TEditResult Markthisminute1Click(TDisplaySession& s, UserInterface& ui, int64_t minute);

// "Mark current selection of trains": marks every click of slot 2 that passes the filters
// within the range in use.
TEditResult MarkSelectedTrainsClick(TDisplaySession& s, UserInterface& ui);

// "Clear all marks" and "Set all species classification quality to low", over the ZB3 files of
// slots 1 and 2 (slot 3 is never touched). One result per file worked on or refused.
std::vector<TEditResult> RemoveMarksBtnClick(TDisplaySession& s, UserInterface& ui);
std::vector<TEditResult> ClearSpClassQBtnClick(TDisplaySession& s, UserInterface& ui);

// "clear marks": asks for the files (a folder and its sub-folders, or chosen files) and clears
// the marks of each ZB3 file among them; ClearMarksFromBatch does it for the paths given.
struct TBatchMarksResult {
    int Files = 0;  // ZB3 files whose marks were cleared
    int Failed = 0; // files refused or not completely written
    bool Stopped = false;
};
TBatchMarksResult ClearMarksFromBatchBtnClick(TDisplaySession& s, UserInterface& ui);
TBatchMarksResult ClearMarksFromBatch(TDisplaySession& s, UserInterface& ui,
                                      const std::vector<std::string>& paths);

} // namespace zebo
