// zebo-cli list, summary and days: the batch listings as tidy tab-separated tables.
#include "cli_commands.h"
#include "cli_filter_options.h"
#include "cli_ui.h"

#include "core/export/listings.h"
#include "core/export/summaries.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"

#include <iostream>

namespace zebo::cli {

namespace {

// Shared by all three usage texts, placed between each command's own text and kExitUsageText.
const char* const kOutputUsage =
    "  --dir DIR           every data file in DIR and its sub-folders\n"
    "  --out FILE          write the table to FILE (default: standard output); it\n"
    "                      is written under a temporary name and renamed\n"
    "  --force             replace an existing --out FILE\n";

const char* const kListUsage =
    "usage: zebo-cli list FILE...|--dir DIR [--settings|--firmware]\n"
    "                     [--codes ZEBOcodes.txt] [--notes] [--decimal-latlong]\n"
    "                     [--from T --to T] [--out FILE] [--force]\n"
    "\n"
    "One tab-separated line per data file: path, name, logger, time span,\n"
    "logging days and click totals (the window's \"List Files\"), or the\n"
    "logger's user settings or firmware and sensor identifiers (\"List\n"
    "Settings\"). The table has one header line and the same fields on every\n"
    "line; files that cannot be opened are named on standard error instead.\n"
    "\n"
    "  --settings          the logger's user settings\n"
    "  --firmware          firmware versions and sensor identifiers\n"
    "  --codes FILE        a userCode column: the first code of FILE (first line\n"
    "                      the number of codes, then one code a line) found in\n"
    "                      each file's notes\n"
    "  --notes             the deployment columns (position, depths, location,\n"
    "                      notes, time zone, classifier)\n"
    "  --decimal-latlong   positions in decimal degrees (empty when not read)\n"
    "  --from T --to T     cut each file's span to T..T (\"YYYY-MM-DD HH:MM\")\n";

const char* const kSummaryUsage =
    "usage: zebo-cli summary FILE.ZB3...|--dir DIR [--threshold N] [--out FILE]\n"
    "                        [--force]\n"
    "\n"
    "The detection and noise summary of each ZB3 file, one tab-separated line\n"
    "each: logging time, noise indicators and the percentage of detection-\n"
    "positive minutes, 10-minute blocks and hours for NBHF (any, Mod and Hi)\n"
    "and dolphins (Mod and Hi). Every click record is read (the filters do not\n"
    "apply). A file too short to hold a whole hour keeps its row with empty\n"
    "fields and says so in the last column, Note.\n"
    "\n"
    "  --threshold N       clicks in an hour above which it is noisy (100000)\n";

const char* const kDaysUsage =
    "usage: zebo-cli days FILE...|--dir DIR [--from T --to T] [--out FILE]\n"
    "                     [--force]\n"
    "\n"
    "The logger-days logged on each calendar day by all the files together,\n"
    "one tab-separated line per day from the first day to the last, days with\n"
    "nothing logged included (0.00).\n"
    "\n"
    "  --from T --to T     take each file's span as T..T when it overlaps it\n";

const char* const kExitUsageText =
    "\n"
    "Exits 1 when a file could not be read or the table not written (standard\n"
    "error says why), 2 when the arguments are wrong.\n";

// What the three commands share: the files, the output and its options.
struct TTableArgs {
    // FILEs named on the command line, in order; Prepare adds the --dir matches after them.
    std::vector<std::string> Files;
    std::string Dir;
    std::string Out;
    bool Force = false;
    // The raw --from and --to texts, which Span parses.
    std::string From, To;
};

// Takes an option the three commands share; false when args[i] is none of them.
bool TakeTableOption(const std::vector<std::string>& args, size_t& i, TTableArgs& t,
                     std::string& error) {
    const std::string& a = args[i];
    // Every valued option returns true. A missing value sets `error` and leaves i where it is;
    // otherwise i moves to the value. A repeated option keeps its last value.
    auto value = [&](std::string& into) {
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return true;
        }
        into = args[++i];
        return true;
    };
    if (a == "--dir") return value(t.Dir);
    if (a == "--out") return value(t.Out);
    if (a == "--from") return value(t.From);
    if (a == "--to") return value(t.To);
    if (a == "--force") {
        t.Force = true;
        return true;
    }
    return false;
}

// Holds one run of a listing command: its name for messages, its parsed arguments, the file list
// built by Prepare, and the table text that the session's ResultsSink fills. The sink captures
// this object, so it must stay alive and in place until Finish.
class TTableRun {
public:
    TTableRun(const std::string& command, TTableArgs args)
        : command_(command), args_(std::move(args)) {}

    int Usage(const std::string& why) const {
        std::cerr << "zebo-cli " << command_ << ": " << why << "\n";
        return kExitUsage;
    }

