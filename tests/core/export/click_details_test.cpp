/*
 * Exercises the click-details export, which writes one tab-separated line per accepted click of
 * the chosen files under a header, both through ExportClickDetails directly and through the button
 * handler that asks its questions first. Fixture files are built in memory, written into the test
 * folder with Write, and the output is read back with FileLines and Rows, whose rows are looked up
 * by header column name. The tests share the fixture's state s and scripted ui, so export settings
 * set in one case of a loop stay set for the next case.
 */
#include "export_test_support.h"

#include "core/export/click_details.h"
#include "core/shell/file_system.h"

namespace zebo {
namespace {

using test::ExportTest;
using test::FileLines;
using test::kExportFirst;
using test::Row;
using test::Rows;
using test::TFixtureFile;
using test::TrainClick;
using Lines = std::vector<std::string>;

// Two minutes of clicks: train 7 at ticks 1,000 and 11,999,999 (the minute's last tick) in
// the first, train 9 at 2,000 and a dolphin click (refused by the start-up filters) in the
// second.
TFixtureFile TrainFile() {
    TFixtureFile f(ftZB3);
    f.FirstMinute(kExportFirst);
    // Tick 11,999,999 is the minute's last tick; at 5 µs a tick it becomes the 59999995 µs checked
    // below.
    f.Minute({}).Click(TrainClick(1000, 7)).Click(TrainClick(11'999'999, 7));
    // The spNN click is refused by the start-up filters, so the export holds three lines, not
    // four.
    f.Minute({}).Click(TrainClick(2000, 9)).Click(TrainClick(3000, 11, spNN));
    return f.End();
}

// One minute of two ZB1 clicks, logged at their ends (ticks 4,000 and 8,000): 12 cycles at
// 128 kHz put their starts 18 ticks earlier.
TFixtureFile ClickFile() {
    TFixtureFile f(ftZB1);
    f.FirstMinute(kExportFirst);
    // Only the fields printed in the ZB1 columns are set: cycles from Ncyc, Pmax from MaxPk, kHz
    // from avF, Bandwidth from BW and end kHz from EndFreq, in that order.
    TZB1Click c;
    c.Ncyc = 12;
    c.BW = 2;
    c.avF = 128;
    c.EndFreq = 120;
    c.MaxPk = 90;
    // Time is the click's end: 4000 - 18 = 3982 ticks, times 5 µs, gives the 19910 printed for it.
    c.Time = 4000;
    f.Minute({}).Click(c);
    // The same click reused at tick 8000 becomes 7982 × 5 = 39910 µs.
    c.Time = 8000;
    f.Click(c);
    return f.End();
}

class ClickDetails : public ExportTest {
protected:
    // Runs the export with the fixture's shared state and recording ui; nameColumn puts the
    // abbreviated file name first on every line.
    TClickDetailsResult Export(const Lines& paths, bool nameColumn, const std::string& out) {
        return ExportClickDetails(s, ui, paths, nameColumn, out);
    }
};

TEST_F(ClickDetails, EveryAcceptedClickHasALineUnderTheHeader) {
    const std::string path = Write(TrainFile(), "T.ZB3");
    const std::string out = dir.File("file_export.txt");
    const TClickDetailsResult r = Export({path}, false, out);
    ASSERT_TRUE(r.Ok()) << r.Reason;
    EXPECT_EQ(r.Lines, 3);
    // A successful export must leave no .partial file beside the output.
    EXPECT_FALSE(FileExists(out + ".partial"));
    const Lines lines = FileLines(out);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], "Minute\tmicrosec\tcycles\tPmax\tkHz\tBandwidth\tend kHz\tQn\tTrN");
    const std::vector<Row> rows = Rows(lines);
    // Tick 1000 at 5 µs a tick.
    EXPECT_EQ(rows[0].at("microsec"), "5000");
    // The minute's last tick.
    EXPECT_EQ(rows[1].at("microsec"), "59999995");
    EXPECT_EQ(rows[1].at("Minute"), rows[0].at("Minute"));
    EXPECT_NE(rows[2].at("Minute"), rows[0].at("Minute"));
    // The third line is train 9's click at tick 2000 in the second minute; its minute value is
    // taken from the row itself, so only the other fields are fixed here.
    const Row expected{{"Minute", rows[2].at("Minute")},
                       {"microsec", "10000"},
                       {"cycles", "10"},
                       {"Pmax", "100"},
                       {"kHz", "130"},
                       {"Bandwidth", "3"},
                       {"end kHz", "125"},
                       {"Qn", "3"},
                       {"TrN", "9"}};
    EXPECT_EQ(rows[2], expected);
    // The top line of the Results counts the files read.
    ASSERT_FALSE(s.DataMemo().Lines().empty());
    EXPECT_EQ(s.DataMemo().Lines()[0], "1 files successfully read of 1 files selected.");
    EXPECT_EQ(s.Export.ExportClickDetailsBtnCaption, "done");
    EXPECT_FALSE(s.BatchRunning);
}

