/*
 * Checks the shell's decision rules apart from any window: the Ctrl key sequence that toggles
 * admin mode, the list of admin controls, the plan for timed messages, the video button captions,
 * the close-query decision, and the scope that keeps the machine awake during jobs.
 * TCriticalRecorder implements the user interface and records each SetSystemCritical call, so the
 * scope's nesting can be checked call by call.
 */
#include "core/shell/admin_mode.h"
#include "core/shell/close_query.h"
#include "core/shell/system_critical_scope.h"
#include "core/shell/timed_message_rules.h"
#include "core/shell/video_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace zebo {
namespace {

// Keys are written as letters; a lower-case letter stands for the key pressed without Ctrl.
int ToggleCount(const std::string& keys, int* lastPosition = nullptr) {
    // Sends each letter as its upper-case key, with capitals meaning Ctrl is held, and counts the
    // KeyDown calls that report a completed sequence.
    TAdminKeySequence seq;
    int toggles = 0;
    for (char c : keys) {
        const bool ctrl = c >= 'A' && c <= 'Z';
        // A lower-case letter is mapped to the same upper-case key with ctrl set to false.
        if (seq.KeyDown(ctrl ? c : static_cast<char>(c - 'a' + 'A'), ctrl)) ++toggles;
    }
    if (lastPosition) *lastPosition = seq.Position();
    return toggles;
}

TEST(AdminKeySequence, FollowsTheThreeLetters) {
    // The position after the keys is 1 when Q is expected next, 2 for X and 3 for V; for example,
    // "QX" leaves 3 and "VXQ" leaves 2.
    const struct {
        const char* keys;
        int toggles, position;
    } cases[] = {
        {"QXV", 1, 1},   {"QXVQXV", 2, 1},
        {"QX", 0, 3},    {"QQXV", 1, 1}, // a repeated first letter restarts at the second position
        {"QXQXV", 1, 1},                 // the first letter inside the sequence starts it again
        {"QAXV", 0, 1},                  // any other key starts from the beginning
        {"QXA", 0, 1},   {"QxV", 0, 1},  // X without Ctrl does not count, so V does not match
        {"QXvV", 1, 1},                  // keys without Ctrl leave the position alone
        {"XVQXV", 1, 1}, {"VXQ", 0, 2},
    };
    for (const auto& c : cases) {
        int position = 0;
        EXPECT_EQ(ToggleCount(c.keys, &position), c.toggles) << c.keys;
        EXPECT_EQ(position, c.position) << c.keys;
    }
}

TEST(AdminControlRules, NamesEachControlOnce) {
    std::vector<std::string> seen;
    // Each name is checked against all earlier ones, so a repeated name is reported with its text.
    for (const auto& r : AdminControlRules()) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), r.Name), 0) << r.Name;
        seen.push_back(r.Name);
    }
}

TEST(TimedMessagePlan, OkButtonAndBarOnlyAboveOneSecond) {
    const struct {
        int ms;
        const char* text;
        bool minimised;
        TTimedMessagePlan expected;
    } cases[] = {
        {1000, "Done", false, {true, 1000, 21, false, 0}},
        {1001, "Done", false, {true, 1001, 21, true, 100}},
        {5000, "GO to the next file", false, {true, 5000, 15, true, 500}},
        {500, "Go", false, {true, 500, 21, false, 0}}, // only "GO" in capitals
        {3000, "Done", true, {false, 3000, 21, true, 300}},
        {-20, "Done", false, {true, 0, 21, false, 0}},
    };
    // As the rows expect, above 1000 ms the OK button shows and the bar ticks every tenth of the
    // duration (5000 gives 500). A text containing "GO" gets font 15 instead of 21, a minimised
    // window is not shown, and a negative duration becomes 0.
    for (const auto& c : cases) {
        const TTimedMessagePlan p = PlanTimedMessage(c.ms, c.text, c.minimised);
        EXPECT_EQ(p.Show, c.expected.Show) << c.ms;
        EXPECT_EQ(p.DurationMs, c.expected.DurationMs) << c.ms;
        EXPECT_EQ(p.FontHeight, c.expected.FontHeight) << c.text;
        EXPECT_EQ(p.ShowOkButton, c.expected.ShowOkButton) << c.ms;
        EXPECT_EQ(p.BarIntervalMs, c.expected.BarIntervalMs) << c.ms;
    }
}

