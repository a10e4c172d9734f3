#include "export_test_support.h"

#include "core/export/train_details.h"
#include "core/shell/file_system.h"
#include "core/shell/text_helpers.h"

namespace zebo {
namespace {

using test::ExportTest;
using test::FileLines;
using test::kExportFirst;
using test::TFixtureFile;
using test::TrainClick;
using Lines = std::vector<std::string>;
using test::Fields;
using test::Row;
using test::Rows;

TZB3Click Click(uint32_t tick, uint8_t train, uint8_t avF = 130) {
    TZB3Click c = TrainClick(tick, train);
    c.avF = avF;
    return c;
}

// Three minutes. Minute 0 is cut short (its last click 91 units into the minute) and holds 10
// clicks before filtering, minute 1 holds 33, minute 2 holds 7.
//   minute 0: train 9 at 1,000, 1,200, 1,500, 1,700, 2,200 (avF 120..140, envelope 0x35,
//             Fmin 120 Fmax 130, the last in no cluster); train 6 at 100, 400, 600.
//   minute 1: train 9 at 50 alone; train 6 at 10, 20, 40.
//   minute 2: train 7 at tick 0 and 400.
TFixtureFile DetailsFixture() {
    TFixtureFile f(ftZB3);
    f.FirstMinute(kExportFirst);
    TMinuteRec m0;
    m0.AngleN = 64;
    m0.NClxInMin = 10;
    m0.LastClkTimeInMin = 91;
    f.Minute(m0);
    f.Click(Click(100, 6)).Click(Click(400, 6)).Click(Click(600, 6));
    const uint8_t kHz[5] = {120, 140, 130, 125, 135};
    const uint32_t ticks[5] = {1000, 1200, 1500, 1700, 2200};
    for (int i = 0; i < 5; ++i) {
        TZB3Click c = Click(ticks[i], 9, kHz[i]);
        c.Envelope = 0x35;
        c.Fmin = 120;
        c.Fmax = 130;
        if (i == 4) c.NinClstr = 1;
        f.Click(c);
    }
    TMinuteRec m1;
    m1.AngleN = 64;
    m1.NClxInMin = 33;
    f.Minute(m1);
    f.Click(Click(10, 6)).Click(Click(20, 6)).Click(Click(40, 6)).Click(Click(50, 9));
    TMinuteRec m2 = m1;
    m2.NClxInMin = 7;
    f.Minute(m2);
    f.Click(Click(0, 7)).Click(Click(400, 7));
    return f.End();
}

class TrainDetails : public ExportTest {
protected:
    // The lines a batch writes to the Results list (column header first).
    Lines ToResults(const std::vector<std::string>& paths, bool full,
                    TTrainDetailsResult* result = nullptr) {
        s.Export.FileOrJotter = 1;
        s.ClearResults();
        const TTrainDetailsResult r = ExportTrainDetails(s, ui, paths, full, "");
        if (result != nullptr) *result = r;
        return s.DataMemo().Lines();
    }
};

TEST_F(TrainDetails, EachTrainOfEachMinuteHasItsLine) {
    const std::string path = Write(DetailsFixture(), "T.ZB3");
    const std::vector<Row> rows = Rows(ToResults({path}, true));
    struct TCase {
        std::string train;
        int minute;
        Row want;
    };
    const TCase cases[] = {
        // Intervals 200, 300, 200, 500: the extremes cover 300 and 200, three rises of four.
        // TimeLost and ClksThisMin are those of the line's own minute.
        {"6",
         0,
         {{"Start", "500"},
          {"TrDur_us", "2500"},
          {"nActualClx", "3"},
          {"MaxICI_us", "0"},
          // No interval qualified: the initial minimum shows through.
          {"MinICI_us", "617283945"},
          {"LastICI_us", "1000"},
          {"ICI_rising", "50"},
          {"TimeLost", "50"},
          {"ClksThisMin", "10"}}},
        {"9",
         0,
         {{"SpClass", "NBHF"},  {"TrClass", "High"}, {"Start", "5000"},     {"TrDur_us", "6000"},
          {"NofClx", "20"},     {"nActualClx", "5"}, {"MaxICI_us", "1500"}, {"MinICI_us", "1000"},
          {"MMM", "13"},        {"TimeLost", "50"},  {"ClksThisMin", "10"}, {"LastICI_us", "2500"},
          {"ICI_rising", "75"}, {"avEndF", "125"},   {"MinF", "120"},       {"MaxF", "140"},
          {"avNcyc", "10"},     {"MaxSPL", "100"},   {"NofClstrs", "3"},    {"avClstrN*10", "70"},
          {"Frange", "10"},     {"avSlope1", "5"},   {"avSlope2", "3"},     {"avBW", "3"}}},
        // Intervals 10 and 20: both rise.
        {"6",
         1,
         {{"Start", "50"},
          {"TrDur_us", "150"},
          {"ICI_rising", "100"},
          {"LastICI_us", "100"},
          {"TimeLost", "0"},
          {"ClksThisMin", "33"}}},
        // One click: no interval, no rise.
        {"9",
         1,
         {{"Start", "250"},
          {"TrDur_us", "0"},
          {"nActualClx", "1"},
          {"ICI_rising", "0"},
          {"LastICI_us", "0"},
          {"MaxSPL", "0"},
          {"MMM", "0"},
          {"NofClstrs", "0"}}},
        // A first click at tick 0 starts the train as any other.
        {"7", 2, {{"Start", "0"}, {"TrDur_us", "2000"}, {"nActualClx", "2"}, {"ClksThisMin", "7"}}},
    };
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        const TCase& c = cases[i];
        const Row& got = rows[i];
        EXPECT_EQ(got.at("File"), "T.ZB3");
        EXPECT_EQ(got.at("TrnID"), c.train) << "line " << i;
        EXPECT_EQ(got.at("Min"), std::to_string(kExportFirst + c.minute)) << "line " << i;
        EXPECT_EQ(got.at("Time"), MinuteDateText(kExportFirst + c.minute, s.Format));
        for (const auto& [column, value] : c.want)
            EXPECT_EQ(got.at(column), value)
                << "train " << c.train << " minute " << c.minute << " column " << column;
    }
}

TEST_F(TrainDetails, BriefFormEndsAtClksThisMin) {
    const std::string path = Write(DetailsFixture(), "T.ZB3");
    const Lines lines = ToResults({path}, false);
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[0], TrainDetailsHeader(false));
    EXPECT_EQ(Fields(lines[0]).back(), "ClksThisMin");
    // Same field count as the header (checked by Rows), and no tab at the end.
    const std::vector<Row> rows = Rows(lines);
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(lines[2].back(), '0');
    EXPECT_EQ(rows[1].at("ClksThisMin"), "10");
    EXPECT_EQ(rows[1].count("LastICI_us"), 0U);
    EXPECT_EQ(Fields(TrainDetailsHeader(true)).size(), Fields(lines[0]).size() + 14);
}

