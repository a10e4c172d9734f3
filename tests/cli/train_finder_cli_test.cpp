// The train finder on a simulated deployment: card, upload, ZB2 file, ZB3 file. The trains it
// writes are checked against the simulator's list of the trains it put on the card.

#include "core/datafiles/header_io.h"
#include "core/detector/detector_batch.h"
#include "core/detector/train_finder.h"
#include "core/detector/zb3_records.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"

#include "support/fixture_builder.h"
#include "support/recording_ui.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace zebo {
namespace {

// One simulated train: kind and its span in ticks from the start of the file's first minute.
struct TTruthTrain {
    std::string Kind;
    int64_t From = 0, To = 0;
    int Clicks = 0;
};

std::vector<TTruthTrain> ReadTruth(const std::string& path, int64_t firstMinute) {
    constexpr int64_t kTicks = 12'000'000;
    std::vector<TTruthTrain> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream f(line);
        TTruthTrain t;
        int64_t fm = 0, ft = 0, lm = 0, lt = 0;
        f >> t.Kind >> fm >> ft >> lm >> lt >> t.Clicks;
        // The card holds the end of each click; the ZB2 file its start, up to a few hundred
        // ticks earlier.
        t.From = (fm - firstMinute) * kTicks + ft - 2'000;
        t.To = (lm - firstMinute) * kTicks + lt + 200;
        rows.push_back(t);
    }
    return rows;
}

// The written trains of a ZB3 file: per (minute, train number), the clicks' ticks.
std::map<std::pair<int64_t, int>, std::vector<int64_t>>
WrittenTrains(const std::vector<uint8_t>& z) {
    std::map<std::pair<int64_t, int>, std::vector<int64_t>> trains;
    int64_t minute = -1;
    for (size_t p = 720; p + 40 <= z.size() && z[p + 39] != 255; p += 40) {
        const uint8_t* r = z.data() + p;
        if (r[39] == 254) {
            ++minute;
        } else if (r[39] >= 5 && r[39] <= 127) {
            const int64_t t = (int64_t{r[0]} << 16) | (int64_t{r[1]} << 8) | r[2];
            trains[{minute, r[39]}].push_back(minute * 12'000'000 + t);
        }
    }
    return trains;
}

// The written trains with the class byte (36) of their clicks.
struct TClassedTrain {
    std::vector<int64_t> Ticks;
    int Class = 0;
};
std::map<std::pair<int64_t, int>, TClassedTrain>
WrittenClassedTrains(const std::vector<uint8_t>& z) {
    std::map<std::pair<int64_t, int>, TClassedTrain> trains;
    int64_t minute = -1;
    for (size_t p = 720; p + 40 <= z.size() && z[p + 39] != 255; p += 40) {
        const uint8_t* r = z.data() + p;
        if (r[39] == 254) {
            ++minute;
        } else if (r[39] >= 5 && r[39] <= 127) {
            const int64_t t = (int64_t{r[0]} << 16) | (int64_t{r[1]} << 8) | r[2];
            TClassedTrain& train = trains[{minute, r[39]}];
            train.Ticks.push_back(minute * 12'000'000 + t);
            train.Class = r[36];
        }
    }
    return trains;
}

// Which simulated train each written train's clicks mostly lie in, and how many written clicks
// lie in no simulated train, or in a burst of noise (sediment transport).
struct TMatch {
    std::set<int> Found; // truth indices with a written train
    int64_t Clicks = 0;
    int64_t Outside = 0;
    int64_t InNoiseBursts = 0;
};

TMatch Match(const std::vector<TTruthTrain>& truth,
             const std::map<std::pair<int64_t, int>, std::vector<int64_t>>& written) {
    TMatch m;
    for (const auto& [key, ticks] : written) {
        std::map<int, int> votes;
        for (const int64_t t : ticks) {
            ++m.Clicks;
            int hit = -1;
            for (size_t i = 0; i < truth.size(); ++i)
                if (truth[i].From <= t && t <= truth[i].To) hit = static_cast<int>(i);
            if (hit < 0) ++m.Outside;
            if (hit >= 0 && truth[static_cast<size_t>(hit)].Kind == "noise-burst")
                ++m.InNoiseBursts;
            ++votes[hit];
        }
        const auto best = std::max_element(votes.begin(), votes.end(),
                                           [](auto a, auto b) { return a.second < b.second; });
        if (best->first >= 0) m.Found.insert(best->first);
    }
    return m;
}

