/*
 * Checks RunEncounterClassifier on synthetic ZB3/ZB1 pairs made by WritePair. In those pairs,
 * chosen minutes carry porpoise trains in both files, and every ZB1 minute also carries
 * low-frequency noise. Each run goes through Classify, which clears the session's results first.
 * Afterwards the tests read the returned per-file report, the results memo, the 20 header bytes at
 * kHeaderEnc, and the per-click codes read by Codes from the rewritten ZB3 file. Further cases
 * cover reruns, missing partner files, injected write and rename errors, stopping between files,
 * leftover working copies, the 8-cycle file name, and restoring the user's filters.
 */
#include "core/encounters/encounter_classifier.h"
#include "core/encounters/zazada_features.h"

#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

namespace zebo::test {
namespace {

// The first minute written to every fixture file, the number of minutes each file holds, and the
// offset of the header bytes the tests compare.
inline constexpr int64_t kFirst = 60'000'000;
inline constexpr int kMinutes = 40;
inline constexpr size_t kHeaderEnc = 440;

// A train click of a porpoise: narrow band at 130 kHz, few cycles, high quality.
TZB3Click PorpoiseClick(uint32_t tick, uint8_t train, uint8_t quality = 3) {
    TZB3Click c;
    c.Time = tick;
    c.Ncyc = 8;
    c.BW = 2;
    c.avF = 130;
    c.EndFreq = 128;
    c.MaxPk = 120;
    c.NinClstr = 1;
    c.NinTrain = 20;
    c.tallModeF = 130;
    c.avPRF = 100;
    c.tavSPL = 60;
    c.BandN = 1;
    // Qualities below the default 3 build the doubtful and low cases that must never open an
    // encounter.
    c.Qn = quality;
    c.SpGood = true;
    c.SpClass = spNBHF;
    c.TrainNumber = train;
    return c;
}

// The clicks of one minute's trains: `trains` trains of 20 clicks, 10 ms apart.
struct TMinutePlan {
    int Minute;
    int Trains;
    uint8_t Quality = 3;
};

// A ZB3 file of kMinutes minutes with the planned trains, and its ZB1 file with the same clicks
// and a few low-frequency noise clicks in every minute.
void WritePair(const std::string& zb3Path, const std::vector<TMinutePlan>& plan) {
    TFixtureFile zb3(ftZB3), zb1(ftZB1);
    zb3.FirstMinute(kFirst);
    zb1.FirstMinute(kFirst);
    // Train numbers start one above 4 and wrap from 127 back to 5, so they stay within 5..127 and
    // repeat only after 123 trains.
    int train = 4;
    for (int m = 0; m < kMinutes; ++m) {
        TMinuteRec rec;
        rec.AngleN = 64;
        zb3.Minute(rec);
        zb1.Minute();
        std::vector<TZB1Click> raw;
        // Three noise clicks per minute, at ticks 2,000,000, 5,000,000 and 8,000,000, at 40 kHz.
        for (uint32_t k = 0; k < 3; ++k) {
            TZB1Click noise;
            noise.Time = 2'000'000 + k * 3'000'000;
            noise.Ncyc = 4;
            noise.avF = 40;
            noise.MaxPk = 30;
            raw.push_back(noise);
        }
        for (const TMinutePlan& p : plan) {
            if (p.Minute != m) continue;
            for (int t = 0; t < p.Trains; ++t) {
                train = train >= 127 ? 5 : train + 1;
                for (uint32_t i = 0; i < 20; ++i) {
                    // Train t starts at 100,000 + t × 3,000,000 with clicks 2,000 ticks apart:
                    // train 0 spans 100,000..138,000 and train 1 spans 3,100,000..3,138,000.
                    const uint32_t tick =
                        100'000 + static_cast<uint32_t>(t) * 3'000'000 + i * 2'000;
                    zb3.Click(PorpoiseClick(tick, static_cast<uint8_t>(train), p.Quality));
                    TZB1Click c;
                    c.Time = tick;
                    c.Ncyc = 8;
                    c.avF = 130;
                    c.EndFreq = 128;
                    c.MaxPk = 120;
                    raw.push_back(c);
                }
            }
        }
        // The noise and train clicks interleave in time (noise at 2,000,000 falls between train 0
        // and train 1), so the ZB1 clicks are sorted before being written in time order.
        std::sort(raw.begin(), raw.end(),
                  [](const TZB1Click& a, const TZB1Click& b) { return a.Time < b.Time; });
        for (const TZB1Click& c : raw) zb1.Click(c);
    }
    zb3.End().Write(zb3Path);
    zb1.End().Write(ChangeFileExt(zb3Path, ".ZB1"));
}

// Positive minutes first..last, two trains each.
std::vector<TMinutePlan> PositiveRun(int first, int last) {
    std::vector<TMinutePlan> plan;
    // Both ends are included: PositiveRun(5, 8) gives 4 minutes with 2 trains each.
    for (int m = first; m <= last; ++m) plan.push_back({m, 2});
    return plan;
}

class EncounterClassifierTest : public ::testing::Test {
protected:
    void SetUp() override { StartUpFilters(s); }
    void TearDown() override { ClearFaults(); }

