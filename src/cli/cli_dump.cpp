/*
 * Implements the dump command. It opens one data file read-only in slot 1, builds the minute index
 * and seeks to the start minute. It then prints each record the reader delivers through
 * TDumpWriter until the reader leaves play or passes the --to minute. Type 254 records print as M
 * lines and all others as C lines, with extra fields for ZB3 files, and a closing E line is always
 * written. Messages then go to standard error, and a damaged file exits with kExitFailed.
 */
#include "cli_commands.h"
#include "cli_ui.h"

#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/minute_map.h"
#include "core/slots/record_reader.h"

#include <cstdio>
#include <iostream>
#include <optional>

namespace zebo::cli {

namespace {

constexpr const char* kUsage =
    "usage: zebo-cli dump FILE [--from MINUTE] [--to MINUTE] [--no-filters]\n"
    "\n"
    "Prints every record the reader delivers from the data file FILE, one\n"
    "tab-separated line each:\n"
    "  M  a minute: minute number, DegC, AngleN; in ZB3 files also NofBands,\n"
    "     Noise, LastClkTimeInMin, NClxInMin\n"
    "  C  a click: minute number, FiveMuSec, record type, Ncyc, BW, avF, EndFreq,\n"
    "     MaxPk, Envelope, MaxPascals; in ZB3 files also NinTrain, tallModeF,\n"
    "     avPRF, Qn, SpClass, TrnSpN, EncSpN\n"
    "  E  the end\n"
    "\n"
    "  --from MINUTE  start at this minute number (as the header's FirstLoggedMin\n"
    "                 counts); the file's first minute without it\n"
    "  --to MINUTE    stop after this minute\n"
    "  --no-filters   ignore the filters (the \"ignore filters\" box); without it\n"
    "                 the filters a session starts with apply\n"
    "\n"
    "The file is only read: damage is reported, never repaired, and a missing minute\n"
    "index is built in memory (its map file is written beside the file when the\n"
    "folder is writable).\n"
    "\n"
    "Exits 1 when the file cannot be opened or is damaged (the records that could\n"
    "be read are printed all the same).\n";

// The number must fill the whole text. "120" gives 120; "12x" stops after two characters and gives
// nullopt. A text that is not a number, or is out of range, makes stoll throw, which also gives
// nullopt.
std::optional<int64_t> MinuteArgument(const std::string& text) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// One line per record, tab-separated, gathered in a buffer written in large pieces.
class TDumpWriter {
public:
    // Output builds up in one string and goes to stdout through fwrite, not std::cout. The
    // destructor writes out whatever is still buffered.
    ~TDumpWriter() { Flush(); }
    void Field(int64_t v) {
        char text[24];
        // Each field carries its own leading tab, so a line is a one-letter tag followed by its
        // fields.
        const int n = std::snprintf(text, sizeof text, "\t%lld", static_cast<long long>(v));
        out_.append(text, static_cast<size_t>(n));
    }
    void Tag(char c) { out_.push_back(c); }
    // Once the buffer passes 1 MiB (1u << 20 bytes) it is written out, and only at the end of a
    // line, so no record line is split between writes.
    void EndLine() {
        out_.push_back('\n');
        if (out_.size() > (1u << 20)) Flush();
    }
    void Pascals(float pa) {
        char text[32];
        const int n = std::snprintf(text, sizeof text, "\t%.1f", static_cast<double>(pa));
        out_.append(text, static_cast<size_t>(n));
    }
    void Flush() {
        std::fwrite(out_.data(), 1, out_.size(), stdout);
        out_.clear();
    }

private:
    std::string out_;
};

void MinuteLine(TDumpWriter& w, const TFileRec& f) {
    w.Tag('M');
    w.Field(f.NrTime.Mn);
    w.Field(f.DegC);
    w.Field(f.AngleN);
    if (f.FileType == ftZB3) {
        w.Field(f.NofBands);
        w.Field(f.Noise);
        w.Field(f.LastClkTimeInMin);
        w.Field(f.NClxInMin);
    }
    w.EndLine();
}

void ClickLine(TDumpWriter& w, const TFileRec& f) {
    const tClk& c = f.NrClk;
    w.Tag('C');
    w.Field(f.NrTime.Mn);
    w.Field(f.NrTime.FiveMuSec);
    w.Field(f.NRtypeN);
    w.Field(c.Ncyc);
    w.Field(c.BW);
    w.Field(c.avF);
    w.Field(c.EndFreq);
    w.Field(c.MaxPk);
    w.Field(c.Envelope);
    w.Pascals(c.MaxPascals);
    if (f.FileType == ftZB3) {
        w.Field(c.NinTrain);
        w.Field(c.tallModeF);
        w.Field(c.avPRF);
        w.Field(c.Qn);
        w.Field(c.SpClass);
        w.Field(c.TrnSpN);
        w.Field(c.EncSpN);
    }
    w.EndLine();
}

int DumpCommand(const std::vector<std::string>& args) {
    std::string path;
    std::optional<int64_t> from, to;
    bool noFilters = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --from and --to take a value only if one follows. As the last argument they fall through
        // to the unknown-option branch below. A repeated option keeps its last value.
        if ((a == "--from" || a == "--to") && i + 1 < args.size()) {
            const std::optional<int64_t> m = MinuteArgument(args[++i]);
            if (!m) {
                std::cerr << "zebo-cli dump: " << a << " needs a minute number, not '" << args[i]
                          << "'\n";
                return kExitUsage;
            }
            (a == "--from" ? from : to) = m;
        } else if (a == "--no-filters") {
            noFilters = true;
        } else if (a.rfind("--", 0) == 0 || !path.empty()) {
            std::cerr << "zebo-cli dump: "
                      << (a.rfind("--", 0) == 0 ? "unknown option or no value: "
                                                : "one FILE only, not also ")
                      << a << "\n";
            return kExitUsage;
        } else {
            path = a;
        }
    }
    if (path.empty()) {
        std::cerr << "zebo-cli dump: FILE is needed\n";
        return kExitUsage;
    }

