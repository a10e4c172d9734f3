/*
 * Runs the export-trains command, which follows the same path as export-clicks. It parses the
 * arguments and filter options, keeps only readable FILEs with a ZB3 path, chooses the output, and
 * hands the list to ExportTrainDetails. It then copies the session's error lines to standard error
 * and sets the exit status.
 */
#include "cli_commands.h"
#include "cli_filter_options.h"
#include "cli_ui.h"

#include "core/export/export_output.h"
#include "core/export/train_details.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"

#include <iostream>

namespace zebo::cli {

namespace {

const char* const kUsageHead =
    "usage: zebo-cli export-trains FILE.ZB3... [--full] [--out FILE|-] [options]\n"
    "\n"
    "Writes one tab-separated line per train per minute of the clicks that pass\n"
    "the filters, for every ZB3 file given, into one table with one column-header\n"
    "line: when and how long the train ran in the minute, its classes, clicks,\n"
    "rate, interval extremes and noise. The table is written under a temporary\n"
    "name and renamed when complete: a failed export leaves no output behind.\n"
    "\n"
    "  --full              14 more columns: frequency, cycles, amplitude, clusters,\n"
    "                      envelope slopes and bandwidth\n"
    "  --out FILE|-        the table's file (default: beside the first file, its\n"
    "                      name with \" details.txt\" for its extension); - writes\n"
    "                      the table to standard output\n"
    "  --force             replace an existing output file\n"
    "\n"
    "Filters (options not given keep the start-up filters: Hi and Mod quality,\n"
    "NBHF):\n";
const char* const kUsageTail =
    "\n"
    "Standard output names the table written (or is the table, with --out -).\n"
    "Exits 1 when any file was not exported (standard error says why), 2 when the\n"
    "arguments are wrong.\n";

int Usage(const std::string& why) {
    std::cerr << "zebo-cli export-trains: " << why << "\n";
    return kExitUsage;
}

int ExportTrainsCommand(const std::vector<std::string>& args) {
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true; // an export never writes its data files
    std::vector<std::string> files;
    std::string out;
    bool full = false, force = false;
    TFilterOptions filters;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string filterError;
        // Filter options are tried before the command's own options, so --quality and the rest
        // never reach the unknown-option branch.
        if (TakeFilterOption(args, i, filters, filterError)) {
            if (!filterError.empty()) return Usage(filterError);
        } else if (a == "--full") {
            full = true;
        } else if (a == "--force") {
            force = true;
        } else if (a == "--out") {
            if (i + 1 >= args.size()) return Usage("--out needs a file or -");
            out = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            // Only arguments that start with "--" can be unknown options; every other argument is
            // a FILE.
            return Usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return Usage("no FILE given");
    if (const std::string why = ApplyFilterOptions(s, ui, filters); !why.empty()) return Usage(why);

    int status = kExitDone;
    // Only paths that IsZB3Path accepts are kept. Other files are named on standard error and make
    // the exit status 1, while the rest are still exported.
    const std::vector<std::string> found = ExportInputs(
        files,
        [](const std::string& f) -> std::string { return IsZB3Path(f) ? "" : "not a .ZB3 file"; },
        status);
    if (found.empty()) return status;
    const bool toStdout = out == "-";
    // FileOrJotter is set to 1 for standard output and 0 for a file, before the output is chosen
    // and the export runs; the clicks command does not set it.
    s.Export.FileOrJotter = toStdout ? 1 : 0;
    // The default name comes from TrainDetailsOutputName of the first accepted file. When this
    // fails, ChooseTableOutput has already said on standard error that an existing file was not
    // replaced.
    if (!ChooseTableOutput(s, out, TrainDetailsOutputName(found.front()), force))
        return kExitFailed;
    // `full` adds the extra columns; `out` is empty here when the table goes to standard output.
    const TTrainDetailsResult r = ExportTrainDetails(s, ui, found, full, out);
    // Files that could not be opened are reported from the DataMemo lines after the export, not as
    // each one fails.
    for (const std::string& line : s.DataMemo().Lines())
        if (line.rfind("ERROR\t\t", 0) == 0)
            std::cerr << line.substr(7) << ": not exported: cannot be opened\n";
    for (const std::string& line : s.ErrorsMemo.Lines()) std::cerr << line << "\n";
    if (!r.Ok()) {
        if (!r.Reason.empty()) std::cerr << "zebo-cli export-trains: " << r.Reason << "\n";
        return kExitFailed;
    }
    // Only the output name is reported, not a line count, and nothing is printed when standard
    // output carries the table.
    if (!toStdout) std::cout << "train details exported to\t" << r.OutputName << "\n";
    return status;
}

} // namespace

ZEBO_CLI_COMMAND(
    "export-trains", "one line per train per minute as a tab-separated table",
    [] { return std::string(kUsageHead) + kFilterOptionsUsage + kUsageTail; }, ExportTrainsCommand);

} // namespace zebo::cli
