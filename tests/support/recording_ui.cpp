/*
 * Records every message and question a test's code sends to the UserInterface, and answers each
 * question or dialog from the front of its own queue. Shown messages go both to their own list and
 * to Shown. An empty queue gives the cancelling answer: No, no files or no path.
 */
#include "recording_ui.h"

#include <algorithm>

namespace zebo::test {

bool TRecordingUi::WasShown(const std::string& text) const {
    return std::find(Shown.begin(), Shown.end(), text) != Shown.end();
}

bool TRecordingUi::ShownContaining(const std::string& part) const {
    return std::any_of(Shown.begin(), Shown.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

// The question is recorded even when no answer is queued; the buttons and the default answer are
// ignored.
TAnswer TRecordingUi::Ask(const std::string& text, TAskButtons, TAnswer) {
    Questions.push_back(text);
    if (Answers.empty()) return TAnswer::No;
    const TAnswer a = Answers.front();
    Answers.pop_front();
    return a;
}

void TRecordingUi::ShowTimedMessage(int ms, const std::string& text) {
    Timed.push_back({ms, text});
    Shown.push_back(text);
}

void TRecordingUi::ShowMessage(const std::string& text) {
    Messages.push_back(text);
    Shown.push_back(text);
}

// Never supplies any text, the same result as a cancelled prompt.
std::optional<std::string> TRecordingUi::AskText(const std::string&, const std::string&) {
    return std::nullopt;
}

// Title and filter are recorded before a choice is taken, so a cancelled dialog still shows in
// both lists.
std::vector<std::string> TRecordingUi::ChooseOpenFiles(const std::string& title,
                                                       const std::string& filter, bool,
                                                       const std::string&) {
    DialogTitles.push_back(title);
    DialogFilters.push_back(filter);
    if (FileChoices.empty()) return {};
    std::vector<std::string> c = FileChoices.front();
    FileChoices.pop_front();
    return c;
}

// Shares DialogFilters with the open dialog, so both kinds of filter sit in one list in call
// order.
std::optional<std::string> TRecordingUi::ChooseSaveFile(const std::string& title,
                                                        const std::string& filter,
                                                        const std::string&) {
    SaveDialogTitles.push_back(title);
    DialogFilters.push_back(filter);
    if (SaveChoices.empty()) return std::nullopt;
    std::string c = SaveChoices.front();
    SaveChoices.pop_front();
    return c;
}

std::optional<std::string> TRecordingUi::ChooseFolder(const std::string&, const std::string&) {
    if (FolderChoices.empty()) return std::nullopt;
    std::string folder = FolderChoices.front();
    FolderChoices.pop_front();
    return folder;
}

} // namespace zebo::test
