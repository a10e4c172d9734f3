/*
 * Runs the set-up half of a card upload. Run checks the page's texts, then Prepare walks the card,
 * header, start-time, delay and output-file questions in order, each step reading what the earlier
 * ones left in the run's fields, before Convert takes over. A false from any step ends the run.
 * Run then discards an unfinished ZB1 file, closes DATA0.DEK and restores the window through flags
 * that each step sets as it changes it. The header read from the card is rewritten in place with
 * the page's texts and the answers, and becomes the first ZB1 file's header.
 */
#include "core/sdcard/upload_run.h"

#include "core/sdcard/card_header.h"
#include "core/sdcard/click_conversion.h"

#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"
#include "core/shell/minute_time.h"
#include "core/shell/text_helpers.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace zebo {

namespace {

constexpr int64_t kEarliestStart = 56'940'000; // 4 April 2008
// Used as the logged minutes when the header reports zero, both in the log fields and in the
// future check; as it exceeds kFutureCheckMinutes, that check then never asks.
constexpr int64_t kSummaryMinutesWhenZero = 5'256'000;
// CheckEndInFuture asks only when the reported minutes are above zero and below this.
constexpr int64_t kFutureCheckMinutes = 2'628'000;
constexpr int64_t kMaxSkipBytes = 1'048'576;
// ChooseCard reads this many bytes from DATA0.DEK, and a shorter read makes it refuse the file.
constexpr int kCheckBytes = 23;

// Whether UTF-8 text can be stored as single-byte ISO 8859-1.
bool FitsLatin1(const std::string& utf8) {
    // Converting to Latin-1 and back returns the same text only when nothing was lost on the way,
    // so any character outside that set shows as a difference.
    return Latin1ToUtf8(Utf8ToLatin1(utf8)) == utf8;
}

} // namespace

// CheckEndInFuture calls this only when the options give no NowMinute.
int64_t CurrentLocalMinute() {
    return LocalMinuteOf(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()),
                         true);
}

// Each click builds a fresh run object, so no field of an earlier upload carries over.
TUploadResult ReadSDdataBtnClick(TUploadControls& page, TSlotState& session, UserInterface& ui,
                                 const TUploadOptions& options) {
    TUploadRun run(page, session, ui, options);
    return run.Run();
}

TUploadRun::TUploadRun(TUploadControls& page, TSlotState& session, UserInterface& ui,
                       const TUploadOptions& options)
    : page_(page), session_(session), ui_(ui), options_(options), log_(page.UploadMemo) {}

// The text check comes before BatchRunning is set, so a refused box leaves the session untouched
// and returns a result with Converted false.
TUploadResult TUploadRun::Run() {
    if (!CheckTextsBeforeRun()) return result_;
    session_.BatchRunning = true;
    const bool ready = Prepare();
    if (ready) {
        result_.Converted = true;
        Convert();
    }
    out_.Discard(); // only an unfinished file is still open here
    // Closing and restoring happen on every path after the text check, whether Prepare failed,
    // Convert stopped or all went well.
    data0_.Close();
    RestoreWindow();
    session_.BatchRunning = false;
    if (ready) {
        // The count is shown only above 12 clicks; otherwise the label stays as ChooseCard cleared
        // it.
        if (clicksWritten_ > 12)
            page_.ClickCountLbl = ThousandsText(clicksWritten_) + " clicks written to file";
        if (IsAdmin()) page_.MinutesReadLbl = "Max blanks " + ThousandsText(maxBlankRun_);
        // Opens the last file made only when the page asks for it, a hook exists and that file is
        // still on disk.
        if (page_.OpenFileAfterDownload && !result_.Files.empty() &&
            options_.Hooks.OpenAfterDownload && FileExists(result_.Files.back()))
            options_.Hooks.OpenAfterDownload(result_.Files.back());
        if (IsAdmin() && options_.Hooks.VerifyFile1) options_.Hooks.VerifyFile1();
    }
    // Shown even when Prepare failed, because CreateFirstFile records its own failures here.
    if (!result_.DataLost.empty()) {
        std::string text = "Not all of the card's data reached the ZB1 files:";
        for (const std::string& l : result_.DataLost) text += "\r\n" + l;
        ui_.ShowMessage(text);
    }
    if (options_.Hooks.UpdateFileLabels) options_.Hooks.UpdateFileLabels();
    page_.BigLbl.clear();
    page_.Changed();
    return result_;
}

