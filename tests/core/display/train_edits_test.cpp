/*
 * Tests the commands that edit click records of an open file in place: train edits found from a
 * pointer time, whole-minute and range marking, clearing marks and species quality, and batch
 * clearing. Each test writes a fixture file, opens it in a slot, runs a command, then closes the
 * slot and compares the file's bytes with the bytes expected. `before` is the file as opened,
 * since opening may correct header counts. The log lines, the timed messages and the repair
 * journal are also checked, and the journal is undone to show that edits can be reversed.
 */
#include "core/display/train_edits.h"

#include "core/datafiles/repair_journal.h"
#include "core/datafiles/zb3_format.h"
#include "core/display/screen_model.h"
#include "core/display/time_text.h"
#include "core/filters/species_names.h"
#include "core/shell/binary_file.h"
#include "core/slots/reader_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace zebo::test {
namespace {

// The records begin after a 720-byte header and are 40 bytes each, so record 2 starts at byte 720
// + 2 * 40 = 800.
constexpr int kHeader = 720;
constexpr int kRec = 40;

// Gives a pointer into `bytes` at the start of record `index`, where index 0 is the first record
// after the header. There is no bounds check.
uint8_t* Rec(std::vector<uint8_t>& bytes, int index) {
    return bytes.data() + kHeader + kRec * index;
}

// A click of train `train`: quality Hi, species good, unclassed: byte 36 = 0x2B.
TZB3Click Click(uint32_t tick, uint8_t train, uint8_t qn = 3, uint8_t spClass = spUnClassed) {
    // Only the fields set here differ from a default click. With the default `qn` of 3, the tests
    // expect byte 36 to be 0x2B, and lowering the quality gives 0x2A.
    TZB3Click c;
    c.Time = tick;
    c.Ncyc = 10;
    c.avF = 130;
    c.EndFreq = 125;
    c.MaxPk = 100;
    c.BandN = 1;
    c.NinTrain = 20;
    c.tallModeF = 130;
    c.avPRF = 100; // the start-up filters want a train's rate and level
    c.tavSPL = 50;
    c.Qn = qn;
    c.SpGood = true;
    c.SpClass = spClass;
    c.TrainNumber = train;
    return c;
}

// Builds a record that no click builder could make: the tick goes big-endian into bytes 0 to 2,
// and the class goes into the last byte (byte 39), which is also the byte that a trash edit sets
// to rcDeleted.
std::vector<uint8_t> RawRecord(uint8_t cls, uint32_t tick) {
    std::vector<uint8_t> r(kRec, 0);
    r[0] = static_cast<uint8_t>(tick >> 16);
    r[1] = static_cast<uint8_t>(tick >> 8);
    r[2] = static_cast<uint8_t>(tick);
    r[kRec - 1] = cls;
    return r;
}

// Records, by index: 0 minute; 1 train 7 at 1000; 2 train 7 at 2000; 3 train 8 at 2500; 4 a
// deleted record; 5 a record of class 200; 6 class 252; 7 train 7 at 4000; 8 a click of class
// 3 at 4500; 9 train 7 at 5000; 10 minute; 11 train 7 at 500. An edit of train 7 at tick 1500
// of the first minute changes records 2, 7 and 9.
TFixtureFile TrainFile(uint8_t qn = 3) {
    // The found record is the first train 7 click at or after the pointer. The other trains, the
    // odd classes and the next minute's train 7 click are there to show that an edit leaves them
    // alone.
    TFixtureFile f(ftZB3);
    f.Minute()
        .Click(Click(1000, 7, qn))
        .Click(Click(2000, 7, qn))
        .Click(Click(2500, 8, qn))
        .Raw(RawRecord(rcDeleted, 3000))
        .Raw(RawRecord(200, 3200))
        .Raw(RawRecord(252, 3400))
        .Click(Click(4000, 7, qn))
        .Click(Click(4500, 3, qn))
        .Click(Click(5000, 7, qn))
        .Minute()
        .Click(Click(500, 7, qn));
    return f.End();
}
// These are the record indices of the three train 7 clicks of minute 0 from tick 2000 on. Record 1
// comes before the pointer and record 11 is in the next minute.
const std::vector<int> kEdited = {2, 7, 9};

class TrainEditTest : public ReaderTest {
protected:
    // Ignoring the filters lets every click be found. WholeFileEditTest skips this step so that
    // its start-up filters apply.
    void SetUp() override {
        ReaderTest::SetUp();
        FilterBoxClick(s, ui, fbIgnoreFilters, true);
    }
    // Clears any injected write faults so they cannot reach the next test.
    void TearDown() override { ClearFaults(); }
    // `written` is read before the open and `before` after it, so any header correction made by
    // opening shows up only as the difference between the two.
    std::string OpenTrainFile(const TFixtureFile& f, int slot = 2) {
        path = Write(f, "t.ZB3");
        written = ReadBytes(path);
        Open(path, slot);
        // The file as opened and mapped: opening and mapping may correct header counts.
        SeekSlot(s, ui, slot, kFirst + 1, 0);
        before = ReadBytes(path);
        return path;
    }
    // Builds a pointer time as a minute offset from kFirst plus a tick within that minute.
    static TRecTime At(int minute, int tick) {
        return {static_cast<int32_t>(kFirst + minute), tick};
    }

