/*
 * Turns the open and close commands of the file controls into slot operations. Each chosen path is
 * classified by its extension: KLAV and card files are refused with a message naming where they
 * are read, while Zebo and unknown files go to OpenFileIntoSlot. OpenChosenFiles puts files into
 * the lowest free slots, first closing File1 when every slot is taken. OpenFileSet closes all
 * slots and opens the .ZB1 and .ZB3 that share the chosen name, and sets the ZB3 to be skipped on.
 * The close commands forward to CloseSlot and CloseAllSlots.
 */
#include "core/slots/file_slots.h"

#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

namespace zebo {

namespace {

enum class TChosenKind { ZeboFile, KlavFile, CardFile, Other };

// Only the start of the upper-cased extension is compared for KLAV and Zebo files, so ".kv2"
// counts as KLAV and ".zb3" as Zebo. ".DEK" must match in full.
TChosenKind KindOf(const std::string& path) {
    const std::string ext = AsciiUpper(ExtractFileExt(path));
    if (ext.rfind(".KV", 0) == 0) return TChosenKind::KlavFile;
    if (ext == ".DEK") return TChosenKind::CardFile;
    if (ext.rfind(".ZB", 0) == 0) return TChosenKind::ZeboFile;
    return TChosenKind::Other;
}

// Card and KLAV files belong to other pages; true when `path` is one (and says so).
bool IsForeignFile(UserInterface& ui, TChosenKind kind) {
    if (kind == TChosenKind::KlavFile) {
        ui.ShowTimedMessage(5000, "This is a KLAV file that can be read using KLAV.exe");
        return true;
    }
    if (kind == TChosenKind::CardFile) {
        ui.ShowTimedMessage(
            5000, "This is an SDcard file that can be read using from the 'Get Zebo data' page");
        return true;
    }
    return false;
}

// The file of a set with extension `ext` (".ZB1"): the upper-case name, or the lower-case one
// where only that exists (file systems that tell case apart).
std::string PartnerFile(const std::string& chosen, const std::string& ext) {
    // When neither spelling exists, the upper-case name is returned, so the caller's FileExists
    // test fails and its message shows that name.
    const std::string upper = ChangeFileExt(chosen, ext);
    if (FileExists(upper)) return upper;
    const std::string lower = ChangeFileExt(chosen, AsciiLower(ext));
    return FileExists(lower) ? lower : upper;
}

} // namespace

bool OpenBtnClick(TSlotState& s, UserInterface& ui) {
    const std::vector<std::string> paths = ui.ChooseOpenFiles(
        "Open Zebo data file", kZeboDataFileFilter, true, s.FileControls.OpenDialogFileName);
    if (paths.empty()) return false;
    return OpenChosenFiles(s, ui, paths);
}

bool OpenChosenFiles(TSlotState& s, UserInterface& ui, const std::vector<std::string>& paths) {
    // Closing File1 when all kMaxSlots are open frees a slot, so at least the first chosen path
    // can be opened.
    if (CountOpenFiles(s) == kMaxSlots) {
        ui.ShowTimedMessage(10'000, "No slot free for another file.  Closing File1");
        CloseSlot(s, ui, 1);
    }
    bool allOpened = true;
    for (const std::string& path : paths) {
        // Paths beyond the free slots are passed over without a message, and the result keeps its
        // value so far.
        if (CountOpenFiles(s) >= kMaxSlots) break;
        int slot = 1;
        while (s.Fs[static_cast<size_t>(slot)].Open) ++slot;
        const TChosenKind kind = KindOf(path);
        // A KLAV or card file ends the whole command with false, even when earlier paths in the
        // list were already opened.
        if (IsForeignFile(ui, kind)) return false;
        if (kind == TChosenKind::Other)
            ui.ShowTimedMessage(5000, "This may not be Zebo file, but let's see what happens");
        // A file that fails to open makes the result false, but the remaining paths are still
        // tried.
        if (!OpenFileIntoSlot(s, ui, path, slot)) allOpened = false;
    }
    return allOpened;
}

bool OpenFileSetBtnClick(TSlotState& s, UserInterface& ui) {
    if (s.ArrayViewActive) {
        ui.ShowMessage("Cancel the array view first");
        return false;
    }
    s.StopFlag = false;
    CloseAllSlots(s, ui);
    const std::vector<std::string> paths = ui.ChooseOpenFiles(
        "Open Zebo data file pair", kZeboDataFileFilter, false, s.FileControls.OpenDialogFileName);
    if (paths.empty()) {
        ui.ShowTimedMessage(2000, "No file selected            ");
        return false;
    }
    return OpenFileSet(s, ui, paths.front());
}

bool OpenFileSet(TSlotState& s, UserInterface& ui, const std::string& chosenPath) {
    if (s.ArrayViewActive) {
        ui.ShowMessage("Cancel the array view first");
        return false;
    }
    CloseAllSlots(s, ui);
    const TChosenKind kind = KindOf(chosenPath);
    if (IsForeignFile(ui, kind)) return false;
    if (kind != TChosenKind::ZeboFile) {
        ui.ShowTimedMessage(5000, "This is not a Zebo data file");
        return false;
    }
    // The question is asked only outside a batch run, and any answer but Yes drops the time
    // selection so the whole duration of the open files shows.
    if (s.SelectionInForce && !s.BatchRunning &&
        ui.Ask("Do you wish to continue with the present time selection?\r\nNO will show the "
               "whole duration of open files") != TAnswer::Yes) {
        s.SelectionInForce = false;
        UpdateRangeLabels(s);
    }

    bool ok = true;
    bool zb1Opened = false;
    // The ZB1 always goes into slot 1. The ZB3 takes slot 2 when the ZB1 opened, and slot 1
    // otherwise.
    const std::string zb1 = PartnerFile(chosenPath, ".ZB1");
    if (FileExists(zb1)) {
        zb1Opened = OpenFileIntoSlot(s, ui, zb1, 1);
        ok = zb1Opened;
    } else {
        ui.ShowTimedMessage(3000, zb1 + " not found.");
    }
    const std::string zb3 = PartnerFile(chosenPath, ".ZB3");
    if (FileExists(zb3)) {
        const int slot = zb1Opened ? 2 : 1;
        if (OpenFileIntoSlot(s, ui, zb3, slot)) {
            // The slot that now holds the ZB3 gets its skip box checked and captioned, becomes the
            // seek file, and sets the minimum number to show to "2".
            TSkipBox& box = s.FileControls.SkipOn[static_cast<size_t>(slot)];
            box.Checked = true;
            box.Caption = "Skip on " + s.Fs[static_cast<size_t>(slot)].ShortName;
            s.SeekFile = slot;
            s.FileControls.MinNToShowEditText = std::string(1, '2');
        } else {
            ok = false;
        }
    } else if (s.Fs[1].Open) {
        ui.ShowTimedMessage(5000, ".ZB3 file not found. You can create it by processing the .ZB1 "
                                  "file via the Trains page");
    }
    // True only when every attempted open succeeded and at least one file is open. If neither file
    // of the set is found, the result is false after the not-found message.
    return ok && s.OpenFileCount > 0;
}

void CloseAllFilesBtnClick(TSlotState& s, UserInterface& ui) {
    CloseAllSlots(s, ui);
}

void CloseOneFileClick(TSlotState& s, UserInterface& ui, int slot) {
    CloseSlot(s, ui, slot);
    // The redraw counter is raised so that the display drops the closed slot's data.
    ++s.Filters.RedrawRequests;
}

} // namespace zebo
