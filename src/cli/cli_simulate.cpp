/*
 * Implements the "simulate" command. It turns OUTDIR and its options into TSimOptions and converts
 * the start text, through TUploadControls, into a start minute. It refuses a folder already
 * holding DATA0.DEK. It then writes the card, the set-up files, truth.tsv and truth-minutes.tsv in
 * that order, and the first failure ends the command with exit 1. On success it prints a summary
 * and an upload command for the new card.
 */
#include "cli_commands.h"

#include "core/sdcard/sim_setup_files.h"
#include "core/sdcard/simulator.h"
#include "core/sdcard/upload_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"

#include <filesystem>
#include <iostream>

namespace zebo::cli {

namespace {

// The ranges stated in this help text are the ones the option loop in SimulateCommand enforces.
constexpr const char* kUsage =
    "usage: zebo-cli simulate OUTDIR [--zebo N] [--start \"YYYY-MM-DD HH:MM\"]\n"
    "                         [--minutes N] [--seed S] [--noise-rate N]\n"
    "                         [--file-mb N] [--card-files N] [--model Z|W]\n"
    "\n"
    "Writes a synthetic logger's SD card into OUTDIR (made when missing; it must\n"
    "not hold a card yet): DATA0.DEK and its DATA files, SETUP.DEK, truth.tsv\n"
    "(a line a simulated train) and truth-minutes.tsv (the logged clicks of each\n"
    "train in each minute). Prints what was made and the upload command for it.\n"
    "The same options make the same card.\n"
    "\n"
    "  --zebo N        the logger's number, 0 to 9999 (default 1234)\n"
    "  --start \"YYYY-MM-DD HH:MM\"\n"
    "                  the logger's start (default \"2024-06-01 12:00\")\n"
    "  --minutes N     minutes logged, 1 to 5000000 (default 1440)\n"
    "  --seed S        the seed of the simulation, a whole number from 0 (default 1)\n"
    "  --noise-rate N  mean sporadic noise clicks a minute, 0 to 60000 (default 20)\n"
    "  --file-mb N     the size of each DATA file in MB, 1 to 4096 (default 256);\n"
    "                  as on a formatted card every DATA file has this size\n"
    "  --card-files N  DATA files on the card in all, 1 to 256 (default: those the\n"
    "                  data needs); the ones past the data hold only zeros\n"
    "  --model Z|W     the logger model (default Z); W adds the second model's\n"
    "                  ZeboWS_settings.DEK and its mark in DATA0.DEK\n"
    "\n"
    "Exits 1 when OUTDIR holds a card already or the card cannot be written.\n";

// OUTDIR must be the first argument; an empty list or a leading option is a usage error.
int SimulateCommand(const std::vector<std::string>& args) {
    if (args.empty() || args[0].starts_with("--")) {
        std::cerr << "zebo-cli simulate: OUTDIR comes first\n";
        return kExitUsage;
    }
    const std::string folder = args[0];
    TSimOptions o;
    // The command line always asks for preallocated DATA files.
    o.Preallocate = true;
    std::string start = "2024-06-01 12:00";
    bool zeboW = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option takes a value. Checking before consuming makes a trailing option a usage
        // error instead of an out-of-range read.
        if (i + 1 >= args.size()) {
            std::cerr << "zebo-cli simulate: " << a << " needs a value\n";
            return kExitUsage;
        }
        // Consumes the value; the loop's own increment then moves to the next option.
        const std::string& v = args[++i];
        // --start and --model are handled before the number parse because their values are not
        // numbers.
        if (a == "--start") {
            start = v;
            continue;
        }
        if (a == "--model") {
            if (v != "Z" && v != "W") {
                std::cerr << "zebo-cli simulate: --model is Z or W, not '" << v << "'\n";
                return kExitUsage;
            }
            zeboW = v == "W";
            continue;
        }
        // All other options need a whole number. Negative values are refused here, so the branches
        // below only check their other bounds.
        const auto n = ParseWholeNumber(v);
        if (!n || *n < 0) {
            std::cerr << "zebo-cli simulate: " << a << " needs a whole number, not '" << v << "'\n";
            return kExitUsage;
        }
        // The option name and the range must both match. "--minutes 0" fails >= 1, and no later
        // branch takes "--minutes", so it reaches "not allowed". An unknown name with a numeric
        // value ends there too.
        if (a == "--zebo" && *n <= 9999)
            o.Zebo = static_cast<int>(*n);
        else if (a == "--minutes" && *n >= 1 && *n <= 5'000'000)
            o.Minutes = *n;
        else if (a == "--seed")
            o.Seed = static_cast<uint64_t>(*n);
        else if (a == "--noise-rate" && *n <= 60'000)
            o.NoiseRate = static_cast<int>(*n);
        else if (a == "--file-mb" && *n >= 1 && *n <= 4096)
            o.FileBytes = *n * 1'048'576;
        else if (a == "--card-files" && *n >= 1 && *n <= 256)
            o.CardFiles = static_cast<int>(*n);
        else {
            std::cerr << "zebo-cli simulate: " << a << " " << v << " is not allowed\n";
            return kExitUsage;
        }
    }
    // The start text is split into year, month, day, hour and minute. Each part is fed through the
    // upload page's edit setters, which validate it as the upload screen would.
    const auto boxes = SplitStartTimeText(start);
    TUploadControls page;
    if (boxes) {
        page.SetFileYearEdit((*boxes)[0]);
        page.SetFileMonthEdit((*boxes)[1]);
        page.SetFileDayEdit((*boxes)[2]);
        page.SetFileHrEdit((*boxes)[3]);
        page.SetFileMnEdit((*boxes)[4]);
    }
    // StartMinute is dereferenced only after both the split and the page accepted the time.
    if (!boxes || page.TimeInBoxesError) {
        std::cerr << "zebo-cli simulate: --start needs \"YYYY-MM-DD HH:MM\", not '" << start
                  << "'\n";
        return kExitUsage;
    }
    o.StartMinute = *page.StartMinute();

    // A failure to create the folder is not reported here; the DATA0.DEK check and the writes
    // follow regardless.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing DATA0.DEK means the folder holds a card already, so nothing is written over it.
    if (FileExists(folder + "/DATA0.DEK")) {
        std::cerr << "zebo-cli simulate: " << folder
                  << " already holds a card (DATA0.DEK); choose an empty folder\n";
        return 1;
    }
    // SimulateCard fills r. Its Trains and MinuteTrains then feed the two truth files written
    // below.
    TSimResult r;
    if (const TIoStatus s = SimulateCard(folder, o, r); !s.Ok()) {
        std::cerr << "zebo-cli simulate: writing the card in " << folder << " failed: " << s.Text
                  << "\n";
        return 1;
    }
    // The set-up files are written for the chosen logger number; zeboW selects the second model's
    // extra file.
    if (const TIoStatus s = WriteSimulatedSetupFiles(folder, o.Zebo, zeboW); !s.Ok()) {
        std::cerr << "zebo-cli simulate: writing the card's set-up files in " << folder
                  << " failed: " << s.Text << "\n";
        return 1;
    }
    const std::string truth = folder + "/truth.tsv";
    if (const TIoStatus s = WriteTruthFile(truth, r.Trains); !s.Ok()) {
        std::cerr << "zebo-cli simulate: writing " << truth << " failed: " << s.Text << "\n";
        return 1;
    }
    const std::string minutes = folder + "/truth-minutes.tsv";
    if (const TIoStatus s = WriteMinuteTruthFile(minutes, r.MinuteTrains); !s.Ok()) {
        std::cerr << "zebo-cli simulate: writing " << minutes << " failed: " << s.Text << "\n";
        return 1;
    }
    // The first minute is printed as StartMinute + 1, both as a date and as a number. The upload
    // command repeats the folder, the start text and the logger number given.
    std::cout << "card\t" << folder << "\t" << r.Files.size() << " DATA files\t"
              << ThousandsText(r.Minutes) << " minutes\t" << ThousandsText(r.Clicks) << " clicks\t"
              << r.Trains.size() << " trains\n"
              << "first minute\t" << MinuteDateText(o.StartMinute + 1) << "\t" << o.StartMinute + 1
              << "\n"
              << "upload with\tzebo-cli upload '" << folder << "/DATA0.DEK' --start '" << start
              << "' --zebo " << o.Zebo << " --out 'PATH Zebo" << o.Zebo << " file01.ZB1'\n";
    return 0;
}

} // namespace

// Registers the command with its summary, help text and handler.
ZEBO_CLI_COMMAND("simulate", "write a synthetic logger's SD card and the list of its trains",
                 kUsage, SimulateCommand);

} // namespace zebo::cli
