/*
 * Runs the detector batch page end to end on real files in temporary folders. ZB1 fixtures go in,
 * and the tests check which ZB2, sonar list, map and ZB3 files are made, kept or removed, what the
 * results memo and labels say, and when a batch stops. The train finder is a replaceable function
 * on the page, so the tests swap in functions that copy minutes, fail or stop on cue. TPage wires
 * one session, test interface and set of controls into the page, and each test calls RunBatch or a
 * button handler on it.
 */
#include "core/datafiles/minute_map_file.h"
#include "core/detector/detector_batch.h"
#include "core/detector/sonar_start_list.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"

#include "detector_test_support.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zebo {
namespace {

using test::TFixtureFile;

// A ZB1 file of three minutes with clicks and a sonar minute (so a ".sn2" list is made).
void WriteZB1(const std::string& path) {
    // The same minute record is written before each block of clicks and once more before the end,
    // so the file holds three minute markers.
    TFixtureFile f(ftZB1);
    TMinuteRec m;
    m.AngleN = 40;
    f.Minute(m);
    for (uint32_t i = 0; i < 30; ++i) {
        TZB1Click c;
        // The spacing grows by i*i*50 ticks, so the intervals between these 130 kHz clicks are not
        // all equal; these 30 clicks and the 40 below make the 70 that CopyMinutes reports as
        // read.
        c.Time = 100'000 + 250'000 * i + i * i * 50;
        c.Ncyc = 12;
        c.avF = 130;
        c.MaxPk = 90;
        f.Click(c);
    }
    f.Minute(m);
    // Forty evenly spaced 50 kHz clicks of 30 cycles in the second minute; the tests expect the
    // sonar start list made from this file to be {1}.
    for (uint32_t i = 1; i <= 40; ++i) {
        TZB1Click c;
        c.Time = 100'000 * i;
        c.Ncyc = 30;
        c.avF = 50;
        c.MaxPk = 80;
        f.Click(c);
    }
    f.Minute(m).End();
    f.Write(path);
}

// A stand-in train finder: copies every minute record of the ZB2 file into the ZB3 file.
TFindTrainsStatus CopyMinutes(const TFindTrainsInput& in, TFindTrainsOutput& out, TSlotState&,
                              UserInterface&) {
    // The whole ZB2 file is read, and ZB2MinStarts is used as its index, whose last entry is the
    // end position, so a file with n minutes gives n copied records.
    const std::vector<uint8_t> zb2 = test::ReadBytes(in.ZB2Path);
    for (size_t i = 0; i + 1 < in.ZB2MinStarts.size(); ++i) {
        const auto p = zb2.begin() + static_cast<ptrdiff_t>(in.ZB2MinStarts[i]);
        // Only the first 40 bytes at each minute start, the minute record itself, are copied; the
        // click records that follow it are dropped.
        const std::vector<uint8_t> rec(p, p + 40);
        if (!in.ZB3->Write(rec.data(), rec.size()).Ok()) return TFindTrainsStatus::ReadError;
        // One statistics entry per copied minute, with fixed values apart from the minute time.
        out.Statistics.AddMinute(60'000'000 + static_cast<int64_t>(i), 10, 20, 40, false, 0);
        ++out.MinutesProcessed;
    }
    // An 80-byte run of 255 closes the ZB3 file; with three minutes the file is 720 + 3 x 40 + 80
    // bytes, the size the tests check.
    const std::vector<uint8_t> end(80, 255);
    in.ZB3->Write(end.data(), end.size());
    // Fixed totals that show up later in the summary line ("\t70\t") and in the Cet Mod/Hi label
    // (35).
    out.ClicksRead = 70;
    out.ModHiClicksBySp[kSpNBHF] = 35;
    return TFindTrainsStatus::Done;
}

// A stand-in for a build without a train finder.
TFindTrainsStatus NoTrainFinder(const TFindTrainsInput&, TFindTrainsOutput&, TSlotState&,
                                UserInterface&) {
    return TFindTrainsStatus::NotBuilt;
}

// Members are built in declaration order, and Files and Page take references to the members above
// them, so this order must stay.
struct TPage {
    Session S;
    test::TDetectorUi Ui;
    TDetectorControls Controls;
    TPlainDetectorFiles Files{S};
    TDetectorBatch Page{S, Ui, Controls, Files};
};

TEST(DetectorBatch, TheZB2MinuteIndexReadFromTheRecords) {
    // Record classes after the header (254 minute, 255 end, 1 click), then stray bytes; the
    // index holds each minute's position and the end's.
    struct TCase {
        const char* What;
        std::vector<std::pair<int, uint8_t>> Runs; // count, class
        int StrayBytes;
        std::vector<int64_t> Index; // in records from the header
    };
    constexpr int64_t kBlock = 65'536; // records the scan reads at a time
    // In the last case the kBlock click records have no end marker after them, so the end is taken
    // after the last whole record and the 39 stray bytes, one short of a record, are left out.
    const std::vector<TCase> cases = {
        {"no records", {}, 0, {0}},
        {"stray bytes only", {}, 17, {0}},
        {"minutes and the end marker", {{1, 254}, {3, 1}, {1, 254}, {2, 255}}, 0, {0, 4, 5}},
        {"no end marker", {{1, 254}, {2, 1}, {1, 254}, {1, 1}}, 0, {0, 3, 5}},
        {"a part record at the end", {{1, 254}, {2, 1}}, 17, {0, 3}},
        {"records after the end marker", {{1, 254}, {2, 255}, {1, 254}}, 0, {0, 1}},
        {"a minute on each side of a block's edge",
         {{1, 254}, {kBlock - 2, 1}, {1, 254}, {1, 254}, {4, 1}, {2, 255}},
         0,
         {0, kBlock - 1, kBlock, kBlock + 5}},
        {"no end marker, a block and a part record", {{1, 254}, {kBlock, 1}}, 39, {0, kBlock + 1}},
    };
    test::TTempDir dir;
    for (const TCase& c : cases) {
        TFixtureFile f(ftZB2);
        for (const auto& [count, cls] : c.Runs) {
            // Every record is 40 zero bytes except its last byte, which carries the class the scan
            // reads.
            std::vector<uint8_t> r(40, 0);
            r[39] = cls;
            for (int i = 0; i < count; ++i) f.Raw(r);
        }
        std::vector<uint8_t> bytes = f.Bytes();
        // There are always fewer stray bytes than one 40-byte record, so they never form a record
        // of their own.
        bytes.insert(bytes.end(), static_cast<size_t>(c.StrayBytes), uint8_t{7});
        const std::string path = dir.File("scan.ZB2");
        test::WriteBytes(path, bytes);
        std::vector<int64_t> expected;
        // Positions are byte offsets: a 720-byte header, then 40 bytes per record.
        for (const int64_t r : c.Index) expected.push_back(720 + 40 * r);
        Session s;
        EXPECT_EQ(LoadZB2MinuteIndex(path, f.Header(), static_cast<int64_t>(bytes.size()), s),
                  expected)
            << c.What;
    }
}

TEST(DetectorBatch, BatchOfAFolderStopsAfterTheZB2FilesWhileThereIsNoTrainFinder) {
    test::TTempDir d;
    // The sub-folder is reached only because the first answer below is Yes to including
    // sub-directories.
    std::filesystem::create_directory(d.File("sub"));
    WriteZB1(d.File("a.ZB1"));
    WriteZB1(d.File("sub/b.ZB1"));
    // 399 bytes is one short of the 400 the batch needs, so this file is skipped and reported, yet
    // the batch goes on to the sub-folder.
    test::WriteBytes(d.File("tiny.ZB1"), std::vector<uint8_t>(399, 0));
    test::WriteBytes(d.File("a.ZB3"), {1, 2, 3}); // an older result must survive
    TPage p;
    // Answers are taken in question order: Yes to the whole directory tree, No to skipping files
    // that already have a ZB3 file.
    p.Ui.Answers = {TAnswer::Yes, TAnswer::No};
    p.Ui.Folders = {d.Path()};
    p.Controls.ReportTDAinResults = true;
    // With no train finder each ZB1 file still yields its ZB2 file and sonar list, and its outcome
    // is marked TrainFinderMissing.
    p.Page.TrainFinder = NoTrainFinder;
    p.Page.FindTrainsInBatchBtnClick(TBatchKind::FindTrainsInBatch);

    EXPECT_EQ(p.Ui.Questions,
              (std::vector<std::string>{
                  "Do you wish to select all files in a directory and its sub-directories?",
                  "Do you wish to skip files that already have a ZB3 file?"}));
    const auto& outcomes = p.Page.Outcomes();
    ASSERT_EQ(outcomes.size(), 3u); // the folder's own files first, then the sub-folder's
    EXPECT_EQ(outcomes[0].Path, d.File("a.ZB1"));
    EXPECT_TRUE(outcomes[0].TrainFinderMissing);
    EXPECT_EQ(outcomes[1].Skipped, "<400 bytes");
    EXPECT_EQ(outcomes[2].Path, d.File("sub/b.ZB1"));
    EXPECT_TRUE(outcomes[2].TrainFinderMissing);
    EXPECT_TRUE(FileExists(d.File("a.ZB2")));
    EXPECT_TRUE(FileExists(d.File("a.sn2")));
    EXPECT_TRUE(FileExists(d.File("sub/b.ZB2")));
    // The older ZB3 file is neither replaced nor joined by a leftover temporary ZB3 file.
    EXPECT_EQ(test::ReadBytes(d.File("a.ZB3")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(FileExists(d.File("a.ZB3.tmp")));
    EXPECT_FALSE(FileExists(d.File("sub/b.ZB3")));
    EXPECT_TRUE(p.Ui.WasShown(kTrainFinderNotBuilt));
    EXPECT_TRUE(p.Ui.WasShown("tiny.ZB1 too small to contain a train"));

    // The results memo starts with the header line because ReportTDAinResults is set; the skipped
    // file adds a line of its own.
    const auto& results = p.S.DataMemo().Lines();
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[0], kTDAResultsHeader);
    EXPECT_EQ(results[1], "tiny.ZB1\t <400 bytes");
    const TDetectorBatchState& st = p.Page.State();
    EXPECT_EQ(st.ProgressLbl, "VESKA classification completed. Summary on Results page");
    EXPECT_EQ(st.FormCaption, "File processing completed");
    EXPECT_EQ(st.ApplicationTitle, "Zebo completed");
    EXPECT_TRUE(st.FindTrainsInBatchBtnEnabled);
    EXPECT_TRUE(st.ShowFilesPage);
    EXPECT_FALSE(p.S.BatchRunning);
    // The machine was kept awake while the batch ran, and is let sleep again.
    ASSERT_FALSE(p.Ui.CriticalChanges.empty());
    // front() is the first change, which turned keeping awake on; Critical is the state after the
    // last change.
    EXPECT_TRUE(p.Ui.CriticalChanges.front());
    EXPECT_FALSE(p.Ui.Critical);
}

TEST(DetectorBatch, NothingChosenEndsTheBatch) {
    test::TTempDir d;
    TPage p;
    p.Ui.Answers = {TAnswer::Yes, TAnswer::No};
    p.Ui.Folders = {d.Path()};
    // An empty folder yields no files; each batch kind shows its own wording of the message.
    p.Page.FindTrainsInBatchBtnClick(TBatchKind::FindTrainsInBatch);
    EXPECT_TRUE(p.Ui.WasShown("No Files selected"));
    p.Page.FindTrainsInBatchBtnClick(TBatchKind::BatchProcessZB2);
    EXPECT_TRUE(p.Ui.WasShown("No files selected"));
    EXPECT_TRUE(p.Page.Outcomes().empty());
    EXPECT_FALSE(p.S.BatchRunning);
}

TEST(DetectorBatch, FilesThatAreSkipped) {
    test::TTempDir d;
    WriteZB1(d.File("done.ZB1"));
    test::WriteBytes(d.File("done.ZB3"), std::vector<uint8_t>(800, 0));
    TFixtureFile zb3(ftZB3);
    zb3.Minute().Minute().Minute().Minute().Minute().Minute().Minute().Minute().End();
    zb3.Write(d.File("other.ZB3"));
    TPage p;
    // The last argument asks to skip files that already have a ZB3 file: done.ZB1 has one beside
    // it, and other.ZB3 is rejected for its extension.
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("done.ZB1"), d.File("other.ZB3")}, true);
    EXPECT_EQ(p.Page.Outcomes()[0].Skipped, "ZB3 file present");
    EXPECT_EQ(p.Page.Outcomes()[1].Skipped, "Not *.ZB1");
    EXPECT_EQ(p.S.DataMemo().Lines(),
              (std::vector<std::string>{d.File("done.ZB1") +
                                            "\tnot processed: ZB3 file present in directory",
                                        d.File("other.ZB3") + "\tNot *.ZB1"}));
    EXPECT_TRUE(p.Ui.WasShown(d.File("other.ZB3") + " file not a .ZB1 file"));
    // A skipped file is not processed at all, so no ZB2 file is made for it.
    EXPECT_FALSE(FileExists(d.File("done.ZB2")));
}

