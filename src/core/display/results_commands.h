#pragma once

#include <string>

namespace zebo {

struct TShellState;
struct TDisplaySession;
class TDisplayHost;
class UserInterface;

// The commands that write into the Results list (DataMemo) or take it away.

inline constexpr const char* kSaveResultsTitle = "Save RESULTS text to file";
// "Text files|*.txt*|All files|*.*" in the file dialog's own form, the first filter selected.
inline constexpr const char* kSaveResultsFilter = "Text files (*.txt*);;All files (*.*)";

// "Put time into results memo" (Ctrl+T): the time at pointerX, with an apostrophe in front
// when `apostrophe` ("'   in front of dates"), and two tabs, as a line.
void PutTimeIntoJotterClick(TDisplaySession& s, int pointerX, bool apostrophe);
// "Put file name into results memo": the short name of the file whose band holds pointerY
// (strictly); nothing is added when none does. In administrator mode slot 1's full name goes
// to the clipboard first. The results count as unsaved either way.
void PasteFileNameClick(TDisplaySession& s, TDisplayHost& host, int pointerY);
// "Clear all".
void ClearJotterBtnClick(TShellState& s);
// "Copy to Clipboard" and, with `cut`, "Cut to Clipboard": the whole list on the clipboard;
// the list counts as saved.
void CopyDataMemoBtnClick(TShellState& s, TDisplayHost& host, bool cut);

enum class TSaveResults { Cancelled, Saved, Failed };
// "Save as text file": the list, a line each (CR LF), under the name chosen. The file is
// written under a temporary name and renamed, so an old file of that name is replaced whole
// or not at all. A cancelled dialog does nothing; a file that cannot be written is reported
// ("Failed to create file " + name, 30 s) and the list stays unsaved; a saved list is no
// longer unsaved.
TSaveResults SaveResultsAsFileBtnClick(TShellState& s, UserInterface& ui);

} // namespace zebo
