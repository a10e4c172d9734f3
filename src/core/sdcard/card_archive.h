#pragma once

#include "core/shell/user_interface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zebo {

class TUploadControls;
struct TShellState;

inline constexpr const char* kArchiveLogName = "Zebo archive.txt";

struct TArchiveOptions {
    // The register of verified archives; empty keeps none.
    std::string RegisterPath;
    // Days since 1899-12-30 of today, for the folder's name; the PC's clock when below 0.
    int64_t Today = -1;
    // The date-time text of the log lines; the PC's clock when empty.
    std::function<std::string()> NowText;
    // BigLbl's text as the copy goes on.
    std::function<void(const std::string&)> Status;
    // Called once the archive folder is made: the window shows the Results page, where the
    // log lines go.
    std::function<void()> ShowResultsPage;
};

struct TArchiveResult {
    bool Completed = false; // every file copied and verified
    std::string Folder;     // the archive folder made for the card
    std::vector<std::string> Copied;
    std::string Failure; // what failed, in words for the user
};

// The name of a card's archive folder: "Zebo" + number + "  " + (days since 1899-12-30 of
// today, mod 1440) + 1900.
std::string ArchiveFolderName(int zebo, int64_t today);

// Copies SETUP.DEK (its first 512 bytes) and every DATA file of the card of `data0Path` into a
// new folder in `archiveFolder` (a suffix " (2)", " (3)", ... when the name is taken: no
// archive is written into another's folder). Each copy is written under a temporary name,
// compared byte for byte with the card, and only then renamed, logged and counted. Log lines
// are added to archiveFolder/"Zebo archive.txt" (made when missing) and handed to `onLog`.
// The card is only read. A card whose copies all verified goes into the register.
TArchiveResult ArchiveCardFiles(const std::string& data0Path, const std::string& archiveFolder,
                                int zebo, UserInterface& ui, const TArchiveOptions& options,
                                const std::function<void(const std::string&)>& onLog);

// "Archive SD card": asks for "Zebo archive.txt" in the archive folder and for DATA0.DEK on the
// card, confirms the Zebo number (asking for it when wrong), then archives; log lines go to
// the Results list, the progress to BigLbl.
TArchiveResult ArchiveSD(TUploadControls& page, TShellState& shell, UserInterface& ui,
                         const TArchiveOptions& options);
inline TArchiveResult ArchiveSDBtnClick(TUploadControls& page, TShellState& shell,
                                        UserInterface& ui, const TArchiveOptions& options) {
    return ArchiveSD(page, shell, ui, options);
}

} // namespace zebo
