/*
 * Covers the encounter statistics and spectral peak finding on TEncHistogram, the spectrum graph,
 * and the batch export of encounters from ZB3/ZB1 pairs. The first part calls pure functions on
 * histograms built by Hist. The second part writes pairs with WritePair, runs
 * RunEncounterExportBatch, and reads ReportMemo1 (the ZB3-side ".T" fields) and ReportMemo2 (the
 * ZB1-side ".A" fields) as rows keyed by field name. Those cases check silent-gap splitting, each
 * encounter's fields, saved end times, headers, restoring settings on every exit, and joining and
 * copying the two lists. They also cover the file prompt and the graph callback.
 */
#include "core/encounters/encounter_export.h"
#include "core/encounters/encounter_graphs.h"
#include "core/encounters/encounter_spectrum.h"

#include "core/display/recording_canvas.h"
#include "core/export/export_test_support.h"
#include "core/shell/file_system.h"
#include "core/slots/record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zebo::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The statistics on histograms.

TEncHistogram Hist(std::initializer_list<std::pair<int, int>> bins) {
    // Value-initialised, so every bin not listed is zero.
    TEncHistogram h{};
    for (const auto& [bin, value] : bins) h[static_cast<size_t>(bin)] = value;
    return h;
}

TEST(EncounterSpectrum, PercentilesAndModeWalkUpFromBin20) {
    struct TCase {
        const char* what;
        TEncHistogram hist;
        int q12, median, q87, mode;
    };
    // In "bin 19 heavy" the total is 120: 12.5% (15) is first reached at bin 60 (10 + 10), while
    // the 50% and 87.5% marks are never reached from bin 20 upwards, so the walk ends at 158. In
    // "equal maxima" the median of 41 shows that bin 40 reaching exactly half (5 of 10) is not
    // enough.
    const TCase cases[] = {
        {"one bin", Hist({{100, 80}}), 100, 100, 100, 100},
        // Bin 19 counts in the total but not in the running sum, so the walk runs out at 158.
        {"bin 19 heavy", Hist({{19, 100}, {50, 10}, {60, 10}}), 60, 158, 158, 50},
        {"equal maxima: the first", Hist({{40, 5}, {41, 5}}), 40, 41, 41, 40},
        // Bins 159 and 160 count in the total but are never scanned.
        {"top bins", Hist({{159, 9}, {30, 1}}), 158, 158, 158, 30},
        {"empty", Hist({}), 158, 158, 158, 0},
    };
    for (const TCase& c : cases) {
        // The total comes from EncounterHistogramTotal, which includes bins that the walk never
        // scans.
        const TEncSpectrumStats st = SpectrumStatistics(c.hist, EncounterHistogramTotal(c.hist));
        EXPECT_EQ(st.Q12, c.q12) << c.what;
        EXPECT_EQ(st.Median, c.median) << c.what;
        EXPECT_EQ(st.Q87, c.q87) << c.what;
        EXPECT_EQ(st.Mode, c.mode) << c.what;
    }
}

