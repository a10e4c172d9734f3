/*
 * Routes changes to the Results list so that ResultsUnsaved follows them; clearing the list also
 * resets the edit-log header mark.
 */
#include "core/shell/shell_state.h"

namespace zebo {

void TShellState::AddResult(std::string line) {
    dataMemo_.Add(std::move(line));
    ResultsUnsaved = true;
}

void TShellState::InsertFirstResult(std::string line) {
    dataMemo_.InsertFirst(std::move(line));
    ResultsUnsaved = true;
}

void TShellState::ClearResults() {
    dataMemo_.Clear();
    ResultsUnsaved = false;
    EditHeaderWritten = false;
}

} // namespace zebo
