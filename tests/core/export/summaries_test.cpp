/*
 * Tests the summaries built from ZB3 files: noise summaries with their hour and ten-minute
 * detection percentages, truncated minutes and time lost, the share above 120 kHz, day tabulation,
 * and per-minute summary lines. NoiseFile builds ON minutes with chosen NBHF, dolphin and
 * truncated minutes. Each test writes files into the fixture folder, clears the Results list and
 * reads its tab-separated lines back with Rows. The batch tests also check state after a run:
 * fbIgnoreFilters, BatchRunning, the screen cursor and the button caption.
 */
#include "core/export/summaries.h"

#include "core/export/export_test_support.h"
#include "core/filters/filter_controls.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zebo {
namespace {

using test::ExportTest;
using test::Fields;
using test::Rows;

// `minutes` ON minutes of 10 clicks each from `first`; an NBHF click of class Hi in each minute
// of `nbhf` and a dolphin click of class Hi in each of `dolphin`.
// Minutes in `truncated` reached the click limit 100 units before their end.
test::TFixtureFile NoiseFile(int64_t first, int minutes, const std::vector<int>& nbhf,
                             const std::vector<int>& dolphin = {},
                             const std::vector<int>& truncated = {}) {
    test::TFixtureFile f(ftZB3);
    f.FirstMinute(first);
    for (int m = 0; m < minutes; ++m) {
        TMinuteRec rec;
        rec.AngleN = 64;
        rec.NClxInMin = 10;
        if (std::find(truncated.begin(), truncated.end(), m) != truncated.end())
            rec.LastClkTimeInMin = 83;
        f.Minute(rec);
        for (int k : nbhf)
            if (k == m) f.Click(test::TrainClick(1000, 7));
        for (int k : dolphin)
            if (k == m) f.Click(test::TrainClick(2000, 8, spNN));
    }
    return f.End();
}

class TStoppingUi : public test::TRecordingUi {
public:
    // Returns true at every check, so a batch stops before its first file.
    bool StopRequested() override { return true; }
};

class Summaries : public ExportTest {};

// Whole Hours and the hour percentages count the hours tallied: an hour is tallied when the
// file holds its start.
TEST_F(Summaries, NoiseSummaryCountsTheBlocksTallied) {
    struct TCase {
        const char* what;
        int64_t first;
        int minutes;
        std::vector<int> nbhf;
        std::string wholeHours, dph, dp10m, noisy;
    };
    // Mins ON is one less than the minutes written. DP10M matches positive blocks over whole
    // ten-minute blocks: 120 minutes give 12 blocks with 2 positive, 16.67; 60 minutes give 6
    // blocks with 1 positive; 99 minutes from half past give 9 blocks with 2 positive, 22.22.
    // Fifty minutes from half past tally no hour and give the short-file line.
    const TCase cases[] = {
        {"two hours from the hour", 60'000'000, 121, {0, 70}, "2", "100.0000", "16.6700", "1"},
        {"one hour from the hour", 60'000'000, 61, {0}, "1", "100.0000", "16.6700", "0"},
        {"from half past, a partial hour first",
         60'000'030,
         100,
         {0, 40},
         "1",
         "100.0000",
         "22.2200",
         "1"},
        {"under an hour from half past", 60'000'030, 50, {0}, "", "", "", ""},
    };
    s.Export.HourNoiseThresholdEdit = "50";
    for (const TCase& c : cases) {
        const std::string path = Write(NoiseFile(c.first, c.minutes, c.nbhf), "n.ZB3");
        s.ClearResults();
        const TListingResult r = NoiseSummaries(s, ui, {path});
        EXPECT_TRUE(r.Ok()) << c.what;
        const std::vector<std::string> lines = s.DataMemo().Lines();
        // The result is either the header and one row, or the header and the short-file message.
        ASSERT_EQ(lines.size(), 2U) << c.what;
        if (c.wholeHours.empty()) {
            EXPECT_EQ(lines[1], "File duration too short") << c.what;
            continue;
        }
        const auto rows = Rows(lines);
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].at("Whole Hours"), c.wholeHours) << c.what;
        EXPECT_EQ(rows[0].at("%NBHFall DPH"), c.dph) << c.what;
        EXPECT_EQ(rows[0].at("%NBHFmod DPH"), c.dph) << c.what;
        EXPECT_EQ(rows[0].at("%NBHFall DP10M"), c.dp10m) << c.what;
        EXPECT_EQ(rows[0].at("Noisy Hours"), c.noisy) << c.what;
        EXPECT_EQ(rows[0].at("Mins ON"), std::to_string(c.minutes - 1)) << c.what;
    }
}