TEST(EncounterSpectrum, ClickRateQuartilesAndHalfStepMode) {
    struct TCase {
        const char* what;
        TEncHistogram hist;
        int n, q25, median, q75;
        const char* mode;
    };
    // The margin is mode bin / 8 + 2, with 40 / 8 + 2 = 7. With neighbours 30 and 5 the difference
    // of 25 gives "4.5", while with 17 and 10 it is exactly 7, not above it, so the mode stays
    // "5". With only bin 3 filled, the running sum never reaches any quartile and all three stay
    // at 252.
    const TCase cases[] = {
        // The lower neighbour of bin 5 outweighs the upper by more than 40/8 + 2.
        {"heavier lower neighbour", Hist({{4, 30}, {5, 40}, {6, 5}}), 75, 4, 5, 5, "4.5"},
        {"heavier upper neighbour", Hist({{4, 5}, {5, 40}, {6, 30}}), 75, 5, 5, 6, "5.5"},
        {"balanced neighbours", Hist({{4, 10}, {5, 40}, {6, 10}}), 60, 5, 5, 5, "5"},
        {"difference not above the margin", Hist({{4, 17}, {5, 40}, {6, 10}}), 67, 4, 5, 5, "5"},
        {"mode above 9: whole", Hist({{100, 10}}), 10, 100, 100, 100, "100"},
        // Bins 0..2 start the running sum.
        {"low bins counted first", Hist({{1, 10}, {50, 10}}), 20, 3, 50, 50, "50"},
        // Bin 3 never enters the running sum, but it weighs in the modes of bins 4..6.
        {"bin 3 never summed", Hist({{3, 10}}), 10, 252, 252, 252, "3.5"},
    };
    for (const TCase& c : cases) {
        const TClickRateStats st = ClickRateStatistics(c.hist, c.n);
        EXPECT_EQ(st.Q25, c.q25) << c.what;
        EXPECT_EQ(st.Median, c.median) << c.what;
        EXPECT_EQ(st.Q75, c.q75) << c.what;
        EXPECT_EQ(st.ModeText, c.mode) << c.what;
    }
}

// Two spikes of 800 at 60 and 130 kHz: one pass finds two peaks; the extra pass gives
// ..., 25, 37, 75, 87, 100, 125, 100, 87, 75, 37, 25, 12, 0 around each.
TEST(EncounterSpectrum, TwoPeaksAndTheTroughBetween) {
    const TSpectralPeaks p = FindSpectralPeaks(Hist({{60, 800}, {130, 800}}), true);
    EXPECT_EQ(p.Passes, 1);
    EXPECT_EQ(p.Count, 2);
    ASSERT_EQ(p.Peaks.size(), 2U);
    EXPECT_EQ(p.Peaks[0].KHz, 60);
    EXPECT_EQ(p.Peaks[0].Height, 125);
    EXPECT_EQ(p.Peaks[1].KHz, 130);
    EXPECT_EQ(p.Peaks[1].Height, 125);
    // Bin 64 is the fourth bin above the 60 kHz peak, and the smoothed run 125, 100, 87, 75, 37
    // gives 37 there.
    EXPECT_EQ(p.Final[64], 37);
    // The lowest bin below max(125 div 4, 125 div 2): the first bin of the empty stretch.
    EXPECT_EQ(p.Troughs[0], 67);
    // Two peaks have a single trough between them, so the second entry stays 0.
    EXPECT_EQ(p.Troughs[1], 0);
}

TEST(EncounterSpectrum, PeaksBelowAThirtySecondOfTheLargestBinAreNotPicked) {
    const TSpectralPeaks p = FindSpectralPeaks(Hist({{60, 800}, {130, 16}}), true);
    EXPECT_EQ(p.Count, 2);         // counted ...
    ASSERT_EQ(p.Peaks.size(), 1U); // ... but 2 is not above 800 div 32
    EXPECT_EQ(p.Peaks[0].KHz, 60);
    // With only one peak picked there is no trough, and the first entry stays 0.
    EXPECT_EQ(p.Troughs[0], 0);
}

TEST(EncounterSpectrum, ManyPeaksAreSmoothedToSixOrFewerAndFiveArePicked) {
    TEncHistogram h{};
    // Spikes every 5 kHz from 25 to 150 (26 of them), 400, 440 or 480 high by k mod 3, so the
    // first pass finds more than six peaks and further smoothing passes are needed.
    for (int k = 25; k <= 150; k += 5) h[static_cast<size_t>(k)] = 400 + 40 * (k % 3);
    const TSpectralPeaks p = FindSpectralPeaks(h, true);
    ASSERT_GE(p.Passes, 2);
    EXPECT_GT(p.PassCounts.front(), 6);
    EXPECT_LE(p.Count, 6);
    EXPECT_EQ(p.PassCurves.size(), static_cast<size_t>(p.Passes));
    EXPECT_LE(p.Peaks.size(), 5U);
    for (size_t i = 1; i < p.Peaks.size(); ++i) EXPECT_LT(p.Peaks[i - 1].KHz, p.Peaks[i].KHz);
}

