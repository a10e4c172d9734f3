#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zebo {

enum class TAskButtons { YesNo, YesNoCancel };
enum class TAnswer { Yes, No, Cancel };

// Everything a job asks of the person at the machine. The window implements it with dialogs,
// the command line with arguments and a terminal bar, tests with a scripted fake. Texts are
// UTF-8.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A question; only Yes is ever acted on.
    virtual TAnswer Ask(const std::string& text, TAskButtons buttons = TAskButtons::YesNo,
                        TAnswer defaultAnswer = TAnswer::Yes) = 0;
    // A message that closes itself after `ms` milliseconds (or earlier, on OK or a key).
    virtual void ShowTimedMessage(int ms, const std::string& text) = 0;
    // A message that waits for OK.
    virtual void ShowMessage(const std::string& text) = 0;
    // A line of text typed by the user; nothing when cancelled.
    virtual std::optional<std::string> AskText(const std::string& prompt,
                                               const std::string& initial) = 0;

    // File choices; empty when cancelled. `filter` is a list such as "Zebo files (*.ZB1 *.ZB3)".
    virtual std::vector<std::string> ChooseOpenFiles(const std::string& title,
                                                     const std::string& filter, bool multiple,
                                                     const std::string& initialPath) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& initialPath) = 0;
    virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                    const std::string& initialFolder) = 0;

    virtual void ProgressStart(const std::string& text, int64_t end, int64_t start) = 0;
    virtual void ProgressStep(int64_t position) = 0;
    virtual void ProgressEnd(const std::string& text) = 0;

    // Lets the window react (repaint, STOP) between units of a long job.
    virtual void ProcessMessages() = 0;
    // Whether the user has asked the running job to stop.
    virtual bool StopRequested() = 0;
    // Lets the window react for `ms` milliseconds (a card takes a write before it is
    // removed); nothing where there is no window.
    virtual void WaitWithMessages(int /*ms*/) {}

    // Keeps the machine from sleeping while a long job runs (see TSystemCriticalScope). Where
    // nothing can keep it awake, setting it does nothing.
    virtual void SetSystemCritical(bool /*critical*/) {}
    virtual bool SystemCritical() const { return false; }
};

} // namespace zebo