// Steps 1 to 14: everything up to the first ZB1 file, ready to convert.
bool TUploadRun::Prepare() {
    // Order matters: DATA0.DEK must be open before its header is read, the Zebo number must be
    // known before BuildHeader picks the settings layout, and the header must be built before the
    // later steps read its counts.
    if (!ChooseCard() || !CheckStartTime()) return false;
    PrepareWindowAndReadHeader();
    if (!ConfirmZeboNumber()) return false;
    BuildHeader();
    if (!CheckEndInFuture()) return false;
    ReadSummary();
    // Short-circuits: a Cancel in the delay questions means no file dialog, and a refused path
    // means no file is created.
    return AskDelayAndOff() && ChooseOutputFile() && CreateFirstFile();
}

// Each flag is cleared as its change is undone, so a step that never ran leaves its part of the
// window alone.
void TUploadRun::RestoreWindow() {
    if (keptAwake_ && options_.Hooks.KeepAwake) options_.Hooks.KeepAwake(false);
    keptAwake_ = false;
    if (buttonsDisabled_ && options_.Hooks.EnableVideoButtons) options_.Hooks.EnableVideoButtons();
    buttonsDisabled_ = false;
    if (progressStarted_) ui_.ProgressEnd("");
    progressStarted_ = false;
    if (keyPreviewOff_ && options_.Hooks.SetKeyPreview) options_.Hooks.SetKeyPreview(true);
    keyPreviewOff_ = false;
}

// The boxes whose values go into the file are checked before anything starts: a text the
// data file cannot hold, a depth that is no number, or a skip count outside the first block.
bool TUploadRun::CheckTextsBeforeRun() {
    const std::pair<const char*, const std::string*> texts[] = {
        {"latitude", &page_.LatEdit},      {"longitude", &page_.LongEdit}, {"GMT", &page_.GMTEdit},
        {"location", &page_.LocationEdit}, {"notes", &page_.NotesEdit},
    };
    for (const auto& [name, text] : texts)
        if (!FitsLatin1(*text)) {
            ui_.ShowMessage(std::string("The ") + name +
                            " text holds a character that a Zebo data file cannot store.\r\n"
                            "Please use only characters of the ISO 8859-1 set.");
            return false;
        }
    // A blank depth passes and BuildHeader then writes 0; a typed one must fit two header bytes,
    // so 70000 is refused.
    if (!TrimSpaces(page_.DeploymentDepthEdit).empty()) {
        const auto depth = ParseWholeNumber(page_.DeploymentDepthEdit);
        if (!depth || *depth < 0 || *depth > 65'535) {
            ui_.ShowMessage("The deployment depth must be a whole number from 0 to 65535");
            return false;
        }
    }
    const std::string skip = TrimSpaces(page_.SkipBytesEdit);
    // A blank skip box means 0; 2048 passes, while -1 or 1048577 is refused.
    const auto skipValue = skip.empty() ? std::optional<int64_t>(0) : ParseWholeNumber(skip);
    if (!skipValue || *skipValue < 0 || *skipValue > kMaxSkipBytes) {
        ui_.ShowMessage("The bytes to skip must be a whole number from 0 to " +
                        std::to_string(kMaxSkipBytes));
        return false;
    }
    skipBytes_ = *skipValue;
    return true;
}

// Step 1: the card's DATA0.DEK.
bool TUploadRun::ChooseCard() {
    page_.ProgressLbl.clear();
    page_.DataPosnLbl.clear();
    page_.ClickCountLbl.clear();
    page_.ShowAsLbl.clear();
    if (!page_.SDMemo.Empty() && page_.SDMemo.Lines().back() == "end.") page_.SDMemo.Clear();
    page_.Changed();
    const std::vector<std::string> chosen = ui_.ChooseOpenFiles(
        "Open DATA0.DEK on SD card", "SD card DATA0 files (DATA0.DEK);;All files (*)", false,
        page_.SDCardFolder);
    if (chosen.empty()) return false;
    const std::string& path = chosen.front();
    cardSet_ = TCardFileSet::FromData0(path);
    page_.SDCardFolder = ExtractFileDir(path);
    uint8_t check[kCheckBytes];
    size_t got = 0;
    // DATA0.DEK stays open after this check: PrepareWindowAndReadHeader reads its header from it,
    // and Run closes it at the end.
    TIoStatus s = data0_.Open(path, TBinaryFile::TMode::Read);
    if (s.Ok()) s = data0_.ReadAt(0, check, kCheckBytes, got);
    // An open and read that succeed but return fewer than kCheckBytes bytes count as a failure
    // too.
    if (!s.Ok() || got < kCheckBytes) {
        data0_.Close();
        // The reason too: a folder, a FIFO or a file too short to be a card each need other help.
        ui_.ShowMessage("Failed to Open " + path + "\r\n" +
                        (s.Ok() ? "the file is too short to be a card's DATA0.DEK" : s.Text));
        return false;
    }
    return true;
}

