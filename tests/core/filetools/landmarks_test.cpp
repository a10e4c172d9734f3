/*
 * Tests the landmark-sequence search on built ZB3 files: the range and transmission-loss
 * estimates, listing scored runs to the Results memo without changing the file, marking scores
 * into byte 20 of minute records with the run count in header byte 142, stepping with
 * FindNextLandmarkSequence, refusing other file types and versions, a failed write, and the
 * button. The LandmarksTest fixture builds each file from a train plan with MakeRun. Each test
 * opens it in slot 1, searches, and calls CloseAllSlots before reading the bytes back.
 */
#include "core/filetools/landmarks.h"

#include "core/datafiles/header.h"
#include "core/shell/binary_file.h"
#include "core/shell/text_helpers.h"
#include "filetools_test_support.h"
#include "landmark_test_support.h"

#include <cerrno>
#include <cmath>
#include <sstream>

namespace zebo {
namespace {

using test::ClosingRun;
using test::DiffOutside;
using test::ReadBytes;
using test::TrainStarts;
using test::TTrainPlan;

constexpr int64_t kFirst = 56'940'000;
constexpr size_t kHeader = 720;
constexpr size_t kRec = 40;

// Splits a Results line on tabs; an empty field between two tabs is kept, so field indexes line up
// with the column header's.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
    return f;
}

// Byte 20 of each minute record of a ZB3 file, in order.
std::vector<int> MinuteMarks(const std::vector<uint8_t>& b) {
    // Steps from the end of the 720-byte header in 40-byte records; a record whose last byte is
    // 254 counts as a minute record, a last byte of 255 ends the scan, and any other record is
    // passed over.
    std::vector<int> marks;
    for (size_t pos = kHeader; pos + kRec <= b.size(); pos += kRec) {
        if (b[pos + kRec - 1] == 255) break;
        if (b[pos + kRec - 1] == 254) marks.push_back(b[pos + 20]);
    }
    return marks;
}

// Twice a one-way loss of about 33.12 is about 66.24, which formats at width 5 with one decimal as
// "66.2", the text field 13 of the worked example's listing line must carry.
TEST(LandmarkEstimatesTest, RangesAndTransmissionLossOfTheWorkedExample) {
    EXPECT_EQ(LandmarkRange(60'000), 38);
    EXPECT_EQ(LandmarkRange(15'000), 4);
    EXPECT_EQ(LandmarkRange(100'000), 68); // 67.5: half to even
    EXPECT_NEAR(LandmarkTransmissionLoss(38), 33.12, 0.005);
    EXPECT_EQ(FormatFixed(2 * LandmarkTransmissionLoss(38), 5, 1), "66.2");
}

class LandmarksTest : public test::FileToolsTest {
protected:
    // Writes `minutes` minute records from kFirst with the plan's trains in minute index
    // runMinute; with oldMark the file also carries an earlier mark, a 9 in minute index 3 as the
    // marking test asserts.
    std::string MakeRun(const std::string& name, int minutes, int runMinute,
                        const std::vector<TTrainPlan>& plan, bool oldMark = false) {
        const std::string path = dir.File(name);
        test::LandmarkRunFile(kFirst, minutes, runMinute, plan, oldMark).Write(path);
        Settle(path);
        return path;
    }
};

// Score 0 means the search must list nothing, and the ranges are then not read; otherwise the two
// ranges also fix the expected swim speed and losses.
struct TRunCase {
    const char* What;
    std::vector<TTrainPlan> Plan;
    int Score; // 0: not listed
    int StartRange, EndRange;
};

TEST_F(LandmarksTest, ScoresAndEstimatesOfKnownRuns) {
    const std::vector<TRunCase> cases = {
        {"closing run", ClosingRun(), 8, 68, 19},
        // The third and later trains at the rate of the one before are not counted: 6 trains.
        {"steady rate inside the run",
         {{10, 20000},
          {14, 14286},
          {14, 14286},
          {14, 14286},
          {14, 14286},
          {20, 10000},
          {26, 7692},
          {30, 6667}},
         7,
         68,
         21},
        // 60 ms to 15 ms: 38 m to 4 m.
        {"the worked example",
         {{10, 12000},
          {12, 10000},
          {14, 8000},
          {17, 6000},
          {20, 5000},
          {24, 4000},
          {28, 3000},
          {30, 2800}},
         8,
         38,
         4},
        // 38 m to 11 m: under 30 m closer, not listed.
        {"too short an approach",
         {{10, 12000},
          {12, 10000},
          {14, 9000},
          {17, 8000},
          {20, 7000},
          {24, 6000},
          {28, 5000},
          {30, 4800}},
         0,
         0,
         0},
    };
    // ClearResults empties the Results list for each case, so the four-line count below holds for
    // every case, not only the first.
    for (size_t n = 0; n < cases.size(); ++n) {
        const TRunCase& c = cases[n];
        s.ClearResults();
        const std::string path = MakeRun("run" + std::to_string(n) + ".ZB3", 4, 1, c.Plan);
        const std::vector<uint8_t> before = ReadBytes(path);
        ASSERT_TRUE(Open(path, 1)) << c.What;
        // false lists only: the byte comparison below checks that nothing is written in this mode.
        const TLandmarkFile r = SearchLandmarkSequences(s, ui, false);
        CloseAllSlots(s, ui);
        EXPECT_TRUE(r.Searched) << c.What << ": " << r.Error;
        EXPECT_EQ(ReadBytes(path), before) << c.What << ": listing only writes nothing";
        if (c.Score == 0) {
            EXPECT_TRUE(r.Listed.empty()) << c.What;
            EXPECT_TRUE(r.Scores.empty()) << c.What;
            continue;
        }
        ASSERT_EQ(r.Listed.size(), 1u) << c.What;
        const TLandmarkListing& l = r.Listed[0];
        EXPECT_EQ(l.Score, c.Score) << c.What;
        EXPECT_EQ(l.StartRange, c.StartRange) << c.What;
        EXPECT_EQ(l.EndRange, c.EndRange) << c.What;
        // ICIs are the plan's tick counts times 5, from the first train and the seventh (Plan[6]),
        // where the duration below also ends.
        EXPECT_EQ(l.StartIci, c.Plan[0].IciTicks * 5) << c.What;
        EXPECT_EQ(l.EndIci, c.Plan[6].IciTicks * 5) << c.What;
        // MakeRun put the run in minute index 1, so it starts and ends in kFirst + 1.
        EXPECT_EQ(l.StartMin, kFirst + 1) << c.What;
        EXPECT_EQ(l.EndMin, kFirst + 1) << c.What;
        EXPECT_EQ(l.TrainN, 5) << c.What;
        EXPECT_EQ(l.FirstQ, 2) << c.What;
        const std::vector<int64_t> starts = TrainStarts(c.Plan);
        // The division by 200 is integer, so a remainder is dropped before the conversion; for the
        // worked example the swim speed is then (38 - 4) * 1000 / ms.
        const double ms = static_cast<double>((starts[6] - starts[0]) / 200);
        EXPECT_DOUBLE_EQ(l.Sec, ms / 1000) << c.What;
        EXPECT_NEAR(l.SwimSpeed, (c.StartRange - c.EndRange) * 1000 / ms, 1e-9) << c.What;
        const double tl = LandmarkTransmissionLoss(c.StartRange);
        // rl is one constant for all cases, so source and received level differ from it only by
        // plus or minus the one-way loss.
        const double rl = 20 * std::log10(100 * 0.07 * 0.3535 * 1e6);
        EXPECT_NEAR(l.TwoWayTL, 2 * tl, 1e-9) << c.What;
        EXPECT_NEAR(l.AvSourceLevel, tl + rl, 1e-4) << c.What;
        EXPECT_NEAR(l.ReceivedLevel, rl - tl, 1e-4) << c.What;
        ASSERT_EQ(r.Scores.size(), 1u) << c.What;
        EXPECT_EQ(r.Scores[0].Mn, 1) << c.What;
        EXPECT_EQ(r.Scores[0].Score, c.Score) << c.What;
        // The Results list: its three header lines, then the run's line.
        const std::vector<std::string>& lines = s.DataMemo().Lines();
        ASSERT_EQ(lines.size(), 4u) << c.What;
        EXPECT_EQ(lines[2], LandmarkHeaderLines()[2]);
        const std::vector<std::string> f = Fields(lines[3]);
        ASSERT_EQ(f.size(), Fields(lines[2]).size()) << c.What;
        EXPECT_EQ(f[0], "3");
        EXPECT_EQ(f[1], "run" + std::to_string(n) + ".ZB3");
        if (c.StartRange == 38) {
            EXPECT_EQ(f[13], "66.2") << c.What; // the worked example's two-way loss
        }
    }
}

TEST_F(LandmarksTest, MarkingWritesTheScoresAndTheCountInOnePassThroughTheJournal) {
    // The assertion before the search shows the earlier mark, 9 in minute index 3.
    const std::string path = MakeRun("a.ZB3", 5, 1, ClosingRun(), true);
    const std::vector<uint8_t> before = ReadBytes(path);
    ASSERT_EQ(MinuteMarks(before), (std::vector<int>{0, 0, 0, 9, 0}));
    ASSERT_TRUE(Open(path, 1));
    // true lists and marks: the score goes to byte 20 of the run's minute and the run count to
    // header byte 142.
    const TLandmarkFile r = SearchLandmarkSequences(s, ui, true);
    EXPECT_TRUE(r.Marked) << r.Error;
    // A run in the file's second minute counts: the first run is never passed over.
    EXPECT_EQ(r.RunsByte, 1);
    EXPECT_EQ(Fs(1).nLandmarks, 1);
    CloseAllSlots(s, ui);
    std::vector<uint8_t> now = ReadBytes(path);
    EXPECT_EQ(now[142], 1);
    // Minute index 1 from 0 to 8, index 3 from 9 to 0.
    EXPECT_EQ(MinuteMarks(now), (std::vector<int>{0, 8, 0, 0, 0}));
    // Only bytes 20 of minute records and header byte 142 changed.
    for (size_t i : DiffOutside(before, now, {{142, 143}}))
        EXPECT_EQ((i - kHeader) % kRec, 20u) << i;
    // A second search writes nothing new.
    ASSERT_TRUE(Open(path, 1));
    EXPECT_TRUE(SearchLandmarkSequences(s, ui, true).Marked);
    CloseAllSlots(s, ui);
    EXPECT_EQ(ReadBytes(path), now);
}

TEST_F(LandmarksTest, NoRunFoundWrites255AndTheStepSaysSo) {
    // An empty plan puts no train in the file, so no run can be found.
    const std::string path = MakeRun("a.ZB3", 3, 1, {});
    ASSERT_TRUE(Open(path, 1));
    // Never searched.
    TNextLandmark n = FindNextLandmarkSequence(s, ui, 1, kFirst);
    EXPECT_EQ(n.Kind, TNextLandmark::NotMarked);
    EXPECT_EQ(n.Message, "Landmark sequences have not been marked in file 1\r\nThat can be done "
                         "using the List landmark sequences button on the export page");
    const TLandmarkFile r = SearchLandmarkSequences(s, ui, true);
    EXPECT_TRUE(r.Marked);
    // With no run found the header count is 255, not 0.
    EXPECT_EQ(r.RunsByte, 255);
    CloseAllSlots(s, ui);
    EXPECT_EQ(ReadBytes(path)[142], 255);
    // Reopened so the step reads the 255 now in the file.
    ASSERT_TRUE(Open(path, 1));
    n = FindNextLandmarkSequence(s, ui, 1, kFirst);
    EXPECT_EQ(n.Kind, TNextLandmark::NoneInFile);
    EXPECT_EQ(n.Message, "Landmark sequences were not found in file 1");
}

TEST_F(LandmarksTest, TheStepFindsTheNextScoredMinuteAndGivesIgnoreFiltersBack) {
    const std::string path = MakeRun("a.ZB3", 5, 2, ClosingRun());
    ASSERT_TRUE(Open(path, 1));
    ASSERT_TRUE(SearchLandmarkSequences(s, ui, true).Marked);
    // The step is tried with ignore filters off and on, and each time must leave the box as it
    // found it.
    for (const bool ignore : {false, true}) {
        FilterBoxClick(s, ui, fbIgnoreFilters, ignore);
        TNextLandmark n = FindNextLandmarkSequence(s, ui, 1, kFirst);
        EXPECT_EQ(n.Kind, TNextLandmark::Found);
        EXPECT_EQ(n.Minute, kFirst + 2);
        EXPECT_EQ(n.Score, 8);
        EXPECT_EQ(s.Filters.Checked[fbIgnoreFilters], ignore);
        // The first minute looked at is itself the run's.
        n = FindNextLandmarkSequence(s, ui, 1, kFirst + 1);
        EXPECT_EQ(n.Kind, TNextLandmark::Found);
        EXPECT_EQ(n.Minute, kFirst + 2);
        // From the run's own minute nothing is found: only minutes after the given one are looked
        // at.
        n = FindNextLandmarkSequence(s, ui, 1, kFirst + 2);
        EXPECT_EQ(n.Kind, TNextLandmark::NoMore);
        EXPECT_EQ(n.Message, "No more landmark sequences found.");
        EXPECT_EQ(s.Filters.Checked[fbIgnoreFilters], ignore);
    }
}

TEST_F(LandmarksTest, OnlyZB3FilesOfTheCurrentVersionAreSearchedAndNoOtherFileIsTouched) {
    // Byte 20 of a ZB1 record is raw data: nothing may be written there.
    const std::string zb1 = Make("a.ZB1", kFirst, 4);
    const std::string zb2 = Make("a.ZB2", kFirst, 4);
    // A ZB3 file of an earlier version, marked: its minute records are read another way.
    test::TFixtureFile f = test::LandmarkRunFile(kFirst, 5, 1, ClosingRun(), true);
    // Header byte 6 set to 1 makes this ZB3 file an earlier version, which is refused although it
    // holds marks.
    f.Header().SetU8(6, 1);
    const std::string old = dir.File("old.ZB3");
    f.Write(old);
    Settle(old);
    const std::vector<uint8_t> before1 = ReadBytes(zb1), before2 = ReadBytes(zb2);
    const std::vector<uint8_t> beforeOld = ReadBytes(old);
    // Marking is asked for, yet none of the three is searched, each carries an error and the batch
    // is not Ok.
    const TLandmarkBatch b = ListLandmarkSequences(s, ui, {zb1, zb2, old}, true);
    ASSERT_EQ(b.Files.size(), 3u);
    for (const TLandmarkFile& f : b.Files) {
        EXPECT_FALSE(f.Searched) << f.Path;
        EXPECT_FALSE(f.Error.empty()) << f.Path;
    }
    EXPECT_FALSE(b.Ok());
    EXPECT_EQ(ReadBytes(zb1), before1);
    EXPECT_EQ(ReadBytes(zb2), before2);
    EXPECT_EQ(ReadBytes(old), beforeOld);
    EXPECT_FALSE(s.BatchRunning);
}

TEST_F(LandmarksTest, AFailedWriteIsReportedAndTheSlotKeepsItsCount) {
    const std::string path = MakeRun("a.ZB3", 5, 1, ClosingRun(), true);
    const std::vector<uint8_t> before = ReadBytes(path);
    ASSERT_TRUE(Open(path, 1));
    // The slot's landmark count before the search, which a failed write must leave as it was.
    const int count = Fs(1).nLandmarks;
    // The first write on slot 1 fails with EIO; the fault is cleared before the slot is closed.
    InjectFault(TFaultOp::Write, 1, EIO);
    const TLandmarkFile r = SearchLandmarkSequences(s, ui, true);
    ClearFaults();
    EXPECT_TRUE(r.Searched);
    EXPECT_FALSE(r.Marked);
    EXPECT_FALSE(r.Error.empty());
    EXPECT_EQ(Fs(1).nLandmarks, count);
    bool logged = false;
    // The error must also reach the errors memo on a line starting with the writing-error text.
    for (const std::string& line : s.ErrorsMemo.Lines())
        logged = logged || line.rfind("Landmark Sequence writing error ", 0) == 0;
    EXPECT_TRUE(logged);
    CloseAllSlots(s, ui);
    // The first write failed: the old marks are all still there.
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(LandmarksTest, TheButtonListsAndMarksTheChosenFiles) {
    const std::string a = MakeRun("a.ZB3", 5, 1, ClosingRun());
    const std::string none = MakeRun("none.ZB3", 3, 1, {});
    TLandmarkControls c;
    // Nothing chosen.
    ui.Answers = {TAnswer::No};
    // With no file chosen the click returns false and says so.
    EXPECT_FALSE(ListLandmarkSequencesBtnClick(s, ui, c));
    EXPECT_TRUE(ui.WasShown("No Files selected"));
    // Chosen files: both searched and marked, the Results page asked for.
    ui.Answers = {TAnswer::No};
    ui.FileChoices = {{a, none}};
    // a holds a run and none does not: a's header count becomes 1, none's 255.
    EXPECT_TRUE(ListLandmarkSequencesBtnClick(s, ui, c));
    EXPECT_EQ(c.BigLbl, "Files listed");
    EXPECT_EQ(c.ResultsPageRequests, 1);
    EXPECT_EQ(ReadBytes(a)[142], 1);
    EXPECT_EQ(ReadBytes(none)[142], 255);
    EXPECT_EQ(s.DataMemo().Count(), 4u); // the header lines and a's run
    EXPECT_FALSE(s.BatchRunning);
}

} // namespace
} // namespace zebo
