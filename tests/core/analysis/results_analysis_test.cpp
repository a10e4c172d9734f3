/*
 * Tests the results analysis page: whole-file scans into accumulators, the labels, bars and memo
 * lines built from them, the two-parameter and profile tables written to Results, the stop and
 * button paths, the clustering index of train gaps and the small analysis graphs. Fixtures are
 * built with TFixtureFile helpers and opened into slots of a DisplayTest; Analyse runs
 * AnalyseFile, which fills a.Page.Acc and the page labels, while ScanFile, PrfMode, RateText,
 * GapUnits and the drawing functions are also tested alone. Several tests rely on the last minute
 * being closed at the file's end without counting as an acoustic minute.
 */
#include "core/analysis/analysis_graphs.h"
#include "core/analysis/clustering.h"
#include "core/analysis/results_analysis.h"
#include "core/display/display_test_support.h"
#include "core/export/export_test_support.h"
#include "core/shell/logger_values.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::TFixtureFile;
using test::TrainClick;
using test::Zb1ClickAt;

constexpr int64_t kStart = test::kFirst;

// ZB1 minutes holding these numbers of clicks.
TFixtureFile Zb1Minutes(const std::vector<int>& clicks) {
    TFixtureFile f(ftZB1);
    f.FirstMinute(kStart);
    for (int n : clicks) {
        f.Minute();
        // Clicks of a minute are 100 ticks apart from tick 1000, so each minute holds exactly n
        // clicks.
        for (int i = 0; i < n; ++i) f.Click(Zb1ClickAt(static_cast<uint32_t>(1000 + 100 * i)));
    }
    return f.End();
}

// ZB3 minutes, all ON; `place` adds the clicks of minute m.
template <typename F> TFixtureFile Zb3Minutes(int minutes, F place) {
    TFixtureFile f(ftZB3);
    f.FirstMinute(kStart);
    for (int m = 0; m < minutes; ++m) {
        TMinuteRec rec;
        // AngleN 64 keeps the minute ON; the OFF-minute test later uses 200 instead.
        rec.AngleN = 64;
        rec.DegC = 125;
        rec.NClxInMin = 10;
        f.Minute(rec);
        place(f, m);
    }
    return f.End();
}

class ResultsAnalysis : public test::DisplayTest {
protected:
    TAnalysisState a;
    // Analyses the chosen slot with the fixture's shared state and UI, leaving the totals in
    // a.Page.Acc for acc().
    TAnalysisEnd Analyse(int slot = 1) { return AnalyseFile(s, ui, a, slot); }
    const TAnalysisAccumulators& acc() const { return a.Page.Acc; }
};

// The last minute is closed at the end of the file without the acoustic-minute step: here it
// holds no click, so two acoustic minutes hold 1,000 clicks each.
TEST_F(ResultsAnalysis, ThousandClicksPerAcousticMinuteLastOneGigabyteForDays) {
    OpenFile(Zb1Minutes({1000, 1000, 0}), "a.ZB1");
    ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
    EXPECT_EQ(acc().MinutesAnalysed, 3);
    EXPECT_EQ(acc().AcousticMinutes, 2);
    EXPECT_EQ(acc().ClicksTotal, 2000);
    EXPECT_EQ(a.Page.OneGbLastsLbl, "1GB lasts 69d 10h 40m");
    EXPECT_EQ(a.Page.ClxPerMinLbl, "1,000 clicks per min");
    // The hourly rate is the per-minute rate times 60: 1,000 × 60 = 60,000.
    EXPECT_EQ(a.Page.ClxPerHourLbl, "60,000 clicks per hour");
    EXPECT_EQ(a.Page.ClickTotalLbl, "2,000 clicks found");
    EXPECT_EQ(a.Page.TrainFiltersInForceLbl,
              "Train filters: File is a ZB1 file - no trains defined");
    EXPECT_TRUE(a.Page.TICvalueLbl.empty());
}

