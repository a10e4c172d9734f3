/*
 * Searches ZB3 files for landmark sequences: runs of click trains whose average pulse rate rises
 * from train to train. Each sequence found is listed as a tab-separated results line with range
 * and level estimates, and its start can be marked in the file. SearchLandmarkSequences reads slot
 * 1 record by record with the filters set off by TAllClicksScope. It feeds minute records and
 * train-class clicks to TLandmarkSearch, which scores each run and collects listed runs in a
 * TLandmarkFile. PlanMarks turns the per-minute scores into a score byte for every minute record
 * plus a run count, and WriteMarks writes only the bytes that change. FindNextLandmarkSequence
 * later seeks forward to the next minute record whose score is not zero.
 */
#include "core/filetools/landmarks.h"

#include "core/datafiles/header.h"
#include "core/datafiles/records.h"
#include "core/datafiles/repair_journal.h"
#include "core/filters/filter_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/minute_map.h"
#include "core/slots/record_reader.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>

namespace zebo {

namespace {

// Ticks are five microseconds each, as the `* 5` conversions below show. For example, from {10,
// 100} to {11, 50} is kTicksPerMinute − 50 ticks.
int64_t TicksBetween(const TRecTime& from, const TRecTime& to) {
    return (to.Mn - from.Mn) * int64_t{kTicksPerMinute} + (to.FiveMuSec - from.FiveMuSec);
}

// The filter set off while a file is read whole; the user's IgnoreFilters and range come back
// on every way out.
class TAllClicksScope {
public:
    // Saves the user's IgnoreFilters and range, turns IgnoreFilters on, and widens the range to
    // cover at least the whole file.
    TAllClicksScope(TSlotState& s, UserInterface& ui, const TFileRec& f)
        : s_(s), ui_(ui), ignore_(s.Filters.Checked[fbIgnoreFilters]), start_(s.RangeStartMin),
          end_(s.RangeEndMin) {
        FilterBoxClick(s_, ui_, fbIgnoreFilters, true);
        s_.RangeStartMin = std::min(start_, f.FirstLoggedMin);
        s_.RangeEndMin = std::max(end_, f.LastLoggedMin);
    }
    ~TAllClicksScope() {
        FilterBoxClick(s_, ui_, fbIgnoreFilters, ignore_);
        s_.RangeStartMin = start_;
        s_.RangeEndMin = end_;
    }
    TAllClicksScope(const TAllClicksScope&) = delete;
    TAllClicksScope& operator=(const TAllClicksScope&) = delete;

private:
    TSlotState& s_;
    UserInterface& ui_;
    bool ignore_;
    int64_t start_, end_;
};

// The search over the records of one file.
class TLandmarkSearch {
public:
    // A state machine fed one record at a time. Clicks with the same train number build the
    // current train, and a new number closes it through NewTrain. A run opens on a low-rate train
    // and closes through EndRun, which scores it and, above 5, lists it.
    TLandmarkSearch(TSlotState& s, TLandmarkFile& out) : s_(s), out_(out) {}

    void Click(const TFileRec& f) {
        const tClk& c = f.NrClk;
        const int number = f.NRtypeN;
        // Only clicks whose tallModeF is within 115..160 take part.
        if (c.tallModeF < 115 || c.tallModeF > 160) return;
        // With no train number held, for example after EndRun, no run is open until the check
        // below opens one.
        if (currentNumber_ < 1) {
            runOpen_ = false;
        } else if (number > currentNumber_ || (wrapped_ && number < currentNumber_)) {
            NewTrain(f);
        } else if (number == currentNumber_) {
            ++current_.J;
            current_.SumMaxPk += c.MaxPk;
            current_.LargestMaxPk = std::max(current_.LargestMaxPk, c.MaxPk);
            current_.Latest = f.NrTime;
        }
        // A run opens on a click with avPRF under 15 and RateGood, and every run counter starts
        // afresh.
        if (!runOpen_ && c.avPRF < 15 && c.RateGood) {
            runOpen_ = true;
            StartTrain(f);
            previous_ = beforePrevious_ = current_;
            trains_ = 1;
            mismatchSum_ = mismatches_ = durationSum_ = modHi_ = nbhf_ = 0;
            wrapped_ = false;
        }
        if (!wrapped_ && number == zb3::kLastTrainNumber && currentNumber_ > 1) wrapped_ = true;
    }