TEST(VideoButtons, CaptionsFollowTheOpenFiles) {
    // The caption offers 3 minus the number of files already open: 2 open gives the singular "1
    // file", 3 open gives the plain "Open file", and -1 reads like 0.
    EXPECT_EQ(OpenBtnCaption(0), "Open up to 3 unrelated files");
    EXPECT_EQ(OpenBtnCaption(1), "Open up to 2 files");
    EXPECT_EQ(OpenBtnCaption(2), "Open 1 file");
    EXPECT_EQ(OpenBtnCaption(3), "Open file");
    EXPECT_EQ(OpenBtnCaption(-1), "Open up to 3 unrelated files");
    EXPECT_EQ(AppendBtnCaption(true), "Join ZB3 files");
    EXPECT_EQ(AppendBtnCaption(false), "(join ZB3 files)");
    // The busy state's buttons are all video buttons, so enabling them again restores them.
    for (const char* busy : BusyButtonNames()) {
        bool found = false;
        for (const char* video : VideoButtonNames()) found = found || std::string(video) == busy;
        EXPECT_TRUE(found) << busy;
    }
}

TEST(CloseQuery, AnswersAndRunningJobs) {
    EXPECT_TRUE(CloseAsksToSave(true));
    EXPECT_FALSE(CloseAsksToSave(false));
    // With no answer (nullopt) or with No the window closes; Yes keeps it open to show results;
    // Cancel keeps it open.
    EXPECT_EQ(DecideClose(std::nullopt, false), TCloseStep::Close);
    EXPECT_EQ(DecideClose(TAnswer::No, false), TCloseStep::Close);
    EXPECT_EQ(DecideClose(TAnswer::Yes, false), TCloseStep::KeepOpenShowResults);
    EXPECT_EQ(DecideClose(TAnswer::Cancel, false), TCloseStep::KeepOpen);
    // A running job turns a close into CloseAfterJob, but Cancel still keeps the window open.
    EXPECT_EQ(DecideClose(std::nullopt, true), TCloseStep::CloseAfterJob);
    EXPECT_EQ(DecideClose(TAnswer::No, true), TCloseStep::CloseAfterJob);
    EXPECT_EQ(DecideClose(TAnswer::Cancel, true), TCloseStep::KeepOpen);
}

// Records the keep-awake calls; everything else is unused here.
class TCriticalRecorder : public UserInterface {
public:
    // Calls holds every SetSystemCritical argument in the order received, and Critical holds the
    // last one.
    std::vector<bool> Calls;
    bool Critical = false;
    TAnswer Ask(const std::string&, TAskButtons, TAnswer) override { return TAnswer::No; }
    void ShowTimedMessage(int, const std::string&) override {}
    void ShowMessage(const std::string&) override {}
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
    void SetSystemCritical(bool critical) override {
        Critical = critical;
        Calls.push_back(critical);
    }
    bool SystemCritical() const override { return Critical; }
};

TEST(SystemCriticalScope, EndsWithTheJobAndRestoresAnOuterJob) {
    TCriticalRecorder ui;
    {
        TSystemCriticalScope outer(ui);
        {
            TSystemCriticalScope inner(ui);
            EXPECT_TRUE(ui.Critical);
        }
        EXPECT_TRUE(ui.Critical); // the batch around the inner job still runs
    }
    EXPECT_FALSE(ui.Critical);
    // Each scope sets true on entry and restores the state it found on exit: the inner one writes
    // true back because the outer job still runs, and the outer one writes false.
    EXPECT_EQ(ui.Calls, (std::vector<bool>{true, true, true, false}));

    // A job that fails part-way lets the machine sleep again.
    try {
        // The destructor runs while the exception unwinds, so the state is restored even though
        // the job never finished.
        TSystemCriticalScope job(ui);
        throw std::runtime_error("programming error");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(ui.Critical);
}

} // namespace
} // namespace zebo
