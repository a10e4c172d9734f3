/*
 * Archives an SD card by copying SETUP.DEK and each numbered DATA file into a new folder beside
 * "Zebo archive.txt". Each copy is checked against the card and logged, and finally the card is
 * recorded in a register. ArchiveSD is the user-facing path: it clears the upload page, asks for
 * the log file and for DATA0.DEK, confirms the Zebo number, and then hands over to
 * ArchiveCardFiles. ArchiveCardFiles does the copying and reports through a TArchiveResult whose
 * Failure text is empty only on success. CopyVerified performs each single copy, TCopyProgress
 * advances one progress bar across all the data files, and AppendArchiveLog adds each log line.
 */
#include "core/sdcard/card_archive.h"

#include "core/sdcard/card_checks.h"
#include "core/sdcard/card_header.h"
#include "core/sdcard/upload_controls.h"

#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"
#include "core/shell/shell_state.h"
#include "core/shell/text_helpers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zebo {

namespace {

// The number of bytes in each read, write and compare step. The two buffers in CopyVerified hold
// 200,000 bytes together.
constexpr size_t kCopyBlock = 100'000;

// Appends a line to the archive folder's log, rewriting it whole so that an interrupted write
// never leaves it cut.
bool AppendArchiveLog(const std::string& logPath, const std::string& line) {
    std::string text;
    {
        // A missing log opens as a failed stream and yields empty text, so the first line starts a
        // new log.
        std::ifstream in(logPath, std::ios::binary);
        std::ostringstream old;
        old << in.rdbuf();
        text = old.str();
    }
    // Adds a newline to a last line that lacks one, so the new line does not join onto it.
    if (!text.empty() && !text.ends_with('\n')) text += '\n';
    return WriteWholeFile(logPath, text + line + "\n").Ok();
}

// The progress bar: a step after the first 300 blocks, then every 330, wrapping at 120.
class TCopyProgress {
public:
    explicit TCopyProgress(UserInterface& ui) : ui_(ui) {}
    void Block() {
        ++blocks_;
        // With 100,000-byte blocks, the first step comes after 300 blocks (30,000,000 bytes), and
        // each later step after 330 more blocks, at 630, 960 and so on.
        if (blocks_ == 300 || (blocks_ > 300 && (blocks_ - 300) % 330 == 0)) {
            // Positions run from 1 to 120, and the step after 120 goes back to 1, matching the
            // maximum of 120 given to ProgressStart.
            position_ = position_ >= 120 ? 1 : position_ + 1;
            ui_.ProgressStep(position_);
        }
    }

private:
    UserInterface& ui_;
    int64_t blocks_ = 0;
    int64_t position_ = 0;
};

// Copies `from` to `to` through a temporary name: written, synced, compared byte for byte with
// `from`, then renamed. `limit` copies only the first bytes (SETUP.DEK); -1 copies all.
std::string CopyVerified(const std::string& from, const std::string& to, int64_t limit,
                         UserInterface& ui, TCopyProgress* progress) {
    TBinaryFile src;
    if (!src.Open(from, TBinaryFile::TMode::Read).Ok()) return "Failed to open file " + from;
    // The final name appears only after verification. A failed copy leaves at most the ".part"
    // file, and that file is deleted at the end.
    const std::string temp = to + ".part";
    TBinaryFile dst;
    if (!dst.Open(temp, TBinaryFile::TMode::CreateNew).Ok()) return "Failed to create file " + to;
    std::vector<uint8_t> a(kCopyBlock), b(kCopyBlock);
    int64_t done = 0;
    std::string failure;
    // With a limit of 512, the first pass asks for min(100000, 512) = 512 bytes and the loop ends
    // at done = 512. With -1, it runs until a read returns 0 bytes.
    while (failure.empty() && (limit < 0 || done < limit)) {
        const size_t want = limit < 0 ? kCopyBlock
                                      : static_cast<size_t>(std::min<int64_t>(
                                            static_cast<int64_t>(kCopyBlock), limit - done));
        size_t got = 0;
        if (!src.ReadAt(done, a.data(), want, got).Ok()) {
            failure = "Error reading from " + from;
            break;
        }
        // A source shorter than the limit ends the copy here, leaving done equal to the number of
        // bytes actually copied.
        if (got == 0) break;
        if (const TIoStatus s = dst.Write(a.data(), got); !s.Ok()) {
            failure = "Error writing to " + to + std::to_string(s.Code);
            break;
        }
        done += static_cast<int64_t>(got);
        if (progress) progress->Block();
        // Messages are processed after each block so the window keeps responding during long
        // copies.
        ui.ProcessMessages();
    }
    // The destination is synced before the read-back, and a failed sync fails the copy.
    if (failure.empty() && !dst.Sync().Ok()) failure = "Error writing to " + to;
    // The copy counts only when it reads back as the card's bytes.
    for (int64_t at = 0; failure.empty() && at < done;) {
        const size_t want =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kCopyBlock), done - at));
        size_t ga = 0, gb = 0;
        if (!src.ReadAt(at, a.data(), want, ga).Ok() || !dst.ReadAt(at, b.data(), want, gb).Ok() ||
            ga != want || gb != want || std::memcmp(a.data(), b.data(), want) != 0)
            failure =
                "Copy of " + from + " differs from the card at or after byte " + std::to_string(at);
        at += static_cast<int64_t>(want);
    }
    if (failure.empty()) {
        int64_t size = 0;
        // A destination whose size differs from done fails the copy, even when every compared
        // block matched.
        if (!dst.Size(size).Ok() || size != done) failure = "Error writing to " + to;
    }
    dst.Close();
    // The rename happens only after Close. On any failure the temporary file is deleted and the
    // final name is never created.
    if (failure.empty() && !RenameFile(temp, to).Ok()) failure = "Failed to create file " + to;
    if (!failure.empty()) DeleteFile(temp);
    return failure;
}