    void Minute(const TFileRec& f) {
        if (currentNumber_ > 0) {
            // 3,000,000 ticks is 15 s. A minute starting that long after the current train's start
            // ends the run. Otherwise the number is set to 1, so that any number above 1 in the
            // new minute starts a new train.
            if (TicksBetween(current_.Start, TRecTime{f.NrTime.Mn, 0}) > 3'000'000)
                EndRun(f);
            else
                currentNumber_ = 1;
        }
        wrapped_ = false;
    }

private:
    // ExpectedTicks is the train's duration from its click count and rate. For example, 10 clicks
    // at avPRF 20 give 10 × 200,000 / 20 = 100,000 ticks (0.5 s). An avPRF of 0 gives 0.
    void StartTrain(const TFileRec& f) {
        const tClk& c = f.NrClk;
        current_ = {};
        current_.Number = currentNumber_ = f.NRtypeN;
        current_.Start = f.NrTime;
        current_.AvPRF = c.avPRF;
        current_.SpClass = c.SpClass;
        current_.Qn = c.Qn;
        current_.RateGood = c.RateGood;
        current_.ExpectedTicks = c.avPRF > 0 ? c.NinTrain * 200'000 / c.avPRF : 0;
        current_.LargestMaxPk = current_.SumMaxPk = c.MaxPk;
    }

    // Judges the train just closed against the two accepted before it, then starts the next train
    // from `f` if the run is still open.
    void NewTrain(const TFileRec& f) {
        const int prf = f.NrClk.avPRF;
        int64_t gap = 0;
        if (trains_ > 1) gap = TicksBetween(previous_.Latest, current_.Start);
        // 4,000,000 ticks is 20 s. The gap is checked only once two trains are counted; with fewer
        // it stays 0.
        if (trains_ >= 2 && gap > 4'000'000) {
            EndRun(f);
        } else {
            if (prf < 31) {
                const int d = std::min(beforePrevious_.AvPRF, previous_.AvPRF);
                const int rate = current_.AvPRF;
                // With the lower of the two earlier rates at 10, a rate of 10 to 21 is accepted.
                // The check is skipped as a mismatch when the new click's own avPRF is 31 or more.
                if (d <= rate && rate < 2 * d + 2)
                    Accept();
                else
                    ++mismatches_;
            } else {
                ++mismatches_;
            }
            // A third mismatch since the last accepted train ends the run.
            if (mismatches_ > 2) EndRun(f);
        }
        if (runOpen_) StartTrain(f);
        wrapped_ = false;
    }

    // A train with J below 3 is dropped. Otherwise its mean click interval in microseconds is its
    // span in ticks × 5 / J; for example, 40,000 ticks with J of 4 gives 50,000 µs. The first
    // accepted train becomes `first_` and resets the counts.
    void Accept() {
        if (current_.J < 3) {
            current_ = {};
            return;
        }
        current_.AvIciUs = static_cast<int>(std::nearbyint(
            static_cast<double>(TicksBetween(current_.Start, current_.Latest)) * 5.0 / current_.J));
        if (first_.Number == 0) {
            first_ = current_;
            trains_ = mismatchSum_ = mismatches_ = 0;
        }
        sameRateRun_ = current_.AvPRF == previous_.AvPRF ? sameRateRun_ + 1 : 0;
        // A steady rate is no approach: the third and later trains at one rate do not count.
        if (sameRateRun_ < 3) ++trains_;
        if (current_.Qn > 1) ++modHi_;
        if (current_.SpClass == spNBHF) ++nbhf_;
        durationSum_ += current_.ExpectedTicks;
        mismatchSum_ += mismatches_;
        mismatches_ = 0;
        beforePrevious_ = previous_;
        previous_ = current_;
    }