    Session s;
    TCliUi ui;
    StartUpFilters(s);
    s.ReadInputsOnly = true; // a diagnostic reader: the file is never written
    // A failed open returns 1, the same value as kExitFailed; the reason comes from the open
    // itself.
    if (!OpenFileIntoSlot(s, ui, path, 1)) return 1;
    // The filters are ignored only after the file is open, through the same box click the
    // interface uses.
    if (noFilters) FilterBoxClick(s, ui, fbIgnoreFilters, true);
    TFileRec& f = s.Fs[1];
    // The index first, so that a file that ends early or lacks its end marker is said to (as a
    // message: the Results lines of the opening and mapping are not repeated at the end).
    MapSlot(s, ui, 1, false);
    // The Results lines counted here come from opening and mapping, and the final report skips
    // them.
    const size_t resultsShown = s.DataMemo().Count();

    // The seek leaves the slot at the first record at or after the minute's start: the
    // minute's own record.
    SeekSlot(s, ui, 1, from.value_or(f.FirstLoggedMin), 0);
    TDumpWriter w;
    auto print = [&] {
        if (f.NRtypeN == 254)
            MinuteLine(w, f);
        else
            ClickLine(w, f);
    };
    // The record at the seek position is printed first if the slot is in play and that record is
    // not past --to. The loop then reads and prints until the reader leaves play or a later minute
    // appears. With --to 100, the first record of minute 101 ends the loop unprinted.
    if (f.InPlay && (!to || f.NrTime.Mn <= *to)) {
        print();
        for (;;) {
            ReadNext(s, ui, 1);
            if (!f.InPlay || (to && f.NrTime.Mn > *to)) break;
            print();
        }
    }
    // The E line is written even when no record was printed. Everything buffered is flushed before
    // the messages go to standard error.
    w.Tag('E');
    w.EndLine();
    w.Flush();
    for (const std::string& line : s.ErrorsMemo.Lines()) std::cerr << line << "\n";
    const std::vector<std::string>& results = s.DataMemo().Lines();
    for (size_t i = resultsShown; i < results.size(); ++i) std::cerr << results[i] << "\n";
    // A damaged file was printed as far as it could be read, which is not the whole file.
    if (f.RecordClassErrorFound || f.DamageReported) {
        std::cerr << path
                  << ": the file is damaged; the records above are those that could be "
                     "read\n";
        return kExitFailed;
    }
    return kExitDone;
}

} // namespace

ZEBO_CLI_COMMAND("dump", "print every record the reader delivers, one line each", kUsage,
                 DumpCommand);

} // namespace zebo::cli
