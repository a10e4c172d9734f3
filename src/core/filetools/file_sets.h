#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zebo {

struct TSlotState;
class UserInterface;

// A file set: a ZB1 file with its ZB2 and ZB3 files and their minute maps, all of one base name
// (the path without its extension).

// The upload page's boxes that name a renamed set.
struct TRenameBoxes {
    std::string PlaceEdit;
    std::string UploadYrEdit, UploadMonthEdit, UploadDayEdit;
};

// Why `place` cannot be part of a file name (a path separator, a character no file name holds);
// nothing when it can.
std::optional<std::string> PlaceNameProblem(const std::string& place);

// The tail of a set's base name that begins with "Zebo": of its last 13 to 20 characters, the
// shortest that does; nothing when none does.
std::optional<std::string> ZeboNameTail(const std::string& baseName);

// Moves a file; fails when the target exists.
struct TIoStatus;
TIoStatus MoveFileNoReplace(const std::string& from, const std::string& to);

// "Rename file set": renames or moves the set of the first open slot, to the name made of the
// place and upload date boxes and the set's "Zebo" tail, or to a name chosen in the save dialog.
// All slots are closed. False when nothing was renamed or a file failed.
bool RenameBtnClick(TSlotState& s, UserInterface& ui, const TRenameBoxes& boxes);

// "Rename 1 file": renames or moves the file of `slot` (the one whose display row the pointer
// was last in) and its minute map. False when nothing was renamed.
bool Rename1FileBtnClick(TSlotState& s, UserInterface& ui, int slot);

// "Delete file set": deletes every data and map file of the first open slot's base name, after
// asking. False when declined or a file could not be deleted.
bool DeleteFileBtnClick(TSlotState& s, UserInterface& ui);

} // namespace zebo
