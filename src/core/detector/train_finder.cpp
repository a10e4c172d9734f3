// FindTrains: one ZB2 file to its ZB3 file.
// Start of file: the grading's memory is reset, the progress shown.
// Per minute: (1) the minute's values, the sonar start list, the file statistics and the
// dolphin-minute score; (2) a minute of fewer than four clicks is copied as its minute record
// alone; (3) the bands' passes; (4) the minute checks, the species classes and the train
// writer; (5) the minute record and the click records of the written trains go to the ZB3
// file; (6) isolated dolphin minutes; (7) progress, messages and STOP; (8) the next minute.
// End of file: the end marker, the isolated dolphin minutes lowered, the ".z3m" map and the
// header statistics, also after STOP or a read error.

#include "core/detector/train_finder.h"

#include "core/detector/dolphin_minutes.h"
#include "core/detector/minute_checks.h"
#include "core/detector/minute_search.h"
#include "core/detector/train_table.h"
#include "core/detector/train_tracking.h"
#include "core/detector/train_writer.h"
#include "core/detector/zb2_maker.h"
#include "core/detector/zb3_output.h"

#include "core/datafiles/record_block.h"
#include "core/datafiles/zb3_format.h"

#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

namespace zebo {

namespace {

constexpr int32_t kMinBlockForTrains = 161; // a minute record and at least four clicks
constexpr size_t kReportMemoLimit = 10'000;
constexpr int kEndMarkerBytes = 80;
// A logger records at most 65,536 clicks a minute: a longer block means an index that does not
// fit the file.
constexpr int64_t kMaxBlockBytes = int64_t{65'536 + 1} * kZB2RecBytes;

class TFileFinder {
public:
    TFileFinder(const TFindTrainsInput& in, TFindTrainsOutput& out, TSlotState& session,
                UserInterface& ui, TTrainGrader& grader)
        : in_(in), out_(out), session_(session), ui_(ui), grader_(grader),
          zb3_(*in.ZB3, StartPosition(*in.ZB3)), table_(UseTable(in.Table, ownTable_)),
          tracker_(table_, minute_, in.Params, grader, env_) {
        env_.Params = &in.Params;
        env_.session = &session;
        env_.ui = &ui;
        env_.ShortName = ExtractFileName(in.ZB2Path);
        env_.ReportLines = in.Params.nReportLines;
        minute_.SetFileRules(in.Params.Rules, in.ZB2Header.HardwareGeneration());
    }

    TFindTrainsStatus Run();

private:
    static int64_t StartPosition(TBinaryFile& f) {
        int64_t p = 0;
        return f.Position(p).Ok() ? p : 0;
    }
    static TTrainTable& UseTable(TTrainTable* given, std::unique_ptr<TTrainTable>& own) {
        if (given == nullptr) {
            own = std::make_unique<TTrainTable>();
            return *own;
        }
        given->Reset();
        return *given;
    }
    bool ReadBlock(int64_t from, int64_t to);
    void StartMinute(int64_t index);
    bool ProcessMinute();
    void ShowProgress();
    TFindTrainsStatus Finish(TFindTrainsStatus status);

    const TFindTrainsInput& in_;
    TFindTrainsOutput& out_;
    TSlotState& session_;
    UserInterface& ui_;
    TTrainGrader& grader_;
    TGradingEnv env_;
    TBinaryFile zb2_;
    TZB3Output zb3_;
    std::unique_ptr<TTrainTable> ownTable_; // when the caller gives none
    TTrainTable& table_;
    TFinderMinute minute_;
    TTrainTracker tracker_;
    TSearchCounters search_;
    TTrainNumbers numbers_;
    TWrittenTotals written_;
    TDolphinMinutes dolphins_;
    std::vector<int64_t> zb3Minutes_; // each minute's position in the ZB3 file, then the end
    size_t sonarNext_ = 0;
    int64_t bytesRead_ = 0;
    int64_t fileSize_ = 0;
    int64_t progressStep_ = 1;
    int64_t nextProgress_ = 0;
    int64_t nextPump_ = 100'000;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// The local date and time of a clock time, as minutes are shown.
std::string ClockText(std::time_t t, const TFormatSettings& format) {
    return MinuteDateText(LocalMinuteOf(t), format);
}

bool TFileFinder::ReadBlock(int64_t from, int64_t to) {
    const int64_t len = (to - from) / kZB2RecBytes * kZB2RecBytes;
    if (len < kZB2RecBytes || len > kMaxBlockBytes) return false;
    bool complete = false;
    ReadRecordsAt(zb2_, from, static_cast<int>(len), minute_.Buf, complete);
    // A block that does not start with a minute record means an index that does not fit the
    // file; its bytes are not taken for clicks.
    if (!complete || minute_.Buf[zb2::kClass] != rcMinute) return false;
    minute_.BlockLen = static_cast<int32_t>(len);
    bytesRead_ += len;
    return true;
}

void TFileFinder::StartMinute(int64_t index) {
    TFinderMinute& m = minute_;
    m.Index = index;
    m.Number = in_.ZB2Header.FirstLoggedMin() + index - 1;
    m.N = m.BlockLen / kZB2RecBytes - 1;
    out_.ClicksRead += m.N;
    ++out_.MinutesProcessed;
    m.ICIseqNband.fill(0);
    m.bandQratio.fill(0);
    m.ClicksByQ.fill(0);
    if (m.N > 10) grader_.AnalyseIntervalSequences(m, env_);

    // The sonar start list names minutes in order; entries behind the reading are passed over.
    const std::vector<int>& starts = in_.SonarStarts;
    while (sonarNext_ < starts.size() && starts[sonarNext_] < index) ++sonarNext_;
    const bool sonarStart = sonarNext_ < starts.size() && starts[sonarNext_] == index;
    if (sonarStart) ++sonarNext_;
    ReadMinuteBandValues(m, in_.Params.SuppressBanding, sonarStart);
    grader_.StartMinute(m, env_);

    out_.Statistics.AddMinute(m.Number, m.N, m.Buf[zb2::kMinDegC], m.Buf[zb2::kMinAngleN],
                              m.SedKHZ != 0, m.MnSonarRisk);
    dolphins_.StartMinute();
    // The ZB3 minute record holds sightings where the ZB2 one has its gaps and clusters.
    const auto sighted = m.Buf.begin() + zb3::kMinSightedSp;
    std::fill(sighted, sighted + zb3::kMinSightedSpCount, uint8_t{0});
}

bool TFileFinder::ProcessMinute() {
    TFinderMinute& m = minute_;
    if (m.BlockLen >= kMinBlockForTrains) {
        SearchMinute(m, table_, tracker_, in_.Params, search_);
        if (MinuteChecks(table_, m)) {
            grader_.ClassifyMinute(table_, m, env_);
            TMinuteTrains trains;
            WriteMinuteTrains(table_, m, numbers_, out_.Statistics, written_, trains, session_,
                              in_.Params);
            int64_t all = 0;
            for (size_t q = 0; q < 4; ++q) {
                written_.CetClicksByQ[q] += trains.CetClicksByQ[q];
                all += trains.CetClicksByQ[q];
            }
            SetZB3MinuteCetaceanCounts(m.Buf.data(), trains.CetClicksByQ[3], all);
            dolphins_.AddEvidence(trains.DolphinEvidence);
            if (trains.NBHFPositive) dolphins_.MarkNBHFPositive();
        }
        table_.ClearAll();
    }

    zb3Minutes_.push_back(zb3_.Position());
    if (!zb3_.Write(m.Buf.data(), kZB2RecBytes)) return false;
    for (int32_t p = kZB2RecBytes; p + kZB2RecBytes <= m.BlockLen; p += kZB2RecBytes) {
        const uint8_t cls = m.Rec(p)[zb3::kTrainNumber];
        if (zb3::IsTrainClass(cls) && !zb3_.Write(m.Rec(p), kZB2RecBytes)) return false;
    }
    dolphins_.EndMinute(m.Index);
    m.PrevLastClkHigh = m.N >= 1 ? m.TimeAt(m.BlockLen - kZB2RecBytes) >> 16 : 0;
    return true;
}

void TFileFinder::ShowProgress() {
    if (bytesRead_ >= nextProgress_) {
        // The end of the file estimated from the reading rate so far.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        const double rest = seconds / static_cast<double>(bytesRead_) *
                            static_cast<double>(std::max<int64_t>(0, fileSize_ - bytesRead_));
        const std::time_t ends = std::time(nullptr) + static_cast<std::time_t>(std::llround(rest));
        ui_.ProgressStart(in_.BatchProgressPrefix +
                              " Current file ends:  " + ClockText(ends, session_.Format) +
                              "  STOP button (bottom of the window) safely halts process",
                          std::max<int64_t>(1, fileSize_), 0);
        ui_.ProgressStep(bytesRead_);
        while (nextProgress_ <= bytesRead_) nextProgress_ += progressStep_;
        ui_.ProcessMessages();
    }
    if (bytesRead_ >= nextPump_) {
        ui_.ProcessMessages();
        while (nextPump_ <= bytesRead_) nextPump_ += 200'000;
    }
}

TFindTrainsStatus TFileFinder::Run() {
    if (!zb3_.Ok()) return TFindTrainsStatus::WriteError;
    fileSize_ = FileSizeOnDisk(in_.ZB2Path, 0);
    // 120 steps; a small file advances 15 steps at a time in 8 updates.
    progressStep_ =
        std::max<int64_t>(1, fileSize_ / 120 < 20'000 ? fileSize_ / 8 : fileSize_ / 120);
    nextProgress_ = progressStep_;
    ui_.ProgressStart("interim evaluation", std::max<int64_t>(1, fileSize_), 0);
    grader_.StartFile(env_);

    if (!zb2_.Open(in_.ZB2Path, TBinaryFile::TMode::Read).Ok())
        return Finish(TFindTrainsStatus::ReadError);
    const std::vector<int64_t>& starts = in_.ZB2MinStarts;
    const int64_t minutes = starts.empty() ? 0 : static_cast<int64_t>(starts.size()) - 1;
    for (int64_t index = 1; index <= minutes; ++index) {
        const int64_t from = starts[static_cast<size_t>(index - 1)];
        const int64_t to = starts[static_cast<size_t>(index)];
        if (to < from) break; // the index ends here
        if (!ReadBlock(from, to)) return Finish(TFindTrainsStatus::ReadError);
        StartMinute(index);
        if (!ProcessMinute()) return Finish(TFindTrainsStatus::WriteError);
        ShowProgress();
        if (JobStopped(session_, ui_)) {
            out_.Stopped = true;
            break;
        }
        if (session_.ReportMemo1.Count() >= kReportMemoLimit) break;
    }
    return Finish(TFindTrainsStatus::Done);
}

TFindTrainsStatus TFileFinder::Finish(TFindTrainsStatus status) {
    if (status == TFindTrainsStatus::WriteError) {
        ui_.ProgressEnd("");
        session_.ErrorsMemo.Add("Error writing to ZB3 file " + zb3_.Status().Text + " " +
                                ExtractFileName(in_.ZB3Path));
        return status;
    }
    if (!session_.AdminMode) DeleteFile(MapFileName(in_.ZB2Path, ftZB2));

    dolphins_.EndFile();
    zb3Minutes_.push_back(zb3_.Position());
    const std::vector<uint8_t> endMarker(kEndMarkerBytes, 255);
    if (!zb3_.Write(endMarker.data(), endMarker.size()) || !zb3_.Flush())
        return Finish(TFindTrainsStatus::WriteError);
    const int64_t fileLength = zb3_.Position();

    TLoweredClicks lowered;
    if (TIoStatus s = LowerIsolatedDolphinMinutes(
            *in_.ZB3, zb3Minutes_, dolphins_.IsolatedMinutes(), out_.Statistics, lowered);
        !s.Ok()) {
        session_.ErrorsMemo.Add("Error writing to ZB3 file " + s.Text + " " +
                                ExtractFileName(in_.ZB3Path));
        ui_.ProgressEnd("");
        return TFindTrainsStatus::WriteError;
    }

    TMinuteMapBuilder map;
    for (size_t i = 0; i + 1 < zb3Minutes_.size(); ++i) map.AddMinute(zb3Minutes_[i]);
    map.AddEnd(zb3Minutes_.back());
    if (TIoStatus s = map.Finish(in_.ZB3Path, ftZB3, fileLength); !s.Ok() && s.Code != ENOENT)
        session_.ErrorsMemo.Add("DTDmap " + s.Text);

    THeader header = in_.ZB3Header;
    out_.Statistics.WriteInto(header);
    if (TIoStatus s = in_.ZB3->WriteAt(0, header.Data(), header.Bytes.size()); !s.Ok()) {
        session_.ErrorsMemo.Add("Error writing to ZB3 file " + s.Text + " " +
                                ExtractFileName(in_.ZB3Path));
        ui_.ProgressEnd("");
        return TFindTrainsStatus::WriteError;
    }

    for (size_t q = 0; q < 4; ++q)
        out_.CetClicksByQ[q] =
            std::max<int64_t>(0, written_.CetClicksByQ[q] + lowered.CetClicksByQ[q]);
    out_.ModHiClicksBySp = written_.ModHiClicksBySp;
    out_.ModHiClicksBySp[kSpNN] =
        std::max<int64_t>(0, out_.ModHiClicksBySp[kSpNN] + lowered.ModHiNN);
    out_.NBHFPositiveMinutes = dolphins_.NBHFPositiveMinutes();
    out_.NNPositiveMinutes = std::max<int64_t>(0, dolphins_.NNPositiveMinutes());
    out_.Purges = table_.Purges;
    out_.MaxTrainSlot = table_.MaxSlotUsed;
    out_.MaxNinAccepted = written_.MaxNinAccepted;
    out_.MaxNinSeen = table_.MaxNinSeen;
    out_.MaxPasses = search_.MaxPasses;
    out_.TrainsWritten = written_.TrainsWritten;
    ui_.ProgressEnd("");
    return status;
}

} // namespace

TFindTrainsStatus FindTrains(const TFindTrainsInput& in, TFindTrainsOutput& out,
                             TSlotState& session, UserInterface& ui) {
    if (in.ZB3 == nullptr || !in.ZB3->IsOpen()) return TFindTrainsStatus::WriteError;
    TTrainGrading builtIn;
    TTrainGrader& grader = in.Grader != nullptr ? *in.Grader : builtIn;
    // The table and the minute buffer are large: they live on the heap for the file's run (the
    // table unless the caller keeps one).
    auto finder = std::make_unique<TFileFinder>(in, out, session, ui, grader);
    return finder->Run();
}

} // namespace zebo