// SpClass and TrClass from a train's classes: a value without a name leaves its field empty
// and the later columns in place.
TEST_F(TrainDetails, ClassColumnsKeepTheirPlaces) {
    s.Filters.LocalSp[2].EncSpByte = 40;
    s.Filters.LocalSp[2].LocalSpStr = "Harbour";
    struct TCase {
        bool encInUse;
        int spClass, encSp, qClass;
        bool marked;
        std::string sp, tr;
    };
    const TCase cases[] = {
        {false, 0, 0, 0, false, "NBHF", "Doubtful"},
        {false, 1, 0, 1, true, "Dolm", "Low"},
        {false, 2, 0, 2, false, "NoSp", "Mod"},
        {false, 3, 0, 3, false, "Sonar", "High"},
        {false, 4, 0, 4, false, "", ""},
        {true, 0, 0, 3, false, "unclassed", "High"},
        {true, 0, 40, 7, true, "Harbourm", ""},
        {true, 1, 41, 2, false, "", "Mod"},
        {true, 1, 41, 2, true, "m", "Mod"},
    };
    const std::vector<std::string> header = Fields(TrainDetailsHeader(true));
    for (const TCase& c : cases) {
        s.Filters.EncSpInUse = c.encInUse;
        TTrainAccumulator a;
        AddTrainClick(a, tClk{}, 1234, true);
        a.spClass = c.spClass;
        a.encSp = c.encSp;
        a.qClass = c.qClass;
        a.marked = c.marked;
        const std::vector<std::string> f =
            Fields(TrainDetailLine(s, "F.ZB3", 9, kExportFirst, a, TTrainMinute{}, true));
        ASSERT_EQ(f.size(), header.size()) << c.sp << "/" << c.tr;
        EXPECT_EQ(f[4], c.sp);
        EXPECT_EQ(f[5], c.tr);
        EXPECT_EQ(f[6], "6170") << "Start moved with qClass " << c.qClass;
    }
}

