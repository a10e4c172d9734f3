#pragma once

#include "core/shell/silent_user_interface.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace zebo::cli {

// The command line's UserInterface. Nobody is asked anything: questions are answered as
// TSilentUi answers them (No, no file chosen). Messages and the questions declined are written
// to standard error, a line each; while standard error is a terminal, a job's progress shows
// there as one line that redraws itself: the file's name, percent and time left. Results never
// go this way, so standard output stays clean for scripts.
class TCliUi : public TSilentUi {
public:
    TCliUi(); // the bar when standard error is a terminal
    ~TCliUi() override;

    TAnswer Ask(const std::string& text, TAskButtons buttons, TAnswer defaultAnswer) override;
    void ShowTimedMessage(int ms, const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    // True once Ctrl-C or a TERM signal came: the command line's STOP.
    bool StopRequested() override;

    void ProgressStart(const std::string& text, int64_t end, int64_t start) override;
    void ProgressStep(int64_t position) override;
    void ProgressEnd(const std::string& text) override;

    // The name the bar shows from now on; without one it shows the job's own progress text.
    void SetProgressName(std::string name) { name_ = std::move(name); }
    // Takes the bar off the terminal before other output; the next step draws it again.
    void HideProgress();

protected:
    // A line on standard error, Windows line ends made plain; a bar showing is cleared first.
    void PrintLine(const std::string& text);

private:
    using TClock = std::chrono::steady_clock;
    void Draw();

    bool showBar_;
    bool running_ = false; // between ProgressStart and ProgressEnd
    bool shown_ = false;   // the bar is on the terminal's last line
    std::string name_, text_;
    int64_t start_ = 0, end_ = 0, position_ = 0;
    TClock::time_point started_, drawn_;
    int64_t drawnPercent_ = -1;
};

} // namespace zebo::cli
