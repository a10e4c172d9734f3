#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TSlotState;
class UserInterface;

// Opening and closing the file slots Fs[1..3]. Opening reads and checks the header, fills the
// slot and its file information lists (Meta), and updates the controls of TFileControls;
// every refusal shows its message, leaves the slot vacant and changes no file.

// Opens `path` into `slot` (1..3), closing the slot first when it is open. True when the
// file is open.
bool OpenFileIntoSlot(TSlotState& s, UserInterface& ui, const std::string& path, int slot);

// Closes one slot: frees its buffers, closes the file and makes the slot vacant. I/O errors
// are logged and the slot is made vacant anyway.
void CloseSlot(TSlotState& s, UserInterface& ui, int slot);
void CloseAllSlots(TSlotState& s, UserInterface& ui);

// Counts the open slots into Session::OpenFileCount (and notes whether slot 1 holds a ZB3
// file); returns the count.
int CountOpenFiles(TSlotState& s);

// The labels of the three slots, the range labels and the OpenBtn caption.
void UpdateFileLabels(TSlotState& s);
void UpdateRangeLabels(TSlotState& s);

// The radio group MetaGroup: each open slot's data list shows Meta[group].
void MetaGroupClick(TSlotState& s, int group);

// The process range becomes the union of the open files and each open file's analysis period
// its logged extent; then the layer above does its part (TSlotState::AfterFullRange: the
// display keeps its "go to" point inside the range and lays itself out again).
void SetFullRange(TSlotState& s);

// "1.5 KB", "2 MB", "389 bytes": the size with at most two decimals.
std::string SizeText(int64_t bytes, char decimalSeparator = '.');

// The open commands. OpenBtnClick and OpenFileSetBtnClick ask for the files, then run
// OpenChosenFiles / OpenFileSet; each returns false when a chosen file was not opened.
bool OpenBtnClick(TSlotState& s, UserInterface& ui);
bool OpenChosenFiles(TSlotState& s, UserInterface& ui, const std::vector<std::string>& paths);
bool OpenFileSetBtnClick(TSlotState& s, UserInterface& ui);
// Opens the ZB1 file (slot 1) and the ZB3 file (slot 2, or slot 1 without a ZB1 file) named
// like `chosenPath`, after closing all slots.
bool OpenFileSet(TSlotState& s, UserInterface& ui, const std::string& chosenPath);
void CloseAllFilesBtnClick(TSlotState& s, UserInterface& ui);
// "Close this File": the slot whose display row holds the pointer; the display is redrawn.
void CloseOneFileClick(TSlotState& s, UserInterface& ui, int slot);

// The seek boxes SkipOn1..SkipOn3, one of which may be checked: checking one makes its slot
// the seek file (and asks for at least two clicks a screen), clearing it leaves none.
void SkipOnClick(TSlotState& s, int slot, bool checked);

inline constexpr const char* kZeboDataFileFilter = "Zebo data files (*.ZB1 *.ZB2 *.ZB3)";

} // namespace zebo
