#include "cli_ui.h"

#include "progress_line.h"

#include "core/shell/text_helpers.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zebo::cli {

namespace {

// Ctrl-C (or a TERM signal) is the command line's STOP: the job halts safely at its next
// check, as after the window's STOP button, and leaves no partial file under a final name. A
// second signal ends the program at once.
volatile std::sig_atomic_t stopSignals = 0;

void OnStopSignal(int signal) {
    stopSignals = stopSignals + 1;
    if (stopSignals >= 2) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

int TerminalWidth() {
    winsize w{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
    return 80;
}

} // namespace

TCliUi::TCliUi() : showBar_(isatty(STDERR_FILENO) != 0) {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool TCliUi::StopRequested() {
    return stopSignals > 0;
}

TCliUi::~TCliUi() {
    HideProgress();
}

TAnswer TCliUi::Ask(const std::string& text, TAskButtons buttons, TAnswer defaultAnswer) {
    PrintLine(text);
    return TSilentUi::Ask(text, buttons, defaultAnswer);
}

void TCliUi::ShowTimedMessage(int, const std::string& text) {
    PrintLine(text);
}

void TCliUi::ShowMessage(const std::string& text) {
    PrintLine(text);
}

void TCliUi::PrintLine(const std::string& text) {
    HideProgress();
    std::cerr << ReplaceAllText(text, "\r\n", "\n") << "\n";
}

void TCliUi::ProgressStart(const std::string& text, int64_t end, int64_t start) {
    if (!showBar_) return;
    // A job may start the same progress again to change its text (the train finder does, with
    // its estimate of the end): that is the same run, and its rate so far still counts.
    const bool same = running_ && end == end_ && start == start_;
    text_ = text;
    if (!same) {
        start_ = start;
        end_ = end;
        position_ = start;
        started_ = TClock::now();
        drawnPercent_ = -1;
    }
    running_ = true;
    Draw();
}

void TCliUi::ProgressStep(int64_t position) {
    if (!showBar_ || !running_) return;
    position_ = position;
    Draw();
}

void TCliUi::ProgressEnd(const std::string&) {
    if (!showBar_) return;
    running_ = false;
    HideProgress();
}

void TCliUi::Draw() {
    const int64_t total = end_ - start_;
    const int64_t done = position_ - start_;
    const int64_t percent = total > 0 ? std::clamp<int64_t>(done * 100 / total, 0, 100) : 0;
    const TClock::time_point now = TClock::now();
    // A new percent, or a second on for the time left; no more, as a terminal is slow.
    if (percent == drawnPercent_ && now - drawn_ < std::chrono::seconds(1)) return;
    drawnPercent_ = percent;
    drawn_ = now;
    const double elapsed = std::chrono::duration<double>(now - started_).count();
    std::cerr << '\r'
              << ProgressLine(name_.empty() ? text_ : name_, done, total, elapsed, TerminalWidth())
              << "\033[K" << std::flush;
    shown_ = true;
}

void TCliUi::HideProgress() {
    if (!shown_) return;
    std::cerr << "\r\033[K" << std::flush;
    shown_ = false;
    drawnPercent_ = -1;
}

} // namespace zebo::cli
