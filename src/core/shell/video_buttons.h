#pragma once

#include <span>
#include <string>

namespace zebo {

// The buttons that would start another job or move the display; a long job disables them.
std::span<const char* const> VideoButtonNames();
// Enabled with the video buttons, but never disabled with them.
inline constexpr const char* kExportClickDetailsBtn = "ExportClickDetailsBtn";

// The navigation buttons that the busy state disables.
std::span<const char* const> BusyButtonNames();

// Caption of `OpenBtn` for 0..3 open files (counts outside are clamped).
std::string OpenBtnCaption(int openFiles);
// Caption of `AppendBtn` once the buttons are enabled again.
std::string AppendBtnCaption(bool slot1IsZB3);

} // namespace zebo
