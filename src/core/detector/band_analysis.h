#pragma once

#include "core/detector/band_choice.h"
#include "core/detector/band_types.h"
#include "core/detector/frequency_distribution.h"
#include "core/detector/sonar_rules.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zebo {

// One click handed to the band analysis: its ZB1 record and its time moved back to the
// click's start.
struct TMinuteClick {
    int32_t Time = 1;
    std::array<uint8_t, 10> Rec{};
};

struct TBandAnalysisSettings {
    int ForcedBandLowerLimit = 0;
    int ForcedBandUpperLimit = 0;
    int MaxNinBand = 2000;
    int MaxNinTimeSlice = 150;
    int StructureCode = 1;       // of the ZB1 file: 0 means the envelope is computed
    int FileClickLimit = 65'536; // the logger's minute click limit
    TSonarRules Rules;
};

// What carries over from minute to minute of one file.
struct TBandAnalysisFileValues {
    int MinuteIndex = 0;    // minutes analysed so far; the first minute is 1
    bool PrevSonar = false; // the previous minute's own band-0 sonar count was >= 1
    int PrevByte17 = 0;
    std::vector<int> SonarStarts; // index of the minute before each run of sonar minutes
    int64_t HighFreqClicks = 0;   // clicks at 120..145 kHz (header bytes 310..312)
    int64_t FreeClicks = 0;       // "Fr"
    int64_t SonarMinutes = 0;     // "Son"
};

// The band analysis of a minute: bands, clusters, click classes, and the ZB2 minute and click
// records. Buffers live from minute to minute so that a minute allocates nothing once the
// largest minute has been seen. Steps of a minute: the minute record basics; for 5 clicks or
// more the click set-up; for 11 or more the frequency distribution and the band choice; the
// analysis of every band of 5 clicks or more (activity, echoes and absorption, cluster starts,
// preceding intervals, pulse intervals, free clicks, clusters, limit); the click records; the
// minute record's sonar, noise, gap and cluster values.
class TBandAnalysis {
public:
    explicit TBandAnalysis(const TBandAnalysisSettings& settings);

    // `zb1Minute` is the minute's ZB1 minute record; `clicks` the clicks after the raw filters
    // in file order; `cutShort` that the minute's ZB1 block reached the logger's click limit.
    // `out` receives the minute record and, for 5 clicks or more, one record per click.
    void AnalyseMinute(const uint8_t* zb1Minute, const std::vector<TMinuteClick>& clicks,
                       bool cutShort, std::vector<uint8_t>& out);

    const TBandAnalysisFileValues& File() const { return file_; }
    // The last minute's working state, for inspection.
    const TBandTable& Table() const { return table_; }
    const std::vector<TClkRec2>& Clicks() const { return clk_; }
    const TFrequencyDistribution& Distribution() const { return dist_; }
    int BandCount() const { return choice_.Count; }

private:
    void SetUpClicks(const std::vector<TMinuteClick>& clicks);
    void AnalyseBand(int j, int32_t minuteEnd);
    int64_t WriteClicks(const std::vector<TMinuteClick>& clicks, std::vector<uint8_t>& out);
    void FinishMinuteRecord(int n, int64_t cycleMeasure, uint8_t* m);

    TBandAnalysisSettings settings_;
    TBandAnalysisFileValues file_;
    TBandTable table_{};
    TBandChoice choice_;
    TFrequencyDistribution dist_;
    std::vector<TClkRec2> clk_;
    std::array<std::vector<int>, kMaxBands + 1> bandIdx_;
};

// The ZB1 envelope byte as the ZB2 file holds it: copied, or for files of structure code 0
// made from bytes 8 and 9 (low 4 bits: slope code, high 4 bits: peak to byte 9).
int EnvelopeCode(int structureCode, int byte8, int byte9, int pmax);

} // namespace zebo
