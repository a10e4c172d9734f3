/*
 * Declares the adapter through which core code, which knows only UserInterface, reaches the
 * window. It holds a reference to the window TF and its own TProgressModel, and each override
 * forwards to the window or to Qt dialogs parented to it.
 */
#pragma once

#include "core/shell/progress.h"
#include "core/shell/user_interface.h"

namespace zebo::gui {

class TF;

// The window's answer to what a job asks of the person: dialogs centred on the main window,
// the timed message window, the frame's progress bar, the message pump and STOP.
class TGuiUserInterface : public UserInterface {
public:
    explicit TGuiUserInterface(TF& window);

    // With the defaults this is a Yes/No question with Yes preselected.
    TAnswer Ask(const std::string& text, TAskButtons buttons = TAskButtons::YesNo,
                TAnswer defaultAnswer = TAnswer::Yes) override;
    void ShowTimedMessage(int ms, const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> AskText(const std::string& prompt,
                                       const std::string& initial) override;
    std::vector<std::string> ChooseOpenFiles(const std::string& title, const std::string& filter,
                                             bool multiple,
                                             const std::string& initialPath) override;
    std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string& initialPath) override;
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& initialFolder) override;

    void ProgressStart(const std::string& text, int64_t end, int64_t start) override;
    void ProgressStep(int64_t position) override;
    void ProgressEnd(const std::string& text) override;

    void ProcessMessages() override;
    bool StopRequested() override;
    void WaitWithMessages(int ms) override;

    void SetSystemCritical(bool critical) override;
    bool SystemCritical() const override;

private:
    // This is a reference, not ownership. TF creates this object with *this and keeps it in a
    // unique_ptr, so the window outlives it.
    TF& window_;
    // Holds the range set by ProgressStart, against which ProgressStep turns a position into a bar
    // step.
    TProgressModel progress_;
};

} // namespace zebo::gui