TEST(DetectorBatch, BoxesThatHoldNoNumberEndTheBatchBeforeAnyFile) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    TPage p;
    // A box that does not read as one number ends the whole batch before the first file is
    // touched.
    p.Controls.TDAMaxkHzEdit = "1 45";
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1")}, false);
    EXPECT_TRUE(p.Ui.WasShown(kBoxReadError));
    EXPECT_FALSE(FileExists(d.File("a.ZB2")));
}

TEST(DetectorBatch, TheWrapperReplacesTheZB3FileAndRemovesTheIntermediateFiles) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    test::WriteBytes(d.File("a.ZB3"), {1, 2, 3});
    TPage p;
    p.Page.TrainFinder = CopyMinutes;
    p.Controls.ReportTDAinResults = true;
    // The older three-byte a.ZB3 is to be replaced by the finder's output.
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1")}, false);

    const TFileOutcome& o = p.Page.Outcomes().at(0);
    EXPECT_EQ(o.ZB3Path, d.File("a.ZB3"));
    const std::vector<uint8_t> zb3 = test::ReadBytes(d.File("a.ZB3"));
    // The header, three 40-byte minute records and the 80-byte end written by CopyMinutes.
    ASSERT_EQ(zb3.size(), 720u + 3 * 40 + 80);
    EXPECT_EQ(zb3[293], 2);
    EXPECT_EQ(zb3[0], 72);
    // After a finished file every intermediate and temporary file goes, the ZB2 file included,
    // unless it is retained.
    for (const char* gone : {"a.ZB2", "a.z2m", "a.sn2", "a.ZB3.tmp"})
        EXPECT_FALSE(FileExists(d.File(gone))) << gone;
    // Two memo lines: the results header and this file's summary line.
    ASSERT_EQ(p.S.DataMemo().Count(), 2u);
    EXPECT_EQ(p.S.DataMemo().Lines()[1], o.SummaryLine);
    EXPECT_EQ(o.SummaryLine.substr(0, 6), "a.ZB3\t");
    EXPECT_NE(o.SummaryLine.find("\t70\t"), std::string::npos);
    EXPECT_EQ(p.Page.State().EndOfFile.CetModHiClicks, "Cet Mod/Hi clicks:  35");
    EXPECT_TRUE(p.Ui.WasShown("File 1 of 1 completed"));

    // An administrator who keeps the ZB2 file keeps it.
    TPage admin;
    admin.S.AdminMode = true;
    admin.Controls.RetainZB2 = true;
    admin.Page.TrainFinder = CopyMinutes;
    admin.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1")}, false);
    EXPECT_TRUE(FileExists(d.File("a.ZB2")));
    EXPECT_TRUE(FileExists(d.File("a.ZB3")));
    EXPECT_TRUE(admin.Page.State().ShowAsLbl.rfind("Fr ", 0) == 0);

    // Its sonar start list stays with it, so that using the ZB2 file again finds the same
    // trains as making it afresh.
    EXPECT_TRUE(FileExists(d.File("a.sn2")));
    TPage reuse;
    reuse.S.AdminMode = true;
    // UseZB2 makes this run start from the a.ZB2 file and a.sn2 list kept by the run above.
    reuse.Controls.UseZB2 = true;
    std::vector<int> sonarStarts;
    reuse.Page.TrainFinder = [&sonarStarts](const TFindTrainsInput& in, TFindTrainsOutput& out,
                                            TSlotState& s, UserInterface& ui) {
        sonarStarts = in.SonarStarts;
        return CopyMinutes(in, out, s, ui);
    };
    reuse.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1")}, false);
    // The kept list gives the same sonar starts as the fresh run in the next test; this run does
    // not retain the ZB2 file, so the file, its sonar list and its map are removed.
    EXPECT_EQ(sonarStarts, std::vector<int>{1});
    for (const char* gone : {"a.ZB2", "a.z2m", "a.sn2"})
        EXPECT_FALSE(FileExists(d.File(gone))) << gone;
}

