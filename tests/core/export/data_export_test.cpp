/*
 * Tests the data export against fixture files written to a temporary folder: the lines each data
 * type gives per period, the time columns and column headers, the header block of a selected
 * range, refusals of wrong file kinds and of click filters, output file names, stopped or failed
 * runs, batch export, noise scaling and annotation columns. Most tests open a fixture into slot 1
 * of the fixture's session `s`, set export controls on it, run an export through the recording
 * `ui` and compare result lines, statuses and files on disk. Tests that must stop part way build
 * their own Session with a TStoppingUi, which asks to stop after a set number of checks.
 */
#include "export_test_support.h"

#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"
#include "core/shell/text_helpers.h"

#include <cerrno>
#include <filesystem>

namespace zebo {
namespace {

using test::ExportFixture;
using test::ExportTest;
using test::FileLines;
using test::kExportFirst;
using test::TFixtureFile;
using test::TrainClick;
using Lines = std::vector<std::string>;

// The fixture's hours hold 30, 60 and 40 minutes; its accepted clicks are in minutes 0, 0, 5,
// 12, 12, 12 (first hour), 31 (second) and 95, 95 (third).
TEST_F(ExportTest, EachDataTypeCountsTheFixture) {
    // The fixture is written as X.ZB3 and opened, so every expected line below starts with that
    // short name.
    Open(Write(ExportFixture(), "X.ZB3"));
    // type is the data-type radio index and period the period radio index; values are the expected
    // lines without the file column.
    struct TCase {
        int type, period;
        Lines values;
    };
    // Worked example for type 0 by hour: positive minutes 0, 5 and 12 give DPM 3 in the first
    // hour, 31 gives 1 in the second and 95 gives 1 in the third. In each line where it appears,
    // the value before the minutes-on column is ten times the minutes on: 300 for 30, 1300 for all
    // 130. Periods 4 and 5 both give a single line for the fixture's 130 minutes. For type 5 the
    // last column is 1,000,000 over the interval in µs: 2000 gives 500.0 and 7000 gives 142.9. For
    // type 7, 0.20 is 6 clicks over 30 minutes, 0.02 is 1 over 60 and 0.05 is 2 over 40.
    const TCase cases[] = {
        {0, 2, {"3\t300\t30", "1\t600\t60", "1\t400\t40"}},
        // Positive 10-minute blocks 0-9 and 10-19, then 30-39, then 90-99.
        {1, 2, {"2\t300\t30", "1\t600\t60", "1\t400\t40"}},
        {1, 4, {"4\t1300\t130"}},
        // DPH is exported by day: three positive hours in the fixture's one day.
        {2, 2, {"3\t1300\t130"}},
        {3, 2, {"6\t300\t30", "1\t600\t60", "2\t400\t40"}},
        {3, 5, {"9\t1300\t130"}},
        // Train 7: 400 ticks, train 9: 2000 ticks, train 7 again: 200,000 ticks (1 s).
        {4, 2, {"12\t6\t300\t30", "0\t1\t600\t60", "1000\t2\t400\t40"}},
        // Intervals only, never a line per period.
        {5, 2, {"7\t2000\t500.0", "9\t3000\t333.3", "9\t7000\t142.9", "7\t1000000\t1.0"}},
        // 6 Pa a click (peak 100 at 130 kHz): 36 Pa squared.
        {6, 2, {"0\t7\t36.0\t13.0\t6", "0\t1\t36.0\t13.0\t1", "0\t2\t36.0\t13.0\t2"}},
        {7,
         2,
         {"25.0\t60.0\t30\t3\t0.20\t10\t0\t0\t0\t0", "25.0\t60.0\t60\t1\t0.02\t10\t0\t0\t0\t0",
          "25.0\t60.0\t40\t1\t0.05\t10\t0\t0\t0\t0"}},
    };
    // Each case is exported into the results. It must report Exported and must count exactly the
    // data lines compared.
    for (const TCase& c : cases) {
        TExportResult r;
        const Lines got = ExportToResults(c.type, c.period, &r);
        Lines want;
        // The file column is added here so that the cases list only the values.
        for (const std::string& v : c.values) want.push_back("X.ZB3\t" + v);
        EXPECT_EQ(got, want) << "type " << c.type << " period " << c.period;
        EXPECT_EQ(r.Status, TExportStatus::Exported);
        EXPECT_EQ(r.Lines, static_cast<int64_t>(want.size()));
    }
}

// Period 0 gives one line per minute on, 130 in all. Minutes 0, 5, 12, 31 and 95 are the only
// positive ones; index 12 is positive and index 13 is blank.
TEST_F(ExportTest, MinutePeriodsAndOmittedBlanks) {
    Open(Write(ExportFixture(), "X.ZB3"));
    const Lines minutes = ExportToResults(0, 0);
    ASSERT_EQ(minutes.size(), 130U);
    int positive = 0;
    for (const std::string& l : minutes) positive += l == "X.ZB3\t1\t10\t1";
    EXPECT_EQ(positive, 5);
    EXPECT_EQ(minutes[12], "X.ZB3\t1\t10\t1");
    EXPECT_EQ(minutes[13], "X.ZB3\t0\t10\t1");

    // With blanks dropped, period 1 keeps 4 of the 13 ten-minute blocks: 0-9 (DPM 2 from minutes 0
    // and 5), 10-19, 30-39 and 90-99, each with 10 minutes on.
    s.Export.DropBlanksChkBox = true;
    EXPECT_EQ(ExportToResults(0, 1), (Lines{"X.ZB3\t2\t100\t10", "X.ZB3\t1\t100\t10",
                                            "X.ZB3\t1\t100\t10", "X.ZB3\t1\t100\t10"}));
    // Only the dolphin click's minute is left when the species are swapped: still no blank.
    FilterBoxClick(s, ui, fbDolType, true);
    FilterBoxClick(s, ui, fbNBHFchk, false);
    // The first and third hours now have no clicks, so they are dropped. Only the second hour's
    // single click is left.
    EXPECT_EQ(ExportToResults(3, 2), (Lines{"X.ZB3\t1\t600\t60"}));
}

TEST_F(ExportTest, TimeColumnsAndColumnHeaders) {
    // Minute 56,940,000 is minute 960 of day 39,541 (39,541 × 1440 = 56,939,040). Its Julian day
    // is that day count plus 2,415,018.
    EXPECT_EQ(JulianDayOfMinute(56'940'000), 2'454'559);
    struct TCase {
        int format, unit;
        std::string columns, header;
    };
    const int64_t m = 56'940'000 + 61; // day 39,541 (3 April 2008), minute 1021 of it
    // Format 0 gives the date and time only, 1 gives the minute or Julian day chosen by unit, 2
    // gives both and 3 gives no time column. Each header names the same columns. Worked example:
    // 960 + 61 = minute 1021 of the day, which is 17:01.
    const TCase cases[] = {
        {0, 0, "3/4/2008 17:01\t", "File\tChunkEnd\tDPM\tNall\tMinsOn"},
        {1, 0, "56940061\t", "File\tMinute\tDPM\tNall\tMinsOn"},
        {1, 1, "2454559\t", "File\tJulianDay\tDPM\tNall\tMinsOn"},
        {2, 1, "3/4/2008 17:01\t2454559\t", "File\tChunkEnd\tJulianDay\tDPM\tNall\tMinsOn"},
        {3, 0, "", "File\tDPM\tNall\tMinsOn"},
    };
    // Data type 0 gives the DPM, Nall and MinsOn columns that every case's header ends with.
    s.Export.ExpWhatRadioGp = 0;
    for (const TCase& c : cases) {
        s.Export.ExportTimeFormatsGp = c.format;
        s.Export.DayOrMinGp = c.unit;
        EXPECT_EQ(ExportTimeColumns(s, m), c.columns);
        EXPECT_EQ(ExportColumnHeader(s, ftZB3), c.header);
    }
    // Without time columns, a ZB1 file's click counts take an Nclx column.
    s.Export.ExportTimeFormatsGp = 3;
    s.Export.ExpWhatRadioGp = 3;
    EXPECT_EQ(ExportColumnHeader(s, ftZB1), "File\tNclx\tMinsOn");
    // Detections and environment by minute, with sightings text on, append six obs columns to the
    // header.
    s.Export.ExpWhatRadioGp = 7;
    s.Export.ExpPeriodRadioGp = 0;
    s.Export.ExportSightingsText = true;
    EXPECT_EQ(ExportColumnHeader(s, ftZB3),
              "File\tTemp\tAngle\tMinutesON\tDPM\tNfiltered/m\tNall/m\t%TimeLost\tSonarRisk\t"
              "kHz_continuous_noise\tLandmarkSeq_total\tobs1\tobs2\tobs3\tobs4\tobs5\tobs6");
}

// The header block names the range exported; its periods are the clock blocks that the range
// cuts: the first from its start to its block's end, the last from its block's start to the
// last minute exported.
TEST_F(ExportTest, HeaderBlockCountsTheMinutesOfTheFirstAndLastPeriod) {
    // FileOrJotter 1 sends the export to the results memo, header block included. Format 0 adds
    // the ChunkEnd column.
    Open(Write(ExportFixture(), "X.ZB3"));
    s.Export.FileOrJotter = 1;
    s.Export.ExportTimeFormatsGp = 0;
    ExpWhatRadioGpClick(s, ui, 0);
    struct TCase {
        bool selection;
        int64_t from, to;
        std::string first, last;
        Lines lines;
    };
    // Worked example for the second case: minutes 10 to 29 make 20 in the first hour and 30 to 70
    // make 41 in the second. Minutes 12 and 31 give DPM 1 in each, and the second period ends at
    // minute 70, the end of the range, not at the end of its hour.
    const TCase cases[] = {
        // The whole file: 30 + 60 + 40 minutes.
        {false,
         0,
         0,
         "30",
         "40",
         {"X.ZB3\t" + MinuteDateText(kExportFirst + 29) + "\t3\t300\t30",
          "X.ZB3\t" + MinuteDateText(kExportFirst + 89) + "\t1\t600\t60",
          "X.ZB3\t" + MinuteDateText(kExportFirst + 129) + "\t1\t400\t40"}},
        // Minutes 10 to 70: 20 in the first hour, 41 in the second.
        {true,
         kExportFirst + 10,
         kExportFirst + 70,
         "20",
         "41",
         {"X.ZB3\t" + MinuteDateText(kExportFirst + 29) + "\t1\t200\t20",
          "X.ZB3\t" + MinuteDateText(kExportFirst + 70) + "\t1\t410\t41"}},
        // Inside one hour.
        {true,
         kExportFirst + 40,
         kExportFirst + 44,
         "5",
         "5",
         {"X.ZB3\t" + MinuteDateText(kExportFirst + 44) + "\t0\t50\t5"}},
    };
    for (const TCase& c : cases) {
        // The selected-time option is set to the case's choice, and a range is given only when it
        // is on.
        ExportSelectedTimeClick(s, c.selection);
        if (c.selection) {
            s.RangeStartMin = c.from;
            s.RangeEndMin = c.to;
            s.SelectionInForce = true;
        }
        // Results and the started flag are reset so that each case's memo holds its own header
        // block and lines only.
        s.ClearResults();
        s.ExportOutput.OutputStarted = false;
        ASSERT_TRUE(ExportDataFrom(s, ui, 1).Ok());
        const int64_t from = c.selection ? c.from : kExportFirst;
        const int64_t to = c.selection ? c.to : kExportFirst + 129;
        // The expected header block: a blank line, the file name, the logger line, the range's
        // first and last minutes, the minutes of the first and last periods, the filter texts, the
        // data description and the column header.
        Lines want = {"",
                      "X.ZB3",
                      "Zebo 123",
                      MinuteDateText(from),
                      MinuteDateText(to),
                      "Mins in first time period =\t" + c.first,
                      "Mins in last time period =\t" + c.last,
                      "No click filters",
                      s.Filters.TrainFilterText,
                      "DPM Train Detection-positive minutes per 60mins.  Time shown is end of "
                      "period",
                      "File\tChunkEnd\tDPM\tNall\tMinsOn"};
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(s.DataMemo().Lines(), want) << c.first << " " << c.last;
    }
}

TEST_F(ExportTest, ZB3OnlyTypesRefuseEveryOtherFile) {
    const std::string zb1 = Write(ExportFixture(ftZB1), "A.ZB1");
    const std::string zb2 = Write(ExportFixture(ftZB2), "B.ZB2");
    // Across both non-ZB3 kinds, types 3 and 6 must export their three hourly lines, and every
    // other type must be refused.
    for (const std::string& path : {zb1, zb2}) {
        Open(path);
        for (int type = 0; type <= 7; ++type) {
            ui.Timed.clear();
            TExportResult r;
            const Lines lines = ExportToResults(type, 2, &r);
            const bool refused = type != 3 && type != 6;
            EXPECT_EQ(r.Status, refused ? TExportStatus::NotZB3 : TExportStatus::Exported)
                << path << " type " << type;
            if (refused) {
                EXPECT_TRUE(ui.WasShown("This data type can only be exported from .ZB3 files"));
                // A refused export leaves only its refusal line, which names slot 1's short name.
                EXPECT_EQ(s.DataMemo().Lines(), Lines{s.Fs[1].ShortName + "  -  not a ZB3 file"});
            } else {
                EXPECT_EQ(lines.size(), 3U) << path << " type " << type;
            }
        }
    }
}

TEST_F(ExportTest, DurationsAndIntervalsRefuseClickFilters) {
    Open(Write(ExportFixture(), "X.ZB3"));
    // A 100 kHz minimum is a click filter. It blocks train durations (4) and intervals (5) before
    // any line is written, but not click counts (3).
    SetFilterEditText(s, ui, feMinKHzEdit, "100");
    for (int type : {4, 5}) {
        TExportResult r;
        ExportToResults(type, 2, &r);
        EXPECT_EQ(r.Status, TExportStatus::ClickFiltersInForce);
        EXPECT_TRUE(ui.WasShown("Please remove all click filters \r\nand then try again"));
        EXPECT_TRUE(s.DataMemo().Lines().empty());
    }
    TExportResult r;
    ExportToResults(3, 2, &r);
    EXPECT_TRUE(r.Ok());
}

TEST_F(ExportTest, IntervalsNeedTwoClicksOfATrainInOneMinute) {
    // Train 7 in two minutes, train 8 once: no interval, so nothing but the column header.
    TFixtureFile f(ftZB3);
    f.FirstMinute(kExportFirst);
    // Minute() starts a new minute, so train 7's two clicks fall in different minutes. Trains 8
    // and 9 have one click each, so no train has two clicks in one minute.
    f.Minute().Click(TrainClick(11'000'000, 7)).Minute().Click(TrainClick(1'000, 7));
    f.Minute().Click(TrainClick(500, 8)).Click(TrainClick(900, 9));
    Open(Write(f.End(), "Y.ZB3"));
    TExportResult r;
    EXPECT_TRUE(ExportToResults(5, 5, &r).empty());
    EXPECT_TRUE(r.Ok());
    // Even with no data lines, the column header is still written.
    EXPECT_EQ(s.DataMemo().Lines(), Lines{"File\tTrainN\tICIus\tClicks/s"});
}

TEST_F(ExportTest, OutputNamesTakeTheSpeciesAndNumberAnExistingFile) {
    const std::string data = Write(ExportFixture(), "X.ZB3");
    Open(data);
    s.Export.FileOrJotter = 0;
    ExpWhatRadioGpClick(s, ui, 0);
    const TExportResult first = ExportDataFrom(s, ui, 1);
    ASSERT_TRUE(FinishExportOutput(s, ui, first.Ok()));
    // The first output is named from the data file's base name plus the species and data suffix.
    EXPECT_EQ(first.OutputName, dir.File("X NB DPM.txt"));
    EXPECT_TRUE(FileExists(dir.File("X NB DPM.txt")));
    // A second, new output does not overwrite the first: it gets a "file2" name and the same
    // lines.
    s.ExportOutput.OutputStarted = false;
    const TExportResult second = ExportDataFrom(s, ui, 1);
    ASSERT_TRUE(FinishExportOutput(s, ui, second.Ok()));
    EXPECT_EQ(second.OutputName, dir.File("X file2  NB DPM.txt"));
    EXPECT_EQ(FileLines(first.OutputName), FileLines(second.OutputName));

    struct TCase {
        std::vector<TFilterBox> boxes;
        int type;
        std::string suffix;
    };
    // One species box names the suffix. Two boxes or none give "mixed ", and the unclassed species
    // box gives "unclassed".
    const TCase cases[] = {
        {{fbNBHFchk}, 0, " NB DPM.txt"},
        {{fbDolType}, 1, " Dol DP10M.txt"},
        {{fbSonarBox}, 3, " Sonar ClickCounts.txt"},
        {{fbNBHFchk, fbDolType}, 4, " mixed  TrainDuration.txt"},
        {{}, 5, " mixed  ICIs.txt"},
        {{fbSpUnclassedBox}, 6, " unclassed Noise.txt"},
    };
    const TFilterBox species[] = {fbNBHFchk, fbDolType, fbUnclassedBox, fbSonarBox,
                                  fbSpUnclassedBox};
    for (const TCase& c : cases) {
        // All five species boxes are cleared first, so only the case's boxes are checked.
        for (TFilterBox b : species) s.Filters.Checked[b] = false;
        for (TFilterBox b : c.boxes) s.Filters.Checked[b] = true;
        s.Export.ExpWhatRadioGp = c.type;
        EXPECT_EQ(ExportFileSuffix(s), c.suffix);
    }
}

TEST_F(ExportTest, EncounterSpeciesSuffixIsTheNameOfTheBoxEntry) {
    Open(Write(ExportFixture(), "X.ZB3"));
    // Codes 1 "Other cet" and 4 "NBHF" take entries 1 and 2: Sp2Box is entry 2.
    RegisterEncounterSpecies(s, ui, 1, 1);
    RegisterEncounterSpecies(s, ui, 1, 4);
    ASSERT_EQ(s.Filters.LocalSp[2].EncSpByte, 4);
    FilterBoxClick(s, ui, fbSp2Box, true);
    s.Export.ExpWhatRadioGp = 7;
    EXPECT_EQ(ExportFileSuffix(s), " NBHF DetEnv.txt");
    // Once the unclassed box is also checked, the suffix says "unclassed" instead of the entry's
    // name.
    FilterBoxClick(s, ui, fbSpUnclassedBox, true);
    EXPECT_EQ(ExportFileSuffix(s), " unclassed DetEnv.txt");
}

TEST_F(ExportTest, RadioGroupsKeepThePeriodFitForTheType) {
    struct TCase {
        int type, period, periodAfterType;
    };
    // Types 1 and 2 move a period they cannot use to 4 (period 1 stays for type 1). Types 0 and 7
    // keep the periods given here.
    const TCase cases[] = {{1, 0, 4}, {1, 1, 1}, {2, 5, 4}, {0, 0, 0}, {7, 5, 5}};
    for (const TCase& c : cases) {
        s.Export.ExpPeriodRadioGp = c.period;
        ExpWhatRadioGpClick(s, ui, c.type);
        EXPECT_EQ(s.Export.ExpPeriodRadioGp, c.periodAfterType) << c.type << " " << c.period;
    }
    // Choosing an unusable period after the type is also moved back to 4, with a message naming
    // the data type.
    ExpWhatRadioGpClick(s, ui, 1);
    ExpPeriodRadioGpClick(s, ui, 0);
    EXPECT_EQ(s.Export.ExpPeriodRadioGp, 4);
    EXPECT_TRUE(
        ui.WasShown("Time period changed to enable export of Detection Postive Ten Minutes"));
    ExpWhatRadioGpClick(s, ui, 2);
    ExpPeriodRadioGpClick(s, ui, 1);
    EXPECT_TRUE(ui.WasShown("Time period changed to enable export of Detection Postive Hours"));
    EXPECT_EQ(s.Export.ExpPeriodRadioGp, 4);

    // Selected time and saved time exclude each other: checking one clears the other.
    ExportSelectedTimeClick(s, true);
    ExportSavedTimeClick(s, true);
    EXPECT_FALSE(s.Export.ExportSelectedTime);
    ExportSelectedTimeClick(s, true);
    EXPECT_FALSE(s.Export.ExportSavedTime);
}

// A UI that asks to stop once it has been asked `after` times.
class TStoppingUi : public test::TRecordingUi {
public:
    explicit TStoppingUi(int after) : after_(after) {}
    // Counts every check and asks to stop from check after_ + 1 onward. For example, after_ 20
    // lets 20 checks pass.
    bool StopRequested() override { return ++asked_ > after_; }

private:
    int after_;
    int asked_ = 0;
};

// The length test comes first, so the offset name.size() - ending.size() cannot wrap below zero.
bool AnyFileEndingIn(const std::string& folder, const std::string& ending) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    }
    return false;
}

// True when any results line contains part anywhere in it.
bool AnyResultHolding(const Session& s, const std::string& part) {
    for (const std::string& l : s.DataMemo().Lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(ExportTest, StoppedOrFailedExportsLeaveNoFileAndNoSuccess) {
    Write(ExportFixture(), "X.ZB3");
    struct TCase {
        const char* what;
        TExportStatus status;
    };
    const TCase cases[] = {{"stop", TExportStatus::Stopped},
                           {"write", TExportStatus::WriteFailed},
                           {"rename", TExportStatus::WriteFailed},
                           {"create", TExportStatus::CreateFailed}};
    for (const TCase& c : cases) {
        const std::string what = c.what;
        // The stop case ends after 20 checks, well before the 130 minutes of the file. The other
        // cases never stop.
        TStoppingUi stopUi(what == "stop" ? 20 : 1'000'000);
        Session t;
        StartUpFilters(t);
        ASSERT_TRUE(OpenFileIntoSlot(t, stopUi, dir.File("X.ZB3"), 1));
        t.Export.FileOrJotter = 0;
        t.Export.ExpWhatRadioGp = 0;
        t.Export.ExpPeriodRadioGp = 0;
        if (what == "create") t.Export.OutputFolder = dir.File("no such folder");
        // Faults are cleared before and after each export, so an injected fault affects only that
        // export.
        ClearFaults();
        if (what == "write") InjectFault(TFaultOp::Write, 1, ENOSPC);
        if (what == "rename") InjectFault(TFaultOp::Rename, 1, EIO);
        const TExportRunResult run = ExportFromOpenFilesBtnClick(t, stopUi);
        ClearFaults();
        ASSERT_EQ(run.Files.size(), 1U) << what;
        EXPECT_EQ(run.Files[0].Status, c.status) << what;
        EXPECT_EQ(run.Failed, 1) << what;
        // In every failure, neither the final output nor any leftover .partial file may stay. The
        // results must not claim success, yet must still name File1.
        EXPECT_FALSE(FileExists(dir.File("X NB DPM.txt"))) << what;
        EXPECT_FALSE(AnyFileEndingIn(dir.Path(), ".partial")) << what;
        EXPECT_FALSE(AnyResultHolding(t, "exported to")) << what;
        EXPECT_TRUE(AnyResultHolding(t, "File1 ")) << what; // says what happened
        if (what == "create") {
            EXPECT_TRUE(stopUi.ShownContaining("Failed to create report file ")) << what;
        }
        // The slot opened in t is closed before the next case opens the file again.
        CloseAllSlots(t, stopUi);
    }
}

TEST_F(ExportTest, BatchIntoOneFileSaysWhichFilesFailed) {
    const std::string a = Write(ExportFixture(), "A.ZB3");
    const std::string b = Write(ExportFixture(ftZB1), "B.ZB1");
    const std::string c = Write(ExportFixture(), "C.ZB3");
    s.Export.FileOrJotter = 0;
    ExpWhatRadioGpClick(s, ui, 0);
    // B is a ZB1 file, which type 0 refuses, and missing.ZB3 does not exist. Only A and C export,
    // so 2 succeed and 2 fail.
    const TExportRunResult run = ExportBatch(s, ui, {a, b, dir.File("missing.ZB3"), c});
    EXPECT_EQ(run.Exported, 2);
    EXPECT_EQ(run.Failed, 2);
    EXPECT_FALSE(run.Stopped);
    EXPECT_EQ(s.Export.ProgressLbl, "Batch export completed. 2 files could not be processed");
    EXPECT_TRUE(AnyResultHolding(s, "B.ZB1  -  not a ZB3 file"));
    EXPECT_TRUE(AnyResultHolding(s, "ERROR\t\t" + dir.File("missing.ZB3")));
    EXPECT_TRUE(AnyResultHolding(s, "A.ZB3 exported to \t" + dir.File("A NB DPM.txt")));
    EXPECT_FALSE(AnyResultHolding(s, "B.ZB1 exported"));
    // One output: each file's header block, the column header once, both files' lines.
    const Lines out = FileLines(dir.File("A NB DPM.txt"));
    int headers = 0, lines = 0;
    for (const std::string& l : out) {
        headers += l == "File\tChunkEnd\tDPM\tNall\tMinsOn";
        // rfind with position 0 is a starts-with test.
        lines += l.rfind("A.ZB3\t", 0) == 0 || l.rfind("C.ZB3\t", 0) == 0;
    }
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(lines, 6); // three hours from each of the two ZB3 files
    EXPECT_FALSE(FileExists(dir.File("C NB DPM.txt")));

    // Stopped in the second file: nothing of the shared output is kept.
    TStoppingUi stopUi(140);
    Session t;
    StartUpFilters(t);
    t.Export.FileOrJotter = 0;
    ExpWhatRadioGpClick(t, stopUi, 0);
    t.Export.ExpPeriodRadioGp = 0;
    t.Export.OutputFolder = dir.File("stopped");
    std::filesystem::create_directory(t.Export.OutputFolder);
    const TExportRunResult stopped = ExportBatch(t, stopUi, {a, c});
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.Exported, 0);
    EXPECT_TRUE(std::filesystem::is_empty(t.Export.OutputFolder));
    EXPECT_EQ(t.Export.ProgressLbl.rfind("Batch export stopped", 0), 0U) << t.Export.ProgressLbl;
}

TEST_F(ExportTest, SeparateFilesKeepWhatWasCompleteWhenStopped) {
    const std::string a = Write(ExportFixture(), "A.ZB3");
    const std::string c = Write(ExportFixture(), "C.ZB3");
    // The limit of 140 lets A finish, so the stop falls in C.
    TStoppingUi stopUi(140); // the first file needs 130 minutes' asking and a little more
    Session t;
    StartUpFilters(t);
    t.Export.FileOrJotter = 0;
    t.Export.SeparateFiles = true;
    ExpWhatRadioGpClick(t, stopUi, 0);
    t.Export.ExpPeriodRadioGp = 0;
    const TExportRunResult run = ExportBatch(t, stopUi, {a, c});
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.Exported, 1);
    // A's separate output is kept whole: 8 lines of header block and column header, then its 130
    // minutes.
    EXPECT_EQ(FileLines(dir.File("A NB DPM.txt")).size(),
              8U + 130); // header block, column header, minutes
    EXPECT_FALSE(FileExists(dir.File("C NB DPM.txt")));
    EXPECT_FALSE(AnyFileEndingIn(dir.Path(), ".partial"));
}

} // namespace
} // namespace zebo

