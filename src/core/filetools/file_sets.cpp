#include "core/filetools/file_sets.h"

#include "core/datafiles/file_format.h"
#include "core/datafiles/file_rec.h"
#include "core/datafiles/minute_map_file.h"
#include "core/datafiles/repair_journal.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/slot_state.h"

#include <array>
#include <cerrno>

namespace zebo {

namespace {

constexpr std::array<TFileType, 3> kSetTypes = {ftZB1, ftZB2, ftZB3};

const char* DataExt(TFileType t) {
    return t == ftZB1 ? ".ZB1" : t == ftZB2 ? ".ZB2" : ".ZB3";
}

std::string BaseName(const std::string& path) {
    return ChangeFileExt(path, "");
}

// The first open slot, 0 when none is.
int FirstOpenSlot(const TSlotState& s) {
    for (int n = 1; n <= kMaxSlots; ++n)
        if (s.Fs[static_cast<size_t>(n)].Open) return n;
    return 0;
}

// The base name of a name chosen in the save dialog: without a data file's extension.
std::string ChosenBase(const std::string& chosen) {
    const TFileType t = FileTypeFromPath(chosen);
    return t == ftUnknown ? chosen : BaseName(chosen);
}

// Moves what goes with a data file that has moved: its minute map and its repair journal, when
// they exist. A map or journal that cannot follow is harmless (maps are made again).
void MoveCompanions(const std::string& oldData, const std::string& newData, TFileType type) {
    const std::string oldMap = MapFileName(oldData, type);
    if (FileExists(oldMap)) MoveFileNoReplace(oldMap, MapFileName(newData, type));
    const std::string oldJournal = RepairJournalPath(oldData);
    if (FileExists(oldJournal)) MoveFileNoReplace(oldJournal, RepairJournalPath(newData));
}

} // namespace

std::optional<std::string> PlaceNameProblem(const std::string& place) {
    static const std::string kForbidden = "/\\:*?\"<>|";
    for (char c : place) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || kForbidden.find(c) != std::string::npos) {
            const std::string shown =
                u < 32 || u == 127 ? "a control character" : "\"" + std::string(1, c) + "\"";
            return "The place name cannot hold " + shown + " in a file name. \r\nNo change made";
        }
    }
    return std::nullopt;
}

std::optional<std::string> ZeboNameTail(const std::string& baseName) {
    for (size_t n = 13; n <= 20 && n <= baseName.size(); ++n) {
        const std::string tail = baseName.substr(baseName.size() - n);
        if (tail.rfind("Zebo", 0) == 0) return tail;
    }
    return std::nullopt;
}

TIoStatus MoveFileNoReplace(const std::string& from, const std::string& to) {
    if (FileExists(to)) return TIoStatus::FromErrno(EEXIST);
    return RenameFile(from, to);
}

