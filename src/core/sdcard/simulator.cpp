#include "core/sdcard/simulator.h"

#include "core/sdcard/click_conversion.h"

#include "core/datafiles/header.h"
#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"
#include "core/shell/minute_time.h"

#include <algorithm>
#include <cstring>

namespace zebo {

namespace {

constexpr int64_t kTicks = kTicksPerMinute;

// Beyond these ranges no click of the kind reaches the logger's threshold even on the beam's
// axis: a porpoise of 205 dB at 700 m arrives at 121 dB re 1 µPa (57 dB spreading, 27 dB
// absorption at 130 kHz), the threshold of 14 units at 130 kHz being 118.5 dB; a dolphin of
// 215 dB at 1200 m at 119 dB (62 + 35 dB at 100 kHz) against 118.5 dB.
constexpr int64_t kPorpoiseReachMm = 700'000;
constexpr int64_t kDolphinReachMm = 1'200'000;

// Animals passing the logger: an encounter lasts until the last of them has gone out of reach.
struct TSimEncounter {
    std::vector<TSimAnimal> Animals;
    std::vector<int64_t> FreeTick; // each animal's next train starts after this
    int64_t EndTick = 0;
};

// The logger's tilt, swaying a little on its mooring.
struct TSimScene {
    int angle = 70;
};

// A spell of noise: sediment moved by the current, rain, or a boat's engine.
struct TSimEpisode {
    TSimNoise Source = snSediment;
    int Minutes = 1;
    int Left = 1;
    int Rate = 0; // clicks a minute (at its height, for rain and engines)
    int KHz = 0;  // the sediment's band
    int32_t Truth = -1;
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
    s.MinMaxPeak = kSimMinMaxPeak;
    s.MinAmplitude = kSimMinAmplitude;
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
        site_ = NewSimSite(rng_);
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
            EndMinuteTruth(zb1Minute);
        }
        r_.Minutes = o_.Minutes;
        std::array<uint8_t, kCardHeaderSize> header = CardHeader(o_, r_);
        const TIoStatus s = card_.Finish(header, o_.Preallocate, o_.CardFiles);
        r_.Files = card_.Files();
        ListTrains();
        return s;
    }

private:
    int32_t NewTruth(TSimKind kind) {
        truth_.push_back({});
        truth_.back().Kind = kind;
        minuteCount_.push_back(0);
        return static_cast<int32_t>(truth_.size() - 1);
    }

    // Every click of minute i, in no particular order.
    void MakeMinute(int64_t i) {
        clicks_.clear();
        const int64_t from = i * kTicks;
        const int64_t to = from + kTicks;
        // Echoes of clicks late in an earlier minute.
        const auto later = std::partition(pending_.begin(), pending_.end(),
                                          [to](const TSimClick& c) { return c.Tick < to; });
        clicks_.insert(clicks_.end(), pending_.begin(), later);
        pending_.erase(pending_.begin(), later);
        UpdateScene(i);
        StartTrains(porpoises_, from, kPorpoiseReachMm, 1, 3);
        StartTrains(dolphins_, from, kDolphinReachMm, 1, 3);
        for (TSimTrain& t : active_)
            while (!t.Done() && t.NextTick < to) {
                const int n = NextTrainClick(t, site_, rng_, heard_);
                for (int k = 0; k < n; ++k) Add(heard_[static_cast<size_t>(k)], to);
            }
        std::erase_if(active_, [](const TSimTrain& t) { return t.Done(); });
        for (const TSimEpisode& e : episodes_) {
            // Sediment noise comes and goes with the current; rain and a passing boat swell
            // to their height half way and fade.
            const int height = 1000 - std::abs(2000 * (e.Minutes - e.Left) / e.Minutes - 1000);
            const int64_t rate =
                e.Source == snSediment ? e.Rate : e.Rate * (200 + 8 * height / 10) / 1000;
            const int boost = e.Source == snEngine ? height / 10 : 0; // up to 10 dB
            for (int64_t n = rng_.Uniform(rate / 2, rate * 3 / 2); n > 0; --n) {
                TSimClick c;
                NoiseClick(rng_, e.Source, from, kTicks, e.KHz, boost, c);
                c.Train = e.Truth;
                Add(c, to);
            }
        }
        // Scattered noise: half of it snapping shrimp.
        if (o_.NoiseRate > 0)
            for (int64_t n = rng_.Uniform(o_.NoiseRate / 2, o_.NoiseRate * 3 / 2); n > 0; --n) {
                TSimClick c;
                NoiseClick(rng_, rng_.Chance(1, 2) ? snShrimp : snBroadband, from, kTicks, 0, 0, c);
                Add(c, to);
            }
    }