// The time columns of the header are those the lines carry, for every date format; the name
// column comes first when chosen.
TEST_F(ClickDetails, HeaderAndLinesHaveTheSameColumns) {
    const std::string path = Write(TrainFile(), "T.ZB3");
    const std::string out = dir.File("file_export.txt");
    struct TCase {
        int format, units;
        bool name;
        std::string head; // the header up to "microsec"
    };
    const TCase cases[] = {{0, 0, false, "Minute\t"},
                           {1, 0, true, "abbreviated file name\tMinute\t"},
                           {1, 1, false, "JulianDay\t"},
                           {2, 0, false, "Minute\tMinuteN\t"},
                           {2, 1, true, "abbreviated file name\tMinute\tJulianDay\t"},
                           {3, 0, false, ""},
                           {3, 0, true, "abbreviated file name\t"}};
    // Every case writes to the same output path, so each reads back only its own export.
    for (const TCase& c : cases) {
        s.Export.ExportTimeFormatsGp = c.format;
        s.Export.DayOrMinGp = c.units;
        ASSERT_TRUE(Export({path}, c.name, out).Ok());
        const Lines lines = FileLines(out);
        ASSERT_EQ(lines.size(), 4U);
        EXPECT_EQ(lines[0].substr(0, lines[0].find("microsec")), c.head) << c.format;
        const std::vector<Row> rows = Rows(lines);
        EXPECT_EQ(rows[1].at("microsec"), "59999995") << c.format;
        if (c.name) {
            EXPECT_EQ(rows[0].at("abbreviated file name"), "T.ZB3");
        }
        if (c.format == 1 && c.units == 0) {
            EXPECT_EQ(rows[0].at("Minute"), "60000030");
        }
    }
}

TEST_F(ClickDetails, AmplitudeInPascalsHasOneDecimal) {
    const std::string path = Write(TrainFile(), "T.ZB3");
    const std::string out = dir.File("file_export.txt");
    s.Export.ReportSPLasPa = true;
    ASSERT_TRUE(Export({path}, false, out).Ok());
    const Lines lines = FileLines(out);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], "Minute\tmicrosec\tcycles\tSPL_Pa\tkHz\tBandwidth\tend kHz\tQn\tTrN");
    for (const Row& row : Rows(lines)) {
        const std::string pa = row.at("SPL_Pa");
        const size_t dot = pa.find('.');
        ASSERT_NE(dot, std::string::npos) << pa;
        // One decimal means exactly one digit after the dot, so the length from the dot to the end
        // is 2.
        EXPECT_EQ(pa.size() - dot, 2U) << pa;
        EXPECT_GT(std::stod(pa), 0.0) << pa;
    }
}

// A file without trains among train files: its lines keep the Qn and TrN fields, empty; the
// names are cut after six characters, never inside one.
TEST_F(ClickDetails, FilesWithoutTrainsLeaveTheTrainColumnsEmpty) {
    const std::string zb1 = Write(ClickFile(), "Ålesund mooring.ZB1");
    const std::string zb3 = Write(TrainFile(), "T.ZB3");
    const std::string out = dir.File("file_export.txt");
    // Format 3 carries no time column, so each line starts with the name and then microsec.
    s.Export.ExportTimeFormatsGp = 3;
    ASSERT_TRUE(Export({zb1, zb3}, true, out).Ok());
    const Lines lines = FileLines(out);
    // A header, the two ZB1 lines and the three accepted ZB3 lines.
    ASSERT_EQ(lines.size(), 6U);
    // The cut counts characters, so the multi-byte Å stays whole; the two trailing tabs are the
    // empty Qn and TrN fields.
    EXPECT_EQ(lines[1], "Ålesun\t19910\t12\t90\t128\t2\t120\t\t");
    EXPECT_EQ(Rows(lines)[2].at("TrN"), "7");
    // ZB1 files alone: no train columns at all.
    ASSERT_TRUE(Export({zb1}, false, out).Ok());
    EXPECT_EQ(FileLines(out), (Lines{"microsec\tcycles\tPmax\tkHz\tBandwidth\tend kHz",
                                     "19910\t12\t90\t128\t2\t120", "39910\t12\t90\t128\t2\t120"}));
}

