#pragma once

#include "core/encounters/encounter_classifier.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zebo {

struct TFileRec;
struct TSlotState;

// One file's classification: the ZB3 file's working copy in slot 2, its ZB1 file in slot 1.
struct TClassifierFileRun {
    TEncounterSession& s;
    UserInterface& ui;
    const TClassifierOptions& o;
    std::string ShortName; // of the ZB3 file as given
    int SilentGap = 2;     // minutes
    bool ShowGraphs = false;

    int Encounters = 0;
    int RawDPM = 0;
    int AcceptedDPM = 0;
    bool ShortZB1 = false;    // the ZB1 file gave no click for an encounter
    bool WriteFailed = false; // a record could not be written into the copy
};

// The read of slot 2 that both classifiers make: once in time order from the file's first
// minute, each click, minute record and the end to the handlers, with progress and the stop
// check; it ends early when a record could not be written or the ZB1 file was short.
class TEncounterScan {
public:
    explicit TEncounterScan(TClassifierFileRun& r);
    virtual ~TEncounterScan() = default;
    TEncounterScan(const TEncounterScan&) = delete;
    TEncounterScan& operator=(const TEncounterScan&) = delete;
    void Run();

protected:
    virtual void OnClick(int cls) = 0;
    virtual void OnMinute(int64_t minute) = 0; // sets cur_
    virtual void OnEnd() = 0;

    TClassifierFileRun& r_;
    TSlotState& s_;
    TFileRec& f3_;    // slot 2, the ZB3 working copy
    TFileRec& f1_;    // slot 1, the ZB1 file
    int64_t cur_ = 0; // the minute being read
};

void ClassifyZazada(TClassifierFileRun& r);
void ClassifyVov1(TClassifierFileRun& r);

// Re-reads the minutes `from`..`to` of slot 2 and lets `change` alter each delivered click
// record in the buffer (the record's bytes, the decoded slot and the record's minute); the
// changed bytes are written back. False when a write failed.
bool RewriteMinutes(
    TSlotState& s, UserInterface& ui, int64_t from, int64_t to,
    const std::function<void(uint8_t* record, const TFileRec& f, int64_t minute)>& change);

// The ZB1 file gave no click for an encounter: the message, the Results line, and the file's
// classification ends.
void ReportShortZB1(TClassifierFileRun& r);

// Polls the stop flag while a file is classified: within a file a stop only ends the graphs.
void PollStopWithinFile(TClassifierFileRun& r);

// Whether a train number starts a new train after `previous` (numbers wrap from 127 to 5).
inline bool NewTrainNumber(int cls, int previous) {
    return cls > previous || (previous == 127 && cls < 7);
}

} // namespace zebo
