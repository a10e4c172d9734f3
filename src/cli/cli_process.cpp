#include "cli_commands.h"

#include "core/detector/detector_params.h"
#include "core/detector/slot_detector_files.h"
#include "core/detector/detector_batch.h"
#include "core/shell/file_system.h"
#include "core/session/session.h"
#include "core/shell/user_interface.h"

#include <iostream>

namespace zebo::cli {

namespace {

// Messages go to stderr; there is no one to ask, so questions are answered No.
class TProcessUi : public UserInterface {
public:
    TAnswer Ask(const std::string& text, TAskButtons, TAnswer) override {
        std::cerr << text << "\n";
        return TAnswer::No;
    }
    void ShowTimedMessage(int, const std::string& text) override { std::cerr << text << "\n"; }
    void ShowMessage(const std::string& text) override { std::cerr << text << "\n"; }
    std::optional<std::string> AskText(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::vector<std::string> ChooseOpenFiles(const std::string&, const std::string&, bool,
                                             const std::string&) override {
        return {};
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ProgressStart(const std::string&, int64_t, int64_t) override {}
    void ProgressStep(int64_t) override {}
    void ProgressEnd(const std::string&) override {}
    void ProcessMessages() override {}
    bool StopRequested() override { return false; }
};

// The slots as the batch uses them, without the window's showing of files afterwards.
class TCliDetectorFiles : public TSlotDetectorFiles {
public:
    using TSlotDetectorFiles::TSlotDetectorFiles;
    void ReopenFileSet() override {}
    void ShowFile(const std::string&, int) override {}
};

void PrintProcessUsage() {
    std::cerr << "usage: zebo-cli process FILE.ZB1... [--keep-zb2] [--skip-with-zb3] "
                 "[--listing FILE] [--CONTROL VALUE]... [--CHECKBOX]...\n"
                 "  runs the train detector over ZB1 files and prints each file's summary line\n"
                 "  --listing FILE writes the grading listing chosen by --ReportWhich Q|Sp\n"
                 "  (at most --nReportLinesEdit lines) to FILE\n"
                 "  controls:";
    for (const std::string& n : TDetectorControls::ControlNames()) std::cerr << " " << n;
    std::cerr << "\n";
}

int ProcessCommand(const std::vector<std::string>& args) {
    Session session;
    TProcessUi ui;
    TDetectorControls controls;
    std::vector<std::string> files;
    bool skipWithZB3 = false;
    std::string listing;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--keep-zb2") {
            // Keeping the ZB2 file is an administrator's choice.
            session.AdminMode = true;
            controls.RetainZB2 = true;
        } else if (a == "--skip-with-zb3") {
            skipWithZB3 = true;
        } else if (a == "--listing") {
            // The grading listings are an administrator's.
            if (i + 1 >= args.size()) {
                std::cerr << "zebo-cli process: --listing needs a file name\n";
                return 2;
            }
            listing = args[++i];
            session.AdminMode = true;
        } else if (a.rfind("--", 0) == 0) {
            const std::string name = a.substr(2);
            std::string value;
            if (!TDetectorControls::IsCheckBox(name)) {
                if (i + 1 >= args.size()) {
                    std::cerr << "zebo-cli process: " << a << " needs a value\n";
                    return 2;
                }
                value = args[++i];
            }
            if (!controls.SetControl(name, value, ui)) {
                std::cerr << "zebo-cli process: unknown control or value " << a << " " << value
                          << "\n";
                PrintProcessUsage();
                return 2;
            }
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        PrintProcessUsage();
        return 2;
    }

    int status = 0;
    std::vector<std::string> found;
    for (const std::string& f : files) {
        if (FileExists(f)) {
            found.push_back(f);
        } else {
            std::cerr << f << ": file not found\n";
            status = 1;
        }
    }
    if (found.empty()) return status;

    TCliDetectorFiles slots(session, ui);
    TDetectorBatch page(session, ui, controls, slots);
    page.RunBatch(TBatchKind::FindTrainsInBatch, found, skipWithZB3);
    if (page.Outcomes().size() < found.size()) status = 1;
    for (const TFileOutcome& o : page.Outcomes()) {
        if (!o.SummaryLine.empty()) std::cout << o.SummaryLine << "\n";
        if (!o.Skipped.empty()) std::cerr << o.Path << ": not processed (" << o.Skipped << ")\n";
        if (o.TrainFinderMissing) std::cerr << o.Path << ": ZB2 file kept: " << o.ZB2Path << "\n";
        if (o.Failed) status = 1;
    }
    for (const std::string& line : session.ErrorsMemo.Lines()) std::cerr << line << "\n";
    if (!listing.empty()) {
        std::string text;
        for (const std::string& line : session.ReportMemo1.Lines()) text += line + "\n";
        if (const TIoStatus w = WriteWholeFile(listing, text); !w.Ok()) {
            std::cerr << listing << ": listing not written: " << w.Text << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace

ZEBO_CLI_COMMAND("process",
                 "process FILE.ZB1... [--keep-zb2] [--CONTROL VALUE]  run the train detector "
                 "and print each file's summary line",
                 ProcessCommand);

} // namespace zebo::cli
