// The train details export: one pass of the record reader over each file of a batch, a line for
// each train at each minute's end.
#include "core/export/train_details.h"

#include "core/export/data_export.h"
#include "core/export/export_output.h"

#include "core/filters/filter_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"
#include "core/slots/file_slots.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zebo {

namespace {

// Record classes in this range are train numbers, and trains_ is indexed by the class itself, so
// its slots 0 to 4 stay unused.
constexpr int kFirstTrain = 5;
constexpr int kLastTrain = 127;

// Its 19 fields are in the order TrainDetailLine writes them; the full tail adds 14 fields, each
// led by a tab, so header and line must change together.
const char* const kBriefHeader =
    "File\tTrnID\tTime\tMin\tSpClass\tTrClass\tStart\tTrDur_us\tNofClx\tnActualClx\tClx/s\t"
    "ICIgood\tmodalKHz\tavSPL\tMaxICI_us\tMinICI_us\tMMM\tTimeLost\tClksThisMin";
const char* const kFullHeaderTail =
    "\tLastICI_us\tICI_rising\tavEndF\tMinF\tMaxF\tavNcyc\tMaxNcyc\tMaxSPL\tNofClstrs\t"
    "avClstrN*10\tFrange\tavSlope1\tavSlope2\tavBW";

// The question asked before the Results list is cleared while it holds unsaved lines.
const char* const kClearResultsQuestion =
    "The 'Results' hold lines that have not been saved. Clear them and export the train details?";

// With encounter species in use, the name comes from the first of the LocalSp entries 1 to 6 whose
// byte matches; otherwise spClass 0 to 3 is named and any other value leaves the text empty. A
// marked train with no name yields just "m".
std::string SpeciesText(const TExportSession& s, const TTrainAccumulator& a) {
    std::string text;
    if (s.Filters.EncSpInUse) {
        if (a.encSp == 0) {
            text = "unclassed";
        } else {
            // An encounter species that no local entry carries has no name.
            for (size_t k = 1; k <= 6; ++k)
                if (s.Filters.LocalSp[k].EncSpByte == a.encSp) {
                    text = s.Filters.LocalSp[k].LocalSpStr;
                    break;
                }
        }
    } else {
        static const char* const kSp[4] = {"NBHF", "Dol", "NoSp", "Sonar"};
        if (a.spClass >= 0 && a.spClass <= 3) text = kSp[a.spClass];
    }
    if (a.marked) text += "m";
    return text;
}

// Both WriteFailed and Stopped end the whole batch, not just the file.
enum class TFileOutcome { Done, WriteFailed, Stopped };

// Reads the file in slot 1 once, keeping one accumulator per train number; each minute's lines
// empty the accumulators again.
class TTrainDetailsFile {
public:
    TTrainDetailsFile(TExportSession& s, UserInterface& ui, bool full)
        : s_(s), ui_(ui), f_(s.Fs[1]), full_(full) {}

    TFileOutcome Run();
    int64_t Lines() const { return lines_; }

private:
    // A snapshot, because later records overwrite these fields in the slot before the minute's
    // lines are written.
    void TakeMinute() {
        minute_.MinTruncated = f_.MinTruncated;
        minute_.LastClkTimeInMin = f_.LastClkTimeInMin;
        minute_.NClxInMin = f_.NClxInMin;
    }
    bool WriteMinute();