// Step 3.
bool TUploadRun::CheckStartTime() {
    // With no start minute yet, the year-box handler is run to work one out; if there is still
    // none, 0 is used, which lies below kEarliestStart and so always brings the question.
    if (!page_.StartMinute()) page_.FileYearEditChange();
    startMinute_ = page_.StartMinute().value_or(0);
    if (startMinute_ < kEarliestStart &&
        ui_.Ask("Start time is impossibly early. Do you wish to proceed?") != TAnswer::Yes)
        return false;
    return true;
}

// Step 4.
void TUploadRun::PrepareWindowAndReadHeader() {
    // Each change to the window sets its flag straight after, so RestoreWindow undoes only what
    // was done, even when a hook is empty.
    if (options_.Hooks.DisableVideoButtons) options_.Hooks.DisableVideoButtons();
    buttonsDisabled_ = true;
    if (options_.Hooks.SetKeyPreview) options_.Hooks.SetKeyPreview(false);
    keyPreviewOff_ = true;
    page_.ScreenStartTimeLbl.clear();
    page_.DataPosnLbl.clear();
    page_.ShowAsLbl.clear();
    page_.ClickCountLbl.clear();
    session_.ErrorsMemo.Clear();
    log_.AddHeaderIfEmpty();
    // The header is reset before the read, so a failed or short read leaves zeros rather than
    // bytes from an earlier run.
    header_ = THeader{};
    size_t got = 0;
    TIoStatus s = data0_.ReadAt(0, header_.Data(), kCardHeaderSize, got);
    // ReadAt can report success with fewer bytes, so a short read is turned into an error here.
    if (s.Ok() && got < static_cast<size_t>(kCardHeaderSize)) {
        s.Code = -1;
        s.Text = "the file is shorter than its header block";
    }
    // A failed header read does not stop the questions; ChooseOutputFile refuses to create a file
    // when headerRead_ is false.
    headerRead_ = s.Ok();
    if (!headerRead_) log_.Add("Error\treading header from DATA0 file\tI/O error\t" + s.Text);
    page_.Changed();
}

// Step 5. The number is typed into a text box of its own.
bool TUploadRun::ConfirmZeboNumber() {
    // The number offered comes from the card's header bytes, and a Yes keeps those bytes
    // unchanged.
    int n = CardZeboNumber(header_.Data());
    const TAnswer a =
        ui_.Ask("Zebo number = " + std::to_string(n) + "         OK?", TAskButtons::YesNoCancel);
    if (a == TAnswer::Cancel) return false;
    if (a == TAnswer::No) {
        const std::optional<std::string> typed = ui_.AskText("Zebo number (0 to 9999)", "");
        if (!typed) return false;
        // The header holds the number as four digits: anything else would spill over.
        const auto number = ParseWholeNumber(*typed);
        if (!number || *number < 0 || *number > 9999) {
            ui_.ShowMessage("Valid Zebo number not found. \r\nPlease start again (ReadSDdata)");
            return false;
        }
        n = static_cast<int>(*number);
        header_.Bytes[79] = header_.Bytes[80] = header_.Bytes[81] = 255;
        for (int i = 140; i < kCardHeaderSize; ++i) header_.Bytes[static_cast<size_t>(i)] = 0;
        header_.SetZeboNumber(n);
    }
    // From here on zebo_ decides the hardware generation, the settings layout and the file name;
    // BeginFields also drops any earlier log fields.
    zebo_ = n;
    generation_ = HardwareGeneration(n);
    log_.BeginFields(n);
    return true;
}