// Truncated minutes count while no Mod or Hi click has been read in their hour.
TEST_F(Summaries, TruncatedMinutesAndTimeLost) {
    struct TCase {
        std::vector<int> nbhf;
        std::string trunc, lost;
    };
    // Minutes 10 and 11 are truncated. With no NBHF click both count, giving 1.85; a click in
    // minute 0 keeps both out; a click in minute 10 leaves one counted, giving 0.93.
    const TCase cases[] = {{{}, "2", "1.85"}, {{0}, "0", "0.00"}, {{10}, "1", "0.93"}};
    for (const TCase& c : cases) {
        const std::string path = Write(NoiseFile(60'000'000, 61, c.nbhf, {}, {10, 11}), "t.ZB3");
        s.ClearResults();
        NoiseSummaries(s, ui, {path});
        const auto rows = Rows(s.DataMemo().Lines());
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].at("Trunc Mins"), c.trunc) << c.trunc;
        EXPECT_EQ(rows[0].at("%TimeLost"), c.lost) << c.trunc;
    }
}

TEST_F(Summaries, TooShortKeepsItsColumnsInTidyTables) {
    TNoiseCounters c;
    c.minsOn = 10;
    c.tenCount = 1;
    // Outside tidy form a too-short file gives only the message. In tidy form the line keeps the
    // header's columns, with empty values and the message under Note, so the table stays
    // rectangular.
    EXPECT_EQ(NoiseSummaryLine("a.ZB3", c, true, 0, false), "File duration too short");
    const std::vector<std::string> tidy = {NoiseSummaryHeader(true),
                                           NoiseSummaryLine("a.ZB3", c, true, 0, true)};
    const auto rows = Rows(tidy);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].at("File"), "a.ZB3");
    EXPECT_EQ(rows[0].at("Days"), "");
    EXPECT_EQ(rows[0].at("Note"), "File duration too short");
}

TEST(Above120kHz, ShareOfAllClicks) {
    struct TCase {
        bool has;
        int clx120, all;
        std::string field;
    };
    // The share is clx120/all to one decimal with the given separator: 30 of 120 gives 25.0 and 1
    // of 3 gives 33.3. Zero clicks in all, or no 120 kHz count, gives an empty field.
    const TCase cases[] = {
        {true, 30, 120, "25.0"}, {true, 1, 3, "33.3"}, {true, 5, 0, ""}, {false, 5, 100, ""}};
    for (const TCase& c : cases)
        EXPECT_EQ(Above120kHzField(c.has, c.clx120, c.all, '.'), c.field) << c.clx120;
}

// The filters are ignored while the summary reads (the start-up filters refuse dolphins), and
// IgnoreFilters is as it was afterwards, also when the run is stopped.
TEST_F(Summaries, IgnoreFiltersIsRestoredOnEveryExit) {
    // The only click is a dolphin in minute 5; a 100% dolphin hour shows that the summary read it
    // despite the start-up filters.
    const std::string path = Write(NoiseFile(60'000'000, 61, {}, {5}), "d.ZB3");
    ASSERT_FALSE(s.Filters.Box(fbIgnoreFilters));
    NoiseSummaries(s, ui, {path});
    EXPECT_FALSE(s.Filters.Box(fbIgnoreFilters));
    const auto rows = Rows(s.DataMemo().Lines());
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].at("%DolMod DPH"), "100.0000");

    TStoppingUi stopping;
    s.ClearResults();
    // Although stopped before the first file, the run still restores the filter box and clears
    // BatchRunning.
    const TListingResult r = NoiseSummaries(s, stopping, {path, path});
    EXPECT_TRUE(r.Stopped);
    EXPECT_FALSE(s.Filters.Box(fbIgnoreFilters));
    EXPECT_FALSE(s.BatchRunning);

    // With IgnoreFilters already on, the run leaves it on.
    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    NoiseSummaries(s, ui, {path});
    EXPECT_TRUE(s.Filters.Box(fbIgnoreFilters));
}