TEST_F(ResultsAnalysis, FileWithoutClicksGivesZeroRatesAndTooFewTrains) {
    OpenFile(Zb3Minutes(4, [](TFixtureFile&, int) {}), "a.ZB3");
    ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
    EXPECT_EQ(acc().ClicksTotal, 0);
    EXPECT_EQ(acc().MinutesAnalysed, 4);
    EXPECT_EQ(a.Page.ClxPerMinLbl, "0.00 clicks per min");
    EXPECT_EQ(a.Page.ClxPerHourLbl, "0.00 clicks per hour");
    EXPECT_EQ(a.Page.ClxPerDayLbl, "0.00 clicks per day");
    EXPECT_EQ(a.Page.TICvalueLbl, "TIC value: too few trains (0)");
    for (const TTotalBar& b : a.Page.QualityBars) EXPECT_EQ(b.Width, 0);
    // No bar is drawn on any graph: only the black fill, the axis, ticks and labels.
    for (int g = 0; g < agCount; ++g) {
        // Graph bars rise from the baseline at y 71 toward smaller y, so every line ending at y 72
        // or lower on screen is axis, tick or label work.
        TRecordingCanvas graph;
        DrawAnalysisGraph(graph, static_cast<TAnalysisGraph>(g), acc());
        for (const TCanvasOp& op : graph.OfKind(TCanvasOp::LineTo))
            EXPECT_GE(op.Y, 72) << AnalysisGraphName(static_cast<TAnalysisGraph>(g));
    }
}

// Minutes of 5, 2 and 1 clicks under a limit of 3: each counts at most the limit; a minute
// counts as truncated when the limit less its count is below 2. The two-parameter table
// counts every delivered click. The share is of the acoustic minutes, of which the last
// minute, closed at the file's end, is not one.
TEST_F(ResultsAnalysis, MinuteLimitCountsExactlyTheLimitButTheTableCountsAll) {
    OpenFile(Zb1Minutes({5, 2, 1}), "a.ZB1");
    Fs(1).FileMinutecountLimit = 3;
    a.Page.TwoParamProfile = true;
    a.Page.TwoParamNcyc = true;
    TAnalysisAccumulators scan;
    // Counting with the limit: min(5,3) + 2 + 1 = 6 clicks; truncation takes 3 − 5 = −2 and 3 − 2
    // = 1, both below 2, but not 3 − 1 = 2, so two minutes; the table takes 5 + 2 + 1 = 8.
    ASSERT_TRUE(ScanFile(s, ui, 1, true, true, scan));
    EXPECT_EQ(scan.ClicksTotal, 6);
    EXPECT_EQ(scan.TruncatedMinutes, 2);
    EXPECT_EQ(scan.TwoParam[10 * kTwoParamSide + 10], 8); // Ncyc 10, 10 kHz
    ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
    // Two truncated minutes over two acoustic minutes gives 100%.
    EXPECT_EQ(a.Page.TruncatedMinsLbl, "100% truncated  (2 @ 3)");
    EXPECT_TRUE(a.Page.Acc.TwoParam.empty()); // discarded after the report
    EXPECT_TRUE(std::find(s.DataMemo().Lines().begin(), s.DataMemo().Lines().end(),
                          "\tNcyc cols\tF rows") != s.DataMemo().Lines().end());
}

