/*
 * Implements the classify command. It parses the classifier options and ZB3 file names, then runs
 * RunEncounterClassifier over them with a fresh Session and a TCliUi. Afterwards it splits the
 * Results lines gathered in the session's memo between standard output and standard error. It
 * finds a classified file's row by rebuilding it with ClassifierResultsLine and looking it up in a
 * set. Failed files, files never reached and an unwritten scoring list each set the status to
 * kExitFailed, and reporting continues after each.
 */
#include "cli_commands.h"
#include "cli_ui.h"

#include "core/encounters/encounter_classifier.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"

#include <iostream>
#include <set>

namespace zebo::cli {

namespace {

int ClassifyCommand(const std::vector<std::string>& args) {
    TClassifierOptions o;
    std::vector<std::string> files;
    std::string scoring;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --classifier and --scoring both take the next argument as their value, and a missing
        // value is a usage error.
        if (a == "--classifier" || a == "--scoring") {
            if (i + 1 >= args.size()) {
                std::cerr << "zebo-cli classify: " << a << " needs a value\n";
                return kExitUsage;
            }
            const std::string& v = args[++i];
            if (a == "--scoring") {
                scoring = v;
                // --scoring also sets EncShowScoring. The scoring file is written at the end from
                // session.Encounters.ClipboardText.
                o.EncShowScoring = true;
            } else if (v == kZazada || v == kVov1) {
                o.Classifier = v;
            } else {
                std::cerr << "zebo-cli classify: unknown classifier " << v << " (ZAZADA or Vov1)\n";
                return kExitUsage;
            }
        } else if (a == "--8cyc") {
            o.Impose8cycLimit = true;
        } else if (a.rfind("--", 0) == 0) {
            std::cerr << "zebo-cli classify: unknown option " << a << "\n";
            return kExitUsage;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << "zebo-cli classify: no FILE.ZB3 given\n";
        return kExitUsage;
    }
    // This check comes after the loop, so the order of --scoring and --classifier on the command
    // line does not matter.
    if (!scoring.empty() && o.Classifier == kVov1) {
        std::cerr << "zebo-cli classify: --scoring lists ZAZADA's features only\n";
        return kExitUsage;
    }

    Session session;
    TCliUi ui;
    const TClassifierRun run = RunEncounterClassifier(session, ui, o, files);
    // Standard output gets the table: the Results header and the line of each classified file;
    // what the Results list says of the others goes to standard error.
    std::set<std::string> tableLines;
    // The expected row of each classified file is built from its name with the folder dropped and
    // the extension set to .ZB3. A memo line equal to it counts as that file's table row.
    for (const TClassifiedFile& f : run.Files)
        if (f.Classified)
            tableLines.insert(ClassifierResultsLine(ExtractFileName(ChangeFileExt(f.Path, ".ZB3")),
                                                    f.Encounters, f.RawDPM, f.AcceptedDPM));
    const std::vector<std::string>& lines = session.DataMemo().Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        (i == 0 || tableLines.count(lines[i]) > 0 ? std::cout : std::cerr) << lines[i] << "\n";
    int status = kExitDone;
    for (const TClassifiedFile& f : run.Files)
        if (f.Failed) {
            std::cerr << f.Path << ": not classified\n";
            status = kExitFailed;
        }
    // Fewer results than files means the run stopped before the rest were reached. The difference
    // is reported as the number not classified.
    if (run.Files.size() < files.size()) {
        std::cerr << "zebo-cli classify: stopped: " << files.size() - run.Files.size()
                  << " files not classified\n";
        status = kExitFailed;
    }
    if (!scoring.empty()) {
        std::string text = session.Encounters.ClipboardText;
        // A missing final newline is added, so a non-empty scoring file always ends with one;
        // empty text is written as an empty file.
        if (!text.empty() && text.back() != '\n') text += "\n";
        if (const TIoStatus w = WriteWholeFile(scoring, text); !w.Ok()) {
            std::cerr << scoring << ": scoring list not written: " << w.Text << "\n";
            status = kExitFailed;
        }
    }
    return status;
}

} // namespace

ZEBO_CLI_COMMAND("classify", "classify the encounters of ZB3 files; write encounter species",
                 "usage: zebo-cli classify FILE.ZB3... [--classifier ZAZADA|Vov1]\n"
                 "                         [--scoring FILE.tsv] [--8cyc]\n"
                 "\n"
                 "Runs an encounter classifier over each ZB3 file, as the Trains page's button\n"
                 "does: the detections are cut into encounters at silent gaps (2 minutes for\n"
                 "ZAZADA, 10 for Vov1), each encounter is classified from its trains and from the\n"
                 "clicks of the ZB1 file of the same name beside the ZB3 file, and its species\n"
                 "code and score are written into the ZB3 file's clicks, the classifier's codes\n"
                 "and name into its header. Earlier encounter species of the file are cleared\n"
                 "first, so a second run gives the same file. Each file is classified in a copy\n"
                 "beside it that replaces it only when complete: a stop (Ctrl-C) or a failure\n"
                 "leaves the file as it was.\n"
                 "Standard output gets the Results table: a header line, then for each\n"
                 "classified file its name, encounters, raw DPM, DPM accepted and the share\n"
                 "accepted in per cent (a file without raw DPM: three zeros and an empty share).\n"
                 "Standard error says which files were not classified and why.\n"
                 "\n"
                 "  --classifier NAME   ZAZADA (the default: NBHF, other cetaceans and sonar,\n"
                 "                      each certain or possible) or Vov1 (harbour porpoise at\n"
                 "                      very low densities)\n"
                 "  --scoring FILE.tsv  write a line of ZAZADA's features and scores for each\n"
                 "                      encounter\n"
                 "  --8cyc              move each classified file to its \" 8cyc.ZB3\" name, as\n"
                 "                      the detector's batch does under the 8-cycle limit\n"
                 "\n"
                 "Exits 1 when any file (or its ZB1 file) is missing, refused or cannot be\n"
                 "written, or was not reached because of a stop; 2 when the arguments are wrong.\n",
                 ClassifyCommand);

} // namespace zebo::cli