TEST(DetectorBatch, TheFinderGetsTheSonarStartListAndTheZB2Index) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    TPage p;
    TFindTrainsInput seen;
    p.Page.TrainFinder = [&seen](const TFindTrainsInput& in, TFindTrainsOutput& out, TSlotState& s,
                                 UserInterface& ui) {
        seen = in;
        // The writer pointer is cleared in the copy kept after the run, so nothing later follows
        // it.
        seen.ZB3 = nullptr;
        return CopyMinutes(in, out, s, ui);
    };
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1")}, false);
    EXPECT_EQ(seen.SonarStarts, std::vector<int>{1});
    // Three minute starts and the end position; the first minute starts right after the 720-byte
    // header.
    ASSERT_EQ(seen.ZB2MinStarts.size(), 4u);
    EXPECT_EQ(seen.ZB2MinStarts[0], 720);
    EXPECT_EQ(seen.ZB2Header.UsedTDAversion(), 2);
    EXPECT_EQ(seen.Params.MinN, 5);
    EXPECT_TRUE(seen.InBatch);
}

TEST(DetectorBatch, AZB3FileThatCannotBeMadeEndsTheBatch) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    WriteZB1(d.File("b.ZB1"));
    // A directory under the temporary name makes the ZB3 file impossible to create.
    std::filesystem::create_directory(d.File("a.ZB3.tmp")); // in the way of the new file
    TPage p;
    p.Page.TrainFinder = CopyMinutes;
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1"), d.File("b.ZB1")}, false);
    EXPECT_TRUE(p.Ui.WasShown("Failed to create ZB3 file"));
    EXPECT_TRUE(p.Ui.WasShown("Error in train detection process in file " + d.File("a.ZB2")));
    EXPECT_EQ(p.Page.State().BigLbl, "VESKA crashed");
    // Only the first file has an outcome: b.ZB1 is never reached, so no b.ZB2 exists.
    EXPECT_EQ(p.Page.Outcomes().size(), 1u);
    EXPECT_FALSE(FileExists(d.File("b.ZB2")));
}

