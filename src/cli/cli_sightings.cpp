/*
 * Implements the "sightings" and "landmarks" commands. Each one parses its arguments, starts a
 * Session's filters with a TCliUi, and hands the whole file list to one core call. It then prints
 * one tab-separated line per file on standard output and sends diagnostics to standard error. The
 * sightings table is read and checked in full before WriteSightingsToFiles runs, so a bad table
 * leaves every file unchanged. Landmarks only reads unless --mark is given. Argument errors return
 * kExitUsage; any failed file returns kExitFailed.
 */
#include "cli_commands.h"
#include "cli_ui.h"

#include "core/datafiles/header.h"
#include "core/filetools/landmarks.h"
#include "core/filetools/sightings.h"
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"

#include <fstream>
#include <iostream>

namespace zebo::cli {

namespace {

// Gives the word printed in the outcome column. The return after the switch covers a value outside
// the listed enumerators, which is shown as "failed".
const char* OutcomeText(TSightingsOutcome o) {
    switch (o) {
    case TSightingsOutcome::Written:
        return "written";
    case TSightingsOutcome::Erased:
        return "erased";
    case TSightingsOutcome::OutsideSpan:
        return "outside";
    case TSightingsOutcome::NotZB3:
        return "not-zb3";
    case TSightingsOutcome::OldVersion:
        return "old-version";
    case TSightingsOutcome::Failed:
        return "failed";
    }
    return "failed";
}

// Prefixes the reason with the command name and returns kExitUsage, so that a parse error can end
// the command with one return statement.
int SightingsUsage(const std::string& why) {
    std::cerr << "zebo-cli sightings: " << why << "\n";
    return kExitUsage;
}

// Options and file names may come in any order; only --table consumes the argument after it.
int SightingsCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::string tablePath;
    bool erase = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--table") {
            // A trailing --table with no value is a usage error, which keeps the loop from reading
            // past the end of args.
            if (i + 1 >= args.size()) return SightingsUsage("--table needs a file");
            tablePath = args[++i];
        } else if (a == "--erase") {
            erase = true;
        } else if (a.rfind("--", 0) == 0) {
            return SightingsUsage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return SightingsUsage("no FILE.ZB3 given");
    // Exactly one mode must be chosen. "--erase --table t.txt" gives true == true, and neither
    // option gives false == false; both are usage errors. An empty --table value counts as no
    // table.
    if (erase == !tablePath.empty()) return SightingsUsage("give either --table FILE or --erase");

    // When --erase is given, this table stays default-constructed and is passed to
    // WriteSightingsToFiles as it is.
    TSightingsTable table;
    if (!erase) {
        // Binary mode leaves line ends untouched. The CR removal below then makes CRLF and LF
        // tables parse alike.
        std::ifstream in(tablePath, std::ios::binary);
        if (!in) {
            std::cerr << "zebo-cli sightings: " << tablePath << " cannot be read\n";
            return kExitFailed;
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        // Every line is parsed before any ZB3 file is opened, so a parse error returns with
        // nothing written.
        const TSightingsParse p = ParseSightingsTable(lines);
        if (!p.Ok) {
            std::cerr << "zebo-cli sightings: " << tablePath << ": " << p.Error
                      << "; no file changed\n";
            return kExitFailed;
        }
        // Erasing is asked for by name, never by a table that happens to be empty.
        if (p.Table.Empty()) {
            std::cerr << "zebo-cli sightings: " << tablePath
                      << " holds no sighting lines; no file changed (--erase erases)\n";
            return kExitFailed;
        }
        // An out-of-order line is only a warning. The parsed table is still used, and the message
        // reports the first offending line number.
        if (p.FirstOutOfOrderLine > 0)
            std::cerr << "zebo-cli sightings: " << tablePath << ": line " << p.FirstOutOfOrderLine
                      << " is earlier than the line before it; the table was put in minute "
                         "order\n";
        table = p.Table;
    }

    // Filters are started on a fresh Session before the write, which works on all files in one
    // call and returns one result per file in run.Files.
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    const TSightingsRun run = WriteSightingsToFiles(s, ui, table, files);
    std::cout << "file\toutcome\tsightings\tdropped\tminutes_changed\n";
    // Status starts as done. NotZB3, OldVersion and Failed turn it to failed but do not end the
    // loop, so every file still gets its output line. OutsideSpan only warns. Written and Erased
    // fall to default, which reports any dropped sightings.
    int status = kExitDone;
    for (const TSightingsFile& f : run.Files) {
        std::cout << f.Path << "\t" << OutcomeText(f.Outcome) << "\t" << f.Sightings << "\t"
                  << f.Dropped << "\t" << f.MinutesChanged << "\n";
        switch (f.Outcome) {
        case TSightingsOutcome::NotZB3:
            std::cerr << f.Path << ": not a ZB3 file; not changed\n";
            status = kExitFailed;
            break;
        case TSightingsOutcome::OldVersion:
            std::cerr << f.Path
                      << ": made by an earlier version of the train filter; not "
                         "changed\n";
            status = kExitFailed;
            break;
        case TSightingsOutcome::Failed:
            // Falls back to the word "failed" when the file result carries no error text.
            std::cerr << f.Path << ": " << (f.Error.empty() ? "failed" : f.Error) << "\n";
            status = kExitFailed;
            break;
        case TSightingsOutcome::OutsideSpan:
            std::cerr << f.Path << ": no sighting falls in its logged minutes; not changed\n";
            break;
        default:
            if (f.Dropped > 0)
                std::cerr << f.Path << ": " << f.Dropped
                          << " sightings beyond six in one minute dropped\n";
            break;
        }
    }
    return status;
}

// Same pattern as SightingsUsage, with the landmarks command name.
int LandmarksUsage(const std::string& why) {
    std::cerr << "zebo-cli landmarks: " << why << "\n";
    return kExitUsage;
}

// The only option is --mark; every other argument not starting with "--" is a file.
int LandmarksCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool mark = false;
    for (const std::string& a : args) {
        if (a == "--mark")
            mark = true;
        else if (a.rfind("--", 0) == 0)
            return LandmarksUsage("unknown option " + a);
        else
            files.push_back(a);
    }
    if (files.empty()) return LandmarksUsage("no FILE.ZB3 given");
    Session s;
    TCliUi ui;
    StartUpFilters(s);
    // Without --mark nothing is written: the files are only read.
    s.ReadInputsOnly = !mark;
    const TLandmarkBatch b = ListLandmarkSequences(s, ui, files, mark);
    // Only the last of the header lines is printed, once, before any file's rows.
    std::cout << LandmarkHeaderLines().back() << "\n";
    int status = kExitDone;
    for (const TLandmarkFile& f : b.Files) {
        // A file's listings are printed even when its Error is set, ahead of its error message.
        for (const TLandmarkListing& l : f.Listed) std::cout << LandmarkLine(l, s) << "\n";
        if (!f.Error.empty()) {
            std::cerr << f.Path << ": " << f.Error << "\n";
            status = kExitFailed;
        } else if (mark) {
            std::cerr << f.Path << ": "
                      << (f.RunsByte == kLandmarksNotFound
                              ? std::string("no landmark sequence found")
                              : std::to_string(f.RunsByte) + " landmark sequences marked")
                      << "\n";
        }
    }
    // A stopped batch holds fewer results than files given. For example, 5 files with 3 results
    // reports 2 not searched, and the command exits failed.
    if (b.Stopped) {
        std::cerr << "zebo-cli landmarks: stopped: " << files.size() - b.Files.size()
                  << " files not searched\n";
        status = kExitFailed;
    }
    return status;
}

} // namespace

