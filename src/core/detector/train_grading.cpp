#include "train_grading.h"

#include "train_table.h"

#include <algorithm>

namespace zebo {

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

void TakeBestStateSnapshot(TC2rec& t, int minN) {
    if (t.Qclass < t.HighestQclass || t.Act <= minN) return;
    t.HighestQact = t.Act;
    t.HighestQnin = t.Nin;
    t.HighestQclass = t.Qclass;
    t.HighestQPRF = t.PRF;
    t.HighestQmnPk = t.MnPk;
    t.HighestQtavF = t.tavF;
}

void TTrainGrading::StartFile(const TGradingEnv&) {}

void TTrainGrading::AnalyseIntervalSequences(TFinderMinute&, const TGradingEnv&) {}

void TTrainGrading::StartMinute(const TFinderMinute&, const TGradingEnv&) {}

void TTrainGrading::ScoreQuality(TC2rec& t, const TFinderMinute& m, const TGradingEnv& env, bool) {
    BeginQualityAssessment(t);
    if (!t.Ended) {
        MapQualityClass(t, m, env);
        TakeBestStateSnapshot(t, env.Params->MinN);
    }
}

void TTrainGrading::MapQualityClass(TC2rec& t, const TFinderMinute&, const TGradingEnv&) {
    t.tempGd = t.Gd;
    t.tempBad = t.Bad;
    t.Qclass = 0;
}

void TTrainGrading::ClassifyMinute(TTrainTable&, TFinderMinute&, const TGradingEnv&) {}

} // namespace zebo
