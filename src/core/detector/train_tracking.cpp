// Trfdr, the per-click step: for each train (1) the bookkeeping of clicks seen, (2) a train of
// one click waiting for its second, (3) a longer train's windows, (4) a one-click train that
// has seen too many clicks, (5) triage; then duplicate trains are merged and the click may
// open a new train.

#include "core/detector/train_tracking.h"

#include "core/detector/train_features.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

TTrainTracker::TTrainTracker(TTrainTable& table, TFinderMinute& minute,
                             const TTrackingParams& params, TTrainGrader& grader,
                             const TGradingEnv& env)
    : table_(table), minute_(minute), params_(params), grader_(grader), env_(env),
      d_(64 - params.Max64thsICIdrop), r_(64 + params.Max64thsICIrise) {}

void TTrainTracker::StartPass(int band, int bandKHz, int pass) {
    band_ = band;
    bandKHz_ = bandKHz;
    pass_ = pass;
}

void TTrainTracker::EWeight(TC2rec& t, const tTDAClk& k) const {
    const int32_t l = t.LastClk.cPmax;
    const int w = k.cPmax > l ? 5 : (k.cPmax > l / 2 ? 3 : (k.cPmax > l / 4 ? 1 : 0));
    t.eTwn += w;
    if (k.cPmax > l / 2) t.ClxSinceLast += 1;
}

void TTrainTracker::PWeight(TC2rec& t, const tTDAClk& k) const {
    if (std::abs(k.avF - t.tavF) >= std::max(t.tFrange, 20)) return;
    const int32_t l = t.LastClk.cPmax;
    t.pTwn += k.cPmax > l ? 5 : (k.cPmax > l / 2 ? 3 : (k.cPmax > l / 4 ? 1 : 0));
}

void TTrainTracker::Trfdr(const tTDAClk& k) {
    ++clickSerial_;
    // Trains made while this click is offered (copies of one-click trains) have already
    // counted it; slots above the count at the start are new.
    const int last = table_.n;
    for (int i = 1; i <= last; ++i) {
        TC2rec& t = table_[i];
        if (t.Act < 1 || t.Ended || t.BornAtClick == clickSerial_) continue;
        if (k.Status > 4) t.ClxOtherTrn += 1;
        t.nAllClstrs += 1;
        t.nAllCLks += k.NinClstr;
        if (t.Nin == 1)
            OfferToOneClickTrain(i, k);
        else
            OfferToTrain(i, k);
        if (!Alive(i) || t.Ended || t.BornAtClick == clickSerial_) continue;
        if (t.Nin == 1 && t.eTwn > params_.FirstTwnLimit) RepositionOneClickTrain(i, k);
        if (Alive(i) && !t.Ended) Triage(i);
    }
    MergeDuplicates();
    NewTrn(k);
}

void TTrainTracker::OfferToOneClickTrain(int slot, const tTDAClk& k) {
    TC2rec& t = table_[slot];
    const bool ok = k.Status < 5 && k.cPmax > t.LastClk.cPmax / 2;
    if (k.Time < t.FirstEarly || !ok) {
        EWeight(t, k);
        return;
    }
    if (k.Time >= t.FirstLate) {
        Clear(slot);
        return;
    }
    // An early candidate may not be the true second click: a copy that waits on survives.
    if (t.FirstLate - k.Time > 10'000 && t.LastClk.cPmax > 0) {
        const int s = table_.NewSlot();
        if (!Alive(slot)) return; // the table was full and this train was purged
        TC2rec& copy = table_[s];
        CopyOneClickTrain(copy, t);
        copy.FirstEarly = k.Time + 100;
        copy.BornAtClick = clickSerial_;
        EWeight(copy, k);
    }
    TakeSecondClick(t, k);
}

void TTrainTracker::TakeSecondClick(TC2rec& t, const tTDAClk& k) {
    const tTDAClk first = t.LastClk;
    t.Interval = k.Time - first.Time;
    t.MinInterval = t.Interval;
    t.MaxInterval = t.Interval;
    t.FirstInterval = t.Interval;
    // Amplitude step from the first click; a step score of 0 counts as a perfect fit.
    int step = std::min(16, 32 * std::abs(k.Pmax - first.Pmax) / std::max(1, k.Pmax + first.Pmax));
    if (first.Pmax > 200) step = std::max(0, step - 8);
    if (step == 0) t.nOfSplFt = 1;
    t.Nin = 2;
    t.Act = 2;
    AddSecondClickFeatures(t, k, first, params_.MinN);
    t.ClickPosn[2] = k.ArrPosn;
    t.PreLastClk = first;
    t.LastClk = k;
    t.NsinceVirtual = -2;
    t.ClxSinceLast = 0;
    const int32_t thirdLate = t.ThirdLate;
    SetWindows(t);
    t.ThirdLate = thirdLate;
    t.FirstEarlyStart = t.FirstEarly + t.Interval / 8;
}

