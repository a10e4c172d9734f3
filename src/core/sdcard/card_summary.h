#pragma once

#include "core/shell/registered_gains.h"
#include "core/shell/text_list.h"
#include "core/shell/user_interface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zebo {

class TUploadControls;
struct TShellState;

// The logging summary of a DATA0 header block (512 bytes), line by line as the list shows it:
// the Zebo number, the minutes, the clicks, the click limit, the settings in the logger's
// layout and the gain check. `slotName`, when given, is the short name + "    (" + slot + ")"
// put first. The closing line of "~" is 27 long, as the list keeps it.
std::vector<std::string> LoggingSummaryLines(const uint8_t* header, const TRegisteredGains& gains,
                                             const std::optional<std::string>& slotName = {});

// Adds the summary to `list`.
void LoggingSummary(const uint8_t* header, TTextList& list, const TRegisteredGains& gains,
                    const std::optional<std::string>& slotName = {});

// "Show summary from DATA0.DEK ": asks for a DATA0.DEK and puts its summary into SDMemo; read
// errors go to ErrorsMemo. True when a summary was shown.
bool ShowSummaryBtnClick(TUploadControls& page, TShellState& shell, UserInterface& ui);

} // namespace zebo
