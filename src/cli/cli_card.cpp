/*
 * Implements the card-summary, card-block, card-verify, card-archive and card-erase commands. Each
 * is a function that checks its arguments, checks the input file with InputFileProblem, passes the
 * work to a core routine and turns the result into printed lines and an exit status. Argument
 * errors return kExitUsage before any file is opened, and failures go through Fail. card-archive
 * and card-erase share TakeOptions and the default register path. card-erase runs only after the
 * card passes its checks and, unless told otherwise, has a registered verified archive. The
 * ZEBO_CLI_COMMAND lines at the end register each function with its usage text.
 */
#include "cli_commands.h"
#include "cli_ui.h"

#include "core/sdcard/card_archive.h"
#include "core/sdcard/card_block.h"
#include "core/sdcard/card_checks.h"
#include "core/sdcard/card_erase.h"
#include "core/sdcard/card_header.h"
#include "core/sdcard/card_summary.h"
#include "core/sdcard/card_verify.h"
#include "core/sdcard/upload_controls.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/registered_gains.h"
#include "core/shell/text_helpers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <optional>

namespace zebo::cli {

namespace {

constexpr int kExitCodeErrors = 3; // card-verify: the file was read and holds errors

// Each usage text is handed unchanged to its command's registration at the end of the file, which
// wraps it in a function returning a copy.
const char* const kSummaryUsage =
    "usage: zebo-cli card-summary CARD/DATA0.DEK\n"
    "\n"
    "Prints the logging summary the logger keeps in the header block of DATA0.DEK:\n"
    "minutes, clicks, click limit, settings and the gain check against \"ZEBO\n"
    "specific settings.txt\" (read from the current folder when it is there).\n"
    "Exits 1 when the file cannot be read or holds no summary.\n";

const char* const kBlockUsage =
    "usage: zebo-cli card-block FILE N\n"
    "\n"
    "Prints the 512 bytes of block N (from 1) of any FILE, a line a byte: the index\n"
    "(from 0), a tab and the value. A block past the end prints nothing; one the\n"
    "file ends inside prints the bytes there are. Exits 1 when FILE cannot be read.\n";

const char* const kVerifyUsage =
    "usage: zebo-cli card-verify CARD/DATAn.DEK\n"
    "\n"
    "Checks the click stream of one DATA file for errors of the logger's code and\n"
    "prints them as a tab-separated table with one header line:\n"
    "  Kind       time (a click time below the one before it), ncyc (fewer than 3\n"
    "             cycles), zsum (duration sum 0), avF (frequency outside 19..220\n"
    "             kHz), mins (a minute counter that is not the minute's number)\n"
    "  File       n of DATAn.DEK; FilePosn: the record's first byte in it\n"
    "  ClickN     clicks of the file so far; Minute: minutes from the card's start\n"
    "  Value      time, cycles, frequency or counter; LastValue: the time before\n"
    "For DATA1.DEK and later the files before it are read first, so that minutes\n"
    "count on from theirs. Standard error gets the counts. Exits 0 when no error\n"
    "was found, 3 when errors were found, 1 when the file cannot be verified.\n";

const char* const kArchiveUsage =
    "usage: zebo-cli card-archive CARD/DATA0.DEK --to FOLDER [--zebo N]\n"
    "                             [--register FILE]\n"
    "\n"
    "Copies SETUP.DEK and every DATA file of the card into a new folder in FOLDER,\n"
    "\"Zebo\" + number + two spaces + (days since 1899-12-30 mod 1440 + 1900); a\n"
    "taken name gets \" (2)\", \" (3)\", ... Each copy is written under a temporary\n"
    "name, compared byte for byte with the card, then renamed. FOLDER/\"Zebo\n"
    "archive.txt\" (made when missing) and standard output get a line a file. A\n"
    "card whose copies all verified is added to the register of verified archives.\n"
    "  --zebo N         the Zebo number, 1 to 9999 (default: the card's own)\n"
    "  --register FILE  the register (default $XDG_DATA_HOME/zebo/card-archives.tsv\n"
    "                   or ~/.local/share/zebo/card-archives.tsv)\n"
    "The card is only read. Exits 1 when a copy fails or does not verify.\n";

const char* const kEraseUsage =
    "usage: zebo-cli card-erase CARD/DATA0.DEK --yes [--register FILE]\n"
    "                           [--without-archive]\n"
    "\n"
    "Overwrites every DATA file of the card with zeros in place; each file keeps its\n"
    "size. Only blocks not yet zero are written, and each is read back. Refused\n"
    "unless the card passes its checks: the file is DATA0.DEK, its header holds a\n"
    "Zebo number (four digits or four zero bytes), the DATA files are numbered\n"
    "without gaps and hold whole 512-byte blocks.\n"
    "  --yes              needed: the erasure cannot be undone\n"
    "  --register FILE    the register of verified archives (default as for\n"
    "                     card-archive); without an archive of this card there\n"
    "                     the erasure is refused\n"
    "  --without-archive  erase although no verified archive is registered\n"
    "Exits 1 when refused or an erasure fails, 2 when the arguments are wrong.\n";

// Every failure message of these commands takes the form "zebo-cli COMMAND: TEXT". Returning
// kExitFailed lets each caller write return Fail(...) in one step.
int Fail(const std::string& command, const std::string& text) {
    std::cerr << "zebo-cli " << command << ": " << text << "\n";
    return kExitFailed;
}

// Reads only the first 512 bytes of the file, the header block, and formats the summary held
// there. The file must pass InputFileProblem before it is opened.
int SummaryCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "zebo-cli card-summary: give one DATA0.DEK\n";
        return kExitUsage;
    }
    if (const std::string p = InputFileProblem(args[0]); !p.empty())
        return Fail("card-summary", args[0] + ": " + p);
    TBinaryFile f;
    std::array<uint8_t, 512> h{};
    size_t got = 0;
    if (const TIoStatus s = f.Open(args[0], TBinaryFile::TMode::Read); !s.Ok())
        return Fail("card-summary", args[0] + ": " + s.Text);
    if (const TIoStatus s = f.Read(h.data(), h.size(), got); !s.Ok())
        return Fail("card-summary", args[0] + ": " + s.Text);
    // The header is read into a zeroed array in one call. A 300-byte file gives got = 300 and is
    // refused, rather than having its summary formatted from the zero-filled rest of the array.
    if (got < h.size()) return Fail("card-summary", args[0] + " is shorter than its header block");
    // Four zero bytes at offsets 164 to 167 are taken to mean that no summary was written, so
    // nothing is printed and the command fails.
    if (h[164] == 0 && h[165] == 0 && h[166] == 0 && h[167] == 0)
        return Fail("card-summary", "No logging summary present");
    // The gains file is named without a folder, so it is looked up relative to the current working
    // directory. What it yields is passed with the header to LoggingSummaryLines, which builds
    // every printed line.
    const TRegisteredGains gains = ReadRegisteredGains({kRegisteredGainsFileName});
    for (const std::string& line : LoggingSummaryLines(h.data(), gains)) std::cout << line << "\n";
    return kExitDone;
}