void TTrainTracker::OfferToTrain(int slot, const tTDAClk& k) {
    TC2rec& t = table_[slot];
    if ((t.MidEarly1 < k.Time && k.Time < t.MidLate1) ||
        (t.MidEarly2 < k.Time && k.Time < t.MidLate2)) {
        t.NnrHalf += 1;
        t.NrHalfSeq += 1;
    } else if (t.NrHalfSeq > 0) {
        t.WorstNrHalfSeq = std::max(t.WorstNrHalfSeq, t.NrHalfSeq);
        t.NrHalfSeq = 0;
    }
    if (k.Time < t.FirstEarly) {
        if (k.Time > t.FirstEarlyStart) EWeight(t, k);
    } else if (k.Time < std::max(t.FirstLate, t.ThirdLate)) {
        if (k.Status < 5) {
            PossIntoBest(slot, k, 0);
        } else {
            PWeight(t, k);
        }
    } else if (t.Act < params_.MinN) {
        Clear(slot);
    } else {
        EndTrain(slot);
        if (Alive(slot) && t.BestClk.Ncyc > 0) ICB(slot);
    }
}

// A one-click train that has counted many clicks between: the first time, its first window
// moves out to sixteen times the time since its click (the count carried into pTwn); the next
// time it is cleared. After sonar the allowance is four times larger.
void TTrainTracker::RepositionOneClickTrain(int slot, const tTDAClk& k) {
    TC2rec& t = table_[slot];
    const bool fewBetween = t.PriorSonarRisk == 0 ? t.pTwn < params_.FPL : t.pTwn < 4 * params_.FPL;
    if (!fewBetween) {
        Clear(slot);
        return;
    }
    t.Interval = 16 * (k.Time - t.Start);
    if (t.Interval > 200'000 || t.Interval <= 100) {
        Clear(slot);
        return;
    }
    t.FirstEarly = t.LastClk.Time + Scale64ths(t.Interval, d_);
    t.pTwn += t.eTwn;
    t.eTwn = 0;
}

TTriageAction TriageRule(const TC2rec& t, const TTrackingParams& params) {
    const int32_t act = t.Act;
    const TTriageAction drop = act < 12 ? TTriageAction::Clear : TTriageAction::End;
    if (act > 3 && 8 * t.Ico < std::min(8, std::max(0, 50 - t.MnPk) / 4) - 3 * act)
        return TTriageAction::Clear; // A
    if (act <= 4) return TTriageAction::Keep;
    if (16 * t.eTwn > act * params.TweenLimit) // B
        return t.Nin < 8 ? TTriageAction::Clear : TTriageAction::End;
    if (t.NnrHalf > act / 2) return drop; // C
    if (act > 6) {
        if (t.NofBests > 2 * act + 5) return drop; // D
        if (t.pTwn > 8 * act + 20) return drop;    // E
        if (t.eTwn > act / 4 + 3) return drop;     // F
        if (t.Ico < 2 * act - 10) return drop;     // G
    }
    if (act == 6 && t.PkDiffSum > 2 * t.tPkSum - 115) return TTriageAction::Clear; // H
    if (act == 20 && t.BestEnvSeq < 3) return TTriageAction::Clear;                // I
    return TTriageAction::Keep;
}

void TTrainTracker::Triage(int slot) {
    switch (TriageRule(table_[slot], params_)) {
    case TTriageAction::Keep:
        break;
    case TTriageAction::Clear:
        Clear(slot);
        break;
    case TTriageAction::End:
        EndTrain(slot);
        break;
    }
}

// Two trains of the band that have just committed the same click at the same interval are
// the same train found twice.
void TTrainTracker::MergeDuplicates() {
    for (int i = 1; i <= table_.n; ++i) {
        const TC2rec& ti = table_[i];
        if (ti.Act <= 16 || ti.Act % 4 != 0 || ti.BandN != band_) continue;
        for (int j = i + 1; j <= table_.n; ++j) {
            const TC2rec& tj = table_[j];
            if (tj.Act <= 4 || tj.BandN != band_ ||
                tj.PreLastClk.ArrPosn != ti.PreLastClk.ArrPosn || tj.Interval != ti.Interval)
                continue;
            Decon(i, j, true, 0);
            if (!Alive(i)) break;
        }
    }
}

void TTrainTracker::NewTrn(const tTDAClk& k) {
    if (k.Status >= 5 || k.PreICI <= 128) return; // taken already, or inside a burst
    const int s = table_.NewSlot();
    TC2rec& t = table_[s]; // blank
    t.BornAtClick = clickSerial_;
    t.Minute = static_cast<int32_t>(minute_.Index);
    t.Pass = pass_;
    t.BandN = band_;
    t.BandKHz = bandKHz_;
    t.Nin = 1;
    t.Act = 1;
    t.Start = k.Time;
    t.ClickPosn[1] = k.ArrPosn;
    t.LastClk = k;
    t.PreLastClk = k;
    t.PriorSonarRisk = minute_.bSonRisk[static_cast<size_t>(band_)];
    t.FirstEarly = k.Time + (t.PriorSonarRisk == 0 ? 133 : 5'000);
    t.FirstLate = k.Time + 200'000;
    AddFirstClickFeatures(t, k);
    if (t.LastClk.Time > kMinuteTickCount) Clear(s);
}

} // namespace zebo
