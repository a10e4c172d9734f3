#pragma once

#include "core/detector/detector_files.h"
#include "core/detector/detector_params.h"
#include "core/detector/detector_summary.h"
#include "core/detector/train_finder.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace zebo {

struct TSlotState;
class UserInterface;

// The ZB2 minute index: the ".z2m" map when it matches the file, else read from the records.
std::vector<int64_t> LoadZB2MinuteIndex(const std::string& zb2Path, const THeader& h,
                                        int64_t fileSize, TSlotState& session);

// The three buttons that share the batch handler.
enum class TBatchKind {
    FindTrainsInBatch, // "1. Detect cetacean click trains in .ZB1 files - runs VESKA classifier"
    ZB2Batch,          // "create ZB2 batch"
    BatchProcessZB2,   // "Find trains in batch of ZB2 files"
};

// What the Trains page shows while and after a job runs; the window copies it to its labels.
struct TDetectorBatchState {
    std::string BigLbl;
    bool BigLblRed = false;
    std::string ProgressLbl;
    std::string ApplicationTitle;
    std::string FormCaption;
    std::string ShowAsLbl;
    std::string Report1CountLbl;
    std::string Report2CountLbl;
    TEndOfFileTexts EndOfFile;
    bool ControlPanelHidden = false;
    bool FindTrainsInBatchBtnEnabled = true;
    bool ShowFilesPage = false;
    bool WaitCursor = false;
};

// How one file went through the pipeline.
struct TFileOutcome {
    std::string Path;
    std::string ZB2Path;     // the ZB2 file made or used
    bool ZB2Made = false;    // made by this run (not an input)
    std::string ZB3Path;     // the ZB3 file made
    std::string SummaryLine; // the per-file summary line
    std::string Skipped;     // why the file was not processed
    bool TrainFinderMissing = false;
    bool Failed = false;  // not processed for a fault: the input, a write, the detector
    bool Stopped = false; // STOP came while it ran: it was left without a new ZB3 file
};

// The files a run of the detector over `path` (a ZB1 or ZB2 file) leaves only while it runs:
// temporary names, and the ZB2 file with its sonar list and map when the run meant to remove
// them (a mark beside the ZB2 file says so). Those that exist, for removing what a killed run
// left; a ZB2 file kept on purpose carries no mark and is never listed.
std::vector<std::string> UnfinishedRunLeftovers(const std::string& path);
// The mark that a ZB2 file is an intermediate of a run, to go when the run ends.
std::string IntermediateMarkPath(const std::string& zb2Path);

// The detector's commands of the Trains page: the batch shared by three buttons, the ZB2 of
// slot 1, the trains of the ZB2 in slot 1, and the per-file wrapper they share.
class TDetectorBatch {
public:
    TDetectorBatch(TSlotState& session, UserInterface& ui, TDetectorControls& controls,
                   TDetectorFiles& files);

    void FindTrainsInBatchBtnClick(TBatchKind kind);
    // The batch after its questions: the files chosen and whether files with a ZB3 are skipped.
    void RunBatch(TBatchKind kind, const std::vector<std::string>& paths, bool skipWithZB3);
    void ZB2BtnClick();
    void ProcessZB2fileBtnClick();

    const TDetectorBatchState& State() const { return state_; }
    const std::vector<TFileOutcome>& Outcomes() const { return outcomes_; }

    // The clock of the batch's times and estimates, and the train finder the wrapper runs
    // (both replaceable, for tests).
    std::function<std::time_t()> Clock = [] { return std::time(nullptr); };
    std::function<TFindTrainsStatus(const TFindTrainsInput&, TFindTrainsOutput&, TSlotState&,
                                    UserInterface&)>
        TrainFinder = FindTrains;

private:
    bool ReadAllParams();
    std::string MakeZB2(const TOpenedFile& f);
    // The per-file wrapper: the ZB2 file (its minute index given) to the ZB3 file; false only
    // when the ZB3 file cannot be made.
    bool RunPerFileWrapper(const std::string& zb2Path, const std::vector<int64_t>& minStarts,
                           int fileIndex, int fileCount, TFileOutcome& outcome);
    void ProcessOne(TBatchKind kind, const std::string& path, int i, int n, bool skipWithZB3,
                    TFileOutcome& outcome);
    // Removes a ZB2 file made by the run, with its sonar list, map and intermediate mark.
    TIoStatus RemoveZB2Files(const std::string& zb2Path);
    std::string NowText() const;
    std::string TimeText(std::time_t t) const;

    TSlotState& session_;
    UserInterface& ui_;
    TDetectorControls& controls_;
    TDetectorFiles& files_;
    TDetectorBatchState state_;
    std::vector<TFileOutcome> outcomes_;
    std::vector<int64_t> lastMinStarts_; // of the ZB2 file made last
    TZB2MakerParams makerParams_;
    TTrackingParams trackingParams_;
    int reportLines_ = -1;
    bool inBatch_ = false;
    bool crashed_ = false;
};

} // namespace zebo