TEST(DetectorBatch, StopEndsTheBatchAndRemovesTheUnfinishedZB2File) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    WriteZB1(d.File("b.ZB1"));
    TPage p;
    // The test interface reports STOP after its first message pump, while a.ZB1 is still being
    // turned into its ZB2 file.
    p.Ui.StopAfterPumps = 1;
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1"), d.File("b.ZB1")}, false);
    EXPECT_EQ(p.Page.Outcomes().size(), 1u);
    EXPECT_FALSE(FileExists(d.File("a.ZB2")));
    EXPECT_FALSE(FileExists(d.File("b.ZB2")));
    const auto& lines = p.S.DataMemo().Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_NE(lines[3].find("X ---------   Process aborted  --------- X"), std::string::npos);
    EXPECT_EQ(p.Page.State().ProgressLbl,
              "VESKA classification stopped: the file it was processing has no new ZB3 file. "
              "Summary on Results page.  Process aborted");
    EXPECT_EQ(p.Page.State().FormCaption, "File processing stopped");
    EXPECT_TRUE(p.Page.Outcomes()[0].Stopped);
    // The stop flag is reset when the batch ends.
    EXPECT_FALSE(p.S.StopFlag);
}

// STOP while the trains are found: the file is left as it was (an older ZB3 file stays, no new
// one is written under the final name), the run says so and claims no summary for it, and a
// later run that skips files with a ZB3 file does not take it for done.
TEST(DetectorBatch, AFileStoppedWhileItsTrainsAreFoundIsLeftAsItWas) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    WriteZB1(d.File("b.ZB1"));
    test::WriteBytes(d.File("a.ZB3"), {1, 2, 3});
    TPage p;
    p.Controls.ReportTDAinResults = true;
    p.Page.TrainFinder = [](const TFindTrainsInput& in, TFindTrainsOutput& out, TSlotState& s,
                            UserInterface& ui) {
        const TFindTrainsStatus st = CopyMinutes(in, out, s, ui);
        out.Stopped = true; // STOP came before the end of the file
        // Setting the slot's StopFlag as well ends the batch, so b.ZB1 is never started.
        s.StopFlag = true;
        return st;
    };
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1"), d.File("b.ZB1")}, false);
    ASSERT_EQ(p.Page.Outcomes().size(), 1u);
    const TFileOutcome& o = p.Page.Outcomes()[0];
    EXPECT_TRUE(o.Stopped);
    EXPECT_TRUE(o.ZB3Path.empty());
    EXPECT_TRUE(o.SummaryLine.empty());
    EXPECT_EQ(test::ReadBytes(d.File("a.ZB3")), (std::vector<uint8_t>{1, 2, 3}));
    // Neither the temporary ZB3 file nor any intermediate file of a.ZB1 stays, and nothing is made
    // for b.ZB1.
    for (const char* gone :
         {"a.ZB3.tmp", "a.ZB2", "a.sn2", "a.z2m", "a.ZB2.intermediate", "b.ZB2", "b.ZB3"})
        EXPECT_FALSE(FileExists(d.File(gone))) << gone;
    const auto& lines = p.S.DataMemo().Lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), d.File("a.ZB2") + "\tstopped: no ZB3 file written"),
        lines.end());
    EXPECT_EQ(p.Page.State().FormCaption, "File processing stopped");
    EXPECT_FALSE(p.Ui.WasShown("File 1 of 2 completed"));

    // Without an older ZB3 file, a file stopped has none, so "skip files with a ZB3 file"
    // processes it next time.
    std::filesystem::remove(d.File("a.ZB3"));
    TPage again;
    again.Page.TrainFinder = p.Page.TrainFinder;
    // Skipping is on, but a.ZB1 has no ZB3 file, so it runs again; the finder stops once more, so
    // still no a.ZB3 appears.
    again.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1")}, true);
    EXPECT_FALSE(FileExists(d.File("a.ZB3")));
    EXPECT_TRUE(again.Page.Outcomes().at(0).Skipped.empty());
}

