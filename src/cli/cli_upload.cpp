/*
 * Converts a logger's SD card to ZB1 files from the command line by driving the same upload
 * routine as the window's page, ReadSDdataBtnClick. UploadCommand fills TUploadArgs and the page's
 * edit texts from the arguments, sets the start boxes, then runs the upload with a TCliUploadUI
 * that answers each question from those options and refuses any it cannot answer. Two listeners
 * print the upload log as lines are added and name the progress bar from the page's label. The
 * session's errors go to standard error, and the exit status comes from the refusal flag and the
 * upload's result, in that order.
 */
#include "cli_commands.h"
#include "cli_ui.h"

#include "core/sdcard/upload_job.h"
#include "core/session/session.h"
#include "core/shell/text_helpers.h"

#include <iostream>
#include <optional>

namespace zebo::cli {

namespace {

// The text before its first blank line is the synopsis printed after a usage error, so only the
// argument lines may come before it.
constexpr const char* kUsage =
    "usage: zebo-cli upload DATA0.DEK --start \"YYYY-MM-DD HH:MM\" --out PATH.ZB1\n"
    "                       [--zebo N] [--yes] [--accept-delay|--reject-delay]\n"
    "                       [--accept-off|--reject-off] [--lat T] [--long T]\n"
    "                       [--gmt T] [--location T] [--notes T] [--depth N]\n"
    "                       [--water-depth N] [--blanks N] [--skip N] [--place T]\n"
    "\n"
    "Converts a logger's SD card (DATA0.DEK and the DATA files beside it) into ZB1\n"
    "files as the window's upload page does, and prints the upload log as it is\n"
    "written. The options answer the upload's questions; a question that none\n"
    "answers ends the run (exit 1), so the command never waits for input. Each\n"
    "question and its answer go to standard error.\n"
    "\n"
    "  --start \"YYYY-MM-DD HH:MM\"\n"
    "                   the logger's start, as set when it was deployed\n"
    "  --out PATH.ZB1   the first ZB1 file; a card too large for one goes on in\n"
    "                   the next files, numbered on (\"x file01.ZB1\", \"x file02.ZB1\")\n"
    "  --zebo N         the logger's number, 0 to 9999; it replaces the number the\n"
    "                   card holds when they differ\n"
    "  --yes            Yes to every question no other option answers, such as\n"
    "                   whether to replace an existing file\n"
    "  --accept-delay, --reject-delay\n"
    "                   whether a delayed start moves the first minute on\n"
    "  --accept-off, --reject-off\n"
    "                   whether the OFF minutes the logger was set to keep between\n"
    "                   ON minutes are kept (its duty cycle)\n"
    "  --lat T, --long T, --gmt T, --location T, --notes T\n"
    "                   texts for the file's header (ISO 8859-1 characters only)\n"
    "  --depth N        the deployment depth in metres, 0 to 65535\n"
    "  --water-depth N  the water depth in metres\n"
    "  --blanks N       the data ends after more than N blank records in a row\n"
    "                   (default 12)\n"
    "  --skip N         stray bytes to skip before the first record, 0 to 1048576\n"
    "                   (default 0)\n"
    "  --place T        the place the window names its suggested file after;\n"
    "                   --out names the file here, so it changes nothing\n"
    "\n"
    "Exits 1 when no ZB1 file was made, when data of the card did not reach the ZB1\n"
    "files (a DATA file missing, cut short or unreadable; a write that failed), or\n"
    "when a question went unanswered; standard error says which.\n";

// The answers TCliUploadUI gives; an empty optional means no option was given, so the question
// falls to Yes or is refused.
struct TUploadArgs {
    std::string Data0, Out;
    std::optional<int> Zebo;
    std::optional<bool> AcceptDelay, AcceptOff;
    bool Yes = false;
};

// Turns CRLF into LF, so a question quoted in the refusal message prints no carriage returns.
std::string Lines(std::string text) {
    return ReplaceAllText(std::move(text), "\r\n", "\n");
}

// Answers the upload's questions from the command line's options. A question no option
// answers is refused (Cancel), which ends the run: nothing waits for input.
class TCliUploadUI : public TCliUi {
public:
    // Keeps a reference, so the arguments must outlive the UI, as they do in UploadCommand.
    explicit TCliUploadUI(const TUploadArgs& a) : a_(a) {}

    // Set by any refusal; UploadCommand reads it after the upload to exit 1.
    bool Refused() const { return refused_; }

