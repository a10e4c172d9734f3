/*
 * Routes changes to the Results list so that ResultsUnsaved follows them.
 */
#include "session.h"

namespace zebo {

void Session::AddResult(std::string line) {
    dataMemo_.Add(std::move(line));
    ResultsUnsaved = true;
}

void Session::ClearResults() {
    dataMemo_.Clear();
    ResultsUnsaved = false;
}

} // namespace zebo
