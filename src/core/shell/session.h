#pragma once

#include "registered_gains.h"
#include "text_helpers.h"
#include "text_list.h"

#include "../datafiles/file_controls.h"
#include "../datafiles/file_rec.h"
#include "../display/display_state.h"
#include "../display/filter_set.h"
#include "../encounters/species_names.h"

#include <array>
#include <cstdint>
#include <string>

namespace zebo {

inline constexpr int kHeaderBufSize = 720;

// The program's state for its whole life: what the main window owns. The window binds its
// controls to it; core jobs take it by reference. Later subsystems add their parts here.
class Session {
public:
    // Shared flags.
    bool AdminMode = false;
    bool StopFlag = false;
    bool PlayFlag = false;
    bool BatchRunning = false;
    bool Mapping = false;
    bool WriteBack = false;
    bool ErrorsAsMessages = false; // the "report errors" box
    // The window sees keys before its controls do; long jobs turn this off while they run.
    bool KeyPreview = true;

    TFormatSettings Format;
    TRegisteredGains RegisteredGains;

    // The Results list; adding to it marks the results unsaved.
    void AddResult(std::string line);
    void ClearResults();
    const TTextList& DataMemo() const { return dataMemo_; }
    TTextList& DataMemoList() { return dataMemo_; }
    bool ResultsUnsaved = false;

    TTextList ErrorsMemo;

    // The two report lists of the Trains page: the train detector's diagnostic listings and the
    // encounter tables. Their line counts are the counters shown beside them.
    TTextList ReportMemo1;
    TTextList ReportMemo2;

    // File path given on the command line, for the open dialog.
    std::string CommandLinePath;

    // The number of occupied file slots (0..3) and whether slot 1 holds a ZB3 file, kept by
    // the code that opens and closes slots; the window's button captions follow them.
    int OpenFileCount = 0;
    bool Slot1IsZB3 = false;

    // Where the card and data file dialogs start.
    std::string SDCardFolder;
    std::string PCDataFolder;

    // The header buffer shared by the file operations. Clear it before each use.
    std::array<uint8_t, kHeaderBufSize> HeaderBuf{};
    void ClearHeaderBuf() { HeaderBuf.fill(0); }

    // The file slots Fs[1..3] (Fs[0] is never used) and what the window shows of them.
    std::array<TFileRec, kMaxSlots + 1> Fs;
    TFileControls FileControls;
    int SeekFile = 0;  // the seek-file slot, 0 = none
    int MetaGroup = 0; // the file information list shown for each slot (0..4)
    bool ArrayViewActive = false;
    bool TreatAsCorrupted = false; // "use default cycle": ignore the logged switch range
    bool RefreshMapFiles = false;  // "refresh maps"

    // The process range; the screen model owns it (set by SetFullRange and selections).
    int64_t RangeStartMin = 0;
    int64_t RangeEndMin = 0;
    bool SelectionInForce = false;
    TRecTime ScreenCursor;
    // The display's count of clicks read out of time order; the reader counts them and a seek
    // sets it to -1.
    int DisplayTimeErrors = 0;
    int64_t ScreenStartFallbackMin = 0; // where a screen starts when nothing else says

    // The filter set, the accepted-click counts of the minute being read, the species names
    // in use and the encounter classifiers named by the open files ("/" between them).
    TFilters Filters;
    TMinuteClickCounts ClickCounts;
    TSpeciesNames SpeciesNames;
    std::string EncounterClassifiersInUse;

    // The display: resolution, screen times, geometry and file bands, axes, history.
    TDisplayState Display;

private:
    TTextList dataMemo_;
};

} // namespace zebo