// Each path is taken as its ZB3 file; one without a ZB3 file has no line.
TEST_F(Summaries, PathsAreTakenAsTheirZB3Files) {
    Write(NoiseFile(60'000'000, 61, {0}), "a.ZB3");
    Write(NoiseFile(60'000'000, 61, {0}), "b.zb3");
    // a.ZB1 is read as a.ZB3 and b.zb3 keeps its lower-case extension. c.ZB1 has no ZB3 file, so
    // it is reported under its ZB3 name.
    const TListingResult r =
        NoiseSummaries(s, ui, {dir.File("a.ZB1"), dir.File("b.zb3"), dir.File("c.ZB1")});
    EXPECT_EQ(r.Listed, 2);
    EXPECT_EQ(r.FailedPaths, std::vector<std::string>{dir.File("c.ZB3")});
    const auto rows = Rows(s.DataMemo().Lines());
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].at("File"), "a.ZB3");
    EXPECT_EQ(rows[1].at("File"), "b.zb3");
}

TEST_F(Summaries, ThresholdThatIsNoIntegerChangesNothing) {
    const std::string path = Write(NoiseFile(60'000'000, 61, {0}), "n.ZB3");
    // "1e5" does not parse as an integer, so the run is cancelled before any line is written.
    s.Export.HourNoiseThresholdEdit = "1e5";
    const TListingResult r = NoiseSummaries(s, ui, {path});
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(s.DataMemo().Lines().empty());
    EXPECT_TRUE(ui.WasShown("'1e5' is not a valid integer value"));
}

TEST_F(Summaries, TabulateDays) {
    const int64_t day = 60'000'480; // 0:00
    const std::string a = Write(NoiseFile(day, 1440, {}), "a.ZB3");
    // b starts 600 minutes into a day 366 days later and holds 240 minutes: 239 counted, 239/1440
    // gives 0.17.
    const std::string b = Write(NoiseFile(day + 366 * 1440 + 600, 240, {}), "b.ZB3");
    const std::string bad = dir.File("bad.ZB3");
    test::WriteBytes(bad, {7});

    // One full day logged: 1439 minutes counted, "1.00".
    TListingResult r = TabulateDays(s, ui, {a});
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(s.DataMemo().Lines(),
              (std::vector<std::string>{"Day of year\tN Zebo days",
                                        MinuteDateText(day, s.Format) + "\t1.00"}));

    // Two years: every day between, the empty ones 0.00; a file that does not open is named.
    s.ClearResults();
    r = TabulateDays(s, ui, {a, bad, b});
    EXPECT_EQ(r.FailedPaths, std::vector<std::string>{bad});
    const std::vector<std::string> lines = s.DataMemo().Lines();
    // The lines are the header, the ERROR line, and one line for each of the 367 days from a's day
    // to b's day inclusive.
    ASSERT_EQ(lines.size(), 2U + 367U);
    EXPECT_EQ(lines[1], "ERROR " + bad);
    EXPECT_EQ(lines[2], MinuteDateText(day, s.Format) + "\t1.00");
    EXPECT_EQ(lines[3], MinuteDateText(day + 1440, s.Format) + "\t0.00");
    EXPECT_EQ(lines.back(), MinuteDateText(day + 366 * 1440, s.Format) + "\t0.17");
    EXPECT_NE(s.Filters.BigLblCaption, "Zebo completed        ");
}