    TClassifierRun Classify(const std::vector<std::string>& paths,
                            const std::string& classifier = kZazada) {
        TClassifierOptions o;
        o.Classifier = classifier;
        // Clearing first makes ResultLines hold only this run's header and file lines.
        s.ClearResults();
        return RunEncounterClassifier(s, ui, o, paths);
    }
    std::string Path(const std::string& name = "POD.ZB3") const { return dir.File(name); }
    // The encounter codes of the file's click records, by record.
    static std::vector<int> Codes(const std::vector<uint8_t>& bytes) {
        std::vector<int> codes;
        // Steps through 40-byte records from offset 720, keeps those whose byte 39 is below 128,
        // and reads byte 38 of each.
        for (size_t p = 720; p + 40 <= bytes.size(); p += 40)
            if (bytes[p + 39] < 128) codes.push_back(bytes[p + 38]);
        return codes;
    }
    std::vector<std::string> ResultLines() const { return s.DataMemo().Lines(); }

    TTempDir dir;
    Session s;
    TRecordingUi ui;
};

TEST_F(EncounterClassifierTest, ZazadaWritesCodesScoresAndHeaderAndIsRepeatable) {
    WritePair(Path(), PositiveRun(5, 8));
    const TClassifierRun run = Classify({Path()});
    ASSERT_EQ(run.Files.size(), 1u);
    EXPECT_TRUE(run.Files[0].Classified) << run.Files[0].Problem;
    EXPECT_EQ(run.Files[0].Encounters, 1);
    EXPECT_EQ(run.Files[0].RawDPM, 4);

    const std::vector<uint8_t> once = ReadBytes(Path());
    // All 20 bytes are compared, so the zero bytes after the name must also be zero.
    const std::vector<uint8_t> header(once.begin() + kHeaderEnc, once.begin() + kHeaderEnc + 20);
    const std::vector<uint8_t> expected = {1,   2,   4,   5,   30, 31, 0, 0, 'Z', 'A',
                                           'Z', 'A', 'D', 'A', 0,  0,  0, 0, 0,   0};
    EXPECT_EQ(header, expected);
    // A clean porpoise encounter: every train click carries an NBHF code and a score.
    const std::vector<int> codes = Codes(once);
    // 4 positive minutes × 2 trains × 20 clicks = 160 coded clicks.
    ASSERT_EQ(codes.size(), 4u * 2 * 20);
    for (int c : codes) EXPECT_TRUE(c == 4 || c == 5) << c;
    EXPECT_EQ(run.Files[0].AcceptedDPM, 4);

    const std::vector<std::string> lines = ResultLines();
    // One header line plus one line per file; 4 of 4 raw DPM accepted gives 100.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "File\tN of encounters\tN raw DPM\tN DPM accepted\t% raw DPM "
                        "accepted\tEncounter classifier:  ZAZADA");
    EXPECT_EQ(lines[1], "POD.ZB3\t1\t4\t4\t100");