// What a killed run left (temporary names, and a ZB2 file marked as an intermediate with its
// sonar list and map) goes at the next run over the file, which says so; a ZB2 file kept on
// purpose carries no mark and is never taken for a leftover.
TEST(DetectorBatch, TheNextRunRemovesWhatAKilledRunLeft) {
    test::TTempDir d;
    const std::string zb1 = d.File("a.ZB1");
    WriteZB1(zb1);
    test::WriteBytes(d.File("a.ZB2"), {1});
    // A ZB2 file on its own carries no .intermediate mark, so it counts as kept and is not a
    // leftover.
    EXPECT_TRUE(UnfinishedRunLeftovers(zb1).empty()); // a kept ZB2 file
    for (const char* left : {"a.ZB3.tmp", "a.ZB2.tmp", "a.sn2", "a.z2m", "a.ZB2.intermediate"})
        test::WriteBytes(d.File(left), {1});
    // With the mark present the ZB2 file joins the list; the expected order is the temporary
    // names, the ZB2 file, its sonar list, its map and the mark.
    std::vector<std::string> expected;
    for (const char* left :
         {"a.ZB3.tmp", "a.ZB2.tmp", "a.ZB2", "a.sn2", "a.z2m", "a.ZB2.intermediate"})
        expected.push_back(d.File(left));
    EXPECT_EQ(UnfinishedRunLeftovers(zb1), expected);

    TPage p;
    p.Page.TrainFinder = CopyMinutes;
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {zb1}, false);
    // The message names the leftovers by file name, in the same order as UnfinishedRunLeftovers.
    EXPECT_TRUE(p.Ui.WasShown("Removed what an unfinished run left: a.ZB3.tmp, a.ZB2.tmp, "
                              "a.ZB2, a.sn2, a.z2m, a.ZB2.intermediate"));
    EXPECT_EQ(p.Page.Outcomes().at(0).ZB3Path, d.File("a.ZB3"));
    EXPECT_TRUE(UnfinishedRunLeftovers(zb1).empty());
    EXPECT_FALSE(FileExists(d.File("a.ZB2")));
}