int BlockCommand(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "zebo-cli card-block: give FILE and N\n";
        return kExitUsage;
    }
    // N must be a whole number of at least 1. Both "0" and "x" return kExitUsage before the file
    // is checked, while "3" asks BlockLines for the third block.
    const std::optional<int64_t> n = ParseWholeNumber(args[1]);
    if (!n || *n < 1) {
        std::cerr << "zebo-cli card-block: N is a block number from 1, not '" << args[1] << "'\n";
        return kExitUsage;
    }
    if (const std::string p = InputFileProblem(args[0]); !p.empty())
        return Fail("card-block", args[0] + ": " + p);
    // BlockLines reports a read problem in Error. When Error is empty the prepared lines are
    // printed, and a block past the end prints none.
    const TBlockDump d = BlockLines(args[0], *n);
    if (!d.Error.empty()) return Fail("card-block", d.Error);
    for (const std::string& line : d.Lines) std::cout << line << "\n";
    return kExitDone;
}

int VerifyCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "zebo-cli card-verify: give one DATAn.DEK\n";
        return kExitUsage;
    }
    if (const std::string p = InputFileProblem(args[0]); !p.empty())
        return Fail("card-verify", args[0] + ": " + p);
    TCliUi ui;
    // The header row is written before VerifyDataFile starts, because the callback prints each
    // error row as soon as it is found.
    std::cout << "Kind\tFile\tFilePosn\tClickN\tMinute\tValue\tLastValue\n";
    const TCardVerifyResult r = VerifyDataFile(
        args[0],
        [](const TCodeError& e) {
            // Each row has seven tab-separated fields. LastValue is filled only for time errors,
            // so rows of other kinds end with an empty field after the trailing tab.
            std::cout << CodeErrorKindName(e.Kind) << "\t" << e.File << "\t" << e.FilePosn << "\t"
                      << e.ClickN << "\t" << e.Minute << "\t" << e.Value << "\t";
            if (e.Kind == ceTime) std::cout << e.LastValue;
            std::cout << "\n";
        },
        &ui);
    // Standard output is flushed before anything goes to standard error, so the table is written
    // out before the counts or a failure message.
    std::cout.flush();
    if (!r.Error.empty()) return Fail("card-verify", r.Error);
    // A stopped run is a failure even if rows were already printed. The counts line is written
    // only for a run that went to the end.
    if (r.Stopped) return Fail("card-verify", "stopped");
    std::cerr << "DATA" << r.File << ".DEK\t" << r.Clicks << " clicks\t" << r.Minutes
              << " minutes from the card's start\t" << r.Dropped << " click errors\t"
              << r.MinuteErrors << " minute counter errors";
    // A negative EndFile means the end of the data was not located; otherwise the DATA file
    // holding it is named.
    if (r.EndFile >= 0) std::cerr << "\tthe data end in DATA" << r.EndFile << ".DEK";
    std::cerr << "\n";
    // Errors of either kind give status 3. For example, 2 click errors and 0 minute counter errors
    // give 2 + 0 > 0 and so kExitCodeErrors.
    return r.Dropped + r.MinuteErrors > 0 ? kExitCodeErrors : kExitDone;
}