TEST_F(TrainDetails, BatchIntoOneTextFile) {
    const std::string a = Write(DetailsFixture(), "A.ZB3");
    const std::string b = Write(test::ExportFixture(), "B.ZB3");
    const std::string text = dir.File("notes.txt");
    ASSERT_TRUE(WriteWholeFile(text, "not data\n").Ok());
    const std::string missing = dir.File("gone.ZB3");
    const std::string out = dir.File("out details.txt");
    s.Export.FileOrJotter = 0;
    const TTrainDetailsResult r = ExportTrainDetails(s, ui, {a, text, b, missing}, false, out);
    EXPECT_EQ(r.Exported, 2);
    EXPECT_EQ(r.Failed, 1);
    EXPECT_FALSE(s.BatchRunning);
    EXPECT_FALSE(FileExists(out + ".partial"));
    const Lines lines = FileLines(out);
    // One header; 5 lines of A; B's trains 7, 8, 9, 10 and 7 again (its dolphin is filtered).
    ASSERT_EQ(lines.size(), 11U);
    const std::vector<Row> rows = Rows(lines);
    int ofB = 0;
    for (const Row& row : rows) ofB += row.at("File") == "B.ZB3";
    EXPECT_EQ(ofB, 5);
    EXPECT_EQ(lines[0], TrainDetailsHeader(false));
    // The file that could not be opened is reported; the text file is passed over silently.
    EXPECT_EQ(s.DataMemo().Lines(),
              (Lines{"ERROR\t\t" + missing, "", "Train details in:  " + out}));
    EXPECT_TRUE(ui.WasShown("BUT .....  some Files could not be processed. See report in Jotter"));
}

TEST_F(TrainDetails, UnsavedResultsAreClearedOnlyWhenTheUserSaysSo) {
    const std::string path = Write(DetailsFixture(), "T.ZB3");
    const std::string out = dir.File("chosen.txt");
    for (const TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
        s.ClearResults();
        s.AddResult("earlier line");
        ui.Questions.clear();
        ui.Answers = {answer, TAnswer::No}; // then: files, not a folder
        ui.FileChoices = {{path}};
        ui.SaveChoices = {out};
        ui.SaveDialogTitles.clear();
        const TTrainDetailsResult r = ExportTrainDetailBtnClick(s, ui, true);
        ASSERT_FALSE(ui.Questions.empty());
        if (answer == TAnswer::No) {
            EXPECT_TRUE(r.Cancelled);
            EXPECT_EQ(ui.Questions.size(), 1U);
            EXPECT_EQ(s.DataMemo().Lines(), Lines{"earlier line"});
            EXPECT_TRUE(ui.SaveDialogTitles.empty());
            EXPECT_FALSE(FileExists(out));
        } else {
            EXPECT_TRUE(r.Ok()) << r.Reason;
            EXPECT_TRUE(s.DataMemo().Lines().empty());
            EXPECT_EQ(ui.SaveDialogTitles, Lines{"Select output file for trian details"});
            EXPECT_EQ(FileLines(out).size(), 6U);
        }
    }
    // Nothing unsaved: no question before the choice of files.
    s.ClearResults();
    ui.Questions.clear();
    ui.Answers = {TAnswer::No};
    ui.FileChoices = {{path}};
    ui.SaveChoices = {out};
    EXPECT_TRUE(ExportTrainDetailBtnClick(s, ui, false).Ok());
    EXPECT_EQ(ui.Questions,
              Lines{"Do you wish to select all files in a directory and its sub-directories?"});
}

