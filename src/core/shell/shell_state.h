#pragma once

#include "core/shell/registered_gains.h"
#include "core/shell/text_helpers.h"
#include "core/shell/text_list.h"

#include <array>
#include <cstdint>
#include <string>

namespace zebo {

inline constexpr int kHeaderBufSize = 720;

// The program state every subsystem may read: the shared flags, the number format, the
// registered gains, the Results and error lists, the dialogs' start folders and the header
// buffer. Each layer above adds its own part (TFilterState, TSlotState, TDisplaySession); the
// Session at the top is all of them.
struct TShellState {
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
    void InsertFirstResult(std::string line);
    void ClearResults();
    const TTextList& DataMemo() const { return dataMemo_; }
    TTextList& DataMemoList() { return dataMemo_; }
    bool ResultsUnsaved = false;
    // The column header of the edit log is in the Results list, so that a run of edits shares
    // one header line; clearing the list clears it.
    bool EditHeaderWritten = false;
    // The "'   in front of dates" box: times put into the Results list start with an
    // apostrophe, so that a spreadsheet keeps them as text.
    bool ForceDateTimeToString = false;

    TTextList ErrorsMemo;

    // The two report lists of the Trains page: the train detector's diagnostic listings and the
    // encounter tables. Their line counts are the counters shown beside them.
    TTextList ReportMemo1;
    TTextList ReportMemo2;

    // File path given on the command line, for the open dialog.
    std::string CommandLinePath;

    // Where the card and data file dialogs start.
    std::string SDCardFolder;
    std::string PCDataFolder;

    // The header buffer shared by the file operations. Clear it before each use.
    std::array<uint8_t, kHeaderBufSize> HeaderBuf{};
    void ClearHeaderBuf() { HeaderBuf.fill(0); }

private:
    TTextList dataMemo_;
};

} // namespace zebo
