#pragma once

#include "core/filetools/copy_tools.h"

#include <string>
#include <vector>

namespace zebo {

// The neighbours of a file in a numbered series ("... file07.ZB1"): the number between the
// last "file" in the name and the extension, one down (when above 1) or one up (when at most
// 98), written with the same number of digits. The name when such a file exists, else empty.
std::string GetPreviousFileName(const std::string& path);
std::string GetNextFileName(const std::string& path);

struct TCropRunResult {
    int Done = 0;
    int Failed = 0; // not opened, not covering the span, or not copied
    bool Stopped = false;
    std::vector<std::string> Made;
};

// "Crop sync": copies of the chosen ZB3 files cut to slot 1's logged span.
TCropRunResult SameTimeSpanCopiesBtnClick(TDisplaySession& s, UserInterface& ui,
                                          TCopyToolControls& c);

// "Auto crop": for each chosen ZB1 file either a copy without the minutes before the logger
// settled and after it was lifted (crop mode), or whole-day endpoints stored in the file
// (whole-day mode); a line for each file in the Results list.
TCropRunResult AutoCropBtnClick(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c);
// The same for a list of files already chosen; `cropMode` false: whole-day mode.
TCropRunResult AutoCropFiles(TDisplaySession& s, UserInterface& ui, TCopyToolControls& c,
                             const std::vector<std::string>& paths, bool cropMode);

} // namespace zebo