// Steps 6 and 7.
void TUploadRun::BuildHeader() {
    // These byte ranges are cleared before the fields are written, so no card bytes remain in them
    // beyond what the setters below put there.
    for (int i = 0; i <= 63; ++i) header_.Bytes[static_cast<size_t>(i)] = 0;
    for (int i = 300; i <= 360; ++i) header_.Bytes[static_cast<size_t>(i)] = 0;
    header_.Bytes[0] = kZB1HeaderSize / 10;
    header_.Bytes[1] = kZB1RecBytes;
    header_.Bytes[2] = 1;
    // Texts are converted to Latin-1 first, one byte per character, so cutting to 12 bytes keeps
    // 12 whole characters; CheckTextsBeforeRun already made sure the conversion loses nothing.
    header_.SetLatitudeText12(Utf8ToLatin1(page_.LatEdit).substr(0, 12));
    header_.SetLongitudeText12(Utf8ToLatin1(page_.LongEdit).substr(0, 12));
    header_.SetGMTText(Utf8ToLatin1(page_.GMTEdit));
    // The depth was checked to be blank or 0 to 65535, so a blank box writes 0 and any other value
    // fits.
    header_.SetU16(29, ParseWholeNumber(page_.DeploymentDepthEdit).value_or(0));
    const int64_t water = ParseWholeNumber(page_.WaterDepthEdit).value_or(0);
    // The water depth is not checked before the run: text that is no number gives 0, and a
    // negative number is written as 0.
    header_.SetU16(31, water < 0 ? 0 : water);
    header_.SetLocationText(Utf8ToLatin1(page_.LocationEdit));
    for (int i = 211; i <= 255; ++i) header_.Bytes[static_cast<size_t>(i)] = 0;
    header_.SetNotesText(Utf8ToLatin1(page_.NotesEdit));
    header_.Bytes[191] = zebo_ >= 489 ? 1 : 0;
    header_.Bytes[292] = static_cast<uint8_t>(generation_);

    // The settings are decoded with the layout for this Zebo number, so a number typed in
    // ConfirmZeboNumber decides how they are read.
    const TLoggerSettings settings = header_.Settings(SettingsLayout(zebo_));
    switchMin_ = settings.SwitchNmin;
    switchMax_ = settings.SwitchNmax;
    clickLimit_ = MinuteClickLimit(settings.ClickLimitCode);
}

// Step 8.
bool TUploadRun::CheckEndInFuture() {
    // The clock is read once; AskDelayAndOff later writes this same minute into the header.
    now_ = options_.NowMinute ? options_.NowMinute() : CurrentLocalMinute();
    // Conversion starts one minute after the entered start time; AskDelayAndOff may move it on by
    // the start delay.
    firstMinute_ = startMinute_ + 1;
    int64_t x = header_.LoggedMinutesReported();
    if (x == 0) x = kSummaryMinutesWhenZero;
    // Example: firstMinute_ 1000, 100 minutes reported and now_ 1050 give 1100 > 1051, so the user
    // is asked; Yes or Cancel ends the run, and only No goes on.
    if (x > 0 && x < kFutureCheckMinutes && firstMinute_ + x > now_ + 1) {
        const TAnswer a = ui_.Ask("File appears to end in the future.\r\nDo wish to change the "
                                  "time entered as the Zebo start time?");
        if (a != TAnswer::No) return false;
    }
    return true;
}

// Step 9.
void TUploadRun::ReadSummary() {
    // Same rule as CheckEndInFuture for a zero count, so the log and the label show the minutes
    // used there.
    const int64_t x = header_.LoggedMinutesReported() == 0 ? kSummaryMinutesWhenZero
                                                           : header_.LoggedMinutesReported();
    // The block count at offset 128 decides both whether a summary exists and, when it does, the
    // progress total.
    const int64_t blocks = header_.U32(128);
    if (!CardSummaryPresent(blocks)) {
        log_.AddField("not known");
        log_.AddField("not known");
        page_.DataSummaryLbl = "No summary found";
        progressTotal_ = 2'000'000;
    } else {
        log_.AddField(DurationText(x));
        // Blocks become megabytes by dividing by 2048 and rounding down: 5000 blocks show as 2.
        log_.AddField(std::to_string(blocks / 2048));
        page_.DataSummaryLbl = "Time Zebo ON reported  " + DurationText(x) + "    " +
                               ThousandsText(blocks / 2048) + "Mb";
        progressTotal_ = blocks;
        cardBlocks_ = blocks;
    }
    page_.Changed();
}

