/*
 * Registers the "open" command. It reads its options into a fresh Session, then opens one to three
 * files, or one file together with its set partner, through the same opening routines the window
 * uses. It then prints the session's results list, its errors list and the information lists of
 * each slot left open. The registered gains, the UI object and the filters are set up, in that
 * order, before any file is opened.
 */
#include "cli_commands.h"
#include "cli_ui.h"

#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"

#include <iostream>

namespace zebo::cli {

namespace {

constexpr const char* kUsage =
    "usage: zebo-cli open [--set] [--admin] [--report-errors] [--default-cycle]\n"
    "                     FILE...\n"
    "\n"
    "Opens up to three data files into the slots as the window's open dialog does\n"
    "and prints what opening reports: the Results and error lists, then each open\n"
    "slot's information lists. Gains are looked up in \"ZEBO specific settings.txt\"\n"
    "in the current folder.\n"
    "\n"
    "  --set            FILE (one only) opens with its ZB1/ZB3 partner, as a set\n"
    "  --admin          administrator mode, as in the window\n"
    "  --report-errors  the \"report errors\" box: further checks and the mapping's\n"
    "                   diagnostics, as messages on standard error\n"
    "  --default-cycle  ignore the logged switch range (\"use default cycle\")\n"
    "\n"
    "Exits 1 when a file was not opened.\n";

int OpenCommand(const std::vector<std::string>& args) {
    Session s;
    bool fileSet = false;
    std::vector<std::string> files;
    for (const std::string& a : args) {
        if (a == "--set")
            fileSet = true;
        else if (a == "--admin")
            s.AdminMode = true;
        else if (a == "--report-errors")
            s.ErrorsAsMessages = true;
        else if (a == "--default-cycle")
            s.TreatAsCorrupted = true;
        else if (a.rfind("--", 0) == 0) {
            // Only words beginning with "--" are treated as options here; a word with a single
            // dash falls through to the file list.
            std::cerr << "zebo-cli open: unknown option " << a << "\n";
            return kExitUsage;
        } else {
            files.push_back(a);
        }
    }
    // Refuses no file, more than three files, or --set with anything but exactly one file; for
    // example "--set a b" gets the --set message and exits with kExitUsage.
    if (files.empty() || files.size() > 3 || (fileSet && files.size() != 1)) {
        std::cerr << "zebo-cli open: " << (fileSet ? "one FILE with --set" : "one to three files")
                  << ", please\n";
        return kExitUsage;
    }
    s.RegisteredGains = ReadRegisteredGains({kRegisteredGainsFileName});
    TCliUi ui;
    StartUpFilters(s);

    // With --set only files.front() is passed; the count check above guarantees that it is the
    // only file.
    const bool ok = fileSet ? OpenFileSet(s, ui, files.front()) : OpenChosenFiles(s, ui, files);

    for (const std::string& line : s.DataMemo().Lines()) std::cout << line << "\n";
    for (const std::string& line : s.ErrorsMemo.Lines()) std::cout << line << "\n";
    // Slots are numbered from 1 to kMaxSlots and Fs is indexed by that number, so element 0 is
    // never printed here.
    for (int n = 1; n <= kMaxSlots; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        if (!f.Open) continue;
        std::cout << "Slot " << n << "\n";
        for (const TTextList& list : f.Meta)
            for (const std::string& line : list.Lines()) std::cout << line << "\n";
    }
    // Everything above is printed even when opening failed; only the exit code reports the
    // failure.
    return ok ? 0 : 1;
}

} // namespace

ZEBO_CLI_COMMAND("open", "open data files as the window does and print what opening reports",
                 kUsage, OpenCommand);

} // namespace zebo::cli
