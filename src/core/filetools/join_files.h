#pragma once

#include <string>
#include <vector>

namespace zebo {

struct TDisplaySession;
class UserInterface;

struct TJoinResult {
    bool Ok = false;                   // the joined file was written
    std::vector<std::string> Appended; // the files whose records were appended
    std::vector<std::string> Skipped;  // not appended: not opened, other record length, itself
    bool Stopped = false;
    std::string Why;    // why nothing was written
    std::string Backup; // the window's join: slot 1's file as it was before
};

// Writes `outPath` (under a temporary name, renamed when complete): the header and records of
// `firstPath`, then the records of each of `others` in the given order, each up to its end
// marker, and one end marker. The appended minutes follow the first file's last minute
// directly; the header's click count, last logged minute and logging minutes cover them all.
TJoinResult JoinZB3Files(TDisplaySession& s, UserInterface& ui, const std::string& firstPath,
                         const std::vector<std::string>& others, const std::string& outPath);

// "Join ZB3 files": appends the chosen ZB3 files, in alphabetical order, to slot 1's file. The
// joined file replaces slot 1's file only when complete; the file as it was is kept beside it
// as JoinBackupName, from which the user can take it back.
TJoinResult AppendBtnClick(TDisplaySession& s, UserInterface& ui);
std::string JoinBackupName(const std::string& path);

} // namespace zebo
