/*
 * Turns a ZB1 file into a ZB2 file. MakeZB2File reads the ZB1 file minute by minute, filters each
 * minute's clicks and runs the band analysis on them. The output goes through a buffered writer
 * into a temporary file, while a minute map builder records where each minute starts. After the
 * last minute come the end marker, a flush, the header rewritten at offset 0 with its final
 * counts, the close and the rename. Only after a successful rename are the sonar start list and
 * the map written. A write failure sets a flag that stops all further appends, and the temporary
 * file is then deleted.
 */
#include "core/detector/zb2_maker.h"

#include "core/detector/band_analysis.h"
#include "core/detector/raw_filters.h"
#include "core/detector/sonar_start_list.h"
#include "core/detector/zb1_minute_reader.h"
#include "core/detector/zb2_header.h"

#include "core/datafiles/minute_map_file.h"
#include "core/datafiles/zb1_format.h"
#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <cerrno>
#include <filesystem>
#include <string>

namespace zebo {

bool JobStopped(TSlotState& session, UserInterface& ui) {
    // StopFlag is only ever set here, never cleared, so a stop requested once keeps every later
    // call returning true.
    if (ui.StopRequested()) session.StopFlag = true;
    return session.StopFlag;
}

TZB1Source ZB1SourceFromHeader(const std::string& path, const THeader& header, int64_t fileSize) {
    TZB1Source s;
    s.Path = path;
    s.Header = header;
    s.Geometry = header.Geometry();
    s.FileSize = fileSize;
    const std::string digits = header.ZeboIDDigits();
    const int zebo = digits.empty() ? 0 : std::stoi(digits);
    const TLoggerSettings settings = header.Settings(SettingsLayout(zebo));
    s.SwitchNmin = settings.SwitchNmin;
    s.SwitchNmax = settings.SwitchNmax;
    // When both limits are zero the range counts as unset and becomes 0..110.
    if (s.SwitchNmin + s.SwitchNmax == 0) s.SwitchNmax = 110;
    s.FileClickLimit = MinuteClickLimit(settings.ClickLimitCode);
    return s;
}

namespace {

constexpr size_t kWriteBlock = 4u << 20;

// The ZB2 output: buffered writes to the temporary file, with the position of the next byte.
class TZB2Writer {
public:
    TIoStatus Open(const std::string& path) {
        buf_.reserve(kWriteBlock);
        return file_.Open(path, TBinaryFile::TMode::CreateOrTruncate);
    }
    TIoStatus Append(const uint8_t* p, size_t n) {
        buf_.insert(buf_.end(), p, p + n);
        pos_ += static_cast<int64_t>(n);
        // Position counts every appended byte, flushed or not, so it is the file offset of the
        // next byte. The buffer is written out once it reaches 4 MiB.
        return buf_.size() >= kWriteBlock ? Flush() : TIoStatus::Success();
    }
    TIoStatus Flush() {
        // The size of the attempted write is kept for the error message.
        lastRequest_ = buf_.size();
        TIoStatus s = file_.Write(buf_.data(), buf_.size());
        buf_.clear();
        return s;
    }
    int64_t Position() const { return pos_; }
    size_t LastRequest() const { return lastRequest_; }
    TBinaryFile& File() { return file_; }

private:
    TBinaryFile file_;
    std::vector<uint8_t> buf_;
    int64_t pos_ = 0;
    size_t lastRequest_ = 0;
};

void WarnWhenShortOfSpace(const TZB1Source& src, const std::string& zb2Path, TSlotState& session,
                          UserInterface& ui) {
    std::error_code ec;
    std::string dir = ExtractFileDir(zb2Path);
    if (dir.empty()) dir = ".";
    const std::filesystem::space_info info = std::filesystem::space(dir, ec);
    // Warns when free space is below six times the ZB1 file size. If the space cannot be queried,
    // no warning is given.
    if (ec || static_cast<int64_t>(info.available) >= 6 * src.FileSize) return;
    const std::string msg =
        "There may be insufficient space to process " + ExtractFileName(src.Path);
    ui.ShowTimedMessage(10'000, msg);
    session.AddResult(msg);
}

// The start of the ZB1 file, header and first minute record, for the ZB2 header.
TIoStatus ReadZB1Start(const TZB1Source& src, std::vector<uint8_t>& start) {
    TBinaryFile f;
    if (TIoStatus s = f.Open(src.Path, TBinaryFile::TMode::Read); !s.Ok()) return s;
    // Asks for the header plus one record. A shorter file leaves `start` holding only the bytes
    // actually read.
    start.assign(static_cast<size_t>(src.Geometry.HeaderSize + src.Geometry.RecBytes), 0);
    size_t got = 0;
    TIoStatus s = f.ReadAt(0, start.data(), start.size(), got);
    start.resize(got);
    return s;
}

void ReportMapFailure(const TIoStatus& s, TSlotState& session, UserInterface& ui) {
    // A missing file (ENOENT) is not reported. A full drive is shown to the user, and any other
    // error goes to the errors memo.
    if (s.Ok() || s.Code == ENOENT) return;
    if (s.Code == ENOSPC)
        ui.ShowMessage("Error: drive is full");
    else
        session.ErrorsMemo.Add("MZB1 " + s.Text);
}

} // namespace

TZB2MakerResult MakeZB2File(const TZB1Source& src, const TZB2MakerParams& params,
                            TSlotState& session, UserInterface& ui) {
    TZB2MakerResult result;
    if (FileTypeFromPath(src.Path) != ftZB1) {
        ui.ShowTimedMessage(5000, "Wrong file type");
        return result;
    }
    const std::string zb2Path = ChangeFileExt(src.Path, ".ZB2");
    const std::string zb2Name = ExtractFileName(zb2Path);
    WarnWhenShortOfSpace(src, zb2Path, session, ui);

    const TRawFilters filters(params.Raw);
    if (filters.On()) ui.ShowTimedMessage(1000, "Applying raw data filters");

    TZB1MinuteReader reader;
    std::vector<uint8_t> start;
    TIoStatus s = ReadZB1Start(src, start);
    // The reader is opened only if the start was read, and either failure goes to the memo.
    if (s.Ok()) s = reader.Open(src.Path, src.Geometry.HeaderSize, src.Geometry.RecBytes);
    if (!s.Ok()) {
        session.ErrorsMemo.Add("MZB1 " + s.Text);
        return result;
    }

    THeader header = MakeZB2Header(start.data(), start.size());
    header.Bytes[kRuleSetByte] = RuleSetCode(params.Rules);
    const std::string tmpPath = zb2Path + ".tmp";
    TZB2Writer out;
    s = out.Open(tmpPath);
    if (!s.Ok()) {
        // Named with its folder: the system's text alone ("Permission denied") does not say
        // where the user must look.
        ui.ShowTimedMessage(10'000, zb2Name + " cannot be written in " +
                                        FolderForMessages(zb2Path) + ": " + s.Text);
        return result;
    }
    bool writeFailed = false;
    TIoStatus writeError;
    // After the first failure, later appends do nothing, and `writeError` keeps that first error
    // for the final message.
    auto append = [&](const uint8_t* p, size_t n) {
        if (writeFailed) return;
        if (TIoStatus w = out.Append(p, n); !w.Ok()) {
            writeFailed = true;
            writeError = w;
            session.AddResult("Error writing to ZB2 file " + std::to_string(out.LastRequest()) +
                              "  bytes written " + zb2Name);
        }
    };
    append(header.Data(), header.Bytes.size());

    TBandAnalysisSettings settings;
    settings.ForcedBandLowerLimit = params.ForcedBandLowerLimit;
    settings.ForcedBandUpperLimit = params.ForcedBandUpperLimit;
    settings.MaxNinBand = params.MaxNinBand;
    settings.MaxNinTimeSlice = params.MaxNinTimeSlice;
    settings.StructureCode = src.Header.StructureCode();
    settings.FileClickLimit = src.FileClickLimit;
    settings.Rules = params.Rules;
    TBandAnalysis analysis(settings);

    TMinuteMapBuilder map;
    TZB1Minute minute;
    std::vector<TMinuteClick> clicks;
    std::vector<uint8_t> minuteOut;
    ui.ProgressStart("Making " + zb2Name, src.FileSize, 0);
    for (;;) {
        if (JobStopped(session, ui)) {
            result.Stopped = true;
            break;
        }
        if (!reader.Next(minute, s)) break;
        // The map entry is taken before the minute's output is appended, so it is the file offset
        // of this minute's first byte.
        map.AddMinute(out.Position());
        FilterMinuteClicks(filters, minute.Clicks.data(), minute.ClickCount, src.Geometry.RecBytes,
                           clicks);
        const int angle = minute.MinuteRec[zb1::kMinAngleN];
        // The range check is inclusive. With the default 0..110, any angle from 0 to 110 counts as
        // a logging minute.
        if (angle >= src.SwitchNmin && angle <= src.SwitchNmax) ++result.LoggingMinutes;
        // For example, with a limit of 65536 a minute with more than 65532 block records is marked
        // as cut short.
        const bool cutShort = minute.BlockRecords > src.FileClickLimit - 4;
        analysis.AnalyseMinute(minute.MinuteRec.data(), clicks, cutShort, minuteOut);
        append(minuteOut.data(), minuteOut.size());
        // Breaking before the counters means a minute whose write failed is not counted.
        if (writeFailed) break;
        ++result.Minutes;
        result.ClicksRead += minute.ClickCount;
        // The output is counted as 40-byte records less the minute record. For example, 400 bytes
        // gives 9 clicks.
        result.ClicksWritten += static_cast<int64_t>(minuteOut.size() / 40) - 1;
        ui.ProgressStep(reader.BytesConsumed());
        ui.ProcessMessages();
    }
    // A read error is reported only if no write failure already ended the loop.
    if (!s.Ok() && !writeFailed) session.ErrorsMemo.Add("MZB1 " + s.Text);
    ui.ProgressEnd(result.Stopped ? "cleaning up . . ." : "");

    const TBandAnalysisFileValues& fv = analysis.File();
    result.HighFreqClicks = fv.HighFreqClicks;
    result.FreeClicks = fv.FreeClicks;
    result.SonarMinutes = fv.SonarMinutes;
    result.SonarStarts = static_cast<int>(fv.SonarStarts.size());
    result.ShowAsLblText =
        "Fr " + std::to_string(fv.FreeClicks) + "\t" + "  Son " + std::to_string(fv.SonarMinutes);

    // End marker, header counts, then the finished file takes its name.
    map.AddEnd(out.Position());
    std::vector<uint8_t> endMarker(80, 255);
    append(endMarker.data(), endMarker.size());
    if (!writeFailed) {
        if (TIoStatus w = out.Flush(); !w.Ok()) {
            writeFailed = true;
            writeError = w;
            session.AddResult("Error writing to ZB2 file " + std::to_string(out.LastRequest()) +
                              "  bytes written " + zb2Name);
        }
    }
    FinishZB2Header(header, fv.HighFreqClicks, result.LoggingMinutes);
    if (!writeFailed) {
        // The header is rewritten only after the flush, so all buffered data is in the file before
        // offset 0 is overwritten.
        if (TIoStatus w = out.File().WriteAt(0, header.Data(), header.Bytes.size()); !w.Ok()) {
            writeFailed = true;
            writeError = w;
            session.AddResult("Error writing to ZB2 file " + std::to_string(header.Bytes.size()) +
                              "  bytes written " + zb2Name);
        }
    }
    // The file is closed whether or not writing failed, so the temporary file can then be deleted.
    TIoStatus closed = out.File().Close();
    TIoStatus renamed;
    if (!writeFailed && closed.Ok()) renamed = RenameFile(tmpPath, zb2Path);
    if (writeFailed || !closed.Ok() || !renamed.Ok()) {
        if (!writeFailed && !closed.Ok()) session.ErrorsMemo.Add("MZB1 " + closed.Text);
        DeleteFile(tmpPath);
        // The message gives the first write error, otherwise the close error, otherwise the rename
        // error.
        const TIoStatus& why = writeFailed ? writeError : !closed.Ok() ? closed : renamed;
        ui.ShowTimedMessage(10'000, zb2Name + " not written in " + FolderForMessages(zb2Path) +
                                        ": " + why.Text);
        return result;
    }

    const std::string sonarPath = SonarListPath(zb2Path);
    // Failing to write the sonar list is shown only when there were sonar starts.
    if (!WriteSonarStartList(sonarPath, fv.SonarStarts).Ok() && !fv.SonarStarts.empty())
        ui.ShowTimedMessage(5000, "Failed to create sonar file " + sonarPath);
    // The map is finished with the position after the end marker, and the map builder's entries
    // become MinStarts.
    ReportMapFailure(map.Finish(zb2Path, ftZB2, out.Position()), session, ui);
    result.MinStarts = map.Entries();
    result.ZB2Path = zb2Path;
    return result;
}

} // namespace zebo