std::string NowTextOf(const TArchiveOptions& o) {
    // A text supplied by the caller wins; otherwise the PC's current local minute is formatted.
    if (o.NowText) return o.NowText();
    return MinuteDateText(LocalMinuteOf(std::time(nullptr)));
}

} // namespace

std::string ArchiveFolderName(int zebo, int64_t today) {
    return "Zebo" + std::to_string(zebo) + "  " + std::to_string(today % 1440 + 1900);
}

TArchiveResult ArchiveCardFiles(const std::string& data0Path, const std::string& archiveFolder,
                                int zebo, UserInterface& ui, const TArchiveOptions& o,
                                const std::function<void(const std::string&)>& onLog) {
    TArchiveResult r;
    const std::string logPath = archiveFolder + "/" + kArchiveLogName;
    // Each log line goes to onLog first. A failed log write records only the first such failure
    // text, and copying continues.
    auto log = [&](const std::string& line) {
        if (onLog) onLog(line);
        if (!AppendArchiveLog(logPath, line) && r.Failure.empty())
            r.Failure = "Failed to open " + std::string(kArchiveLogName);
    };
    auto status = [&](const std::string& text) {
        if (o.Status) o.Status(text);
    };
    // A bare file name has no directory part, so the card folder becomes the current directory.
    std::string cardFolder = ExtractFileDir(data0Path);
    if (cardFolder.empty()) cardFolder = ".";
    std::array<uint8_t, kCardHeaderSize> header{};
    {
        TBinaryFile f;
        size_t got = 0;
        // Only the header is read here. Its Zebo number and hash later identify the card in the
        // register.
        if (!f.Open(data0Path, TBinaryFile::TMode::Read).Ok() ||
            !f.Read(header.data(), header.size(), got).Ok()) {
            r.Failure = "File " + data0Path + " not opened successfully";
            return r;
        }
    }

    // The archive never goes onto the card it copies.
    {
        namespace fs = std::filesystem;
        std::error_code e1, e2;
        // weakly_canonical resolves relative parts, "." and "..", and the links of path parts that
        // exist, so the two paths can be compared part by part.
        const fs::path card = fs::weakly_canonical(cardFolder, e1);
        const fs::path into = fs::weakly_canonical(archiveFolder, e2);
        const auto [c, i] = std::mismatch(card.begin(), card.end(), into.begin(), into.end());
        // The archive is refused when every part of the card folder's path is a prefix of the
        // archive folder's path, that is, when the archive folder is the card folder or lies
        // inside it. If either path fails to resolve, the check is skipped.
        if (!e1 && !e2 && c == card.end()) {
            r.Failure = "The archive folder " + archiveFolder + " is on the SD card";
            return r;
        }
    }
    const std::string setup = cardFolder + "/SETUP.DEK";
    if (!FileExists(setup)) {
        r.Failure = "SETUP.DEK not found";
        return r;
    }
    // LocalMinuteOf's minute count is turned into whole days by dividing by 1440 minutes a day.
    const int64_t today = o.Today >= 0 ? o.Today : LocalMinuteOf(std::time(nullptr)) / 1440;
    const std::string base = archiveFolder + "/" + ArchiveFolderName(zebo, today);
    r.Folder = base;
    std::error_code ec;
    // A name already taken is another archive's folder: never written into.
    for (int k = 2; std::filesystem::exists(r.Folder, ec); ++k)
        r.Folder = base + " (" + std::to_string(k) + ")";
    // create_directory returns false when a folder of that name appeared after the existence
    // check, so such a folder is reported as a failure and not shared.
    if (!std::filesystem::create_directory(r.Folder, ec) || ec) {
        r.Failure = "Failed to create directory " + r.Folder;
        return r;
    }
    if (o.ShowResultsPage) o.ShowResultsPage();

    // SETUP.DEK is copied first, limited to 512 bytes, and it does not advance the progress bar.
    if (std::string f = CopyVerified(setup, r.Folder + "/SETUP.DEK", 512, ui, nullptr);
        !f.empty()) {
        r.Failure = f + "\nFailed to copy SETUP.DEK";
        return r;
    }

    ui.ProgressStart("Copying SD card files to archive", 120, 0);
    TCopyProgress progress(ui);
    const std::vector<TCardDataFile> onCard = ListCardDataFiles(cardFolder);
    TCardIdentity identity;
    // The identity is built up as files are copied; Sizes gets one entry for each DATA file, in
    // card order.
    identity.Zebo = CardZeboNumber(header.data());
    identity.HeaderHash = HeaderHash64(header.data(), header.size());
    // Every DATA file the card holds, however many the logger wrote.
    for (size_t k = 0; k < onCard.size() && r.Failure.empty(); ++k) {
        // The k-th listed file must carry number k. A card listing DATA0, DATA1 and DATA3
        // therefore stops at k = 2, and the message names DATA3.DEK; the files already copied stay
        // in the folder.
        if (onCard[k].Number != static_cast<int>(k)) {
            r.Failure = "DATA" + std::to_string(k) + ".DEK is missing on the card; " +
                        ExtractFileName(onCard[k].Path) + " and later files were not archived";
            break;
        }
        const std::string target = r.Folder + "/" + ExtractFileName(onCard[k].Path);
        status("Copying  " + onCard[k].Path + "   to   " + target + "  ...will be slow...");
        ui.ProcessMessages();
        // A stop request is checked only between files, so a file already being copied is finished
        // first.
        if (ui.StopRequested()) {
            r.Failure = "Archiving stopped before " + ExtractFileName(onCard[k].Path);
            break;
        }
        if (std::string f = CopyVerified(onCard[k].Path, target, -1, ui, &progress); !f.empty()) {
            r.Failure = f;
            break;
        }
        const int64_t size = FileSizeOnDisk(target, 0);
        // An empty copy gets an error line in the log but is still logged, listed and counted like
        // any other file.
        if (size == 0) log(target + "   ERRROR  -  file is empty!");
        log(target + "\t" + NowTextOf(o));
        r.Copied.push_back(target);
        identity.Sizes.push_back(size);
    }
    // A card with no DATA files fails at this point, after SETUP.DEK has already been copied into
    // the new folder.
    if (onCard.empty() && r.Failure.empty()) r.Failure = "DATA0.DEK not found";
    if (!r.Failure.empty()) {
        ui.ProgressEnd("Archiving failed");
        status("Archiving failed: " + r.Failure);
        return r;
    }
    ui.ProgressEnd("Copying SD card completed");
    // The register is written only after every file has copied and verified. A register error
    // leaves Completed false even though all the files are in place.
    if (!o.RegisterPath.empty()) {
        std::string error;
        if (!AddToArchiveRegister(o.RegisterPath, {identity, r.Folder, NowTextOf(o)}, error)) {
            r.Failure = error;
            status("Archiving failed: " + error);
            return r;
        }
    }
    r.Completed = true;
    status("Archiving completed");
    return r;
}

