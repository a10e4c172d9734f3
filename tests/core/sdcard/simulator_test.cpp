#include "upload_fixture.h"

#include "core/sdcard/card_header.h"
#include "core/sdcard/click_conversion.h"
#include "core/sdcard/simulator.h"
#include "core/shell/logger_values.h"

#include <gtest/gtest.h>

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

// Uploads a simulated card spread over several DATA files into several ZB1 files and finds
// every simulated click, converted, at its minute and tick.
TEST(Simulator, ASimulatedCardUploadsIntoTheClicksItWasMadeOf) {
    test::TUploadFixture f;
    TSimOptions o = Options(2 * 1440, 11);
    o.FileBytes = 300'000;
    TSimResult r;
    const std::string card = f.Dir.Path() + "/card";
    std::filesystem::create_directories(card);
    const std::vector<TObserved> seen = Simulate(card, o, r);
    ASSERT_GT(r.Files.size(), 2u);
    f.UI.OpenPath = r.Files[0];
    f.Options.SplitBytes = 1'000'000;
    const TUploadResult up = ReadSDdataBtnClick(f.Page, f.Sess, f.UI, f.Options);
    ASSERT_GT(up.Files.size(), 1u);
    EXPECT_EQ(f.UI.Asked, std::vector<std::string>{"Zebo number = 1234         OK?"});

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
        std::array<uint8_t, 10> expected{};
        ConvertRawClick(seen[i].Raw.data(), -1, HardwareGeneration(1234), expected.data());
        auto got = clicks[i].second;
        EXPECT_EQ(clicks[i].first, seen[i].Minute) << i;
        if (seen[i].Raw[7] == 255 && got[7] == 254) got[7] = 255; // a lone clipped click
        ASSERT_EQ(got, expected) << i;
    }
    // Every train of truth.tsv starts and ends at a click of the ZB1 files.
    ASSERT_FALSE(r.Trains.empty());
    std::set<std::pair<int64_t, int64_t>> times;
    for (const auto& [minute, c] : clicks) times.emplace(minute, (c[0] << 16) | (c[1] << 8) | c[2]);
    for (const TSimTrainTruth& t : r.Trains) {
        EXPECT_TRUE(times.count({t.FirstMinute, t.FirstTick}));
        EXPECT_TRUE(times.count({t.LastMinute, t.LastTick}));
    }
}

// The clicks of each kind look as the detector expects them to.
TEST(Simulator, ClicksOfEachKindHaveTheirOwnCharacter) {
    test::TTempDir d;
    TSimOptions o = Options(3 * 1440, 1);
    TSimResult r;
    const std::vector<TObserved> seen = Simulate(d.Path(), o, r);
    std::map<TSimKind, int> trains;
    for (const TSimTrainTruth& t : r.Trains) ++trains[t.Kind];
    EXPECT_GT(trains[skPorpoise], 50);
    EXPECT_GT(trains[skDolphin], 5);
    EXPECT_GT(trains[skSonar], 0);
    EXPECT_GT(trains[skNoiseBurst], 0);

    std::map<int32_t, std::vector<const TObserved*>> byTrain;
    bool buzz = false, clipped = false;
    for (const TObserved& x : seen) {
        std::array<uint8_t, 10> z{};
        ConvertRawClick(x.Raw.data(), -1, 2, z.data());
        switch (x.Kind) {
        case skPorpoise:
            EXPECT_GE(z[5], 120);
            EXPECT_LE(z[5], 142);
            EXPECT_GE(z[3], 10);
            EXPECT_LE(z[3], 20);
            clipped = clipped || x.Raw[7] == 255;
            break;
        case skDolphin:
            EXPECT_GE(z[5], 38);
            EXPECT_LE(z[5], 82);
            EXPECT_LE(z[3], 6);
            break;
        case skSonar:
            EXPECT_GE(z[3], 40);
            break;
        case skSporadicNoise:
            EXPECT_LE(z[7], 35);
            break;
        default:
            break;
        }
        if (x.Train >= 0) byTrain[x.Train].push_back(&x);
    }
    EXPECT_TRUE(clipped);
    for (const auto& [id, cl] : byTrain) {
        for (size_t k = 1; k < cl.size(); ++k) {
            const int64_t ici = cl[k]->AbsoluteTick() - cl[k - 1]->AbsoluteTick();
            switch (cl[k]->Kind) {
            case skPorpoise:
                EXPECT_GE(ici, 396);
                EXPECT_LE(ici, 30'300);
                buzz = buzz || ici < 1'000;
                break;
            case skDolphin:
                EXPECT_GE(ici, 3'800);
                EXPECT_LE(ici, 63'000);
                break;
            case skSonar:
                EXPECT_EQ(ici, cl[1]->AbsoluteTick() - cl[0]->AbsoluteTick());
                break;
            default:
                break;
            }
        }
    }
    EXPECT_TRUE(buzz);
}

} // namespace
} // namespace zebo
