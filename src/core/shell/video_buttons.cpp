/*
 * Names the window buttons that long jobs disable and enable again, and picks the captions of the
 * open and join buttons from the slot state. Each name list is a static array handed out as a
 * span, so the returned view stays valid for the whole run and callers can loop over it without
 * copying.
 */
#include "core/shell/video_buttons.h"

#include <algorithm>

namespace zebo {

std::span<const char* const> VideoButtonNames() {
    static constexpr const char* names[] = {
        "AddMinsToStartBtn",
        "AddfileIDBtn",
        "AllBtn",
        "AppendBtn",
        "CCFBtn",
        "ChangeFileTimeBtn",
        "DeleteFileBtn",
        "ExportFromOpenFilesBtn",
        "FastForwardButton",
        "GoBackBtn",
        "GoOnBtn",
        "MinuteSummariesBtn",
        "OpenFileBtn",
        "ReCalcBtn",
        "RefreshBtn",
        "Rename1FileBtn",
        "RenameBtn",
        "ShowFgraphBtn",
        "StartBtn",
        "VerifyBtn",
        "acFBtn",
    };
    return names;
}

std::span<const char* const> BusyButtonNames() {
    static constexpr const char* names[] = {
        "OpenFileBtn",   "StartBtn", "GoOnBtn", "FastForwardButton", "RefreshBtn", "GoBackBtn",
        "ShowFgraphBtn", "acFBtn",   "CCFBtn",
    };
    return names;
}

std::string OpenBtnCaption(int openFiles) {
    static const char* const captions[] = {"Open up to 3 unrelated files", "Open up to 2 files",
                                           "Open 1 file", "Open file"};
    // Clamping keeps every count inside the four captions: 0 open files gives the first, 3 gives
    // "Open file", and -1 or 5 fall back to the first or last.
    return captions[std::clamp(openFiles, 0, 3)];
}

std::string AppendBtnCaption(bool slot1IsZB3) {
    return slot1IsZB3 ? "Join ZB3 files" : "(join ZB3 files)";
}

} // namespace zebo