TEST(EncounterSpectrum, TheGraphDrawsPeaksDottedAndTroughsGreenInsideItsBand) {
    const TSpectralPeaks p = FindSpectralPeaks(Hist({{60, 800}, {130, 800}}), true);
    // Both backgrounds are drawn: the first fill is the background, black or white.
    for (const bool white : {false, true}) {
        TRecordingCanvas c;
        DrawEncounterSpectrum(c, 100, p, true, white);
        ASSERT_FALSE(c.OfKind(TCanvasOp::FillRect).empty());
        EXPECT_EQ(c.OfKind(TCanvasOp::FillRect).front().Brush.Colour, white ? clWhite : clBlack);
        ASSERT_NE(c.FindText("ZB1  2"), nullptr);
        std::vector<int> dotted, troughs;
        for (const TCanvasOp& op : c.OfKind(TCanvasOp::LineTo)) {
            // Every line stays between the x of 20 kHz and 158 kHz, and between 512 px above the
            // base line and 5 px below it.
            EXPECT_GE(op.X, EncounterGraphX(100, 20));
            EXPECT_LE(op.X, EncounterGraphX(100, 158) + 1);
            EXPECT_LE(op.Y, kEncGraphBaseY + 5);
            EXPECT_GE(op.Y, kEncGraphBaseY - 512);
            if (op.Pen.Style == psDot) dotted.push_back(op.X);
            if (op.Pen.Colour == kEncTroughColour) troughs.push_back(op.X);
        }
        // x = left + 2 + 8 × (kHz − 20): 60 kHz is 422 and 130 kHz is 982; the trough at 67 kHz is
        // 100 + 2 + 8 × 47.
        EXPECT_EQ(dotted, (std::vector<int>{100 + 2 + 8 * 40, 100 + 2 + 8 * 110}));
        EXPECT_EQ(troughs, std::vector<int>{100 + 2 + 8 * 47});
        // The peaks reach their height: 125 of the largest raw bin 800, over 512 pixels.
        EXPECT_EQ(EncounterGraphY(125, 800), kEncGraphBaseY - 80);
    }
}

// ---------------------------------------------------------------------------------------------
// File pairs.

inline constexpr int64_t kFirst = 60'000'000;

struct TClickAt {
    int minute;
    uint32_t tick;
    uint8_t train;
    uint8_t species = spNBHF;
};

// A ZB3 file of `minutes` minutes with the given train clicks, and its ZB1 file with one
// 60 kHz click in every minute and a 130 kHz click for each train click.
// `zb3Header`: changes to the ZB3 file's header.
void WritePair(const std::string& base, int minutes, const std::vector<TClickAt>& clicks,
               const std::function<void(TFixtureFile&)>& zb3Header = {}) {
    // Each minute's ZB1 file starts with the 60 kHz click at tick 100, followed by the 130 kHz
    // partners in list order, so clicks given for one minute must already be in time order.
    TFixtureFile zb3(ftZB3), zb1(ftZB1);
    zb3.FirstMinute(kFirst);
    zb1.FirstMinute(kFirst);
    for (int m = 0; m < minutes; ++m) {
        zb3.Minute();
        zb1.Minute();
        TZB1Click low;
        low.Time = 100;
        low.Ncyc = 4;
        low.avF = 60;
        low.EndFreq = 62;
        low.MaxPk = 50;
        zb1.Click(low);
        for (const TClickAt& c : clicks) {
            if (c.minute != m) continue;
            zb3.Click(TrainClick(c.tick, c.train, c.species));
            TZB1Click hi;
            hi.Time = c.tick;
            hi.Ncyc = 12;
            hi.avF = 130;
            hi.EndFreq = 125;
            hi.MaxPk = 100;
            zb1.Click(hi);
        }
    }
    // The header hook runs after all minutes are added and before End, so it can overwrite fields
    // that End would otherwise leave as the minutes set them.
    if (zb3Header) zb3Header(zb3);
    zb3.End().Write(base + ".ZB3");
    zb1.End().Write(base + ".ZB1");
}