    std::string path;
    std::vector<uint8_t> written; // the fixture as written
    std::vector<uint8_t> before;  // as opened and mapped
};

// One edit command: `Byte` is the offset within a record that it changes, and `Part` is the middle
// of the log line it should write.
struct TEditCase {
    TTrainEdit Edit;
    int Byte;
    uint8_t Want; // the byte in every edited record
    const char* Part;
};

TEST_F(TrainEditTest, EachCommandChangesTheTrainFromTheFoundRecordToTheEndOfItsMinute) {
    // Each expected byte differs from the fixture's 0x2B (or from an unmarked 0x00 at byte 34)
    // only in the part the command edits. Removing the species from an unclassed click leaves 0x2B
    // unchanged, but it still writes a log line.
    const TEditCase cases[] = {
        {teNBHF, 36, 0x0B, "unclassed \tNBHF\tHi \t7"},
        {teDolphin, 36, 0x1B, "unclassed \tDolphin\tHi \t7"},
        {teSonar, 36, 0x3B, "unclassed \tSonar\tHi \t7"},
        {teRemoveSpecies, 36, 0x2B, "unclassed \t to unclassed  \tHi \t7"},
        {teLowerQuality, 36, 0x2A, "Q3\tQ2\t\t7"},
        {teMark, 34, 0x80, "unclassed\tmarked\tHi\t7"},
        {teUnmark, 34, 0x00, "unclassed\tunmarked\tHi\t7"},
        {teTrash, 39, rcDeleted, "Q3\tQtrash\t7"},
    };
    // Each case opens a fresh fixture and clears the results, so the memo holds only the log
    // header and this edit's line.
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.Part);
        OpenTrainFile(TrainFile());
        s.ClearResults();
        const TEditResult r = MarkClick(s, ui, 2, At(0, 1500), c.Edit);
        ASSERT_TRUE(r.Ok()) << r.Message;
        EXPECT_EQ(r.Train, 7);

        std::vector<uint8_t> want = before;
        for (int i : kEdited) Rec(want, i)[c.Byte] = c.Want;
        CloseSlot(s, ui, 2);
        EXPECT_EQ(ReadBytes(path), want);

        // The logged time is that of the found record, tick 2000, not the pointer's tick 1500.
        const std::string line =
            "Edit:\tt.ZB3\t" + FullTimeText(At(0, 2000)) + "\t" + c.Part + "\t";
        EXPECT_EQ(s.DataMemo().Lines(), (std::vector<std::string>{kEditLogHeader, line}));
        // Removes the journal so the next case starts with none.
        std::filesystem::remove(RepairJournalPath(path));
    }
}