    // A second run clears the first one's codes first: the same file again, and no copy left.
    Classify({Path()});
    EXPECT_EQ(ReadBytes(Path()), once);
    EXPECT_FALSE(FileExists(ClassifierWorkingCopyName(Path())));
}

TEST_F(EncounterClassifierTest, EncountersEndAtSilentGapsAndFillAtMostTheirMinuteSlots) {
    struct TCase {
        std::vector<TMinutePlan> Plan;
        int Encounters;
        int RawDPM;
    };
    std::vector<TCase> cases;
    // One silent minute stays within the 2-minute gap; two silent minutes end the encounter.
    cases.push_back({{{5, 2}, {6, 2}, {8, 2}}, 1, 3});
    cases.push_back({{{5, 2}, {6, 2}, {9, 2}}, 2, 3});
    // Minute slots: 18 positive minutes fit one encounter; the 19th starts a second one; a
    // 25-minute run is classified whole, in two encounters.
    cases.push_back({PositiveRun(5, 22), 1, 18});
    cases.push_back({PositiveRun(5, 23), 2, 19});
    cases.push_back({PositiveRun(5, 29), 2, 25});
    // Doubtful and low trains never open an encounter.
    cases.push_back({{{5, 2, 1}, {6, 2, 0}}, 0, 0});
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each case gets its own file pair, so no case reads another's rewritten file.
        const std::string path = Path("CASE" + std::to_string(i) + ".ZB3");
        WritePair(path, cases[i].Plan);
        const TClassifierRun run = Classify({path});
        ASSERT_EQ(run.Files.size(), 1u);
        EXPECT_TRUE(run.Files[0].Classified) << i;
        EXPECT_EQ(run.Files[0].Encounters, cases[i].Encounters) << i;
        EXPECT_EQ(run.Files[0].RawDPM, cases[i].RawDPM) << i;
    }
}

TEST_F(EncounterClassifierTest, AFileWithoutPositiveMinutesGetsZerosAndTheHeader) {
    WritePair(Path(), {});
    const TClassifierRun run = Classify({Path()});
    ASSERT_EQ(run.Files.size(), 1u);
    EXPECT_TRUE(run.Files[0].Classified);
    // With 0 of 0 DPM the percentage field is left empty, and the header is still written.
    EXPECT_EQ(ResultLines().back(), "POD.ZB3\t0\t0\t0\t");
    EXPECT_EQ(ReadBytes(Path())[kHeaderEnc], 1);
}

TEST_F(EncounterClassifierTest, Vov1MarksPorpoiseEncountersWithCode142) {
    WritePair(Path(), PositiveRun(5, 9));
    const TClassifierRun run = Classify({Path()}, kVov1);
    ASSERT_EQ(run.Files.size(), 1u);
    ASSERT_TRUE(run.Files[0].Classified) << run.Files[0].Problem;
    const std::vector<uint8_t> bytes = ReadBytes(Path());
    const std::vector<uint8_t> header(bytes.begin() + kHeaderEnc, bytes.begin() + kHeaderEnc + 20);
    const std::vector<uint8_t> expected = {142, 0,   0, 0, 0, 0, 0, 0, 'V', 'o',
                                           'v', '1', 0, 0, 0, 0, 0, 0, 0,   0};
    EXPECT_EQ(header, expected);
    EXPECT_EQ(run.Files[0].Encounters, 1);
    EXPECT_EQ(run.Files[0].RawDPM, 5);
    const std::vector<int> all = Codes(bytes);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), std::set<int>{142});
    EXPECT_EQ(run.Files[0].AcceptedDPM, 5);
    // After a Vov1 run the silent-gap box reads "10", whereas after a ZAZADA run it reads "2".
    EXPECT_EQ(s.Export.SilentGapEdit, "10");
}

TEST_F(EncounterClassifierTest, MissingFilesAreReportedAndNothingIsChanged) {
    WritePair(Path(), PositiveRun(5, 8));
    // POD.ZB3 loses its partner and GONE.ZB3 never existed; both are reported with the same
    // message, and the existing ZB3 file stays byte for byte the same.
    DeleteFile(ChangeFileExt(Path(), ".ZB1"));
    const std::vector<uint8_t> before = ReadBytes(Path());
    const TClassifierRun run = Classify({Path(), Path("GONE.ZB3")});
    ASSERT_EQ(run.Files.size(), 2u);
    EXPECT_TRUE(run.Files[0].Failed);
    EXPECT_TRUE(run.Files[1].Failed);
    const std::vector<std::string> lines = ResultLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "POD.ZB3:   file  *.ZB1 not found");
    EXPECT_EQ(lines[2], "GONE.ZB3:   file  *.ZB1 not found");
    EXPECT_EQ(ReadBytes(Path()), before);
}