class EncounterExportTest : public ::testing::Test {
protected:
    void SetUp() override { StartUpFilters(s); }
    TEncounterExportRun Run(const std::vector<std::string>& paths) {
        // Empty options: no graph callback.
        return RunEncounterExportBatch(s, ui, {}, paths);
    }
    // Each report memo is parsed by Rows into rows keyed by the memo's header fields.
    std::vector<Row> TRows() const { return Rows(s.ReportMemo1.Lines()); }
    std::vector<Row> ARows() const { return Rows(s.ReportMemo2.Lines()); }

    TTempDir dir;
    Session s;
    TRecordingUi ui;
};

TEST_F(EncounterExportTest, TheSilentGapCutsEncounters) {
    struct TCase {
        const char* what;
        std::string gap;
        std::vector<TClickAt> clicks;
        std::vector<std::pair<int, int>> encounters; // start offset, minutes
    };
    // With gap "10", clicks 11 minutes apart make one 12-minute encounter (minutes 0..11) while 12
    // apart split; with "2", 3 apart join and 4 apart split. So clicks gap + 1 minutes apart join,
    // and gap + 2 apart do not.
    const TCase cases[] = {
        {"11 minutes apart: one", "10", {{0, 1000, 7}, {11, 1000, 8}}, {{0, 12}}},
        {"12 minutes apart: two", "10", {{0, 1000, 7}, {12, 1000, 8}}, {{0, 1}, {12, 1}}},
        {"smaller gap: one", "2", {{0, 1000, 7}, {3, 1000, 8}}, {{0, 4}}},
        {"smaller gap: two", "2", {{0, 1000, 7}, {4, 1000, 8}}, {{0, 1}, {4, 1}}},
        {"empty box: 10", "", {{0, 1000, 7}, {11, 1000, 8}}, {{0, 12}}},
        // Unclassified clicks after the last classified one count, but the encounter ends at
        // the classified click's minute.
        {"unclassified tail", "10", {{2, 1000, 7}, {4, 1000, 8, spUnClassed}}, {{2, 1}}},
        {"no encounter", "10", {}, {}},
    };
    for (const TCase& c : cases) {
        // Every case writes the same base name again, replacing the previous case's pair.
        const std::string base = dir.File("gap");
        WritePair(base, 30, c.clicks);
        s.Export.SilentGapEdit = c.gap;
        const TEncounterExportRun run = Run({base + ".ZB3"});
        ASSERT_EQ(run.Pairs.size(), 1U);
        EXPECT_TRUE(run.Pairs[0].Exported) << c.what << ": " << run.Pairs[0].Problem;
        std::vector<Row> t = TRows(), a = ARows();
        ASSERT_EQ(t.size(), c.encounters.size()) << c.what;
        ASSERT_EQ(a.size(), c.encounters.size()) << c.what;
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i]["EncN"], std::to_string(i + 1)) << c.what;
            EXPECT_EQ(t[i]["StartM"], std::to_string(kFirst + c.encounters[i].first)) << c.what;
            EXPECT_EQ(t[i]["Minutes"], std::to_string(c.encounters[i].second)) << c.what;
        }
        if (std::string(c.what) == "unclassified tail") {
            // Both clicks are counted although the encounter ends with minute 2.
            EXPECT_EQ(t[0]["NClx.T"], "2");
        }
    }
    EXPECT_EQ(s.Export.SilentGapEdit, "10"); // the empty box was given its default back
}