    // The files to read; false (after saying why) when there are none or the output would
    // replace a file unasked.
    bool Prepare(Session& s, const std::vector<std::string>& patterns, int& status) {
        // The named FILEs come first, then every match of `patterns` under --dir.
        files_ = args_.Files;
        if (!args_.Dir.empty()) {
            for (const std::string& p : GetAllFilePathsInSubDirsFromDir(args_.Dir, patterns))
                files_.push_back(p);
        }
        if (files_.empty()) {
            // With no --dir this is a usage error. With --dir it is the failed status, since the
            // folder held no data file.
            status = args_.Dir.empty() ? Usage("no FILE given") : kExitFailed;
            if (!args_.Dir.empty()) std::cerr << args_.Dir << ": no data files found\n";
            return false;
        }
        // Only an explicit --out is checked; standard output needs no --force.
        if (!args_.Out.empty() && FileExists(args_.Out) && !args_.Force) {
            std::cerr << args_.Out << ": exists; not replaced (--force replaces it)\n";
            status = kExitFailed;
            return false;
        }
        s.ReadInputsOnly = true; // a listing never writes its data files
        s.Export.TidyTables = true;
        // Every result line is appended to table_ in memory and nothing is written until Finish,
        // so a stopped run leaves no partial output.
        s.Export.ResultsSink = [this](const std::string& line) { table_ += line + "\n"; };
        return true;
    }

    const std::vector<std::string>& Files() const { return files_; }

    // Writes the table and says what failed; the exit status.
    int Finish(const Session& s, const TListingResult& r) {
        int status = kExitDone;
        // A file that could not be opened makes the status failed but does not stop the table from
        // being written.
        for (const std::string& p : r.FailedPaths) {
            std::cerr << p << ": not listed: cannot be opened\n";
            status = kExitFailed;
        }
        for (const std::string& line : s.ErrorsMemo.Lines()) std::cerr << line << "\n";
        // A stopped or cancelled listing writes no table at all; its Reason, or "stopped" when
        // there is none, goes to standard error.
        if (r.Stopped || r.Cancelled) {
            std::cerr << "zebo-cli " << command_ << ": "
                      << (r.Reason.empty() ? "stopped" : r.Reason) << "\n";
            return kExitFailed;
        }
        if (args_.Out.empty()) {
            std::cout << table_ << std::flush;
            // The flush makes a failed write to standard output show in the stream state checked
            // here.
            if (!std::cout) return kExitFailed;
            return status;
        }
        // The buffered table is handed to WriteWholeFile in one call.
        if (const TIoStatus io = WriteWholeFile(args_.Out, table_); !io.Ok()) {
            std::cerr << args_.Out << ": cannot write: " << io.Text << "\n";
            return kExitFailed;
        }
        return status;
    }

    // --from and --to as minutes; false (after saying why) when they are wrong.
    bool Span(bool& given, int64_t& from, int64_t& to, int& status) const {
        // A span counts as given when either option is, so a lone --from or --to is caught below
        // instead of being ignored.
        given = !args_.From.empty() || !args_.To.empty();
        if (!given) return true;
        if (args_.From.empty() || args_.To.empty()) {
            status = Usage("--from and --to go together");
            return false;
        }
        // A --to equal to --from passes; only a --to before --from is refused.
        if (!ParseMinute(args_.From, from) || !ParseMinute(args_.To, to) || to < from) {
            status = Usage("--from and --to need \"YYYY-MM-DD HH:MM\", --from first");
            return false;
        }
        return true;
    }

private:
    std::string command_;
    TTableArgs args_;
    std::vector<std::string> files_;
    std::string table_;
};

int ListCommand(const std::vector<std::string>& args) {
    TTableArgs t;
    bool settings = false, firmware = false, notes = false, decimal = false;
    std::string codesFile;
    // `run` has no arguments and is used only for Usage messages while parsing; `table`, built
    // afterwards, holds the parsed arguments.
    TTableRun run("list", {});
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string error;
        if (TakeTableOption(args, i, t, error)) {
            if (!error.empty()) return run.Usage(error);
        } else if (a == "--settings") {
            settings = true;
        } else if (a == "--firmware") {
            firmware = true;
        } else if (a == "--notes") {
            notes = true;
        } else if (a == "--decimal-latlong") {
            decimal = true;
        } else if (a == "--codes") {
            if (i + 1 >= args.size()) return run.Usage("--codes needs a file");
            codesFile = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            return run.Usage("unknown option " + a);
        } else {
            t.Files.push_back(a);
        }
    }
    // Either option makes listSettings true; `settings` then tells ListSettings which of the two
    // to list.
    if (settings && firmware) return run.Usage("--settings and --firmware exclude each other");
    const bool listSettings = settings || firmware;
    // The file-listing options have no effect on a settings listing, so they are refused instead
    // of ignored.
    if (listSettings && (!codesFile.empty() || notes || !t.From.empty() || !t.To.empty()))
        return run.Usage("--codes, --notes, --from and --to list files, not settings");
    TTableRun table("list", t);
    int status = kExitDone;
    TListFilesOptions o;
    // The span is checked before the codes file is read or the session is made.
    if (!table.Span(o.Span.Clip, o.Span.From, o.Span.To, status)) return status;
    o.Notes = notes;
    if (!codesFile.empty()) {
        std::string why;
        auto codes = ReadUserCodesFile(codesFile, why);
        // A codes file that cannot be read stops the command before any data file is listed.
        if (!codes) {
            std::cerr << codesFile << ": codes not read: " << why << "\n";
            return kExitFailed;
        }
        o.UseCodes = true;
        o.Codes = std::move(*codes);
    }
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.Export.DisplayLatAndLongAsDecimal = decimal;
    // Both kinds of listing search --dir with the ".ZB*" pattern.
    if (!table.Prepare(s, {".ZB*"}, status)) return status;
    const TListingResult r = listSettings ? ListSettings(s, ui, table.Files(), settings)
                                          : ListFiles(s, ui, table.Files(), o);
    return table.Finish(s, r);
}

