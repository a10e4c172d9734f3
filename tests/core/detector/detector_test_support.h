/*
 * Shared test doubles for the detector tests. TDetectorUi stands in for the user interface: it
 * records every message and question, answers from queues the test fills, and can report STOP
 * after a set number of message pumps. Clk builds a band-analysis click with its raw record bytes
 * filled in, and ClickRecord finds the i-th 40-byte record in an output buffer.
 */
#pragma once

#include "core/detector/band_analysis.h"
#include "core/shell/big_endian.h"
#include "core/shell/user_interface.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace zebo::test {

// A UserInterface that records what a job shows and asks, answers from a script (No when it
// runs out), and can press STOP after a number of message pumps.
class TDetectorUi : public UserInterface {
public:
    // Timed and plain messages both go into Shown, so WasShown cannot tell which kind of message
    // it was.
    std::vector<std::string> Shown;
    std::vector<std::string> Questions;
    // Answers, FileChoices and Folders are used front first, one entry per call. When a queue is
    // empty the call gets No, an empty file list or no folder.
    std::deque<TAnswer> Answers;
    std::deque<std::vector<std::string>> FileChoices;
    std::deque<std::string> Folders;
    // With -1, STOP is never requested. With n of 0 or more, StopRequested turns true once
    // ProcessMessages has run n times: 0 stops at once, and 2 stops after the second pump.
    int StopAfterPumps = -1;
    int Pumps = 0;
    bool Critical = false;
    // Every SetSystemCritical call is appended in order, so a test can check that the flag was
    // raised and then lowered again.
    std::vector<bool> CriticalChanges;

    bool WasShown(const std::string& text) const {
        return std::find(Shown.begin(), Shown.end(), text) != Shown.end();
    }
    TAnswer Ask(const std::string& text, TAskButtons, TAnswer) override {
        Questions.push_back(text);
        if (Answers.empty()) return TAnswer::No;
        const TAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void ShowTimedMessage(int, const std::string& text) override { Shown.push_back(text); }
    void ShowMessage(const std::string& text) override { Shown.push_back(text); }
    // Text prompts are always declined, as are save-file choices further down.
    std::optional<std::string> AskText(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::vector<std::string> ChooseOpenFiles(const std::string&, const std::string&, bool,
                                             const std::string&) override {
        if (FileChoices.empty()) return {};
        auto c = FileChoices.front();
        FileChoices.pop_front();
        return c;
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        if (Folders.empty()) return std::nullopt;
        auto f = Folders.front();
        Folders.pop_front();
        return f;
    }
    void ProgressStart(const std::string&, int64_t, int64_t) override {}
    void ProgressStep(int64_t) override {}
    void ProgressEnd(const std::string&) override {}
    void ProcessMessages() override { ++Pumps; }
    bool StopRequested() override { return StopAfterPumps >= 0 && Pumps >= StopAfterPumps; }
    void SetSystemCritical(bool critical) override {
        Critical = critical;
        CriticalChanges.push_back(critical);
    }
    bool SystemCritical() const override { return Critical; }
};

// A click as the band analysis receives it: start time, cycles, kHz, amplitude.
inline TMinuteClick Clk(int32_t time, int ncyc, int kHz, int pmax, int bw = 3, int envelope = 0) {
    TMinuteClick c;
    c.Time = time;
    PutBE24(c.Rec.data(), static_cast<uint32_t>(time));
    c.Rec[3] = static_cast<uint8_t>(ncyc);
    c.Rec[4] = static_cast<uint8_t>(bw);
    c.Rec[5] = static_cast<uint8_t>(kHz);
    c.Rec[6] = static_cast<uint8_t>(kHz);
    c.Rec[7] = static_cast<uint8_t>(pmax);
    c.Rec[8] = static_cast<uint8_t>(envelope);
    return c;
}

inline const uint8_t* ClickRecord(const std::vector<uint8_t>& out, size_t i) {
    // The first 40 bytes of the buffer are the minute record, so record i starts at 40 times (i +
    // 1); for example, i = 0 starts at byte 40.
    return out.data() + (i + 1) * 40;
}

} // namespace zebo::test