TEST_F(TrainEditTest, RefusalsWriteNothing) {
    // A ZB1 file, which the train edits must refuse with the same message as for no ZB3 file at
    // all.
    TFixtureFile zb1(ftZB1);
    zb1.Minute().Click(Zb1Click(1000)).End();
    TFixtureFile early = TrainFile();
    // Header byte 6 set to 1 makes the file read as version 1, which the cases expect to be
    // refused as too early.
    early.Header().Bytes[6] = 1;
    struct TCase {
        const char* Name;
        int Slot;
        TTrainEdit Edit;
        bool EncSpInUse;
        const TFixtureFile* File;
        std::string Want;
    };
    const TFixtureFile normal = TrainFile();
    // Every case opens its file in slot 2. Slot 0 is no file band, and slot 3 has no file open.
    const TCase cases[] = {
        // No fallback to another file when the pointer is over no file band.
        {"no band", 0, teMark, false, &normal, kNotOverZB3},
        {"empty slot", 3, teNBHF, false, &normal, kNotOverZB3},
        {"ZB1 file", 2, teMark, false, &zb1, kNotOverZB3},
        {"version 1 mark", 2, teMark, false, &early, kTooEarlyVersion},
        // The species edits refuse version 1 files as the marks do.
        {"version 1 species", 2, teSonar, false, &early, kTooEarlyVersion},
        {"encounter species", 2, teNBHF, true, &normal,
         "While an encounter classifier is in use you can only remove a species classification"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string p = Write(*c.File, c.File == &zb1 ? "a.ZB1" : "a.ZB3");
        Open(p, 2);
        // The file and its journal as opened: the opening itself may correct header counts.
        const std::vector<uint8_t> was = ReadBytes(p);
        const bool journal = std::filesystem::exists(RepairJournalPath(p));
        // With no journal, `was` fills the slot only as a placeholder. It is compared only when a
        // journal exists.
        const std::vector<uint8_t> journalWas = journal ? ReadBytes(RepairJournalPath(p)) : was;
        s.ClearResults();
        ui.Messages.clear();
        s.Filters.EncSpInUse = c.EncSpInUse;
        const TEditResult r = declassifyClick(s, ui, c.Slot, At(0, 1500), c.Edit);
        EXPECT_EQ(r.Status, TEditResult::esRefused);
        EXPECT_EQ(ui.Messages, std::vector<std::string>{c.Want});
        EXPECT_TRUE(s.DataMemo().Lines().empty());
        CloseSlot(s, ui, 2);
        EXPECT_EQ(ReadBytes(p), was);
        ASSERT_EQ(std::filesystem::exists(RepairJournalPath(p)), journal);
        if (journal) {
            EXPECT_EQ(ReadBytes(RepairJournalPath(p)), journalWas);
        }
        // Resets the flag so the next case does not inherit it.
        s.Filters.EncSpInUse = false;
    }
}

TEST_F(TrainEditTest, RemovingAnEncounterSpeciesClearsByte38Only) {
    TFixtureFile f(ftZB3);
    TZB3Click a = Click(1000, 7), b = Click(2000, 7);
    // The test expects byte 38 to hold this encounter species number and removing the species to
    // set it to 0. Byte 36 is left unchanged.
    a.EncSpN = b.EncSpN = 246;
    f.Minute().Click(a).Click(b).End();
    OpenTrainFile(f);
    s.Filters.EncSpInUse = true;
    // The pointer is at tick 500, so the found record is record 1 at tick 1000, and both records
    // of train 7 are changed.
    const TEditResult r = declassifyClick(s, ui, 2, At(0, 500), teRemoveSpecies);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(r.LogLine, "Edit:\tt.ZB3\t" + FullTimeText(At(0, 1000)) + "\t" +
                             DefaultSpeciesName(246) + "   to unclassed  \tHi \t7\t");
    CloseSlot(s, ui, 2);
    std::vector<uint8_t> want = before;
    Rec(want, 1)[38] = 0;
    Rec(want, 2)[38] = 0;
    EXPECT_EQ(ReadBytes(path), want);
}

TEST_F(TrainEditTest, ReadOnlyFileIsRefused) {
    OpenTrainFile(TrainFile());
    CloseSlot(s, ui, 2);
    // Removing every write permission makes the second open read-only. Since the slot was already
    // opened and closed, the header corrections are already in `before`.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read);
    Open(path, 2);
    const TEditResult r = MarkClick(s, ui, 2, At(0, 1500), teMark);
    EXPECT_EQ(r.Status, TEditResult::esRefused);
    EXPECT_EQ(r.Message, "t.ZB3 is read-only: no change made");
    EXPECT_EQ(ReadBytes(path), before);
}

// All three cases are refusals with a timed message shown for 5000 ms. None of them writes the log
// header, an edit line or any byte.
TEST_F(TrainEditTest, MinuteStartAndNonTrainClicksAreTimedRefusals) {
    OpenTrainFile(TrainFile());
    struct TCase {
        TRecTime At;
        const char* Want;
    };
    const TCase cases[] = {
        {At(0, 0), "Start of minute found.  No change made"},
        // After the last click of the minute the next minute's record is found.
        {At(0, 6000), "Start of minute found.  No change made"},
        {At(0, 4200), "Train not identified.  No change made"}, // class 3 at 4500
    };
    for (const TCase& c : cases) {
        ui.Timed.clear();
        const TEditResult r = MarkClick(s, ui, 2, c.At, teMark);
        EXPECT_EQ(r.Status, TEditResult::esRefused);
        // (Passing over the record of class 200 also reports it.)
        ASSERT_FALSE(ui.Timed.empty());
        // Uses `back()` because more than one timed message can be pushed during a single search.
        EXPECT_EQ(ui.Timed.back().Text, c.Want);
        EXPECT_EQ(ui.Timed.back().Ms, 5000);
    }
    EXPECT_FALSE(s.EditHeaderWritten);
    for (const std::string& line : s.DataMemo().Lines()) EXPECT_NE(line.rfind("Edit:", 0), 0U);
    CloseSlot(s, ui, 2);
    EXPECT_EQ(ReadBytes(path), before);
}

// The fixture's clicks are built with quality 0. The command still succeeds, but it writes no byte
// and logs only the file name and time.
TEST_F(TrainEditTest, LowerQualityAtZeroWritesNothingAndLogsOnlyTheTime) {
    OpenTrainFile(TrainFile(0));
    const TEditResult r = declassifyClick(s, ui, 2, At(0, 1500), teLowerQuality);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.LogLine, "Edit:\tt.ZB3\t" + FullTimeText(At(0, 2000)) + "\t\t");
    CloseSlot(s, ui, 2);
    EXPECT_EQ(ReadBytes(path), before);
}