    // Each animal in reach starts a few trains in the minute, one after another.
    void StartTrains(TSimEncounter& e, int64_t from, int64_t reachMm, int lo, int hi) {
        if (e.EndTick <= from) return;
        for (size_t a = 0; a < e.Animals.size(); ++a) {
            TSimAnimal& animal = e.Animals[a];
            if (animal.Track.RangeMm(from) > reachMm) continue;
            starts_.clear();
            for (int64_t n = rng_.Uniform(lo, hi); n > 0; --n)
                starts_.push_back(from + rng_.Uniform(0, kTicks - 1));
            std::sort(starts_.begin(), starts_.end());
            for (const int64_t start : starts_) {
                if (start < e.FreeTick[a]) continue;
                const int32_t index = NewTruth(animal.Kind);
                active_.push_back(animal.Kind == skPorpoise
                                      ? NewPorpoiseTrain(rng_, animal, start, index)
                                      : NewDolphinTrain(rng_, animal, start, index));
                // A pause of a second or more before its next train.
                e.FreeTick[a] = start + TrainSpanTicks(active_.back()) + 200'000;
            }
        }
    }

    static int64_t TrainSpanTicks(const TSimTrain& t) {
        return static_cast<int64_t>(t.Count) * (t.IciStart + t.IciEnd) / 2;
    }

    void StartPorpoises(int64_t from) {
        // Porpoises mostly pass alone or in twos and threes.
        porpoises_ = {};
        for (int64_t n = rng_.Uniform(1, 3); n > 0; --n) {
            TSimAnimal a = NewPorpoise(rng_, 0, site_);
            a.Track.NearTick =
                from + a.Track.TicksTo(kPorpoiseReachMm) + rng_.Uniform(0, 2 * kTicks);
            porpoises_.EndTick =
                std::max(porpoises_.EndTick, a.Track.NearTick + a.Track.TicksTo(kPorpoiseReachMm));
            porpoises_.Animals.push_back(a);
        }
        porpoises_.FreeTick.assign(porpoises_.Animals.size(), 0);
    }

    void StartDolphins(int64_t from) {
        dolphins_ = {};
        TSimTrack group = NewDolphinGroupTrack(rng_, 0, site_);
        group.NearTick = from + group.TicksTo(kDolphinReachMm);
        for (int64_t n = rng_.Uniform(2, 8); n > 0; --n) {
            const TSimAnimal a = NewDolphin(rng_, group, site_);
            dolphins_.EndTick =
                std::max(dolphins_.EndTick, a.Track.NearTick + a.Track.TicksTo(kDolphinReachMm));
            dolphins_.Animals.push_back(a);
        }
        dolphins_.FreeTick.assign(dolphins_.Animals.size(), 0);
    }

    void StartEpisode(TSimNoise source, int minutes, int rate, int kHz) {
        TSimEpisode e;
        e.Source = source;
        e.Minutes = e.Left = std::max(minutes, 1);
        e.Rate = rate;
        e.KHz = kHz;
        e.Truth = NewTruth(skNoiseBurst);
        episodes_.push_back(e);
    }

    bool Episode(TSimNoise source) const {
        return std::any_of(episodes_.begin(), episodes_.end(),
                           [source](const TSimEpisode& e) { return e.Source == source; });
    }

    void UpdateScene(int64_t i) {
        const int64_t from = i * kTicks;
        if (porpoises_.EndTick <= from && rng_.Chance(1, 240)) StartPorpoises(from);
        if (dolphins_.EndTick <= from && rng_.Chance(1, 600)) StartDolphins(from);
        for (TSimEpisode& e : episodes_) --e.Left;
        std::erase_if(episodes_, [](const TSimEpisode& e) { return e.Left <= 0; });
        const bool sonarActive = std::any_of(active_.begin(), active_.end(),
                                             [](const TSimTrain& t) { return t.Kind == skSonar; });
        if (!sonarActive && rng_.Chance(1, 720)) {
            const int minutes = static_cast<int>(rng_.Uniform(3, 20));
            active_.push_back(NewSonarTrain(rng_, from + rng_.Uniform(0, kTicks - 1), minutes,
                                            NewTruth(skSonar)));
            // Most boats with a sonar are heard by their engines too.
            if (rng_.Chance(2, 3))
                StartEpisode(snEngine, minutes, static_cast<int>(rng_.Uniform(50, 1000)), 0);
        }
        // One draw an argument at most, the last argument's first: the order in which a call's
        // arguments are worked out is the compiler's, and one seed makes one card everywhere.
        if (!Episode(snSediment) && rng_.Chance(1, 900)) {
            const int kHz = static_cast<int>(rng_.Uniform(50, 110));
            const int rate = static_cast<int>(rng_.Uniform(200, 1500));
            StartEpisode(snSediment, static_cast<int>(rng_.Uniform(2, 30)), rate, kHz);
        }
        if (!Episode(snRain) && rng_.Chance(1, 2500)) {
            const int rate = static_cast<int>(rng_.Uniform(100, 1200));
            StartEpisode(snRain, static_cast<int>(rng_.Uniform(10, 120)), rate, 0);
        }
        if (!Episode(snEngine) && rng_.Chance(1, 1500)) {
            const int rate = static_cast<int>(rng_.Uniform(50, 1000));
            StartEpisode(snEngine, static_cast<int>(rng_.Uniform(3, 15)), rate, 0);
        }
        // The logger sways a little on its mooring.
        if (rng_.Chance(1, 8))
            scene_.angle = std::clamp(scene_.angle + static_cast<int>(rng_.Uniform(-1, 1)), 50, 90);
    }