// Steps 10 and 11.
bool TUploadRun::AskDelayAndOff() {
    const int layout = SettingsLayout(zebo_);
    // A local copy, so a No to the OFF question can change MinutesOff and re-encode it into the
    // header.
    TLoggerSettings settings = header_.Settings(layout);
    const int delay = settings.StartDelay;
    if (delay > 0) {
        const TAnswer a =
            ui_.Ask("Start was delayed by " + std::to_string(delay) + " mins.  Accept?");
        if (a == TAnswer::Cancel) return false;
        // Yes moves the first minute on by the delay, so 1001 with a 30-minute delay becomes 1031;
        // No keeps it and logs 0.
        if (a == TAnswer::Yes) {
            firstMinute_ += delay;
            log_.AddField(std::to_string(delay));
        } else {
            log_.AddField("0");
        }
    } else {
        log_.AddField("0");
    }
    const int off = settings.MinutesOff;
    if (off > 0) {
        const TAnswer a = ui_.Ask("Zebo was set to be OFF for " + std::to_string(off) +
                                  " mins between ON minutes .  Accept?");
        if (a == TAnswer::Cancel) return false;
        if (a == TAnswer::Yes) {
            log_.AddField("OFF " + std::to_string(off));
        } else {
            // No writes a zero OFF time back into the header bytes, so the ZB1 header no longer
            // carries the card's OFF setting.
            settings.MinutesOff = 0;
            EncodeLoggerSettings(settings, header_.Data());
            log_.AddField(std::to_string(off) + " OFF forced to No OFF");
        }
    } else {
        log_.AddField("no OFF");
    }
    // This fills the Summary column of kUploadLogHeader, after the delay and OFF fields added
    // above.
    log_.AddField(CardSummaryPresent(header_.U32(128)) ? "YES" : "NO");

    // The final first minute, delay included, goes into three header fields, and the PC's minute
    // read in CheckEndInFuture goes into a fourth.
    header_.SetU32(256, firstMinute_);
    header_.SetU32(268, firstMinute_);
    header_.SetU32(272, firstMinute_);
    header_.SetU32(264, now_);
    return true;
}

// Step 12.
std::string TUploadRun::SuggestedFileName() {
    // When the three file-date boxes hold exactly the values tested here, the name is marked NO
    // START DATE.
    const std::string noDate = page_.FileYearEdit() == "2011" && page_.FileMonthEdit() == "10" &&
                                       page_.FileDayEdit() == "8"
                                   ? "NO START DATE "
                                   : "";
    const std::string tail = " Zebo" + std::to_string(zebo_) + " file01.ZB1";
    // All three upload-date boxes at "0" leave the date out of the name.
    if (page_.UploadYrEdit == "0" && page_.UploadMonthEdit == "0" && page_.UploadDayEdit == "0")
        return page_.PlaceEdit + " " + noDate + tail;
    // Otherwise the boxes are tidied in place and the page is told: a year that is no number
    // becomes "20", and a one-character month or day gets a leading zero, so "3" becomes "03".
    if (!ParseWholeNumber(page_.UploadYrEdit)) page_.UploadYrEdit = "20";
    if (page_.UploadMonthEdit.size() < 2) page_.UploadMonthEdit.insert(0, "0");
    if (page_.UploadDayEdit.size() < 2) page_.UploadDayEdit.insert(0, "0");
    page_.Changed();
    return page_.PlaceEdit + " " + noDate + page_.UploadYrEdit + " " + page_.UploadMonthEdit + " " +
           page_.UploadDayEdit + tail;
}

// Step 13.
bool TUploadRun::ChooseOutputFile() {
    const std::string name = SuggestedFileName();
    const std::string initial = page_.PCDataFolder.empty() ? name : page_.PCDataFolder + "/" + name;
    // Keeps the upload away from the card itself, whose formatting a write could damage: the
    // rule is in the dialog's title, and a path that breaks it is asked for again.
    std::string suggested = initial;
    std::string refused;
    std::optional<std::string> chosen;
    // Loops until a path with ZEBO in it is chosen; a cancelled or empty choice logs an error and
    // ends the run.
    for (;;) {
        chosen = ui_.ChooseSaveFile(kSaveDialogTitle, "Zebo data file (*.ZB1);;All files (*)",
                                    suggested);
        if (!chosen || chosen->empty()) {
            log_.Add("Error\tNo PC data file selected");
            return false;
        }
        // The whole path counts: a relative name inside a ZEBO folder keeps the rule.
        const std::string whole = FolderForMessages(*chosen) + "/" + ExtractFileName(*chosen);
        // Compared in upper case, so "zebo" or "Zebo" anywhere in the folder or file name passes.
        if (AsciiUpper(whole).find("ZEBO") != std::string::npos) break;
        // The same refused path again (a caller that cannot choose another) ends the upload.
        if (*chosen == refused) return false;
        ui_.ShowMessage("You may have tried to save the file to the SD card,\r\nor to another "
                        "folder with a name that does not include the word 'ZEBO'\r\n\r\nThis "
                        "requirement is purely to prevent accidental damage to the special "
                        "formatting of the SD card.\r\n\r\nChoose a folder or file name with "
                        "'ZEBO' in it.");
        // The refused path becomes the next suggestion and the one compared against on the next
        // round.
        refused = suggested = *chosen;
    }
    // Checked only after a path is accepted, so the message can name the file that could not be
    // made.
    if (!headerRead_) {
        ui_.ShowMessage("Failed to create this PC data file :  " + *chosen);
        return false;
    }
    page_.PCDataFolder = ExtractFileDir(*chosen);
    // Whatever extension was typed is replaced with .ZB1, so removing the last four characters
    // leaves the stem.
    const std::string path = ChangeFileExt(*chosen, ".ZB1");
    // Further files are numbered on from the name: "... file01.ZB1" goes on in "... file02.ZB1";
    // a name without "01" keeps its whole stem, so no later file can land on the first.
    nameBase_ = path.substr(0, path.size() - 4);
    if (nameBase_.size() >= 2 && nameBase_.compare(nameBase_.size() - 2, 2, "01") == 0)
        nameBase_.resize(nameBase_.size() - 2);
    fileNumber_ = 1;
    fileStart_ = firstMinute_;
    firstPath_ = path;
    // Returns false when the file exists and the user does not agree to replace it.
    return MayCreate(path);
}