// A grader that takes every train as Mod, to see the tracking alone.
class TEveryTrainMod : public TTrainGrading {
public:
    void MapQualityClass(TC2rec& t, const TFinderMinute&, const TGradingEnv&) override {
        t.Qclass = 2;
    }
};

struct TDeployment {
    test::TTempDir Dir;
    std::string Folder = Dir.File("Zebo data");
    std::string ZB1 = Folder + "/dep.ZB1";
    std::string ZB2 = Folder + "/dep.ZB2";
    std::string ZB3 = Folder + "/dep.ZB3";

    TDeployment() {
        std::filesystem::create_directory(Folder);
        const std::string start = "'2024-06-01 12:00'";
        // Seed 12: the first from 10 whose eight hours hold porpoise, dolphin and sonar trains
        // of ten clicks or more.
        EXPECT_EQ(test::RunZeboCli("simulate " + test::ShellQuoted(Dir.File("card")) +
                                   " --minutes 480 --seed 12 --start " + start)
                      .Status,
                  0);
        EXPECT_EQ(test::RunZeboCli("upload " + test::ShellQuoted(Dir.File("card/DATA0.DEK")) +
                                   " --start " + start + " --zebo 1234 --out " +
                                   test::ShellQuoted(ZB1) + " --yes")
                      .Status,
                  0);
        EXPECT_EQ(test::RunZeboCli("process " + test::ShellQuoted(ZB1) + " --keep-zb2").Status, 0);
    }
    THeader Header(const std::string& path) const {
        TBinaryFile f;
        EXPECT_TRUE(f.Open(path, TBinaryFile::TMode::Read).Ok());
        return ReadHeader(f, FileTypeFromPath(path)).Header;
    }
};

TEST(TrainFinderDeployment, TheProcessCommandWritesACompleteZB3FileOfSimulatedTrains) {
    TDeployment d;
    const std::vector<uint8_t> z3 = test::ReadBytes(d.ZB3);
    const std::vector<uint8_t> z2 = test::ReadBytes(d.ZB2);
    ASSERT_GT(z3.size(), 800u);
    EXPECT_EQ(z3[0], 72);
    EXPECT_EQ(z3[293], 2);
    EXPECT_TRUE(std::all_of(z3.end() - 80, z3.end(), [](uint8_t b) { return b == 255; }));
    auto minutes = [](const std::vector<uint8_t>& z) {
        size_t n = 0;
        for (size_t p = 720; p + 40 <= z.size() && z[p + 39] != 255; p += 40) n += z[p + 39] == 254;
        return n;
    };
    EXPECT_EQ(minutes(z3), minutes(z2));
    EXPECT_EQ(minutes(z3), 480u);

    // The classes: NBHF trains lie in simulated porpoise trains, 'Dolphins' trains in dolphin
    // trains; sonar and noise give no cetacean train of Mod or Hi quality. A sonar risk is
    // stored as unclassed.
    const auto truth = ReadTruth(d.Dir.File("card/truth.tsv"), d.Header(d.ZB3).FirstLoggedMin());
    std::map<std::string, std::array<int64_t, 5>> modHiBySp; // clicks, by simulated kind
    int64_t riskStored = 0;
    for (const auto& [key, train] : WrittenClassedTrains(z3)) {
        std::map<std::string, int> votes;
        for (const int64_t t : train.Ticks) {
            std::string kind = "none";
            for (const TTruthTrain& k : truth)
                if (k.From <= t && t <= k.To) kind = k.Kind;
            ++votes[kind];
        }
        const std::string kind = std::max_element(votes.begin(), votes.end(), [](auto a, auto b) {
                                     return a.second < b.second;
                                 })->first;
        const int q = train.Class & 3;
        const int sp = (train.Class >> 4) & 7;
        if (sp > 3) ++riskStored;
        if (q >= 2 && sp <= 3)
            modHiBySp[kind][static_cast<size_t>(sp)] += static_cast<int64_t>(train.Ticks.size());
    }
    EXPECT_EQ(riskStored, 0);
    const auto nbhf = [&](const std::string& k) { return modHiBySp[k][kSpNBHF]; };
    const auto nn = [&](const std::string& k) { return modHiBySp[k][kSpNN]; };
    std::map<std::string, int64_t> truthClicks;
    for (const TTruthTrain& t : truth) truthClicks[t.Kind] += t.Clicks;
    // Most simulated clicks come from animals far off or facing away, near the threshold and
    // in broken trains; a tenth of them in Mod/Hi trains of their class is the floor here.
    EXPECT_GT(nbhf("porpoise") * 10, truthClicks["porpoise"]);
    EXPECT_GT(nn("dolphin") * 10, truthClicks["dolphin"]);
    EXPECT_LE((nbhf("dolphin") + nbhf("sonar") + nbhf("noise-burst") + nbhf("none")) * 20,
              nbhf("porpoise"));
    EXPECT_LE((nn("porpoise") + nn("sonar") + nn("noise-burst") + nn("none")) * 20, nn("dolphin"));
    EXPECT_GT(modHiBySp["sonar"][kSpSonar], 0);
}

