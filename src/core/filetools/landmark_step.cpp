// The display's step from one marked landmark sequence to the next.
#include "core/filetools/landmarks.h"

#include "core/display/display_context.h"
#include "core/display/display_session.h"
#include "core/display/navigation.h"
#include "core/display/screen_model.h"
#include "core/display/screen_time.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"

namespace zebo {

namespace {

bool OpenZB3(const TDisplaySession& s, int n) {
    const TFileRec& f = s.Fs[static_cast<size_t>(n)];
    return f.Open && f.FileType == ftZB3;
}

// The seek file when none is set: the first open ZB3 file, else the first open file of slots 2
// and 3 when slot 1 is empty, else slot 1.
int ChooseSkipFile(TDisplaySession& s) {
    for (int n = 1; n <= 3; ++n)
        if (OpenZB3(s, n)) return n;
    if (!s.Fs[1].Open)
        for (int n = 2; n <= 3; ++n)
            if (s.Fs[static_cast<size_t>(n)].Open) return n;
    return 1;
}

} // namespace

void GoTonextLandmarksequnce1Click(TDisplayContext& c) {
    TDisplaySession& s = c.s;
    TDisplayState& d = c.d();
    if (s.SeekFile == 0) SkipOnClick(s, ChooseSkipFile(s), true);
    const int slot = s.SeekFile;
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    const bool low = !d.Screen.Zoom.High();
    // At a low resolution the search starts from the file's start; at a high one after the
    // first minute of the screen shown, so that a second step moves on.
    const int64_t after =
        low || !d.Screen.ScreenShown ? f.FirstLoggedMin - 1 : int64_t{d.Screen.ScreenFrom.Mn};
    const TNextLandmark n = FindNextLandmarkSequence(s, c.ui, slot, after);
    switch (n.Kind) {
    case TNextLandmark::NotMarked:
    case TNextLandmark::NoneInFile:
        c.ui.ShowMessage(n.Message);
        return;
    case TNextLandmark::NoMore:
        c.ui.ShowMessage(n.Message);
        StartBtnClick(c, TStartSender::StartBtn);
        return;
    case TNextLandmark::Found:
        break;
    }
    if (low) TimeDisplayLblAllClick(c, td100Ms);
    // The cursor is the end of the screen: the screen drawn starts with the run's minute.
    s.ScreenCursor = AddTicks(TRecTime{static_cast<int32_t>(n.Minute), 0}, ScreenSpanTicks(d));
    RefreshBtnClick(c, false);
}

} // namespace zebo