TEST_F(ClickDetails, FilesThatCannotBeOpenedAreListedAndTheOthersExported) {
    const std::string a = Write(TrainFile(), "A.ZB3");
    const std::string missing = dir.File("gone.ZB3");
    const std::string out = dir.File("file_export.txt");
    s.Export.FileOrJotter = 0;
    // The missing file comes first; the export carries on and still writes A.ZB3's three lines,
    // but Ok is false because one file failed.
    const TClickDetailsResult r = Export({missing, a}, false, out);
    EXPECT_EQ(r.Exported, 1);
    EXPECT_EQ(r.Failed, 1);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.OutputName, out);
    EXPECT_EQ(FileLines(out).size(), 4U);
    // The Results hold the count, an ERROR line with the missing path, then the good file's click
    // count and where it was exported.
    EXPECT_EQ(s.DataMemo().Lines(),
              (Lines{"1 files successfully read of 2 files selected.", "ERROR\t\t" + missing,
                     "A.ZB3:   No of clicks read: 3", "A.ZB3 exported to \t" + out}));
}

class TStoppingUi : public test::TRecordingUi {
public:
    explicit TStoppingUi(int after) : after_(after) {}
    // Counts polls down: with after n, the first n calls return false and every later call true,
    // so after 0 stops at the very first poll.
    bool StopRequested() override { return --after_ < 0; }

private:
    int after_;
};

// STOP ends the batch and drops the output: nothing half-written is left under any name.
TEST_F(ClickDetails, StopDropsTheOutput) {
    const std::string a = Write(TrainFile(), "A.ZB3");
    const std::string b = Write(TrainFile(), "B.ZB3");
    const std::string out = dir.File("file_export.txt");
    // Stopping at the first, second or fourth poll: whatever point the batch has reached, no
    // output may remain.
    for (const int after : {0, 1, 3}) {
        TStoppingUi stopping(after);
        const TClickDetailsResult r = ExportClickDetails(s, stopping, {a, b}, false, out);
        EXPECT_TRUE(r.Stopped) << after;
        EXPECT_TRUE(r.OutputName.empty());
        EXPECT_FALSE(FileExists(out)) << after;
        EXPECT_FALSE(FileExists(out + ".partial")) << after;
        // The stop flag and the batch state must both be reset so a later run can start.
        EXPECT_FALSE(s.StopFlag);
        EXPECT_FALSE(s.BatchRunning);
        ASSERT_FALSE(s.DataMemo().Lines().empty());
        EXPECT_EQ(s.DataMemo().Lines()[0], "0 files successfully read of 2 files selected.");
    }
}

// The button asks before unsaved Results are cleared and before an earlier export is
// replaced; No keeps both as they were.
TEST_F(ClickDetails, NothingIsReplacedUnasked) {
    const std::string path = Write(TrainFile(), "T.ZB3");
    const std::string out = ClickDetailsOutputName(path);
    EXPECT_EQ(out, dir.File("file_export.txt"));
    ASSERT_TRUE(WriteWholeFile(out, "earlier export\n").Ok());
    struct TCase {
        std::deque<TAnswer> answers; // all files?, clear results?, name column?, replace?
        bool exported;
    };
    // First case: No to all files picks a single file, and No to clearing the Results ends before
    // any export. Second: the name column is declined, and No to replacing keeps the earlier file.
    // Third: Yes throughout replaces it, with the name column first.
    const TCase cases[] = {
        {{TAnswer::No, TAnswer::No}, false},
        {{TAnswer::No, TAnswer::Yes, TAnswer::No, TAnswer::No}, false},
        {{TAnswer::No, TAnswer::Yes, TAnswer::Yes, TAnswer::Yes}, true},
    };
    for (const TCase& c : cases) {
        // Adding a line after clearing leaves the Results unsaved, so the handler asks before
        // clearing them.
        s.ClearResults();
        s.AddResult("earlier line");
        ui.Answers = c.answers;
        ui.FileChoices = {{path}};
        const TClickDetailsResult r = ExportClickDetailsBtnClick(s, ui);
        EXPECT_EQ(r.Ok(), c.exported) << r.Reason;
        if (!c.exported) {
            EXPECT_EQ(FileLines(out), Lines{"earlier export"});
            continue;
        }
        const Lines lines = FileLines(out);
        ASSERT_EQ(lines.size(), 4U);
        EXPECT_EQ(lines[0].rfind("abbreviated file name\t", 0), 0U);
    }
    // The last question asked, in the last case, is the replace prompt naming the file and its
    // folder.
    EXPECT_EQ(ui.Questions.back(),
              "file_export.txt already exists in " + FolderForMessages(out) + ". Replace it?");
}

TEST_F(ClickDetails, AFolderWithoutTrainFilesIsReported) {
    // Yes to all files makes the handler ask for a folder; the test folder holds no ZB3 file, so
    // it shows that message, cancels and writes nothing.
    ui.Answers = {TAnswer::Yes, TAnswer::No};
    ui.FolderChoices = {dir.Path()};
    const TClickDetailsResult r = ExportClickDetailsBtnClick(s, ui);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(ui.WasShown("No ZB3 files found"));
    EXPECT_FALSE(FileExists(dir.File("file_export.txt")));
}

} // namespace
} // namespace zebo