TEST(DetectorBatch, AZB2FileThatCannotBeWrittenIsNoInputForTheTrainFinder) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    // A directory under the ZB2 temporary name means no ZB2 file can be written.
    std::filesystem::create_directory(d.File("a.ZB2.tmp"));
    TPage p;
    bool finderRan = false;
    p.Page.TrainFinder = [&finderRan](const TFindTrainsInput&, TFindTrainsOutput&, TSlotState&,
                                      UserInterface&) {
        finderRan = true;
        return TFindTrainsStatus::Done;
    };
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1")}, false);
    EXPECT_FALSE(finderRan);
    EXPECT_TRUE(p.Page.Outcomes().at(0).Failed);
    EXPECT_EQ(p.S.DataMemo().Lines().back(), d.File("a.ZB1") + "\tno ZB2 file made");
    EXPECT_FALSE(FileExists(d.File("a.ZB3")));
    // Unlike a ZB3 file that cannot be made, this failure does not show the crash label.
    EXPECT_NE(p.Page.State().BigLbl, "VESKA crashed");
}

TEST(DetectorBatch, TheBatchShowsItsProgressAndEstimatesItsEnd) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    WriteZB1(d.File("b.ZB1"));
    TPage p;
    std::time_t now = 1'700'000'000;
    // Each call of the clock moves it on by a minute, so the batch sees time pass between files
    // and can estimate its end.
    p.Page.Clock = [&now] { return now += 60; };
    std::vector<TDetectorBatchState> seen;
    std::vector<bool> keyPreview;
    p.Page.TrainFinder = [&](const TFindTrainsInput& in, TFindTrainsOutput& out, TSlotState& s,
                             UserInterface& ui) {
        // The page state is copied each time the finder runs, which shows the labels in the middle
        // of the batch.
        seen.push_back(p.Page.State());
        keyPreview.push_back(s.KeyPreview);
        return CopyMinutes(in, out, s, ui);
    };
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1"), d.File("b.ZB1")}, false);
    ASSERT_EQ(seen.size(), 2u);
    const std::string hint =
        "                    STOP button (bottom of the window) safely halts process";
    EXPECT_EQ(seen[0].ProgressLbl, "1 of 2   " + hint);
    EXPECT_EQ(seen[0].BigLbl, "VESKA classifier: file 1 of 2");
    EXPECT_TRUE(seen[0].BigLblRed);
    EXPECT_EQ(seen[0].ApplicationTitle, "(1 of 2");
    // Unlike the first label, the second has no spaces before the hint; from the second file on,
    // the big label shows the estimated end.
    EXPECT_EQ(seen[1].ProgressLbl, "2 of 2" + hint);
    EXPECT_EQ(seen[1].BigLbl.rfind("Process ends:  ", 0), 0u);
    EXPECT_EQ(seen[1].ApplicationTitle, seen[1].BigLbl);
    EXPECT_NE(p.Page.State().BigLbl.find(" to "), std::string::npos);
    // The keys stay with the controls while the batch runs.
    EXPECT_EQ(keyPreview, (std::vector<bool>{false, false}));
    // KeyPreview is given back to the session once the batch is over.
    EXPECT_TRUE(p.S.KeyPreview);
}

