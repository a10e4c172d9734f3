#pragma once

#include "core/detector/zb3_records.h"

#include "core/datafiles/header.h"

#include <array>
#include <cstdint>
#include <map>

namespace zebo {

// One written train as the file statistics see it.
struct TZB3TrainTally {
    int SpClass = kSpUnClassed;
    int Qclass = 0;
    int Act = 0;
    int WUTriskN = 0;
    int sentFmodeF = 0;
    bool SedNoiseMinute = false;
};

// The ZB3 header statistics (bytes 313, 323..339, 343), gathered minute by minute and train by
// train while the train finder writes the file, and written into the header when it closes.
// Every ratio with nothing to divide by is 0.
class TZB3Statistics {
public:
    // Minutes with at least one click count; the others are left out of every statistic.
    void AddMinute(int64_t minuteNumber, int clicks, int degC, int angle, bool sedNoise,
                   int sonarEvidence);
    void AddTrain(const TZB3TrainTally& t);
    // A click of a Mod/Hi spNBHF train, for the file's modal NBHF frequency.
    void AddNBHFClick(int avF);
    // A click of a Mod (2) or Hi (3) spNN train without WUTS risk lowered by one Q class after
    // its train was added; a Hi train that became Mod leaves the Hi train count.
    void LowerNNClick(int fromQclass, bool sedNoiseMinute);
    void LowerHiNNTrain();

    void WriteInto(THeader& h) const;

    int64_t MinutesWithClicks() const { return minutes_; }
    int64_t M() const { return minutes_ < 1 ? 1 : minutes_; }
    int64_t CetClicks(int sp) const { return cetSum_[static_cast<size_t>(sp == kSpNN)]; }
    int64_t CetSedNoiseClicks() const { return sedCet_; }
    double MeanAngle() const { return static_cast<double>(angleSum_) / static_cast<double>(M()); }
    double MeanDayTempRange() const;
    int64_t SedNoiseMinutes() const { return sedMinutes_; }
    int64_t SonarMinutes() const { return sonarMinutes_; }
    int64_t NoisyMinutes() const { return noisyMinutes_; }
    int64_t QuietMinutes() const { return quietMinutes_; }
    int ModalNBHFkHz() const;

private:
    int64_t DayRangeSum() const;

    int64_t minutes_ = 0;
    int64_t angleSum_ = 0;
    std::map<int64_t, std::pair<int, int>> dayTemp_; // day -> lowest, highest byte 3
    int64_t sedMinutes_ = 0;
    int64_t sonarMinutes_ = 0;
    int64_t noisyMinutes_ = 0;
    int64_t quietMinutes_ = 0;
    std::array<int64_t, 2> cetSum_{}; // Mod/Hi without WUTS risk: NBHF, NN
    std::array<int64_t, 2> wutSum_{}; // Act x WUTriskN of Mod/Hi trains above 50 kHz
    std::array<int64_t, 2> hiTrains_{};
    int64_t sedCet_ = 0;
    std::array<int64_t, 64> nbhfKHz_{}; // 4-kHz bins
};

} // namespace zebo
