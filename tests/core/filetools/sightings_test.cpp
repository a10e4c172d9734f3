/*
 * Tests reading a sightings table, lines of a minute (or a time) and a code followed by species
 * names, and writing it into ZB3 files as up to six codes in bytes 26 to 31 of each minute record
 * and up to ten 8-byte names in header bytes 360 to 439. ParseSightingsTable gives a
 * TSightingsTable or the number of the first bad line. WriteSightingsToFiles clears old sightings,
 * writes the new ones and reports an outcome per file. AddSightingsDataBtnClick reads the whole
 * Results list before any file, then asks its questions and writes.
 */
#include "core/filetools/sightings.h"

#include "core/datafiles/header.h"
#include "core/datafiles/repair_journal.h"
#include "core/shell/file_system.h"
#include "filetools_test_support.h"

#include <optional>

namespace zebo {
namespace {

using test::DiffOutside;
using test::ReadBytes;

constexpr int64_t kFirst = 56'940'000; // 3 April 2008 16:00
constexpr size_t kHeader = 720;
constexpr size_t kRec = 40;

// File position of minute index i of a fixture made only of minute records.
size_t MinutePos(size_t i) {
    // Minute i lies after the 720-byte header at 40 bytes a record: minute 2 starts at 720 + 80 =
    // 800.
    return kHeader + kRec * i;
}
std::vector<uint8_t> Sighted(const std::vector<uint8_t>& b, size_t minuteIndex) {
    // The six sighting codes of a minute record, from offset 26.
    const size_t at = MinutePos(minuteIndex) + 26;
    return {b.begin() + static_cast<ptrdiff_t>(at), b.begin() + static_cast<ptrdiff_t>(at + 6)};
}
std::vector<uint8_t> NameBlock(const std::vector<uint8_t>& b) {
    // 80 bytes from 360: ten names of 8 bytes, the first at 360 as the "Bird" test shows.
    return {b.begin() + 360, b.begin() + 440};
}

// ErrorLine counts from 1 with blank lines included; OutOfOrderLine is the first line whose minute
// is earlier than the line before, 0 when the table is in order.
struct TParseCase {
    const char* What;
    std::vector<std::string> Lines;
    std::vector<int64_t> Minutes;
    std::vector<int> Codes;
    std::vector<std::string> Names;
    int ErrorLine = 0; // 0: the table is read
    int OutOfOrderLine = 0;
};

TEST(SightingsTableTest, LinesGiveCodesNamesOrTheLineThatCannotBeRead) {
    const std::vector<TParseCase> cases = {
        {"one line", {"56940001 12"}, {56940001}, {12}, {}},
        {"tab separator, spaces in the code field", {"56940001\t 7 seen"}, {56940001}, {7}, {}},
        {"blank lines are passed over",
         {"", "56940001 12", "   ", "56940002 13", ""},
         {56940001, 56940002},
         {12, 13},
         {}},
        {"out of order: sorted, one minute keeps its order",
         {"56940005   1", "56940002   2", "56940005   3"},
         {56940002, 56940005, 56940005},
         {2, 1, 3},
         {},
         0,
         2},
        {"a time in place of the minute", {"2008-04-03 16:01 7"}, {56940001}, {7}, {}},
        {"names follow the sightings, 8 characters each",
         {"56940001 246", "Porpoise sighting", "", "Seal"},
         {56940001},
         {246},
         {"Porpoise", "Seal"}},
        {"names only: an empty table", {"Seal"}, {}, {}, {"Seal"}},
        {"no line at all", {}, {}, {}, {}},
        {"code 255 is the last code", {"56940001 255"}, {56940001}, {255}, {}},
        {"code above 255", {"56940001 12", "56940002 300"}, {}, {}, {}, 2},
        {"negative code", {"56940001  -1"}, {}, {}, {}, 1},
        {"minute not a number", {"56940001 1", "", "5694000x 12"}, {}, {}, {}, 3},
        {"no code", {"56940001"}, {}, {}, {}, 1},
        {"a time that is no time", {"2008-13-04 00:01 7"}, {}, {}, {}, 1},
    };
    for (const TParseCase& c : cases) {
        const TSightingsParse p = ParseSightingsTable(c.Lines);
        if (c.ErrorLine > 0) {
            EXPECT_FALSE(p.Ok) << c.What;
            EXPECT_EQ(p.Line, c.ErrorLine) << c.What;
            // The error text must name the line, as "line N".
            EXPECT_NE(p.Error.find("line " + std::to_string(c.ErrorLine)), std::string::npos)
                << c.What << ": " << p.Error;
            continue;
        }
        ASSERT_TRUE(p.Ok) << c.What << ": " << p.Error;
        EXPECT_EQ(p.Table.Minutes, c.Minutes) << c.What;
        EXPECT_EQ(p.Table.Codes, c.Codes) << c.What;
        EXPECT_EQ(p.Table.Names, c.Names) << c.What;
        EXPECT_EQ(p.FirstOutOfOrderLine, c.OutOfOrderLine) << c.What;
    }
}

// Twelve names are offered after one sighting; only the first ten, Name0 to Name9, are kept.
TEST(SightingsTableTest, AtMostTenNamesForTheUserCodes) {
    std::vector<std::string> lines = {"56940001 1"};
    for (int i = 0; i < 12; ++i) lines.push_back("Name" + std::to_string(i));
    const TSightingsParse p = ParseSightingsTable(lines);
    ASSERT_TRUE(p.Ok);
    ASSERT_EQ(p.Table.Names.size(), 10u);
    EXPECT_EQ(p.Table.Names.back(), "Name9");
}

TEST(SightingsTableTest, CaptionSaveNameAndEraseQuestion) {
    // As the button spells it, one file chosen.
    EXPECT_EQ(SightingsButtonCaption(0, 1), "File 1 of2");
    EXPECT_EQ(SightingsButtonCaption(2, 3), "File 3 of4");
    // The save name is "Sightings ", the file name and ".txt" in the file's own directory; a bare
    // name gets no directory.
    EXPECT_EQ(SightingsSaveName("/data/site/a.ZB3"), "/data/site/Sightings a.ZB3.txt");
    EXPECT_EQ(SightingsSaveName("a.ZB3"), "Sightings a.ZB3.txt");
    EXPECT_NE(EraseSightingsQuestion(3).find("3 chosen files"), std::string::npos);
    EXPECT_NE(EraseSightingsQuestion(1).find("1 chosen file?"), std::string::npos);
}

class SightingsTest : public test::FileToolsTest {
protected:
    // A ZB3 file of `minutes` minutes from kFirst; `old` puts a sighting into minute index 1
    // and a name for code 246, so that clearing shows.
    std::string MakeZB3(const std::string& name, int minutes, bool old = true,
                        int64_t first = kFirst) {
        test::TFixtureFile f(ftZB3);
        f.FirstMinute(first);
        for (int m = 0; m < minutes; ++m) {
            TMinuteRec r;
            if (old && m == 1) r.SightedSp = {5, 6, 0, 0, 0, 0};
            f.Minute(r);
        }
        f.End();
        if (old) f.Header().SetEncounterSpeciesName(246, "OLDNAME");
        const std::string path = dir.File(name);
        f.Write(path);
        Settle(path);
        return path;
    }
    // A table that fails to parse fails the test here, and is still returned.
    TSightingsTable Table(const std::vector<std::string>& lines) {
        const TSightingsParse p = ParseSightingsTable(lines);
        EXPECT_TRUE(p.Ok) << p.Error;
        return p.Table;
    }
};

TEST_F(SightingsTest, OneLineWithoutNamesWritesByte26AndZerosTheNameBlock) {
    const std::string a = MakeZB3("a.ZB3", 4);
    const std::vector<uint8_t> before = ReadBytes(a);
    // The fixture's name block is not all zero, so zeroing it shows.
    ASSERT_NE(NameBlock(before), std::vector<uint8_t>(80, 0));
    const TSightingsRun run = WriteSightingsToFiles(s, ui, Table({"56940002 9"}), {a});
    ASSERT_EQ(run.Files.size(), 1u);
    EXPECT_EQ(run.Files[0].Outcome, TSightingsOutcome::Written) << run.Files[0].Error;
    EXPECT_TRUE(run.Ok());
    const std::vector<uint8_t> now = ReadBytes(a);
    EXPECT_EQ(Sighted(now, 2), (std::vector<uint8_t>{9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Sighted(now, 1), std::vector<uint8_t>(6, 0)); // the old sighting is cleared
    // The table has no names, so the whole 80-byte block is zeroed.
    EXPECT_EQ(NameBlock(now), std::vector<uint8_t>(80, 0));
    // Nothing but the name block and the sighting bytes of minutes 1 and 2 changed.
    EXPECT_EQ(DiffOutside(before, now,
                          {{360, 440},
                           {MinutePos(1) + 26, MinutePos(1) + 32},
                           {MinutePos(2) + 26, MinutePos(2) + 32}}),
              std::vector<size_t>{});
    // Writing leaves no file open in slot 1.
    EXPECT_FALSE(Fs(1).Open);
}

TEST_F(SightingsTest, SixPlacesAMinuteInTableOrderAndTheFirstMinuteTakesItsOwn) {
    const std::string a = MakeZB3("a.ZB3", 4, false);
    std::vector<std::string> lines = {"56940000  77"}; // the first logged minute
    // Seven codes for minute 3: only six fit, so Dropped is 1 and Sightings is 1 + 6 + 2 = 9.
    for (int code = 1; code <= 7; ++code) lines.push_back("56940003 " + std::to_string(code));
    lines.push_back("56940002  40");
    lines.push_back("56940002  30");
    lines.push_back("Bird");
    const TSightingsRun run = WriteSightingsToFiles(s, ui, Table(lines), {a});
    ASSERT_EQ(run.Files.size(), 1u);
    EXPECT_EQ(run.Files[0].Sightings, 9);
    EXPECT_EQ(run.Files[0].Dropped, 1);
    const std::vector<uint8_t> now = ReadBytes(a);
    EXPECT_EQ(Sighted(now, 0), (std::vector<uint8_t>{77, 0, 0, 0, 0, 0}));
    // Codes of one minute keep the table's order, 40 before 30, unsorted.
    EXPECT_EQ(Sighted(now, 2), (std::vector<uint8_t>{40, 30, 0, 0, 0, 0}));
    EXPECT_EQ(Sighted(now, 3), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    // The one name takes the first 8-byte slot, padded with zeros, and becomes the session's name
    // for code 246.
    EXPECT_EQ(std::string(now.begin() + 360, now.begin() + 368), std::string("Bird\0\0\0\0", 8));
    EXPECT_EQ(s.SpeciesNames[246], "Bird");
}

TEST_F(SightingsTest, SightingsOutsideAFileAreNotWrittenAndAFileOutsideTheTableIsLeftAlone) {
    const std::string a = MakeZB3("a.ZB3", 3);
    // later starts 100 minutes on, past every minute in the table.
    const std::string later = MakeZB3("later.ZB3", 3, true, kFirst + 100);
    const std::vector<uint8_t> beforeLater = ReadBytes(later);
    // One sighting before the file, one in it, one after it.
    const TSightingsRun run =
        WriteSightingsToFiles(s, ui, Table({"56939990 1", "56940001 2", "56940050 3"}), {a, later});
    ASSERT_EQ(run.Files.size(), 2u);
    EXPECT_EQ(run.Files[0].Sightings, 1);
    EXPECT_EQ(Sighted(ReadBytes(a), 1), (std::vector<uint8_t>{2, 0, 0, 0, 0, 0}));
    // No table minute falls in later's span, so its old sighting and name stay as they were.
    EXPECT_EQ(run.Files[1].Outcome, TSightingsOutcome::OutsideSpan);
    EXPECT_EQ(ReadBytes(later), beforeLater);
}

TEST_F(SightingsTest, AnEmptyTableErasesEverySightingAndKeepsTheNames) {
    const std::string a = MakeZB3("a.ZB3", 3);
    const std::vector<uint8_t> before = ReadBytes(a);
    // An empty table: minute 1 held the only sighting, so one minute changes, and the name block
    // outside that range is kept.
    const TSightingsRun run = WriteSightingsToFiles(s, ui, {}, {a});
    ASSERT_EQ(run.Files.size(), 1u);
    EXPECT_EQ(run.Files[0].Outcome, TSightingsOutcome::Erased);
    EXPECT_EQ(run.Files[0].MinutesChanged, 1);
    const std::vector<uint8_t> now = ReadBytes(a);
    EXPECT_EQ(Sighted(now, 1), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(DiffOutside(before, now, {{MinutePos(1) + 26, MinutePos(1) + 32}}),
              std::vector<size_t>{});
    // Every byte went through the journal: the undo gives the file back.
    EXPECT_TRUE(UndoRepairs(a).Ok);
    EXPECT_EQ(ReadBytes(a), before);
}

TEST_F(SightingsTest, OtherFileTypesAndOlderVersionsAreNotChanged) {
    const std::string zb1 = Make("a.ZB1", kFirst, 3);
    test::TFixtureFile old(ftZB3);
    old.FirstMinute(kFirst);
    for (int m = 0; m < 3; ++m) old.Minute();
    old.End();
    // Header byte 6 set to 1 makes this ZB3 file an earlier version.
    old.Header().SetU8(6, 1);
    const std::string oldPath = dir.File("old.ZB3");
    old.Write(oldPath);
    const std::vector<uint8_t> before1 = ReadBytes(zb1), beforeOld = ReadBytes(oldPath);
    const TSightingsRun run = WriteSightingsToFiles(s, ui, Table({"56940001 5"}), {zb1, oldPath});
    ASSERT_EQ(run.Files.size(), 2u);
    // ZB1 gives NotZB3 and the older ZB3 OldVersion with a message shown; either makes the run not
    // Ok.
    EXPECT_EQ(run.Files[0].Outcome, TSightingsOutcome::NotZB3);
    EXPECT_EQ(run.Files[1].Outcome, TSightingsOutcome::OldVersion);
    EXPECT_TRUE(ui.WasShown("old.ZB3 was produced by different version of the train filter."));
    EXPECT_FALSE(run.Ok());
    EXPECT_EQ(ReadBytes(zb1), before1);
    EXPECT_EQ(ReadBytes(oldPath), beforeOld);
}

TEST_F(SightingsTest, TheButtonReadsTheWholeTableBeforeChangingAnyFile) {
    const std::string a = MakeZB3("a.ZB3", 3);
    const std::string b = MakeZB3("b.ZB3", 3);
    const std::vector<uint8_t> beforeA = ReadBytes(a), beforeB = ReadBytes(b);
    s.AddResult("56940001 4");
    s.AddResult("56940002 999"); // refused: the first line must not reach a file either
    ui.Answers = {TAnswer::Yes};
    ui.FileChoices = {{a, b}};
    TSightingsControls c;
    EXPECT_FALSE(AddSightingsDataBtnClick(s, ui, c));
    EXPECT_TRUE(ui.ShownContaining("line 2"));
    EXPECT_EQ(ReadBytes(a), beforeA);
    EXPECT_EQ(ReadBytes(b), beforeB);
    EXPECT_FALSE(s.BatchRunning);
    EXPECT_EQ(c.AddSightingsDataBtnCaption, "Add sightings to ZB3 files");
}

TEST_F(SightingsTest, TheButtonAsksBeforeAnEmptyListErasesNamingTheFiles) {
    const std::string a = MakeZB3("a.ZB3", 3);
    const std::string b = MakeZB3("b.ZB3", 3);
    const std::vector<uint8_t> beforeA = ReadBytes(a);
    TSightingsControls c;
    // Declined: nothing changes.
    ui.Answers = {TAnswer::Yes, TAnswer::No};
    ui.FileChoices = {{a, b}};
    EXPECT_FALSE(AddSightingsDataBtnClick(s, ui, c));
    ASSERT_EQ(ui.Questions.size(), 2u);
    EXPECT_EQ(ui.Questions[1], EraseSightingsQuestion(2));
    EXPECT_EQ(ReadBytes(a), beforeA);
    // Answered Yes: both files lose their sightings; the list is not saved.
    ui.Answers = {TAnswer::Yes, TAnswer::Yes, TAnswer::No};
    ui.FileChoices = {{a, b}};
    EXPECT_TRUE(AddSightingsDataBtnClick(s, ui, c));
    for (const std::string& path : {a, b})
        EXPECT_EQ(Sighted(ReadBytes(path), 1), std::vector<uint8_t>(6, 0)) << path;
    EXPECT_EQ(ui.Questions.back(), "Save sightings list to a text file?");
    EXPECT_EQ(c.BigLbl, "Sightings written to file               ");
    EXPECT_FALSE(s.BatchRunning);
}

TEST_F(SightingsTest, TheButtonSavesTheListUnderTheNameChosen) {
    const std::string a = MakeZB3("a.ZB3", 3);
    s.AddResult("56940002 8");
    const std::string saved = dir.File("list.txt");
    // Both questions answered Yes, the second being the save question, and the save dialog returns
    // `saved`.
    ui.Answers = {TAnswer::Yes, TAnswer::Yes};
    ui.FileChoices = {{a}};
    ui.SaveChoices = {saved};
    TSightingsControls c;
    EXPECT_TRUE(AddSightingsDataBtnClick(s, ui, c));
    EXPECT_EQ(Sighted(ReadBytes(a), 2), (std::vector<uint8_t>{8, 0, 0, 0, 0, 0}));
    ASSERT_EQ(ui.SaveDialogTitles.size(), 1u);
    EXPECT_EQ(ui.SaveDialogTitles[0], "Save sightings values as text file");
    const std::vector<uint8_t> text = ReadBytes(saved);
    // The list is saved line by line with CRLF endings.
    EXPECT_EQ(std::string(text.begin(), text.end()), "56940002 8\r\n");
}

} // namespace
} // namespace zebo
