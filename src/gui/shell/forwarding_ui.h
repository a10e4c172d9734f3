/*
 * Wraps another UserInterface held by reference and passes each call on with its arguments
 * unchanged, returning the inner result. A subclass overrides only the calls it adds to, does its
 * own work, and then calls the base override to reach the wrapped interface. Any call the subclass
 * does not override still reaches the inner interface unchanged. The wrapped interface is not
 * owned, so it must outlive the wrapper.
 */
#pragma once

#include "core/shell/user_interface.h"

namespace zebo::gui {

// A UserInterface that passes every call on to another (the window's). The window's wrappers
// derive from it and override only what they add, so that a call they leave alone, keep-awake
// included, still reaches the window.
class TForwardingUi : public UserInterface {
public:
    explicit TForwardingUi(UserInterface& inner) : inner_(inner) {}

    // The default answer reaches the inner dialog unchanged, and so does whatever answer it
    // returns.
    TAnswer Ask(const std::string& text, TAskButtons buttons, TAnswer def) override {
        return inner_.Ask(text, buttons, def);
    }
    void ShowTimedMessage(int ms, const std::string& text) override {
        inner_.ShowTimedMessage(ms, text);
    }
    void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
    std::optional<std::string> AskText(const std::string& prompt,
                                       const std::string& initial) override {
        return inner_.AskText(prompt, initial);
    }
    std::vector<std::string> ChooseOpenFiles(const std::string& title, const std::string& filter,
                                             bool multiple,
                                             const std::string& initialPath) override {
        return inner_.ChooseOpenFiles(title, filter, multiple, initialPath);
    }
    std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string& initialPath) override {
        return inner_.ChooseSaveFile(title, filter, initialPath);
    }
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& initialFolder) override {
        return inner_.ChooseFolder(title, initialFolder);
    }
    // A subclass overriding the progress calls should still call these so the progress display is
    // updated.
    void ProgressStart(const std::string& text, int64_t end, int64_t start) override {
        inner_.ProgressStart(text, end, start);
    }
    void ProgressStep(int64_t position) override { inner_.ProgressStep(position); }
    void ProgressEnd(const std::string& text) override { inner_.ProgressEnd(text); }
    void ProcessMessages() override { inner_.ProcessMessages(); }
    // Polled during long work; the answer comes only from the inner interface.
    bool StopRequested() override { return inner_.StopRequested(); }
    void WaitWithMessages(int ms) override { inner_.WaitWithMessages(ms); }
    // The flag is stored by the inner interface, so SystemCritical reads back what was set through
    // any wrapper.
    void SetSystemCritical(bool critical) override { inner_.SetSystemCritical(critical); }
    bool SystemCritical() const override { return inner_.SystemCritical(); }

protected:
    // Gives subclasses direct access to the wrapped interface, skipping their own overrides.
    UserInterface& Inner() const { return inner_; }

private:
    UserInterface& inner_;
};

} // namespace zebo::gui
