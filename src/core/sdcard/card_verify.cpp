/*
 * Walks one DATAn.DEK stream record by record, looking for values the logger's code should not
 * write. TStreamBytes yields the bytes from just after DATA0's header through the end of the
 * chosen file, crossing file boundaries and checking for a stop request on each refill.
 * VerifyDataFile pulls 6-byte markers or 10-byte clicks from that stream and counts minutes and
 * clicks. It reports errors through the callback only for records that start in the chosen file.
 * ReadDATAfileForCodeErrors picks the file, turns each error into a Results line up to a cap, and
 * adds the end status.
 */
#include "core/sdcard/card_verify.h"

#include "core/sdcard/card_checks.h"
#include "core/sdcard/card_files.h"
#include "core/sdcard/card_header.h"
#include "core/sdcard/upload_controls.h"

#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/shell_state.h"
#include "core/shell/text_helpers.h"

#include <algorithm>
#include <vector>

namespace zebo {

namespace {

// Bytes per file read; the UI is also given a turn and polled for a stop once per block.
constexpr size_t kVerifyBlock = 1 << 20;
// Lines past this cap are not added, but the errors behind them are still counted in the result.
constexpr size_t kMaxMemoLines = 500;

// The card's bytes from DATA0's stream start to the end of file `last`, one at a time, each
// with the file and position it came from.
class TStreamBytes {
public:
    TStreamBytes(TCardFileSet set, int last, UserInterface* ui)
        : set_(std::move(set)), last_(last), ui_(ui), buf_(kVerifyBlock) {}

    // Only DATA0 is opened here, and no bytes are read until the first Next. The offset skips the
    // header block.
    TIoStatus Start(int64_t offset) {
        path_ = set_.FileName(0);
        const TIoStatus s = file_.Open(path_, TBinaryFile::TMode::Read);
        next_ = offset;
        return s;
    }
    // Each byte carries the file number and position it came from, so a record split across two
    // files can be placed by its first byte.
    bool Next(uint8_t& b, int& file, int64_t& posn) {
        while (at_ >= len_)
            if (!Fill()) return false;
        file = number_;
        posn = bufStart_ + static_cast<int64_t>(at_);
        b = buf_[at_++];
        return true;
    }
    const std::string& MissingFile() const { return missing_; }
    const std::string& ReadError() const { return readError_; }
    bool Stopped() const { return stopped_; }

private:
    // Returns false on a stop request, a read error, the end of file last_, or a later file that
    // fails to open; all but the end of last_ leave a state the caller checks. At the end of a
    // file it opens the next one and returns true with an empty buffer, so Next's loop calls Fill
    // again.
    bool Fill() {
        // After the last file is closed, IsOpen is false, so later calls end at once.
        if (stopped_ || !file_.IsOpen()) return false;
        if (ui_) {
            ui_->ProcessMessages();
            if (ui_->StopRequested()) {
                stopped_ = true;
                return false;
            }
        }
        size_t got = 0;
        if (const TIoStatus s = file_.ReadAt(next_, buf_.data(), buf_.size(), got); !s.Ok()) {
            readError_ = "Error reading " + path_ + ": " + s.Text;
            return false;
        }
        if (got > 0) {
            bufStart_ = next_;
            next_ += static_cast<int64_t>(got);
            at_ = 0;
            len_ = got;
            return true;
        }
        file_.Close();
        // Reaching the end of file last_ is the normal end: neither missing_ nor readError_ is
        // set.
        if (number_ >= last_) return false;
        ++number_;
        path_ = set_.FileName(number_);
        if (!file_.Open(path_, TBinaryFile::TMode::Read).Ok()) {
            missing_ = path_;
            return false;
        }
        next_ = 0;
        return true;
    }

