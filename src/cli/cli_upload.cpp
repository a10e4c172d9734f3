#include "cli_commands.h"

#include "core/sdcard/upload_job.h"
#include "core/session/session.h"
#include "core/shell/text_helpers.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace zebo::cli {

namespace {

constexpr const char* kUsage =
    "usage: zebo-cli upload DATA0.DEK --start \"YYYY-MM-DD HH:MM\" --out PATH.ZB1 [--zebo N] "
    "[--place T] [--lat T] [--long T] [--gmt T] [--location T] [--notes T] [--depth N] "
    "[--water-depth N] [--blanks N] [--skip N] [--accept-delay|--reject-delay] "
    "[--accept-off|--reject-off] [--yes]\n";

struct TUploadArgs {
    std::string Data0, Out;
    std::optional<int> Zebo;
    std::optional<bool> AcceptDelay, AcceptOff;
    bool Yes = false;
};

std::string Lines(std::string text) {
    return ReplaceAllText(std::move(text), "\r\n", "\n");
}

// Answers the upload's questions from the command line's options. A question no option
// answers is refused (Cancel), which ends the run: nothing waits for input.
class TCliUploadUI : public UserInterface {
public:
    explicit TCliUploadUI(const TUploadArgs& a) : a_(a), tty_(isatty(STDERR_FILENO) != 0) {}

    bool Refused() const { return refused_; }

    TAnswer Ask(const std::string& text, TAskButtons buttons, TAnswer def) override {
        const TAnswer a = Answer(text, buttons, def);
        if (a != TAnswer::Cancel)
            std::cerr << Lines(text) << " " << (a == TAnswer::Yes ? "Yes" : "No") << "\n";
        return a;
    }
    void ShowTimedMessage(int, const std::string& text) override {
        std::cerr << Lines(text) << "\n";
    }
    void ShowMessage(const std::string& text) override { std::cerr << Lines(text) << "\n"; }
    std::optional<std::string> AskText(const std::string& prompt, const std::string&) override {
        if (a_.Zebo) return std::to_string(*a_.Zebo);
        Refuse(prompt, "--zebo N");
        return std::nullopt;
    }
    std::vector<std::string> ChooseOpenFiles(const std::string&, const std::string&, bool,
                                             const std::string&) override {
        return {a_.Data0};
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return a_.Out;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }

    void ProgressStart(const std::string& text, int64_t end, int64_t start) override {
        start_ = start;
        range_ = std::max<int64_t>(end - start + 1, 1);
        if (tty_) std::cerr << text << "\n";
    }
    void ProgressStep(int64_t position) override {
        if (!tty_) return;
        const int64_t percent = std::min<int64_t>(100, (position - start_) * 100 / range_);
        std::cerr << "\r" << percent << "% " << std::flush;
    }
    void ProgressEnd(const std::string&) override {
        if (tty_) std::cerr << "\r     \r" << std::flush;
    }
    void ProcessMessages() override {}
    bool StopRequested() override { return false; }

private:
    TAnswer Answer(const std::string& text, TAskButtons, TAnswer) {
        if (text.starts_with("Zebo number = ")) {
            if (a_.Zebo) return std::stoi(text.substr(14)) == *a_.Zebo ? TAnswer::Yes : TAnswer::No;
            return a_.Yes ? TAnswer::Yes : Refuse(text, "--zebo N or --yes");
        }
        if (text.starts_with("Start was delayed by")) {
            if (a_.AcceptDelay) return *a_.AcceptDelay ? TAnswer::Yes : TAnswer::No;
            return a_.Yes ? TAnswer::Yes : Refuse(text, "--accept-delay, --reject-delay or --yes");
        }
        if (text.starts_with("Zebo was set to be OFF")) {
            if (a_.AcceptOff) return *a_.AcceptOff ? TAnswer::Yes : TAnswer::No;
            return a_.Yes ? TAnswer::Yes : Refuse(text, "--accept-off, --reject-off or --yes");
        }
        return a_.Yes ? TAnswer::Yes : Refuse(text, "--yes");
    }

    TAnswer Refuse(const std::string& question, const std::string& options) {
        std::cerr << "zebo-cli upload: \"" << Lines(question) << "\" needs an answer; give "
                  << options << "\n";
        refused_ = true;
        return TAnswer::Cancel;
    }