// Takes "--name VALUE" options; false (after saying why) on anything else.
bool TakeOptions(const std::string& command, const std::vector<std::string>& args,
                 const std::vector<std::string>& withValue, const std::vector<std::string>& flags,
                 std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
    // Each argument is checked against the flag list first, then the value list. The first
    // argument not starting with "--" becomes the file, and a second such argument is rejected
    // like an unknown option. Repeated options are all kept in order, so a caller that applies
    // them in a loop ends up with the last value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
            out.emplace_back(a, "");
        } else if (std::find(withValue.begin(), withValue.end(), a) != withValue.end()) {
            if (i + 1 >= args.size()) {
                std::cerr << "zebo-cli " << command << ": " << a << " needs a value\n";
                return false;
            }
            // The value is taken even when it starts with "--". Advancing i here keeps it from
            // being read again as an option.
            out.emplace_back(a, args[++i]);
        } else if (!a.starts_with("--") && file.empty()) {
            file = a;
        } else {
            std::cerr << "zebo-cli " << command << ": '" << a << "' is not an option here\n";
            return false;
        }
    }
    if (file.empty()) {
        std::cerr << "zebo-cli " << command << ": give the card's DATA0.DEK\n";
        return false;
    }
    return true;
}

int ArchiveCommand(const std::vector<std::string>& args) {
    // The register path starts at the default and changes only when --register is given.
    std::string data0, to, registerPath = DefaultArchiveRegisterPath();
    std::optional<int> zebo;
    std::vector<std::pair<std::string, std::string>> opts;
    if (!TakeOptions("card-archive", args, {"--to", "--zebo", "--register"}, {}, data0, opts))
        return kExitUsage;
    // Given "--to a --to b", this loop sets to twice and ends with b.
    for (const auto& [name, value] : opts) {
        if (name == "--to") to = value;
        if (name == "--register") registerPath = value;
        if (name == "--zebo") {
            const std::optional<int64_t> n = ParseWholeNumber(value);
            if (!n || *n < 1 || *n > 9999) {
                std::cerr << "zebo-cli card-archive: --zebo needs 1 to 9999, not '" << value
                          << "'\n";
                return kExitUsage;
            }
            zebo = static_cast<int>(*n);
        }
    }
    if (to.empty()) {
        std::cerr << "zebo-cli card-archive: --to FOLDER is needed\n";
        return kExitUsage;
    }
    // The file name is compared in upper case, so data0.dek is accepted. Only the name is checked,
    // not the folder part of the path.
    if (AsciiUpper(ExtractFileName(data0)) != "DATA0.DEK")
        return Fail("card-archive", "DATA0.DEK not found: " + data0 + " is not DATA0.DEK");
    if (const std::string p = InputFileProblem(data0); !p.empty())
        return Fail("card-archive", data0 + ": " + p);
    std::error_code ec;
    // A failed status query, which sets ec instead of throwing, is treated the same as a missing
    // folder.
    if (!std::filesystem::is_directory(to, ec))
        return Fail("card-archive", "the archive folder " + to + " does not exist");
    // Without --zebo, the number is read from the card's first 512-byte block. A value below 1
    // means the header holds none, so the user must give it.
    if (!zebo) {
        TBinaryFile f;
        std::array<uint8_t, 512> h{};
        size_t got = 0;
        if (!f.Open(data0, TBinaryFile::TMode::Read).Ok() ||
            !f.Read(h.data(), h.size(), got).Ok() || got < h.size())
            return Fail("card-archive", "the header of " + data0 + " cannot be read");
        if (CardZeboNumber(h.data()) < 1)
            return Fail("card-archive", "the card's header holds no Zebo number; give --zebo N");
        zebo = CardZeboNumber(h.data());
    }
    TCliUi ui;
    TArchiveOptions o;
    o.RegisterPath = registerPath;
    // ArchiveCardFiles is handed the card, the folder, the number, the UI and the options holding
    // the register path. The lambda prints each line it reports to standard output; the closing
    // count goes to standard error only when Completed is set.
    const TArchiveResult r = ArchiveCardFiles(data0, to, *zebo, ui, o,
                                              [](const std::string& l) { std::cout << l << "\n"; });
    if (!r.Completed) return Fail("card-archive", r.Failure);
    std::cerr << "Archiving completed: " << r.Copied.size() << " DATA files in " << r.Folder
              << "\n";
    return kExitDone;
}

