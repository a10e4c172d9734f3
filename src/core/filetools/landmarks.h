#pragma once

#include "core/shell/minute_time.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zebo {

struct TDisplayContext;
struct TSlotState;
struct TShellState;
class UserInterface;

// Landmark sequences: runs of narrow-band high-frequency trains (modal 115..160 kHz) whose click
// rate rises while the interval shrinks, read as an animal closing on a target. The search
// scores each run, lists the good ones with range, swim speed and source level estimates, and
// marks them in ZB3 files: the score in minute byte 20, the number of runs in header byte 142.

// One train as the search sees it.
struct TLandmarkTrain {
    int Number = 0;  // the ZB3 record class 5..127
    TRecTime Start;  // its first click
    TRecTime Latest; // its latest click
    int J = 0;       // clicks after the first
    int AvIciUs = 0; // average interval, microseconds (set when accepted)
    int LargestMaxPk = 0;
    int SumMaxPk = 0;
    int ExpectedTicks = 0; // NinTrain x 200,000 div avPRF
    int AvPRF = 0;
    int Qn = 0;
    bool RateGood = false;
    int SpClass = 0;
};

// What a run's listing line holds.
struct TLandmarkListing {
    int Line = 0; // lines of the Results list before it
    std::string File;
    int64_t StartMin = 0, EndMin = 0;
    int TrainN = 0, FirstQ = 0, Score = 0;
    int StartIci = 0, EndIci = 0;
    double Sec = 0;
    int StartRange = 0, EndRange = 0;
    double SwimSpeed = 0, TwoWayTL = 0, AvSourceLevel = 0, PkSourceLevel = 0, ReceivedLevel = 0;
};

// Range in metres of an average interval in microseconds (the two-way travel time beyond a
// 10 ms turn-around, at 1,500 m/s), rounded half to even.
int LandmarkRange(int avIciUs);
// One-way transmission loss at `range` metres: spherical spreading plus 0.04 dB/m absorption.
float LandmarkTransmissionLoss(int range);

// The estimates of a run from its first and last accepted trains (Line and File left empty).
TLandmarkListing LandmarkEstimates(const TLandmarkTrain& first, const TLandmarkTrain& last,
                                   int score);

// The three header lines the Results list starts with, the third being the column names.
std::vector<std::string> LandmarkHeaderLines();
// The listing line of a run (tab-separated).
std::string LandmarkLine(const TLandmarkListing& l, const TShellState& s);

// A scored run: `Mn` its first train's start minute minus the file's first logged minute.
struct TScoreRec {
    int64_t Mn = 0;
    int Score = 0;
};

struct TLandmarkFile {
    std::string Path;
    bool Searched = false; // the file was read to its end
    bool Marked = false;   // the marks and the count were written
    int RunsByte = 0;      // header byte 142 as written (255: none found)
    std::vector<TScoreRec> Scores;
    std::vector<TLandmarkListing> Listed;
    std::string Error; // why it was not searched or not marked
};

// Searches the file in slot 1 (a ZB3 file of version 2) with every filter off, the user's
// filters and range restored afterwards; lists the runs in the Results list; with `mark`,
// writes the marks: byte 20 of every minute record and header byte 142 in one pass that writes
// only the bytes that change, each through the repair journal and read back. A search that
// does not reach the file's end leaves the old marks.
TLandmarkFile SearchLandmarkSequences(TSlotState& s, UserInterface& ui, bool mark);

// Each of `paths` opened into slot 1, searched and closed; the stop request ends the batch
// between files. Files that are not ".ZB3" are refused unopened.
struct TLandmarkBatch {
    std::vector<TLandmarkFile> Files;
    bool Stopped = false;
    bool Ok() const;
};
// `afterFile` (file index from 0, files) follows each file.
TLandmarkBatch ListLandmarkSequences(TSlotState& s, UserInterface& ui,
                                     const std::vector<std::string>& paths, bool mark,
                                     const std::function<void(size_t, size_t)>& afterFile = {});

struct TLandmarkControls {
    std::string BigLbl;
    std::string Caption; // the window's caption at the end
    int ResultsPageRequests = 0;
};

// ListLandmarkSequencesBtnClick: a folder and its sub-folders, or chosen files; searches and
// marks each.
bool ListLandmarkSequencesBtnClick(TSlotState& s, UserInterface& ui, TLandmarkControls& c);

// The next landmark sequence of the file in `slot`: the first minute after `afterMinute` whose
// record holds a score, read with every filter off (the user's IgnoreFilters comes back before
// returning). A file never searched, or searched without result, says so.
struct TNextLandmark {
    enum TKind { NotMarked, NoneInFile, Found, NoMore } Kind = NotMarked;
    int64_t Minute = 0;  // Found: the minute whose record holds the score
    int Score = 0;       // Found: its score
    std::string Message; // NotMarked, NoneInFile, NoMore: what the user is told
};
TNextLandmark FindNextLandmarkSequence(TSlotState& s, UserInterface& ui, int slot,
                                       int64_t afterMinute);

// GoTonextLandmarksequnce1Click: the display's menu command. The seek file (chosen as the menu
// has always chosen it when none is set: a ZB3 file first) is searched on from the screen shown
// (from its first minute at a low resolution, which then becomes 100 ms a pixel); the screen
// then starts at the minute of the next run, with the user's IgnoreFilters as it was. A file
// without marks, or without runs, says so; past the last run the display shows from the start.
void GoTonextLandmarksequnce1Click(TDisplayContext& c);

} // namespace zebo