int SummaryCommand(const std::vector<std::string>& args) {
    TTableArgs t;
    // Kept as text and passed to HourNoiseThresholdEdit unparsed; a non-number shows up only when
    // NoiseSummaries returns Cancelled.
    std::string threshold = "100000";
    TTableRun run("summary", {});
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string error;
        if (TakeTableOption(args, i, t, error)) {
            if (!error.empty()) return run.Usage(error);
            // The value is taken before this refusal, so a --from without a value reports the
            // missing value instead.
            if (a == "--from" || a == "--to") return run.Usage(a + " does not apply to summary");
        } else if (a == "--threshold") {
            if (i + 1 >= args.size()) return run.Usage("--threshold needs a number");
            threshold = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            return run.Usage("unknown option " + a);
        } else {
            t.Files.push_back(a);
        }
    }
    // Named FILEs are checked by their upper-cased extension, so a lower-case .zb3 passes; --dir
    // files are found with the ".ZB3" pattern.
    for (const std::string& f : t.Files)
        if (AsciiUpper(ExtractFileExt(f)) != ".ZB3") return run.Usage(f + ": not a .ZB3 file");
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.Export.HourNoiseThresholdEdit = threshold;
    TTableRun table("summary", t);
    int status = kExitDone;
    if (!table.Prepare(s, {".ZB3"}, status)) return status;
    const TListingResult r = NoiseSummaries(s, ui, table.Files());
    // A cancelled summary is reported as a bad threshold and returns the usage status without
    // calling Finish, so no table and no ErrorsMemo lines are written.
    if (r.Cancelled) return run.Usage("--threshold needs a whole number");
    return table.Finish(s, r);
}

int DaysCommand(const std::vector<std::string>& args) {
    TTableArgs t;
    TTableRun run("days", {});
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string error;
        if (TakeTableOption(args, i, t, error)) {
            if (!error.empty()) return run.Usage(error);
        } else if (a.rfind("--", 0) == 0) {
            return run.Usage("unknown option " + a);
        } else {
            t.Files.push_back(a);
        }
    }
    // Days takes only the shared options, and its span is parsed before the session is made.
    TTableRun table("days", t);
    int status = kExitDone;
    TListingClip span;
    // span.Clip is true only when --from and --to were given; TabulateDays receives the span
    // either way.
    if (!table.Span(span.Clip, span.From, span.To, status)) return status;
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    if (!table.Prepare(s, {".ZB*"}, status)) return status;
    const TListingResult r = TabulateDays(s, ui, table.Files(), span);
    return table.Finish(s, r);
}

} // namespace

// Each usage text is the command's own text, then the shared output options, then the exit-status
// text.
ZEBO_CLI_COMMAND(
    "list", "one line per data file: time span and totals, or its settings",
    [] { return std::string(kListUsage) + kOutputUsage + kExitUsageText; }, ListCommand);
ZEBO_CLI_COMMAND(
    "summary", "detection and noise summary of ZB3 files, one line each",
    [] { return std::string(kSummaryUsage) + kOutputUsage + kExitUsageText; }, SummaryCommand);
ZEBO_CLI_COMMAND(
    "days", "logger-days logged on each calendar day by the files together",
    [] { return std::string(kDaysUsage) + kOutputUsage + kExitUsageText; }, DaysCommand);

} // namespace zebo::cli