    TCardFileSet set_;
    int last_;
    UserInterface* ui_;
    std::vector<uint8_t> buf_;
    TBinaryFile file_;
    std::string path_, missing_, readError_;
    int number_ = 0;
    int64_t next_ = 0, bufStart_ = 0;
    size_t at_ = 0, len_ = 0;
    bool stopped_ = false;
};

} // namespace

const char* CodeErrorKindName(TCodeErrorKind kind) {
    switch (kind) {
    case ceTime:
        return "time";
    case ceCycles:
        return "ncyc";
    case ceZeroSum:
        return "zsum";
    case ceFrequency:
        return "avF";
    case ceMinute:
        return "mins";
    }
    return "?";
}

TCardVerifyResult VerifyDataFile(const std::string& path,
                                 const std::function<void(const TCodeError&)>& onError,
                                 UserInterface* ui) {
    TCardVerifyResult r;
    const std::string name = ExtractFileName(path);
    const int number = CardDataFileNumber(name);
    TCardFileSet set = TCardFileSet::FromData0(path);
    if (number <= 0) {
        // DATA0.DEK, or a file standing alone: it starts with the header.
        set.Base.clear();
        set.First = path;
    } else {
        set.First = set.FileName(0);
        // Every earlier file must exist, because the stream and the minute count run on through
        // them.
        for (int k = 0; k < number; ++k)
            if (!FileExists(set.FileName(k))) {
                r.Error = "File " + set.FileName(k) + " not found: the minutes of " + name +
                          " are counted on from the DATA files before it";
                return r;
            }
    }
    r.File = std::max(number, 0);
    // The chosen file must be larger than the header plus 9 bytes, checked before any bytes are
    // read.
    if (FileSizeOnDisk(path, 0) <= kCardHeaderSize + 9) {
        r.Error = "File " + name + "not opened successfully";
        return r;
    }
    // Reading always starts after DATA0's header, even when a later file is verified, so the
    // earlier files' markers set the minute count.
    TStreamBytes bytes(set, r.File, ui);
    if (const TIoStatus s = bytes.Start(kCardHeaderSize); !s.Ok()) {
        r.Error = "File " + name + "not opened successfully";
        return r;
    }
    int64_t minutes = 0;  // markers so far
    int64_t lastTime = 0; // 0 at each marker
    uint8_t rec[10];
    int recFile = 0;
    int64_t recPosn = 0;
    // Fills rec[from..to) and records the file and position of rec[0]. A false result means the
    // stream ended, and a cut-off record is left unchecked.
    auto read = [&](int from, int to) {
        int f = 0;
        int64_t p = 0;
        for (int k = from; k < to; ++k) {
            if (!bytes.Next(rec[k], f, p)) return false;
            if (k == 0) {
                recFile = f;
                recPosn = p;
            }
        }
        return true;
    };
    // Errors in files before the chosen one are neither counted nor handed on. Minute errors go to
    // MinuteErrors and all other kinds go to Dropped.
    auto report = [&](TCodeErrorKind kind, int64_t value, int64_t last) {
        if (recFile != r.File) return;
        if (kind == ceMinute)
            ++r.MinuteErrors;
        else
            ++r.Dropped;
        if (onError) onError({kind, recFile, recPosn, r.Clicks, minutes, value, last});
    };
    while (read(0, 6)) {
        // Six zero or six 255 bytes end the data. EndFile is set only when that end lies in a file
        // before the verified one.
        if (std::all_of(rec, rec + 6, [](uint8_t b) { return b == 0; }) ||
            std::all_of(rec, rec + 6, [](uint8_t b) { return b == 255; })) {
            r.EndMarked = true;
            if (recFile != r.File) r.EndFile = recFile;
            break;
        }
        if (rec[0] == 254) {
            // The logger's minute counter counts the markers before it, from 0.
            const int64_t counter = (int64_t{rec[1]} << 16) | (rec[2] << 8) | rec[3];
            if (counter != minutes) report(ceMinute, counter, 0);
            ++minutes;
            // Click times start again at each minute, so the ordering check below applies within
            // one minute.
            lastTime = 0;
            continue;
        }
        if (!read(6, 10)) break;
        if (recFile == r.File) ++r.Clicks;
        // The click time is bytes 0..2 as a big-endian count, and it must not fall below the time
        // before it in the same minute.
        const int64_t t = (int64_t{rec[0]} << 16) | (rec[1] << 8) | rec[2];
        if (t < lastTime) report(ceTime, t, lastTime);
        lastTime = t;
        const int s3 = rec[3];
        if (s3 < 3) report(ceCycles, s3 + 1, 0);
        // d takes the top three bits of byte 4 as bits 8..10 over byte 5: rec[4] = 0x40 and rec[5]
        // = 16 give 2*256+16 = 528. Then o adds 24 for each of s3-1 cycles, capped at 8.
        const int64_t d = ((rec[4] >> 5) << 8) + rec[5];
        const int64_t o = d + 24 * std::min(s3 - 1, 8);
        if (o <= 0) {
            report(ceZeroSum, s3 + 1, 0);
            continue;
        }
        // For s3 = 5 and d = 100, o = 100+24*4 = 196 and f = 4*5000/196 = 102, which is inside
        // 19..220, so no error. Above s3 = 8, f is 40000/o with no cap.
        const int64_t f =
            s3 > 8 ? 40000 / o : std::min<int64_t>(std::abs((s3 - 1) * 5000 / o), 255);
        if (f < 19 || f > 220) report(ceFrequency, f, 0);
    }
    // A stop is noted even when an error return follows; Minutes and Done are set only when the
    // walk ended without an error.
    r.Stopped = bytes.Stopped();
    if (!bytes.MissingFile().empty()) {
        r.Error = "Failed to open " + bytes.MissingFile();
        return r;
    }
    if (!bytes.ReadError().empty()) {
        r.Error = bytes.ReadError();
        return r;
    }
    r.Minutes = minutes;
    r.Done = !r.Stopped;
    return r;
}

TCardVerifyResult ReadDATAfileForCodeErrors(TShellState& shell, TUploadControls& page,
                                            UserInterface& ui) {
    const std::vector<std::string> chosen = ui.ChooseOpenFiles(
        "Open a DATAn.DEK file", "SD card DATA0 files (DATA*.DEK);;All files (*)", false,
        page.SDCardFolder.empty() ? "DATA0.DEK" : page.SDCardFolder + "/DATA0.DEK");
    // A cancel or an extension other than .DEK returns a default result: Done false, with no error
    // text.
    if (chosen.empty() || AsciiUpper(ExtractFileExt(chosen.front())) != ".DEK") return {};
    const std::string path = chosen.front();
    // Key preview stays off for the whole run and is turned back on at each return after the
    // verify.
    shell.KeyPreview = false;
    TTextList& memo = shell.DataMemoList();
    bool timeShown = false;
    const TCardVerifyResult r = VerifyDataFile(
        path,
        [&](const TCodeError& e) {
            const std::string p = std::to_string(e.FilePosn), i = std::to_string(e.Minute);
            std::string line;
            switch (e.Kind) {
            case ceTime:
                // The header line is added only if the list is empty when the first time error
                // arrives.
                if (memo.Empty()) shell.AddResult("ClickN\tFilePosn\tminread\ttime\tlasttime");
                line = std::to_string(e.ClickN) + "\t" + p + "\t" + i + "\t" +
                       std::to_string(e.Value) + "\t" + std::to_string(e.LastValue);
                // One message is enough to say there are time errors; the list has them all.
                if (!timeShown) ui.ShowTimedMessage(10000, line);
                timeShown = true;
                break;
            case ceCycles:
                line = "ncyc\t" + p + "\t" + i + "\t" + std::to_string(e.Value);
                break;
            case ceZeroSum:
                line = "zsum zero ncyc\t" + p + "\t" + i + "\t" + std::to_string(e.Value);
                break;
            case ceFrequency:
                line = "avF\t" + p + "\t" + i + "\t" + std::to_string(e.Value);
                break;
            case ceMinute:
                line = std::to_string(e.Value) + "\t" + i + "\tmins";
                break;
            }
            if (memo.Count() < kMaxMemoLines) shell.AddResult(line);
        },
        &ui);
    if (!r.Error.empty()) {
        ui.ShowTimedMessage(10000, r.Error);
        shell.KeyPreview = true;
        return r;
    }
    // An end found in an earlier file takes the place of the plain end-marker line.
    if (r.EndFile >= 0)
        shell.AddResult("No data in " + ExtractFileName(path) + ": the data end in DATA" +
                        std::to_string(r.EndFile) + ".DEK");
    else if (r.EndMarked)
        shell.AddResult("End of 6 * zero");
    if (r.Stopped) shell.AddResult("Verification stopped");
    shell.AddResult("dropped clicks " + std::to_string(r.Dropped));
    ui.ShowTimedMessage(10000, "Done");
    shell.KeyPreview = true;
    return r;
}

} // namespace zebo
