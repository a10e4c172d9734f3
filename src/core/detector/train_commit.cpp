// ICB: commits a train's best candidate. Steps: (1) an ended train drops a candidate far off
// its frequencies; (2) a candidate too late ends the train; (3) the click joins (a virtual
// click before it marks its position); (4-8) the features, with L and P still the train's last
// two clicks; (9) the click becomes the last one, the windows move on and the train is
// assessed.

#include "core/detector/train_features.h"
#include "core/detector/train_tracking.h"

#include <algorithm>
#include <cstdlib>

namespace zebo {

namespace {

// How many doublings of d (at most 10) stay below the limit.
int DoublingsBelow(int64_t d, int64_t limit) {
    int count = 0;
    while (count < 10 && (d << 1) < limit) {
        d <<= 1;
        ++count;
    }
    return count;
}

} // namespace

void TTrainTracker::CommitFeatures(TC2rec& t, const tTDAClk& b) {
    const tTDAClk& l = t.LastClk;
    const tTDAClk& p = t.PreLastClk;
    const int32_t previous = l.Time - p.Time;

    // 4: clusters, frequencies, fits, interval direction.
    AddClusterFeatures(t, b, l);
    t.SumOfTimFts += t.FitOfBest.TimFt;
    if (t.FitOfBest.TimFt == 0) t.nOfTimFt += 1;
    if (t.FitOfBest.SPLft == 0) t.nOfSplFt += 1;
    t.PrevFitOfBest = t.FitOfBest;
    t.ICIUpCount += previous < t.Interval ? 1 : -1;

    // 5: regularity of the interval against the one before.
    const int64_t d = std::llabs(int64_t{t.Interval} - previous);
    const int count = DoublingsBelow(d, t.Interval / 4);
    if (count < 2) t.Ico -= 2 - count;
    if (count > 2) t.Ico += std::max(count - 2, 4);
    if (count > 7) t.NvgTimeFts += 1;
    if (count > 9 && t.Interval > 7'000) t.NxtremeTimeFts += 1;
    if (t.Nin == 3) {
        t.ICIrising = previous < t.Interval;
    } else if (t.Nin > 3) {
        if (t.Interval < previous) {
            t.ICIdownSeq += 1;
            if (t.ICIupSeq > 0) {
                t.ICIriseBestSeq = std::max(t.ICIriseBestSeq, t.ICIupSeq);
                t.ICIupSeq = 0;
            }
            t.ICIrising = false;
        } else {
            t.ICIupSeq += 1;
            if (t.ICIdownSeq > 0) {
                t.ICIfallBestSeq = std::max(t.ICIfallBestSeq, t.ICIdownSeq);
                t.ICIdownSeq = 0;
            }
            t.ICIrising = true;
        }
    }

    AddAmplitudeFeatures(t, b, l);      // 6
    SetDropLastClk(t, b, params_.MinN); // 7
    AddSpectrumFeatures(t, b, l);       // 8
}

bool TTrainTracker::ICB(int slot) {
    TC2rec& t = table_[slot];
    if (t.Act < 1) return false;
    tTDAClk b = t.BestClk;

    // 1
    if (t.Ended) {
        const int32_t quarter = (t.tFmax - t.tFmin) / 4;
        if (b.avF <= t.tFmin - quarter || b.avF >= t.tFmax + quarter) {
            t.BestClk = table_.Blank().BestClk;
            return true;
        }
    }
    // 2
    if (b.Time - t.LastClk.Time > 200'000) {
        EndTrain(slot);
        return true;
    }
    // 3
    t.Nin += 1;
    t.Act += 1;
    t.NsinceVirtual += 1;
    t.Nchildren = 0;
    if (t.Act < 400) {
        if (t.LastVirtual) {
            b.ArrPosn += 1;
            t.LastVirtual = false;
        }
        t.ClickPosn[static_cast<size_t>(t.Act)] = b.ArrPosn;
    } else {
        t.Nin -= 1;
        t.Act -= 1;
    }
    // 4..8
    CommitFeatures(t, b);
    // 9
    t.PreLastClk = t.LastClk;
    t.LastClk = b;
    t.BestClk = table_.Blank().BestClk;
    t.ClxSinceLast = 0;
    t.Interval = t.LastClk.Time - t.PreLastClk.Time;
    t.MinInterval = std::min(t.MinInterval, t.Interval);
    t.MaxInterval = std::max(t.MaxInterval, t.Interval);
    if (!t.Ended) {
        SetWindows(t);
        if (t.Act >= params_.MinN) grader_.ScoreQuality(t, minute_, env_, false);
    }
    return true;
}

} // namespace zebo