namespace zebo {
namespace {

using test::ExportFixture;
using test::ExportTest;
using test::kExportFirst;
using Lines = std::vector<std::string>;

// The last minute exported ends its 10-minute block and its hour: a block cut short by the end
// of the range still counts when a click was seen in it.
TEST_F(ExportTest, BlocksCutByTheRangeEndStillCount) {
    Open(Write(ExportFixture(), "X.ZB3"));
    ExportSelectedTimeClick(s, true);
    s.RangeStartMin = kExportFirst;
    s.RangeEndMin = kExportFirst + 95; // the clicks of minute 95 are the last exported
    s.SelectionInForce = true;
    // The 90-99 block is cut to 90-95 and the third hour has only 6 minutes, yet the clicks of
    // minute 95 still make that block positive.
    EXPECT_EQ(ExportToResults(1, 2),
              (Lines{"X.ZB3\t2\t300\t30", "X.ZB3\t1\t600\t60", "X.ZB3\t1\t60\t6"}));
    // By day, 96 minutes (0 to 95) with three positive hours.
    EXPECT_EQ(ExportToResults(2, 2), (Lines{"X.ZB3\t3\t960\t96"})); // by day
}

TEST_F(ExportTest, ButtonsAskForFilesAndSayWhenThereAreNone) {
    const std::string x = Write(ExportFixture(), "X.ZB3");
    // With File1 chosen but no file open, nothing is exported and the user is asked to select one.
    s.Export.ExportFile1 = true;
    EXPECT_EQ(ExportFromOpenFilesBtnClick(s, ui).Exported, 0);
    EXPECT_TRUE(ui.WasShown("Please select an open file to export from"));

    // For a type any data file can give, the dialog title is not limited to ZB3. With no choice
    // made, no file is processed.
    s.Export.ExpWhatRadioGp = 3; // any data file
    ui.Answers = {TAnswer::No};
    EXPECT_EQ(ExportBatchBtnClick(s, ui).Files.size(), 0U);
    EXPECT_TRUE(ui.WasShown("No Files selected"));
    EXPECT_EQ(ui.DialogTitles.back(), "Select one or more files to process");

    s.Export.ExpWhatRadioGp = 0;
    ui.Answers = {TAnswer::No};
    ui.FileChoices = {{x}};
    // For DPM only ZB3 files are offered. After the one chosen file exports, the label, the button
    // caption and the running flag are set back.
    const TExportRunResult run = ExportBatchBtnClick(s, ui);
    EXPECT_EQ(ui.DialogTitles.back(), "Select one or more ZB3 files to process");
    EXPECT_EQ(run.Exported, 1);
    EXPECT_TRUE(run.Ok());
    EXPECT_EQ(s.Export.ProgressLbl, "Batch export completed      ");
    EXPECT_EQ(s.Export.ExportBatchBtnCaption, "Export from batch of files");
    EXPECT_FALSE(s.BatchRunning);
}

} // namespace
} // namespace zebo