bool RenameBtnClick(TSlotState& s, UserInterface& ui, const TRenameBoxes& boxes) {
    // 1. The set: the file of the first open slot.
    const int first = FirstOpenSlot(s);
    if (first == 0) {
        ui.ShowTimedMessage(10'000, "No files renamed");
        return false;
    }
    const std::string setBase = BaseName(s.Fs[static_cast<size_t>(first)].Name);
    const std::string slot1Name = s.Fs[1].Open ? s.Fs[1].Name : "";

    // 2. The new name: from the upload page's boxes, or chosen.
    std::string newBase;
    if (s.Fs[1].Open &&
        ui.Ask("Do you wish to rename the open file set using the location and upload date "
               "values on the ReadSD page?") == TAnswer::Yes) {
        const std::optional<std::string> tail = ZeboNameTail(BaseName(ExtractFileName(slot1Name)));
        if (!tail) {
            ui.ShowTimedMessage(10'000, "Cannot change name correctly. Please do this yourself");
            return false;
        }
        // The place becomes part of a path: it may name no folder and hold nothing a file name
        // cannot.
        if (const auto problem = PlaceNameProblem(boxes.PlaceEdit)) {
            ui.ShowTimedMessage(10'000, *problem);
            return false;
        }
        const std::string folder = ExtractFileDir(slot1Name);
        newBase = (folder.empty() ? "" : folder + "/") + boxes.PlaceEdit + " " +
                  boxes.UploadYrEdit + " " + boxes.UploadMonthEdit + " " + boxes.UploadDayEdit +
                  " " + *tail;
        if (ui.Ask("The file name will be  " + newBase + " OK?") != TAnswer::Yes) {
            ui.ShowTimedMessage(2'000, "No change made");
            return false;
        }
    } else {
        const std::string shown = ExtractFileName(s.Fs[static_cast<size_t>(first)].Name);
        const std::optional<std::string> chosen =
            ui.ChooseSaveFile("Save " + shown + " as ..", kZeboDataFileFilter, setBase);
        if (!chosen || chosen->empty()) {
            ui.ShowTimedMessage(10'000, "No files renamed");
            return false;
        }
        newBase = ChosenBase(*chosen);
    }

    // 3. Each file of the set, then its map; the map follows only a data file that moved.
    CloseAllSlots(s, ui);
    bool ok = true;
    for (TFileType type : kSetTypes) {
        const std::string ext = DataExt(type);
        const std::string oldPath = setBase + ext;
        const std::string newPath = newBase + ext;
        if (!FileExists(oldPath)) continue;
        if (MoveFileNoReplace(oldPath, newPath).Ok()) {
            ui.ShowTimedMessage(2'000, "Saved as " + newPath);
            MoveCompanions(oldPath, newPath, type);
        } else {
            ui.ShowTimedMessage(10'000, "FAILED to rename " + ext + ". \r\nNo change made");
            ok = false;
        }
    }
    return ok;
}

bool Rename1FileBtnClick(TSlotState& s, UserInterface& ui, int slot) {
    if (slot < 1 || slot > kMaxSlots) slot = 1;
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open) {
        ui.ShowTimedMessage(10'000, "No files renamed");
        return false;
    }
    const std::string oldPath = f.Name;
    const TFileType type = f.FileType;
    const std::optional<std::string> chosen = ui.ChooseSaveFile(
        "Save " + ExtractFileName(oldPath) + " as ..", kZeboDataFileFilter, oldPath);
    if (!chosen || chosen->empty()) {
        ui.ShowTimedMessage(10'000, "No files renamed");
        return false;
    }
    // The file keeps its type: its extension is what tells the type.
    const std::string newPath = ChosenBase(*chosen) + DataExt(type);
    CloseSlot(s, ui, slot);
    if (!FileExists(oldPath) || !MoveFileNoReplace(oldPath, newPath).Ok()) {
        ui.ShowTimedMessage(10'000, "FAILED to rename file. \r\nNo change made");
        return false;
    }
    ui.ShowTimedMessage(2'000, "Saved as " + newPath);
    // The map of the file's own type goes with it.
    MoveCompanions(oldPath, newPath, type);
    return true;
}

bool DeleteFileBtnClick(TSlotState& s, UserInterface& ui) {
    const int first = FirstOpenSlot(s);
    if (first == 0) {
        ui.ShowTimedMessage(10'000, "No files Open");
        return false;
    }
    const std::string name = s.Fs[static_cast<size_t>(first)].Name;
    if (ui.Ask("Are you SURE you wish to permanently delete all files in the set '" + name + "'" +
               "\r\nThey will NOT be in the Recycle Bin") != TAnswer::Yes) {
        ui.ShowTimedMessage(10'000, "No files deleted");
        return false;
    }
    CloseAllSlots(s, ui);
    const std::string base = BaseName(name);
    bool ok = true;
    for (TFileType type : kSetTypes) {
        const std::string data = base + DataExt(type);
        // The journal of repairs goes too: it could only be applied to the deleted file.
        for (const std::string& path : {data, MapFileName(data, type), RepairJournalPath(data)}) {
            const TIoStatus io = DeleteFile(path);
            if (!io.Ok()) {
                ok = false;
                s.ErrorsMemo.Add("Delete IO error " + io.Text + " (" + ExtractFileName(path) + ")");
            }
        }
    }
    if (!ok) ui.ShowTimedMessage(10'000, "Some files of the set could not be deleted");
    return ok;
}

} // namespace zebo