// Registers the command's name, one-line summary, full help text and handler.
ZEBO_CLI_COMMAND("sightings", "write a sightings table into ZB3 files, or erase their sightings",
                 "usage: zebo-cli sightings FILE.ZB3... --table SIGHTINGS.txt\n"
                 "       zebo-cli sightings FILE.ZB3... --erase\n"
                 "\n"
                 "Writes the sightings of a table into the minute records of each ZB3 file, up\n"
                 "to six codes a minute (a seventh and later sighting of one minute are\n"
                 "dropped), and the names of the user codes 246..255 into the header; the\n"
                 "sightings the files held before are cleared. Sightings outside a file's\n"
                 "logged minutes are not written to it. Every byte written goes through the\n"
                 "file's repair journal (zebo-cli repair --undo FILE puts it back).\n"
                 "\n"
                 "The table, one line each: the minute number in characters 1-8 (or a\n"
                 "\"YYYY-MM-DD HH:MM\" time in characters 1-16), a separator, and the code\n"
                 "(0..255) in the next three characters. Blank lines are passed over; lines out\n"
                 "of minute order are sorted. The first line that begins with a letter, and\n"
                 "the lines after it, name the codes 246, 247, ... in turn (8 characters\n"
                 "each). The whole table is read before any file is changed: a line that\n"
                 "cannot be read changes nothing.\n"
                 "\n"
                 "  --table FILE   the sightings table\n"
                 "  --erase        clear every sighting of the files\n"
                 "\n"
                 "Standard output gets one line a file: file, outcome (written, erased,\n"
                 "outside, not-zb3, old-version, failed), sightings written, sightings\n"
                 "dropped, minute records changed.\n"
                 "Exits 1 when the table cannot be read or holds no sightings, or any file was\n"
                 "not a ZB3 file of the current version or could not be written; 2 when the\n"
                 "arguments are wrong.\n",
                 SightingsCommand);

// Registers landmarks the same way; the help describes what --mark writes.
ZEBO_CLI_COMMAND("landmarks", "list (and mark) the landmark sequences of ZB3 files",
                 "usage: zebo-cli landmarks FILE.ZB3... [--mark]\n"
                 "\n"
                 "Searches each ZB3 file, with every filter off, for landmark sequences: runs of\n"
                 "narrow-band high-frequency trains whose click rate rises as an animal closes\n"
                 "on a target. Standard output gets a table with one header line and a line\n"
                 "for each run that scores above 5: file, first and last train's start, first\n"
                 "train number and quality, score, start and end intervals (us), duration (s),\n"
                 "start and end ranges (m), swim speed (m/s), two-way transmission loss,\n"
                 "average and peak source levels and the received level (dB).\n"
                 "\n"
                 "  --mark   write the score of each run into the minute record where it\n"
                 "           starts (byte 20, all others cleared) and the number of runs into\n"
                 "           header byte 142 (255: none found), through the repair journal;\n"
                 "           without it the files are only read\n"
                 "\n"
                 "Exits 1 when any file is not a ZB3 file of the current version, cannot be\n"
                 "read to its end (its old marks are kept) or written; 2 when the arguments are\n"
                 "wrong.\n",
                 LandmarksCommand);

} // namespace zebo::cli