TEST_F(TrainDetails, CancelledChoicesWriteNothing) {
    ui.Answers = {TAnswer::No};
    EXPECT_TRUE(ExportTrainDetailBtnClick(s, ui, false).Cancelled);
    EXPECT_TRUE(ui.WasShown("No Files selected"));
    // A folder was asked for and none chosen.
    ui.Answers = {TAnswer::Yes};
    EXPECT_TRUE(ExportTrainDetailBtnClick(s, ui, false).Cancelled);
    EXPECT_TRUE(ui.WasShown("Please select a directory"));
    const std::string path = Write(DetailsFixture(), "T.ZB3");
    ui.Answers = {TAnswer::No};
    ui.FileChoices = {{path}};
    const TTrainDetailsResult r = ExportTrainDetailBtnClick(s, ui, false);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(ui.WasShown("No output file.  Process aborted."));
    EXPECT_FALSE(s.BatchRunning);
    EXPECT_FALSE(FileExists(dir.File("T details.txt")));
}

// In administrator mode the Results list may be the target: no output file is asked for.
TEST_F(TrainDetails, AdministratorsMayExportToTheResults) {
    const std::string path = Write(DetailsFixture(), "T.ZB3");
    for (const bool admin : {false, true}) {
        s.AdminMode = admin;
        s.Export.FileOrJotter = 1;
        s.ClearResults();
        ui.SaveDialogTitles.clear();
        ui.Answers = {TAnswer::No};
        ui.FileChoices = {{path}};
        ui.SaveChoices = {dir.File("out.txt")};
        const TTrainDetailsResult r = ExportTrainDetailBtnClick(s, ui, false);
        EXPECT_TRUE(r.Ok()) << r.Reason;
        EXPECT_EQ(ui.SaveDialogTitles.size(), admin ? 0U : 1U);
        EXPECT_EQ(s.DataMemo().Lines().size(), admin ? 6U : 0U);
        EXPECT_EQ(r.OutputName.empty(), admin);
    }
}

// A UI whose STOP is pressed once `after` questions about it have been asked.
class TStoppingUi : public test::TRecordingUi {
public:
    explicit TStoppingUi(int after) : after_(after) {}
    bool StopRequested() override { return --after_ < 0; }

private:
    int after_;
};

TEST_F(TrainDetails, StopDropsTheOutput) {
    const std::string a = Write(DetailsFixture(), "A.ZB3");
    const std::string b = Write(DetailsFixture(), "B.ZB3");
    const std::string out = dir.File("out.txt");
    s.Export.FileOrJotter = 0;
    // Before the first file (no line), after the first minute of the first file (its two
    // trains), and in the second file (after all five lines of the first).
    struct TCase {
        int after;
        int64_t minLines, maxLines;
    };
    for (const TCase c : {TCase{0, 0, 0}, TCase{1, 2, 2}, TCase{5, 6, 9}}) {
        const int after = c.after;
        TStoppingUi stopping(after);
        const TTrainDetailsResult r = ExportTrainDetails(s, stopping, {a, b}, true, out);
        EXPECT_TRUE(r.Stopped) << after;
        EXPECT_GE(r.Lines, c.minLines) << after;
        EXPECT_LE(r.Lines, c.maxLines) << after;
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.OutputName.empty());
        EXPECT_FALSE(FileExists(out)) << after;
        EXPECT_FALSE(FileExists(out + ".partial")) << after;
        EXPECT_FALSE(s.StopFlag);
        EXPECT_FALSE(s.BatchRunning);
    }
}

TEST_F(TrainDetails, AnOutputThatCannotBeCreatedStopsTheBatch) {
    const std::string path = Write(DetailsFixture(), "T.ZB3");
    const std::string plain = Write(DetailsFixture(), "plain.ZB3");
    struct TCase {
        std::string output;
        bool listed; // in the Errors list: every failure but a missing folder
    };
    const TCase cases[] = {{dir.File("no such folder/out.txt"), false}, {plain + "/out.txt", true}};
    s.Export.FileOrJotter = 0;
    for (const TCase& c : cases) {
        s.ErrorsMemo.Clear();
        const TTrainDetailsResult r = ExportTrainDetails(s, ui, {path}, false, c.output);
        EXPECT_TRUE(r.Cancelled) << c.output;
        EXPECT_EQ(r.Exported, 0);
        EXPECT_TRUE(ui.WasShown("Failed to create report file " + c.output));
        const Lines errors = s.ErrorsMemo.Lines();
        EXPECT_EQ(errors.size(), c.listed ? 1U : 0U) << c.output;
        if (c.listed) {
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors[0].rfind("ExpDet IO error ", 0), 0U) << errors[0];
        }
        EXPECT_FALSE(s.BatchRunning);
    }
}

} // namespace
} // namespace zebo
