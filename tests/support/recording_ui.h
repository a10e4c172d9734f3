#pragma once

#include "core/shell/user_interface.h"

#include <deque>
#include <string>
#include <vector>

namespace zebo::test {

// A UserInterface for tests: records every message and question, answers from a script
// (No when the script is empty), and offers scripted file choices.
class TRecordingUi : public UserInterface {
public:
    struct TTimed {
        int Ms;
        std::string Text;
    };
    std::vector<TTimed> Timed;
    std::vector<std::string> Messages;
    std::vector<std::string> Questions;
    std::deque<TAnswer> Answers;
    std::deque<std::vector<std::string>> FileChoices;
    std::vector<std::string> DialogTitles;
    std::vector<std::string> DialogFilters;
    // Answers of the save dialog (none: cancelled), and the titles it showed.
    std::deque<std::string> SaveChoices;
    std::vector<std::string> SaveDialogTitles;
    // Answers of the folder dialog (none: cancelled).
    std::deque<std::string> FolderChoices;

    // Every text shown, timed or not, in order.
    std::vector<std::string> Shown;
    bool WasShown(const std::string& text) const;
    bool ShownContaining(const std::string& part) const; // a text shown holds `part`

    TAnswer Ask(const std::string& text, TAskButtons, TAnswer) override;
    void ShowTimedMessage(int ms, const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> AskText(const std::string&, const std::string&) override;
    std::vector<std::string> ChooseOpenFiles(const std::string& title, const std::string& filter,
                                             bool, const std::string&) override;
    std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string&) override;
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override;
    void ProgressStart(const std::string&, int64_t, int64_t) override {}
    void ProgressStep(int64_t) override {}
    void ProgressEnd(const std::string&) override {}
    void ProcessMessages() override {}
    bool StopRequested() override { return false; }
};

} // namespace zebo::test