    void EndRun(const TFileRec& f) {
        // The score is the trains counted, less half the mismatches. It gains 1 when more than
        // half the trains have Qn above 1, and loses 1 when none do. A rate rise under 5 costs 5 −
        // rise, e.g. a rise of 2 costs 3. Any of the three conditions below sets it to 0.
        int score = trains_ - mismatchSum_ / 2;
        if (modHi_ > trains_ / 2) ++score;
        if (modHi_ == 0) --score;
        const int rise = previous_.AvPRF - first_.AvPRF;
        if (rise < 5) score -= 5 - rise;
        const int startRange = LandmarkRange(first_.AvIciUs);
        const int endRange = LandmarkRange(previous_.AvIciUs);
        // The run is zeroed when the trains' expected durations sum to less than 1 s each, when
        // fewer than 3 trains are NBHF, or when the range falls by less than 30.
        if (durationSum_ < int64_t{trains_} * 200'000 || nbhf_ < 3 || startRange - endRange < 30)
            score = 0;
        // The column headings are written only into an empty results memo, so a batch gets them
        // once.
        if (s_.DataMemo().Empty())
            for (const std::string& line : LandmarkHeaderLines()) s_.AddResult(line);
        if (score > 5) {
            TLandmarkListing l = LandmarkEstimates(first_, previous_, score);
            l.Line = static_cast<int>(s_.DataMemo().Count());
            l.File = f.ShortName;
            s_.AddResult(LandmarkLine(l, s_));
            out_.Listed.push_back(l);
            // One entry a start minute, holding the best score of the runs that start in it.
            const int64_t mn = first_.Start.Mn - f.FirstLoggedMin;
            if (out_.Scores.empty() || out_.Scores.back().Mn != mn) out_.Scores.push_back({mn, 0});
            out_.Scores.back().Score = std::max(out_.Scores.back().Score, score);
        }
        // Every run state is cleared, so a run must open afresh at the check in Click.
        currentNumber_ = 0;
        current_ = first_ = previous_ = beforePrevious_ = {};
        runOpen_ = false;
        sameRateRun_ = 0;
    }

    TSlotState& s_;
    TLandmarkFile& out_;
    TLandmarkTrain current_, first_, previous_, beforePrevious_;
    int currentNumber_ = 0;
    bool runOpen_ = false;
    bool wrapped_ = false;
    int trains_ = 0, mismatches_ = 0, mismatchSum_ = 0, sameRateRun_ = 0, modHi_ = 0, nbhf_ = 0;
    int64_t durationSum_ = 0;
};

// The new byte 20 of each minute index and the count for byte 142.
struct TMarks {
    // One entry for each minute index, so that every minute record gets a value, 0 where no run
    // starts.
    std::vector<uint8_t> Score; // by minute index
    int Runs = 0;
};

// Scores go into the minute each run starts in. Runs are counted only when more than two minutes
// after the previous entry; for example, entries at minutes 3, 4 and 10 count as 2 runs.
TMarks PlanMarks(const TFileRec& f, const std::vector<TScoreRec>& scores) {
    TMarks m;
    const size_t minutes = static_cast<size_t>(std::max(f.MinStartsWritten, 0));
    m.Score.assign(minutes, 0);
    int64_t last = 0;
    bool firstEntry = true;
    for (const TScoreRec& e : scores) {
        // Runs more than two minutes apart count apart; the first run counts wherever it
        // starts, even in the file's first minutes.
        if ((firstEntry || e.Mn - last > 2) && e.Score > 0) ++m.Runs;
        firstEntry = false;
        last = e.Mn;
        // The score goes into the minute the run starts in, where the step to the next run
        // lands; never past the last minute record (the entry after it is the end marker).
        if (minutes == 0 || e.Mn < 0) continue;
        // A start minute beyond the indexed minutes is put into the last one. For example, 120
        // entries and minute 130 give index 119.
        const size_t i = std::min(static_cast<size_t>(e.Mn), minutes - 1);
        // Listed runs score above 5; the clamp keeps the value within one byte.
        m.Score[i] = static_cast<uint8_t>(std::clamp(e.Score, 0, 255));
    }
    // A count of 0 would read as "not searched" in FindNextLandmarkSequence, so a search that
    // found nothing stores kLandmarksNotFound instead.
    if (m.Runs > kMaxLandmarkCount) m.Runs = kMaxLandmarkCount;
    if (m.Runs == 0) m.Runs = kLandmarksNotFound; // searched, none found
    return m;
}

// Writes the planned marks: only the bytes that change, each journaled and read back.
bool WriteMarks(TSlotState& s, TFileRec& f, const TMarks& m, std::string& error) {
    // Each minute record is read through the minute index, and its class byte is checked before
    // its score byte is touched. Minutes whose planned value is 0 lose any old mark. The run count
    // is written last.
    std::vector<uint8_t> rec(static_cast<size_t>(f.RecBytes));
    for (size_t i = 0; i < m.Score.size(); ++i) {
        size_t got = 0;
        TIoStatus io = f.Infile.ReadAt(f.MinStarts[i], rec.data(), rec.size(), got);
        if (io.Ok() && got != rec.size()) io = TIoStatus::FromErrno(EIO);
        if (io.Ok() && rec.back() != rcMinute) {
            error = "the minute index does not point at a minute record";
            s.ErrorsMemo.Add("LandMark sequences IO error " + f.ShortName + ": " + error);
            return false;
        }
        if (!io.Ok()) {
            error = io.Text;
            s.ErrorsMemo.Add("LandMark sequences IO error " + io.Text);
            return false;
        }
        if (rec[zb3::kMinLandmarkScore] == m.Score[i]) continue;
        io = WriteHeaderBytes(f.Infile, f.Name, f.MinStarts[i] + zb3::kMinLandmarkScore,
                              &m.Score[i], 1, "landmark score");
        if (!io.Ok()) {
            error = io.Text;
            s.ErrorsMemo.Add("Landmark Sequence writing error " + io.Text);
            return false;
        }
    }
    const uint8_t runs = static_cast<uint8_t>(m.Runs);
    const TIoStatus io =
        WriteHeaderBytes(f.Infile, f.Name, kNLandmarksOffset, &runs, 1, "landmark sequence count");
    if (!io.Ok()) {
        error = io.Text;
        s.ErrorsMemo.Add("Error writing landmark sequence count " + io.Text);
        return false;
    }
    // The slot says what the header now says: 255 is "searched, none found".
    f.nLandmarks = runs;
    return true;
}

} // namespace

int LandmarkRange(int avIciUs) {
    // An interval of 50,000 µs gives (50,000 − 10,000) × 0.00075 = 30; 10,000 µs gives 0, and
    // shorter intervals give negative values.
    return static_cast<int>(std::nearbyint((avIciUs - 10'000) * 0.00075));
}

float LandmarkTransmissionLoss(int range) {
    // 20·log10(range) plus 0.04 per unit of range; for example, 100 gives 40 + 4 = 44. A range of
    // 0 or less gives 0.
    if (range <= 0) return 0.0F;
    return 20.0F * std::log10(static_cast<float>(range)) + 0.04F * static_cast<float>(range);
}

TLandmarkListing LandmarkEstimates(const TLandmarkTrain& first, const TLandmarkTrain& last,
                                   int score) {
    TLandmarkListing l;
    l.StartMin = first.Start.Mn;
    l.EndMin = last.Start.Mn;
    l.TrainN = first.Number;
    l.FirstQ = first.Qn;
    l.Score = score;
    l.StartIci = first.AvIciUs;
    l.EndIci = last.AvIciUs;
    l.StartRange = LandmarkRange(first.AvIciUs);
    l.EndRange = LandmarkRange(last.AvIciUs);
    const int64_t span = TicksBetween(first.Start, last.Start);
    // Whole minutes become 60,000 ms each, and the rest of the ticks become milliseconds at 200
    // ticks a millisecond.
    const int64_t ms = (span / kTicksPerMinute) * 60'000 + (span % kTicksPerMinute) / 200;
    l.Sec = static_cast<double>(ms) / 1000.0;
    // The speed is the range drop per second, 0 when the span is empty.
    l.SwimSpeed = ms > 0 ? (l.StartRange - l.EndRange) * 1000.0 / static_cast<double>(ms) : 0.0;
    constexpr double kPa = 0.07 * 0.3535 * 1'000'000;
    const double avRL =
        first.SumMaxPk > 0 ? 20.0 * std::log10(first.SumMaxPk / double(first.J + 1) * kPa) : 0.0;
    const double pkRL = first.LargestMaxPk > 0 ? 20.0 * std::log10(first.LargestMaxPk * kPa) : 0.0;
    const double tl = LandmarkTransmissionLoss(l.StartRange);
    l.AvSourceLevel = tl + avRL;
    l.PkSourceLevel = tl + pkRL;
    l.TwoWayTL = 2 * tl;
    l.ReceivedLevel = l.PkSourceLevel - l.TwoWayTL;
    return l;
}

// Two heading rows with an empty row between them; the second row's columns are in LandmarkLine's
// order.
std::vector<std::string> LandmarkHeaderLines() {
    return {
        "Landmark Sequences\t\t\t\tFirst train identifier\ttrain quality\t\t\t\tduration\tm\tm\t"
        "m/s\tdB\tdB re 1uPa rms @ 1m\tdB..\tdB..\tSee the software guide for notes on "
        "interpretation",
        "",
        "line\tFile\tStart\tEnd\tTrain N\tFirst Q\tScore\tStartICI\tEndICI\tSec\tStartRange\t"
        "EndRange\tSwimSpeed\tmin 2-way TL\tAvSourceLevel\tPk SL\tReceivedLevel"};
}

// Numbers with a fraction use the session's decimal separator, so the columns follow the user's
// number format.
std::string LandmarkLine(const TLandmarkListing& l, const TShellState& s) {
    const char dec = s.Format.DecimalSeparator;
    const auto n = [](int64_t v) { return std::to_string(v); };
    const auto f5 = [&](double v) { return FormatFixed(v, 5, 1, dec); };
    return n(l.Line) + "\t" + l.File + "\t" + MinuteDateText(l.StartMin, s.Format) + "\t" +
           MinuteDateText(l.EndMin, s.Format) + "\t" + n(l.TrainN) + "\t" + n(l.FirstQ) + "\t" +
           n(l.Score) + "\t" + n(l.StartIci) + "\t" + n(l.EndIci) + "\t" +
           FormatFixed(l.Sec, 6, 2, dec) + "\t" + n(l.StartRange) + "\t" + n(l.EndRange) + "\t" +
           f5(l.SwimSpeed) + "\t" + f5(l.TwoWayTL) + "\t" + f5(l.AvSourceLevel) + "\t" +
           f5(l.PkSourceLevel) + "\t" + f5(l.ReceivedLevel);
}

// The records are searched with or without writing marks. `mark` is false for a listing only; even
// then, a file whose records end early keeps its old marks.
TLandmarkFile SearchLandmarkSequences(TSlotState& s, UserInterface& ui, bool mark) {
    TLandmarkFile out;
    TFileRec& f = s.Fs[1];
    out.Path = f.Name;
    // Minute byte 20 is raw click data in ZB1 and ZB2 files: only ZB3 files are searched.
    if (!f.Open || f.FileType != ftZB3) {
        out.Error = "not a ZB3 file";
        return out;
    }
    if (f.ZB3version < 2) {
        out.Error = "a ZB3 file of an earlier version";
        return out;
    }
    // The minute index, with MinStarts and MinStartsWritten, is needed both for the completeness
    // check and for writing marks.
    if (!f.Mapped) MapSlot(s, ui, 1, false);
    int64_t minutesRead = 0;
    {
        TAllClicksScope all(s, ui, f);
        TLandmarkSearch search(s, out);
        SeekSlot(s, ui, 1, 0, 0);
        while (f.InPlay) {
            ReadNext(s, ui, 1);
            if (!f.InPlay) break;
            if (f.NRtypeN == rcMinute) {
                ++minutesRead;
                search.Minute(f);
            } else if (zb3::IsTrainClass(f.NRtypeN)) {
                search.Click(f);
            }
        }
    }
    // The first minute record is the one the seek lands on.
    out.Searched = minutesRead + 1 >= f.MinStartsWritten;
    if (!out.Searched) {
        out.Error = "the records end before the file's last minute; the old marks are kept";
        return out;
    }
    if (!mark) return out;
    const TMarks m = PlanMarks(f, out.Scores);
    out.Marked = WriteMarks(s, f, m, out.Error);
    // When writing fails, RunsByte reports what the header still holds.
    out.RunsByte = out.Marked ? m.Runs : f.Header.nLandmarks();
    return out;
}

bool TLandmarkBatch::Ok() const {
    // One file with an error, or a stop, makes the whole batch not Ok.
    return !Stopped && std::all_of(Files.begin(), Files.end(),
                                   [](const TLandmarkFile& f) { return f.Error.empty(); });
}

// Each file is opened alone in slot 1 and closed again. Stop requests are checked before and after
// each file, and `afterFile` gets the file's index and the count.
TLandmarkBatch ListLandmarkSequences(TSlotState& s, UserInterface& ui,
                                     const std::vector<std::string>& paths, bool mark,
                                     const std::function<void(size_t, size_t)>& afterFile) {
    TLandmarkBatch b;
    CloseAllSlots(s, ui);
    s.BatchRunning = true;
    s.StopFlag = false;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        CloseAllSlots(s, ui);
        ui.ProcessMessages();
        if (s.StopFlag || ui.StopRequested()) {
            b.Stopped = true;
            break;
        }
        TLandmarkFile one;
        one.Path = path;
        if (AsciiUpper(ExtractFileExt(path)) != ".ZB3") {
            one.Error = "not a ZB3 file";
        } else if (!OpenFileIntoSlot(s, ui, path, 1)) {
            one.Error = "not opened";
        } else {
            one = SearchLandmarkSequences(s, ui, mark);
            one.Path = path;
            CloseSlot(s, ui, 1);
        }
        b.Files.push_back(std::move(one));
        if (afterFile) afterFile(i, paths.size());
        if (s.StopFlag || ui.StopRequested()) {
            // A stop seen after the last file leaves the batch counted as complete.
            b.Stopped = i + 1 < paths.size();
            break;
        }
    }
    s.BatchRunning = false;
    return b;
}

// Files come either from a whole folder tree or from a file dialog. The batch always writes marks,
// and each file's error goes to the errors memo.
bool ListLandmarkSequencesBtnClick(TSlotState& s, UserInterface& ui, TLandmarkControls& c) {
    std::vector<std::string> paths;
    if (ui.Ask("Do you wish to select all files in a directory and its sub-directories?",
               TAskButtons::YesNo, TAnswer::No) == TAnswer::Yes) {
        if (const auto dir = ui.ChooseFolder(
                "Select a directory to recursively find ZB* files for listing", s.PCDataFolder))
            paths = GetAllFilePathsInSubDirsFromDir(*dir, {".ZB3"});
    } else {
        paths = ui.ChooseOpenFiles("Select one or more files for listing", "ZB3 files (*.ZB3)",
                                   true, s.PCDataFolder);
    }
    if (paths.empty()) {
        ui.ShowTimedMessage(2'000, "No Files selected");
        return false;
    }
    const TLandmarkBatch b = ListLandmarkSequences(s, ui, paths, true, [&](size_t i, size_t n) {
        c.BigLbl = "File " + std::to_string(i + 1) + " of " + std::to_string(n);
    });
    UpdateFileLabels(s);
    c.BigLbl = "Files listed";
    ++c.ResultsPageRequests;
    c.Caption = "ZEBO.exe v 2.048";
    for (const TLandmarkFile& f : b.Files)
        if (!f.Error.empty()) s.ErrorsMemo.Add(ExtractFileName(f.Path) + ": " + f.Error);
    return b.Ok();
}

TNextLandmark FindNextLandmarkSequence(TSlotState& s, UserInterface& ui, int slot,
                                       int64_t afterMinute) {
    TNextLandmark r;
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open || f.nLandmarks == 0) {
        r.Kind = TNextLandmark::NotMarked;
        r.Message = "Landmark sequences have not been marked in file " + std::to_string(slot) +
                    "\r\nThat can be done using the List landmark sequences button on the "
                    "export page";
        return r;
    }
    if (f.nLandmarks == kLandmarksNotFound) {
        r.Kind = TNextLandmark::NoneInFile;
        r.Message = "Landmark sequences were not found in file " + std::to_string(slot);
        return r;
    }
    // Every minute record is read whatever the filters say; the user's IgnoreFilters comes back
    // when the step is over.
    TAllClicksScope all(s, ui, f);
    // The seek leaves the minute record of the first minute looked at as the current record.
    SeekSlot(s, ui, slot, std::max(afterMinute + 1, f.FirstLoggedMin), 0);
    for (; f.InPlay; ReadNext(s, ui, slot)) {
        // Only minute records carry a score; the first one above 0 is the answer.
        if (f.NRtypeN == rcMinute && f.LandmarkScore > 0) {
            r.Kind = TNextLandmark::Found;
            r.Minute = f.NrTime.Mn;
            r.Score = f.LandmarkScore;
            return r;
        }
    }
    r.Kind = TNextLandmark::NoMore;
    r.Message = "No more landmark sequences found.";
    return r;
}

} // namespace zebo
