// Candidate clicks of a train: the fit of a click, PossIntoBest (no candidate yet: take one,
// bridge a missed click or give up; with a candidate: compete, or commit once the window has
// passed), and InsertVirt.

#include "core/detector/train_tracking.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

tFitScore TTrainTracker::Fit(const TC2rec& t, const tTDAClk& k) const {
    const tTDAClk& p = t.PreLastClk;
    const tTDAClk& l = t.LastClk;
    tFitScore f;
    // TimFt is how far the last click sits from the midpoint of the click before it and k, per 256
    // of their span. With p at 0, k at 2000 and l at 1100, this gives 256 × 100 / 2000 = 12.
    const int64_t mid = (int64_t{p.Time} + k.Time) / 2;
    const int64_t span = std::max<int64_t>(1, int64_t{k.Time} - p.Time);
    f.TimFt = static_cast<int32_t>(256 * std::llabs(mid - l.Time) / span);
    // SPLft compares l's cPmax with the mean of its neighbours, in eighths of that mean, capped at
    // 32; a sum below 2 takes 1 as the mean. A mean of 40 with l at 60 gives 4.
    const int32_t m = p.cPmax + k.cPmax < 2 ? 1 : (p.cPmax + k.cPmax) / 2;
    f.SPLft = std::min(32, std::abs(m - l.cPmax) * 8 / m);
    return f;
}

void TTrainTracker::SetWindows(TC2rec& t) const {
    const int32_t l = t.LastClk.Time;
    const int32_t i = t.Interval;
    // The first-window edges come from the interval scaled through Scale64ths with d_ and r_.
    // Later windows repeat at whole intervals, and the mid windows span i/2 ± i/16 around each
    // half-way point (i 1600 gives 700..900 past l).
    t.FirstEarly = l + Scale64ths(i, d_);
    t.FirstLate = l + Scale64ths(i, r_);
    t.SecondEarly = t.FirstEarly + i;
    t.SecondLate = t.FirstLate + i;
    t.ThirdLate = t.SecondLate + i;
    t.MidEarly1 = l + i / 2 - i / 16;
    t.MidLate1 = l + i / 2 + i / 16;
    t.MidEarly2 = l + i + i / 2 - i / 16;
    t.MidLate2 = l + i + i / 2 + i / 16;
}

void TTrainTracker::ChooseCandidate(TC2rec& t, const tTDAClk& k, const tFitScore& fit) {
    t.BestClk = k;
    t.NofBests += 1;
    t.FitOfBest = fit;
    // The candidate's gap from the last click becomes the interval, and the second windows are
    // placed from the candidate's own time.
    t.Interval = k.Time - t.LastClk.Time;
    t.SecondEarly = k.Time + Scale64ths(t.Interval, d_);
    t.SecondLate = k.Time + Scale64ths(t.Interval, r_);
    t.ThirdLate = t.SecondLate + t.Interval;
}

void TTrainTracker::PossIntoBest(int slot, const tTDAClk& k, int depth) {
    // Each repeat follows a commit or a virtual click, which moves the windows on; a few
    // suffice, the limit only guards against input that would not move them.
    if (depth > 8) return;
    TC2rec& t = table_[slot];
    // Only a train flagged NB checks frequency; the flag is cleared once a candidate is taken.
    const bool freqOK = !t.NB || std::abs(k.avF - t.tavF) < params_.NBfDiffTolerance;
    const bool inFirst = t.FirstEarly <= k.Time && k.Time <= t.FirstLate;

    if (t.BestClk.Ncyc == 0) {
        if (inFirst && freqOK) {
            ChooseCandidate(t, k, Fit(t, k));
            t.NB = false;
            // A candidate more than 200000 after the last click ends the train at once.
            if (t.Interval > 200'000) EndTrain(slot);
            return;
        }
        if (k.Time >= t.FirstLate) {
            // Past the first window with nothing taken, a train with over 4 clicks, and over 4
            // since its last virtual click, bridges the gap when k falls by the second late edge
            // and within 100000. The shifted windows let k be tried again; otherwise short trains
            // are cleared and the rest ended.
            if (t.Nin > 4 && t.NsinceVirtual > 4 && k.Time <= t.SecondLate &&
                k.Time - t.LastClk.Time < 100'000) {
                InsertVirt(slot);
                if (k.Time < t.FirstEarly)
                    EWeight(t, k);
                else
                    PossIntoBest(slot, k, depth + 1);
            } else if (t.Nin < 5) {
                Clear(slot);
            } else {
                EndTrain(slot);
            }
            return;
        }
        if (k.Time < t.FirstEarlyStart) EWeight(t, k);
        return;
    }

    if (inFirst) {
        const tTDAClk& b = t.BestClk;
        const tFitScore fit = Fit(t, k);
        // A positive score favours k; the time fit counts eight times as much as the amplitude
        // fit. The bonuses favour a much louder k, or one with a fuller, steeper cluster than a
        // lone candidate.
        int score = 8 * (t.FitOfBest.TimFt - fit.TimFt) + (t.FitOfBest.SPLft - fit.SPLft);
        if (t.ClxSinceLast < 1) score -= 8;
        if (2 * b.cPmax < k.cPmax && freqOK && fit.TimFt < 3) score += 20;
        if (k.NinClstr > 4 && b.NinClstr < 2 && fit.TimFt < 23 && b.Cslope < k.Cslope) score += 30;
        if (score > 0) {
            PWeight(t, b); // the old candidate, before k takes its place
            ChooseCandidate(t, k, fit);
            // Taking k ends the train when the new interval is 132 or less, or over 200000.
            if (!(132 < t.Interval && t.Interval <= 200'000)) t.Ended = true;
        } else {
            PWeight(t, k);
        }
        return;
    }
    if (k.Time > t.FirstLate) {
        // A k beyond the window first commits the current candidate. If the train survives, k is
        // placed against the moved windows, possibly through another virtual click.
        if (!ICB(slot) || !Alive(slot) || t.Ended) return;
        if (k.Time < t.FirstEarly) {
            EWeight(t, k);
        } else if (k.Time <= t.FirstLate) {
            PossIntoBest(slot, k, depth + 1);
        } else if (t.Nin > 4 && t.NsinceVirtual > 3 && t.SecondEarly <= k.Time &&
                   k.Time <= t.SecondLate) {
            InsertVirt(slot);
            PossIntoBest(slot, k, depth + 1);
        }
        return;
    }
    PWeight(t, k);
}

void TTrainTracker::InsertVirt(int slot) {
    TC2rec& t = table_[slot];
    const int32_t i = t.Interval;
    t.LastVirtual = true;
    t.NsinceVirtual = 0;
    t.Nin += 1;
    t.BestClk = table_.Blank().BestClk;
    t.PreLastClk = t.LastClk;
    t.LastClk.Time += i;
    t.FirstEarly += i;
    t.FirstLate += i;
    t.SecondEarly += i;
    t.SecondLate += i;
    t.ThirdLate += i;
    // A virtual click adds to Nin but not to Act. FirstEarlyStart sits an eighth of an interval
    // after the moved early edge.
    t.FirstEarlyStart = t.FirstEarly + i / 8;
}

} // namespace zebo
