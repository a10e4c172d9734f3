/*
 * Runs the export subcommand. A fresh read-only Session gets the start-up filters, then any saved
 * export definitions, then the command-line options, before the usable files go through
 * ExportBatch. The arguments are read twice: a first pass loads every --settings file, so the
 * options read in the main pass change what was loaded. Option values land on the session's export
 * controls, either directly or through the handlers the Export page uses. The data type is applied
 * both before and after the period because it may change the period. With --save-settings the
 * definition is written first, and the export runs only if files were named.
 */
#include "cli_commands.h"
#include "cli_filter_options.h"
#include "cli_ui.h"

#include "core/export/data_export.h"
#include "core/export/export_settings.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <tuple>

namespace zebo::cli {

namespace {

const char* const kUsageHead =
    "usage: zebo-cli export FILE... --type TYPE --period PERIOD [options]\n"
    "\n"
    "Exports each data file as the Export page does: one line per period (or per\n"
    "inter-click interval) of the clicks that pass the filters. By default the\n"
    "output is a tidy table: one column-header line, a File column, one row per\n"
    "period and numbers only in numeric columns; it loads as it is with R's\n"
    "read.delim or pandas.read_csv(sep=\"\\t\"). Each output is written under a\n"
    "temporary name and renamed when complete: a failed or stopped export leaves no\n"
    "output behind.\n"
    "\n"
    "  --type TYPE         DPM, DP10M, DPH (detection-positive minutes, 10-minute\n"
    "                      blocks, hours), clicks, duration (train duration), ICI\n"
    "                      (inter-click intervals), noise, detenv (detections and\n"
    "                      environment); default DP10M. All but clicks and noise\n"
    "                      need ZB3 files.\n"
    "  --period PERIOD     1min, 10min, hour, tide4 (186 minutes), day, all; default\n"
    "                      hour. DP10M needs 10min or longer; DPH is exported by\n"
    "                      day.\n"
    "  --time FORMAT       time columns: dmy (d/m/yyyy hh:mm, the default), unit,\n"
    "                      both, none\n"
    "  --julian            the unit column is the Julian day, not the minute number\n"
    "  --selection FROM TO only the minutes FROM to TO, both included, each\n"
    "                      \"YYYY-MM-DD HH:MM\"\n"
    "  --saved-ends        only between the end times saved in each file\n"
    "  --omit-blanks       leave out periods with nothing detected\n"
    "  --separate-files    one output file for each data file (else one for all)\n"
    "  --annotations       six annotation columns (detenv at 1min only)\n"
    "  --blocks            the window's layout: a header block for each file\n"
    "  --force             replace an output of the same name (else \" file2 \" etc.)\n"
    "  --out FOLDER|-      where outputs go: default the first file's folder; -\n"
    "                      writes the table to standard output\n"
    "  --settings FILE.zbe an export definition saved by the window (or by\n"
    "                      --save-settings): its filters and choices are loaded\n"
    "                      first, and the options given change them\n"
    "  --save-settings FILE.zbe\n"
    "                      write the export definition that the options give to\n"
    "                      FILE.zbe (no FILE needed: nothing is exported then)\n"
    "\n"
    "Filters (options not given keep the start-up filters, or those of --settings:\n"
    "Hi and Mod quality, NBHF):\n";
const char* const kUsageTail =
    "\n"
    "Standard output names each output written (or is the table, with --out -).\n"
    "Exits 1 when any file was not exported (standard error says why), 2 when the\n"
    "arguments are wrong.\n";

int Usage(const std::string& why) {
    std::cerr << "zebo-cli export: " << why << "\n";
    return kExitUsage;
}

int ExportCommand(const std::vector<std::string>& args) {
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true; // an export never writes its data files
    TExportControls& c = s.Export;
    // Set before any definition loads, so a loaded definition can still change it.
    c.OmitSpreadsheetHeaders = false;
    // An export definition loads before the options, which then change it.
    TExportSettingsExtras extras;
    std::string saveTo;
    // Each --settings occurrence loads in argument order; its path is not consumed here, and the
    // main loop skips it.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--settings") continue;
        if (i + 1 >= args.size()) return Usage("--settings needs a file");
        const std::string& path = args[i + 1];
        if (const std::string why = InputFileProblem(path); !why.empty()) {
            std::cerr << path << ": export settings not read: " << why << "\n";
            return kExitFailed;
        }
        if (const TIoStatus st = LoadExportSettings(s, ui, extras, path); !st.Ok()) {
            std::cerr << path << ": export settings not read: " << st.Text << "\n";
            return kExitFailed;
        }
    }
    // Set after the definitions load, so these two choices come from the options alone; --blocks
    // and --out - change them again.
    c.TidyTables = true;
    c.FileOrJotter = 0;