TEST_F(EncounterExportTest, OneEncounterDescribedFromBothFiles) {
    const std::string base = dir.File("one");
    // Minute 3: train 7 at 1000 and 1400, train 8 at 5000; the ZB1 file has the same clicks
    // plus a 60 kHz click in every minute (minutes 3 only fall in the encounter).
    WritePair(base, 10, {{3, 1000, 7}, {3, 1400, 7}, {3, 5000, 8}});
    Run({base + ".ZB1"});
    std::vector<Row> t = TRows(), a = ARows();
    ASSERT_EQ(t.size(), 1U);
    ASSERT_EQ(a.size(), 1U);
    const int pa = static_cast<int>(std::nearbyint(double{MaxPascalsOf(100, 130)} * 10.0));
    ASSERT_GT(pa, 0);
    Row r = t[0];
    EXPECT_EQ(r["File"], "one.ZB3");
    EXPECT_EQ(r["NClx.T"], "3");
    EXPECT_EQ(r["TPsum"], "400"); // train 7 from 1000 to 1400; train 8 one click
    EXPECT_EQ(r["avNcyc.T"], "10");
    EXPECT_EQ(r["avSPL.T"], "100");
    for (const char* k : {"kHz12.5ile.T", "kHzMedian.T", "kHz87.5ile.T", "kHzMode.T"})
        EXPECT_EQ(r.at(k), "130") << k;
    EXPECT_EQ(r["%up.T"], "0");
    EXPECT_EQ(r["%down.T"], "100");
    EXPECT_EQ(r["avDown.T"], "5");
    EXPECT_EQ(r["Clks/s_median"], "100");
    EXPECT_EQ(r["Clks/s_mode"], "100");
    EXPECT_EQ(r["HiQ"], "3");
    EXPECT_EQ(r["?Q"], "0");
    EXPECT_EQ(r["Start"], MinuteDateText(kFirst + 3));

    // The ZB1 clicks of minute 3 only: three at 130 kHz and one at 60 kHz.
    Row z = a[0];
    EXPECT_EQ(z["NClx.A"], "4");
    // Three clicks of 12 cycles and one of 4: (36 + 4) / 4 = 10.
    EXPECT_EQ(z["avNcyc.A"], std::to_string((3 * 12 + 4) / 4));
    // Only the 60 kHz click rises (60 to 62 kHz), 1 of 4 and by 2 kHz; the three 130 kHz clicks
    // fall to 125.
    EXPECT_EQ(z["%up.A"], "25");
    EXPECT_EQ(z["avUp.A"], "2");
    EXPECT_EQ(z["%down.A"], "75");
    // Two spikes: at most two peaks and one trough; the loud one at 130 kHz is among them.
    EXPECT_TRUE(z["PkKHZ.A1"] == "130" || z["PkKHZ.A2"] == "130") << s.ReportMemo2.Text();
    // Fields for peaks and troughs beyond those found are written empty.
    EXPECT_EQ(z["PkHt.A3"], "");
    EXPECT_EQ(z["KhzMin.A2"], "");
}

// With the saved end times the ZB3 pass reads only between them; an encounter still open where
// that range ends closes there.
TEST_F(EncounterExportTest, TheSavedEndTimesLimitTheZB3Pass) {
    struct TCase {
        int first, last; // saved end times, minutes from the file's start
        std::vector<std::pair<int, int>> encounters;
    };
    // A saved range 0..5 keeps only minute 2's encounter, 10..29 only minute 20's, and 0..29 both.
    const TCase cases[] = {{0, 5, {{2, 1}}}, {10, 29, {{20, 1}}}, {0, 29, {{2, 1}, {20, 1}}}};
    for (const TCase& c : cases) {
        const std::string base = dir.File("saved");
        WritePair(base, 30, {{2, 1000, 7}, {20, 1000, 8}}, [&](TFixtureFile& f) {
            f.LastMinute(kFirst + 29);
            // The two header fields at offsets 272 and 276 hold the saved end times as minute
            // numbers, read only when ExportSavedTime is on.
            f.Header().SetU32(272, kFirst + c.first);
            f.Header().SetU32(276, kFirst + c.last);
        });
        s.Export.ExportSavedTime = true;
        Run({base + ".ZB3"});
        std::vector<Row> t = TRows();
        ASSERT_EQ(t.size(), c.encounters.size()) << c.first << ".." << c.last;
        ASSERT_EQ(ARows().size(), c.encounters.size());
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i]["StartM"], std::to_string(kFirst + c.encounters[i].first));
            EXPECT_EQ(t[i]["Minutes"], std::to_string(c.encounters[i].second));
        }
    }
}

