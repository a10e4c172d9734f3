/*
 * Closes file slots and keeps the shared state and the controls in step with the files still open.
 * CloseSlot ends band stepping, frees the slot's index, buffer and info lists, closes the file and
 * vacates the slot. It then recounts through CountOpenFiles and rewrites the range, seek file and
 * filter texts, and, outside a batch, the captions and labels. CloseAllSlots closes each open
 * slot, then clears every skip box and the seek file.
 */
#include "core/slots/file_slots.h"

#include "core/filters/filter_controls.h"
#include "core/shell/user_interface.h"
#include "core/shell/version.h"
#include "core/shell/video_buttons.h"
#include "core/slots/slot_state.h"

namespace zebo {

// Besides returning the count, this refreshes OpenFileCount and Slot1IsZB3, so callers rely on it
// to keep those two fields current.
int CountOpenFiles(TSlotState& s) {
    int count = 0;
    for (int n = 1; n <= kMaxSlots; ++n)
        if (s.Fs[static_cast<size_t>(n)].Open) ++count;
    s.OpenFileCount = count;
    s.Slot1IsZB3 = s.Fs[1].Open && s.Fs[1].FileType == ftZB3;
    return count;
}

void CloseSlot(TSlotState& s, UserInterface& ui, int slot) {
    if (slot < 1 || slot > kMaxSlots) return;
    EndBandStepping(s, ui);
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    TFileControls& fc = s.FileControls;
    // Swapping with an empty vector releases the memory, where clear would keep the capacity.
    std::vector<int64_t>().swap(f.MinStarts);
    std::vector<uint8_t>().swap(f.FBuf);
    for (TTextList& m : f.Meta) m.Clear();
    fc.Slot[static_cast<size_t>(slot)].DataMemo.clear();
    // Added after the lists are cleared, so Meta[0] ends with just this line.
    f.Meta[0].Add("File " + std::to_string(slot) + "  not Open");
    if (f.Infile.IsOpen()) {
        const TIoStatus io = f.Infile.Close();
        if (!io.Ok()) s.ErrorsMemo.Add("CloseFile IO error " + io.Text);
    }
    ReleaseEncounterSpecies(s, slot);
    f.MakeVacant();
    fc.ShowSpectrumChecked = false;
    fc.ShowSpectrumVisible = false;
    fc.WaveSpectrumLblVisible = false;
    // Counted after MakeVacant, so the closed slot is no longer included.
    const int count = CountOpenFiles(s);

    // The range, the seek file and the filter descriptions follow the open files even in a
    // batch; the captions and labels meant for the user are left alone while one runs.
    if (count > 0) SetFullRange(s);
    TSkipBox& skip = fc.SkipOn[static_cast<size_t>(slot)];
    skip.Checked = false;
    skip.Enabled = false;
    if (s.SeekFile == slot) s.SeekFile = 0;
    RefreshFilterTexts(s);
    if (s.BatchRunning) return;

    fc.StartSharedTimeLbl.clear();
    fc.EndSharedTimeLbl.clear();
    if (count == 0) {
        fc.WindowCaption = std::string("ZEBO.exe  ") + kZeboVersionText + "   no files Open";
        fc.FrontBarWidth = 0;
        fc.RangeLbl.clear();
        fc.ScreenStartTimeLbl.clear();
        fc.ProgressLbl.clear();
        fc.DataPosnLbl.clear();
        fc.ShowAsLbl.clear();
        fc.ClickCountLbl.clear();
    }
    fc.OpenBtnCaption = OpenBtnCaption(count);
    fc.OpenBtnEnabled = count < 3;
    fc.CloseAllFilesBtnEnabled = count > 0;
    if (count == 0) {
        fc.VideoButtonsEnabled = false; // DisableVideoButtons, then OpenFileBtn alone
        fc.OpenFileBtnEnabled = true;
    } else {
        // The window caption names the lowest-numbered slot still open.
        for (int n = 1; n <= kMaxSlots; ++n)
            if (s.Fs[static_cast<size_t>(n)].Open) {
                fc.WindowCaption = "ZEBO file  " + s.Fs[static_cast<size_t>(n)].ShortName;
                break;
            }
    }
    fc.ApplicationTitle = fc.WindowCaption; // names no file that is closed or was refused
    fc.SkipFileClickCountLbl.clear();
    UpdateFileLabels(s);
}

void CloseAllSlots(TSlotState& s, UserInterface& ui) {
    for (int n = 1; n <= kMaxSlots; ++n)
        if (s.Fs[static_cast<size_t>(n)].Open) CloseSlot(s, ui, n);
    // CloseSlot resets only the box of the slot it closes, so boxes of slots that were not open
    // are reset here too.
    TFileControls& fc = s.FileControls;
    for (int n = 1; n <= kMaxSlots; ++n) {
        fc.SkipOn[static_cast<size_t>(n)].Checked = false;
        fc.SkipOn[static_cast<size_t>(n)].Enabled = false;
    }
    s.SeekFile = 0;
    fc.FrontBarWidth = 0;
    fc.OpenBtnCaption = OpenBtnCaption(s.OpenFileCount);
}

} // namespace zebo