    TExportSession& s_;
    UserInterface& ui_;
    TFileRec& f_;
    bool full_;
    int64_t cur_ = 0;
    int64_t lines_ = 0;
    TTrainMinute minute_;
    std::array<TTrainAccumulator, kLastTrain + 1> trains_{};
};

// Trains go out in ascending number. A failed write returns at once, so later trains of that
// minute stay unwritten and lines_ counts only lines that were written.
bool TTrainDetailsFile::WriteMinute() {
    for (int t = kFirstTrain; t <= kLastTrain; ++t) {
        TTrainAccumulator& a = trains_[static_cast<size_t>(t)];
        if (!a.InUse()) continue;
        if (!WriteExportLine(s_, TrainDetailLine(s_, f_.ShortName, t, cur_, a, minute_, full_)))
            return false;
        ++lines_;
        a = TTrainAccumulator{};
    }
    return true;
}

// The session range is clipped to the file's logged minutes; no overlap writes nothing and counts
// as Done.
TFileOutcome TTrainDetailsFile::Run() {
    int64_t start = std::max(s_.RangeStartMin, f_.FirstLoggedMin);
    const int64_t end = std::min(s_.RangeEndMin, f_.LastLoggedMin);
    if (start > end) return TFileOutcome::Done;
    ui_.ProgressStart("Exporting " + f_.ShortName, end, start);
    // Progress moves about 120 times per file: a 600-minute span gives a step of 5, while a
    // 50-minute span gives 0, raised to 1.
    const int64_t step = std::max<int64_t>((end - start) / 120, 1);
    int64_t nextProgress = start + step;
    SeekSlot(s_, ui_, 1, start, 0);
    cur_ = start;
    // A line shows the per-minute values of its own minute: those its minute record gave (the
    // first minute's as positioning leaves them), not those of the record that closes it.
    TakeMinute();
    while (f_.InPlay) {
        ReadNext(s_, ui_, 1);
        int cls = f_.NRtypeN;
        // Play ends at the end marker, at the range's end or where the file cannot be read on.
        if (!f_.InPlay) cls = rcEnd;
        if (cls >= kFirstTrain && cls <= kLastTrain) {
            AddTrainClick(trains_[static_cast<size_t>(cls)], f_.NrClk, f_.NrTime.FiveMuSec, full_);
            continue;
        }
        if (cls != rcMinute && cls != rcEnd) continue;
        if (!WriteMinute()) return TFileOutcome::WriteFailed;
        if (cls == rcEnd) break;
        // cur_ counts minute records from the start minute; passing the range's end stops before
        // another snapshot is taken.
        ++cur_;
        if (cur_ > end) break;
        TakeMinute();
        if (cur_ >= nextProgress) {
            ui_.ProgressStep(cur_);
            ui_.ProcessMessages();
            nextProgress = cur_ + step;
        }
        // Stop is checked once per minute, after that minute's lines are written.
        if (ui_.StopRequested()) s_.StopFlag = true;
        if (s_.StopFlag) return TFileOutcome::Stopped;
    }
    return TFileOutcome::Done;
}

} // namespace