// A write that fails anywhere in the run (the copy, a record, the header, the sync or the
// rename) leaves the file as it was and no copy behind.
TEST_F(EncounterClassifierTest, AFailedWriteLeavesTheFileWhole) {
    WritePair(Path(), PositiveRun(5, 8));
    const std::vector<uint8_t> before = ReadBytes(Path());
    // How many writes a whole run makes.
    const std::string probe = Path("PROBE.ZB3");
    WritePair(probe, PositiveRun(5, 8));
    ClearFaults();
    Classify({probe});
    const int64_t writes = FaultOpCount(TFaultOp::Write);
    ASSERT_GT(writes, 3);
    // The first, second, middle and last write each fail in turn with EIO.
    for (int64_t nth : {int64_t{1}, int64_t{2}, writes / 2, writes}) {
        ClearFaults();
        InjectFault(TFaultOp::Write, nth, EIO);
        const TClassifierRun run = Classify({Path()});
        ASSERT_EQ(run.Files.size(), 1u);
        EXPECT_TRUE(run.Files[0].Failed) << nth;
        EXPECT_EQ(ReadBytes(Path()), before) << nth;
        EXPECT_FALSE(FileExists(ClassifierWorkingCopyName(Path()))) << nth;
    }
    ClearFaults();
    // A failing rename, after every write has succeeded, must also leave the original untouched
    // and remove the copy.
    InjectFault(TFaultOp::Rename, 1, EIO);
    const TClassifierRun run = Classify({Path()});
    EXPECT_TRUE(run.Files[0].Failed);
    EXPECT_EQ(ReadBytes(Path()), before);
    EXPECT_FALSE(FileExists(ClassifierWorkingCopyName(Path())));
}

// A stop is looked at after each file: the file being classified is finished whole, the rest
// are left alone.
class StopAfterFirstFileUi : public TRecordingUi {
public:
    // Always true, yet the first file is still classified whole, because the stop is only checked
    // after a file is done.
    bool StopRequested() override { return true; }
};

TEST_F(EncounterClassifierTest, StopEndsTheRunBetweenFiles) {
    WritePair(Path("A.ZB3"), PositiveRun(5, 8));
    WritePair(Path("B.ZB3"), PositiveRun(5, 8));
    const std::vector<uint8_t> b = ReadBytes(Path("B.ZB3"));
    StopAfterFirstFileUi stopUi;
    TClassifierOptions o;
    const TClassifierRun run = RunEncounterClassifier(s, stopUi, o, {Path("A.ZB3"), Path("B.ZB3")});
    EXPECT_TRUE(run.Stopped);
    ASSERT_EQ(run.Files.size(), 1u);
    EXPECT_TRUE(run.Files[0].Classified);
    EXPECT_EQ(ReadBytes(Path("A.ZB3"))[kHeaderEnc], 1);
    EXPECT_EQ(ReadBytes(Path("B.ZB3")), b);
    // After the stop the flag is cleared again and the title shows the run was stopped.
    EXPECT_FALSE(s.StopFlag);
    EXPECT_EQ(s.Encounters.ApplicationTitle, "Zebo stopped");
}

TEST_F(EncounterClassifierTest, LeftoversOfAKilledRunAreRemovedAndTheEightCycleNameIsUsed) {
    WritePair(Path(), PositiveRun(5, 8));
    // Three junk bytes stand in for the leftovers of an interrupted run, both at the working-copy
    // name and at the 8-cycle name.
    WriteBytes(ClassifierWorkingCopyName(Path()), {1, 2, 3});
    WriteBytes(EightCycleName(Path()), {1, 2, 3});
    TClassifierOptions o;
    o.Impose8cycLimit = true;
    const TClassifierRun run = RunEncounterClassifier(s, ui, o, {Path()});
    ASSERT_EQ(run.Files.size(), 1u);
    EXPECT_TRUE(run.Files[0].Classified);
    EXPECT_FALSE(FileExists(ClassifierWorkingCopyName(Path())));
    // With Impose8cycLimit the result goes to the 8-cycle name ("POD 8cyc.ZB3" beside the
    // original), the junk is replaced by a classified file, and the original name no longer
    // exists.
    EXPECT_FALSE(FileExists(Path()));
    EXPECT_EQ(EightCycleName(Path()), dir.File("POD 8cyc.ZB3"));
    EXPECT_EQ(ReadBytes(EightCycleName(Path()))[kHeaderEnc], 1);
}

TEST_F(EncounterClassifierTest, TheUsersFiltersComeBackAfterTheRun) {
    // The doubtful box is checked before the run and must be checked again after it, with the
    // ignore-filters box off and the batch flag cleared.
    FilterBoxClick(s, ui, fbDoubtfulBox, true);
    WritePair(Path(), PositiveRun(5, 8));
    Classify({Path()});
    EXPECT_TRUE(s.Filters.Box(fbDoubtfulBox));
    EXPECT_FALSE(s.Filters.Box(fbIgnoreFilters));
    EXPECT_FALSE(s.BatchRunning);
    EXPECT_EQ(s.Export.SilentGapEdit, "2");
}

} // namespace
} // namespace zebo::test