// The found record is the quality-2 click at tick 1000. Its quality is lowered to 1 (0x29) and
// written into both clicks, so the quality-1 click keeps 0x29 instead of dropping to 0.
TEST_F(TrainEditTest, LowerQualityWritesTheFoundRecordsValueIntoTheWholeTrain) {
    TFixtureFile f(ftZB3);
    f.Minute().Click(Click(1000, 9, 2)).Click(Click(2000, 9, 1)).End();
    OpenTrainFile(f);
    ASSERT_TRUE(declassifyClick(s, ui, 2, At(0, 500), teLowerQuality).Ok());
    CloseSlot(s, ui, 2);
    std::vector<uint8_t> want = before;
    Rec(want, 1)[36] = 0x29;
    Rec(want, 2)[36] = 0x29;
    EXPECT_EQ(ReadBytes(path), want);
}

TEST_F(TrainEditTest, EditLogHeaderIsWrittenOnceUntilTheResultsAreCleared) {
    OpenTrainFile(TrainFile());
    // With this flag set, the logged time text starts with a quote, which is what the prefix check
    // on lines[2] expects.
    s.ForceDateTimeToString = true;
    ASSERT_TRUE(MarkClick(s, ui, 2, At(0, 1500), teMark).Ok());
    ASSERT_TRUE(MarkClick(s, ui, 2, At(0, 1500), teUnmark).Ok());
    const std::vector<std::string> lines = s.DataMemo().Lines();
    // The header plus two edit lines: the second edit does not repeat the header.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], kEditLogHeader);
    EXPECT_EQ(lines[2].rfind("Edit:\tt.ZB3\t'", 0), 0U) << lines[2];
    EXPECT_TRUE(s.ResultsUnsaved);
    // Clearing the results makes the next edit write the header again, at the top of the memo.
    s.ClearResults();
    ASSERT_TRUE(MarkClick(s, ui, 2, At(0, 1500), teMark).Ok());
    EXPECT_EQ(s.DataMemo().Lines().front(), kEditLogHeader);
}