// A file that exists is replaced only when the user says so.
bool TUploadRun::MayCreate(const std::string& path) {
    if (!FileExists(path)) return true;
    return ui_.Ask(path + " already exists.\r\nDo you wish to replace it?") == TAnswer::Yes;
}

// Step 14.
bool TUploadRun::CreateFirstFile() {
    // What a killed upload to the same names left under temporary names goes, and is said to.
    std::vector<std::string> left = {firstPath_ + ".part"};
    // Leftovers are looked for under the first path and under all 31 numbered names, each with
    // ".part" added.
    for (int n = 1; n <= kMaxZB1Files; ++n)
        left.push_back(nameBase_ + TwoDigitNumber(n) + ".ZB1.part");
    std::string removed;
    for (const std::string& l : left) {
        // A name already listed is skipped: with a stem taken from "file01", the first path and
        // the "01" name are the same file.
        if (!FileExists(l) || removed.find(ExtractFileName(l)) != std::string::npos) continue;
        // Only files that were actually deleted are listed; a failed delete is passed over without
        // a message.
        if (DeleteFile(l).Ok()) removed += (removed.empty() ? "" : ", ") + ExtractFileName(l);
    }
    if (!removed.empty())
        ui_.ShowTimedMessage(5000, "Removed what an unfinished upload left: " + removed);
    // A failure here is logged and also recorded in DataLost, so Run shows it even though Prepare
    // returns false.
    if (const TIoStatus s = out_.Create(firstPath_); !s.Ok()) {
        log_.Add("Error\tFailed to create ZB1 file\tI/O error\t" + s.Text);
        result_.DataLost.push_back(ExtractFileName(firstPath_) + " could not be created in " +
                                   FolderForMessages(firstPath_) + " (" + s.Text +
                                   "): nothing was converted");
        return false;
    }
    const std::string fileName = ExtractFileName(out_.Path());
    // The progress total is the one ReadSummary chose.
    ui_.ProgressStart("Converting DATA0.DEK to " + fileName, progressTotal_, 0);
    progressStarted_ = true;
    page_.BigLbl = "Converting DATA0.DEK to " + fileName;
    page_.Changed();
    if (const TIoStatus s = out_.WriteHeader(header_); !s.Ok()) {
        log_.Add("Error\tFailed to write header to first .ZB1 file\tI/O error\t" + s.Text);
        result_.DataLost.push_back(ExtractFileName(firstPath_) + " could not be written in " +
                                   FolderForMessages(firstPath_) + " (" + s.Text +
                                   "): nothing was converted");
        // The half-made file is discarded, so no empty ZB1 file is left behind.
        out_.Discard();
        return false;
    }
    // A blanks-limit box that is no number gives 12.
    blanksLimit_ = ParseWholeNumber(page_.BlanksLimitEdit).value_or(12);
    minutePos_ = 0;
    // The stop flag is cleared so that a STOP from before this run does not end the conversion at
    // once.
    session_.StopFlag = false;
    // Set last, so every earlier failure leaves the machine's sleep setting untouched.
    if (options_.Hooks.KeepAwake) options_.Hooks.KeepAwake(true);
    keptAwake_ = true;
    return true;
}

} // namespace zebo
