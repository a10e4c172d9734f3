/*
 * Wraps another UserInterface. Before each call that may pump messages or block in a dialog, it
 * runs the beforePump callback, then forwards the call unchanged through TForwardingUi. Because of
 * this order, the page's pending label changes are on screen before progress moves, a question
 * appears or messages are processed. Return values come straight from the forwarded call.
 */
#pragma once

#include "forwarding_ui.h"

#include "core/shell/user_interface.h"

#include <functional>
#include <utility>

namespace zebo::gui {

// A job's UserInterface that passes everything on to the window's, and first lets the page
// that runs the job show what the job has set meanwhile (its labels), before every message
// pump: progress and ProcessMessages are where the window gets to paint.
class TWatchedUi : public TForwardingUi {
public:
    // beforePump must not be empty: calling an empty std::function throws std::bad_function_call.
    TWatchedUi(UserInterface& ui, std::function<void()> beforePump)
        : TForwardingUi(ui), beforePump_(std::move(beforePump)) {}

    // Refreshing first means the user answers with the job's current labels in view.
    TAnswer Ask(const std::string& text, TAskButtons buttons, TAnswer def) override {
        beforePump_();
        return TForwardingUi::Ask(text, buttons, def);
    }
    void ShowTimedMessage(int ms, const std::string& text) override {
        beforePump_();
        TForwardingUi::ShowTimedMessage(ms, text);
    }
    void ShowMessage(const std::string& text) override {
        beforePump_();
        TForwardingUi::ShowMessage(text);
    }
    std::optional<std::string> AskText(const std::string& prompt,
                                       const std::string& initial) override {
        beforePump_();
        return TForwardingUi::AskText(prompt, initial);
    }
    // The file and folder dialogs get the same refresh before they block.
    std::vector<std::string> ChooseOpenFiles(const std::string& title, const std::string& filter,
                                             bool multiple,
                                             const std::string& initialPath) override {
        beforePump_();
        return TForwardingUi::ChooseOpenFiles(title, filter, multiple, initialPath);
    }
    std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string& initialPath) override {
        beforePump_();
        return TForwardingUi::ChooseSaveFile(title, filter, initialPath);
    }
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& initialFolder) override {
        beforePump_();
        return TForwardingUi::ChooseFolder(title, initialFolder);
    }
    // Progress start, step and end each refresh first, since these are where the window paints.
    void ProgressStart(const std::string& text, int64_t end, int64_t start) override {
        beforePump_();
        TForwardingUi::ProgressStart(text, end, start);
    }
    // The callback runs on every step, so its cost adds to each step of a long job.
    void ProgressStep(int64_t position) override {
        beforePump_();
        TForwardingUi::ProgressStep(position);
    }
    void ProgressEnd(const std::string& text) override {
        beforePump_();
        TForwardingUi::ProgressEnd(text);
    }
    // An explicit message pump gets the same refresh before it runs.
    void ProcessMessages() override {
        beforePump_();
        TForwardingUi::ProcessMessages();
    }

private:
    // Moved in at construction and owned by the wrapper for its whole lifetime.
    std::function<void()> beforePump_;
};

} // namespace zebo::gui