// Without "+ncyc -kHz" the table is kHz columns 40..170 by amplitude rows 5..255; with it,
// cycle columns 0..200 by kHz rows 20..170.
TEST_F(ResultsAnalysis, TwoParameterTableIsReportedByItsHeadings) {
    TFixtureFile f(ftZB1);
    f.Minute();
    TZB1Click click = test::Zb1Click(1000, 12, 60);
    click.MaxPk = 77;
    f.Click(click).Click(test::Zb1Click(2000, 12, 60)).Minute();
    OpenFile(f.End(), "b.ZB1");
    a.Page.TwoParamProfile = true;
    struct TCase {
        bool ncyc;
        std::string title, head, row;
    };
    for (const TCase& c : std::vector<TCase>{{true, "\tNcyc cols\tF rows", "'0\t", "60\t"},
                                             {false, "\tF cols\tP rows", "'40\t", "77\t"}}) {
        a.Page.TwoParamNcyc = c.ncyc;
        s.ClearResults();
        ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
        const std::vector<std::string>& r = s.DataMemo().Lines();
        // Three heading lines precede one row per kHz, 20 to 170 (151 rows), or one row per
        // amplitude, 5 to 255 (251 rows).
        ASSERT_EQ(r.size(), c.ncyc ? 3u + 151u : 3u + 251u);
        EXPECT_EQ(r[0], c.title);
        EXPECT_EQ(r[1].rfind(c.head, 0), 0u);
        const auto line = std::find_if(
            r.begin(), r.end(), [&](const std::string& l) { return l.rfind(c.row, 0) == 0; });
        ASSERT_NE(line, r.end());
        // Both clicks at 12 cycles, 60 kHz; one of amplitude 77.
        const std::vector<std::string> fields = test::Fields(*line);
        // Field 0 is the row label, so the 12-cycle column is 1 + 12 and the 60 kHz column,
        // counted from 40, is 1 + 20; both clicks share the first, only one the second.
        const size_t column = c.ncyc ? 1 + 12 : 1 + (60 - 40);
        EXPECT_EQ(fields[column], c.ncyc ? "2" : "1") << *line;
    }
}

// A ZB1 file's class totals: the short name, then each histogram from bin 2 up.
TEST_F(ResultsAnalysis, Zb1ClassTotalsListTheHistogramsFromBinTwo) {
    OpenFile(Zb1Minutes({3, 0}), "a.ZB1");
    a.Page.PutProfileInResults = true;
    ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
    const std::vector<std::string>& r = s.DataMemo().Lines();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0], Fs(1).ShortName);
    const std::vector<std::string> ncyc = test::Fields(r[2]);
    EXPECT_EQ(ncyc[0], "Ncyc 0-256");
    ASSERT_EQ(ncyc.size(), 1u + 255u); // bins 2..256
    // Bins start at 2, so bin 10 is field 1 + 10 − 2; it holds the minute's three clicks.
    EXPECT_EQ(ncyc[1 + 10 - 2], "3");
    EXPECT_EQ(test::Fields(r[5]).size(), 1u + 127u); // train sizes 2..128
    EXPECT_EQ(test::Fields(r[1])[0], "Freq 20-160");
}

