#include "core/display/count_column.h"

#include "core/display/screen_time.h"

#include "core/display/display_session.h"
#include "core/shell/logger_values.h"
#include "core/slots/record_reader.h"

#include <algorithm>

namespace zebo {

namespace {

// 65,536 ticks is the unit of a truncated minute's logged part: about 183 to the minute.
constexpr int kUnitsPerMinute = 183;

// The minute being read: whether it counts as a logging minute, and its noise-view sums until
// the minute is known to be whole or truncated.
struct TMinuteTally {
    bool Started = false;
    bool On = false;
    int64_t Clicks = 0; // every click of the minute
    double SqPascals = 0;
    int TruncatedAtUnit = 0; // > 0 once the minute reached the file's click limit
};

void CloseMinute(TMinuteTally& m, TColumnCounts& out) {
    if (!m.Started) return;
    if (m.On || m.Clicks > 0) ++out.LoggingMinutes;
    double clicks = static_cast<double>(m.Clicks);
    double sq = m.SqPascals;
    if (m.TruncatedAtUnit > 0) {
        const double whole = static_cast<double>(kUnitsPerMinute) / m.TruncatedAtUnit;
        clicks *= whole;
        sq *= whole;
    }
    out.EstimatedClicks += clicks;
    out.SqPascalSum += sq;
    m = TMinuteTally{};
}

void OpenMinute(const TFileRec& f, TMinuteTally& m, TColumnCounts& out) {
    m.Started = true;
    m.On = f.MinON;
    out.AngleSum += AngleToDegrees(f.AngleN);
    out.TempSum += f.DegC;
    ++out.SensorMinutes;
    out.MaxSedNoiseKHz = std::max(out.MaxSedNoiseKHz, f.SedNoiseKHz);
    for (size_t b = 0; b < out.MaxBandSonarRisk.size(); ++b)
        out.MaxBandSonarRisk[b] = std::max(out.MaxBandSonarRisk[b], f.BandSonarRisk[b]);
    if (f.SightingLogged) out.Sighting = true;
}

// The bin of a click, or -1 when the view does not count it.
int BinOf(const TDisplaySession& s, const TFileRec& f, TYaxisType yType, int64_t interval) {
    const tClk& k = f.NrClk;
    const bool zb3 = f.FileType == ftZB3;
    switch (yType) {
    case tyAvFreq:
        return k.avF;
    case tyNcyc:
        return std::min(k.Ncyc, 255);
    case tyBW:
        // The reader keeps BW within 22; the clamp keeps the bin inside the table whatever
        // a record holds.
        return std::min(k.BW + 5, 255);
    case tyMaxPk:
        return k.MaxPk;
    case tyEnvelope:
        return EnvelopeGroup(k.Envelope);
    case tyICIs:
    case tyPRFs:
        return IntervalGroup(interval);
    case tyNoise:
        return f.FileType == ftZB1 ? k.avF : -1;
    case tyQClass:
        return zb3 ? k.Qn : k.avF;
    case tySpClass:
        if (!zb3) return -1;
        if (!s.Filters.EncSpInUse) return k.SpClass;
        if (k.EncSpN == 0) return 0;
        for (int sp = 1; sp <= 6; ++sp)
            if (s.Filters.LocalSp[static_cast<size_t>(sp)].EncSpByte == k.EncSpN) return sp;
        return -1;
    }
    return -1;
}

} // namespace

int EnvelopeGroup(int envelope) {
    const int e = envelope & 15;
    return e <= 2 ? 1 : e <= 4 ? 2 : e <= 6 ? 3 : e <= 8 ? 4 : e <= 10 ? 5 : 6;
}

int IntervalGroup(int64_t ticks) {
    if (ticks <= 0 || ticks > 40'000) return 1;
    return ticks <= 400 ? 6 : ticks <= 2000 ? 5 : ticks <= 10'000 ? 4 : ticks <= 20'000 ? 3 : 2;
}

void CountColumn(TDisplaySession& s, UserInterface& ui, int slot, int64_t columnEnd,
                 TYaxisType yType, TColumnCounts& out) {
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    const bool noiseView = yType == tyNoise && f.FileType == ftZB1;
    const int64_t limit = f.FileMinutecountLimit;
    TMinuteTally minute;
    int64_t previousTick = -1;
    while (f.InPlay && !(f.NRtypeN == 254 && f.NrTime.Mn >= columnEnd)) {
        if (f.NRtypeN == 254) {
            CloseMinute(minute, out);
            OpenMinute(f, minute, out);
        } else if (f.NRtypeN <= 127 && f.NrClk.Ncyc >= 1) {
            const int64_t tick = TotalTicks(f.NrTime);
            const int bin = BinOf(s, f, yType, previousTick < 0 ? 0 : tick - previousTick);
            previousTick = tick;
            ++out.Delivered;
            ++minute.Clicks;
            if (bin >= 0) {
                ++out.N;
                ++out.Hist[static_cast<size_t>(bin)];
                if (noiseView) {
                    const double pa = f.NrClk.MaxPascals;
                    minute.SqPascals += pa * pa;
                    if (minute.Clicks == limit && minute.TruncatedAtUnit == 0)
                        minute.TruncatedAtUnit = std::max(1, f.NrTime.FiveMuSec / 65'536);
                }
            }
        }
        ReadNext(s, ui, slot);
    }
    CloseMinute(minute, out);
}

} // namespace zebo
