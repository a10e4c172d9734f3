#pragma once

// Where a train is graded (quality class Hi, Mod, Lo, "?") and classed (species), and where
// the minute's interval sequences are counted. The train finder calls these at fixed points;
// the built-in grader (`TTrainGrading`) runs the quality points and class mapping
// (quality_points.h, quality_class.h), the interval-sequence analysis (interval_sequences.h)
// and the species stage (species_scores.h, species_decision.h), with their listings
// (grading_listings.h). Tests may pass a stand-in.

#include "core/detector/detector_params.h"
#include "core/detector/finder_minute.h"
#include "core/detector/species_decision.h"
#include "core/detector/train_record.h"

#include <cstdint>
#include <string>

namespace zebo {

struct TSlotState;
class TTrainTable;
class UserInterface;

// What the grading may read besides the train and the minute.
struct TGradingEnv {
    const TTrackingParams* Params = nullptr;
    TSlotState* session = nullptr;
    UserInterface* ui = nullptr; // for the timed messages of the grading; none in some tests
    std::string ShortName;       // of the ZB2 file, for the listings
    int ReportLines = -1;        // the report-lines count
};

class TTrainGrader {
public:
    virtual ~TTrainGrader() = default;

    // Start of a file: the memory of recent minutes is reset.
    virtual void StartFile(const TGradingEnv& env) = 0;
    // Start of a minute with more than 10 clicks, before the minute's own band values are
    // read: counts the regular interval sequences of each band into m.ICIseqNband.
    virtual void AnalyseIntervalSequences(TFinderMinute& m, const TGradingEnv& env) = 0;
    // Start of every minute (after the band values are read): the memory of recent minutes.
    virtual void StartMinute(const TFinderMinute& m, const TGradingEnv& env) = 0;

    // Q scoring: Gd, Bad, GdID, PRF, Qat; for a train not yet Ended also the class mapping
    // and the best-state snapshot. Called after each commit of a train of MinN clicks or more
    // (interim), by EndTrain (final, followed by MapQualityClass) and by Decon.
    virtual void ScoreQuality(TC2rec& t, const TFinderMinute& m, const TGradingEnv& env,
                              bool allowWhy) = 0;
    // Class mapping: tempGd, tempBad and Qclass from the scores and the minute's band context.
    virtual void MapQualityClass(TC2rec& t, const TFinderMinute& m, const TGradingEnv& env) = 0;

    // The species stage of a minute: every train of slots 1..n gets SpClass, spQ, WUTriskN,
    // rateQ (and may lose Q class). Runs after the minute checks, before the train writer.
    virtual void ClassifyMinute(TTrainTable& table, TFinderMinute& m, const TGradingEnv& env) = 0;
};

// The steps of Q scoring that are bookkeeping rather than grading, shared by every grader:
// the open runs are closed into their best values, Qat, ActMinus1, ActMinus2 and PRF are set,
// and the scores and rule identifiers start from zero.
void BeginQualityAssessment(TC2rec& t);
// The best state so far, which EndTrain returns to when the train grows worse: taken when
// Qclass >= HighestQclass and Act > MinN.
void TakeBestStateSnapshot(TC2rec& t, int minN);

// The grader of this version: quality points and classes, interval sequences, species classes
// with the memory of recent minutes (one file at a time), and the "Q" and "Sp" listings.
class TTrainGrading : public TTrainGrader {
public:
    void StartFile(const TGradingEnv& env) override;
    void AnalyseIntervalSequences(TFinderMinute& m, const TGradingEnv& env) override;
    void StartMinute(const TFinderMinute& m, const TGradingEnv& env) override;
    void ScoreQuality(TC2rec& t, const TFinderMinute& m, const TGradingEnv& env,
                      bool allowWhy) override;
    void MapQualityClass(TC2rec& t, const TFinderMinute& m, const TGradingEnv& env) override;
    void ClassifyMinute(TTrainTable& table, TFinderMinute& m, const TGradingEnv& env) override;

    const TSpeciesMemory& Memory() const { return memory_; }

private:
    TSpeciesMemory memory_;
    std::string why_; // labels of the good rules of the last final assessment
};

} // namespace zebo
