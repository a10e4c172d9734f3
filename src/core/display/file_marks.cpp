// The filter page's whole-file tools: marking the trains that pass the filters, clearing the
// marks and the species-quality flags of whole files, and clearing marks over a batch.
#include "core/display/display_session.h"
#include "core/display/record_edits.h"
#include "core/display/train_edits.h"

#include "core/datafiles/zb3_format.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <functional>

namespace zebo {

namespace {

// A success result that carries the count of records the editor changed.
TEditResult Done(const TRecordEditor& ed) {
    TEditResult r;
    r.Status = TEditResult::esDone;
    r.RecordsChanged = ed.RecordsChanged();
    return r;
}

// Every record of the file in `slot` after the first, up to the end record, buffer by buffer
// through the slot's buffer; `change` changes one record of class `cls`.
TEditResult ChangeWholeFile(TDisplaySession& s, UserInterface& ui, int slot, const std::string& why,
                            const std::function<void(uint8_t* record, int cls)>& change) {
    // WriteBack is off for the whole pass and restored afterwards. The buffer position starts at
    // HeaderSize + RecBytes, so the file's first record is skipped, and NumRead and BufPosn are
    // zeroed so the first NextBuffer starts from that position.
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    const bool writeBack = s.WriteBack;
    s.WriteBack = false;
    f.BufFilePos = f.HeaderSize + f.RecBytes;
    f.NumRead = 0;
    f.BufPosn = 0;
    TRecordEditor ed(f, why);
    bool ok = ed.NextBuffer(s, ui, slot);
    int j = 0;
    // Only whole records in the buffer are handled, and a record's class is its last byte. The
    // pass ends at the first end record. When the next record would not fit, BufPosn is left at
    // the end of the handled records before the next buffer is fetched.
    while (ok && j + f.RecBytes <= f.NumRead) {
        uint8_t* r = f.FBuf.data() + j;
        const int cls = r[f.RecBytesMinus1];
        if (cls == rcEnd) break;
        change(r, cls);
        j += f.RecBytes;
        if (j + f.RecBytes > f.NumRead) {
            f.BufPosn = j;
            ok = ed.NextBuffer(s, ui, slot);
            j = 0;
        }
    }
    // The editor is flushed only when every buffer so far succeeded.
    if (ok) ok = ed.Flush();
    s.WriteBack = writeBack;
    // The reader finds its place again: the slot's buffer now holds the end of the file.
    f.InPlay = false;
    // The reader is repositioned at the screen cursor before any error is reported, so it is back
    // in place even after a failed edit.
    SeekSlot(s, ui, slot, s.ScreenCursor.Mn, s.ScreenCursor.FiveMuSec);
    if (!ok) return FailedEdit(s, ui, ed.Error());
    return Done(ed);
}

// Returns one result for each open ZB3 file in slots 1 and 2. A refused slot gets a refusal result
// and is left unchanged; a too-early version is prefixed with the slot, as in "File 2 ...".
// Messages are pumped after each changed file.
std::vector<TEditResult>
ChangeSlots1And2(TDisplaySession& s, UserInterface& ui, const std::string& why,
                 const std::function<void(uint8_t* record, int cls)>& change) {
    std::vector<TEditResult> results;
    // Slot 3 is never touched.
    for (int slot = 1; slot <= 2; ++slot) {
        const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
        if (!f.Open || f.FileType != ftZB3) continue;
        if (const std::string refusal = EditRefusal(f, ""); !refusal.empty()) {
            const std::string text = refusal == kTooEarlyVersion
                                         ? "File " + std::to_string(slot) + " " + refusal
                                         : refusal;
            results.push_back(RefuseEdit(ui, text, true));
            continue;
        }
        results.push_back(ChangeWholeFile(s, ui, slot, why, change));
        ui.ProcessMessages();
    }
    return results;
}

} // namespace

// Works only on slot 2. The screen cursor moves to the start of the range, clamped into the 32-bit
// minute field, and every slot is sought there, so the pass covers the whole range from its start.
TEditResult MarkSelectedTrainsClick(TDisplaySession& s, UserInterface& ui) {
    TFileRec& f = s.Fs[2];
    if (const std::string why = EditRefusal(f, kOnlyFile2); !why.empty()) {
        if (why == kTooEarlyVersion)
            return RefuseEdit(ui, std::string(kTooEarlyVersion) +
                                      ".\nReprocess the ZB1 file using the latest version of "
                                      "ZEBO.exe");
        return RefuseEdit(ui, why);
    }
    s.ScreenCursor = {static_cast<int32_t>(std::clamp<int64_t>(s.RangeStartMin, 0, INT32_MAX)), 0};
    SeekAllSlots(s, ui, s.RangeStartMin, 0);
    TRecordEditor ed(f, "trains passing the filters marked");
    const bool writeBack = s.WriteBack;
    s.WriteBack = false;
    bool ok = true;
    // One record at a time, so that every refill of the buffer happens here, after its changes
    // are written.
    while (f.InPlay && ok) {
        // The buffer is refilled only when the next record would not fit. The pass stops if the
        // editor fails or returns less than one whole record.
        if (f.BufPosn + f.RecBytes > f.NumRead) {
            ok = ed.NextBuffer(s, ui, 2);
            if (!ok || f.NumRead < f.RecBytes) break;
        }
        const bool delivered = DecodeRecord(s, ui, 2);
        if (!f.InPlay) break;
        // DecodeRecord has already moved BufPosn past the record, so the record starts RecBytes
        // earlier. Only records it delivered with a valid class get the mark bit.
        if (delivered && f.NRtypeN < rcFirstInvalid)
            f.FBuf[static_cast<size_t>(f.BufPosn - f.RecBytes + zb3::kWUTrisk)] |= kMarkBit;
    }
    if (ok) ok = ed.Flush();
    s.WriteBack = writeBack;
    ui.ProcessMessages();
    if (!ok) return FailedEdit(s, ui, ed.Error());
    return Done(ed);
}

std::vector<TEditResult> RemoveMarksBtnClick(TDisplaySession& s, UserInterface& ui) {
    return ChangeSlots1And2(s, ui, "all marks cleared", [](uint8_t* r, int cls) {
        // Records of class 250 or lower lose the mark bit.
        if (cls <= 250) r[zb3::kWUTrisk] &= static_cast<uint8_t>(~kMarkBit);
    });
}

std::vector<TEditResult> ClearSpClassQBtnClick(TDisplaySession& s, UserInterface& ui) {
    return ChangeSlots1And2(s, ui, "species quality set low", [](uint8_t* r, int cls) {
        // Bit value 8 of the quality byte is cleared on every record of a valid class.
        if (cls < rcFirstInvalid) r[zb3::kQuality] &= static_cast<uint8_t>(~8);
    });
}

// The files come either from a folder and all its sub-folders, matching ".ZB*", or from a
// multi-select picker. If none are chosen, a 2-second message is shown and an empty result is
// returned.
TBatchMarksResult ClearMarksFromBatchBtnClick(TDisplaySession& s, UserInterface& ui) {
    std::vector<std::string> paths;
    if (ui.Ask("Do you wish to select all files in a directory and its sub-directories?") ==
        TAnswer::Yes) {
        const auto folder = ui.ChooseFolder(
            "Select a directory: ZB3 files will be processed in it, and in its sub-directories",
            s.PCDataFolder);
        if (folder) paths = GetAllFilePathsInSubDirsFromDir(*folder, {".ZB*"});
    } else {
        paths = ui.ChooseOpenFiles("Select one or more files for removal of marks",
                                   kZeboDataFileFilter, true, s.PCDataFolder);
    }
    if (paths.empty()) {
        ui.ShowTimedMessage(2'000, "No Files selected");
        return {};
    }
    return ClearMarksFromBatch(s, ui, paths);
}

TBatchMarksResult ClearMarksFromBatch(TDisplaySession& s, UserInterface& ui,
                                      const std::vector<std::string>& paths) {
    // Each file is opened into slot 1, has its marks removed, and is closed again. A file that
    // fails to open counts as Failed. An opened file that is not ZB3 is closed without being
    // counted.
    TBatchMarksResult result;
    s.Filters.BigLblCaption = "Clearing marks from files";
    s.StopFlag = false;
    s.BatchRunning = true;
    const int count = static_cast<int>(paths.size());
    for (int n = 1; n <= count; ++n) {
        if (!OpenFileIntoSlot(s, ui, paths[static_cast<size_t>(n - 1)], 1)) {
            ++result.Failed;
        } else if (s.Fs[1].FileType == ftZB3) {
            bool ok = true;
            for (const TEditResult& r : RemoveMarksBtnClick(s, ui)) ok = ok && r.Ok();
            // A file counts as done only when every slot result is Ok; an empty list of results
            // also counts as done.
            ++(ok ? result.Files : result.Failed);
            s.Filters.BigLblCaption = "File " + std::to_string(n) + " of " + std::to_string(count);
        }
        CloseSlot(s, ui, 1);
        ui.ProcessMessages();
        if (ui.StopRequested()) s.StopFlag = true;
        // A stop request is checked after each file, and Stopped is set only when files were left
        // unprocessed; a stop after the last file still ends as a normal run.
        if (s.StopFlag && n < count) {
            result.Stopped = true;
            break;
        }
    }
    // All slots are closed and BatchRunning cleared on every path out of the loop, before the
    // labels are refreshed.
    CloseAllSlots(s, ui);
    s.BatchRunning = false;
    UpdateFileLabels(s);
    s.Filters.BigLblCaption = "completed";
    return result;
}

} // namespace zebo
