/*
 * Overwrites a card's DATA files with zeros in place, keeping their sizes, after the user has
 * confirmed. EraseSDcardBtnClick asks for DATA0.DEK, asks for a first Yes, runs
 * CheckCardByContent, looks for a verified archive in the register (asking again when none is
 * found), and only then calls EraseCardFiles. EraseCardFiles works through the checked files in
 * number order, one 65,536-byte chunk at a time, and stops at the first failure or when STOP is
 * pressed. The TEraseResult it returns tells how many files were finished.
 */
#include "core/sdcard/card_erase.h"

#include "core/sdcard/upload_controls.h"

#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"

#include <algorithm>
#include <vector>

namespace zebo {

namespace {
// The size of each read, compare, write and read-back step; the last chunk of a file may be
// shorter.
constexpr int64_t kEraseBlock = 65'536;
} // namespace

std::string EraseQuestion(const std::string& folder, size_t files) {
    return "Erase all data on the SD card in " + folder + "?\r\nThe " + std::to_string(files) +
           " DATA files there will be overwritten with zeros.";
}

// An unchecked card is refused before any file is opened. Erased is set only after every file has
// been zeroed, synced and closed.
TEraseResult EraseCardFiles(const TCardCheck& card, UserInterface& ui,
                            const std::function<void(const std::string&)>& progressLbl) {
    TEraseResult r;
    if (!card.Ok) {
        r.Failure = card.Problem;
        return r;
    }
    // block holds the current contents, back holds the read-back after writing, and zeros is the
    // source of every write.
    std::vector<uint8_t> block(kEraseBlock), back(kEraseBlock);
    const std::vector<uint8_t> zeros(kEraseBlock, 0);
    for (const TCardDataFile& d : card.Files) {
        const std::string name = "DATA" + std::to_string(d.Number) + ".DEK";
        TBinaryFile f;
        int64_t size = -1;
        if (!f.Open(d.Path, TBinaryFile::TMode::ReadWrite).Ok()) {
            r.Failure = d.Path + " not Opened successfully";
            ui.ShowMessage(r.Failure);
            return r;
        }
        // The file must still be the one checked.
        if (!f.Size(size).Ok() || size != d.Size) {
            r.Failure = name + " changed size since the card was checked; nothing more erased";
            ui.ShowMessage(r.Failure);
            return r;
        }
        // Rounds up so a partial last chunk is included. For example, size 100,000 gives 2 chunks,
        // the second of 34,464 bytes.
        const int64_t blocks = (size + kEraseBlock - 1) / kEraseBlock;
        // The progress bar and the STOP check run every step chunks. For example, a
        // 15,728,640-byte file has 240 chunks and step 2; files smaller than 7,864,320 bytes use
        // step 1.
        const int64_t step = std::max<int64_t>(size / 7'864'320, 1);
        ui.ProgressStart("Erasing " + name, 120, 0);
        for (int64_t b = 0; b < blocks; ++b) {
            const int64_t at = b * kEraseBlock;
            const size_t want = static_cast<size_t>(std::min(kEraseBlock, size - at));
            size_t got = 0;
            bool ok = f.ReadAt(at, block.data(), want, got).Ok() && got == want;
            // Only bytes that are not zero yet are written, and each write is read back.
            if (ok && !std::all_of(block.begin(), block.begin() + static_cast<ptrdiff_t>(want),
                                   [](uint8_t v) { return v == 0; }))
                ok = f.WriteAt(at, zeros.data(), want).Ok() &&
                     f.ReadAt(at, back.data(), want, got).Ok() && got == want &&
                     std::all_of(back.begin(), back.begin() + static_cast<ptrdiff_t>(want),
                                 [](uint8_t v) { return v == 0; });
            if (!ok) {
                r.Failure = "Error erasing file " + d.Path;
                ui.ShowMessage("Error erasing file");
                ui.ProgressEnd("File erasure failed in " + name);
                return r;
            }
            // STOP is only seen here, between chunks, so the chunk just handled is finished before
            // the erase ends.
            if ((b + 1) % step == 0) {
                ui.ProgressStep((b + 1) * 120 / std::max<int64_t>(blocks, 1));
                ui.ProcessMessages();
                if (ui.StopRequested()) {
                    r.Stopped = true;
                    r.Failure = "File erasure aborted in " + name;
                    ui.ProgressEnd(r.Failure);
                    return r;
                }
            }
        }
        // A file counts as erased only after Sync and Close both succeed.
        if (!f.Sync().Ok() || !f.Close().Ok()) {
            r.Failure = "Error erasing file " + d.Path;
            ui.ShowMessage("Error erasing file");
            return r;
        }
        ++r.Files;
    }
    // Files equals the number of DATA files when this point is reached, since every failure
    // returns earlier.
    ui.ShowTimedMessage(4000, std::to_string(r.Files) +
                                  " data files erased. Please wait for finalization");
    if (progressLbl) progressLbl("... finalizing ...");
    // The card takes its last writes before the user removes it.
    ui.WaitWithMessages(10'000);
    ui.ProgressEnd("File erasure completed");
    r.Erased = true;
    return r;
}

// registerPath is the archive register that HasVerifiedArchive searches; when the first answer is
// No, nothing is read from it.
TEraseResult EraseSDcardBtnClick(TUploadControls& page, UserInterface& ui,
                                 const std::string& registerPath) {
    TEraseResult r;
    const std::vector<std::string> chosen = ui.ChooseOpenFiles(
        "Select DATA0.DEK on the SD card", "SD card DATA0 files (DATA0.DEK);;All files (*)", false,
        page.SDCardFolder.empty() ? "DATA0.DEK" : page.SDCardFolder + "/DATA0.DEK");
    if (chosen.empty()) {
        ui.ShowMessage("File not found");
        r.Failure = "File not found";
        return r;
    }
    const std::string& path = chosen.front();
    std::string folder = ExtractFileDir(path);
    if (folder.empty()) folder = ".";
    // Nothing is written before the user has said Yes, the card has passed its checks and
    // either an archive of it is known or the user has said Yes again.
    if (ui.Ask(EraseQuestion(FolderForMessages(path), ListCardDataFiles(folder).size()),
               TAskButtons::YesNo, TAnswer::No) != TAnswer::Yes) {
        r.Failure = "Erasing cancelled";
        return r;
    }
    // The full check runs only after the first Yes; the question before it counts DATA files
    // directly, without checking them.
    const TCardCheck card = CheckCardByContent(path);
    if (!card.Ok) {
        r.Failure = card.Problem;
        ui.ShowMessage("The SD card was not erased:\r\n" + card.Problem);
        return r;
    }
    // When the register holds a matching archive whose copies still have the right sizes, the
    // second question is not asked.
    if (!HasVerifiedArchive(registerPath, card.Identity) &&
        ui.Ask("No verified archive of this card was found.\r\nErase its data all the same?",
               TAskButtons::YesNo, TAnswer::No) != TAnswer::Yes) {
        r.Failure = "Erasing cancelled: no verified archive";
        return r;
    }
    // The folder is remembered only once erasing is about to start, so a cancel or a failed check
    // leaves SDCardFolder unchanged.
    page.SDCardFolder = folder;
    return EraseCardFiles(card, ui, [&](const std::string& text) {
        page.ProgressLbl = text;
        page.Changed();
    });
}

} // namespace zebo