TEST_F(ResultsAnalysis, NoTruncationTextForZB1AtALimitOf99999OrMore) {
    OpenFile(Zb1Minutes({5, 5, 0}), "a.ZB1");
    struct TCase {
        int limit;
        std::string text;
    };
    // Limits of 99,999 and above print nothing; below that the label is written even with nothing
    // truncated, and a limit of 6 truncates both five-click minutes because 6 − 5 = 1 is below 2.
    for (const TCase& c : std::vector<TCase>{{99'999, ""},
                                             {150'000, ""},
                                             {99'998, "0% truncated  (0 @ 99998)"},
                                             {6, "100% truncated  (2 @ 6)"}}) {
        Fs(1).FileMinutecountLimit = c.limit;
        ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
        EXPECT_EQ(a.Page.TruncatedMinsLbl, c.text) << c.limit;
    }
}

// Every value a click holds lands inside its table: rates above 2000 in the top rate bin,
// a species class that no tSpClass names in no species total, and so on.
TEST_F(ResultsAnalysis, EveryIndexIsHeldInsideItsTable) {
    // Only minute 0 gets clicks: one with every field past its table's top and one with low kHz
    // and rate.
    OpenFile(Zb3Minutes(2,
                        [](TFixtureFile& f, int m) {
                            if (m != 0) return;
                            TZB3Click c = TrainClick(1000, 7);
                            c.avPRF = 5000;
                            c.SpClass = 6;
                            c.NinTrain = 300;
                            c.Ncyc = 255;
                            c.avF = 200;
                            c.EndFreq = 20;
                            c.Envelope = 0xA5;
                            f.Click(c);
                            TZB3Click low = TrainClick(3000, 7);
                            low.avF = 15;
                            low.EndFreq = 159;
                            low.avPRF = 40;
                            f.Click(low);
                        }),
             "a.ZB3");
    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
    EXPECT_EQ(acc().ClicksTotal, 2);
    // A rate of 5000 is counted in bin 2000 and a train of 300 clicks in size bin 128.
    EXPECT_EQ(acc().Rate[2000], 1);
    EXPECT_EQ(acc().Rate[40], 1);
    EXPECT_EQ(acc().TrainSize[128], 1);
    EXPECT_EQ(acc().Cycles[255], 1);
    EXPECT_EQ(acc().KHz[160], 1);    // above 160 at 160
    EXPECT_EQ(acc().KHz[15], 0);     // below 20: not in the kHz graph
    EXPECT_EQ(acc().EndKHz[0], 1);   // 20 - 200 + 64 below 0
    EXPECT_EQ(acc().EndKHz[128], 1); // 159 - 15 + 64 above 128
    EXPECT_EQ(acc().EnvelopeLow[5], 1);
    EXPECT_EQ(acc().EnvelopeHigh[10], 1);
    int64_t species = 0;
    for (int64_t v : acc().Species) species += v;
    EXPECT_EQ(species, 1); // the class-6 click is in none
}

TEST_F(ResultsAnalysis, ZB3TotalsFillTheBarsTheMemoAndTheResults) {
    OpenFile(test::ExportFixture(), "a.ZB3");
    a.Page.PutProfileInResults = true;
    ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
    EXPECT_EQ(acc().ClicksTotal, 9);
    EXPECT_EQ(acc().Quality[3], 9);
    EXPECT_EQ(acc().Species[spNBHF], 9);
    EXPECT_EQ(acc().DetectionPositiveMinutes, 5);
    EXPECT_EQ(acc().MinutesAnalysed, test::kExportMinutes);
    // The quality and species bars get the full width of 80 when one class holds every click, and
    // 0 when it holds none.
    EXPECT_EQ(a.Page.QualityBars[3].Width, 80);
    EXPECT_EQ(a.Page.QualityBars[2].Width, 0);
    EXPECT_EQ(a.Page.SpeciesBars[0].Width, 80);
    EXPECT_EQ(a.Page.SpeciesBars[0].Caption, "NBHF");
    EXPECT_EQ(a.Page.MeanDegCLbl, "Mean temp 25C");
    EXPECT_EQ(a.Page.MeanGLbl, "Mean angle " + std::to_string(AngleToDegrees(64)));
    const std::vector<std::string>& memo = a.Page.AnalysisMemo.Lines();
    for (const char* line : {"Q Hi\t9", "Q Mod\t0", "NBHF\t9", "total\t9", "PRF mode\t100",
                             "On Mins\t129"}) // the last minute is closed without the acoustic step
        EXPECT_TRUE(std::find(memo.begin(), memo.end(), line) != memo.end()) << line;
    const std::vector<std::string>& results = s.DataMemo().Lines();
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[results.size() - 2],
              "File\tHi\tMod\tLo\t?\tNBHF\t'Dolphins'\tUnclass\tSonar\tSonarRisk");
    EXPECT_EQ(results.back(), Fs(1).ShortName + "\t9\t0\t0\t0\t9\t0\t0\t0\t0");
}

TEST_F(ResultsAnalysis, PrfModeTakesSingleRatesAndBinsOfTwenty) {
    struct TCase {
        std::vector<std::pair<int, int>> rates; // rate, clicks
        int mode;
    };
    // Rates 505 and 515 share the twenty-wide bin starting at 500, whose four clicks beat the
    // three at 40; 40 against 90 compares single rates; the empty table gives 0.
    for (const TCase& c : std::vector<TCase>{{{}, 0},
                                             {{{40, 3}, {90, 2}}, 40},
                                             {{{40, 3}, {505, 2}, {515, 2}}, 500},
                                             {{{100, 3}, {101, 2}}, 100},
                                             {{{1999, 1}, {2000, 1}}, 1980}}) {
        TAnalysisAccumulators acc;
        for (auto [rate, n] : c.rates) acc.Rate[static_cast<size_t>(rate)] += n;
        EXPECT_EQ(PrfMode(acc), c.mode);
    }
}

TEST_F(ResultsAnalysis, RatesUpToTwentyHaveTwoDecimalsLargerOnesAreRounded) {
    struct TCase {
        double r;
        const char* text;
    };
    // The switch is at 20 itself: 20 still has two decimals, 20.5 rounds to 21 and large values
    // get thousands separators.
    for (const TCase& c : std::vector<TCase>{
             {0, "0.00"}, {19.994, "19.99"}, {20, "20.00"}, {20.5, "21"}, {123456.4, "123,456"}})
        EXPECT_EQ(RateText(c.r), c.text) << c.r;
}

// A window whose STOP button is held: the scan ends at its next look (every 16 minutes).
class TStoppingUi : public test::TRecordingUi {
public:
    std::vector<std::string> Ends;
    // Stop is requested at every look, so the scan ends at the first check.
    bool StopRequested() override { return true; }
    void ProgressEnd(const std::string& text) override { Ends.push_back(text); }
};

TEST_F(ResultsAnalysis, StopLeavesThePageClearedAndSaysAborted) {
    OpenFile(test::ExportFixture(), "a.ZB3");
    TStoppingUi stopping;
    a.Page.TwoParamProfile = true;
    a.Page.ClickTotalLbl = "from before";
    ASSERT_EQ(ReCalcBtnClick(s, stopping, a), TAnalysisEnd::Stopped);
    ASSERT_FALSE(stopping.Ends.empty());
    EXPECT_EQ(stopping.Ends.front(), "process aborted");
    EXPECT_TRUE(a.Page.Acc.TwoParam.empty());
    EXPECT_FALSE(s.StopFlag);
    EXPECT_FALSE(a.Page.HasResults);
    EXPECT_TRUE(a.Page.AnalysisMemo.Empty());
    // The first stop check comes within 16 minutes, so no more minutes than that are counted.
    EXPECT_LE(a.Page.Acc.MinutesAnalysed, 16);
    EXPECT_TRUE(a.Page.ReCalcBtnEnabled);
    EXPECT_EQ(a.Page.ClickTotalLbl, "");
    // The TIC label is reset to eleven spaces, not an empty string.
    EXPECT_EQ(a.Page.TICvalueLbl, std::string(11, ' '));
}

// The button is enabled again after every press, also when no file is open.
TEST_F(ResultsAnalysis, ReCalcBtnIsEnabledAgainWithNoFileOpen) {
    // Without a file the click returns NoFile and re-enables the button.
    EXPECT_EQ(ReCalcBtnClick(s, ui, a), TAnalysisEnd::NoFile);
    EXPECT_TRUE(a.Page.ReCalcBtnEnabled);
}

TEST_F(ResultsAnalysis, ChosenSlotWithoutAFileMovesToTheFirstOpenSlot) {
    OpenFile(Zb1Minutes({2}), "a.ZB1", 2);
    a.Page.FileNoRadioGroup = 0; // slot 3
    ASSERT_EQ(ReCalcBtnClick(s, ui, a), TAnalysisEnd::Done);
    // Index 1 is the slot holding the file, slot 2, and its two clicks are analysed.
    EXPECT_EQ(a.Page.FileNoRadioGroup, 1);
    EXPECT_EQ(acc().ClicksTotal, 2);
    EXPECT_TRUE(a.Page.ReCalcBtnEnabled);
}

TEST_F(ResultsAnalysis, SteppingThroughSpeciesCyclesTheFourBoxes) {
    OpenFile(test::ExportFixture(), "a.ZB3");
    a.Page.StepThroSp = true;
    // Only the Sonar box is left checked, so the stepping starts from a known box.
    for (TFilterBox b : {fbNBHFchk, fbDolType, fbUnclassedBox})
        if (s.Filters.Box(b)) FilterBoxClick(s, ui, b, false);
    FilterBoxClick(s, ui, fbSonarBox, true);
    const TFilterBox boxes[4] = {fbSonarBox, fbNBHFchk, fbDolType, fbUnclassedBox};
    for (int press = 1; press <= 4; ++press) {
        ReCalcBtnClick(s, ui, a);
        // After press p only box p % 4 is on: press 1 NBHF, 2 Dolphins, 3 Unclassed, 4 back to
        // Sonar.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(s.Filters.Box(boxes[k]), k == press % 4) << press << " " << k;
    }
}

TEST_F(ResultsAnalysis, AnalysingSlotOneClearsDoNotFilterFile1) {
    OpenFile(test::ExportFixture(), "a.ZB3");
    FilterBoxClick(s, ui, fbDoNotFilterF1, true);
    ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
    EXPECT_FALSE(s.Filters.Box(fbDoNotFilterF1));
    EXPECT_EQ(acc().Species[spNN], 0); // the dolphin click is filtered out
}

// Train starts with gaps of 25 s and 50 s in turn (10 and 20 units): pairs (10, 20),
// (20, 10), (10, 20).
TFixtureFile AlternatingGaps() {
    // The train numbers 7 and 8 alternate and minute starts give the start times whose gaps the
    // clustering index pairs.
    return Zb3Minutes(3, [](TFixtureFile& f, int m) {
        if (m == 0) f.Click(TrainClick(1'000'000, 7)).Click(TrainClick(6'000'000, 8));
        if (m == 1) f.Click(TrainClick(4'000'000, 7)).Click(TrainClick(9'000'000, 8));
        if (m == 2) f.Click(TrainClick(7'000'000, 7));
    });
}

TEST_F(ResultsAnalysis, ClusteringIndexOfAlternatingGaps) {
    OpenFile(AlternatingGaps(), "a.ZB3");
    const TClusteringResult r = ClusteringIndex(s, ui, 1);
    // The expected value is consistent with the summed longer gap of each pair over the summed
    // shorter: (20 + 20 + 20) / (10 + 10 + 10) = 2, from three pairs.
    EXPECT_FLOAT_EQ(r.Value, 2.0f);
    EXPECT_EQ(r.N, 3);
    ASSERT_EQ(Analyse(), TAnalysisEnd::Done);
    EXPECT_EQ(a.Page.TICvalueLbl, "TIC value: too few trains (3)");
}

// An OFF minute restarts the chain: the first gap after it pairs with nothing, so the gaps
// 10, 20 | OFF | 42, 10 give the pairs (10, 20) and (42, 10).
TEST_F(ResultsAnalysis, OffMinuteRestartsTheChainOfGaps) {
    TFixtureFile f(ftZB3);
    f.FirstMinute(kStart);
    for (int m = 0; m < 5; ++m) {
        TMinuteRec rec;
        rec.AngleN = m == 2 ? 200 : 64; // minute 2 is OFF
        f.Minute(rec);
        if (m == 0) f.Click(TrainClick(1'000'000, 7)).Click(TrainClick(6'000'000, 8));
        if (m == 1) f.Click(TrainClick(4'000'000, 7));
        if (m == 3) f.Click(TrainClick(1'000'000, 7)).Click(TrainClick(6'000'000, 8));
    }
    OpenFile(f.End(), "a.ZB3");
    const TClusteringResult r = ClusteringIndex(s, ui, 1);
    EXPECT_EQ(r.N, 2);
    EXPECT_FLOAT_EQ(r.Value, (20.0f + 42.0f) / (10.0f + 10.0f));
}

TEST_F(ResultsAnalysis, GapUnitsCountMinutesAndTheirPartsAlike) {
    struct TCase {
        int64_t ticks, cap, units;
    };
    // Units come to 500,000 ticks each with a floor of 1 unit and are capped: 5,000,000 gives 10,
    // 17,000,000 gives 34, and 2,400,000,000 stops at the cap of 3000.
    for (const TCase& c : std::vector<TCase>{{0, 3000, 1},
                                             {499'999, 3000, 1},
                                             {5'000'000, 3000, 10},
                                             {12'000'000, 3000, 24},
                                             {17'000'000, 3000, 34},
                                             {12'000'000 * 200LL, 3000, 3000}})
        EXPECT_EQ(GapUnits(c.ticks, c.cap), c.units) << c.ticks;
}

TEST_F(ResultsAnalysis, AssessClusteringWritesOverEachZB3Band) {
    OpenFile(AlternatingGaps(), "a.ZB3", 1);
    OpenFile(Zb1Minutes({3}), "b.ZB1", 2);
    AssessClusteringBtnClick(c);
    const TCanvasOp* op = canvas.FindText("Too few detections (3)");
    ASSERT_NE(op, nullptr);
    // The text is written 50 pixels above the ZB3 band's baseline, at x 60, in 25-pixel grey.
    EXPECT_EQ(op->X, 60);
    EXPECT_EQ(op->Y, g().Band[1].YOffset - 50);
    EXPECT_EQ(op->Font.Height, 25);
    EXPECT_EQ(op->Font.Colour, clGray);
    EXPECT_EQ(canvas.Texts().size(), 1u); // nothing for the ZB1 file
}

TEST_F(ResultsAnalysis, GraphBarsKeepTheirPlacesAndScale) {
    TAnalysisAccumulators acc;
    acc.KHz[130] = 10;
    acc.KHz[160] = 5;
    acc.Rate[500] = 4; // bin 25 of the rates above 100
    acc.Rate[60] = 2;
    acc.Bandwidth[3] = 7;
    struct TCase {
        TAnalysisGraph graph;
        int x, top;
        TColour colour;
    };
    // kHz bars sit at x = kHz − 19 (130 at 111, 160 at 141); heights scale to the tallest, so 10
    // clicks reach y 1 and 5 reach y 36, 35 pixels up from 71; rate 60 sits at x 60.
    for (const TCase& c : std::vector<TCase>{{agFreq, 111, 1, KHzColour(130)},
                                             {agFreq, 141, 36, KHzColour(160)},
                                             {agPRF, 165, 1, clFuchsia},
                                             {agPRF, 60, 36, clFuchsia}}) {
        TRecordingCanvas graph;
        DrawAnalysisGraph(graph, c.graph, acc);
        bool found = false;
        for (const TCanvasOp& op : graph.OfKind(TCanvasOp::LineTo))
            if (op.FromX == c.x && op.FromY == 71 && op.X == c.x) {
                found = true;
                EXPECT_EQ(op.Y, c.top) << c.x;
                EXPECT_EQ(op.Pen.Colour, c.colour) << c.x;
            }
        EXPECT_TRUE(found) << AnalysisGraphName(c.graph) << " " << c.x;
    }
    TRecordingCanvas bw;
    DrawAnalysisGraph(bw, agBW, acc);
    const std::vector<TCanvasOp> fills = bw.OfKind(TCanvasOp::FillRect);
    ASSERT_EQ(fills.size(), 2u); // the black image, then the one bar
    EXPECT_EQ(fills[0].Rect, (TRect{0, 0, 128, 88}));
    // Bandwidth bin 3 is a filled rectangle from x 12 to 16, four pixels per bin, rising from 72
    // to the top at 2 for the only and tallest count.
    EXPECT_EQ(fills[1].Rect, (TRect{12, 2, 16, 72}));
    const TCanvasOp* label = bw.FindText("25");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->X, 101);
    EXPECT_EQ(label->Y, 75);
}

// A rate graph with no counts draws no line or text at all.
TEST_F(ResultsAnalysis, EmptyRateGraphHasNoAxis) {
    TRecordingCanvas graph;
    DrawAnalysisGraph(graph, agPRF, TAnalysisAccumulators{});
    EXPECT_TRUE(graph.OfKind(TCanvasOp::LineTo).empty());
    EXPECT_TRUE(graph.Texts().empty());
}

} // namespace
} // namespace zebo
