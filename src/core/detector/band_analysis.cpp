/*
 * Turns one minute of ZB1 clicks into ZB2 records: a minute record followed by one 40-byte record
 * per click. AnalyseMinute drives the work. It fills the minute record's basics, converts the
 * clicks into the clk_ work records, and with enough clicks builds a frequency distribution and
 * splits the clicks into bands. It then runs the cluster passes on each band that has enough
 * clicks, writes the click records, and finishes the minute record with sonar and noise scores.
 * table_, choice_ and dist_ are rebuilt each minute, while file_ carries counters and the previous
 * minute's sonar state from one minute to the next.
 */
#include "core/detector/band_analysis.h"

#include "core/detector/cluster_starts.h"
#include "core/detector/clusters.h"
#include "core/detector/pulse_intervals.h"
#include "core/detector/zb2_records.h"

#include "core/datafiles/zb2_format.h"
#include "core/shell/logger_values.h"

#include <algorithm>
#include <cstring>

namespace zebo {

// A nonzero structure code keeps byte 8 as it is. Otherwise the low nibble grows with byte 9 over
// byte 8 around 7, and the high nibble is 2·pmax/byte9. For example, bytes 10 and 3 with pmax 12
// give low 7 − 10/5 = 5 and high 24/3 = 8, so the code is 5 | 128 = 133.
int EnvelopeCode(int structureCode, int byte8, int byte9, int pmax) {
    if (structureCode != 0) return byte8;
    const int a = byte8;
    const int b = byte9;
    const int low = a >= b ? std::max(0, 7 - a / (b + 2)) : std::min(15, b / (a + 2) + 7);
    const int high = std::min(15, 2 * pmax / std::max(1, b));
    return low | (high << 4);
}

TBandAnalysis::TBandAnalysis(const TBandAnalysisSettings& settings) : settings_(settings) {
    ResetBandTable(table_);
}

void TBandAnalysis::SetUpClicks(const std::vector<TMinuteClick>& clicks) {
    clk_.resize(clicks.size());
    for (size_t i = 0; i < clicks.size(); ++i) {
        const uint8_t* r = clicks[i].Rec.data();
        TClkRec2& c = clk_[i];
        c = TClkRec2{};
        // A click time of 0 or less is raised to 1, so every work record has a positive time.
        c.time = std::max<int32_t>(1, clicks[i].Time);
        c.nCyc = c.NcycMax = r[zb1::kNcyc];
        c.BW = r[zb1::kBW];
        c.avF = r[zb1::kKHz];
        c.endF = r[zb1::kEndFreq];
        c.Pmax = r[zb1::kMaxPk];
        // Cycles per amplitude, scaled by 32, with an amplitude of 0 treated as 1: 8 cycles at
        // peak 64 give 4.
        c.CycDivSPL = 32 * c.nCyc / std::max(1, c.Pmax);
        c.Envelope =
            EnvelopeCode(settings_.StructureCode, r[zb1::kEnvelope], r[zb1::kClass], c.Pmax);
        // Each cluster view starts with the click's own peak as its cluster maximum.
        for (TClusterView& v : c.Clstr) v.cPmax = c.Pmax;
    }
}

void TBandAnalysis::AnalyseBand(int j, int32_t minuteEnd) {
    std::vector<int>& idx = bandIdx_[static_cast<size_t>(j)];
    idx.clear();
    // Band 0 takes every click of the minute; any other band takes only the clicks assigned to it.
    for (size_t i = 0; i < clk_.size(); ++i)
        if (j == 0 || clk_[i].BandN == j) idx.push_back(static_cast<int>(i));
    // Band 0's passes write into the band-0 view of each click, and the other bands write into the
    // own-band view, so a click keeps both sets of results.
    const TBandContext b{
        clk_, idx, table_[static_cast<size_t>(j)], j, j == 0 ? kView0 : kOwnView, minuteEnd};
    MeasureBandActivity(b);
    MarkEchoesAndAbsorptions(b);
    FindClusterStarts(b);
    SetPrecedingIntervals(b);
    FindPulseIntervals(b, settings_.Rules);
    // The number of free clicks found in this band is added to the file-wide total.
    file_.FreeClicks += MarkFreeClicks(b);
    FormClusters(b);
    LimitClusterStarts(b, settings_.MaxNinBand, settings_.MaxNinTimeSlice);
}

// Writes the click records after the minute record; returns band 0's cycle measure: the
// largest cycles of each band-0 cluster, twice for a cluster whose first click is in no band.
int64_t TBandAnalysis::WriteClicks(const std::vector<TMinuteClick>& clicks,
                                   std::vector<uint8_t>& out) {
    int64_t cycles = 0;
    for (size_t i = 0; i < clk_.size(); ++i) {
        const TClkRec2& c = clk_[i];
        // Slot 0 of `out` is the minute record, so click i goes into slot i + 1.
        WriteZB2ClickRecord(c, clicks[i].Rec.data(), out.data() + (i + 1) * kZB2Bytes);
        const TClusterView& v = c.Clstr[kView0];
        // A clustered click whose band is 0 counts its cluster's largest cycle count twice, and
        // any other clustered click counts it once: a MaxNcyc of 10 adds 20 or 10.
        if (v.NinClstr >= 1) cycles += (c.BandN == 0 ? 2 : 1) * static_cast<int64_t>(v.MaxNcyc);
    }
    return cycles;
}

void TBandAnalysis::FinishMinuteRecord(int n, int64_t cycleMeasure, uint8_t* m) {
    std::array<int, 5> sonar{};
    int maxExcess = 0;
    int maxScore = 0;
    for (size_t j = 0; j < 5; ++j) {
        const TBandEntry& e = table_[j];
        // Each band's sonar score adds the long-click excess (up to 5), the narrow-peak ratio over
        // 16 (up to 5), and a pulse-interval term. Excess 2, ratio 40 and PIscore 6 give 2 + 2 + 3
        // = 7.
        int s = std::min(e.LongClickExcess, 5) + std::min(e.NarrowPeakRatio / 16, 5);
        if (e.PIscore >= 4)
            s += std::min(e.PIscore / 2, 5);
        else if (e.PIscore >= 1)
            s += 1;
        sonar[j] = s;
        maxExcess = std::max(maxExcess, e.LongClickExcess);
        maxScore = std::max(maxScore, e.PIscore);
    }
    // Band 0 gets up to 2 extra points when its clusters are long on average. A cycle measure of
    // 800 over 10 clusters gives 80, which is at least 71, so band 0 gains 2.
    const int64_t perCluster = cycleMeasure / std::max(1, table_[0].Nclstrs);
    if (perCluster >= 71)
        sonar[0] += 2;
    else if (perCluster >= 39)
        sonar[0] += 1;

    const int ownSonar0 = sonar[0];
    // After a minute with sonar in band 0, this minute's byte is kept at 1 or above.
    const int byte17 = std::min(255, file_.PrevSonar ? std::max(1, ownSonar0) : ownSonar0);
    m[zb2::kMinSonar0] = static_cast<uint8_t>(byte17);
    // Bands 1..4 are capped at 15 to fit their nibbles.
    m[zb2::kMinSonar12] = zb2::SonarPairByte(std::min(15, sonar[1]), std::min(15, sonar[2]));
    m[zb2::kMinSonar34] = zb2::SonarPairByte(std::min(15, sonar[3]), std::min(15, sonar[4]));
    // A sonar run is recorded when band 0 has sonar and the previous minute's byte 17 was 0.
    // MinuteIndex was already incremented, so MinuteIndex − 1 is the zero-based minute.
    if (ownSonar0 >= 1 && file_.PrevByte17 == 0) file_.SonarStarts.push_back(file_.MinuteIndex - 1);

    // Sediment transport noise: many clicks, steady in time and quiet, with no sonar in a band.
    if (n > 200 && m[zb2::kMinSonar12] == 0 && m[zb2::kMinSonar34] == 0 &&
        ((dist_.V < 16 && dist_.A < 25) || static_cast<int64_t>(dist_.V) * dist_.A < 300))
        m[zb2::kMinSedNoiseKHz] = static_cast<uint8_t>(std::clamp(dist_.P, 0, 255));

    for (size_t j = 0; j < 5; ++j) {
        m[zb2::kMinGapsBand + j] = static_cast<uint8_t>(std::clamp(table_[j].GapsBand, 0, 255));
        m[zb2::kMinNclstrs + j] = PackByte(table_[j].Nclstrs);
    }
    m[zb2::kMinNofBands] = static_cast<uint8_t>(choice_.Count);
    // A minute counts as a sonar minute when any band had a long-click excess or a pulse-interval
    // score, whether or not it raised byte 17.
    if (maxExcess + maxScore >= 1) ++file_.SonarMinutes;
    // Both values feed the next minute's byte 17 and its sonar-start test.
    file_.PrevSonar = ownSonar0 >= 1;
    file_.PrevByte17 = byte17;
}

void TBandAnalysis::AnalyseMinute(const uint8_t* zb1Minute, const std::vector<TMinuteClick>& clicks,
                                  bool cutShort, std::vector<uint8_t>& out) {
    // Incremented before anything else, so the first minute is index 1, even when it has too few
    // clicks to analyse.
    ++file_.MinuteIndex;
    const int n = static_cast<int>(clicks.size());
    // The buffer is zero-filled. Under 5 clicks it holds only the minute record and no click
    // records are written.
    out.assign(static_cast<size_t>(n >= 5 ? n + 1 : 1) * kZB2Bytes, 0);
    uint8_t* m = out.data();

    // Minute record basics.
    m[zb2::kMinDegC] = zb1Minute[zb1::kMinDegC];
    m[zb2::kMinAngleN] = zb1Minute[zb1::kMinAngleN];
    m[zb2::kMinNoise] = zb1Minute[zb1::kMinNoise];
    // Exactly the file's click limit is stored as 65,535; any other count is capped there.
    zb2::PutMinNClx(
        m, static_cast<uint32_t>(n == settings_.FileClickLimit ? 65'535 : std::min(n, 65'535)));
    m[zb2::kClass] = rcMinute;
    ResetBandTable(table_);
    choice_ = TBandChoice{};
    // A minute this sparse breaks any sonar run, so the next minute neither inherits a forced byte
    // 17 nor misses a sonar start.
    if (n < 5) {
        clk_.clear();
        file_.PrevSonar = false;
        file_.PrevByte17 = 0;
        return;
    }