TEST(DetectorBatch, ZB2BatchMakesOnlyZB2Files) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    TPage p;
    // A ZB2 batch never calls the train finder, so no missing-finder message appears.
    p.Page.RunBatch(TBatchKind::ZB2Batch, {d.File("a.ZB1")}, false);
    EXPECT_TRUE(FileExists(d.File("a.ZB2")));
    EXPECT_FALSE(p.Ui.WasShown(kTrainFinderNotBuilt));
    EXPECT_TRUE(p.Page.Outcomes().at(0).ZB2Made);
}

// Stand-ins for a train finder that cannot write its file, and one that meets a read error
// after finishing the file with what it read.
TFindTrainsStatus CannotWrite(const TFindTrainsInput& in, TFindTrainsOutput&, TSlotState&,
                              UserInterface&) {
    // One 40-byte record is written before the error is returned, leaving a partial temporary ZB3
    // file for the batch to discard.
    const std::vector<uint8_t> half(40, 254);
    in.ZB3->Write(half.data(), half.size());
    return TFindTrainsStatus::WriteError;
}

TFindTrainsStatus ReadFails(const TFindTrainsInput& in, TFindTrainsOutput& out, TSlotState& s,
                            UserInterface& ui) {
    // The file is finished with all its minutes copied, yet the status returned is ReadError.
    CopyMinutes(in, out, s, ui);
    return TFindTrainsStatus::ReadError;
}

