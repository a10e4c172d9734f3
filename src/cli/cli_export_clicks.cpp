/*
 * Runs the export-clicks command. It reads the arguments into the Session's export settings and a
 * TFilterOptions, applies the filters, keeps the FILEs that can be read and have a known data-file
 * type, picks where the table goes, and passes that list to ExportClickDetails. Errors gathered by
 * the session are copied to standard error after the export. The exit status is the usage status,
 * the failed status, or the status left by the skipped FILEs. The command's usage text is built
 * from this file's head and tail around the shared filter-option lines.
 */
#include "cli_commands.h"
#include "cli_filter_options.h"
#include "cli_ui.h"

#include "core/datafiles/file_format.h"
#include "core/export/click_details.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"

#include <iostream>

namespace zebo::cli {

namespace {

// The usage text is split around kFilterOptionsUsage: the head ends with the "Filters" heading,
// the shared option lines follow it, and kUsageTail comes last.
const char* const kUsageHead =
    "usage: zebo-cli export-clicks FILE... [--time dmy|unit|both|none] [--pa]\n"
    "                              [--name] [--force] [--out FILE|-] [options]\n"
    "\n"
    "Writes one tab-separated line for every click that passes the filters, for\n"
    "every ZB1, ZB2 or ZB3 file given, into one table with one column-header line:\n"
    "the click's minute, microseconds into the minute, cycles, amplitude, kHz,\n"
    "bandwidth and end kHz, and for ZB3 files its quality class (Qn) and train\n"
    "number (TrN; both empty for other files when the table has them). The table\n"
    "is written under a temporary name and renamed when complete: a failed export\n"
    "leaves no output behind.\n"
    "\n"
    "  --time dmy|unit|both|none  the minute as a date (default), a minute number,\n"
    "                      both, or no time column\n"
    "  --julian            unit times as Julian days instead of minute numbers\n"
    "  --pa                the amplitude in Pa (SPL_Pa) instead of the peak byte\n"
    "  --name              a first column with the first 6 letters of each file name\n"
    "  --out FILE|-        the table's file (default: file_export.txt in the first\n"
    "                      file's folder); - writes the table to standard output\n"
    "  --force             replace an existing output file\n"
    "\n"
    "Filters (options not given keep the start-up filters: Hi and Mod quality,\n"
    "NBHF):\n";
const char* const kUsageTail =
    "\n"
    "Standard output names the table written (or is the table, with --out -).\n"
    "Exits 1 when any file was not exported (standard error says why), 2 when the\n"
    "arguments are wrong.\n";

// Prints the reason after the command name and returns the usage exit status, so a parse error can
// be returned in one statement.
int Usage(const std::string& why) {
    std::cerr << "zebo-cli export-clicks: " << why << "\n";
    return kExitUsage;
}

// Maps a --time value to its index in kNames, and that index is the number stored: dmy 0, unit 1,
// both 2, none 3, so "both" stores 2. An unknown name leaves `format` unchanged and returns false.
bool TimeFormat(const std::string& name, int& format) {
    const char* const kNames[4] = {"dmy", "unit", "both", "none"};
    for (int i = 0; i < 4; ++i)
        if (name == kNames[i]) {
            format = i;
            return true;
        }
    return false;
}

int ExportClicksCommand(const std::vector<std::string>& args) {
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true; // an export never writes its data files
    std::vector<std::string> files;
    std::string out;
    bool force = false, name = false;
    TFilterOptions filters;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string filterError;
        // Filter options are tried first, so they are taken even though they also begin with "--".
        // A filter option without its value still returns true, with filterError set.
        if (TakeFilterOption(args, i, filters, filterError)) {
            if (!filterError.empty()) return Usage(filterError);
        } else if (a == "--time") {
            // Checks that a value follows before reading args[i + 1]; the value goes straight into
            // the session's export settings.
            if (i + 1 >= args.size() || !TimeFormat(args[i + 1], s.Export.ExportTimeFormatsGp))
                return Usage("--time needs dmy, unit, both or none");
            ++i;
        } else if (a == "--julian") {
            s.Export.DayOrMinGp = 1;
        } else if (a == "--pa") {
            s.Export.ReportSPLasPa = true;
        } else if (a == "--name") {
            name = true;
        } else if (a == "--force") {
            force = true;
        } else if (a == "--out") {
            if (i + 1 >= args.size()) return Usage("--out needs a file or -");
            out = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            return Usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return Usage("no FILE given");
    // The filters are applied only after every argument is read, so a wrong filter value is
    // reported before any file is checked.
    if (const std::string why = ApplyFilterOptions(s, ui, filters); !why.empty()) return Usage(why);

    int status = kExitDone;
    // Keeps the FILEs that can be read and whose path has a known data-file type. Each rejected
    // file is named on standard error and sets status to 1, and the export still runs on the rest.
    const std::vector<std::string> found = ExportInputs(
        files,
        [](const std::string& f) -> std::string {
            return FileTypeFromPath(f) == ftUnknown ? "not a ZB1, ZB2 or ZB3 file" : "";
        },
        status);
    // Reached only when FILEs were given and every one was rejected, so status already reports it.
    if (found.empty()) return status;
    // Computed before ChooseTableOutput, which empties `out` when it is "-".
    const bool toStdout = out == "-";
    // The default table name is derived from the first accepted file, not from the first FILE
    // given.
    if (!ChooseTableOutput(s, out, ClickDetailsOutputName(found.front()), force))
        return kExitFailed;
    const TClickDetailsResult r = ExportClickDetails(s, ui, found, name, out);
    // DataMemo lines that begin with "ERROR" and two tabs name a file that could not be opened;
    // substr(7) drops that 7-character prefix.
    for (const std::string& line : s.DataMemo().Lines())
        if (line.rfind("ERROR\t\t", 0) == 0)
            std::cerr << line.substr(7) << ": not exported: cannot be opened\n";
    for (const std::string& line : s.ErrorsMemo.Lines()) std::cerr << line << "\n";
    if (!r.Ok()) {
        if (!r.Reason.empty()) std::cerr << "zebo-cli export-clicks: " << r.Reason << "\n";
        return kExitFailed;
    }
    // Nothing is printed when the table itself went to standard output, so that stream holds only
    // the table. The returned status stays 1 when some FILEs were skipped.
    if (!toStdout) std::cout << r.Lines << " clicks exported to\t" << r.OutputName << "\n";
    return status;
}

} // namespace

ZEBO_CLI_COMMAND(
    "export-clicks", "every accepted click as a tab-separated table",
    [] { return std::string(kUsageHead) + kFilterOptionsUsage + kUsageTail; }, ExportClicksCommand);

} // namespace zebo::cli