    // The numbers are the indexes handed to the radio-group handlers and stored in
    // ExportTimeFormatsGp below, in the order the usage text lists the values.
    static const std::map<std::string, int> kTypes = {{"DPM", 0},    {"DP10M", 1},    {"DPH", 2},
                                                      {"clicks", 3}, {"duration", 4}, {"ICI", 5},
                                                      {"noise", 6},  {"detenv", 7}};
    static const std::map<std::string, int> kPeriods = {{"1min", 0},  {"10min", 1}, {"hour", 2},
                                                        {"tide4", 3}, {"day", 4},   {"all", 5}};
    static const std::map<std::string, int> kTimes = {
        {"dmy", 0}, {"unit", 1}, {"both", 2}, {"none", 3}};
    std::vector<std::string> files;
    // -1 means not given, which leaves the loaded or start-up choice in place.
    int type = -1, period = -1;
    std::string out;
    TFilterOptions filters;
    bool toStdout = false, selection = false;
    int64_t from = 0, to = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v, filterError;
        if (TakeFilterOption(args, i, filters, filterError)) {
            if (!filterError.empty()) return Usage(filterError);
        } else if (a == "--type" || a == "--period" || a == "--time") {
            if (!value(v)) return Usage(a + " needs a value");
            // One branch serves three options: the map is picked by option name, and the
            // conditional lvalue writes the value to type, period or the time-format control.
            const auto& table = a == "--type" ? kTypes : a == "--period" ? kPeriods : kTimes;
            const auto it = table.find(v);
            if (it == table.end()) return Usage("unknown value for " + a + ": " + v);
            (a == "--type" ? type : a == "--period" ? period : c.ExportTimeFormatsGp) = it->second;
        } else if (a == "--julian") {
            c.DayOrMinGp = 1;
        } else if (a == "--selection") {
            std::string f, t;
            if (!value(f) || !value(t)) return Usage("--selection needs FROM and TO");
            // Both ends become minute numbers and both are included, so FROM equal to TO selects
            // one minute, while TO before FROM is refused.
            if (!ParseMinute(f, from) || !ParseMinute(t, to))
                return Usage("--selection: times are \"YYYY-MM-DD HH:MM\"");
            if (to < from) return Usage("--selection: TO is before FROM");
            selection = true;
        } else if (a == "--saved-ends") {
            // The check after the loop reads c.ExportSavedTime to refuse this option together with
            // --selection.
            ExportSavedTimeClick(s, true);
        } else if (a == "--omit-blanks") {
            c.DropBlanksChkBox = true;
        } else if (a == "--separate-files") {
            c.SeparateFiles = true;
        } else if (a == "--annotations") {
            c.ExportSightingsText = true;
        } else if (a == "--blocks") {
            c.TidyTables = false;
        } else if (a == "--force") {
            c.OverwriteExisting = true;
        } else if (a == "--out") {
            if (!value(out)) return Usage("--out needs a folder or -");
            toStdout = out == "-";
        } else if (a == "--settings") {
            // Already loaded in the first pass; skipping the path keeps it from being taken as a
            // data file.
            ++i; // loaded above
        } else if (a == "--save-settings") {
            if (!value(saveTo)) return Usage("--save-settings needs a file");
        } else if (a.rfind("--", 0) == 0) {
            return Usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    // --save-settings alone is a complete command; otherwise at least one file is needed.
    if (files.empty() && saveTo.empty()) return Usage("no FILE given");
    if (selection && c.ExportSavedTime)
        return Usage("--selection and --saved-ends exclude each other");

    // The filters, as the boxes would be set.
    if (const std::string why = ApplyFilterOptions(s, ui, filters); !why.empty()) return Usage(why);

    // The data type first: it may change the period.
    if (type >= 0) ExpWhatRadioGpClick(s, ui, type);
    if (period >= 0) ExpPeriodRadioGpClick(s, ui, period);
    // Applied again with the group's current value, which also covers a type that came from a
    // definition, so a period chosen after the type is brought back in line with it. A note
    // follows when the period then differs from the one asked for, but the export goes on.
    ExpWhatRadioGpClick(s, ui, c.ExpWhatRadioGp);
    if (period >= 0 && c.ExpPeriodRadioGp != period)
        std::cerr << "zebo-cli export: this data type is exported by day\n";

    if (!saveTo.empty()) {
        // The definition records whether output goes to standard output; FileOrJotter is reset to
        // 0 before any export, and the output handling below sets it again.
        c.FileOrJotter = toStdout ? 1 : 0;
        // Only the selected-time choice is switched on for the definition; the range minutes are
        // put on the session later, just before the run.
        if (selection) ExportSelectedTimeClick(s, true);
        if (const TIoStatus st = SaveExportSettings(s, extras, saveTo); !st.Ok()) {
            std::cerr << saveTo << ": export settings not written: " << st.Text << "\n";
            return kExitFailed;
        }
        std::cout << "export settings saved to\t" << saveTo << "\n";
        if (files.empty()) return kExitDone;
        c.FileOrJotter = 0;
    }

    int status = kExitDone;
    std::vector<std::string> found;
    // Each file is checked on its own; a bad one is reported and sets exit 1, while the others are
    // still exported.
    for (const std::string& f : files) {
        if (const std::string why = InputFileProblem(f); why.empty()) {
            found.push_back(f);
        } else {
            std::cerr << f << ": not exported: " << why << "\n";
            status = kExitFailed;
        }
    }
    if (found.empty()) return status;

    if (toStdout) {
        c.FileOrJotter = 1;
        // Each result line goes straight to standard output instead of to a file.
        c.ResultsSink = [](const std::string& line) { std::cout << line << '\n'; };
    } else {
        // Without --out, outputs go in the first usable file's folder, or in the current folder
        // when that file was named without one.
        c.OutputFolder = out.empty() ? ExtractFileDir(found.front()) : out;
        if (c.OutputFolder.empty()) c.OutputFolder = ".";
        // --out must name an existing folder, recognised by InputFileProblem's exact folder
        // message on the path or on the path with "/." appended.
        if (InputFileProblem(c.OutputFolder) != "is a folder, not a file" &&
            InputFileProblem(c.OutputFolder + "/.") != "is a folder, not a file")
            return Usage("--out: no such folder: " + c.OutputFolder);
    }
    // The selection is switched on and its range set only now, after any definition was saved.
    if (selection) {
        ExportSelectedTimeClick(s, true);
        s.RangeStartMin = from;
        s.RangeEndMin = to;
        s.SelectionInForce = true;
    }

    const TExportRunResult run = ExportBatch(s, ui, found);
    std::string lastName;
    // run.Files is read in step with found, stopping at the shorter of the two.
    for (size_t i = 0; i < run.Files.size() && i < found.size(); ++i) {
        const TExportResult& r = run.Files[i];
        if (r.Ok()) {
            // A result named "File" leaves lastName as it was, so that file's line names the
            // previous output, or nothing before any.
            if (r.OutputName != "File") lastName = r.OutputName;
            if (!toStdout) std::cout << found[i] << "\texported to\t" << lastName << "\n";
        } else {
            std::cerr << found[i] << ": not exported: " << r.Reason << "\n";
        }
    }
    if (run.Stopped) std::cerr << "zebo-cli export: stopped: unfinished outputs were removed\n";
    for (const std::string& line : s.ErrorsMemo.Lines()) std::cerr << line << "\n";
    // run.Ok() false sets exit 1; files refused before the run have already set it.
    if (!run.Ok()) status = kExitFailed;
    return status;
}

} // namespace

// Registers the command name, its one-line summary, a lambda building the full usage text, and the
// handler.
ZEBO_CLI_COMMAND(
    "export", "export detections, counts or noise as tab-separated tables",
    [] { return std::string(kUsageHead) + kFilterOptionsUsage + kUsageTail; }, ExportCommand);

} // namespace zebo::cli