// The first click sets every field, the full-only ones included, whatever `full` says; prevICI
// stays 0 and the first click adds nothing to Pmin or clusters.
void AddTrainClick(TTrainAccumulator& a, const tClk& clk, int fiveMuSec, bool full) {
    if (!a.InUse()) {
        a.nActual = 1;
        a.nInTrain = clk.NinTrain;
        a.first = fiveMuSec;
        a.last = fiveMuSec;
        a.modalKHz = clk.tallModeF;
        a.avPRF = clk.avPRF;
        a.avSPL = clk.tavSPL;
        a.ncycSum = clk.Ncyc;
        a.minF = clk.avF;
        a.maxF = clk.avF;
        a.frangeSum = clk.Fmax - clk.Fmin;
        a.endFSum = clk.EndFreq;
        a.nClusters = 0;
        a.clusterSum = 0;
        a.slope1Sum = clk.Envelope % 16;
        a.slope2Sum = clk.Envelope / 16;
        a.bwSum = clk.BW;
        a.spClass = clk.SpClass;
        a.encSp = clk.EncSpN;
        a.qClass = clk.Qn;
        a.rateGood = clk.RateGood;
        a.marked = clk.Marked;
        return;
    }
    ++a.nActual;
    // The interval from the previous click, in 5 µs ticks.
    const int d = fiveMuSec - a.last;
    // The extremes cover the intervals from the second to the last but one.
    if (a.nActual > 3) {
        a.maxICI = std::max(a.maxICI, a.prevICI);
        // Zero intervals never become the minimum.
        if (a.prevICI > 0) a.minICI = std::min(a.minICI, a.prevICI);
    }
    // Counts intervals longer than the one before; the second click always counts, against prevICI
    // 0. Intervals 10, 12, 11 give rises 2 and, with 4 clicks, ICI_rising 200/3 = 66.
    if (a.prevICI < d) ++a.rises;
    a.prevICI = d;
    a.last = fiveMuSec;
    a.maxSPL = std::max(a.maxSPL, clk.MaxPk);
    a.ncycSum += clk.Ncyc;
    a.maxNcyc = std::max(a.maxNcyc, clk.Ncyc);
    // The MMM column averages Pmin over these clicks only.
    if (clk.NinClstr > 3) {
        a.pminSum += clk.Pmin;
        ++a.nPmin;
    }
    // In the brief form the frequency, cluster, envelope and bandwidth fields keep the first
    // click's values, and the brief line never shows them.
    if (!full) return;
    a.minF = std::min(a.minF, clk.avF);
    a.maxF = std::max(a.maxF, clk.avF);
    a.frangeSum += clk.Fmax - clk.Fmin;
    a.endFSum += clk.EndFreq;
    // Only clicks in clusters of more than one are counted, and the first click never is.
    if (clk.NinClstr > 1) {
        ++a.nClusters;
        a.clusterSum += clk.NinClstr;
    }
    a.slope1Sum += clk.Envelope % 16;
    a.slope2Sum += clk.Envelope / 16;
    a.bwSum += clk.BW;
}

std::string TrainDetailsHeader(bool full) {
    return std::string(kBriefHeader) + (full ? kFullHeaderTail : "");
}

std::string TrainDetailLine(const TExportSession& s, const std::string& shortName, int train,
                            int64_t minute, const TTrainAccumulator& a, const TTrainMinute& m,
                            bool full) {
    auto n = [](int64_t v) { return std::to_string(v); };
    // Indexed by qClass: 0 Doubtful, 1 Low, 2 Mod, 3 High.
    static const char* const kQ[4] = {"Doubtful", "Low", "Mod", "High"};
    // A quality class without a name still has its (empty) field, so later columns keep their
    // places.
    const std::string trClass = a.qClass >= 0 && a.qClass <= 3 ? kQ[a.qClass] : "";
    // Per cent of the minute lost, rounded halves to even.
    const int64_t timeLost =
        m.MinTruncated ? static_cast<int64_t>(std::nearbyint((183 - m.LastClkTimeInMin) / 1.83))
                       : 0;
    // The divisor for the full averages; it is at least 1, so an unused accumulator cannot divide
    // by zero.
    const int nN = std::max(a.nActual, 1);
    // Ticks are multiplied by 5 in 64 bits to give µs: first 2000 gives Start 10000. A truncated
    // minute with LastClkTimeInMin 100 gives TimeLost 83/1.83 = 45.36, so 45. MMM is 0 when no
    // click qualified.
    std::string line = shortName + "\t" + n(train) + "\t" + MinuteDateText(minute, s.Format) +
                       "\t" + n(minute) + "\t" + SpeciesText(s, a) + "\t" + trClass + "\t" +
                       n(int64_t{a.first} * 5) + "\t" + n(int64_t{a.last - a.first} * 5) + "\t" +
                       n(a.nInTrain) + "\t" + n(a.nActual) + "\t" + n(a.avPRF) + "\t" +
                       n(a.rateGood ? 1 : 0) + "\t" + n(a.modalKHz) + "\t" + n(a.avSPL) + "\t" +
                       n(int64_t{a.maxICI} * 5) + "\t" +
                       // No qualifying interval leaves the initial minimum: 617283945.
                       n(int64_t{a.minICI} * 5) + "\t" + n(a.pminSum / std::max(a.nPmin, 1)) +
                       "\t" + n(timeLost) + "\t" + n(m.NClxInMin);
    // The brief line ends after ClksThisMin, as its header does.
    if (!full) return line;
    // A train of one click has no interval to rise: 0.
    const int64_t rising = a.nActual > 1 ? int64_t{a.rises} * 100 / (a.nActual - 1) : 0;
    // LastICI is the final interval, the one the extremes leave out. avClstrN*10 with 4 clusters
    // summing 22 gives 55.
    line += "\t" + n(int64_t{a.prevICI} * 5) + "\t" + n(rising) + "\t" + n(a.endFSum / nN) + "\t" +
            n(a.minF) + "\t" + n(a.maxF) + "\t" + n(a.ncycSum / nN) + "\t" + n(a.maxNcyc) + "\t" +
            n(a.maxSPL) + "\t" + n(a.nClusters) + "\t" +
            n(int64_t{a.clusterSum} * 10 / std::max(a.nClusters, 1)) + "\t" + n(a.frangeSum / nN) +
            "\t" + n(a.slope1Sum / nN) + "\t" + n(a.slope2Sum / nN) + "\t" + n(a.bwSum / nN);
    return line;
}

