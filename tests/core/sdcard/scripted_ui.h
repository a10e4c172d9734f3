#pragma once

// A UserInterface for tests: answers questions from a script (by the question's first words),
// returns the files it was given, and records everything asked and shown.

#include "core/shell/user_interface.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zebo::test {

class TScriptedUI : public UserInterface {
public:
    // Questions starting with a listed prefix get its answer; others get DefaultAnswer.
    std::vector<std::pair<std::string, TAnswer>> Answers;
    TAnswer DefaultAnswer = TAnswer::Yes;
    std::optional<std::string> TypedText;
    std::string OpenPath;
    std::optional<std::string> SavePath;
    // StopRequested turns true at this call of ProcessMessages (1 = the first); 0 never.
    int StopAtMessages = 0;

    std::vector<std::string> Asked, Messages, TimedMessages, TextPrompts;
    std::string SaveInitialPath;
    int ProcessCount = 0;
    int ProgressStarts = 0, ProgressEnds = 0;

    TAnswer Ask(const std::string& text, TAskButtons, TAnswer) override {
        Asked.push_back(text);
        for (const auto& [prefix, answer] : Answers)
            if (text.rfind(prefix, 0) == 0) return answer;
        return DefaultAnswer;
    }
    void ShowTimedMessage(int, const std::string& text) override { TimedMessages.push_back(text); }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    std::optional<std::string> AskText(const std::string& prompt, const std::string&) override {
        TextPrompts.push_back(prompt);
        return TypedText;
    }
    std::vector<std::string> ChooseOpenFiles(const std::string&, const std::string&, bool,
                                             const std::string&) override {
        if (OpenPath.empty()) return {};
        return {OpenPath};
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                              const std::string& initial) override {
        SaveInitialPath = initial;
        return SavePath;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ProgressStart(const std::string&, int64_t, int64_t) override { ++ProgressStarts; }
    void ProgressStep(int64_t) override {}
    void ProgressEnd(const std::string&) override { ++ProgressEnds; }
    void ProcessMessages() override { ++ProcessCount; }
    bool StopRequested() override { return StopAtMessages > 0 && ProcessCount >= StopAtMessages; }

    bool WasAsked(const std::string& prefix) const {
        for (const std::string& q : Asked)
            if (q.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

} // namespace zebo::test