    SetUpClicks(clicks);
    // Bands are chosen only from 11 clicks upwards. With 5 to 10 clicks the default choice_ sets
    // each click's band.
    if (n >= 11) {
        BuildFrequencyDistribution(clk_, dist_);
        file_.HighFreqClicks += dist_.HighFreqClicks;
        choice_ = ChooseBands(dist_, settings_.ForcedBandLowerLimit, settings_.ForcedBandUpperLimit,
                              table_);
    } else {
        dist_ = TFrequencyDistribution{};
    }
    int64_t ampSum = 0;
    for (TClkRec2& c : clk_) {
        c.BandN = choice_.BandOfKHz[static_cast<size_t>(c.avF & 255)];
        c.BandKhz = table_[static_cast<size_t>(c.BandN)].Centre;
        ampSum += c.Pmax;
    }
    table_[0].AmpSum = ampSum;
    // Mean peak amplitude is capped to a byte: a sum of 3,000 over 20 clicks gives 150.
    m[zb2::kMinMeanAmplitude] = static_cast<uint8_t>(std::min<int64_t>(255, ampSum / n));
    const int32_t lastTime = clk_.back().time;
    if (cutShort)
        m[zb2::kMinLastClkTime] = static_cast<uint8_t>(std::clamp(lastTime / 65'536, 1, 255));
    for (int i = 0; i <= choice_.Count; ++i)
        m[zb2::kMinBandKHz + i] = static_cast<uint8_t>(BandKHzByte(table_[static_cast<size_t>(i)]));

    // A minute cut short ends at its last click, so the band passes see no time after it.
    const int32_t minuteEnd = cutShort ? lastTime : kMinuteTicks;
    // A band with fewer than 5 clicks is not analysed, and its clicks keep their set-up values.
    for (int j = 0; j <= choice_.Count; ++j)
        if (table_[static_cast<size_t>(j)].Count >= 5) AnalyseBand(j, minuteEnd);

    // Click records are written only after every band has run, because each record carries both
    // band 0's and the own band's results.
    const int64_t cycleMeasure = WriteClicks(clicks, out);
    table_[0].CycleMeasure = cycleMeasure;
    // The sonar scores need band 0's cycle measure, so this step comes last.
    FinishMinuteRecord(n, cycleMeasure, m);
}

} // namespace zebo