// "x.ZB3" becomes "x details.txt" in the same folder.
std::string TrainDetailsOutputName(const std::string& firstFile) {
    return ChangeFileExt(firstFile, " details.txt");
}

// Cancelled is preset, so every early return reports it; only ExportTrainDetails' own result
// replaces it.
TTrainDetailsResult ExportTrainDetailBtnClick(TExportSession& s, UserInterface& ui, bool full) {
    TTrainDetailsResult r;
    r.Cancelled = true;
    RefreshFilterTexts(s);
    // Outside admin mode the export always goes to a text file.
    if (!s.AdminMode) s.Export.FileOrJotter = 0;
    // The Results list is cleared for the batch: unsaved lines are not dropped unasked.
    if (s.ResultsUnsaved && ui.Ask(kClearResultsQuestion) != TAnswer::Yes) {
        r.Reason = "the Results were kept";
        return r;
    }
    // Slots and Results are cleared before the files are asked for, so a later cancel still leaves
    // them cleared.
    CloseAllSlots(s, ui);
    s.Filters.BigLblCaption.clear();
    s.Export.ProgressLbl.clear();
    s.ClearResults();

    std::vector<std::string> paths;
    const TAnswer a =
        ui.Ask("Do you wish to select all files in a directory and its sub-directories?");
    // Yes chooses a folder, No chooses files, and any other answer cancels.
    if (a == TAnswer::Yes) {
        const auto folder = ui.ChooseFolder(
            "Select a directory to recursively find ZB3 files to process", s.PCDataFolder);
        // Without a folder, paths stays empty and the run ends as "no files selected".
        if (!folder)
            ui.ShowMessage("Please select a directory");
        else
            paths = GetAllFilePathsInSubDirsFromDir(*folder, {".ZB3"});
    } else if (a == TAnswer::No) {
        paths = ui.ChooseOpenFiles("Select one or more ZB3 files to process", "ZB3 files (*.ZB3)",
                                   true, s.PCDataFolder);
    } else {
        UpdateFileLabels(s);
        r.Reason = "cancelled";
        return r;
    }
    if (paths.empty()) {
        ui.ShowTimedMessage(2'000, "No Files selected");
        r.Reason = "no files selected";
        return r;
    }
    std::string output;
    // The output name is asked for only when writing to a file.
    if (s.Export.FileOrJotter == 0) {
        const auto chosen =
            ui.ChooseSaveFile("Select output file for trian details", "Text files (*.txt)",
                              TrainDetailsOutputName(paths.front()));
        if (!chosen) {
            ui.ShowTimedMessage(10'000, "No output file.  Process aborted.");
            r.Reason = "no output file";
            return r;
        }
        output = *chosen;
    }
    // ResultsPageRequests is raised only after a batch actually ran.
    r = ExportTrainDetails(s, ui, paths, full, output);
    ++s.Export.ResultsPageRequests;
    UpdateFileLabels(s);
    return r;
}

TTrainDetailsResult ExportTrainDetails(TExportSession& s, UserInterface& ui,
                                       const std::vector<std::string>& paths, bool full,
                                       const std::string& outputName) {
    TTrainDetailsResult r;
    const bool toFile = s.Export.FileOrJotter == 0;
    // Cleared so a stop left from earlier does not end this batch at once.
    s.StopFlag = false;
    TExportBusyScope busy(s, ui);
    if (toFile) {
        if (!CreateExportOutput(s, ui, outputName, "ExpDet IO error ")) {
            r.Cancelled = true;
            r.Reason = "cannot create " + outputName + ": " + s.ExportOutput.FailureText;
            return r;
        }
        r.OutputName = outputName;
    }
    s.Filters.BigLblCaption = "Exporting train data";
    // If the header cannot be written, no file is read and the output is dropped.
    bool outputLost = !WriteExportLine(s, TrainDetailsHeader(full));
    const size_t total = paths.size();
    for (size_t i = 0; i < total && !outputLost; ++i) {
        // Skipped paths count as neither exported nor failed.
        if (!IsZB3Path(paths[i])) continue;
        s.Filters.BigLblCaption =
            "Exporting " + std::to_string(i + 1) + " of " + std::to_string(total);
        ui.ProcessMessages();
        if (ui.StopRequested()) s.StopFlag = true;
        if (s.StopFlag) {
            r.Stopped = true;
            break;
        }
        CloseSlot(s, ui, 1);
        // An unopened file is reported in Results and the batch goes on.
        if (!OpenFileIntoSlot(s, ui, paths[i], 1)) {
            s.AddResult("ERROR\t\t" + paths[i]);
            ++r.Failed;
            continue;
        }
        TTrainDetailsFile file(s, ui, full);
        const TFileOutcome outcome = file.Run();
        // Lines of a stopped or failed file still count in the total.
        r.Lines += file.Lines();
        CloseSlot(s, ui, 1);
        if (outcome == TFileOutcome::Stopped) {
            r.Stopped = true;
            break;
        }
        if (outcome == TFileOutcome::WriteFailed) {
            outputLost = true;
            ++r.Failed;
            break;
        }
        ++r.Exported;
        s.Export.ProgressLbl = " done";
    }
    if (outputLost && toFile)
        r.Reason = "cannot write " + outputName + ": " + s.ExportOutput.FailureText;
    // The output is complete only when the batch ran to its end.
    const bool keep = !r.Stopped && !outputLost;
    // With keep false the output is dropped, and a failure to drop it is not counted.
    if (!FinishExportOutput(s, ui, keep) && keep) {
        ++r.Failed;
        r.Reason = "cannot complete " + outputName + ": " + s.ExportOutput.FailureText;
        outputLost = true;
    }
    // An empty OutputName tells the caller no output file survived.
    if (outputLost || r.Stopped) r.OutputName.clear();
    if (r.Stopped) r.Reason = "stopped: the output was dropped";
    s.Filters.BigLblCaption =
        r.Stopped ? "Train detail export stopped" : "Train detail export completed         ";
    ui.ProgressEnd(s.Filters.BigLblCaption);
    // The output name is listed only after failures with a kept file.
    if (r.Failed > 0 && !r.Stopped) {
        ui.ShowTimedMessage(2'000,
                            "BUT .....  some Files could not be processed. See report in Jotter");
        if (!r.OutputName.empty()) {
            s.AddResult("");
            s.AddResult("Train details in:  " + r.OutputName);
        }
    }
    // Cleared so this stop does not carry into the next command.
    s.StopFlag = false;
    return r;
}

} // namespace zebo
