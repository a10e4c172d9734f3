#pragma once

#include "core/shell/binary_file.h"

#include <string>

namespace zebo {

// The set-up files of a simulated card, as the card formatter leaves them: SETUP.DEK holds the
// settings the logger logged with (the settings block of DATA0.DEK's header, the logger's
// number and the card's size); a second-model card (`zeboW`) also has "ZeboWS_settings.DEK"
// with that model's default settings, and its DATA0.DEK carries the second model's mark.
// Call it once DATA0.DEK and the card's other DATA files are written. Refuses a folder that
// holds set-up files already.
TIoStatus WriteSimulatedSetupFiles(const std::string& folder, int zeboNumber, bool zeboW);

} // namespace zebo
