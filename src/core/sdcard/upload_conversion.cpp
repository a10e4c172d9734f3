/*
 * Converts the byte stream of a card's DATA files into a numbered run of ZB1 files. Convert drives
 * a TCardReader and a TCardStreamParser, and turns each parsed item into a minute start, a click,
 * a jump or the end of the stream. Records are written into the minute buffer that out_ lends
 * through Room (minute_, minutePos_), and FlushMinute hands the gathered bytes back to out_.
 * FinishFile closes a file with its end marker, corrected header and commit, and StartNextFile
 * opens the next file once the split size is passed. A failed write, a stop, too many jumps or the
 * file limit sets runEnds_, which ends the loop.
 */
#include "core/sdcard/upload_run.h"

#include "core/sdcard/card_header.h"
#include "core/sdcard/click_conversion.h"

#include "core/datafiles/file_format.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/slots/map_scan.h"

#include <algorithm>
#include <cstdio>

namespace zebo {

namespace {

// A file this small holds no minute: header, end marker and less than one record.
constexpr int64_t kSmallestKeptFile = 390;
// Caps on log lines for minute jumps and for time-sequence errors. More than kMaxJumps jumps in
// the stream end the run.
constexpr int kMaxJumpLines = 30;
constexpr int64_t kMaxJumps = 1000;
constexpr int kMaxTimeSeqLines = 100;

} // namespace

// Pads to two digits, so file 3 gives "03"; numbers of 100 and more print in full.
std::string TwoDigitNumber(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The reader that uses these callbacks is a local of Convert, so they run only within Convert.
TCardReaderEvents TUploadRun::ReaderEvents() {
    TCardReaderEvents e;
    // Keeps the DATA file number for the label that StartNextFile writes later.
    e.NextFile = [this](int number, const std::string&) {
        dataFileNumber_ = number;
        page_.BigLbl =
            "Converting DATA" + std::to_string(number) + ".DEK to " + ExtractFileName(out_.Path());
        page_.Changed();
    };
    e.FileNotFound = [this](const std::string& path) {
        if (IsAdmin()) ui_.ShowTimedMessage(5000, "File not found " + path);
    };
    e.OpenFailed = [this](const std::string& path, const TIoStatus&) {
        if (IsAdmin()) ui_.ShowTimedMessage(5000, "Failed to open data file " + path);
    };
    e.ReadError = [this](const std::string& path, const TIoStatus& s) {
        const std::string code = std::to_string(s.Code);
        log_.Add("FileError\t" + log_.Fields() + "\t" + ExtractFileName(out_.Path()) +
                 "\tUnable to read from:\t" + path + "\tI/O error " + code);
        ui_.ShowTimedMessage(10000, "Unable to read from " + path + "  I/O error " + code);
    };
    e.FirstReadError = [this](const std::string& path, const TIoStatus& s) {
        log_.Add("FileError\t" + log_.Fields() + "\t" + ExtractFileName(out_.Path()) +
                 "\tUnable to read from:\t" + path + "\tI/O error " + std::to_string(s.Code));
        ui_.ShowMessage("Error reading file " + path + "\r\n" +
                        "The SD card may need to be reformatted for Zebos" + "\r\n" +
                        "to make the data readable");
    };
    e.CloseError = [this](const std::string&, const TIoStatus& s) {
        session_.ErrorsMemo.Add("ReadSD2 IO error " + s.Text);
    };
    // Every file of a card ends this way, so the notice is a diagnostic.
    e.FileEnded = [this] {
        if (IsAdmin()) ui_.ShowTimedMessage(15000, "Numread < 10. End found in GetNextBlock 3");
    };
    // Lets the reader poll the same stop request that FlushMinute checks.
    e.StopRequested = [this] { return StopRequested(); };
    return e;
}

// Steps 16 to 19: one pass over the card's stream.
void TUploadRun::Convert() {
    TCardReader reader;
    reader.Start(std::move(data0_), cardSet_, kCardHeaderSize, ReaderEvents());
    TCardStreamParser parser(reader, blanksLimit_, skipBytes_);
    // reader_ and parser_ point at locals and are reset to null before Convert returns.
    // StepProgress checks reader_ for this, because EndOfStream and FlushMinute can run outside
    // the pass.
    reader_ = &reader;
    parser_ = &parser;
    nextProgress_ = 0;
    bool going = true;
    while (going && !runEnds_) {
        // Before each item, plain clicks that follow are converted in bulk while the open minute
        // is under its limit. The parser then yields only what that run left.
        if (minuteOpen_ && minuteClicks_ < clickLimit_) AddClickRun();
        const TStreamItem item = parser.Next();
        switch (item.Kind) {
        case skClick:
            AddClick(item);
            break;
        case skMinute:
            // False means the run ends here: a failed write, a stop, or too many jumps.
            going = StartMinute(item);
            break;
        case skJump:
            going = ReportJump(item);
            break;
        case skStrayBytes:
            strayBytesFound_ = true;
            ui_.ShowTimedMessage(5000, "Number of bytes preceding first minute start = " +
                                           std::to_string(item.StrayBytes));
            log_.Add("error\t" + std::to_string(zebo_) + "\t" + std::to_string(item.StrayBytes) +
                     "\tpre-start bytes. Byte1 = \t" + std::to_string(item.FirstByte));
            break;
        case skEnd:
            EndOfStream(item);
            going = false;
            break;
        }
    }
    reader.Close();
    // Read before the pointers are cleared, while the parser still exists.
    maxBlankRun_ = parser.MaxBlankRun();
    reader_ = nullptr;
    parser_ = nullptr;
}

bool TUploadRun::StartMinute(const TStreamItem& item) {
    // The previous minute's bytes go out first, so the next buffer starts with this minute's
    // marker.
    if (minutePos_ > 0 && !FlushMinute()) return false;
    // A jump carried on the minute item is handled exactly like a separate jump item.
    if (item.Jumped && !ReportJump(item)) return false;
    // Sets minute_ to a fresh buffer; on failure the file is already finished.
    if (!MinuteRoom()) return false;
    ++minutesConverted_;
    // The switch value in byte 5 decides whether the minute counts as logging. That count feeds
    // the header's logging minutes and its clicks-per-minute average.
    const int angle = item.Rec[5];
    minuteIsLogging_ = angle >= switchMin_ && angle <= switchMax_;
    if (minuteIsLogging_) ++loggingMinutes_;
    ConvertMinuteMarker(item.Rec, minute_);
    minutePos_ += kZB1RecBytes;
    minuteOpen_ = true;
    minuteClicks_ = 0;
    // Reset so the first click of a minute is not compared with the last click of the minute
    // before.
    lastHighByte_ = 0;
    return true;
}

// A minute counter that did not follow: logged (at most 30 times, and not after stray bytes,
// which make jumps likely); too many of them end the run.
bool TUploadRun::ReportJump(const TStreamItem& item) {
    // Stray bytes only silence the log lines; every jump still counts toward the parser's total.
    if (jumpsLogged_ < kMaxJumpLines && !strayBytesFound_) {
        ++jumpsLogged_;
        log_.Error("Minute counter jumped by \t" + std::to_string(item.JumpBy) + "\t at \t" +
                   MinuteDateText(fileStart_ + minutesConverted_) + "\t to \t" +
                   std::to_string(item.Counter) + "\tFilePosn \t" +
                   std::to_string(item.FilePosition));
    }
    // For example, the 1001st jump ends the run. The buffered minute is written first so that it
    // is kept.
    if (parser_->Jumps() <= kMaxJumps) return true;
    if (minutePos_ > 0 && !FlushMinute()) return false;
    log_.Error("File ended at minute count error");
    FinishFile(false);
    runEnds_ = true;
    return false;
}

void TUploadRun::AddClick(const TStreamItem& item) {
    // Clicks beyond clickLimit_ in one minute, and clicks before any minute start, are dropped
    // without notice.
    if (!minuteOpen_ || minuteClicks_ >= clickLimit_) return;
    // The last byte of the minute buffer is always kept free. When the next record would reach it,
    // the buffer is written and a new one taken. The minute goes on without a new marker, so
    // FlushMinute sees no minute start at that buffer's head.
    if (minutePos_ + kZB1RecBytes > kMinuteBytes - 1) {
        // A full buffer is written out; the minute goes on in the next write.
        if (!FlushMinute() || !MinuteRoom()) return;
        log_.Error("Click buffer full");
    }
    ConvertRawClick(ConversionTables(), item.Rec, item.NextAmplitude, generation_,
                    minute_ + minutePos_);
    minutePos_ += kZB1RecBytes;
    ++clicksWritten_;
    ++clicksInBuffer_;
    ++minuteClicks_;
    if (IsAdmin()) CheckTimeSequence(item.Rec[0]);
}

// Most of a card is clicks one after the other: they are converted in runs, straight from the
// read buffer into the minute buffer.
void TUploadRun::AddClickRun() {
    // Counts only whole records that fit below the buffer's last byte, following the same rule as
    // AddClick.
    const size_t room = (kMinuteBytes - 1 - minutePos_) / kRawClickBytes;
    // Also capped by the clicks still allowed in this minute.
    const size_t max = std::min(room, static_cast<size_t>(clickLimit_ - minuteClicks_));
    const size_t n = parser_->ClickRun(max);
    if (n == 0) return;
    const uint8_t* p = reader_->Data();
    uint8_t* out = minute_ + minutePos_;
    const TConversionTables& tables = ConversionTables();
    for (size_t i = 0; i < n; ++i, p += kRawClickBytes, out += kRawClickBytes)
        ConvertRawClick(tables, p, p[17], generation_, out);
    if (IsAdmin()) {
        p = reader_->Data();
        for (size_t i = 0; i < n; ++i, p += kRawClickBytes) CheckTimeSequence(p[0]);
    }
    // Consumed only after the conversion and the time checks, since both read the records in place
    // through reader_->Data().
    reader_->Consume(n * kRawClickBytes);
    minutePos_ += n * kRawClickBytes;
    clicksWritten_ += static_cast<int64_t>(n);
    clicksInBuffer_ += static_cast<int64_t>(n);
    minuteClicks_ += static_cast<int64_t>(n);
}

void TUploadRun::CheckTimeSequence(int high) {
    // Only the first backward step since the last flush is recorded, because timeSeqErrors_++ == 0
    // holds just then. Later steps only add to the count.
    if (high < lastHighByte_ && timeSeqErrors_++ == 0) {
        timeSeqFrom_ = lastHighByte_;
        timeSeqTo_ = high;
    }
    lastHighByte_ = high;
}

// Step 19: writes the minute gathered so far. False when the run ends here.
bool TUploadRun::FlushMinute() {
    // Lets the window handle its input, so a stop request can be seen here.
    ui_.ProcessMessages();
    const bool stop = StopRequested();
    if (stop) {
        result_.Stopped = true;
        if (IsAdmin()) ui_.ShowTimedMessage(5000, "Global stop");
        log_.Stop(out_.Path(), minutesConverted_, out_.BytesWritten());
    }
    if (IsAdmin() && timeSeqErrors_ > 0 && timeSeqLines_ < kMaxTimeSeqLines) {
        ++timeSeqLines_;
        log_.Add("error\t" + std::to_string(timeSeqFrom_) + "\t" + std::to_string(timeSeqErrors_) +
                 " TimeSeqErrors from\t" + std::to_string(timeSeqTo_) + "\t\t\t\t" +
                 ExtractFileName(out_.Path()) + "\t" +
                 MinuteDateText(fileStart_ + minutesConverted_ - 1));
    }
    // The count restarts with each written buffer, so each log line covers one buffer.
    timeSeqErrors_ = 0;
    page_.MinutesReadLbl = DurationText(minutesConverted_);
    page_.Changed();
    // True only when the buffer begins with a minute marker record. A buffer that continues a
    // minute after a full click buffer starts with clicks instead.
    const bool startsMinute = minutePos_ > 0 && minute_[kZB1RecBytes - 1] == rcMinute;
    out_.Gathered(minutePos_, startsMinute, minuteIsLogging_, clicksInBuffer_);
    minutePos_ = 0;
    clicksInBuffer_ = 0;
    // The buffer belongs to out_ once gathered; the next StartMinute or AddClick takes a new one
    // through MinuteRoom.
    minute_ = nullptr;
    StepProgress();
    // The stop is acted on after the buffer is handed over, so the clicks gathered so far stay in
    // the finished file.
    if (stop) {
        FinishFile(false);
        runEnds_ = true;
        return false;
    }
    // Checked after every flush. Once the file passes SplitBytes, it is finished and the next one
    // opened; if none opens, the run ends.
    if (out_.BytesWritten() > options_.SplitBytes && !FinishFile(true)) {
        runEnds_ = true;
        return false;
    }
    return true;
}

void TUploadRun::StepProgress() {
    // For example, with progressTotal_ 60000 the bar moves every 500 blocks of 512 bytes. Below
    // 240 blocks it moves at each block.
    const int64_t blocks = reader_ ? reader_->StreamPosition() / 512 : 0;
    if (blocks < nextProgress_) return;
    ui_.ProgressStep(blocks);
    nextProgress_ = blocks + std::max<int64_t>(1, progressTotal_ / 120);
}

// The end of the card's data: the last minute is written and the file finished.
void TUploadRun::EndOfStream(const TStreamItem& item) {
    // No minute was ever started, so nothing has been gathered and the file is finished without a
    // flush.
    if (item.End == seNoMinuteStart) {
        ui_.ShowTimedMessage(10000, "No minute start found in the first " +
                                        ThousandsText(item.StrayBytes) + " bytes");
        log_.Error("No minute start found in the first\t" + std::to_string(item.StrayBytes) +
                   "\tbytes. Byte1 = \t" + std::to_string(item.FirstByte));
        FinishFile(false);
        return;
    }
    if (minutePos_ > 0 && !FlushMinute()) return;
    if (item.End == seBlanks) {
        if (IsAdmin())
            ui_.ShowTimedMessage(5000, "NofBlanks > BlanksLimit " +
                                           std::to_string(parser_->MaxBlankRun()));
    } else {
        switch (reader_->EndReason()) {
        case creFileNotFound:
        case creNone: {
            // The data did not end in blank space: the card may lack files, or a file was cut.
            // Where the logger said how much it wrote, a stream shorter than that lost data.
            log_.Error(
                "No blank end to the data after\t" + reader_->CurrentPath() +
                (reader_->EndReason() == creFileNotFound
                     ? "\tnext file not found\t" + cardSet_.FileName(reader_->FileNumber() + 1)
                     : std::string()));
            const int64_t read = reader_->StreamPosition();
            // The last block may be cut where the logger stopped writing.
            if (cardBlocks_ > 0 && read <= (cardBlocks_ - 1) * 512) {
                const std::string next = cardSet_.FileName(reader_->FileNumber() + 1);
                result_.DataLost.push_back(
                    "the logger wrote " + ThousandsText(cardBlocks_) + " blocks, but the DATA " +
                    "files end after " + ThousandsText(read / 512) + " (in " +
                    ExtractFileName(reader_->CurrentPath()) + "; " +
                    (next.empty()
                         ? std::string("it was cut short")
                         : ExtractFileName(next) + " is missing, or a file was cut short") +
                    ")");
            }
            break;
        }
        case creOpenFailed:
            log_.Error("Failed to open data file " + cardSet_.FileName(reader_->FileNumber()));
            result_.DataLost.push_back(cardSet_.FileName(reader_->FileNumber()) +
                                       " could not be opened; the data after it was not read");
            break;
        case creReadError:
            result_.DataLost.push_back(reader_->CurrentPath() +
                                       " could not be read to its end; the rest of the card "
                                       "was not read");
            break;
        case creStopped:
            break; // the STOP line follows
        }
    }
    // A run that already ended has had its file finished or discarded on the way.
    if (!runEnds_) FinishFile(false);
}

// Room for the next minute's records among those the file gathers for writing. A write that
// fails here ends the file after its last whole minute (one with a minute missing would shift
// every later time), and the run with it.
bool TUploadRun::MinuteRoom() {
    // On success out_ sets minute_ to a buffer of kMinuteBytes.
    const TIoStatus s = out_.Room(kMinuteBytes, minute_);
    if (s.Ok()) return true;
    WriteFailed(s);
    FinishFile(false);
    return false;
}

// The counts of the file go back to what it holds.
void TUploadRun::WriteFailed(const TIoStatus& s) {
    session_.ErrorsMemo.Add("Writing one minute of data to .ZB1 file IO error " + s.Text);
    log_.Error("Writing one minute of data to .ZB1 file IO error " + s.Text);
    // The counts are set back to what the file durably holds, so the header that FinishFile writes
    // matches the file's contents.
    minutesConverted_ = out_.DurableMinutes();
    loggingMinutes_ = out_.DurableLoggingMinutes();
    clicksWritten_ = out_.DurableClicks();
    runEnds_ = true;
    result_.DataLost.push_back("writing " + ExtractFileName(out_.Path()) + " in " +
                               FolderForMessages(out_.Path()) + " failed (" + s.Text +
                               "); the file holds the minutes written before it");
}

// Finishing a file: end marker, corrected header, the map, the log line; then, unless the run
// ends, the next file. Returns whether a next file is open.
bool TUploadRun::FinishFile(bool goOn) {
    // Returns false when no file is open, for example after an earlier failure discarded it.
    if (!out_.IsOpen()) return false;
    if (const TIoStatus s = out_.Flush(); !s.Ok()) {
        WriteFailed(s);
        goOn = false;
    }
    bool failed = false;
    if (const TIoStatus s = out_.WriteEndMarker(); !s.Ok()) {
        log_.Error("IO error writing terminator to.ZB1 file: \t" + s.Text);
        failed = true;
    }
    // Example: fileStart_ 1000 with 60 minutes converted gives 1059, and the next file starts at
    // 1060. The clicks-per-logging-minute average below rounds, for example 1000 over 3 minutes to
    // 333. It divides by 1 when no minute was logging and is capped at 65535.
    const int64_t lastMinute = fileStart_ + minutesConverted_ - 1;
    header_.SetU32(260, lastMinute);
    header_.SetU32(276, lastMinute);
    header_.SetU32(128, clicksWritten_);
    header_.SetU24(340, loggingMinutes_);
    // The average clicks per logging minute, as the mapping of the file would find it, so that
    // opening the new file finds nothing to correct.
    header_.SetU16(
        344, std::min<int64_t>(
                 RoundedQuotient(clicksWritten_, std::max<int64_t>(loggingMinutes_, 1)), 65'535));
    if (!failed) {
        if (const TIoStatus s = out_.WriteHeader(header_); !s.Ok()) {
            log_.Error("IO error writing header to.ZB1 file: \t" + s.Text);
            failed = true;
        }
    }
    const std::string path = out_.Path();
    const int64_t size = out_.BytesWritten();
    // A file without a good end marker or header is discarded, and the run ends.
    if (failed) {
        out_.Discard();
        runEnds_ = true;
        result_.DataLost.push_back("writing the end of " + ExtractFileName(path) + " in " +
                                   FolderForMessages(path) + " failed; the file was not kept");
        return false;
    }
    // Too small to hold a minute, so the file is dropped. The run is not ended here, but a false
    // return from a split in FlushMinute still ends it.
    if (size < kSmallestKeptFile) {
        if (IsAdmin())
            ui_.ShowTimedMessage(5000, "FileSize(ZB1file) < 390 " + std::to_string(size));
        out_.Discard();
        log_.EmptyFile(path);
        return false;
    }
    TIoStatus mapStatus;
    // The commit can succeed while writing the map fails. That failure is only noted in the errors
    // memo, and the file is kept.
    if (const TIoStatus s = out_.Commit(mapStatus); !s.Ok()) {
        log_.Error("Failed to create ZB1 file\t" + path + "\tI/O error\t" + s.Text);
        runEnds_ = true;
        result_.DataLost.push_back(ExtractFileName(path) + " could not be finished in " +
                                   FolderForMessages(path) + " (" + s.Text + ")");
        return false;
    }
    if (!mapStatus.Ok())
        session_.ErrorsMemo.Add((fileNumber_ == 1 ? "ReadSD3 " : "ReadSD1 IO error ") +
                                mapStatus.Text);
    log_.File(path, minutesConverted_, size);
    result_.Files.push_back(path);
    if (!goOn) return false;
    return StartNextFile(lastMinute);
}

bool TUploadRun::StartNextFile(int64_t lastMinute) {
    // After kMaxZB1Files files, the rest of the card is reported as not converted.
    if (fileNumber_ >= kMaxZB1Files) {
        if (IsAdmin()) ui_.ShowTimedMessage(10000, "DestinationFileN = 32");
        log_.Error("No more than " + std::to_string(kMaxZB1Files) +
                   " files are made: the rest of the card is not converted");
        result_.DataLost.push_back("no more than " + std::to_string(kMaxZB1Files) +
                                   " files are made: the rest of the card was not converted");
        runEnds_ = true;
        return false;
    }
    ++fileNumber_;
    // For example, file 2 gets nameBase_ + "02.ZB1".
    const std::string path = nameBase_ + TwoDigitNumber(fileNumber_) + ".ZB1";
    page_.BigLbl =
        "Converting DATA" + std::to_string(dataFileNumber_) + ".DEK to " + ExtractFileName(path);
    page_.Changed();
    // Each file starts at the minute after the previous file's last minute, so times run on across
    // files.
    fileStart_ = lastMinute + 1;
    header_.SetU32(256, fileStart_);
    header_.SetU32(268, fileStart_);
    header_.SetU32(272, fileStart_);
    header_.SetU32(264, now_);
    // The counts start again for the new file, whose header is written with them below.
    minutesConverted_ = 0;
    loggingMinutes_ = 0;
    clicksWritten_ = 0;
    // When MayCreate refuses the path, the run ends with no file open.
    if (!MayCreate(path)) {
        log_.Error("Not replaced, so the upload ended before\t" + path);
        runEnds_ = true;
        return false;
    }
    TIoStatus s = out_.Create(path);
    if (s.Ok()) s = out_.WriteHeader(header_);
    if (!s.Ok()) {
        session_.ErrorsMemo.Add("Creation of next .ZB1 file IO error " + s.Text);
        log_.Error("Creation of next .ZB1 file IO error " + s.Text);
        out_.Discard();
        runEnds_ = true;
        return false;
    }
    return true;
}

} // namespace zebo