TEST_F(TrainEditTest, MarkThenUnmarkGivesTheFileBackAndTheJournalUndoesAnEdit) {
    OpenTrainFile(TrainFile());
    ASSERT_TRUE(MarkClick(s, ui, 2, At(0, 1500), teMark).Ok());
    ASSERT_TRUE(MarkClick(s, ui, 2, At(0, 1500), teUnmark).Ok());
    // Marking and unmarking the same train restores byte 34, so the file matches `before` again.
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_TRUE(declassifyClick(s, ui, 2, At(0, 1500), teTrash).Ok());
    CloseSlot(s, ui, 2);
    EXPECT_NE(ReadBytes(path), before);
    const TUndoResult undo = UndoRepairs(path);
    ASSERT_TRUE(undo.Ok) << undo.Message;
    // The undo puts back every journaled write: the edits', and the header corrections of the
    // opening.
    EXPECT_EQ(undo.Writes, 3 + (written == before ? 0 : 1));
    EXPECT_EQ(ReadBytes(path), written);
}

// A minute of 5,500 clicks of train 9 after one of train 8: more than the reader's buffer of
// 5,400 records, so the train runs over its boundary.
constexpr int kLongTrain = 5500;
// Record 0 is the minute, record 1 is train 8 at tick 50, records 2 to 5501 are train 9 from tick
// 100 to 11098 in steps of 2, then come the next minute and its train 9 click at tick 100.
TFixtureFile LongTrainFile() {
    TFixtureFile f(ftZB3);
    f.Minute().Click(Click(50, 8));
    for (int k = 0; k < kLongTrain; ++k) f.Click(Click(100 + 2 * k, 9));
    f.Minute().Click(Click(100, 9));
    return f.End();
}

TEST_F(TrainEditTest, TrainOverTheBufferBoundaryIsChangedWhole) {
    OpenTrainFile(LongTrainFile());
    // A pointer at tick 60 passes the train 8 click at tick 50 and finds train 9's first click at
    // tick 100. Only minute 0's 5,500 clicks change.
    const TEditResult r = declassifyClick(s, ui, 2, At(0, 60), teSonar);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(r.RecordsChanged, kLongTrain);
    CloseSlot(s, ui, 2);
    std::vector<uint8_t> want = before;
    for (int k = 0; k < kLongTrain; ++k) Rec(want, 2 + k)[36] = 0x3B;
    EXPECT_EQ(ReadBytes(path), want);
}

