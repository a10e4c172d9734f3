#pragma once

#include "core/shell/user_interface.h"

#include <optional>

namespace zebo {

inline constexpr const char* kSaveResultsQuestion = "Do you wish to save the 'Results'?";

enum class TCloseStep {
    Close,               // close now
    KeepOpen,            // the user cancelled
    KeepOpenShowResults, // the user wants to save the Results first
    CloseAfterJob,       // stop the running job and close once it has returned
};

// Whether closing asks kSaveResultsQuestion (Yes, No, Cancel; Yes by default).
inline bool CloseAsksToSave(bool resultsUnsaved) {
    return resultsUnsaved;
}

// The outcome of a close request, given the answer to the question when it was asked. A job
// that runs inside the message pump still uses the slots' buffers, so closing waits for it.
TCloseStep DecideClose(std::optional<TAnswer> answer, bool jobRunning);

} // namespace zebo