int EraseCommand(const std::vector<std::string>& args) {
    std::string data0, registerPath = DefaultArchiveRegisterPath();
    bool yes = false, withoutArchive = false;
    std::vector<std::pair<std::string, std::string>> opts;
    if (!TakeOptions("card-erase", args, {"--register"}, {"--yes", "--without-archive"}, data0,
                     opts))
        return kExitUsage;
    for (const auto& [name, value] : opts) {
        if (name == "--register") registerPath = value;
        if (name == "--yes") yes = true;
        if (name == "--without-archive") withoutArchive = true;
    }
    // --yes is checked before CheckCardByContent is called, so a run without it stops before the
    // card is examined.
    if (!yes)
        return Fail("card-erase", "erasing cannot be undone; nothing was erased (give --yes)");
    // The check result supplies the Identity used for the register lookup and the Folder that is
    // printed, and it is passed whole to EraseCardFiles. Problem gives the reason for a refusal.
    const TCardCheck card = CheckCardByContent(data0);
    if (!card.Ok) return Fail("card-erase", "the card was not erased: " + card.Problem);
    // With --without-archive the register is not consulted at all. Otherwise the card's identity
    // must be found in the register file.
    if (!withoutArchive && !HasVerifiedArchive(registerPath, card.Identity))
        return Fail("card-erase", "no verified archive of this card in " + registerPath +
                                      "; nothing was erased (card-archive makes one, or give "
                                      "--without-archive)");
    TCliUi ui;
    const TEraseResult r = EraseCardFiles(card, ui);
    if (!r.Erased) return Fail("card-erase", r.Failure);
    std::cout << r.Files << " data files erased in " << card.Folder << "\n";
    return kExitDone;
}

} // namespace

// Each registration object is built during static initialisation and appends its command to
// Commands() with its summary and usage.
ZEBO_CLI_COMMAND("card-summary", "the logging summary in a card's DATA0.DEK", kSummaryUsage,
                 SummaryCommand);
ZEBO_CLI_COMMAND("card-block", "the bytes of one 512-byte block of any file", kBlockUsage,
                 BlockCommand);
ZEBO_CLI_COMMAND("card-verify", "the logger code errors in a DATA file's stream", kVerifyUsage,
                 VerifyCommand);
ZEBO_CLI_COMMAND("card-archive", "copy a card into a new archive folder, verified", kArchiveUsage,
                 ArchiveCommand);
ZEBO_CLI_COMMAND("card-erase", "overwrite a checked card's DATA files with zeros", kEraseUsage,
                 EraseCommand);

} // namespace zebo::cli