TEST_F(EncounterExportTest, NoEncounterGivesTheHeadersOnly) {
    const std::string base = dir.File("quiet");
    WritePair(base, 20, {});
    Run({base + ".ZB3"});
    EXPECT_EQ(s.ReportMemo1.Lines(), std::vector<std::string>{EncounterHeaderT()});
    EXPECT_EQ(s.ReportMemo2.Lines(), std::vector<std::string>{EncounterHeaderA()});
    // The joined line is the two headers separated by a tab.
    EXPECT_EQ(JoinedEncounterLines(s),
              std::vector<std::string>{EncounterHeaderT() + "\t" + EncounterHeaderA()});
}

TEST_F(EncounterExportTest, HeadersHaveTheirFieldCounts) {
    EXPECT_EQ(Fields(EncounterHeaderT()).size(), static_cast<size_t>(kEncounterFieldsT));
    EXPECT_EQ(Fields(EncounterHeaderA()).size(), static_cast<size_t>(kEncounterFieldsA));
    // The last ZB1-side field confirms the header ends with the fourth trough.
    EXPECT_EQ(Fields(EncounterHeaderA()).back(), "KhzMin.A4");
}

// A user interface that presses STOP once files are being exported.
class TStoppingUi : public TRecordingUi {
public:
    bool StopRequested() override { return true; }
};

TEST_F(EncounterExportTest, EverySettingComesBackOnEveryWayOut) {
    const std::string base = dir.File("pair");
    WritePair(base, 20, {{1, 1000, 7}});
    WritePair(dir.File("second"), 20, {{1, 1000, 7}});
    // A copy of the ZB3 file with no ZB1 file beside it.
    WriteBytes(dir.File("lonely.ZB3"), ReadBytes(base + ".ZB3"));
    WritePair(dir.File("early"), 20, {{1, 1000, 7}},
              [](TFixtureFile& f) { f.Header().Bytes[6] = 1; });
    struct TCase {
        const char* what;
        std::vector<std::string> paths;
        bool stop;
    };
    const TCase cases[] = {
        {"completed", {base + ".ZB3"}, false},
        {"stopped", {base + ".ZB3", dir.File("second.ZB3")}, true},
        {"missing partner", {dir.File("lonely.ZB3")}, false},
        {"wrong type", {dir.File("x.txt")}, false},
        {"early ZB3 version", {dir.File("early.ZB1")}, false},
    };
    for (const TCase& c : cases) {
        // Before every case these settings are set to values the run changes, and after it each
        // must be back.
        FilterBoxClick(s, ui, fbUnclassedBox, true);
        FilterBoxClick(s, ui, fbDoNotFilterF1, true);
        s.Filters.UsePascals = false;
        s.Display.Screen.Zoom = TZoomLevel(td10us);
        TStoppingUi stopping;
        UserInterface& u = c.stop ? static_cast<UserInterface&>(stopping) : ui;
        const TEncounterExportRun run = RunEncounterExportBatch(s, u, {}, c.paths);
        EXPECT_EQ(run.Stopped, c.stop) << c.what;
        EXPECT_TRUE(s.Filters.Box(fbUnclassedBox)) << c.what;
        EXPECT_TRUE(s.Filters.Box(fbDoNotFilterF1)) << c.what;
        EXPECT_FALSE(s.Filters.UsePascals) << c.what;
        EXPECT_EQ(s.Display.Screen.Zoom, TZoomLevel(td10us)) << c.what;
        EXPECT_FALSE(s.BatchRunning) << c.what;
        EXPECT_FALSE(s.StopFlag) << c.what;
        EXPECT_EQ(s.Encounters.ExportEncountersBtnCaption, "Encounter details") << c.what;
        // Every way out closes the files the run opened.
        EXPECT_EQ(CountOpenFiles(s), 0) << c.what;
    }
    // The messages must match the strings in the data memo exactly, spelling included.
    EXPECT_TRUE(
        s.DataMemo().Lines().end() !=
        std::find(s.DataMemo().Lines().begin(), s.DataMemo().Lines().end(),
                  "Wrong file type submitted to Encounter classifiier: " + dir.File("x.txt")));
    EXPECT_TRUE(s.DataMemo().Lines().end() !=
                std::find(s.DataMemo().Lines().begin(), s.DataMemo().Lines().end(),
                          "File2 ZB3 file version is too early.  Reprocess the ZB1 file using "
                          "the VESKA classifeier and try again"));
    EXPECT_TRUE(s.DataMemo().Lines().end() != std::find(s.DataMemo().Lines().begin(),
                                                        s.DataMemo().Lines().end(),
                                                        dir.File("lonely.ZB3") + " not found"));
}

