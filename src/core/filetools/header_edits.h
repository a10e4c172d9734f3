#pragma once

#include "core/datafiles/repair_journal.h"
#include "core/shell/binary_file.h"
#include "core/shell/minute_time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zebo {

struct TFileRec;
struct TShellState;
struct TSlotState;
class UserInterface;

// The deployment boxes of the Files page for file 1 (UTF-8, as typed).
struct THeaderTextBoxes {
    std::string Lat1Edit, Long1Edit;
    std::string Depth1Edit, WaterDepth1Edit;
    std::string Location1Edit, Notes1Edit, GMT1Edit;
};

// The deployment fields to write into one header; a field left empty is not touched.
struct THeaderTexts {
    std::optional<std::string> Lat, Long;         // 8 characters each
    std::optional<std::string> Depth, WaterDepth; // integers, 16 bits; not one writes 0
    std::optional<std::string> Location;          // 31 characters
    std::optional<std::string> Notes;             // 45 characters
    std::optional<std::string> GMT;               // 3 characters
};

// Writes the fields named in `t` into the file of `f`: texts cut to their fields and padded
// with bytes 0, depths big-endian. Errors go to ErrorsMemo ("SaveTxt IO error " for bytes
// 13..63, "SaveTxt2 IO error " for the notes and the time zone; a missing file is not listed).
// False when a write failed.
bool WriteHeaderTexts(TShellState& s, TFileRec& f, const THeaderTexts& t);

// "Save / Paste text in File 1 boxes into all open files": every box into every open file.
// The slots keep their texts until the files are opened again.
bool SaveTextBtnClick(TSlotState& s, UserInterface& ui, const THeaderTextBoxes& boxes);

// Header bytes 272..279 of the file of `f`: its saved endpoints `first` and `last`, through
// WriteHeaderBytes; the slot takes them at once. A failed write goes to ErrorsMemo after
// `prefix` (not for a file gone from under its slot).
bool WriteSavedEndpoints(TShellState& s, TFileRec& f, int64_t first, int64_t last,
                         const std::string& prefix);
// The time selection as the saved endpoints (bytes 272..279) of every open file that covers
// it; a file that does not is left as it is, with a message. False when no selection is in
// force, a file was left or a write failed.
bool SaveEndPoints(TSlotState& s, UserInterface& ui);
bool SaveEndPointsBtnClick(TSlotState& s, UserInterface& ui);

// The saved endpoints of every open file become its logged range; the slots take them at once.
bool DeleteSavedEndpointsClick(TSlotState& s, UserInterface& ui);

// Every open file and the rest of its set (the ZB1, ZB2 and ZB3 files of its base name that
// exist) starts at `startMinute`, the start time of the upload page (1 when it is 0 or less),
// keeping its length; its saved endpoints become its logged range. Asks first; the open slots
// are opened again. False when not asked, declined or a write failed.
bool ChangeFileTimeBtnClick(TSlotState& s, UserInterface& ui, int64_t startMinute);

// Moves every open file by the minutes in `minsToAddText` (negative: earlier): its logged range
// and saved endpoints. The slots are opened again. False when refused or a write failed.
bool AddMinsToStartBtnClick(TSlotState& s, UserInterface& ui, const std::string& minsToAddText);

} // namespace zebo
