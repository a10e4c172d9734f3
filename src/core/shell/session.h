#pragma once

#include "registered_gains.h"
#include "text_helpers.h"
#include "text_list.h"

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

    TFormatSettings Format;
    TRegisteredGains RegisteredGains;

    // The Results list; adding to it marks the results unsaved.
    void AddResult(std::string line);
    void ClearResults();
    const TTextList& DataMemo() const { return dataMemo_; }
    TTextList& DataMemoList() { return dataMemo_; }
    bool ResultsUnsaved = false;

    TTextList ErrorsMemo;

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

private:
    TTextList dataMemo_;
};

} // namespace zebo