TEST_F(EncounterExportTest, TheJoinPadsMissingLinesWithEmptyFields) {
    const std::string base = dir.File("join");
    WritePair(base, 30, {{0, 1000, 7}, {20, 1000, 8}});
    Run({base + ".ZB3"});
    // A header line plus the two encounters at minutes 0 and 20.
    ASSERT_EQ(s.ReportMemo1.Count(), 3U);
    const size_t width = kEncounterFieldsT + kEncounterFieldsA;
    struct TCase {
        const char* what;
        size_t keepA; // lines of list 2 kept
    };
    const TTextList fullA = s.ReportMemo2;
    for (const TCase c : {TCase{"whole", 3}, TCase{"shorter", 2}, TCase{"cleared", 0}}) {
        s.ReportMemo2.Clear();
        // keepA 0 drops list 2's header as well.
        for (size_t i = 0; i < c.keepA; ++i) s.ReportMemo2.Add(fullA.Lines()[i]);
        const std::vector<std::string> lines = JoinedEncounterLines(s);
        ASSERT_EQ(lines.size(), 3U) << c.what;
        // Each joined line is padded to the full width of both field counts, however short list 2
        // is.
        for (const std::string& l : lines) EXPECT_EQ(Fields(l).size(), width) << c.what << l;
        // The first line still holds the ZB1-side header names when list 2 was cleared.
        EXPECT_EQ(Fields(lines[0])[kEncounterFieldsT], "NClx.A") << c.what;
        const std::string lastA = Fields(lines[2])[kEncounterFieldsT];
        // Only the whole list gives the third line a ZB1-side field.
        EXPECT_EQ(lastA.empty(), c.keepA < 3) << c.what;
    }
}

TEST_F(EncounterExportTest, TheJoinedFileGoesBesideTheFirstZB3FileAndIsReplacedOnlyWhenAsked) {
    const std::string sub = dir.File("data");
    std::filesystem::create_directory(sub);
    WritePair(sub + "/a", 20, {{1, 1000, 7}});
    const std::string target = sub + "/" + kJoinedEncounterFile;
    Run({sub + "/a.ZB3"});
    const std::vector<std::string> joined = JoinedEncounterLines(s);
    EXPECT_EQ(CopyZB3AndZB1ReportBtnClick(s, ui), target);
    EXPECT_EQ(FileLines(target), joined);
    // Once the copy is done, no file with the ".part" suffix is left beside the target.
    EXPECT_FALSE(FileExists(target + ".part"));
    // A successful copy empties the lists and hides the button.
    EXPECT_TRUE(s.ReportMemo1.Empty());
    EXPECT_FALSE(s.Encounters.CopyZB3AndZB1ReportBtnShown);
    EXPECT_TRUE(ui.WasShown("File export completed, created " + target));

    // A second run: the existing file is kept unless the answer is Yes.
    ASSERT_TRUE(WriteWholeFile(target, "mine\n").Ok());
    Run({sub + "/a.ZB3"});
    // Answering No keeps the existing file and returns an empty path; the lists (header plus one
    // encounter) are left for a later try.
    ui.Answers = {TAnswer::No};
    EXPECT_EQ(CopyZB3AndZB1ReportBtnClick(s, ui), "");
    EXPECT_EQ(FileLines(target), std::vector<std::string>{"mine"});
    EXPECT_EQ(s.ReportMemo1.Count(), 2U); // the lists are kept
    ui.Answers = {TAnswer::Yes};
    EXPECT_EQ(CopyZB3AndZB1ReportBtnClick(s, ui), target);
    EXPECT_EQ(FileLines(target), joined);
}

