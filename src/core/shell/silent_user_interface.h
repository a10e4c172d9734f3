#pragma once

#include "core/shell/user_interface.h"

#include <cstdio>

namespace zebo {

// A UserInterface for runs with nobody to ask: every question is declined, no file or folder is
// chosen, progress goes nowhere and STOP is never pressed. Messages are dropped, or written to
// stderr when `echoMessages` is set.
class TSilentUi : public UserInterface {
public:
    explicit TSilentUi(bool echoMessages = false) : echo_(echoMessages) {}

    TAnswer Ask(const std::string&, TAskButtons, TAnswer) override { return TAnswer::No; }
    void ShowTimedMessage(int, const std::string& text) override { Echo(text); }
    void ShowMessage(const std::string& text) override { Echo(text); }
    std::optional<std::string> AskText(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::vector<std::string> ChooseOpenFiles(const std::string&, const std::string&, bool,
                                             const std::string&) override {
        return {};
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ProgressStart(const std::string&, int64_t, int64_t) override {}
    void ProgressStep(int64_t) override {}
    void ProgressEnd(const std::string&) override {}
    void ProcessMessages() override {}
    bool StopRequested() override { return false; }

private:
    void Echo(const std::string& text) const {
        if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
    }
    bool echo_;
};

} // namespace zebo
