#pragma once

// Train tracking: every eligible click of a band's pass is offered to the open candidate
// trains (`Trfdr`), which take it as a candidate for their next click, commit the best
// candidate once its window has passed (`ICB`), bridge one missed click with a virtual click
// (`InsertVirt`), count the clicks between their clicks, and are dropped by the triage rules or
// closed by `EndTrain`. A click may also open a new train (`NewTrn`).

#include "core/detector/detector_params.h"
#include "core/detector/finder_minute.h"
#include "core/detector/train_grading.h"
#include "core/detector/train_record.h"
#include "core/detector/train_table.h"

#include <cstdint>

namespace zebo {

class TTrainTracker {
public:
    TTrainTracker(TTrainTable& table, TFinderMinute& minute, const TTrackingParams& params,
                  TTrainGrader& grader, const TGradingEnv& env);

    // The band and pass whose clicks are offered next.
    void StartPass(int band, int bandKHz, int pass);

    // Offers one click to every train of slots 1..n, then may open a new train with it.
    void Trfdr(const tTDAClk& k);

    // Closes a train: commits a pending candidate, leaves out a doubtful last click, computes
    // the train statistics and the final quality class; may clear the train.
    void EndTrain(int slot);

    // Resolves two trains that may share clicks: the weaker is cleared (true). With
    // `shared`, a common click is already known; a third slot above 0 is cleared instead.
    bool Decon(int i, int j, bool shared, int third);

    // The window limits' factors: D = 64 - the allowed fall, R = 64 + the allowed rise.
    int D() const { return d_; }
    int R() const { return r_; }

private:
    // Steps of Trfdr for one slot.
    void OfferToOneClickTrain(int slot, const tTDAClk& k);
    void TakeSecondClick(TC2rec& t, const tTDAClk& k);
    void OfferToTrain(int slot, const tTDAClk& k);
    void RepositionOneClickTrain(int slot, const tTDAClk& k);
    void Triage(int slot);
    void MergeDuplicates();
    void NewTrn(const tTDAClk& k);

    // Candidates and commits.
    tFitScore Fit(const TC2rec& t, const tTDAClk& k) const;
    void PossIntoBest(int slot, const tTDAClk& k, int depth);
    void ChooseCandidate(TC2rec& t, const tTDAClk& k, const tFitScore& fit);
    bool ICB(int slot);
    void CommitFeatures(TC2rec& t, const tTDAClk& b);
    void InsertVirt(int slot);
    void SetWindows(TC2rec& t) const;

    // Between-click weighting.
    void EWeight(TC2rec& t, const tTDAClk& k) const;
    void PWeight(TC2rec& t, const tTDAClk& k) const;

    void Clear(int slot) { table_.Clear(slot); }
    bool Alive(int slot) const { return table_[slot].Act > 0; }
    void FinalQuality(TC2rec& t);

    TTrainTable& table_;
    TFinderMinute& minute_;
    const TTrackingParams& params_;
    TTrainGrader& grader_;
    const TGradingEnv& env_;
    int d_ = 31;
    int r_ = 97;
    int band_ = 0;
    int bandKHz_ = 0;
    int pass_ = 0;
    int64_t clickSerial_ = 0;
};

// What the triage rules A..I (checked in that order, the first that applies decides) do with
// a train that is not ended: keep it, clear it, or end it.
enum class TTriageAction { Keep, Clear, End };
TTriageAction TriageRule(const TC2rec& t, const TTrackingParams& params);

// I x F / 64 for the window limits, with the product in 64 bits.
inline int32_t Scale64ths(int32_t interval, int factor) {
    return static_cast<int32_t>((static_cast<int64_t>(interval) * factor) >> 6);
}

} // namespace zebo
