/*
 * Registers the "process" command, which runs the Trains page's batch of the train detector from
 * the command line. Options either set fields of a TDetectorControls, by control name, or set
 * flags local to the run, and the remaining words are ZB1 paths. Each path is checked before the
 * batch runs, and the survivors go to a TDetectorBatch. That batch works through a
 * TCliDetectorFiles, whose EncounterClassifier callback runs the chosen classifier when the batch
 * ends. The exit status then collects every failure from the unusable inputs, the batch outcomes,
 * the classifier results and the listing write.
 */
#include "cli_commands.h"
#include "cli_ui.h"

#include "core/detector/detector_batch.h"
#include "core/detector/detector_params.h"
#include "core/detector/slot_detector_files.h"
#include "core/encounters/encounter_classifier.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"

#include <iostream>

namespace zebo::cli {

namespace {

// The slots as the batch uses them, without the window's showing of files afterwards. The
// progress bar names the file being read: the ZB1 file while its ZB2 file is made, then the
// ZB2 file while its trains are found.
class TCliDetectorFiles : public TSlotDetectorFiles {
public:
    // Keeps the UI as a TCliUi so that the progress name can be set; the reference must outlive
    // this object, which ProcessCommand ensures by declaring ui first in the same scope.
    TCliDetectorFiles(Session& session, TCliUi& ui) : TSlotDetectorFiles(session, ui), ui_(ui) {}
    // Sets the progress bar to the bare file name before the base class opens the file in slot 1.
    std::optional<TOpenedFile> OpenInSlot1(const std::string& path, bool forceMap) override {
        ui_.SetProgressName(ExtractFileName(path));
        return TSlotDetectorFiles::OpenInSlot1(path, forceMap);
    }
    // These two do nothing here, so after the batch no set is reopened and no file is shown.
    void ReopenFileSet() override {}
    void ShowFile(const std::string&, int) override {}

private:
    TCliUi& ui_;
};

// Names in lines of at most 79 columns, each indented by `indent`.
std::string NameLines(const std::vector<std::string>& names, size_t indent) {
    std::string text, line;
    for (const std::string& n : names) {
        // A name goes on a new line only when the current line already holds something. With
        // indent 22, a line can hold 57 columns of names and spaces, and a single name longer than
        // that still gets a line of its own that runs past column 79.
        if (!line.empty() && indent + line.size() + 1 + n.size() > 79) {
            text += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + n;
    }
    // Flushes the last, partly filled line; an empty name list yields an empty string.
    if (!line.empty()) text += std::string(indent, ' ') + line + "\n";
    return text;
}

std::string ProcessUsage() {
    std::vector<std::string> values, boxes;
    for (const std::string& n : TDetectorControls::ControlNames())
        if (n != "ReportWhich") (TDetectorControls::IsCheckBox(n) ? boxes : values).push_back(n);
    return "usage: zebo-cli process FILE.ZB1... [--keep-zb2] [--skip-with-zb3]\n"
           "                        [--no-classifier]\n"
           "                        [--listing FILE] [--ReportWhich Q|Sp]\n"
           "                        [--CONTROL VALUE]... [--CHECKBOX]...\n"
           "\n"
           "Runs the train detector over each ZB1 file as the Trains page's batch does:\n"
           "FILE.ZB3 is written beside it (through a ZB2 file that is removed unless kept)\n"
           "and the file's summary line is printed. The batch ends with the encounter\n"
           "classifier over the new ZB3 files (--EncounterClassifierList ZAZADA or Vov1;\n"
           "ZAZADA when none is chosen; --Impose8cycLimit chooses Vov1 and moves each file\n"
           "to its \" 8cyc.ZB3\" name). Files too small to hold a train and\n"
           "files that are not ZB1 files are not processed; with --skip-with-zb3, files\n"
           "with a ZB3 file are skipped, and that skip is no failure. Standard error says\n"
           "which files were not processed and why.\n"
           "\n"
           "  --keep-zb2          keep the ZB2 file with its map and sonar start list\n"
           "                      (administrator mode)\n"
           "  --skip-with-zb3     skip files that already have a ZB3 file\n"
           "  --no-classifier     leave the ZB3 files as the detector writes them: no\n"
           "                      encounter classifier at the end of the batch\n"
           "  --listing FILE      write the grading listing chosen by --ReportWhich (at\n"
           "                      most --nReportLinesEdit lines) to FILE (administrator\n"
           "                      mode)\n"
           "  --ReportWhich Q|Sp  the listing by quality class (Q) or by species (Sp)\n"
           "  --CONTROL VALUE     a box of the Trains page takes VALUE; the boxes:\n" +
           NameLines(values, 22) +
           "  --CHECKBOX          a check box of the Trains page is checked; the boxes:\n" +
           NameLines(boxes, 22) +
           "\n"
           "Exits 1 when any file is missing, is no ZB1 file, cannot be processed or\n"
           "written, or is being processed by another run; 2 when the arguments are wrong.\n";
}

// Options and files may be mixed in any order; a word is taken as a file only when it does not
// begin with "--".
int ProcessCommand(const std::vector<std::string>& args) {
    Session session;
    TCliUi ui;
    TDetectorControls controls;
    std::vector<std::string> files;
    bool skipWithZB3 = false;
    bool noClassifier = false;
    std::string listing;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--keep-zb2") {
            // Keeping the ZB2 file is an administrator's choice.
            session.AdminMode = true;
            controls.RetainZB2 = true;
        } else if (a == "--skip-with-zb3") {
            skipWithZB3 = true;
        } else if (a == "--no-classifier") {
            noClassifier = true;
        } else if (a == "--listing") {
            // The grading listings are an administrator's.
            if (i + 1 >= args.size()) {
                std::cerr << "zebo-cli process: --listing needs a file name\n";
                return kExitUsage;
            }
            // The file name is always the next argument, even when it begins with "--".
            listing = args[++i];
            session.AdminMode = true;
        } else if (a.rfind("--", 0) == 0) {
            // Any other option is taken as a control name with its "--" removed, for example
            // "--nReportLinesEdit 50" names nReportLinesEdit.
            const std::string name = a.substr(2);
            std::string value;
            // A check box takes no value argument, so SetControl gets an empty value for it; any
            // other control consumes the next argument.
            if (!TDetectorControls::IsCheckBox(name)) {
                if (i + 1 >= args.size()) {
                    std::cerr << "zebo-cli process: " << a << " needs a value\n";
                    return kExitUsage;
                }
                value = args[++i];
            }
            // SetControl decides whether the name and value are acceptable; a refusal stops the
            // command before any file is touched.
            if (!controls.SetControl(name, value, ui)) {
                std::cerr << "zebo-cli process: unknown control or value " << a << " " << value
                          << "\n";
                return kExitUsage;
            }
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << "zebo-cli process: no FILE.ZB1 given\n";
        return kExitUsage;
    }

    int status = 0;
    std::vector<std::string> found;
    for (const std::string& f : files) {
        // A non-empty text from InputFileProblem is the reason the file cannot be used; such a
        // file is reported and left out of the batch.
        if (const std::string why = InputFileProblem(f); why.empty()) {
            found.push_back(f);
        } else {
            std::cerr << f << ": " << why << "\n";
            status = 1;
        }
    }
    // Because files is not empty, an empty found list means each file failed the check, so status
    // is 1 here.
    if (found.empty()) return status;

    TCliDetectorFiles slots(session, ui);
    // The batch ends with the encounter classifier chosen on the page, as the window's does.
    TClassifierRun classified;
    // The lambda captures controls, ui, session and classified by reference. It is stored in the
    // slots object and runs only when the batch calls it with the new ZB3 paths, so classified
    // stays empty with --no-classifier or when it is never called.
    if (!noClassifier)
        slots.EncounterClassifier = [&](const std::vector<std::string>& zb3Paths) {
            TClassifierOptions o;
            o.Classifier = controls.EncounterClassifierList;
            o.EncShowScoring = controls.EncShowScoring;
            o.Impose8cycLimit = controls.Impose8cycLimit;
            // Clears the progress name so that the classifier's progress is not labelled with the
            // last detector file.
            ui.SetProgressName("");
            classified = RunClassifierAfterDetectorBatch(session, ui, o, zb3Paths);
        };
    TDetectorBatch page(session, ui, controls, slots);
    page.RunBatch(TBatchKind::FindTrainsInBatch, found, skipWithZB3);
    // A file that produced no outcome at all still counts as a failure.
    if (page.Outcomes().size() < found.size()) status = 1;
    for (const TFileOutcome& o : page.Outcomes()) {
        if (!o.SummaryLine.empty()) std::cout << o.SummaryLine << "\n";
        if (!o.Skipped.empty()) std::cerr << o.Path << ": not processed (" << o.Skipped << ")\n";
        if (o.TrainFinderMissing) std::cerr << o.Path << ": ZB2 file kept: " << o.ZB2Path << "\n";
        if (o.Stopped) std::cerr << o.Path << ": stopped: no ZB3 file written\n";
        // A failure with neither a skip reason nor a summary line gets this plain message, so that
        // it is still named on standard error.
        if (o.Failed && o.Skipped.empty() && o.SummaryLine.empty())
            std::cerr << o.Path << ": not processed\n";
        // A skip alone, as with --skip-with-zb3, leaves status unchanged; only Failed or Stopped
        // set it to 1.
        if (o.Failed || o.Stopped) status = 1;
    }
    for (const TClassifiedFile& f : classified.Files)
        if (f.Failed) {
            std::cerr << f.Path << ": encounters not classified (" << f.Problem << ")\n";
            status = 1;
        } else if (controls.Impose8cycLimit && f.Classified) {
            std::cerr << f.Path << ": moved to " << EightCycleName(f.Path) << "\n";
        }
    // Session errors come after all the per-file lines, on standard error.
    for (const std::string& line : session.ErrorsMemo.Lines()) std::cerr << line << "\n";
    if (!listing.empty()) {
        std::string text;
        // The listing is ReportMemo1's lines joined with line ends; it is written whenever
        // --listing was given, even when the memo is empty.
        for (const std::string& line : session.ReportMemo1.Lines()) text += line + "\n";
        if (const TIoStatus w = WriteWholeFile(listing, text); !w.Ok()) {
            std::cerr << listing << ": listing not written: " << w.Text << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace

ZEBO_CLI_COMMAND("process", "run the train detector over ZB1 files; print their summary lines",
                 ProcessUsage, ProcessCommand);

} // namespace zebo::cli
