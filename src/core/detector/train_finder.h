#pragma once

#include "core/detector/detector_params.h"
#include "core/detector/train_grading.h"
#include "core/detector/zb3_statistics.h"

#include "core/datafiles/header.h"
#include "core/datafiles/minute_map_file.h"
#include "core/shell/binary_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

struct TSlotState;
class TTrainTable;
class UserInterface;

// What the train finder works on: the ZB2 file and its minute index, the ZB3 file that the
// per-file wrapper has created with its header written, and the sonar start list (minute
// indices counted from 1, as the ZB2 maker writes them).
struct TFindTrainsInput {
    std::string ZB2Path;
    THeader ZB2Header;
    std::vector<int64_t> ZB2MinStarts;
    std::string ZB3Path;        // the name the ZB3 file will have
    TBinaryFile* ZB3 = nullptr; // open for writing, positioned after the header
    THeader ZB3Header;
    std::vector<int> SonarStarts;
    TTrackingParams Params;
    bool InBatch = false;
    std::string BatchProgressPrefix; // "i of n   " in a batch
    // How trains are graded and classed; none = the built-in grading (TTrainGrading).
    TTrainGrader* Grader = nullptr;
    // The train table (2 MB) of a caller that runs file after file, reset before use; none = the
    // run allocates its own.
    TTrainTable* Table = nullptr;
};

// What the file's summary and the labels need from the train finder.
struct TFindTrainsOutput {
    int64_t ClicksRead = 0;                // A
    std::array<int64_t, 4> CetClicksByQ{}; // clicks of cetacean trains, index = Q class 0..3
    int64_t NBHFPositiveMinutes = 0;
    int64_t NNPositiveMinutes = 0;
    std::array<int64_t, 5> ModHiClicksBySp{}; // Mod/Hi trains without WUTS risk, by SpClass
    int64_t MinutesProcessed = 0;
    int Purges = 0;
    int MaxTrainSlot = 0;   // "Max(C)"
    int MaxNinAccepted = 0; // "Max(Nin)"
    int MaxNinSeen = 0;
    int MaxPasses = 0;
    int64_t TrainsWritten = 0;
    bool Stopped = false;
    TZB3Statistics Statistics;
};

enum class TFindTrainsStatus {
    Done,       // the ZB3 file is complete (or as far as STOP let it go)
    ReadError,  // "EreadError in FindTrains": the ZB3 file is finished with what was read
    WriteError, // the ZB3 file could not be written: it is not to be kept
    NotBuilt,   // no train finder (a stand-in may say so): nothing was written
};

// The ZB2 -> ZB3 stage: reads the ZB2 file minute by minute, finds, grades, classes and
// writes the trains of each minute, and finishes the ZB3 file (end marker, header statistics,
// ".z3m" map) whether it reaches the end, is stopped, or meets a read error. The ZB3 file is
// left open for the wrapper to close and name.
TFindTrainsStatus FindTrains(const TFindTrainsInput& in, TFindTrainsOutput& out,
                             TSlotState& session, UserInterface& ui);

inline constexpr const char* kTrainFinderNotBuilt =
    "The train finder is not part of this version: processing stopped after the ZB2 file";

} // namespace zebo