    const TUploadArgs& a_;
    bool tty_;
    bool refused_ = false;
    int64_t start_ = 0, range_ = 1;
};

int UploadCommand(const std::vector<std::string>& args) {
    TUploadArgs a;
    TUploadControls page;
    std::string start;
    auto bad = [](const std::string& why) {
        std::cerr << "zebo-cli upload: " << why << "\n" << kUsage;
        return 2;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& o = args[i];
        if (o == "--yes")
            a.Yes = true;
        else if (o == "--accept-delay")
            a.AcceptDelay = true;
        else if (o == "--reject-delay")
            a.AcceptDelay = false;
        else if (o == "--accept-off")
            a.AcceptOff = true;
        else if (o == "--reject-off")
            a.AcceptOff = false;
        else if (!o.starts_with("--")) {
            if (!a.Data0.empty()) return bad("one DATA0.DEK only");
            a.Data0 = o;
        } else {
            if (i + 1 >= args.size()) return bad(o + " needs a value");
            const std::string& v = args[++i];
            if (o == "--start")
                start = v;
            else if (o == "--out")
                a.Out = v;
            else if (o == "--zebo") {
                const auto n = ParseWholeNumber(v);
                if (!n || *n < 0 || *n > 9999) return bad("--zebo needs a number from 0 to 9999");
                a.Zebo = static_cast<int>(*n);
            } else if (o == "--place")
                page.PlaceEdit = v;
            else if (o == "--lat")
                page.LatEdit = v;
            else if (o == "--long")
                page.LongEdit = v;
            else if (o == "--gmt")
                page.GMTEdit = v;
            else if (o == "--location")
                page.LocationEdit = v;
            else if (o == "--notes")
                page.NotesEdit = v;
            else if (o == "--depth")
                page.DeploymentDepthEdit = v;
            else if (o == "--water-depth")
                page.WaterDepthEdit = v;
            else if (o == "--blanks")
                page.BlanksLimitEdit = v;
            else if (o == "--skip")
                page.SkipBytesEdit = v;
            else
                return bad("unknown option " + o);
        }
    }
    if (a.Data0.empty() || a.Out.empty() || start.empty())
        return bad("DATA0.DEK, --start and --out are needed");
    const auto boxes = SplitStartTimeText(start);
    if (!boxes) return bad("--start needs \"YYYY-MM-DD HH:MM\", not '" + start + "'");
    page.SetFileYearEdit((*boxes)[0]);
    page.SetFileMonthEdit((*boxes)[1]);
    page.SetFileDayEdit((*boxes)[2]);
    page.SetFileHrEdit((*boxes)[3]);
    page.SetFileMnEdit((*boxes)[4]);
    if (page.TimeInBoxesError) return bad("--start is no valid date and time: '" + start + "'");

    // The log lines are printed as the upload writes them.
    size_t printed = 0;
    page.UploadMemo.SetListener([&] {
        const auto& lines = page.UploadMemo.Lines();
        for (; printed < lines.size(); ++printed) std::cout << lines[printed] << "\n";
        std::cout.flush();
    });
    Session session;
    TCliUploadUI ui(a);
    const TUploadResult r = ReadSDdataBtnClick(page, session, ui);
    for (const std::string& e : session.ErrorsMemo.Lines()) std::cerr << e << "\n";
    if (ui.Refused()) return 1;
    return r.Files.empty() ? 1 : 0;
}

} // namespace

ZEBO_CLI_COMMAND("upload",
                 "upload DATA0.DEK --start \"YYYY-MM-DD HH:MM\" --out PATH.ZB1 [--zebo N] "
                 "[--place T] [--lat T] [--long T]\n"
                 "                   [--gmt T] [--location T] [--notes T] [--depth N] "
                 "[--water-depth N] [--blanks N] [--skip N]\n"
                 "                   [--accept-delay|--reject-delay] [--accept-off|--reject-off] "
                 "[--yes]\n"
                 "                   convert a logger's SD card into ZB1 files, printing the "
                 "upload log",
                 UploadCommand);

} // namespace zebo::cli
