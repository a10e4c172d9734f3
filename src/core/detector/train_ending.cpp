// EndTrain and Decon.
// EndTrain: (1) an ended train is left alone, a short one cleared; (2) a pending candidate is
// committed; (3) the last interval is checked against the one before; (4) a doubtful last
// click is left out; (5) the train statistics and the final quality class; (6) a train that
// grew worse returns to its best state; (7) a rejected train is cleared.
// Decon: two trains that overlap in time and share a click; the weaker one is cleared.

#include "core/detector/train_statistics.h"
#include "core/detector/train_tracking.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

void TTrainTracker::FinalQuality(TC2rec& t) {
    grader_.ScoreQuality(t, minute_, env_, true);
    grader_.MapQualityClass(t, minute_, env_);
}

void TTrainTracker::EndTrain(int slot) {
    TC2rec& t = table_[slot];
    const int minN = params_.MinN;
    if (t.Ended) return;
    if (t.Act < minN) {
        Clear(slot);
        return;
    }
    t.Ended = true;
    if (t.BestClk.Ncyc > 0 && t.BestClk.Time - t.LastClk.Time <= 200'000) ICB(slot);
    if (!Alive(slot)) return;
    t.CompareAt = 0;

    const bool lastIntervalChecked = !t.DropLastClk;
    if (lastIntervalChecked) {
        const int32_t a = t.Act;
        const int32_t la = t.ClickPosn[static_cast<size_t>(a)];
        const int32_t pa = t.ClickPosn[static_cast<size_t>(std::max(1, a - 1))];
        const int32_t ppa = t.ClickPosn[static_cast<size_t>(std::max(1, a - 2))];
        t.LastClk.Time = minute_.TimeAt(RecordPosn(la));
        t.PreLastClk.Time = minute_.TimeAt(RecordPosn(pa));
        t.LastInterval = t.LastClk.Time - t.PreLastClk.Time;
        if (IsVirtualPosn(la)) t.LastInterval /= 2;
        int32_t v = minute_.TimeAt(RecordPosn(pa)) - minute_.TimeAt(RecordPosn(ppa));
        if (IsVirtualPosn(pa)) v /= 2;
        if (std::abs(v - t.LastInterval) > v / 8) t.DropLastClk = true;
    }
    if (t.DropLastClk) {
        if (t.Act <= minN) {
            Clear(slot);
            return;
        }
        t.Act -= 1;
    }
    if (!lastIntervalChecked) {
        // The trend measures need the last interval; take it from the clicks the train keeps.
        t.LastInterval = IntervalBefore(t, minute_, t.Act);
    }

    ComputeTrainStatistics(t, minute_);
    FinalQuality(t);

    if (t.Qclass < t.HighestQclass && t.HighestQact > 8) {
        t.Qclass = t.HighestQclass;
        t.Act = t.HighestQact;
        t.Nin = t.HighestQnin;
        t.PRF = t.HighestQPRF;
        t.MnPk = t.HighestQmnPk;
        t.tavF = t.HighestQtavF;
    }
    if (t.Qclass < 0) Clear(slot);
}

namespace {

bool ShareAClick(const TC2rec& a, const TC2rec& b) {
    const int na = std::min(a.Act, kMaxTrainClicks);
    const int nb = std::min(b.Act, kMaxTrainClicks);
    int i = 1;
    int j = 1;
    while (i <= na && j <= nb) {
        const int32_t pa = RecordPosn(a.ClickPosn[static_cast<size_t>(i)]);
        const int32_t pb = RecordPosn(b.ClickPosn[static_cast<size_t>(j)]);
        if (pa == pb) return true;
        if (pa < pb)
            ++i;
        else
            ++j;
    }
    return false;
}

// x is below half of y.
bool BelowHalf(int64_t x, int64_t y) {
    return 2 * x < y;
}

// Which of two ended trains sharing a click loses: 0 for i, 1 for j.
int EndedLoser(const TC2rec& i, const TC2rec& j) {
    if (j.PriorSonarRisk < 1) {
        if (i.Qclass != j.Qclass) return i.Qclass < j.Qclass ? 0 : 1;
        const int64_t si = i.tPkSum;
        const int64_t sj = j.tPkSum;
        if (2 * si - si / 2 < sj) return 0;
        if (2 * sj - sj / 2 < si) return 1;
        const bool iFew = i.Act < 4 * i.NnrHalf;
        const bool jFew = j.Act < 4 * j.NnrHalf;
        const bool iMany = i.Act > 4 * i.NnrHalf;
        const bool jMany = j.Act > 4 * j.NnrHalf;
        if (iFew && jMany) return 0;
        if (jFew && iMany) return 1;
        if (i.Act < j.Act) return 0;
        return 1;
    }
    if (BelowHalf(i.NcycSum, j.NcycSum)) return 0;
    if (BelowHalf(j.NcycSum, i.NcycSum)) return 1;
    if (BelowHalf(i.PRF, j.PRF)) return 1;
    if (BelowHalf(j.PRF, i.PRF)) return 0;
    if (BelowHalf(i.Dur, j.Dur)) return 0;
    if (BelowHalf(j.Dur, i.Dur)) return 1;
    return 1;
}

} // namespace

bool TTrainTracker::Decon(int i, int j, bool shared, int third) {
    TC2rec& ti = table_[i];
    TC2rec& tj = table_[j];
    if (tj.LastClk.Time < ti.Start || ti.LastClk.Time < tj.Start) return false;
    if (!shared && !ShareAClick(ti, tj)) return false;
    if (third > 0) {
        Clear(third);
        return false;
    }
    int loser = 0;
    if (ti.Ended && tj.Ended) {
        for (TC2rec* t : {&ti, &tj})
            if (t->Qat < t->Act) FinalQuality(*t);
        ti.Dur = ti.LastClk.Time - ti.Start;
        tj.Dur = tj.LastClk.Time - tj.Start;
        loser = EndedLoser(ti, tj);
    } else {
        const int32_t di = ti.Act - 4 * ti.eTwn / std::max(1, ti.Act);
        const int32_t dj = tj.Act - 4 * tj.eTwn / std::max(1, tj.Act);
        loser = dj >= di ? 0 : 1;
    }
    Clear(loser == 0 ? i : j);
    return true;
}

} // namespace zebo