TEST_F(TrainEditTest, FailedWriteLeavesEachRecordBeforeOrAfterTheEditAndSaysSo) {
    // Count the writes of the whole edit on a copy, then fail each of them in turn.
    OpenTrainFile(LongTrainFile());
    ClearFaults();
    ASSERT_TRUE(MarkClick(s, ui, 2, At(0, 60), teMark).Ok());
    // Counting the writes without a fault gives the total, so the loop can fail each write exactly
    // once.
    const int64_t writes = FaultOpCount(TFaultOp::Write);
    ASSERT_GE(writes, 4); // two buffers: a journal entry and the records for each
    CloseSlot(s, ui, 2);

    for (int64_t nth = 1; nth <= writes; ++nth) {
        SCOPED_TRACE(nth);
        // Removes the journal left by the earlier run so each iteration's journal holds only its
        // own edit.
        std::filesystem::remove(RepairJournalPath(dir.File("t.ZB3")));
        OpenTrainFile(LongTrainFile());
        s.ClearResults();
        s.ErrorsMemo.Clear();
        ClearFaults();
        InjectFault(TFaultOp::Write, nth, EIO);
        const TEditResult r = MarkClick(s, ui, 2, At(0, 60), teMark);
        ClearFaults();
        EXPECT_EQ(r.Status, TEditResult::esFailed);
        EXPECT_NE(r.Message.find("could not be written"), std::string::npos) << r.Message;
        EXPECT_EQ(s.ErrorsMemo.Lines(), std::vector<std::string>{r.Message});
        EXPECT_TRUE(s.DataMemo().Lines().empty()); // no edit line for an edit not made
        CloseSlot(s, ui, 2);

        // Each train 9 record must be either untouched or exactly the marked version, with bit
        // 0x80 of byte 34 set. A record left half-written would fail the check.
        const std::vector<uint8_t> now = ReadBytes(path);
        ASSERT_EQ(now.size(), before.size());
        int marked = 0;
        for (int k = 0; k < kLongTrain; ++k) {
            const uint8_t* a = Rec(before, 2 + k);
            const uint8_t* b = now.data() + kHeader + kRec * (2 + k);
            const bool same = std::equal(a, a + kRec, b);
            std::vector<uint8_t> edited(a, a + kRec);
            edited[34] |= 0x80;
            ASSERT_TRUE(same || std::equal(edited.begin(), edited.end(), b)) << k;
            marked += same ? 0 : 1;
        }
        // The failure of the second buffer's write leaves the first buffer's records marked.
        const bool secondBuffer = nth > writes / 2;
        EXPECT_EQ(marked > 0, secondBuffer);
        EXPECT_EQ(r.Message.find("were changed") != std::string::npos, secondBuffer);
        if (secondBuffer) {
            // The records the failed edit did change go back with the journal.
            const TUndoResult undo = UndoRepairs(path);
            ASSERT_TRUE(undo.Ok) << undo.Message;
            EXPECT_EQ(ReadBytes(path), written);
            // Removes the file the undo leaves beside the journal, so the next iteration starts
            // without it.
            std::filesystem::remove(RepairJournalPath(path) + ".undone");
        }
        // The file still reads whole.
        Open(path, 2);
        SeekSlot(s, ui, 2, kFirst, 0);
        // Two minute records, the click of train 8, train 9 and its click in the next minute.
        EXPECT_EQ(ReadAll(2).size(), static_cast<size_t>(kLongTrain + 4));
        CloseSlot(s, ui, 2);
    }
}

TEST_F(TrainEditTest, EditPointerTimeStepsBackFourPixelsButNotIntoTheMinuteBefore) {
    s.Display.Screen.Zoom = TZoomLevel{td10us};
    s.Display.Geometry.DisplayLeft = 0;
    s.Display.Geometry.DisplayRight = 899;
    s.Display.Geometry.DisplayWidth = 900;
    const int64_t perPixel = s.Display.Screen.Zoom.TicksPerPixel();
    const int64_t span = ScreenSpanTicks(s.Display);
    ASSERT_GT(perPixel, 0);
    // The screen starts 3 ticks into the minute.
    s.ScreenCursor = {static_cast<int32_t>(kFirst), static_cast<int32_t>(span + 3)};
    struct TCase {
        int X;
        int64_t Tick;
    };
    // The pointer time steps back 4 pixels: x 500 gives pixel 496, and x 4 gives pixel 0, which is
    // tick 3. At x 1 and x 0 the step would fall before the minute, so the result stays at tick 0
    // of kFirst.
    const TCase cases[] = {{500, 3 + 496 * perPixel}, {4, 3}, {1, 0}, {0, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.X);
        const TRecTime t = EditPointerTime(s, c.X);
        EXPECT_EQ(t.Mn, kFirst);
        EXPECT_EQ(t.FiveMuSec, c.Tick);
    }
}

// Minute 0: an NBHF click of train 7 (Hi) and a dolphin click of train 8; minute 1: train 7.
// Every click marked when `marked`; byte 36 has species good set.
TFixtureFile FilterFile(bool marked) {
    // Builds each click with quality 3 and species `sp`, and sets its mark bit from `marked`.
    auto c = [&](uint32_t tick, uint8_t train, uint8_t sp) {
        TZB3Click k = Click(tick, train, 3, sp);
        k.Marked = marked;
        return k;
    };
    TFixtureFile f(ftZB3);
    // Records 0 and 3 are the minutes, record 1 is train 7 NBHF, record 2 is train 8 of class
    // spNN, and record 4 is train 7 NBHF.
    f.Minute().Click(c(1000, 7, spNBHF)).Click(c(2000, 8, spNN)).Minute().Click(c(500, 7, spNBHF));
    return f.End();
}

