/*
 * Carries out the Results-list commands. Each one takes the session or shell state and the host or
 * user interface it needs, then adds to or clears the list through AddResult and ClearResults.
 * Each command, except Clear all and a cancelled or failed save, sets ResultsUnsaved to record
 * whether the list differs from what was last copied or saved.
 */
#include "core/display/results_commands.h"

#include "core/display/display_context.h"
#include "core/display/display_session.h"
#include "core/display/screen_model.h"
#include "core/display/time_text.h"

#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"

namespace zebo {

void PutTimeIntoJotterClick(TDisplaySession& s, int pointerX, bool apostrophe) {
    // PixelToTime holds pointerX inside the display, so a click beside it still gives the screen's
    // first or last time.
    s.AddResult(FullTimeText(PixelToTime(s, pointerX), apostrophe) + "\t\t");
}

void PasteFileNameClick(TDisplaySession& s, TDisplayHost& host, int pointerY) {
    // The clipboard copy is made whatever band the pointer is over, and before the name is added.
    if (s.AdminMode && s.Fs[1].Open) host.CopyToClipboard(s.Fs[1].Name);
    const int slot = s.Display.Geometry.SlotAtY(pointerY);
    // SlotAtY gives 0 when no band holds pointerY, and slot 0 is never added.
    if (slot != 0 && s.Fs[static_cast<size_t>(slot)].Open)
        s.AddResult(s.Fs[static_cast<size_t>(slot)].ShortName);
    s.ResultsUnsaved = true;
}

void ClearJotterBtnClick(TShellState& s) {
    s.ClearResults();
}

void CopyDataMemoBtnClick(TShellState& s, TDisplayHost& host, bool cut) {
    host.CopyToClipboard(s.DataMemo().Text());
    if (cut) s.ClearResults();
    s.ResultsUnsaved = false;
}

TSaveResults SaveResultsAsFileBtnClick(TShellState& s, UserInterface& ui) {
    const std::optional<std::string> chosen =
        ui.ChooseSaveFile(kSaveResultsTitle, kSaveResultsFilter, s.PCDataFolder);
    if (!chosen || chosen->empty()) return TSaveResults::Cancelled;
    std::string text;
    // Each line, the last one included, ends with CR LF. An empty list gives an empty file.
    for (const std::string& line : s.DataMemo().Lines()) text += line + "\r\n";
    // On a failed write ResultsUnsaved is left as it was.
    if (const TIoStatus st = WriteWholeFile(*chosen, text); !st.Ok()) {
        ui.ShowTimedMessage(30'000, "Failed to create file " + *chosen + "  " + st.Text);
        return TSaveResults::Failed;
    }
    s.ResultsUnsaved = false;
    return TSaveResults::Saved;
}

} // namespace zebo
