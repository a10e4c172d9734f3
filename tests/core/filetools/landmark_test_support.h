#pragma once

#include "support/fixture_builder.h"

#include <cstdint>
#include <vector>

namespace zebo::test {

// One train of a planned landmark run: its click rate and the interval between its clicks in
// ticks.
struct TTrainPlan {
    int Prf;
    int IciTicks;
};

// The start tick of each train: the first at 1,000,000, each next one 200,000 ticks after the
// previous train's last click (4 clicks a train).
inline std::vector<int64_t> TrainStarts(const std::vector<TTrainPlan>& plan) {
    std::vector<int64_t> starts;
    int64_t t = 1'000'000;
    for (const TTrainPlan& p : plan) {
        starts.push_back(t);
        t += 3 * int64_t{p.IciTicks} + 200'000;
    }
    return starts;
}

// A run closing from 100 ms to 35.7 ms: 7 trains accepted (the eighth still open when the
// minute ends), all Mod quality: 7 trains and 1 for the quality, score 8.
inline std::vector<TTrainPlan> ClosingRun() {
    return {{10, 20000}, {12, 16667}, {14, 14286}, {17, 11765},
            {20, 10000}, {24, 8333},  {28, 7143},  {30, 6667}};
}

// A ZB3 file of `minutes` minutes from `first`; minute index `runMinute` holds the trains of
// `plan`, numbered from 5, 4 clicks each, narrow band 130 kHz, Mod quality, NBHF. `oldMark`
// puts score 9 into minute index 3.
inline TFixtureFile LandmarkRunFile(int64_t first, int minutes, int runMinute,
                                    const std::vector<TTrainPlan>& plan, bool oldMark = false) {
    TFixtureFile f(ftZB3);
    f.FirstMinute(first);
    const std::vector<int64_t> starts = TrainStarts(plan);
    for (int m = 0; m < minutes; ++m) {
        TMinuteRec r;
        if (oldMark && m == 3) r.LandmarkScore = 9;
        f.Minute(r);
        if (m != runMinute) continue;
        for (size_t k = 0; k < plan.size(); ++k)
            for (int i = 0; i < 4; ++i) {
                TZB3Click c;
                c.Time = static_cast<uint32_t>(starts[k] + int64_t{i} * plan[k].IciTicks);
                c.tallModeF = 130;
                c.avPRF = static_cast<uint16_t>(plan[k].Prf);
                c.NinTrain = 20;
                c.MaxPk = 100;
                c.Qn = 2;
                c.RateGood = true;
                c.SpClass = 0; // NBHF
                c.TrainNumber = static_cast<uint8_t>(5 + k);
                c.Ncyc = 10;
                c.avF = 130;
                f.Click(c);
            }
    }
    return f.End();
}

} // namespace zebo::test
