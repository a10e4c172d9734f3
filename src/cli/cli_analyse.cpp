/*
 * Implements the zebo-cli commands analyse, correlate and diel, each registered below with a usage
 * text built from its head, the shared filter-options text and its tail. Every command builds a
 * fresh Session with the start-up filters and read-only inputs, and parses its arguments through
 * ParseArgs. It applies the filter options before OpenInputs loads the files into slots 1 and 2,
 * then runs its analysis and writes a tab-separated table with one header line to standard output.
 * Wrong arguments return kExitUsage and inputs that cannot be processed return kExitFailed, each
 * with a message on standard error.
 */
#include "cli_commands.h"
#include "cli_filter_options.h"
#include "cli_ui.h"

#include "core/analysis/correlation.h"
#include "core/analysis/diel.h"
#include "core/analysis/results_analysis.h"
#include "core/export/export_output.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/slots/file_slots.h"

#include <cstdio>
#include <iostream>

namespace zebo::cli {

namespace {

// Fixed-point text with `digits` places, so Decimals(2.5, 2) gives "2.50"; snprintf cuts the text
// short rather than overrunning the buffer if it is too long.
std::string Decimals(double v, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// Same message shape as Failed; only the exit code differs, marking wrong arguments rather than
// unusable inputs.
int Usage(const std::string& command, const std::string& why) {
    std::cerr << "zebo-cli " << command << ": " << why << "\n";
    return kExitUsage;
}

int Failed(const std::string& command, const std::string& why) {
    std::cerr << "zebo-cli " << command << ": " << why << "\n";
    return kExitFailed;
}

// The arguments every analysis takes: files, filter options, and its own options (`take`
// returns true when it took args[i], setting `error` when its value is wrong).
struct TAnalysisArgs {
    // The positional arguments in the order given; OpenInputs puts Files[k] into slot k + 1.
    std::vector<std::string> Files;
    TFilterOptions Filters;
};

// Each argument is tried first as a filter option, then as the command's own option, then rejected
// if it starts with "--", and otherwise kept as a file. A command option sharing a filter option's
// name would therefore never reach `take`. `take` gets `i` by reference so it can step past a
// value it consumes. The first error text is returned, or an empty string when all arguments were
// taken.
template <typename Take>
std::string ParseArgs(const std::vector<std::string>& args, TAnalysisArgs& out, Take take) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string error;
        // A taken option with an error stops the parse at once, so later arguments are not looked
        // at.
        if (TakeFilterOption(args, i, out.Filters, error)) {
            if (!error.empty()) return error;
        } else if (take(a, i, error)) {
            if (!error.empty()) return error;
        } else if (a.rfind("--", 0) == 0) {
            return "unknown option " + a;
        } else {
            out.Files.push_back(a);
        }
    }
    return "";
}

// Opens each file into slots 1, 2, ... after the filters are set; false, said on standard
// error, when one cannot be opened.
bool OpenInputs(const std::string& command, Session& s, TCliUi& ui,
                const std::vector<std::string>& files, bool zb3Only) {
    int status = kExitDone;
    // A file that ExportInputs drops makes the whole open fail through the count check below.
    const std::vector<std::string> found = ExportInputs(
        files,
        [zb3Only](const std::string& f) -> std::string {
            // An empty reason accepts the path; with zb3Only a path that IsZB3Path rejects gets
            // "not a .ZB3 file".
            return zb3Only && !IsZB3Path(f) ? "not a .ZB3 file" : "";
        },
        status);
    if (found.size() != files.size()) return false;
    // Slots are numbered from 1, which is why the commands read s.Fs[1] and s.Fs[2]; opening stops
    // at the first file that fails.
    for (size_t k = 0; k < found.size(); ++k)
        if (!OpenFileIntoSlot(s, ui, found[k], static_cast<int>(k) + 1)) {
            std::cerr << "zebo-cli " << command << ": " << found[k] << ": cannot be opened\n";
            return false;
        }
    return true;
}

// ---- analyse ----

const char* const kAnalyseHead =
    "usage: zebo-cli analyse FILE [--from TIME --to TIME] [options]\n"
    "\n"
    "Summarises one data file under the filters: minutes analysed and acoustic,\n"
    "clicks and their rates, truncated minutes, mean temperature and angle, the\n"
    "quality and species totals and, for ZB3 files, the time interval clustering\n"
    "index of the trains. Writes a tab-separated table of two columns, Figure and\n"
    "Value, with one column-header line.\n"
    "\n"
    "  --from TIME   the first minute analysed, \"YYYY-MM-DD HH:MM\"\n"
    "  --to TIME     the last minute analysed, \"YYYY-MM-DD HH:MM\"\n"
    "\n"
    "Filters (options not given keep the start-up filters: Hi and Mod quality,\n"
    "NBHF):\n";
// Appended after kFilterOptionsUsage when the command is registered.
const char* const kAnalyseTail = "\n"
                                 "Exits 1 when the file cannot be analysed (standard error says\n"
                                 "why), 2 when the arguments are wrong.\n";

int AnalyseCommand(const std::vector<std::string>& args) {
    const std::string cmd = "analyse";
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true; // an analysis never writes its data file
    TAnalysisArgs in;
    std::string from, to;
    const std::string why =
        ParseArgs(args, in, [&](const std::string& a, size_t& i, std::string& error) {
            // Returning false hands the argument on to ParseArgs' unknown-option and file checks.
            if (a != "--from" && a != "--to") return false;
            // A trailing option with no value still counts as taken, so ParseArgs returns the
            // error text.
            if (i + 1 >= args.size())
                error = a + " needs \"YYYY-MM-DD HH:MM\"";
            else
                (a == "--from" ? from : to) = args[++i];
            return true;
        });
    if (!why.empty()) return Usage(cmd, why);
    if (in.Files.size() != 1) return Usage(cmd, "give exactly one FILE");
    // Either both bounds or neither; without them the range is left as it is after opening.
    if (from.empty() != to.empty()) return Usage(cmd, "--from and --to go together");
    int64_t first = 0, last = 0;
    if (!from.empty()) {
        if (!ParseMinute(from, first)) return Usage(cmd, "--from: \"YYYY-MM-DD HH:MM\": " + from);
        if (!ParseMinute(to, last)) return Usage(cmd, "--to: \"YYYY-MM-DD HH:MM\": " + to);
        // Equal bounds are allowed and give a one-minute range.
        if (last < first) return Usage(cmd, "--to is before --from");
    }
    // Filters must be in force before the files are opened.
    if (const std::string e = ApplyFilterOptions(s, ui, in.Filters); !e.empty())
        return Usage(cmd, e);
    if (!OpenInputs(cmd, s, ui, in.Files, false)) return kExitFailed;
    const TFileRec& f = s.Fs[1];
    if (!from.empty()) {
        // Only a range lying wholly outside the file fails. Partial overlap is clipped: for a file
        // spanning minutes 100..500, --from 50 --to 200 analyses 100..200.
        if (last < f.FirstProcessMin || first > f.LastProcessMin)
            return Failed(cmd, "--from .. --to holds no minute of " + f.ShortName);
        s.RangeStartMin = std::max(first, f.FirstProcessMin);
        s.RangeEndMin = std::min(last, f.LastProcessMin);
        s.SelectionInForce = true;
    }
    TAnalysisState& a = s.Analysis;
    const TAnalysisEnd end = AnalyseFile(s, ui, a, 1);
    if (end != TAnalysisEnd::Done) return Failed(cmd, "the analysis was stopped");
    const TAnalysisAccumulators& acc = a.Page.Acc;
    // Clamped to 1 so that no acoustic minutes cannot divide by zero. For example, 300 clicks over
    // 120 acoustic minutes gives 2.50 per minute, 150.00 per hour and 3600.00 per day.
    const int64_t acoustic = std::max<int64_t>(1, acc.AcousticMinutes);
    const double rate = static_cast<double>(acc.ClicksTotal) / static_cast<double>(acoustic);
    std::vector<std::pair<std::string, std::string>> rows = {
        {"File", f.ShortName},
        {"From", MinuteDateText(s.RangeStartMin)},
        {"To", MinuteDateText(s.RangeEndMin)},
        {"Minutes analysed", std::to_string(acc.MinutesAnalysed)},
        {"Acoustic minutes", std::to_string(acc.AcousticMinutes)},
        {"Clicks", std::to_string(acc.ClicksTotal)},
        {"Clicks per minute", Decimals(rate, 2)},
        {"Clicks per hour", Decimals(rate * 60, 2)},
        {"Clicks per day", Decimals(rate * 1440, 2)},
        {"Minute click limit", std::to_string(PerMinuteLimit(s, 1))},
        {"Truncated minutes", std::to_string(acc.TruncatedMinutes)},
    };
    if (f.FileType == ftZB3)
        rows.push_back(
            {"Detection positive minutes", std::to_string(acc.DetectionPositiveMinutes)});
    // The temperature row appears only when the analysis filled the page's temperature label.
    if (!a.Page.MeanDegCLbl.empty())
        rows.push_back({"Mean temperature C", std::to_string(acc.TemperatureSum / (acoustic * 5))});
    rows.push_back({"Mean angle", std::to_string(acc.AngleSum / acoustic)});
    // Each of these labels becomes a row named "Text"; labels that are empty or hold only spaces
    // are skipped.
    for (const std::string* label : {&a.Page.OneGbLastsLbl, &a.Page.TICvalueLbl,
                                     &a.Page.AnalysisDPMperDayLbl, &a.Page.TruncatedMinsLbl})
        if (!TrimSpaces(*label).empty()) rows.push_back({"Text", TrimSpaces(*label)});
    // The memo's "name\tvalue" lines: quality and species totals, PRF mode, On Mins.
    for (const std::string& line : a.Page.AnalysisMemo.Lines()) {
        // Only lines with exactly one tab are kept; lines with no tab or two or more are dropped.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) continue;
        rows.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    std::cout << "Figure\tValue\n";
    for (const auto& [name, value] : rows) std::cout << name << "\t" << value << "\n";
    return kExitDone;
}

// ---- correlate ----

const char* const kCorrelateHead =
    "usage: zebo-cli correlate FILE1 [FILE2] [--bin MINUTES] [options]\n"
    "\n"
    "With one file, the autocorrelation of its click counts per bin, for finding\n"
    "the typical length of encounters; with two ZB3 files that overlap in time,\n"
    "the cross-correlation of their counts over the overlap, for finding a time\n"
    "offset between two loggers. Writes a tab-separated table with one\n"
    "column-header line: Lag (bins; for two files, positive when FILE1's counts\n"
    "lead), Minutes, r, and Significance (2/sqrt(N), the 95% level). The\n"
    "autocorrelation adds FirstBelow, 1 on the first lag below the significance\n"
    "level: the encounter duration.\n"
    "\n"
    "  --bin MINUTES   minutes per bin (default 60)\n"
    "\n"
    "Filters (options not given keep the start-up filters: Hi and Mod quality,\n"
    "NBHF):\n";
const char* const kCorrelateTail =
    "\n"
    "Exits 1 when the files cannot be correlated (standard error says why), 2\n"
    "when the arguments are wrong.\n";

int CorrelateCommand(const std::vector<std::string>& args) {
    const std::string cmd = "correlate";
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true;
    TAnalysisArgs in;
    // The default bin is 60 minutes when --bin is not given.
    int64_t bin = 60;
    const std::string why =
        ParseArgs(args, in, [&](const std::string& a, size_t& i, std::string& error) {
            if (a != "--bin") return false;
            if (i + 1 >= args.size()) {
                error = "--bin needs MINUTES";
                return true;
            }
            const std::string v = args[++i];
            try {
                size_t used = 0;
                // `used` must cover the whole value, so "60x" is rejected; non-numbers and
                // out-of-range values make stoll throw, and the catch gives the same message.
                bin = std::stoll(v, &used);
                if (used != v.size() || bin < 1 || bin > 100'000) error = "--bin: 1 to 100000";
            } catch (...) {
                error = "--bin: 1 to 100000";
            }
            return true;
        });
    if (!why.empty()) return Usage(cmd, why);
    // One file means autocorrelation, two mean cross-correlation.
    if (in.Files.empty() || in.Files.size() > 2) return Usage(cmd, "give FILE1 and maybe FILE2");
    if (const std::string e = ApplyFilterOptions(s, ui, in.Filters); !e.empty())
        return Usage(cmd, e);
    const bool cross = in.Files.size() == 2;
    // For two files zb3Only is set, so each must be a ZB3 path.
    if (!OpenInputs(cmd, s, ui, in.Files, cross)) return kExitFailed;
    if (cross) {
        const TFileRec& f1 = s.Fs[1];
        const TFileRec& f2 = s.Fs[2];
        // No overlap when the later start comes after the earlier end.
        if (std::max(f1.FirstProcessMin, f2.FirstProcessMin) >
            std::min(f1.LastProcessMin, f2.LastProcessMin))
            return Failed(cmd, "Files 1 and 2 must be ZB3 files and must overlap in time");
        s.RangeStartMin = std::max(f1.FirstProcessMin, f2.FirstProcessMin);
        s.RangeEndMin = std::min(f1.LastProcessMin, f2.LastProcessMin);
    }
    // At least 10 bins must fit in the range; at the default bin of 60 that needs 600 minutes.
    if (s.RangeEndMin - s.RangeStartMin + 1 < 10 * bin)
        return Failed(cmd, "Too few samples at this bin size: fewer than 10 bins of " +
                               std::to_string(bin) + " minutes");
    std::cout.setf(std::ios::fixed);
    if (!cross) {
        // Only whole bins count: 1000 minutes at bin 60 gives 16 bins and leaves the last 40
        // minutes out.
        const int64_t n = (s.RangeEndMin - s.RangeStartMin + 1) / bin;
        const TAutocorrelation r = Autocorrelate(ReadCountSeries(s, ui, 1, bin, n, "reading data"));
        ui.ProgressEnd("");
        if (r.AllNil) return Failed(cmd, "All values nil.");
        std::cout << "Lag\tMinutes\tr\tSignificance\tFirstBelow\n";
        // Lag j starts at 0 and Minutes is j * bin. FirstBelow is 1 only on the row whose lag
        // equals r.FirstBelow.
        for (int j = 0; j < static_cast<int>(r.R.size()); ++j)
            std::cout << j << "\t" << j * bin << "\t" << Decimals(r.R[static_cast<size_t>(j)], 5)
                      << "\t" << Decimals(r.Significance, 5) << "\t" << (j == r.FirstBelow ? 1 : 0)
                      << "\n";
        return kExitDone;
    }
    // One bin more than the whole bins: 1000 overlapping minutes at bin 60 give 17 bins, the 17th
    // starting at minute 960.
    const int64_t n = (s.RangeEndMin - s.RangeStartMin + 1) / bin + 1;
    const std::vector<int64_t> s1 = ReadCountSeries(s, ui, 1, bin, n, "reading data 1");
    const std::vector<int64_t> s2 = ReadCountSeries(s, ui, 2, bin, n, "reading data 2");
    ui.ProgressEnd("");
    const TCrossCorrelation r = CrossCorrelate(s1, s2);
    // L is the largest lag reported; at least one lag each way is needed.
    if (r.L < 1) return Failed(cmd, "Too few samples at this bin size");
    std::cout << "Lag\tMinutes\tr\tSignificance\n";
    // Writes 2L + 1 rows. Negative lags come from R1 indexed by -i, and lag 0 and positive lags
    // come from R2.
    for (int i = -r.L; i <= r.L; ++i) {
        const float v = i < 0 ? r.R1[static_cast<size_t>(-i)] : r.R2[static_cast<size_t>(i)];
        std::cout << i << "\t" << i * bin << "\t" << Decimals(v, 5) << "\t"
                  << Decimals(r.Significance, 5) << "\n";
    }
    return kExitDone;
}

// ---- diel ----

const char* const kDielHead =
    "usage: zebo-cli diel FILE --from DAY --to DAY [--param N] [--hourly]\n"
    "                [options]\n"
    "\n"
    "The mean of a click parameter by time of day over the whole days DAY\n"
    "(\"YYYY-MM-DD\") from --from to --to, under the filters. Hourly values when\n"
    "fewer than 200,000 clicks count, else ten-minute values. Writes a\n"
    "tab-separated table with one column-header line: Hour (or TenMinsFrom, the\n"
    "minute of the day), MeanValue, and Clicks, the clicks that went into it.\n"
    "\n"
    "  --param N   0 kHz (default), 1 duration in cycles, 2 sound pressure in\n"
    "              tenths of a Pa, 3 envelope, 4 number of clicks, 5 bandwidth,\n"
    "              6 end kHz, 7 clicks per second of trains (ZB3 files)\n"
    "  --hourly    hourly values also for 200,000 clicks or more\n"
    "\n"
    "Filters (options not given keep the start-up filters: Hi and Mod quality,\n"
    "NBHF):\n";
const char* const kDielTail =
    "\n"
    "Exits 1 when the file cannot give a pattern (standard error says\n"
    "why, as for fewer than 20 clicks), 2 when the arguments are wrong.\n";

int DielCommand(const std::vector<std::string>& args) {
    const std::string cmd = "diel";
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true;
    TAnalysisArgs in;
    std::string from, to;
    int param = 0;
    bool hourly = false;
    const std::string why =
        ParseArgs(args, in, [&](const std::string& a, size_t& i, std::string& error) {
            // --hourly is a flag and takes no value.
            if (a == "--hourly") {
                hourly = true;
                return true;
            }
            if (a != "--from" && a != "--to" && a != "--param") return false;
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return true;
            }
            const std::string v = args[++i];
            if (a == "--param") {
                // Exactly one digit from 0 to 7, so "07" and "8" are both rejected.
                if (v.size() != 1 || v[0] < '0' || v[0] > '7')
                    error = "--param: 0 to 7";
                else
                    param = v[0] - '0';
            } else {
                (a == "--from" ? from : to) = v;
            }
            return true;
        });
    if (!why.empty()) return Usage(cmd, why);
    if (in.Files.size() != 1) return Usage(cmd, "give exactly one FILE");
    if (from.empty() || to.empty()) return Usage(cmd, "--from DAY and --to DAY are needed");
    int64_t first = 0, last = 0;
    // Days are read as their midnight minutes.
    if (!ParseMinute(from + " 00:00", first)) return Usage(cmd, "--from: \"YYYY-MM-DD\": " + from);
    if (!ParseMinute(to + " 00:00", last)) return Usage(cmd, "--to: \"YYYY-MM-DD\": " + to);
    if (last < first) return Usage(cmd, "--to is before --from");
    if (const std::string e = ApplyFilterOptions(s, ui, in.Filters); !e.empty())
        return Usage(cmd, e);
    if (!OpenInputs(cmd, s, ui, in.Files, false)) return kExitFailed;
    const TFileRec& f = s.Fs[1];
    if (param == 7 && f.FileType != ftZB3)
        return Failed(cmd, "--param 7 (clicks per second of trains) needs a ZB3 file");
    // The minute after the --to day ends, so that day is included whole; --from and --to on one
    // day span 1440 minutes.
    const int64_t endDay = last + 1440;
    // endDay lies past the range, hence <= against the file's first minute.
    if (endDay <= f.FirstProcessMin || first > f.LastProcessMin)
        return Failed(cmd, "the days given hold no minute of " + f.ShortName);
    const TDielBins b = GetDielBins(s, ui, 1, param, first, endDay);
    const TDielValues v = DielValues(b, param, hourly);
    // The click count is checked only after the bins are read; fewer than 20 clicks fails.
    if (b.N < 20)
        return Failed(cmd, "Too few values to display (" + std::to_string(b.N) + " clicks)");
    std::cout << (v.Hourly ? "Hour" : "TenMinsFrom") << "\tMeanValue\tClicks\n";
    // An hourly row sums six consecutive Count entries and a ten-minute row one, so the first
    // column is the hour or 10 * k, the minute of the day.
    const int width = v.Hourly ? 6 : 1;
    for (size_t k = 0; k < v.Values.size(); ++k) {
        int64_t clicks = 0;
        for (size_t j = k * width; j < (k + 1) * width; ++j) clicks += b.Count[j];
        std::cout << (v.Hourly ? k : 10 * k) << "\t" << v.Values[k] << "\t" << clicks << "\n";
    }
    return kExitDone;
}

} // namespace

// Each registration gives the command name, a one-line description, a builder for the full usage
// text and the handler.
ZEBO_CLI_COMMAND(
    "analyse", "the results analysis of one file as a tab-separated table",
    [] { return std::string(kAnalyseHead) + kFilterOptionsUsage + kAnalyseTail; }, AnalyseCommand);
ZEBO_CLI_COMMAND(
    "correlate", "auto- or cross-correlation of click counts per bin",
    [] { return std::string(kCorrelateHead) + kFilterOptionsUsage + kCorrelateTail; },
    CorrelateCommand);
ZEBO_CLI_COMMAND(
    "diel", "mean click parameter by hour of day as a tab-separated table",
    [] { return std::string(kDielHead) + kFilterOptionsUsage + kDielTail; }, DielCommand);

} // namespace zebo::cli