TEST(TrainFinderDeployment, TrackingFindsTheSimulatedTrainsAndLeavesTheNoiseOut) {
    TDeployment d;
    Session s;
    test::TRecordingUi ui;
    const THeader h = d.Header(d.ZB2);
    TFindTrainsInput in;
    in.ZB2Path = d.ZB2;
    in.ZB2Header = h;
    in.ZB2MinStarts = LoadZB2MinuteIndex(d.ZB2, h, FileSizeOnDisk(d.ZB2, 0), s);
    in.ZB3Path = d.Dir.File("mod.ZB3");
    in.ZB3Header = MakeZB3Header(h);
    TBinaryFile zb3;
    ASSERT_TRUE(zb3.Open(in.ZB3Path, TBinaryFile::TMode::CreateOrTruncate).Ok());
    ASSERT_TRUE(zb3.Write(in.ZB3Header.Data(), in.ZB3Header.Bytes.size()).Ok());
    in.ZB3 = &zb3;
    TEveryTrainMod grader;
    in.Grader = &grader;
    TFindTrainsOutput out;
    ASSERT_EQ(FindTrains(in, out, s, ui), TFindTrainsStatus::Done);
    zb3.Close();

    const auto truth = ReadTruth(d.Dir.File("card/truth.tsv"), h.FirstLoggedMin());
    const TMatch m = Match(truth, WrittenTrains(test::ReadBytes(in.ZB3Path)));
    std::map<std::string, std::array<int, 2>> byKind; // trains of 10 clicks or more, found
    for (size_t i = 0; i < truth.size(); ++i) {
        if (truth[i].Clicks < 10) continue;
        auto& k = byKind[truth[i].Kind];
        ++k[0];
        k[1] += m.Found.count(static_cast<int>(i)) ? 1 : 0;
    }
    // Two thirds at least: many simulated trains are broken up by clicks too weak to log.
    for (const char* kind : {"porpoise", "dolphin", "sonar"}) {
        const auto& k = byKind[kind];
        ASSERT_GT(k[0], 0) << kind;
        EXPECT_GE(k[1] * 3, k[0] * 2) << kind << ": " << k[1] << " of " << k[0];
    }
    // Sporadic noise clicks rarely line up into trains; the bursts of sediment noise do, and are
    // for the quality classes to reject.
    ASSERT_GT(m.Clicks, 1000);
    EXPECT_LE(m.Outside * 20, m.Clicks) << m.Outside << " of " << m.Clicks;
}

} // namespace
} // namespace zebo