TEST_F(EncounterExportTest, CopyButtonsClearTheirListAndHideItOutsideAdministratorMode) {
    const std::string base = dir.File("copy");
    WritePair(base, 20, {{1, 1000, 7}});
    Run({base + ".ZB3"});
    const std::string text1 = s.ReportMemo1.Text(), text2 = s.ReportMemo2.Text();
    CopyReport1BtnClick(s);
    EXPECT_EQ(s.Encounters.ClipboardText, text1);
    EXPECT_TRUE(s.ReportMemo1.Empty());
    // Outside administrator mode the copied list's memo is hidden; the other one stays shown.
    EXPECT_FALSE(s.Encounters.ReportMemo1Shown);
    EXPECT_TRUE(s.Encounters.ReportMemo2Shown);
    s.AdminMode = true;
    CopyReport2BtnClick(s);
    EXPECT_EQ(s.Encounters.ClipboardText, text2);
    EXPECT_TRUE(s.ReportMemo2.Empty());
    // In administrator mode the memo stays shown after its list is copied and cleared.
    EXPECT_TRUE(s.Encounters.ReportMemo2Shown);
}

TEST_F(EncounterExportTest, TheButtonAsksForZB1FilesAndSaysWhenNoneWereChosen) {
    // The recording UI answers No to the file prompt, and the run comes back cancelled with the
    // message shown.
    ui.Answers = {TAnswer::No};
    const TEncounterExportRun run = ExportEncountersBtnClick(s, ui, {});
    EXPECT_TRUE(run.Cancelled);
    EXPECT_TRUE(ui.WasShown("No files selected"));
    ASSERT_FALSE(ui.DialogTitles.empty());
    EXPECT_EQ(ui.DialogTitles.back(), "Select one or more ZB1 files to process");
}

TEST_F(EncounterExportTest, GraphsAreDrawnWhileTheBoxIsCheckedAndStopTurnsThemOff) {
    const std::string base = dir.File("graphs");
    WritePair(base, 30, {{0, 1000, 7}, {20, 1000, 8}});
    std::vector<std::pair<bool, int>> drawn;
    TEncounterExportOptions o;
    o.ShowGraph = [&](bool zb1Side, int encN, const TSpectralPeaks&) {
        drawn.emplace_back(zb1Side, encN);
    };
    s.Export.ShowEncGraphs = true;
    RunEncounterExportBatch(s, ui, o, {base + ".ZB3"});
    // All ZB3-side graphs come first, then the ZB1-side ones, each in encounter order.
    const std::vector<std::pair<bool, int>> expected{{false, 1}, {false, 2}, {true, 1}, {true, 2}};
    EXPECT_EQ(drawn, expected);

    drawn.clear();
    TStoppingUi stopping;
    // With a stop requested no graph is drawn, and the show-graphs box is turned off.
    RunEncounterExportBatch(s, stopping, o, {base + ".ZB3"});
    EXPECT_TRUE(drawn.empty());
    EXPECT_FALSE(s.Export.ShowEncGraphs);
}

} // namespace
} // namespace zebo::test