class WholeFileEditTest : public TrainEditTest {
protected:
    // Skips TrainEditTest's ignore-filters click, so the NBHF filter applies and the record 2
    // click fails it.
    void SetUp() override { ReaderTest::SetUp(); } // the start-up filters: Hi, Mod, NBHF
};

TEST_F(WholeFileEditTest, MarkThisMinuteMarksTheClicksThatPassTheFiltersInSlot2Only) {
    OpenTrainFile(FilterFile(false), 2);
    struct TCase {
        int Minute;
        std::vector<int> Marked;
    };
    // The last minute of the file ends at the end of data.
    const TCase cases[] = {{0, {1}}, {1, {4}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Minute);
        // Restores the unmarked file before each case so that the earlier minute's mark is not
        // carried over.
        WriteBytes(path, before);
        Open(path, 2);
        const TEditResult r = Markthisminute1Click(s, ui, kFirst + c.Minute);
        ASSERT_TRUE(r.Ok()) << r.Message;
        CloseSlot(s, ui, 2);
        std::vector<uint8_t> want = before;
        for (int i : c.Marked) Rec(want, i)[34] |= 0x80;
        EXPECT_EQ(ReadBytes(path), want);
    }
    // The same command on a file in slot 1 is refused with kOnlyFile2.
    Open(path, 1);
    const TEditResult r = Markthisminute1Click(s, ui, kFirst);
    EXPECT_EQ(r.Status, TEditResult::esRefused);
    EXPECT_EQ(r.Message, kOnlyFile2);
}

TEST_F(WholeFileEditTest, MarkSelectedTrainsMarksEveryPassingClickOfTheRange) {
    OpenTrainFile(FilterFile(false), 2);
    SetFullRange(s);
    ASSERT_TRUE(MarkSelectedTrainsClick(s, ui).Ok());
    CloseSlot(s, ui, 2);
    std::vector<uint8_t> want = before;
    Rec(want, 1)[34] |= 0x80;
    Rec(want, 4)[34] |= 0x80;
    EXPECT_EQ(ReadBytes(path), want);
}

TEST_F(WholeFileEditTest, ClearAllMarksAndSpeciesQualityLeaveSlot3Alone) {
    // Every click starts out marked. Slot 3 gets a copy too, to show that neither command touches
    // it.
    const std::vector<uint8_t> marked = FilterFile(true).Bytes();
    for (const char* name : {"1.ZB3", "2.ZB3", "3.ZB3"}) WriteBytes(dir.File(name), marked);
    Open(dir.File("1.ZB3"), 1);
    Open(dir.File("2.ZB3"), 2);
    Open(dir.File("3.ZB3"), 3);
    std::vector<uint8_t> cleared = marked;
    // Clearing removes the mark on all three clicks, including the one that fails the species
    // filter.
    for (int i : {1, 2, 4}) Rec(cleared, i)[34] &= 0x7F;
    std::vector<uint8_t> lowered = cleared;
    // The species-quality clear is expected to clear bit 0x08 of byte 36 on top of the cleared
    // marks.
    for (int i : {1, 2, 4}) Rec(lowered, i)[36] &= static_cast<uint8_t>(~8);

    for (const TEditResult& r : RemoveMarksBtnClick(s, ui)) EXPECT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(ReadBytes(dir.File("1.ZB3")), cleared);
    EXPECT_EQ(ReadBytes(dir.File("2.ZB3")), cleared);
    EXPECT_EQ(ReadBytes(dir.File("3.ZB3")), marked);
    for (const TEditResult& r : ClearSpClassQBtnClick(s, ui)) EXPECT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(ReadBytes(dir.File("1.ZB3")), lowered);
    EXPECT_EQ(ReadBytes(dir.File("2.ZB3")), lowered);
    EXPECT_EQ(ReadBytes(dir.File("3.ZB3")), marked);
}

