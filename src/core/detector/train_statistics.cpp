/*
 * Derives a train's end-of-train statistics from the minute-buffer records that its ClickPosn
 * entries point at, writing each result into fields of the TC2rec. ComputeTrainStatistics runs the
 * helpers in a fixed order: gaps, cluster-slope distribution, interval classes, modal frequencies,
 * the time 30 clicks take, then the interval trend. The good point for a steep slope is added
 * after the slope distribution, because it reads cSlopeTopQtr. IntervalBefore and ModalFrequency
 * are also used outside this file.
 */
#include "core/detector/train_statistics.h"
#include "core/datafiles/zb2_format.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zebo {

namespace {

// Act is clamped to 0..399 so every loop stays inside ClickPosn; an Act of 0 or below gives 0, and
// ComputeTrainStatistics then returns early.
int ClickCount(const TC2rec& t) {
    return std::clamp(t.Act, 0, kMaxTrainClicks);
}

int32_t ClickRecordPosn(const TC2rec& t, int c) {
    return RecordPosn(t.ClickPosn[static_cast<size_t>(c)]);
}

// A band of 0 or below accepts every record.
bool InBand(const TFinderMinute& m, int32_t posn, int band) {
    return band <= 0 || m.Rec(posn)[zb2::kBandN] == band;
}

// The largest step between neighbouring records from each click to the next.
void Gaps(TC2rec& t, const TFinderMinute& m, int n) {
    int64_t sum = 0;
    for (int c = 1; c < n; ++c) {
        const int32_t from = ClickRecordPosn(t, c);
        const int32_t to = ClickRecordPosn(t, c + 1);
        int32_t largest = 0;
        for (int32_t r = from; r < to; r += kZB2RecBytes)
            largest = std::max(largest, m.TimeAt(r + kZB2RecBytes) - m.TimeAt(r));
        sum += largest;
    }
    t.tSumOfGaps = static_cast<int32_t>(sum);
    const int64_t span = std::max<int64_t>(1, int64_t{t.LastClk.Time} - t.Start);
    // The gap sum in sixteenths of the train's span. For example, gaps of 3000 ticks over a
    // 12000-tick train give 16*3000/12000 = 4. The span is at least 1, so a one-click train does
    // not divide by zero.
    t.tGapsFraction = static_cast<int32_t>(16 * sum / span);
}

// Band-0 cluster slopes above 1: how many, the mode, and the value above which a
// quarter of the train's clicks lie.
void CslopeDistribution(TC2rec& t, const TFinderMinute& m, int n) {
    std::array<int32_t, 128> hist{};
    int32_t count = 0;
    for (int c = 1; c <= n; ++c) {
        const int v = m.Rec(ClickRecordPosn(t, c))[zb2::kBand0Block + zb2::kSlope];
        if (v <= 1) continue;
        ++count;
        // Slopes above 127 all fall into bin 127.
        ++hist[static_cast<size_t>(std::min(v, 127))];
    }
    t.cSlopeN = count;
    t.cSlopeTopQtr = 2;
    int32_t running = 0;
    // Counting down from 127, the first value whose running count exceeds Act/4+1 is taken. With
    // Act 20, 7 clicks at or above it are needed. If no value qualifies, the result stays 2.
    for (int v = 127; v >= 2; --v) {
        running += hist[static_cast<size_t>(v)];
        if (running > t.Act / 4 + 1) {
            t.cSlopeTopQtr = v;
            break;
        }
    }
    t.cSlopeModVal = 0;
    // The strict > keeps the lowest value when counts tie.
    for (int v = 2; v <= 127; ++v)
        if (hist[static_cast<size_t>(v)] > 0 &&
            (t.cSlopeModVal == 0 ||
             hist[static_cast<size_t>(v)] > hist[static_cast<size_t>(t.cSlopeModVal)]))
            t.cSlopeModVal = v;
}

// Intervals above 2000 ticks sorted into at most four classes of nearly equal value.
void IntervalClasses(TC2rec& t, const TFinderMinute& m, int n) {
    struct TClass {
        int32_t Value = 0;
        int32_t Count = 1;
    };
    std::array<TClass, 4> cls{};
    bool opened = false;
    for (int c = 2; c <= n; ++c) {
        const int32_t i = IntervalBefore(t, m, c);
        if (i <= 2'000) continue;
        if (!opened) {
            cls[0].Value = i;
            opened = true;
            continue;
        }
        bool joined = false;
        for (TClass& k : cls) {
            // The tolerance is i/2048, so an interval of 20480 joins a class within 10 ticks of
            // it.
            if (std::abs(k.Value - i) < i / 2048) {
                ++k.Count;
                joined = true;
                break;
            }
        }
        // An interval that matches no class replaces the class with the fewest counts, the lowest
        // index on a tie.
        if (!joined) {
            size_t least = 0;
            for (size_t q = 1; q < cls.size(); ++q)
                if (cls[q].Count < cls[least].Count) least = q;
            cls[least] = TClass{i, 1};
        }
    }
    t.ValMaxICI = 0;
    t.MaxNici = 0;
    t.Max2ici = 0;
    t.ICIseqTot = 0;
    if (!opened) return;
    size_t best = 0;
    for (size_t q = 1; q < cls.size(); ++q)
        if (cls[q].Count > cls[best].Count) best = q;
    int32_t second = 0;
    for (size_t q = 0; q < cls.size(); ++q) {
        t.ICIseqTot += cls[q].Count;
        if (q != best) second = std::max(second, cls[q].Count);
    }
    t.ValMaxICI = cls[best].Value;
    t.MaxNici = cls[best].Count;
    // The largest class count plus the next largest.
    t.Max2ici = t.MaxNici + second;
}

void ModalFrequencies(TC2rec& t, const TFinderMinute& m, int n) {
    std::array<int32_t, 130> all{};
    std::array<int32_t, 130> sent{};
    std::array<int32_t, 130> end{};
    const int32_t first = ClickRecordPosn(t, 1);
    const int32_t last = ClickRecordPosn(t, n);
    for (int32_t r = first; r <= last; r += kZB2RecBytes)
        if (InBand(m, r, t.BandN)) ++all[static_cast<size_t>(m.Rec(r)[zb2::kKHz] / 2)];
    for (int c = 1; c <= n; ++c) {
        const uint8_t* rec = m.Rec(ClickRecordPosn(t, c));
        ++sent[static_cast<size_t>(rec[zb2::kKHz] / 2)];
        ++end[static_cast<size_t>(rec[zb2::kEndFreq] / 2)];
    }
    // All and sent frequencies are searched from bin 6, end frequencies from bin 3.
    const TModalFrequency a = ModalFrequency(all.data(), 6);
    const TModalFrequency s = ModalFrequency(sent.data(), 6);
    const TModalFrequency e = ModalFrequency(end.data(), 3);
    t.allFmodeF = a.F;
    t.allFmodeN = a.N;
    t.sentFmodeF = s.F;
    t.sentFmodeN = s.N;
    t.endFmodeF = e.F;
    t.endFmodeN = e.N;
}

// Band records counted from a click outwards until 30 are passed; the span in units of
// 65,536 ticks. Short of 30, the span runs to the minute's edge (back into the previous
// minute, to its last click, before the train).
void TimeFor30Clicks(TC2rec& t, const TFinderMinute& m, int n) {
    constexpr int kUnitShift = 16;
    constexpr int32_t kMinuteUnits = 183;
    const int32_t first = ClickRecordPosn(t, 1);
    const int32_t last = ClickRecordPosn(t, n);
    const int32_t tFirst = m.TimeAt(first);
    const int32_t tLast = m.TimeAt(last);

    // This is used when fewer than 30 band records come before the train: the time since the
    // minute's start plus what the previous minute had left after its last click. 183 units are
    // about the 12,000,000-tick minute.
    int32_t before = (tFirst >> kUnitShift) + (kMinuteUnits - m.PrevLastClkHigh);
    int count = 0;
    for (int32_t r = first - kZB2RecBytes; r >= kZB2RecBytes; r -= kZB2RecBytes) {
        if (!InBand(m, r, t.BandN)) continue;
        if (++count == 30) {
            before = (tFirst - m.TimeAt(r)) >> kUnitShift;
            break;
        }
    }
    int32_t after = kMinuteUnits - (tLast >> kUnitShift);
    count = 0;
    for (int32_t r = last + kZB2RecBytes; r < m.BlockLen; r += kZB2RecBytes) {
        if (!InBand(m, r, t.BandN)) continue;
        if (++count == 30) {
            after = (m.TimeAt(r) - tLast) >> kUnitShift;
            break;
        }
    }
    // The wider of the two sides is kept.
    t.TimeFor30clx = std::max(before, after);
}

// Rounded to the nearest whole number, halves away from zero.
int64_t RoundDiv(int64_t num, int64_t den) {
    // Example: RoundDiv(-5, 2) gives (10+2)/4 = 3, so -3.
    const int64_t q = (2 * std::llabs(num) + den) / (2 * den);
    return num < 0 ? -q : q;
}

} // namespace

int32_t IntervalBefore(const TC2rec& t, const TFinderMinute& m, int c) {
    if (c < 2) return 0;
    const int32_t entry = t.ClickPosn[static_cast<size_t>(c)];
    int32_t i = m.TimeAt(RecordPosn(entry)) - m.TimeAt(ClickRecordPosn(t, c - 1));
    // A virtual entry spans two intervals.
    if (IsVirtualPosn(entry)) i /= 2;
    return i;
}

TModalFrequency ModalFrequency(const int32_t* bins, int fromBin) {
    int b = fromBin;
    for (int x = fromBin; x <= 100; ++x)
        if (bins[x] > bins[b]) b = x;
    TModalFrequency f;
    if (bins[b] == 0) return f;
    // This reads bins b-1 and b+1, so fromBin must be at least 1 and the array must hold bin 101.
    f.N = bins[b - 1] + bins[b] + bins[b + 1];
    f.F = 2 * b;
    // Example with b-1, b, b+1 holding 2, 10, 5: 5 > 4, so F = 2b+2. With 2, 10, 3 the first test
    // fails and 2 <= 6 gives 2b+1. With 2, 10, 0 the result is 2b.
    if (bins[b + 1] > 2 * bins[b - 1])
        f.F += 2;
    else if (bins[b - 1] <= 2 * bins[b + 1])
        f.F += 1;
    return f;
}

void ComputeIntervalTrend(TC2rec& t, const TFinderMinute& m) {
    const int n = ClickCount(t);
    const int64_t first = t.FirstInterval;
    const int64_t rise = int64_t{t.LastInterval} - first;
    // The rise in sixteenths of the first interval. A first interval of 1000 and a last of 1500
    // give 8.
    t.tICIrise = static_cast<int32_t>(16 * rise / std::max<int64_t>(1, first));
    const int64_t span = std::max<int64_t>(1, int64_t{t.LastClk.Time} - t.Start);
    int64_t sum = 0;
    for (int c = 2; c <= n; ++c) {
        const int64_t before = m.TimeAt(ClickRecordPosn(t, c - 1));
        // The expected interval is interpolated linearly from FirstInterval, by how far the
        // previous click lies into the train's span.
        const int64_t expected = first + RoundDiv((before - t.Start) * rise, span);
        sum += std::llabs(expected - IntervalBefore(t, m, c));
    }
    // The summed deviation is taken per 256 ticks of span.
    t.tICIavDev = static_cast<int32_t>(sum / std::max<int64_t>(1, span / 256));
    const int64_t meanInterval = span / std::max(1, t.Nin - 1);
    // The range in 256ths of the mean interval. A span of 10000 over Nin 11 gives a mean of 1000,
    // so a range of 500 gives 128.
    t.IntervalRange = static_cast<int32_t>(256 * (int64_t{t.MaxInterval} - t.MinInterval) /
                                           std::max<int64_t>(1, meanInterval));
}

void ComputeTrainStatistics(TC2rec& t, const TFinderMinute& m) {
    const int n = ClickCount(t);
    if (n < 1) return;
    Gaps(t, m, n);
    CslopeDistribution(t, m, n);
    IntervalClasses(t, m, n);
    ModalFrequencies(t, m, n);
    if (t.cSlopeTopQtr > 6) t.Gd += 1;
    TimeFor30Clicks(t, m, n);
    ComputeIntervalTrend(t, m);
}

} // namespace zebo
