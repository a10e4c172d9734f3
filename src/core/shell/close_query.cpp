/*
 * Turns the answer to the save question into what closing does.
 */
#include "core/shell/close_query.h"

namespace zebo {

TCloseStep DecideClose(std::optional<TAnswer> answer, bool jobRunning) {
    // A nullopt answer, when no question was asked, ends the same way as No.
    if (answer == TAnswer::Cancel) return TCloseStep::KeepOpen;
    if (answer == TAnswer::Yes) return TCloseStep::KeepOpenShowResults;
    return jobRunning ? TCloseStep::CloseAfterJob : TCloseStep::Close;
}

} // namespace zebo