TEST_F(WholeFileEditTest, ClearAllMarksSkipsAnEarlyVersionWithATimedMessage) {
    TFixtureFile early = FilterFile(true);
    early.Header().Bytes[6] = 1;
    // Only slot 1 is open, so the command returns a single result. It is refused, and the file
    // bytes are unchanged.
    OpenTrainFile(early, 1);
    const std::vector<TEditResult> r = RemoveMarksBtnClick(s, ui);
    ASSERT_EQ(r.size(), 1U);
    EXPECT_EQ(r[0].Status, TEditResult::esRefused);
    ASSERT_EQ(ui.Timed.size(), 1U);
    EXPECT_EQ(ui.Timed[0].Text, "File 1 ZB3 file version is too early to allow train marking");
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(WholeFileEditTest, BatchButtonAsksForFilesAndSaysWhenNoneAreChosen) {
    // With no file choice queued in the stub UI, the dialog returns nothing. The command then
    // shows "No Files selected" for 2000 ms.
    const TBatchMarksResult none = ClearMarksFromBatchBtnClick(s, ui);
    EXPECT_EQ(none.Files, 0);
    ASSERT_EQ(ui.Timed.size(), 1U);
    EXPECT_EQ(ui.Timed[0].Text, "No Files selected");
    EXPECT_EQ(ui.Timed[0].Ms, 2000);
    EXPECT_EQ(ui.DialogTitles,
              std::vector<std::string>{"Select one or more files for removal of marks"});

    const std::vector<uint8_t> marked = FilterFile(true).Bytes();
    WriteBytes(dir.File("a.ZB3"), marked);
    ui.FileChoices.push_back({dir.File("a.ZB3")});
    const TBatchMarksResult one = ClearMarksFromBatchBtnClick(s, ui);
    EXPECT_EQ(one.Files, 1);
    std::vector<uint8_t> cleared = marked;
    for (int i : {1, 2, 4}) Rec(cleared, i)[34] &= 0x7F;
    EXPECT_EQ(ReadBytes(dir.File("a.ZB3")), cleared);
}

TEST_F(WholeFileEditTest, BatchClearsTheMarksOfTheZB3FilesGiven) {
    const std::vector<uint8_t> marked = FilterFile(true).Bytes();
    WriteBytes(dir.File("a.ZB3"), marked);
    WriteBytes(dir.File("b.ZB3"), marked);
    TFixtureFile zb1(ftZB1);
    zb1.Minute().Click(Zb1Click(1000)).End();
    zb1.Write(dir.File("c.ZB1"));
    // The ZB1 file as an opening leaves it (it may correct header counts).
    Open(dir.File("c.ZB1"), 1);
    CloseSlot(s, ui, 1);
    const std::vector<uint8_t> zb1Bytes = ReadBytes(dir.File("c.ZB1"));
    const TBatchMarksResult r =
        ClearMarksFromBatch(s, ui, {dir.File("a.ZB3"), dir.File("c.ZB1"), dir.File("b.ZB3")});
    // The ZB1 file in the middle of the list is skipped and not counted as failed. Only the two
    // ZB3 files are counted.
    EXPECT_EQ(r.Files, 2);
    EXPECT_EQ(r.Failed, 0);
    std::vector<uint8_t> cleared = marked;
    for (int i : {1, 2, 4}) Rec(cleared, i)[34] &= 0x7F;
    EXPECT_EQ(ReadBytes(dir.File("a.ZB3")), cleared);
    EXPECT_EQ(ReadBytes(dir.File("b.ZB3")), cleared);
    EXPECT_EQ(ReadBytes(dir.File("c.ZB1")), zb1Bytes);
    EXPECT_EQ(s.Filters.BigLblCaption, "completed");
    EXPECT_FALSE(s.Fs[1].Open);
    EXPECT_FALSE(s.BatchRunning);
}

} // namespace
} // namespace zebo::test