TEST(DetectorBatch, AZB3FileThatCannotBeWrittenIsNotKeptAndEndsTheBatch) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    WriteZB1(d.File("b.ZB1"));
    test::WriteBytes(d.File("a.ZB3"), {1, 2, 3}); // an older result stays
    TPage p;
    p.Page.TrainFinder = CannotWrite;
    p.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1"), d.File("b.ZB1")}, false);
    EXPECT_EQ(test::ReadBytes(d.File("a.ZB3")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(FileExists(d.File("a.ZB3.tmp")));
    EXPECT_TRUE(p.Ui.WasShown("Failed to create ZB3 file"));
    ASSERT_EQ(p.Page.Outcomes().size(), 1u); // the batch stopped
    EXPECT_TRUE(p.Page.Outcomes()[0].Failed);
    EXPECT_TRUE(p.Ui.WasShown("Error in train detection process in file " + d.File("a.ZB2")));

    // A read error leaves a finished file, but the file is reported as failed.
    TPage r;
    r.Page.TrainFinder = ReadFails;
    r.Page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("b.ZB1")}, false);
    EXPECT_TRUE(r.Ui.WasShown("EreadError in FindTrains"));
    ASSERT_EQ(r.Page.Outcomes().size(), 1u);
    EXPECT_TRUE(r.Page.Outcomes()[0].Failed);
    // The finished b.ZB3 is kept at full size even though the outcome is Failed.
    EXPECT_EQ(test::ReadBytes(d.File("b.ZB3")).size(), 720u + 3 * 40 + 80);
}

TEST(DetectorBatch, SingleFileCommandsWorkOnSlotOne) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    TPage p;
    // Nothing is open in slot 1 yet.
    p.Page.ProcessZB2fileBtnClick();
    EXPECT_TRUE(p.Ui.WasShown("File 1 not Open, or not ZB2"));
    ASSERT_TRUE(p.Files.OpenInSlot1(d.File("a.ZB1"), false));
    p.Page.ProcessZB2fileBtnClick();
    // A ZB1 file in slot 1 is not a ZB2 file, so the same message is again the last one shown.
    EXPECT_EQ(p.Ui.Shown.back(), "File 1 not Open, or not ZB2");

    // With the ZB1 file in slot 1, ZB2BtnClick writes its ZB2 file beside it.
    p.Page.ZB2BtnClick();
    ASSERT_TRUE(FileExists(d.File("a.ZB2")));
    ASSERT_TRUE(p.Files.OpenInSlot1(d.File("a.ZB2"), false));
    p.Page.TrainFinder = NoTrainFinder;
    // Without a train finder the ZB2 file is left in place.
    p.Page.ProcessZB2fileBtnClick();
    EXPECT_TRUE(p.Ui.WasShown(kTrainFinderNotBuilt));
    EXPECT_TRUE(FileExists(d.File("a.ZB2")));

    p.Page.TrainFinder = CopyMinutes;
    // A working finder writes the ZB3 file, and the ZB2 file it read is then removed.
    p.Page.ProcessZB2fileBtnClick();
    EXPECT_TRUE(FileExists(d.File("a.ZB3")));
    EXPECT_FALSE(FileExists(d.File("a.ZB2")));

    ASSERT_TRUE(p.Files.OpenInSlot1(d.File("a.ZB3"), false));
    // A ZB3 file in slot 1 cannot be turned into a ZB2 file.
    p.Page.ZB2BtnClick();
    EXPECT_TRUE(p.Ui.WasShown("Wrong file type"));
}

} // namespace
} // namespace zebo
