#pragma once

#include "core/datafiles/click.h"
#include "core/export/export_controls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

class UserInterface;

// The train details export: one tab-separated line per train per minute for a batch of ZB3
// files, in a brief form (when, how long, classes, click count and rate, interval extremes,
// noise) or a full one (14 more columns on frequency, cycles, amplitude, clustering, envelope
// and bandwidth), to one text file for the batch or to the Results list. Only clicks that pass
// the filters in force are read.

// What one train collected in the minute being read. A train is in use once a click was added:
// a first click at tick 0 counts as well.
struct TTrainAccumulator {
    int nActual = 0;
    int nInTrain = 0;
    int first = 0;
    int last = 0;
    int prevICI = 0;
    int maxICI = 0;
    int minICI = 123'456'789;
    int rises = 0;
    int modalKHz = 0, avPRF = 0, avSPL = 0;
    int maxSPL = 0;
    int ncycSum = 0;
    int maxNcyc = 0;
    int pminSum = 0, nPmin = 0;
    int minF = 0, maxF = 0;
    int frangeSum = 0;
    int endFSum = 0;
    int nClusters = 0, clusterSum = 0;
    int slope1Sum = 0, slope2Sum = 0;
    int bwSum = 0;
    int spClass = 0, encSp = 0, qClass = 0;
    bool rateGood = false, marked = false;

    bool InUse() const { return nActual > 0; }
};

// The per-minute values of the file that a line shows: those of the line's own minute, as its
// minute record gave them.
struct TTrainMinute {
    bool MinTruncated = false;
    int LastClkTimeInMin = 0;
    int NClxInMin = 0;
};

// Adds a click of the train (`fiveMuSec`: its tick in the minute). The full form also gathers
// the frequency, envelope, cluster and bandwidth sums of every later click.
void AddTrainClick(TTrainAccumulator& a, const tClk& clk, int fiveMuSec, bool full);

// The column header line and the line of train `train` in minute `minute`; both have the same
// number of fields (a line ends without a tab).
std::string TrainDetailsHeader(bool full);
std::string TrainDetailLine(const TExportSession& s, const std::string& shortName, int train,
                            int64_t minute, const TTrainAccumulator& a, const TTrainMinute& m,
                            bool full);

// What a run over a batch did.
struct TTrainDetailsResult {
    bool Cancelled = false; // refused or cancelled before any file was read
    int Exported = 0;
    int Failed = 0; // not opened, or the output failed
    bool Stopped = false;
    int64_t Lines = 0;      // train lines written
    std::string OutputName; // the text file written; empty for the Results list
    std::string Reason;     // why the batch did not complete
    bool Ok() const { return !Cancelled && Failed == 0 && !Stopped; }
};

// "Train details" (`full` false) and "Full train details" (`full` true): asks for the files
// (a folder and its sub-folders, or files) and, for a text file, the output, then
// ExportTrainDetails. Asks first when the Results list holds unsaved lines; No cancels.
TTrainDetailsResult ExportTrainDetailBtnClick(TExportSession& s, UserInterface& ui, bool full);

// The batch over `paths` into `outputName` (TExportControls::FileOrJotter 0) or the Results
// list. Paths that do not end in ".ZB3" are passed over. The output is written under a
// temporary name and renamed when the batch is complete; a stop or a failed write drops it.
TTrainDetailsResult ExportTrainDetails(TExportSession& s, UserInterface& ui,
                                       const std::vector<std::string>& paths, bool full,
                                       const std::string& outputName);

// " details.txt" beside the first file: the name proposed for the output.
std::string TrainDetailsOutputName(const std::string& firstFile);

} // namespace zebo
