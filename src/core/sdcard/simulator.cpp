#include "simulator.h"

#include "click_conversion.h"

#include "../datafiles/header.h"
#include "../shell/logger_values.h"
#include "../shell/minute_time.h"

#include <algorithm>
#include <cstring>

namespace zebo {

namespace {

constexpr int64_t kTicks = kTicksPerMinute;

// Who is around the logger, minute by minute.
struct TSimScene {
    int porpoiseLeft = 0; // minutes of a porpoise encounter still to come
    int dolphinLeft = 0;
    int burstLeft = 0; // minutes of sediment noise still to come
    int burstRate = 0;
    int burstKHz = 0;
    int32_t burstIndex = -1;
    int angle = 70;
};

std::array<uint8_t, kCardHeaderSize> CardHeader(const TSimOptions& o, const TSimResult& r) {
    std::array<uint8_t, kCardHeaderSize> h{};
    TLoggerSettings s;
    s.Layout = SettingsLayout(o.Zebo);
    s.Gain = 9;
    s.Hysteresis = 2;
    s.SwitchNmin = kSimSwitchMin;
    s.SwitchNmax = kSimSwitchMax;
    s.FilterCode = 1;
    s.ClickLimitCode = kSimClickLimitCode;
    s.MinStartPeak = 12;
    s.MinMaxPeak = 14;
    s.MinAmplitude = 8;
    s.BandwidthAddOn = 3;
    s.FreqRangeStart = 30; // 166 kHz
    s.FreqRangeEnd = 250;  // 20 kHz
    EncodeLoggerSettings(s, h.data());
    TCardSummary summary;
    summary.OverallMinutes = r.Minutes;
    summary.LoggingMinutes = r.Minutes; // the simulated logger always lies within its range
    summary.LimitMinutes = r.LimitMinutes;
    summary.ProcessorMajor = 1;
    summary.ProcessorMinor = 10;
    summary.LogicMajor = 2;
    summary.LogicMinor = 3;
    summary.FirstMinute = o.StartMinute + 1;
    summary.LastMinute = o.StartMinute + r.Minutes;
    EncodeCardSummary(summary, h.data());
    std::memcpy(h.data() + 160, "2019", 4);
    THeader zebo;
    zebo.SetZeboNumber(o.Zebo);
    std::memcpy(h.data() + 164, zebo.Data() + 164, 4);
    const uint8_t ids[17] = {3, 2, 1, 4, 5, 6, 0, 7, 0, 100, 1, 0, 8, 0, 50, 0, 200};
    std::memcpy(h.data() + 168, ids, sizeof ids);
    return h;
}

// Temperature byte: a daily cycle, warmest in the afternoon.
uint8_t Temperature(int64_t minute) {
    const int64_t ofDay = ((minute % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    const int64_t fromWarmest = std::abs(ofDay - 15 * 60);
    return static_cast<uint8_t>(116 - std::min<int64_t>(fromWarmest, 720) * 12 / 720);
}

class TSimulation {
public:
    TSimulation(const TSimOptions& o, TSimResult& r, const TSimClickObserver& observer)
        : o_(o), r_(r), observer_(observer), rng_(o.Seed) {}

    TIoStatus Run(const std::string& folder) {
        if (TIoStatus s = card_.Open(folder, o_.FileBytes); !s.Ok()) return s;
        const int64_t limit = MinuteClickLimit(kSimClickLimitCode);
        for (int64_t i = 0; i < o_.Minutes && card_.Status().Ok(); ++i) {
            const int64_t zb1Minute = o_.StartMinute + 1 + i;
            MakeMinute(i);
            std::sort(clicks_.begin(), clicks_.end(), [](const TSimClick& a, const TSimClick& b) {
                return a.Tick != b.Tick ? a.Tick < b.Tick : a.Seq < b.Seq;
            });
            card_.Marker(static_cast<uint32_t>(i), Temperature(zb1Minute),
                         static_cast<uint8_t>(scene_.angle));
            const size_t logged = std::min<size_t>(clicks_.size(), static_cast<size_t>(limit));
            if (clicks_.size() > logged) ++r_.LimitMinutes;
            for (size_t k = 0; k < logged; ++k) Log(clicks_[k], i, zb1Minute);
            r_.Clicks += static_cast<int64_t>(logged);
        }
        r_.Minutes = o_.Minutes;
        std::array<uint8_t, kCardHeaderSize> header = CardHeader(o_, r_);
        const TIoStatus s = card_.Finish(header);
        r_.Files = card_.Files();
        for (const TSimTrainTruth& t : truth_)
            if (t.Clicks > 0) r_.Trains.push_back(t);
        std::stable_sort(r_.Trains.begin(), r_.Trains.end(), [](const auto& a, const auto& b) {
            return a.FirstMinute != b.FirstMinute ? a.FirstMinute < b.FirstMinute
                                                  : a.FirstTick < b.FirstTick;
        });
        return s;
    }

private:
    int32_t NewTruth(TSimKind kind) {
        truth_.push_back({});
        truth_.back().Kind = kind;
        return static_cast<int32_t>(truth_.size() - 1);
    }

    // Every click of minute i, in no particular order.
    void MakeMinute(int64_t i) {
        clicks_.clear();
        const int64_t from = i * kTicks;
        const int64_t to = from + kTicks;
        UpdateScene(i);
        if (scene_.porpoiseLeft > 0)
            for (int64_t n = rng_.Uniform(0, 3); n > 0; --n)
                active_.push_back(NewPorpoiseTrain(rng_, from + rng_.Uniform(0, kTicks - 1),
                                                   NewTruth(skPorpoise)));
        if (scene_.dolphinLeft > 0)
            for (int64_t n = rng_.Uniform(0, 4); n > 0; --n)
                active_.push_back(
                    NewDolphinTrain(rng_, from + rng_.Uniform(0, kTicks - 1), NewTruth(skDolphin)));
        for (TSimTrain& t : active_)
            while (!t.Done() && t.NextTick < to) {
                NextTrainClick(t, rng_, Add());
            }
        std::erase_if(active_, [](const TSimTrain& t) { return t.Done(); });
        if (scene_.burstLeft > 0)
            for (int64_t n = rng_.Uniform(scene_.burstRate / 2, scene_.burstRate * 3 / 2); n > 0;
                 --n) {
                TSimClick& c = Add();
                NoiseClick(rng_, from, kTicks, scene_.burstKHz, c);
                c.Train = scene_.burstIndex;
            }
        if (o_.NoiseRate > 0)
            for (int64_t n = rng_.Uniform(o_.NoiseRate / 2, o_.NoiseRate * 3 / 2); n > 0; --n)
                NoiseClick(rng_, from, kTicks, 0, Add());
    }

    void UpdateScene(int64_t i) {
        if (scene_.porpoiseLeft > 0)
            --scene_.porpoiseLeft;
        else if (rng_.Chance(1, 240))
            scene_.porpoiseLeft = static_cast<int>(rng_.Uniform(5, 45));
        if (scene_.dolphinLeft > 0)
            --scene_.dolphinLeft;
        else if (rng_.Chance(1, 900))
            scene_.dolphinLeft = static_cast<int>(rng_.Uniform(10, 60));
        const bool sonarActive = std::any_of(active_.begin(), active_.end(),
                                             [](const TSimTrain& t) { return t.Kind == skSonar; });
        if (!sonarActive && rng_.Chance(1, 720))
            active_.push_back(NewSonarTrain(rng_, i * kTicks + rng_.Uniform(0, kTicks - 1),
                                            static_cast<int>(rng_.Uniform(3, 20)),
                                            NewTruth(skSonar)));
        if (scene_.burstLeft > 0) {
            --scene_.burstLeft;
        } else if (rng_.Chance(1, 900)) {
            scene_.burstLeft = static_cast<int>(rng_.Uniform(2, 30));
            scene_.burstRate = static_cast<int>(rng_.Uniform(200, 1500));
            scene_.burstKHz = static_cast<int>(rng_.Uniform(50, 110));
            scene_.burstIndex = NewTruth(skNoiseBurst);
        }
        // The logger sways a little on its mooring.
        if (rng_.Chance(1, 8))
            scene_.angle = std::clamp(scene_.angle + static_cast<int>(rng_.Uniform(-1, 1)), 50, 90);
    }

    TSimClick& Add() {
        clicks_.emplace_back();
        clicks_.back().Seq = seq_++;
        return clicks_.back();
    }

    void Log(TSimClick& c, int64_t i, int64_t zb1Minute) {
        const int64_t tick = c.Tick - i * kTicks;
        c.Raw[0] = static_cast<uint8_t>(tick >> 16);
        c.Raw[1] = static_cast<uint8_t>(tick >> 8);
        c.Raw[2] = static_cast<uint8_t>(tick);
        card_.Click(c.Raw.data());
        if (c.Train < 0) {
            if (observer_) observer_(zb1Minute, c.Raw.data(), skSporadicNoise, -1);
            return;
        }
        TSimTrainTruth& t = truth_[static_cast<size_t>(c.Train)];
        if (observer_) observer_(zb1Minute, c.Raw.data(), t.Kind, c.Train);
        if (t.Clicks++ == 0) {
            t.FirstMinute = zb1Minute;
            t.FirstTick = tick;
        }
        t.LastMinute = zb1Minute;
        t.LastTick = tick;
    }

    const TSimOptions& o_;
    TSimResult& r_;
    const TSimClickObserver& observer_;
    TSimRandom rng_;
    TSimCardWriter card_;
    TSimScene scene_;
    std::vector<TSimTrain> active_;
    std::vector<TSimClick> clicks_;
    std::vector<TSimTrainTruth> truth_;
    uint32_t seq_ = 0;
};

} // namespace

TIoStatus SimulateCard(const std::string& folder, const TSimOptions& options, TSimResult& result,
                       const TSimClickObserver& observer) {
    result = TSimResult{};
    TSimulation sim(options, result, observer);
    return sim.Run(folder);
}

TIoStatus WriteTruthFile(const std::string& path, const std::vector<TSimTrainTruth>& trains) {
    std::string text = "Kind\tFirstMinute\tFirstTick\tLastMinute\tLastTick\tClicks\n";
    for (const TSimTrainTruth& t : trains)
        text += std::string(SimKindName(t.Kind)) + "\t" + std::to_string(t.FirstMinute) + "\t" +
                std::to_string(t.FirstTick) + "\t" + std::to_string(t.LastMinute) + "\t" +
                std::to_string(t.LastTick) + "\t" + std::to_string(t.Clicks) + "\n";
    TBinaryFile f;
    TIoStatus s = f.Open(path, TBinaryFile::TMode::CreateOrTruncate);
    if (s.Ok()) s = f.Write(text.data(), text.size());
    if (TIoStatus c = f.Close(); s.Ok()) s = c;
    return s;
}

} // namespace zebo