TArchiveResult ArchiveSD(TUploadControls& page, TShellState& shell, UserInterface& ui,
                         const TArchiveOptions& options) {
    TArchiveResult r;
    // Clears the page's reading labels and the error list before any dialog opens.
    page.ScreenStartTimeLbl.clear();
    page.DataPosnLbl.clear();
    page.ShowAsLbl.clear();
    page.ClickCountLbl.clear();
    shell.ErrorsMemo.Clear();
    page.BigLbl = "Archiving SD card data files";
    page.Changed();
    const std::optional<std::string> logFile =
        ui.ChooseSaveFile("Select the file 'Zebo archive.txt' in the archive directory",
                          "Zebo archive.txt (Zebo archive.txt)", kArchiveLogName);
    // The chosen path must contain "Zebo archive.txt"; a cancelled dialog fails in the same way.
    if (!logFile || logFile->find(kArchiveLogName) == std::string::npos) {
        ui.ShowTimedMessage(10000, "Location of file   Zebo archive.txt   not found");
        r.Failure = "Location of file   Zebo archive.txt   not found";
        return r;
    }
    std::string archiveFolder = ExtractFileDir(*logFile);
    if (archiveFolder.empty()) archiveFolder = ".";
    // A log that is missing at the chosen place is created empty, and failing to create it stops
    // the archive before anything is copied.
    if (!FileExists(*logFile) && !WriteWholeFile(*logFile, "").Ok()) {
        ui.ShowTimedMessage(60000, "Failed to open Zebo archive.txt");
        r.Failure = "Failed to open Zebo archive.txt";
        return r;
    }
    shell.KeyPreview = false;
    // The guard sets KeyPreview back to true on every return from here on, including the failures.
    struct TRestore {
        TShellState& s;
        ~TRestore() { s.KeyPreview = true; }
    } restore{shell};

    const std::vector<std::string> chosen = ui.ChooseOpenFiles(
        "Open DATA0.DEK on SD card", "SD card DATA0 files (DATA0.DEK)", false, page.SDCardFolder);
    // The name is compared in upper case, so "data0.dek" is also accepted.
    if (chosen.empty() || AsciiUpper(ExtractFileName(chosen.front())) != "DATA0.DEK") {
        ui.ShowTimedMessage(10000, "DATA0.DEK not found");
        r.Failure = "DATA0.DEK not found";
        return r;
    }
    const std::string data0 = chosen.front();
    page.SDCardFolder = ExtractFileDir(data0);
    std::array<uint8_t, kCardHeaderSize> header{};
    {
        TBinaryFile f;
        if (!f.Open(data0, TBinaryFile::TMode::Read).Ok()) {
            r.Failure = "File " + ExtractFileName(data0) +
                        "DATA0.DEK not opened successfully.  Please keep this card for analysis "
                        "by Orvantas";
            ui.ShowMessage(r.Failure);
            return r;
        }
        size_t got = 0;
        // A failed header read is only noted in UploadMemo. The Zebo number then comes from a
        // header that is zero-filled or only partly read, and the user is asked to confirm it.
        if (const TIoStatus s = f.Read(header.data(), header.size(), got); !s.Ok())
            page.UploadMemo.Add("Error\treading header from DATA0 file.  Please keep this card "
                                "for analysis by Orvantas.  \tI/O error\t" +
                                s.Text);
    }
    int zebo = CardZeboNumber(header.data());
    if (ui.Ask("Zebo number = " + std::to_string(zebo) + "         OK?") != TAnswer::Yes) {
        // A typed number must be a logger's: a whole number 1..9999.
        const std::optional<std::string> typed = ui.AskText("Zebo number", "");
        const std::optional<int64_t> n = typed ? ParseWholeNumber(*typed) : std::nullopt;
        // Cancelling, typing text that is not a whole number, or giving a value outside 1..9999
        // all end the archive without copying anything.
        if (!n || *n < 1 || *n > 9999) {
            r.Failure = "Valid Zebo number not found. \r\nPlease start again  (ArchiveSD)";
            ui.ShowMessage(r.Failure);
            return r;
        }
        zebo = static_cast<int>(*n);
    }
    TArchiveOptions o = options;
    // The wrapped callback sets BigLbl first and then forwards the text to the caller's Status. It
    // captures page and options by reference, and both outlive the ArchiveCardFiles call that uses
    // it.
    o.Status = [&](const std::string& text) {
        page.BigLbl = text;
        page.Changed();
        if (options.Status) options.Status(text);
    };
    r = ArchiveCardFiles(data0, archiveFolder, zebo, ui, o,
                         [&](const std::string& line) { shell.AddResult(line); });
    if (!r.Failure.empty()) ui.ShowTimedMessage(60000, r.Failure);
    return r;
}

} // namespace zebo