TEST(MinuteSummaryLine, FieldsOfAMinute) {
    Session s;
    TMinuteSummary m;
    m.Minute = 60'000'000;
    m.AngleN = 128;
    m.DegC = 46;
    m.Counts = {4, 3, 2, 1};
    struct TCase {
        int64_t clicks;
        std::string field;
    };
    // The click count is printed up to 999,999; 1,000,000 leaves the field empty.
    const TCase cases[] = {{999'999, "999999"}, {1'000'000, ""}, {65'535, "65535"}};
    for (const TCase& c : cases) {
        m.NClxInMin = c.clicks;
        const std::vector<std::string> f = Fields(MinuteSummaryLine(s, m, true));
        // The line keeps the long header's field count whatever the click count.
        ASSERT_EQ(f.size(), Fields(MinuteSummaryHeader(true)).size());
        EXPECT_EQ(f[6], c.field) << c.clicks;
        EXPECT_EQ(f[1], "90");
        EXPECT_EQ(f[2], "9.2");
        // Hi, Mod, Lo, "?".
        EXPECT_EQ((std::vector<std::string>{f[7], f[8], f[9], f[10]}),
                  (std::vector<std::string>{"1", "2", "3", "4"}));
    }
    EXPECT_EQ(Fields(MinuteSummaryLine(s, m, false)).size(), 3U);
}

TEST_F(Summaries, MinuteSummariesNeedAnOpenFile) {
    // With no file open in slot 1, the button shows a message and writes nothing.
    const TMinuteSummariesResult r = MinuteSummariesBtnClick(s, ui);
    EXPECT_FALSE(r.Done);
    EXPECT_TRUE(ui.WasShown("File 1 is not Open"));
    EXPECT_TRUE(s.DataMemo().Lines().empty());
}

// Each line joins its minute record with the clicks read since the previous one; the screen's
// end is as it was afterwards.
TEST_F(Summaries, MinuteSummariesOfTheScreen) {
    Open(Write(test::ExportFixture(), "x.ZB3"));
    s.Display.Screen.Zoom = TZoomLevel(tdMins);
    s.Display.Geometry.LowResColumns = 100;
    s.Display.Geometry.DisplayRight = s.Display.Geometry.DisplayLeft + 300;
    const TRecTime end{test::kExportFirst + 20, 0};
    // The cursor's minute, 20, is the last one summarised, and the test expects the cursor
    // unchanged after the run.
    s.ScreenCursor = end;
    const TMinuteSummariesResult r = MinuteSummariesBtnClick(s, ui);
    EXPECT_TRUE(r.Done);
    EXPECT_TRUE(r.Redraw);
    EXPECT_EQ(s.ScreenCursor, end);
    std::vector<std::string> lines = s.DataMemo().Lines();
    ASSERT_GE(lines.size(), 3U);
    // The file name comes first, then the column header and the minute rows.
    EXPECT_EQ(lines[0], "x.ZB3");
    lines.erase(lines.begin());
    std::map<std::string, std::string> hiByTime;
    for (const auto& row : Rows(lines)) hiByTime[row.at("Min")] = row.at("nHiQ");
    struct TCase {
        int minute;
        std::string hi;
    };
    // The clicks of minutes 0, 5 and 12 show on the lines of the minutes after them.
    const TCase cases[] = {{1, "2"}, {5, "0"}, {6, "1"}, {12, "0"}, {13, "3"}, {20, "0"}};
    for (const TCase& c : cases)
        EXPECT_EQ(hiByTime[MinuteDateText(test::kExportFirst + c.minute, s.Format)], c.hi)
            << c.minute;
    // No minute after the cursor's minute is summarised.
    EXPECT_EQ(hiByTime.count(MinuteDateText(test::kExportFirst + 21, s.Format)), 0U);
    // The button caption is back to its idle text after the run.
    EXPECT_EQ(s.Export.MinuteSummariesBtnCaption, "Minute summaries");
}

} // namespace
} // namespace zebo
