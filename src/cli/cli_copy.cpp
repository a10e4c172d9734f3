/*
 * Implements the copy, join and verify commands. Each sets up a Session with the start-up filters
 * and calls the core routine behind the matching button, with TCopyUi or TCliUi answering in place
 * of dialogs. copy and verify open their input into slot 1 with ReadInputsOnly set, and close all
 * slots before reporting. join checks its names first, and uses MayReplace to decide up front
 * whether an existing output may be replaced. Usage errors go through Usage and return kExitUsage
 * before any file is opened.
 */
#include "cli_commands.h"
#include "cli_filter_options.h"
#include "cli_ui.h"

#include "core/filetools/copy_tools.h"
#include "core/filetools/join_files.h"
#include "core/filetools/verify_file.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/slots/file_slots.h"

#include <filesystem>
#include <iostream>

namespace zebo::cli {

namespace {

const char* const kCopyUsage =
    "usage: zebo-cli copy FILE --from TIME --to TIME [--out PATH] [--force]\n"
    "\n"
    "Copies the minutes FROM to TO of a data file, both whole, into a new file, as\n"
    "\"Copy selected time period into new file(s)\" does: the header with the span\n"
    "of the copy and a click count of 0, the records of those minutes, the end\n"
    "marker. The copy is written under a temporary name and renamed when complete.\n"
    "\n"
    "  --from TIME   the first minute kept, \"YYYY-MM-DD HH:MM\"\n"
    "  --to TIME     the last minute kept, \"YYYY-MM-DD HH:MM\"\n"
    "  --out PATH    the copy's name; default the file's name with \" PART \" and\n"
    "                the copy's duration before the extension\n"
    "  --force       replace a file of that name (else it is kept and nothing is\n"
    "                copied)\n"
    "\n"
    "Prints the copy's name. Exits 1 when the minutes are not inside the file or\n"
    "the copy cannot be written, 2 when the arguments are wrong.\n";

const char* const kJoinUsage =
    "usage: zebo-cli join FILE1.ZB3 FILE2.ZB3... --out PATH [--force]\n"
    "\n"
    "Joins ZB3 files of one deployment, in the order given, as \"Join ZB3 files\"\n"
    "does: FILE1's header and records, then the records of each further file,\n"
    "whose minutes follow FILE1's last minute directly, and one end marker. The\n"
    "header's click count, last minute and logging minutes cover them all. The\n"
    "joined file is written under a temporary name and renamed when complete; the\n"
    "files joined are not changed.\n"
    "\n"
    "  --out PATH    the joined file\n"
    "  --force       replace a file of that name\n"
    "\n"
    "Exits 1 when a file is left out (other record length, not readable) or the\n"
    "output cannot be written, 2 when the arguments are wrong or --out names one of\n"
    "the files to be joined.\n";

const char* const kVerifyUsage =
    "usage: zebo-cli verify FILE...\n"
    "\n"
    "Checks the time order of the clicks of each data file, as \"verify file 1\"\n"
    "does, with every filter off: a line for each minute with a click more than\n"
    "0.1 s before a click already read (count, time of the first, size of the\n"
    "step in ms), then the file's result line. Only reads the files.\n"
    "\n"
    "Exits 1 when a file has clicks out of order, ends before its last minute or\n"
    "cannot be read, 2 when the arguments are wrong.\n";

// Prints "zebo-cli COMMAND: WHY" and returns kExitUsage, so a parse failure can be returned in one
// expression.
int Usage(const std::string& command, const std::string& why) {
    std::cerr << "zebo-cli " << command << ": " << why << "\n";
    return kExitUsage;
}

// The command line's answers: an existing file is replaced only with --force.
class TCopyUi : public TCliUi {
public:
    explicit TCopyUi(bool force) : force_(force) {}
    // With --force every question is answered Yes without being shown, whatever its buttons or
    // default. Without it the base class answers.
    TAnswer Ask(const std::string& text, TAskButtons buttons, TAnswer defaultAnswer) override {
        if (force_) return TAnswer::Yes;
        return TCliUi::Ask(text, buttons, defaultAnswer);
    }

private:
    bool force_;
};

int CopyCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::string from, to, out;
    bool force = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The lambda moves the loop's i past the value it takes, so that value is not parsed again
        // as an option. It returns false when the option is the last argument.
        const auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        if (a == "--from") {
            if (!value(from)) return Usage("copy", "--from needs \"YYYY-MM-DD HH:MM\"");
        } else if (a == "--to") {
            if (!value(to)) return Usage("copy", "--to needs \"YYYY-MM-DD HH:MM\"");
        } else if (a == "--out") {
            if (!value(out)) return Usage("copy", "--out needs a path");
        } else if (a == "--force") {
            force = true;
        } else if (a.rfind("--", 0) == 0) {
            return Usage("copy", "unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1) return Usage("copy", "give one FILE");
    // Both texts become minute numbers. A --to before --from is a usage error; equal values select
    // a single minute.
    int64_t first = 0, last = 0;
    if (!ParseMinute(from, first)) return Usage("copy", "--from: \"YYYY-MM-DD HH:MM\": " + from);
    if (!ParseMinute(to, last)) return Usage("copy", "--to: \"YYYY-MM-DD HH:MM\": " + to);
    if (last < first) return Usage("copy", "--to is before --from");
    const std::string& path = files.front();
    if (const std::string why = InputFileProblem(path); !why.empty()) {
        std::cerr << path << ": not copied: " << why << "\n";
        return kExitFailed;
    }
    Session s;
    TCopyUi ui(force);
    StartUpFilters(s);
    // The source is only read: no repair or header correction is written into it.
    s.ReadInputsOnly = true;
    if (!OpenFileIntoSlot(s, ui, path, 1)) {
        std::cerr << path << ": not copied: the file could not be opened\n";
        return kExitFailed;
    }
    // The copy routine works from the session's selected range. The parsed minutes are stored
    // there and marked in force before ShortCopyBtnClick runs.
    s.RangeStartMin = first;
    s.RangeEndMin = last;
    s.SelectionInForce = true;
    TCopyToolControls c;
    const TCopyRunResult r = ShortCopyBtnClick(s, ui, c, TCopyCaller::ShortCopyBtn, out);
    // All slots are closed before reporting, whether or not a copy was made.
    CloseAllSlots(s, ui);
    // An empty Made list means nothing was written. A positive Declined count means the existing
    // output was kept because replacing it was not agreed to.
    if (r.Made.empty()) {
        std::cerr << path << ": not copied: "
                  << (r.Declined > 0 ? "the output exists (--force replaces it)" : r.Why) << "\n";
        return kExitFailed;
    }
    for (const std::string& m : r.Made) std::cout << m << "\n";
    // Made files are printed even when the run was not fully Ok, and the status is then
    // kExitFailed.
    return r.Ok() ? kExitDone : kExitFailed;
}

int JoinCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::string out;
    bool force = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--out") {
            if (i + 1 >= args.size()) return Usage("join", "--out needs a path");
            out = args[++i];
        } else if (a == "--force") {
            force = true;
        } else if (a.rfind("--", 0) == 0) {
            return Usage("join", "unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() < 2) return Usage("join", "give two or more ZB3 files");
    if (out.empty()) return Usage("join", "give --out PATH");
    // Extensions are compared in upper case, so .zb3 is accepted for the inputs and the output
    // alike.
    for (const std::string& f : files)
        if (AsciiUpper(ExtractFileExt(f)) != ".ZB3") return Usage("join", "not a ZB3 file: " + f);
    if (AsciiUpper(ExtractFileExt(out)) != ".ZB3")
        return Usage("join", "the joined file is a ZB3 file: " + out);
    // The joined file never replaces one of the files it is made of.
    for (const std::string& f : files) {
        std::error_code ec;
        // std::filesystem::equivalent reports an error in ec and returns false when out does not
        // exist yet, so the string comparison catches identical names. equivalent catches another
        // path to an existing file.
        if (f == out || std::filesystem::equivalent(f, out, ec))
            return Usage("join", "--out names a file to be joined: " + out);
    }
    // Only the first file is checked here. Trouble with later files shows up in the Skipped list
    // returned by JoinZB3Files.
    if (const std::string why = InputFileProblem(files.front()); !why.empty()) {
        std::cerr << files.front() << ": not joined: " << why << "\n";
        return kExitFailed;
    }
    Session s;
    TCopyUi ui(force);
    StartUpFilters(s);
    // The replace decision is made before joining, so a declined replacement does no work.
    if (!MayReplace(ui, out)) {
        std::cerr << out << ": exists (--force replaces it); nothing joined\n";
        return kExitFailed;
    }
    const std::vector<std::string> rest(files.begin() + 1, files.end());
    const TJoinResult r = JoinZB3Files(s, ui, files.front(), rest, out);
    if (!r.Ok) {
        std::cerr << "not joined: " << r.Why << "\n";
        return kExitFailed;
    }
    for (const std::string& skipped : r.Skipped) std::cerr << skipped << ": not appended\n";
    // The count adds 1 for the first file, which is not listed in Appended.
    std::cout << out << "\t" << r.Appended.size() + 1 << " files joined\n";
    // A join that skipped any file has still written the output, but exits with kExitFailed.
    return r.Skipped.empty() ? kExitDone : kExitFailed;
}

// Each file gets its own Session and UI, so nothing from one file's check carries into the next. A
// file that cannot be checked sets the failure status and the loop moves on.
int VerifyCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (const std::string& a : args) {
        if (a.rfind("--", 0) == 0) return Usage("verify", "unknown option " + a);
        files.push_back(a);
    }
    if (files.empty()) return Usage("verify", "give one or more FILEs");
    int status = kExitDone;
    for (const std::string& path : files) {
        if (const std::string why = InputFileProblem(path); !why.empty()) {
            std::cerr << path << ": not verified: " << why << "\n";
            status = kExitFailed;
            continue;
        }
        Session s;
        TCliUi ui;
        StartUpFilters(s);
        // Verification only reads: no repair or header correction is written into the file.
        s.ReadInputsOnly = true;
        if (!OpenFileIntoSlot(s, ui, path, 1)) {
            std::cerr << path << ": not verified: the file could not be opened\n";
            status = kExitFailed;
            continue;
        }
        TCopyToolControls c;
        const TVerifyResult r = VerifyBtnClick(s, ui, c);
        CloseAllSlots(s, ui);
        // This file's Results lines go to standard output after its slots are closed. The status
        // turns to failure if the check was not Ok.
        for (const std::string& line : s.DataMemo().Lines()) std::cout << line << "\n";
        if (!r.Ok()) status = kExitFailed;
    }
    return status;
}

} // namespace

ZEBO_CLI_COMMAND("copy", "copy a time period of a data file into a new file", kCopyUsage,
                 CopyCommand);
ZEBO_CLI_COMMAND("join", "join ZB3 files of one deployment into one file", kJoinUsage, JoinCommand);
ZEBO_CLI_COMMAND("verify", "check the time order of the clicks of data files", kVerifyUsage,
                 VerifyCommand);

} // namespace zebo::cli
