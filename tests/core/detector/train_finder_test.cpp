// FindTrains over whole ZB2 files: what the ZB3 file holds, train numbers, dolphin minutes,
// read errors, STOP.

#include "detector_test_support.h"
#include "finder_test_support.h"

#include "core/datafiles/minute_map_file.h"
#include "core/detector/train_finder.h"
#include "core/detector/zb3_records.h"
#include "core/shell/file_system.h"

#include "support/fixture_builder.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::TFinderClick;
using test::TMinuteBlock;

// n clicks every 20,000 ticks from `start`, alternating kHz - 2 and kHz + 2, then a click far
// later in the minute that ends the train.
TMinuteBlock TrainMinute(int n, int kHz = 130, int32_t start = 1'000'000) {
    TMinuteBlock block;
    for (int i = 0; i < n; ++i)
        block.Add({.Time = start + i * 20'000, .kHz = i % 2 == 0 ? kHz - 2 : kHz + 2});
    block.Add({.Time = 11'000'000, .kHz = kHz});
    return block;
}

TMinuteBlock& AddTrain(TMinuteBlock& block, int n, int kHz, int32_t start) {
    for (int i = 0; i < n; ++i)
        block.Add({.Time = start + i * 20'000, .kHz = i % 2 == 0 ? kHz - 2 : kHz + 2});
    return block;
}

// Keeps the texts of the progress label.
class TProgressUi : public test::TDetectorUi {
public:
    std::vector<std::string> Labels;
    void ProgressStart(const std::string& text, int64_t, int64_t) override {
        Labels.push_back(text);
    }
};

struct TFinderRun {
    test::TTempDir Dir;
    std::string ZB2 = Dir.File("dep.ZB2");
    std::string ZB3 = Dir.File("dep.ZB3");
    std::vector<int64_t> MinStarts;
    THeader Header;
    Session S;
    TProgressUi Ui;
    test::TStandInGrader Grader;
    TFindTrainsOutput Out;
    TTrainTable* Table = nullptr; // a kept table, or none
    std::vector<uint8_t> Bytes;   // the ZB3 file afterwards

    void Write(const std::vector<TMinuteBlock>& minutes) {
        test::TFixtureFile f(ftZB2);
        for (const TMinuteBlock& m : minutes) {
            const std::vector<uint8_t> b = m.Bytes();
            for (size_t p = 0; p < b.size(); p += 40)
                f.Raw(std::vector<uint8_t>(b.begin() + static_cast<ptrdiff_t>(p),
                                           b.begin() + static_cast<ptrdiff_t>(p + 40)));
        }
        f.End();
        f.Write(ZB2);
        Header = f.Header();
        const std::vector<uint8_t> bytes = test::ReadBytes(ZB2);
        MinStarts.clear();
        for (size_t p = 720; p + 40 <= bytes.size(); p += 40) {
            if (bytes[p + 39] == 254) MinStarts.push_back(static_cast<int64_t>(p));
            if (bytes[p + 39] == 255) {
                MinStarts.push_back(static_cast<int64_t>(p));
                break;
            }
        }
    }

    TFindTrainsStatus Run() {
        TBinaryFile zb3;
        EXPECT_TRUE(zb3.Open(ZB3, TBinaryFile::TMode::CreateOrTruncate).Ok());
        TFindTrainsInput in;
        in.ZB2Path = ZB2;
        in.ZB2Header = Header;
        in.ZB2MinStarts = MinStarts;
        in.ZB3Path = ZB3;
        in.ZB3Header = MakeZB3Header(Header);
        EXPECT_TRUE(zb3.Write(in.ZB3Header.Data(), in.ZB3Header.Bytes.size()).Ok());
        in.ZB3 = &zb3;
        in.Grader = &Grader;
        in.Table = Table;
        const TFindTrainsStatus status = FindTrains(in, Out, S, Ui);
        zb3.Close();
        Bytes = test::ReadBytes(ZB3);
        return status;
    }

    // The records of the ZB3 file after the header, up to the end marker.
    std::vector<const uint8_t*> Records() const {
        std::vector<const uint8_t*> r;
        for (size_t p = 720; p + 40 <= Bytes.size() && Bytes[p + 39] != 255; p += 40)
            r.push_back(Bytes.data() + p);
        return r;
    }
    bool EndsWithEndMarker() const {
        if (Bytes.size() < 800) return false;
        return std::all_of(Bytes.end() - 80, Bytes.end(), [](uint8_t b) { return b == 255; });
    }
};

void ClassifyByFrequency(TC2rec& t) {
    t.SpClass = t.sentFmodeF < 100 ? spNN : spNBHF;
}

TEST(TrainFinderFile, TheZB3FileHoldsEveryMinuteRecordAndTheClicksOfItsTrains) {
    TFinderRun r;
    r.Grader.Classify = ClassifyByFrequency;
    TMinuteBlock few;
    few.Train(2'000'000, 20'000, 3); // three clicks: too few to search
    TMinuteBlock withTrain = TrainMinute(12);
    withTrain.Byte(26, 7).Byte(31, 9);
    r.Write({few, withTrain, TMinuteBlock()});
    test::WriteBytes(MapFileName(r.ZB3, ftZB3), {1, 2, 3}); // an old map
    ASSERT_EQ(r.Run(), TFindTrainsStatus::Done);

    const auto recs = r.Records();
    ASSERT_EQ(recs.size(), 3u + 12u);
    EXPECT_TRUE(r.EndsWithEndMarker());
    EXPECT_EQ(r.Bytes.size(), 720u + 15 * 40 + 80);
    EXPECT_EQ(recs[0][39], 254);
    EXPECT_EQ(recs[1][39], 254);
    const uint8_t* minute2 = recs[1];
    EXPECT_EQ(minute2[26], 0); // sightings, not gap seconds
    EXPECT_EQ(minute2[31], 0);
    EXPECT_EQ(minute2[20], 0);              // no landmark score
    EXPECT_EQ(UnpackByte(minute2[11]), 12); // clicks of cetacean trains
    EXPECT_EQ(minute2[10], 0);              // none of them Hi
    for (size_t i = 2; i < 14; ++i) {
        const uint8_t* c = recs[i];
        EXPECT_EQ(c[39], 5);                // the file's first train
        EXPECT_EQ(c[36], 2 + 16 * kSpNBHF); // Mod, spNBHF
        EXPECT_EQ(c[35], 0);                // band 0, no virtual click
        EXPECT_EQ(c[24], 129);              // modal kHz
        EXPECT_EQ(BE16(c + 25), 10u);       // clicks per second
        EXPECT_EQ(UnpackByte(c[23]), 12);   // clicks in the train
    }
    EXPECT_EQ(recs[14][39], 254);
    // Header statistics: the Mod spNBHF clicks.
    EXPECT_EQ(r.Bytes[293], 2);
    EXPECT_EQ(r.Bytes[323] * 65536 + r.Bytes[324] * 256 + r.Bytes[325], 12);
    EXPECT_EQ(r.Bytes[338], 0);
    EXPECT_FALSE(FileExists(MapFileName(r.ZB3, ftZB3))); // a small file keeps no map

    EXPECT_EQ(r.Out.ClicksRead, 3 + 13);
    EXPECT_EQ(r.Out.MinutesProcessed, 3);
    EXPECT_EQ(r.Out.TrainsWritten, 1);
    EXPECT_EQ(r.Out.NBHFPositiveMinutes, 1);
    EXPECT_EQ(r.Out.CetClicksByQ[2], 12);
    EXPECT_EQ(r.Out.ModHiClicksBySp[kSpNBHF], 12);
    EXPECT_EQ(r.Out.MaxNinAccepted, 12);
}

TEST(TrainFinderFile, TrainNumbersRunFrom5To127AndStartAgain) {
    TFinderRun r;
    r.Write(std::vector<TMinuteBlock>(124, TrainMinute(8)));
    ASSERT_EQ(r.Run(), TFindTrainsStatus::Done);
    ASSERT_EQ(r.Out.TrainsWritten, 124);
    std::vector<int> numbers;
    for (const uint8_t* rec : r.Records())
        if (rec[39] != 254 && (numbers.empty() || numbers.back() != rec[39]))
            numbers.push_back(rec[39]);
    ASSERT_EQ(numbers.size(), 124u);
    EXPECT_EQ(numbers.front(), 5);
    EXPECT_EQ(numbers[122], 127);
    EXPECT_EQ(numbers[123], 5);
}

TEST(TrainFinderFile, AnIsolatedDolphinMinuteIsNotCountedAndOnlyItsDolphinTrainsDrop) {
    // Minute 2 holds one Mod 'Dolphins' train and one Mod spNBHF train, minutes 1 and 3 none.
    TFinderRun r;
    r.Grader.Classify = ClassifyByFrequency;
    TMinuteBlock both;
    AddTrain(both, 10, 60, 1'000'000);
    AddTrain(both, 12, 130, 6'000'000);
    both.Add({.Time = 11'000'000});
    r.Write({TMinuteBlock(), both, TMinuteBlock()});
    ASSERT_EQ(r.Run(), TFindTrainsStatus::Done);
    ASSERT_EQ(r.Out.TrainsWritten, 2);
    EXPECT_EQ(r.Out.NNPositiveMinutes, 0);
    EXPECT_EQ(r.Out.NBHFPositiveMinutes, 1);
    int nn = 0;
    int nbhf = 0;
    for (const uint8_t* rec : r.Records()) {
        if (rec[39] == 254) continue;
        const int sp = (rec[36] >> 4) & 7;
        const int q = rec[36] & 3;
        if (sp == kSpNN) {
            ++nn;
            EXPECT_EQ(q, 1); // Mod became Lo
        } else {
            ++nbhf;
            EXPECT_EQ(q, 2); // the rule is not about other trains
        }
    }
    EXPECT_EQ(nn, 10);
    EXPECT_EQ(nbhf, 12);
    EXPECT_EQ(r.Out.CetClicksByQ[1], 10);
    EXPECT_EQ(r.Out.CetClicksByQ[2], 12);
    EXPECT_EQ(r.Out.ModHiClicksBySp[kSpNN], 0);
    EXPECT_EQ(r.Bytes[326] * 65536 + r.Bytes[327] * 256 + r.Bytes[328], 0); // Mod/Hi spNN
    EXPECT_EQ(r.Bytes[323] * 65536 + r.Bytes[324] * 256 + r.Bytes[325], 12);

    // Two dolphin minutes in a row are both counted (the last one of the file too) and keep
    // their class.
    TFinderRun two;
    two.Grader.Classify = ClassifyByFrequency;
    two.Write({TMinuteBlock(), TrainMinute(10, 60), TrainMinute(10, 60)});
    ASSERT_EQ(two.Run(), TFindTrainsStatus::Done);
    EXPECT_EQ(two.Out.NNPositiveMinutes, 2);
    EXPECT_EQ(two.Out.CetClicksByQ[2], 20);
}

TEST(TrainFinderFile, AMinuteIndexThatDoesNotFitTheFileEndsItWithAFinishedZB3File) {
    struct TCase {
        const char* What;
        std::function<void(TFinderRun&)> Break;
        size_t MinutesWritten;
    };
    const std::vector<TCase> cases = {
        {"a block of 5 bytes",
         [](TFinderRun& r) {
             r.MinStarts = {r.MinStarts[0], r.MinStarts[1], r.MinStarts[1] + 5};
         },
         1},
        {"a first block of 5 bytes",
         [](TFinderRun& r) {
             r.MinStarts = {720, 725};
         },
         0},
        {"a block that starts inside a minute", [](TFinderRun& r) { r.MinStarts[1] += 40; }, 1},
    };
    for (const TCase& c : cases) {
        TFinderRun r;
        TMinuteBlock first;
        first.Train(1'000'000, 20'000, 2);
        r.Write({first, TrainMinute(8), TMinuteBlock()});
        c.Break(r);
        EXPECT_EQ(r.Run(), TFindTrainsStatus::ReadError) << c.What;
        EXPECT_EQ(r.Records().size(), c.MinutesWritten) << c.What;
        EXPECT_TRUE(r.EndsWithEndMarker()) << c.What;
        EXPECT_EQ(r.Bytes.size(), 720 + 40 * c.MinutesWritten + 80) << c.What;
        // The header statistics are written: the mean angle of the minutes with clicks.
        EXPECT_EQ(r.Bytes[333], c.MinutesWritten > 0 ? 50 : 0) << c.What;
    }

    // A file without minutes is no error.
    TFinderRun empty;
    empty.Write({});
    EXPECT_EQ(empty.Run(), TFindTrainsStatus::Done);
    EXPECT_EQ(empty.Bytes.size(), 800u);
    EXPECT_TRUE(empty.EndsWithEndMarker());
}

TEST(TrainFinderFile, ATableKeptFromFileToFileGivesWhatAFreshTableGives) {
    // Minutes with a train, with two trains at once and with only noise.
    TMinuteBlock two;
    AddTrain(two, 10, 60, 1'000'000);
    AddTrain(two, 12, 130, 1'010'000);
    two.Add({.Time = 11'000'000});
    const std::vector<TMinuteBlock> file = {TrainMinute(12), two, TrainMinute(3),
                                            TrainMinute(20, 120)};
    TFinderRun fresh;
    fresh.Grader.Classify = ClassifyByFrequency;
    fresh.Write(file);
    ASSERT_EQ(fresh.Run(), TFindTrainsStatus::Done);
    ASSERT_GE(fresh.Out.TrainsWritten, 3);

    TTrainTable kept;
    TFinderRun before; // another file first
    before.Table = &kept;
    before.Write(std::vector<TMinuteBlock>(5, TrainMinute(30, 100)));
    ASSERT_EQ(before.Run(), TFindTrainsStatus::Done);
    // What a run that ended inside a minute leaves: live trains and counters.
    for (int s = 1; s <= 9; ++s) {
        kept[s].Act = 30 + s;
        kept[s].Nin = 30 + s;
        kept[s].Qclass = 3;
        kept[s].ClickPosn[1] = 40;
    }
    kept.n = 9;
    kept.Purges = 4;
    kept.MaxSlotUsed = 700;
    kept.MaxNinSeen = 399;
    kept.BandGoodCount = 1000;
    kept.BandClass0Count = 1000;

    TFinderRun again;
    again.Grader.Classify = ClassifyByFrequency;
    again.Table = &kept;
    again.Write(file);
    ASSERT_EQ(again.Run(), TFindTrainsStatus::Done);
    EXPECT_EQ(again.Bytes, fresh.Bytes);
    EXPECT_EQ(again.Out.TrainsWritten, fresh.Out.TrainsWritten);
    EXPECT_EQ(again.Out.CetClicksByQ, fresh.Out.CetClicksByQ);
    EXPECT_EQ(again.Out.Purges, fresh.Out.Purges);
    EXPECT_EQ(again.Out.MaxTrainSlot, fresh.Out.MaxTrainSlot);
    EXPECT_EQ(again.Out.MaxNinSeen, fresh.Out.MaxNinSeen);
    EXPECT_EQ(again.Out.MaxNinAccepted, fresh.Out.MaxNinAccepted);
}

TEST(TrainFinderFile, StopEndsTheFileAtAMinuteAndFinishesIt) {
    TFinderRun r;
    r.Write(std::vector<TMinuteBlock>(40, TrainMinute(8)));
    r.Ui.StopAfterPumps = 1;
    ASSERT_EQ(r.Run(), TFindTrainsStatus::Done);
    EXPECT_TRUE(r.Out.Stopped);
    EXPECT_TRUE(r.S.StopFlag);
    EXPECT_GE(r.Out.MinutesProcessed, 1);
    EXPECT_LT(r.Out.MinutesProcessed, 40);
    EXPECT_TRUE(r.EndsWithEndMarker());
    size_t minutes = 0;
    for (const uint8_t* rec : r.Records()) minutes += rec[39] == 254;
    EXPECT_EQ(static_cast<int64_t>(minutes), r.Out.MinutesProcessed);
    // The progress label estimates the end of the file.
    ASSERT_GE(r.Ui.Labels.size(), 2u);
    EXPECT_EQ(r.Ui.Labels[0], "interim evaluation");
    EXPECT_EQ(r.Ui.Labels[1].rfind(" Current file ends:  ", 0), 0u) << r.Ui.Labels[1];
    EXPECT_NE(r.Ui.Labels[1].find("  STOP button (bottom of the window) safely halts process"),
              std::string::npos);
}

} // namespace
} // namespace zebo
