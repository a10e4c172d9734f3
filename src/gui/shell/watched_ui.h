#pragma once

#include "core/shell/user_interface.h"

#include <functional>
#include <utility>

namespace zebo::gui {

// A job's UserInterface that passes everything on to the window's, and first lets the page
// that runs the job show what the job has set meanwhile (its labels), before every message
// pump: progress and ProcessMessages are where the window gets to paint.
class TWatchedUi : public UserInterface {
public:
    TWatchedUi(UserInterface& ui, std::function<void()> beforePump)
        : ui_(ui), beforePump_(std::move(beforePump)) {}

    TAnswer Ask(const std::string& text, TAskButtons buttons, TAnswer def) override {
        beforePump_();
        return ui_.Ask(text, buttons, def);
    }
    void ShowTimedMessage(int ms, const std::string& text) override {
        beforePump_();
        ui_.ShowTimedMessage(ms, text);
    }
    void ShowMessage(const std::string& text) override {
        beforePump_();
        ui_.ShowMessage(text);
    }
    std::optional<std::string> AskText(const std::string& prompt,
                                       const std::string& initial) override {
        beforePump_();
        return ui_.AskText(prompt, initial);
    }
    std::vector<std::string> ChooseOpenFiles(const std::string& title, const std::string& filter,
                                             bool multiple,
                                             const std::string& initialPath) override {
        beforePump_();
        return ui_.ChooseOpenFiles(title, filter, multiple, initialPath);
    }
    std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string& initialPath) override {
        beforePump_();
        return ui_.ChooseSaveFile(title, filter, initialPath);
    }
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& initialFolder) override {
        beforePump_();
        return ui_.ChooseFolder(title, initialFolder);
    }
    void ProgressStart(const std::string& text, int64_t end, int64_t start) override {
        beforePump_();
        ui_.ProgressStart(text, end, start);
    }
    void ProgressStep(int64_t position) override {
        beforePump_();
        ui_.ProgressStep(position);
    }
    void ProgressEnd(const std::string& text) override {
        beforePump_();
        ui_.ProgressEnd(text);
    }
    void ProcessMessages() override {
        beforePump_();
        ui_.ProcessMessages();
    }
    bool StopRequested() override { return ui_.StopRequested(); }
    void SetSystemCritical(bool critical) override { ui_.SetSystemCritical(critical); }
    bool SystemCritical() const override { return ui_.SystemCritical(); }

protected:
    UserInterface& Inner() const { return ui_; }

private:
    UserInterface& ui_;
    std::function<void()> beforePump_;
};

} // namespace zebo::gui
