#include "upload_fixture.h"

#include "core/sdcard/card_header.h"
#include "core/sdcard/click_conversion.h"
#include "core/sdcard/simulator.h"
#include "core/shell/logger_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace zebo {
namespace {

struct TObserved {
    int64_t Minute;
    std::array<uint8_t, 10> Raw;
    TSimKind Kind;
    int32_t Train;
    int64_t AbsoluteTick() const {
        return Minute * kTicksPerMinute + ((Raw[0] << 16) | (Raw[1] << 8) | Raw[2]);
    }
};

TSimOptions Options(int64_t minutes, uint64_t seed) {
    TSimOptions o;
    o.StartMinute = test::TUploadFixture::StartMinute();
    o.Minutes = minutes;
    o.Seed = seed;
    return o;
}

std::vector<TObserved> Simulate(const std::string& folder, const TSimOptions& o, TSimResult& r) {
    std::vector<TObserved> seen;
    const TIoStatus s =
        SimulateCard(folder, o, r, [&](int64_t m, const uint8_t* raw, TSimKind k, int32_t t) {
            TObserved x{m, {}, k, t};
            std::copy_n(raw, 10, x.Raw.begin());
            seen.push_back(x);
        });
    EXPECT_TRUE(s.Ok()) << s.Text;
    return seen;
}

TEST(Simulator, TheSameSeedWritesTheSameBytes) {
    test::TTempDir a, b, c;
    TSimResult ra, rb, rc;
    TSimOptions o = Options(600, 42);
    o.FileBytes = 100'000;
    ASSERT_TRUE(SimulateCard(a.Path(), o, ra).Ok());
    ASSERT_TRUE(SimulateCard(b.Path(), o, rb).Ok());
    o.Seed = 43;
    ASSERT_TRUE(SimulateCard(c.Path(), o, rc).Ok());
    ASSERT_GT(ra.Files.size(), 1u);
    ASSERT_EQ(ra.Files.size(), rb.Files.size());
    for (size_t i = 0; i < ra.Files.size(); ++i)
        EXPECT_EQ(test::ReadBytes(ra.Files[i]), test::ReadBytes(rb.Files[i])) << i;
    EXPECT_NE(test::ReadBytes(ra.Files[0]), test::ReadBytes(rc.Files[0]));
    // A folder that holds a card already is not written over.
    TSimResult again;
    EXPECT_FALSE(SimulateCard(a.Path(), o, again).Ok());
}

TEST(Simulator, TheHeaderSummaryAgreesWithTheData) {
    test::TTempDir d;
    TSimOptions o = Options(120, 5);
    o.NoiseRate = 5000; // many minutes reach the limit of 4096 clicks
    TSimResult r;
    const std::vector<TObserved> seen = Simulate(d.Path(), o, r);
    std::map<int64_t, int> perMinute;
    for (const TObserved& x : seen) ++perMinute[x.Minute];
    int64_t full = 0;
    for (const auto& [m, n] : perMinute) {
        EXPECT_LE(n, 4096);
        full += n == 4096;
    }
    ASSERT_GT(r.LimitMinutes, 0);
    EXPECT_EQ(r.LimitMinutes, full);
    EXPECT_EQ(r.Clicks, static_cast<int64_t>(seen.size()));

    const std::vector<uint8_t> data0 = test::ReadBytes(r.Files[0]);
    int64_t total = 0;
    for (const std::string& f : r.Files) total += static_cast<int64_t>(test::ReadBytes(f).size());
    const TCardSummary s = DecodeCardSummary(data0.data());
    EXPECT_EQ(s.BlocksWritten, (512 + 6 * 120 + 10 * r.Clicks + 511) / 512);
    EXPECT_EQ(total, (s.BlocksWritten + 1) * 512); // then one blank block
    EXPECT_EQ(s.OverallMinutes, 120);
    EXPECT_EQ(s.LoggingMinutes, 120);
    EXPECT_EQ(s.LimitMinutes, r.LimitMinutes);
    EXPECT_EQ(s.FirstMinute, o.StartMinute + 1);
    EXPECT_EQ(s.LastMinute, o.StartMinute + 120);
    EXPECT_EQ(CardZeboNumber(data0.data()), 1234);
    THeader h;
    std::copy_n(data0.begin(), 512, h.Bytes.begin());
    const TLoggerSettings set = h.Settings(SettingsLayout(1234));
    EXPECT_EQ(set.SwitchNmin, kSimSwitchMin);
    EXPECT_EQ(set.SwitchNmax, kSimSwitchMax);
    EXPECT_EQ(set.StartDelay, 0);
    EXPECT_EQ(set.MinutesOff, 0);
    EXPECT_EQ(MinuteClickLimit(set.ClickLimitCode), 4096);
}

// The frequency of the clicks of each kind, ZB1 bytes as the upload makes them.
std::array<uint8_t, 10> Zb1(const TObserved& x, int generation) {
    std::array<uint8_t, 10> z{};
    ConvertRawClick(x.Raw.data(), -1, generation, z.data());
    return z;
}

int Median(std::vector<int> v) {
    if (v.empty()) return -1;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Uploads a simulated card spread over several DATA files into several ZB1 files and finds
// every simulated click, converted, at its minute and tick; once for a logger of each hardware
// generation, whose envelope byte the upload makes by its own rule.
TEST(Simulator, ASimulatedCardUploadsIntoTheClicksItWasMadeOf) {
    for (const int zebo : {300, 450, 1234}) {
        SCOPED_TRACE(zebo);
        test::TUploadFixture f;
        f.UI.SavePath = f.Dir.File("Site Zebo" + std::to_string(zebo) + " file01.ZB1");
        TSimOptions o = Options(2 * 1440, 11);
        o.Zebo = zebo;
        o.FileBytes = 300'000;
        TSimResult r;
        const std::string card = f.Dir.Path() + "/card";
        std::filesystem::create_directories(card);
        const std::vector<TObserved> seen = Simulate(card, o, r);
        ASSERT_GT(r.Files.size(), 2u);
        f.UI.OpenPath = r.Files[0];
        f.Options.SplitBytes = 400'000; // below the card's size, so the ZB1 file splits
        const TUploadResult up = ReadSDdataBtnClick(f.Page, f.Sess, f.UI, f.Options);
        ASSERT_GT(up.Files.size(), 1u);
        EXPECT_EQ(f.UI.Asked, std::vector<std::string>{"Zebo number = " + std::to_string(zebo) +
                                                       "         OK?"});

        // The ZB1 files in a row, each minute with its number.
        std::vector<std::pair<int64_t, std::array<uint8_t, 10>>> clicks;
        int64_t minutes = 0;
        for (const std::string& path : up.Files) {
            const test::TZB1Content z = test::ReadZB1(path);
            ASSERT_TRUE(z.EndMarker) << path;
            EXPECT_EQ(z.Header.FirstLoggedMin(), o.StartMinute + 1 + minutes) << path;
            for (size_t m = 0; m < z.Minutes.size(); ++m) {
                const auto& rec = z.Minutes[m][0];
                EXPECT_GE(rec[4], kSimSwitchMin);
                EXPECT_LE(rec[4], kSimSwitchMax);
                for (size_t k = 1; k < z.Minutes[m].size(); ++k)
                    clicks.emplace_back(z.Header.FirstLoggedMin() + static_cast<int64_t>(m),
                                        z.Minutes[m][k]);
            }
            minutes += static_cast<int64_t>(z.Minutes.size());
        }
        EXPECT_EQ(minutes, o.Minutes);
        ASSERT_EQ(clicks.size(), seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            const std::array<uint8_t, 10> expected = Zb1(seen[i], HardwareGeneration(zebo));
            auto got = clicks[i].second;
            EXPECT_EQ(clicks[i].first, seen[i].Minute) << i;
            if (seen[i].Raw[7] == 255 && got[7] == 254) got[7] = 255; // a lone clipped click
            ASSERT_EQ(got, expected) << i;
        }
        // Every train of truth.tsv starts and ends at a click of the ZB1 files.
        ASSERT_FALSE(r.Trains.empty());
        std::set<std::pair<int64_t, int64_t>> times;
        for (const auto& [minute, c] : clicks)
            times.emplace(minute, (c[0] << 16) | (c[1] << 8) | c[2]);
        for (const TSimTrainTruth& t : r.Trains) {
            EXPECT_TRUE(times.count({t.FirstMinute, t.FirstTick}));
            EXPECT_TRUE(times.count({t.LastMinute, t.LastTick}));
        }
    }
}

// A three-day deployment and what the observer saw of it, made once for the tests below.
struct TDeployment {
    test::TTempDir Dir;
    TSimResult Result;
    std::vector<TObserved> Seen;
    TDeployment() { Seen = Simulate(Dir.Path(), Options(3 * 1440, 1), Result); }
    static const TDeployment& Get() {
        static const TDeployment d;
        return d;
    }
};

// The clicks of each kind as the upload converts them: the ranges the models take from what
// is known of the animals and the sonars, after the logger's cycle counting and frequency
// measurement.
TEST(Simulator, ClicksOfEachKindHaveTheirOwnCharacter) {
    const TDeployment& d = TDeployment::Get();
    std::map<TSimKind, int> trains;
    for (const TSimTrainTruth& t : d.Result.Trains) ++trains[t.Kind];
    EXPECT_GT(trains[skPorpoise], 50);
    EXPECT_GT(trains[skDolphin], 5);
    EXPECT_GT(trains[skSonar], 0);
    EXPECT_GT(trains[skNoiseBurst], 0);

    struct TKindValues {
        std::vector<int> KHz, Cycles, Amp, Bandwidth;
        int WeakCyclesMax = 0;
    };
    std::map<TSimKind, TKindValues> v;
    std::vector<int> weakCycles, loudCycles;             // porpoise, by amplitude
    std::map<int32_t, std::vector<int>> sonarKHzByTrain; // sonar pings' kHz, by train
    for (const TObserved& x : d.Seen) {
        const auto z = Zb1(x, 2);
        TKindValues& k = v[x.Kind];
        k.KHz.push_back(z[5]);
        k.Cycles.push_back(z[3]);
        k.Amp.push_back(x.Raw[7]);
        k.Bandwidth.push_back(z[4]);
        if (x.Kind == skPorpoise && x.Raw[7] < 20) weakCycles.push_back(z[3]);
        if (x.Kind == skPorpoise && x.Raw[7] >= 100) loudCycles.push_back(z[3]);
        if (x.Kind == skSonar) sonarKHzByTrain[x.Train].push_back(z[5]);
    }
    const auto share = [](const std::vector<int>& xs, int lo, int hi) {
        const auto n =
            std::count_if(xs.begin(), xs.end(), [&](int x) { return lo <= x && x <= hi; });
        return xs.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(xs.size());
    };
    // Porpoises: peak frequencies of 129-145 kHz give ZB1 frequencies around them (a click
    // varies by a few kHz, a weak one's few cycles measure less closely); cycles from a few
    // on weak clicks to a couple of dozen on loud ones; most clicks near the threshold; a
    // narrow band.
    const TKindValues& p = v[skPorpoise];
    ASSERT_GT(p.KHz.size(), 1000u);
    EXPECT_EQ(share(p.KHz, 119, 157), 1.0);
    EXPECT_GT(share(p.KHz, 125, 150), 0.97);
    EXPECT_EQ(share(p.Cycles, kSimMinCycles, 255), 1.0);
    EXPECT_GT(share(p.Cycles, 4, 20), 0.9);
    EXPECT_LT(Median(weakCycles) + 3, Median(loudCycles));
    EXPECT_GT(share(p.Amp, kSimMinMaxPeak, 30), 0.5);
    EXPECT_GT(share(p.Amp, 255, 255), 0.0); // the loudest clip
    EXPECT_EQ(share(p.Amp, 0, kSimMinMaxPeak - 1), 0.0);
    EXPECT_GT(share(p.Bandwidth, 0, 8), 0.95);
    // Dolphins: broad-band clicks of few cycles, whose crossings scatter over tens of kHz.
    const TKindValues& dol = v[skDolphin];
    ASSERT_GT(dol.KHz.size(), 500u);
    EXPECT_GT(share(dol.Cycles, 3, 8), 0.9);
    EXPECT_LT(share(dol.KHz, 80, 100), 0.6);
    EXPECT_GT(share(dol.KHz, 30, 60), 0.05);
    EXPECT_GT(share(dol.KHz, 110, 140), 0.05);
    EXPECT_GT(share(dol.Bandwidth, 12, 31), 0.95);
    // Sonar: long tonal pulses at one frequency for the whole pass.
    const TKindValues& son = v[skSonar];
    ASSERT_GT(son.KHz.size(), 100u);
    EXPECT_GT(share(son.Cycles, 12, 255), 0.9);
    EXPECT_GT(share(son.Bandwidth, 0, 3), 0.95);
    for (const auto& [train, kHz] : sonarKHzByTrain) {
        const int m = Median(kHz);
        EXPECT_GT(share(kHz, m - 1, m + 1), 0.99) << train;
    }
    // Scattered noise: broad-band, anywhere in the band.
    const TKindValues& noise = v[skSporadicNoise];
    EXPECT_GT(share(noise.KHz, 20, 60), 0.15);
    EXPECT_GT(share(noise.KHz, 100, 160), 0.15);
    EXPECT_GT(share(noise.Bandwidth, 12, 31), 0.9);
}

// Echoes and click intervals as the animals make them, before the logger drops the weak
// clicks: intervals vary by a few percent from one click to the next and stay within the
// ranges of ordinary trains and buzzes; an echo follows its click after the extra length of
// its path, at the same frequency and mostly quieter.
TEST(Simulator, PorpoiseTrainsVaryTheirIntervalsAndEchoTheirClicks) {
    TSimRandom rng(7);
    const TSimSite site = NewSimSite(rng);
    std::vector<int> change; // per mille, between consecutive ordinary intervals
    int64_t ordinary = 0, buzz = 0, echoes = 0, quieter = 0, sameKHz = 0;
    for (int a = 0; a < 40; ++a) {
        TSimAnimal animal = NewPorpoise(rng, 0, site);
        animal.Track.NearMm = 30'000 + 5'000 * a; // near enough for many clicks and echoes
        for (int k = 0; k < 5; ++k) {
            TSimTrain t = NewPorpoiseTrain(rng, animal, 0, 0);
            int64_t previous = -1;
            std::array<TSimClick, 2> heard{};
            while (!t.Done()) {
                const int64_t tick = t.NextTick;
                const bool inBuzz = t.BuzzFrom >= 0 && t.Made > t.BuzzFrom;
                const int n = NextTrainClick(t, site, rng, heard);
                const int64_t ici = t.NextTick - tick;
                if (t.Done()) break;
                if (t.BuzzFrom >= 0 && t.Made > t.BuzzFrom + 10) {
                    EXPECT_GE(ici, 270);   // 1.5 ms less 10 %
                    EXPECT_LE(ici, 1'100); // 5 ms and 10 %
                    ++buzz;
                } else if (!inBuzz && (t.BuzzFrom < 0 || t.Made < t.BuzzFrom)) {
                    EXPECT_GE(ici, 5'400);  // 30 ms less 10 %
                    EXPECT_LE(ici, 44'000); // 200 ms and 10 %
                    if (previous > 0)
                        change.push_back(
                            static_cast<int>(std::abs(1000 * (ici - previous) / previous)));
                    previous = ici;
                    ++ordinary;
                }
                if (n == 2 && heard[1].Echo && !heard[0].Echo) {
                    ++echoes;
                    const int64_t delay = heard[1].Tick - heard[0].Tick;
                    EXPECT_GT(delay, 0);
                    // No reflected path is longer than the direct one by twice the water depth.
                    EXPECT_LE(delay, 2 * site.WaterDepthMm * 2 / 15);
                    quieter += heard[1].Raw[7] <= heard[0].Raw[7] ? 1 : 0;
                    const int f0 = Zb1({0, heard[0].Raw, skPorpoise, 0}, 2)[5];
                    const int f1 = Zb1({0, heard[1].Raw, skPorpoise, 0}, 2)[5];
                    sameKHz += std::abs(f0 - f1) <= f0 / 10 ? 1 : 0;
                }
            }
        }
    }
    ASSERT_GT(ordinary, 1000);
    ASSERT_GT(buzz, 100);
    const int m = Median(change);
    EXPECT_GE(m, 10); // 1 %: not a metronome
    EXPECT_LE(m, 60); // 6 %
    ASSERT_GT(echoes, 100);
    EXPECT_GT(quieter * 10, echoes * 8);
    EXPECT_GT(sameKHz * 100, echoes * 95);
}

// The envelope byte of each hardware generation: a tonal sonar pulse holds its level (B near
// the peak), a dolphin's impulse has died away by B. Generations 0 and 2 code the slope from A
// to B low and the peak over B high; generation 1 the peak over A high, and A is near the peak
// of an impulse.
TEST(Simulator, EachGenerationCodesTheEnvelopesOfTonalAndImpulsiveClicks) {
    const TDeployment& d = TDeployment::Get();
    struct TCase {
        int Zebo, LowBits;
        bool HighFromB;
    };
    for (const TCase& c : {TCase{300, 4, true}, TCase{450, 4, false}, TCase{1234, 5, true}}) {
        SCOPED_TRACE(c.Zebo);
        const int g = HardwareGeneration(c.Zebo);
        std::vector<int> lowSonar, lowDolphin, highSonar, highDolphin;
        for (const TObserved& x : d.Seen) {
            if (x.Kind != skSonar && x.Kind != skDolphin) continue;
            const int e = Zb1(x, g)[8];
            const int low = e & ((1 << c.LowBits) - 1);
            const int high = e >> c.LowBits;
            (x.Kind == skSonar ? lowSonar : lowDolphin).push_back(low);
            (x.Kind == skSonar ? highSonar : highDolphin).push_back(high);
        }
        ASSERT_GT(lowSonar.size(), 100u);
        ASSERT_GT(lowDolphin.size(), 100u);
        EXPECT_GT(Median(lowSonar), Median(lowDolphin));
        if (c.HighFromB) {
            EXPECT_LE(Median(highSonar), 1);
            EXPECT_GE(Median(highDolphin), (1 << (8 - c.LowBits)) - 1); // at or near the top
        } else {
            EXPECT_LE(Median(highDolphin), 3);
        }
    }
}

// The per-minute truth: each row counts exactly the clicks of its train that were logged in
// its minute, the rows of a train add up to its clicks in truth.tsv, and the trains are
// numbered in truth.tsv's order.
TEST(Simulator, TheMinuteTruthCountsEachTrainsLoggedClicks) {
    test::TTempDir dir;
    TSimOptions o = Options(600, 3);
    o.NoiseRate = 3000; // some minutes reach the limit, whose clicks beyond it are not logged
    TSimResult r;
    const std::vector<TObserved> seen = Simulate(dir.Path(), o, r);
    ASSERT_GT(r.LimitMinutes, 0);
    ASSERT_FALSE(r.MinuteTrains.empty());
    // The observer's train numbers are the simulator's own: map them through first clicks.
    std::map<int32_t, std::pair<int64_t, int64_t>> first;
    std::map<std::pair<int64_t, int32_t>, int64_t> seenCounts;
    for (const TObserved& x : seen) {
        if (x.Train < 0) continue;
        first.try_emplace(x.Train, x.Minute, (x.Raw[0] << 16) | (x.Raw[1] << 8) | x.Raw[2]);
        ++seenCounts[{x.Minute, x.Train}];
    }
    std::map<std::pair<int64_t, int64_t>, int32_t> byFirst;
    for (size_t i = 0; i < r.Trains.size(); ++i)
        byFirst[{r.Trains[i].FirstMinute, r.Trains[i].FirstTick}] = static_cast<int32_t>(i);
    std::map<std::pair<int64_t, int32_t>, int64_t> expected;
    for (const auto& [key, n] : seenCounts)
        expected[{key.first, byFirst.at(first.at(key.second))}] = n;

    std::map<std::pair<int64_t, int32_t>, int64_t> rows;
    std::vector<int64_t> sums(r.Trains.size(), 0);
    for (size_t i = 0; i < r.MinuteTrains.size(); ++i) {
        const TSimMinuteTruth& m = r.MinuteTrains[i];
        ASSERT_GE(m.Train, 0);
        ASSERT_LT(static_cast<size_t>(m.Train), r.Trains.size());
        const TSimTrainTruth& t = r.Trains[static_cast<size_t>(m.Train)];
        EXPECT_EQ(m.Kind, t.Kind);
        EXPECT_GE(m.Minute, t.FirstMinute);
        EXPECT_LE(m.Minute, t.LastMinute);
        EXPECT_GT(m.Clicks, 0);
        if (i > 0) {
            const TSimMinuteTruth& b = r.MinuteTrains[i - 1];
            EXPECT_TRUE(b.Minute < m.Minute || (b.Minute == m.Minute && b.Train < m.Train));
        }
        rows[{m.Minute, m.Train}] = m.Clicks;
        sums[static_cast<size_t>(m.Train)] += m.Clicks;
    }
    EXPECT_EQ(rows, expected);
    for (size_t i = 0; i < r.Trains.size(); ++i) EXPECT_EQ(sums[i], r.Trains[i].Clicks) << i;
}

// A formatted card's DATA files all have their full size: the same data, then zeros; the
// files past the data hold only zeros.
TEST(Simulator, PreallocatedCardsHoldTheSameDataThenZeros) {
    test::TTempDir plain, full;
    TSimOptions o = Options(30, 7);
    o.FileBytes = 64 * 1024;
    TSimResult rp, rf;
    ASSERT_TRUE(SimulateCard(plain.Path(), o, rp).Ok());
    o.Preallocate = true;
    o.CardFiles = static_cast<int>(rp.Files.size()) + 2;
    ASSERT_TRUE(SimulateCard(full.Path(), o, rf).Ok());
    ASSERT_EQ(rf.Files.size(), rp.Files.size() + 2);
    for (size_t n = 0; n < rf.Files.size(); ++n) {
        const std::vector<uint8_t> b = test::ReadBytes(rf.Files[n]);
        ASSERT_EQ(b.size(), 64u * 1024u) << n;
        const std::vector<uint8_t> a =
            n < rp.Files.size() ? test::ReadBytes(rp.Files[n]) : std::vector<uint8_t>{};
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin())) << n;
        EXPECT_TRUE(std::all_of(b.begin() + static_cast<ptrdiff_t>(a.size()), b.end(),
                                [](uint8_t v) { return v == 0; }))
            << n;
    }
    // Fewer card files than the data needs: the data decide.
    test::TTempDir few;
    o.CardFiles = 1;
    TSimResult rs;
    ASSERT_TRUE(SimulateCard(few.Path(), o, rs).Ok());
    EXPECT_EQ(rs.Files.size(), rp.Files.size());
}

} // namespace
} // namespace zebo
