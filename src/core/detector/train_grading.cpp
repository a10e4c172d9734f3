/*
 * Grades the trains of the built-in grader. Scoring a train closes its open runs into their bests,
 * sets its rate and clears its points, then adds bad and good points. A train that has not ended
 * also gets its quality class mapped and, if that class is high enough, its state recorded. The
 * species memory and the list of reasons are cleared once per file, and the memory moves on each
 * minute. Species classing of a minute can add one listing row per train.
 */
#include "core/detector/train_grading.h"

#include "core/detector/grading_listings.h"
#include "core/detector/interval_sequences.h"
#include "core/detector/quality_class.h"
#include "core/detector/quality_points.h"
#include "core/detector/train_table.h"

#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <string>

namespace zebo {

// Folds each open run into its best before scoring, so a run still going at the latest click
// counts as much as one that has closed.
void BeginQualityAssessment(TC2rec& t) {
    t.WorstNrHalfSeq = std::max(t.WorstNrHalfSeq, t.NrHalfSeq);
    t.bUPstepSeq = std::max(t.bUPstepSeq, t.CurrentUPseq);
    t.BestCslopeSeq = std::max(t.BestCslopeSeq, t.cSlopeSeq);
    t.ICIriseBestSeq = std::max(t.ICIriseBestSeq, t.ICIupSeq);
    t.ICIfallBestSeq = std::max(t.ICIfallBestSeq, t.ICIdownSeq);
    t.BestFusedSeq = std::max(t.BestFusedSeq, t.CurrentFusedSeq);
    t.PkBestTrendSeq = std::max(t.PkBestTrendSeq, t.PkCurrentTrendSeq);
    t.PkBestSeq = std::max(t.PkBestSeq, t.PkCurrentSeq);
    t.bClstrSeq = std::max(t.bClstrSeq, t.CurrentClstrSeq);
    t.Best255Seq = std::max(t.Best255Seq, t.Current255Seq);

    t.Qat = t.Act;
    t.ActMinus2 = t.Act - 2;
    t.ActMinus1 = t.Act - 1;
    // Clicks per second, rounded; a train of one instant counts as spanning one tick.
    const int64_t span = std::max<int64_t>(1, int64_t{t.LastClk.Time} - t.Start);
    const int64_t num = int64_t{200'000} * (t.Nin - 1);
    t.PRF = static_cast<int32_t>(std::max<int64_t>(1, (2 * num + span) / (2 * span)));
    t.GdID.fill(0);
    t.Gd = 0;
    t.Bad = 0;
}

// Records only when the class is at least the best so far and the train has more than minN clicks.
// An equal class overwrites, so the latest of equally high states is kept.
void TakeBestStateSnapshot(TC2rec& t, int minN) {
    if (t.Qclass < t.HighestQclass || t.Act <= minN) return;
    t.HighestQact = t.Act;
    t.HighestQnin = t.Nin;
    t.HighestQclass = t.Qclass;
    t.HighestQPRF = t.PRF;
    t.HighestQmnPk = t.MnPk;
    t.HighestQtavF = t.tavF;
}

void TTrainGrading::StartFile(const TGradingEnv&) {
    memory_ = TSpeciesMemory{};
    why_.clear();
}

void TTrainGrading::AnalyseIntervalSequences(TFinderMinute& m, const TGradingEnv& env) {
    std::string error;
    if (!AnalyseMinuteIntervalSequences(m, env.ShortName, error) && env.session != nullptr)
        env.session->ErrorsMemo.Add(error);
}

void TTrainGrading::StartMinute(const TFinderMinute& m, const TGradingEnv&) {
    memory_.StartMinute(m.Index);
}

void TTrainGrading::ScoreQuality(TC2rec& t, const TFinderMinute& m, const TGradingEnv& env,
                                 bool allowWhy) {
    if (t.Nin < 4 && env.ui != nullptr)
        env.ui->ShowTimedMessage(10'000, "non-train in Q classification " + std::to_string(t.Nin));
    BeginQualityAssessment(t);
    const TQualityContext c = QualityContextOf(t, m);
    AddBadPoints(t, c);
    // Cleared on every scoring, so a listing shows only the reasons of the train just scored.
    why_.clear();
    const bool collectWhy = allowWhy && env.Params != nullptr && env.Params->LogFalseGds;
    AddGoodPoints(t, c, collectWhy ? &why_ : nullptr);
    // An ended train gets neither its class nor a snapshot here; MapQualityClass maps its class
    // and lists it.
    if (!t.Ended) {
        MapQualityClass(t, m, env);
        TakeBestStateSnapshot(t, env.Params->MinN);
    }
}

void TTrainGrading::MapQualityClass(TC2rec& t, const TFinderMinute& m, const TGradingEnv& env) {
    const TQualityContext c = QualityContextOf(t, m);
    MapQualityClassOf(t, c);
    // An ended train's final class is listed with the scores that made it.
    if (t.Ended && env.session != nullptr && env.Params != nullptr &&
        env.Params->ReportWhich == TReportWhich::rwQ &&
        ListingHasRoom(*env.session, env.ReportLines))
        AddListingLine(*env.session, env.ReportLines, kQualityListingHeader,
                       QualityListingLine(env.ShortName, t, m, c, why_));
}

void TTrainGrading::ClassifyMinute(TTrainTable& table, TFinderMinute& m, const TGradingEnv& env) {
    const TTrackingParams* p = env.Params;
    TSpeciesRowFn row;
    // The row callback is set only for the species listing in admin mode; otherwise it is passed
    // on empty.
    if (p != nullptr && p->ReportWhich == TReportWhich::rwSp && env.session != nullptr &&
        env.session->AdminMode) {
        row = [&](const TC2rec& t, int band, const TSpeciesMemory& mem, const TSpeciesRun& run) {
            AddListingLine(*env.session, env.ReportLines, kSpeciesListingHeader,
                           SpeciesListingRow(t, m, band, mem, run));
        };
    }
    ClassifySpeciesOfMinute(table, m, memory_, p != nullptr && p->ClassifyAllCetAsNN,
                            p != nullptr && p->NoReclass, row);
}

} // namespace zebo