    // A click for minute `to`'s list, or for a later minute's.
    void Add(const TSimClick& c, int64_t to) {
        std::vector<TSimClick>& list = c.Tick < to ? clicks_ : pending_;
        list.push_back(c);
        list.back().Seq = seq_++;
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
        const auto index = static_cast<size_t>(c.Train);
        TSimTrainTruth& t = truth_[index];
        if (observer_) observer_(zb1Minute, c.Raw.data(), t.Kind, c.Train);
        if (t.Clicks++ == 0) {
            t.FirstMinute = zb1Minute;
            t.FirstTick = tick;
        }
        t.LastMinute = zb1Minute;
        t.LastTick = tick;
        if (minuteCount_[index]++ == 0) touched_.push_back(c.Train);
    }

    void EndMinuteTruth(int64_t zb1Minute) {
        for (const int32_t train : touched_) {
            const auto index = static_cast<size_t>(train);
            r_.MinuteTrains.push_back({zb1Minute, train, truth_[index].Kind, minuteCount_[index]});
            minuteCount_[index] = 0;
        }
        touched_.clear();
    }

    // The trains that reached the card, in order of their first click, and the minute lines
    // numbered by that order.
    void ListTrains() {
        std::vector<int32_t> order;
        for (size_t i = 0; i < truth_.size(); ++i)
            if (truth_[i].Clicks > 0) order.push_back(static_cast<int32_t>(i));
        std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
            const TSimTrainTruth& x = truth_[static_cast<size_t>(a)];
            const TSimTrainTruth& y = truth_[static_cast<size_t>(b)];
            return x.FirstMinute != y.FirstMinute ? x.FirstMinute < y.FirstMinute
                                                  : x.FirstTick < y.FirstTick;
        });
        std::vector<int32_t> place(truth_.size(), -1);
        for (size_t k = 0; k < order.size(); ++k) {
            place[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);
            r_.Trains.push_back(truth_[static_cast<size_t>(order[k])]);
        }
        for (TSimMinuteTruth& m : r_.MinuteTrains) m.Train = place[static_cast<size_t>(m.Train)];
        std::sort(r_.MinuteTrains.begin(), r_.MinuteTrains.end(), [](const auto& a, const auto& b) {
            return a.Minute != b.Minute ? a.Minute < b.Minute : a.Train < b.Train;
        });
    }

    const TSimOptions& o_;
    TSimResult& r_;
    const TSimClickObserver& observer_;
    TSimRandom rng_;
    TSimCardWriter card_;
    TSimSite site_;
    TSimScene scene_;
    TSimEncounter porpoises_;
    TSimEncounter dolphins_;
    std::vector<TSimEpisode> episodes_;
    std::vector<TSimTrain> active_;
    std::vector<TSimClick> clicks_;
    std::vector<TSimClick> pending_; // echoes that fall into a later minute
    std::array<TSimClick, 2> heard_{};
    std::vector<int64_t> starts_;
    std::vector<TSimTrainTruth> truth_;
    std::vector<int64_t> minuteCount_; // logged clicks of each train in the current minute
    std::vector<int32_t> touched_;     // the trains with clicks in the current minute
    uint32_t seq_ = 0;
};

} // namespace

TIoStatus SimulateCard(const std::string& folder, const TSimOptions& options, TSimResult& result,
                       const TSimClickObserver& observer) {
    result = TSimResult{};
    TSimulation sim(options, result, observer);
    return sim.Run(folder);
}

namespace {

// Written under a temporary name and renamed when complete, so that a file of this name is
// always whole.
TIoStatus WriteTextFile(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    TBinaryFile f;
    TIoStatus s = f.Open(temp, TBinaryFile::TMode::CreateOrTruncate);
    if (s.Ok()) s = f.Write(text.data(), text.size());
    if (TIoStatus c = f.Close(); s.Ok()) s = c;
    if (s.Ok()) s = RenameFile(temp, path);
    if (!s.Ok()) DeleteFile(temp);
    return s;
}

} // namespace

TIoStatus WriteTruthFile(const std::string& path, const std::vector<TSimTrainTruth>& trains) {
    std::string text = "Kind\tFirstMinute\tFirstTick\tLastMinute\tLastTick\tClicks\n";
    for (const TSimTrainTruth& t : trains)
        text += std::string(SimKindName(t.Kind)) + "\t" + std::to_string(t.FirstMinute) + "\t" +
                std::to_string(t.FirstTick) + "\t" + std::to_string(t.LastMinute) + "\t" +
                std::to_string(t.LastTick) + "\t" + std::to_string(t.Clicks) + "\n";
    return WriteTextFile(path, text);
}

TIoStatus WriteMinuteTruthFile(const std::string& path, const std::vector<TSimMinuteTruth>& rows) {
    std::string text = "Minute\tTrain\tKind\tClicks\n";
    for (const TSimMinuteTruth& m : rows)
        text += std::to_string(m.Minute) + "\t" + std::to_string(m.Train) + "\t" +
                SimKindName(m.Kind) + "\t" + std::to_string(m.Clicks) + "\n";
    return WriteTextFile(path, text);
}

} // namespace zebo