    // Echoes each answered question with Yes or No; a refused one is not echoed, as Refuse has
    // printed its own message.
    TAnswer Ask(const std::string& text, TAskButtons buttons, TAnswer def) override {
        const TAnswer a = Answer(text, buttons, def);
        if (a != TAnswer::Cancel) PrintLine(text + (a == TAnswer::Yes ? " Yes" : " No"));
        return a;
    }
    // Every text question gets the --zebo number, whatever the prompt; without it the question is
    // refused and no text is returned.
    std::optional<std::string> AskText(const std::string& prompt, const std::string&) override {
        if (a_.Zebo) return std::to_string(*a_.Zebo);
        Refuse(prompt, "--zebo N");
        return std::nullopt;
    }
    // The title, filter and flags are ignored: the one DATA0.DEK path is always the choice.
    std::vector<std::string> ChooseOpenFiles(const std::string&, const std::string&, bool,
                                             const std::string&) override {
        return {a_.Data0};
    }
    // Always --out, so the page's suggested name (the one --place changes) is never used.
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return a_.Out;
    }

private:
    // Questions are told apart by their opening words; buttons and default play no part.
    TAnswer Answer(const std::string& text, TAskButtons, TAnswer) {
        if (text.starts_with("Zebo number = ")) {
            // The number is read after the 14-character prefix: with --zebo 42, "Zebo number = 42"
            // is Yes and "Zebo number = 17" is No.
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
        // Any other question, such as replacing an existing file, only --yes answers.
        return a_.Yes ? TAnswer::Yes : Refuse(text, "--yes");
    }

    // Records the refusal and returns Cancel, the answer that ends the upload.
    TAnswer Refuse(const std::string& question, const std::string& options) {
        PrintLine("zebo-cli upload: \"" + Lines(question) + "\" needs an answer; give " + options);
        refused_ = true;
        return TAnswer::Cancel;
    }

    const TUploadArgs& a_;
    bool refused_ = false;
};

int UploadCommand(const std::vector<std::string>& args) {
    TUploadArgs a;
    TUploadControls page;
    std::string start;
    // Returns the usage status, after which RunCommand prints the synopsis.
    auto bad = [](const std::string& why) {
        std::cerr << "zebo-cli upload: " << why << "\n";
        return kExitUsage;
    };
    // Flags without a value are matched first; an argument not starting with "--" is the DATA0.DEK
    // path; any other option takes the next argument as its value, even one starting with "--".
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
            // A second path is an error, not a replacement of the first.
            if (!a.Data0.empty()) return bad("one DATA0.DEK only");
            a.Data0 = o;
        } else {
            // A value option as the last argument has nothing to take.
            if (i + 1 >= args.size()) return bad(o + " needs a value");
            const std::string& v = args[++i];
            // The page's options are stored as text, as the page's edits hold them; this loop
            // checks none of them.
            if (o == "--start")
                start = v;
            else if (o == "--out")
                a.Out = v;
            else if (o == "--zebo") {
                const auto n = ParseWholeNumber(v);
                // A value that is no whole number, or lies outside 0 to 9999, is a usage error
                // before anything is read.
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
    // Checked after the loop, so these three may come in any order.
    if (a.Data0.empty() || a.Out.empty() || start.empty())
        return bad("DATA0.DEK, --start and --out are needed");
    // Splits the text into year, month, day, hour and minute texts; this checks the form only.
    const auto boxes = SplitStartTimeText(start);
    if (!boxes) return bad("--start needs \"YYYY-MM-DD HH:MM\", not '" + start + "'");
    page.SetFileYearEdit((*boxes)[0]);
    page.SetFileMonthEdit((*boxes)[1]);
    page.SetFileDayEdit((*boxes)[2]);
    page.SetFileHrEdit((*boxes)[3]);
    page.SetFileMnEdit((*boxes)[4]);
    // The error is read only after all five boxes are set, so it judges the whole date and time.
    if (page.TimeInBoxesError) return bad("--start is no valid date and time: '" + start + "'");

    Session session;
    TCliUploadUI ui(a);
    // The log lines are printed as the upload writes them, on a line of their own when
    // standard output shares the terminal with the bar.
    size_t printed = 0;
    // Runs whenever the memo changes; printed counts the lines already written, so each call
    // prints only the new ones, after the bar is hidden so a log line does not share its line.
    page.UploadMemo.SetListener([&] {
        ui.HideProgress();
        const auto& lines = page.UploadMemo.Lines();
        for (; printed < lines.size(); ++printed) std::cout << lines[printed] << "\n";
        std::cout.flush();
    });
    // The bar names the DATA file read and the ZB1 file written, as the page's label does.
    page.SetListener([&] {
        // An empty label leaves the bar's last name in place.
        if (!page.BigLbl.empty()) ui.SetProgressName(page.BigLbl);
    });
    const TUploadResult r = ReadSDdataBtnClick(page, session, ui);
    // The session's errors are printed whatever the outcome, before the status is chosen.
    for (const std::string& e : session.ErrorsMemo.Lines()) std::cerr << e << "\n";
    // Checked first, so a refused run prints no "stopped" or "no ZB1 file" line after the refusal
    // message.
    if (ui.Refused()) return 1;
    // Data that did not reach a file is a failure even when files were made; the message
    // that says what was lost has gone to standard error.
    if (!r.DataLost.empty()) return 1;
    if (r.Stopped) {
        std::cerr << "zebo-cli upload: stopped before the end of the card\n";
        return 1;
    }
    if (r.Files.empty()) {
        std::cerr << "zebo-cli upload: no ZB1 file was made\n";
        return 1;
    }
    return 0;
}

} // namespace

ZEBO_CLI_COMMAND("upload", "convert a logger's SD card into ZB1 files, printing the upload log",
                 kUsage, UploadCommand);

} // namespace zebo::cli
