/*
 * Runs the encounters subcommand, which turns ZB3 files that have a ZB1 file beside them into one
 * encounter table. The arguments set the session's export controls, filter options and output
 * choices on a Session that only reads its inputs. ExportInputs is given a check that refuses
 * non-ZB3 files and those without a ZB1 partner, together with status, and returns the pairs to
 * export. RunEncounterExportBatch fills the session's report memos. The chosen table's lines are
 * then taken from those memos and written to a file or to standard output.
 */
#include "cli_commands.h"
#include "cli_filter_options.h"
#include "cli_ui.h"

#include "core/encounters/encounter_export.h"
#include "core/export/export_output.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"

#include <charconv>
#include <iostream>

namespace zebo::cli {

namespace {

const char* const kUsageHead =
    "usage: zebo-cli encounters FILE.ZB3... [--silent-gap MIN] [--table T|A|joined]\n"
    "                           [--out FILE|-] [--force] [options]\n"
    "\n"
    "Cuts each ZB3 file and its ZB1 file (the file of the same base name beside\n"
    "it) into encounters: runs of train clicks in which no two classified clicks\n"
    "are more than the silent gap apart. Each encounter gets one tab-separated\n"
    "line: the \".T\" values from the ZB3 train clicks and the \".A\" values from\n"
    "the ZB1 clicks of its minutes that pass the click filters (frequency\n"
    "percentiles and mode, sweeps, click rates, spectral peaks and troughs).\n"
    "A ZB3 file without its ZB1 file is not exported: standard error names it,\n"
    "the other files still make the table, and the exit status is 1. The table\n"
    "is written under a temporary name and renamed when complete.\n"
    "\n"
    "  --silent-gap MIN    minutes after a classified click that end an\n"
    "                      encounter (default 10)\n"
    "  --table T|A|joined  the \".T\" table, the \".A\" table, or both side by\n"
    "                      side, line by line (default joined)\n"
    "  --out FILE|-        the table's file (default: beside the first file,\n"
    "                      \"ZB3ZB1Export.dat\", or \"ZB3Export.dat\" and\n"
    "                      \"ZB1Export.dat\" for T and A); - writes the table to\n"
    "                      standard output\n"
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
    std::cerr << "zebo-cli encounters: " << why << "\n";
    return kExitUsage;
}

// The ZB1 file beside a ZB3 file; empty when there is none.
std::string ZB1Partner(const std::string& zb3) {
    // Upper-case then lower-case extension; a candidate counts only when InputFileProblem finds
    // nothing wrong with it, so a ZB1 file with any problem is treated as absent.
    for (const char* ext : {".ZB1", ".zb1"})
        if (const std::string p = ChangeFileExt(zb3, ext); InputFileProblem(p).empty()) return p;
    return {};
}

int EncountersCommand(const std::vector<std::string>& args) {
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true; // the export never writes its data files
    std::vector<std::string> files;
    std::string out, table = "joined";
    bool force = false;
    TFilterOptions filters;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string filterError;
        if (TakeFilterOption(args, i, filters, filterError)) {
            if (!filterError.empty()) return Usage(filterError);
        } else if (a == "--silent-gap") {
            if (i + 1 >= args.size()) return Usage("--silent-gap needs a number of minutes");
            const std::string& v = args[++i];
            int g = -1;
            // std::from_chars accepts only digits with an optional leading minus, so the
            // full-length and non-negative checks refuse "10m", "" and "-3"; 0 passes.
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), g);
            if (ec != std::errc() || end != v.data() + v.size() || g < 0)
                return Usage("--silent-gap needs a whole number of minutes, not " + v);
            // The checked text is stored, not the parsed number.
            s.Export.SilentGapEdit = v;
        } else if (a == "--table") {
            if (i + 1 >= args.size()) return Usage("--table needs T, A or joined");
            table = args[++i];
            if (table != "T" && table != "A" && table != "joined")
                return Usage("--table needs T, A or joined, not " + table);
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
    // Filter options are collected during the loop and applied once after it; a problem they raise
    // is a usage error.
    if (const std::string why = ApplyFilterOptions(s, ui, filters); !why.empty()) return Usage(why);

    int status = kExitDone;
    const std::vector<std::string> pairs = ExportInputs(
        files,
        [](const std::string& f) -> std::string {
            if (!IsZB3Path(f)) return "not a .ZB3 file";
            if (ZB1Partner(f).empty())
                return "no ZB1 file of the same name beside it (" + ChangeFileExt(f, ".ZB1") + ")";
            return "";
        },
        status);
    // When no file passes the check, the status set while the files were screened is returned and
    // nothing is written.
    if (pairs.empty()) return status;

    const bool toStdout = out == "-";
    // The default name follows the table chosen: the T and A tables get their own names, and
    // joined gets kJoinedEncounterFile.
    if (out.empty()) {
        const char* name = table == "T"   ? "ZB3Export.dat"
                           : table == "A" ? "ZB1Export.dat"
                                          : kJoinedEncounterFile;
        // Beside the first file, also when it was named without a folder.
        out = FolderForMessages(pairs.front()) + "/" + name;
    }
    // The output replaces a file only when told to.
    if (!toStdout && FileExists(out) && !force) {
        std::cerr << out << ": exists; not replaced (--force replaces it)\n";
        return kExitFailed;
    }

    // Each pair's outcome comes back in run.Pairs; a failed pair makes the exit 1 but does not
    // keep the other pairs out of the table.
    const TEncounterExportRun run = RunEncounterExportBatch(s, ui, {}, pairs);
    for (const TEncounterPairResult& p : run.Pairs) {
        if (p.Exported) continue;
        std::cerr << p.Path << ": not exported: " << p.Problem << "\n";
        status = kExitFailed;
    }
    // Messages the run logged in the session's errors memo are passed on to standard error.
    for (const std::string& line : s.ErrorsMemo.Lines()) std::cerr << line << "\n";
    // A stopped run writes no table, even for pairs that were exported.
    if (run.Stopped) {
        std::cerr << "zebo-cli encounters: stopped: nothing was written\n";
        return kExitFailed;
    }
    // The T table is the first report memo and the A table the second; joined combines them line
    // by line.
    const std::vector<std::string> lines = table == "T"   ? s.ReportMemo1.Lines()
                                           : table == "A" ? s.ReportMemo2.Lines()
                                                          : JoinedEncounterLines(s);
    // Lines go straight to standard output: no temporary file is used, and the exists check above
    // did not apply.
    if (toStdout) {
        for (const std::string& l : lines) std::cout << l << '\n';
        return status;
    }
    // WriteEncounterTable is also given force and returns an empty string on success.
    if (const std::string why = WriteEncounterTable(out, lines, force); !why.empty()) {
        std::cerr << "zebo-cli encounters: " << why << "\n";
        return kExitFailed;
    }
    // Printed only after the table is written; status may still be 1 when some file was not
    // exported.
    std::cout << "encounters exported to\t" << out << "\n";
    return status;
}

} // namespace

ZEBO_CLI_COMMAND(
    "encounters", "encounters of ZB3/ZB1 pairs as a tab-separated table",
    [] { return std::string(kUsageHead) + kFilterOptionsUsage + kUsageTail; }, EncountersCommand);

} // namespace zebo::cli
