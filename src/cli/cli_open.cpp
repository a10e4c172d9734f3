#include "cli_commands.h"

#include "core/slots/file_slots.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/user_interface.h"

#include <iostream>

namespace zebo::cli {

namespace {

// Messages go to stderr; there is no one to ask, so every question is answered No and no
// file is chosen.
class TStderrUi : public UserInterface {
public:
    TAnswer Ask(const std::string& text, TAskButtons, TAnswer) override {
        std::cerr << text << "\n";
        return TAnswer::No;
    }
    void ShowTimedMessage(int, const std::string& text) override { std::cerr << text << "\n"; }
    void ShowMessage(const std::string& text) override { std::cerr << text << "\n"; }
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
};

constexpr const char* kUsage =
    "usage: zebo-cli open [--set] [--admin] [--report-errors] [--default-cycle] FILE...\n"
    "  opens up to three files into the slots (--set: one file opens with its ZB1/ZB3 "
    "partner)\n";

int OpenCommand(const std::vector<std::string>& args) {
    Session s;
    bool fileSet = false;
    std::vector<std::string> files;
    for (const std::string& a : args) {
        if (a == "--set")
            fileSet = true;
        else if (a == "--admin")
            s.AdminMode = true;
        else if (a == "--report-errors")
            s.ErrorsAsMessages = true;
        else if (a == "--default-cycle")
            s.TreatAsCorrupted = true;
        else if (a.rfind("--", 0) == 0) {
            std::cerr << kUsage;
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || files.size() > 3 || (fileSet && files.size() != 1)) {
        std::cerr << kUsage;
        return 2;
    }
    s.RegisteredGains = ReadRegisteredGains({kRegisteredGainsFileName});
    TStderrUi ui;
    StartUpFilters(s);

    const bool ok = fileSet ? OpenFileSet(s, ui, files.front()) : OpenChosenFiles(s, ui, files);

    for (const std::string& line : s.DataMemo().Lines()) std::cout << line << "\n";
    for (const std::string& line : s.ErrorsMemo.Lines()) std::cout << line << "\n";
    for (int n = 1; n <= kMaxSlots; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (!f.Open) continue;
        std::cout << "Slot " << n << "\n";
        for (const TTextList& list : f.Meta)
            for (const std::string& line : list.Lines()) std::cout << line << "\n";
    }
    return ok ? 0 : 1;
}

} // namespace

ZEBO_CLI_COMMAND("open",
                 "open [--set] FILE...  open up to three data files as the window does and print "
                 "what opening reports",
                 OpenCommand);

} // namespace zebo::cli