namespace zebo {
namespace {

using test::ExportTest;
using test::TFixtureFile;
using Lines = std::vector<std::string>;

// A ZB1 minute whose click count reached the file's limit at 91 of its 183 units of 65,536
// ticks: the noise export scales the minute's clicks and squared pressures up to a full minute.
TEST_F(ExportTest, NoiseScalesAMinuteCutShortByTheClickLimit) {
    const int limit = 4096;
    TFixtureFile f(ftZB1);
    TLoggerSettings set = f.Header().Settings(SettingsLayout(123));
    set.ClickLimitCode = 2; // 4096 clicks a minute
    // The changed settings are encoded back into the header bytes, so the opened file reads a
    // limit of 4096, as checked below.
    EncodeLoggerSettings(set, f.Header().Bytes.data());
    f.Minute();
    for (int i = 1; i <= limit; ++i) {
        TZB1Click c; // 10 cycles at 10 kHz: 5 Pa, and its time is not moved back
        // Click i lies at i/4096 of 91 units, so the 4096th click lands exactly at 91 × 65,536
        // ticks.
        c.Time = static_cast<uint32_t>(int64_t{i} * 91 * 65'536 / limit);
        c.Ncyc = 10;
        c.avF = 10;
        c.EndFreq = 10;
        c.MaxPk = 100;
        f.Click(c);
    }
    // An empty second minute must export as zeros.
    f.Minute();
    Open(Write(f.End(), "L.ZB1"));
    ASSERT_EQ(s.Fs[1].FileMinutecountLimit, limit);
    // 4096 x 183 / 91 = 8237.01; 25 Pa squared a click: 205,925.27, 50.27 a click.
    EXPECT_EQ(ExportToResults(6, 0),
              (Lines{"L.ZB1\t8237\t205925\t50.3\t0.0\t0", "L.ZB1\t0\t0\t0.0\t0.0\t0"}));
}

} // namespace
} // namespace zebo

namespace zebo {
namespace {

using test::ExportTest;
using test::TFixtureFile;
using Lines = std::vector<std::string>;

// Detections and environment by the minute with annotations: the names of the minute's six
// annotation codes, none for code 0.
TEST_F(ExportTest, AnnotationsNameTheMinutesCodes) {
    TFixtureFile f(ftZB3);
    TMinuteRec annotated;
    annotated.AngleN = 64;
    annotated.DegC = 100;
    // Codes 4, 30 and 1 name NBHF, Sonar and Other cet in their columns. The zeros leave empty
    // columns between them.
    annotated.SightedSp = {4, 30, 0, 0, 0, 1};
    TMinuteRec plain = annotated;
    // The copy keeps the same environment but has no codes, so all six obs columns are empty.
    plain.SightedSp = {};
    f.Minute(annotated).Minute(plain);
    Open(Write(f.End(), "A.ZB3"));
    s.Export.ExportSightingsText = true;
    EXPECT_EQ(ExportToResults(7, 0),
              (Lines{"A.ZB3\t20.0\t60.0\t1\t0\t0.00\t0\t0\t0\t0\t0\tNBHF\tSonar\t\t\t\tOther cet",
                     "A.ZB3\t20.0\t60.0\t1\t0\t0.00\t0\t0\t0\t0\t0\t\t\t\t\t\t"}));
    EXPECT_EQ(s.DataMemo().Lines().front(),
              "File\tTemp\tAngle\tMinutesON\tDPM\tNfiltered/m\tNall/m\t%TimeLost\tSonarRisk\t"
              "kHz_continuous_noise\tLandmarkSeq_total\tobs1\tobs2\tobs3\tobs4\tobs5\tobs6");
}

} // namespace
} // namespace zebo
