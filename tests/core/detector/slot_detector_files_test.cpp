/*
 * Runs a detector batch through TSlotDetectorFiles, the file back end that works through the
 * session's file slots. The real train finder is replaced by MinutesOnly. The first test checks
 * the ZB3 that comes out, the classifier hook, which files are open in the slots afterwards, and
 * that no ZB2 is left. The second test opens a ZB1 straight into slot 1 and checks the source
 * values it reports, and that an unreadable file gives nothing.
 */
#include "core/detector/detector_batch.h"
#include "core/detector/slot_detector_files.h"
#include "core/session/session.h"
#include "core/shell/file_system.h"
#include "core/slots/file_slots.h"

#include "detector_test_support.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

// Two minutes of 20 clicks each, spaced 400000 ticks apart plus i*i*70, so no two intervals are
// equal.
void WriteZB1(const std::string& path) {
    test::TFixtureFile f(ftZB1);
    TMinuteRec m;
    m.AngleN = 40;
    for (int minute = 0; minute < 2; ++minute) {
        f.Minute(m);
        for (uint32_t i = 0; i < 20; ++i) {
            TZB1Click c;
            c.Time = 200'000 + 400'000 * i + i * i * 70;
            c.Ncyc = 12;
            c.avF = 130;
            c.MaxPk = 90;
            f.Click(c);
        }
    }
    f.End();
    f.Write(path);
}

// Copies only each minute's 40-byte minute record from the ZB2, then 80 bytes of 255. ZB2MinStarts
// has one more entry than there are minutes, so the loop and the reported count both stop one
// short of its size.
TFindTrainsStatus MinutesOnly(const TFindTrainsInput& in, TFindTrainsOutput& out, TSlotState&,
                              UserInterface&) {
    const std::vector<uint8_t> zb2 = test::ReadBytes(in.ZB2Path);
    for (size_t i = 0; i + 1 < in.ZB2MinStarts.size(); ++i)
        in.ZB3->Write(zb2.data() + in.ZB2MinStarts[i], 40);
    const std::vector<uint8_t> end(80, 255);
    in.ZB3->Write(end.data(), end.size());
    out.MinutesProcessed = static_cast<int64_t>(in.ZB2MinStarts.size()) - 1;
    return TFindTrainsStatus::Done;
}

TEST(SlotDetectorFiles, TheBatchWorksThroughTheSlotsAndReopensTheFileSet) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    Session s;
    test::TDetectorUi ui;
    TDetectorControls controls;
    TSlotDetectorFiles files(s, ui);
    std::vector<std::string> classified;
    files.EncounterClassifier = [&classified](const std::vector<std::string>& p) {
        classified = p;
    };
    TDetectorBatch page(s, ui, controls, files);
    page.TrainFinder = MinutesOnly;
    page.RunBatch(TBatchKind::FindTrainsInBatch, {d.File("a.ZB1")}, false);

    ASSERT_EQ(page.Outcomes().size(), 1u);
    EXPECT_EQ(page.Outcomes()[0].ZB3Path, d.File("a.ZB3"));
    // 720 bytes come before the minute records, then 2 minute records of 40 bytes and the 80 end
    // bytes.
    EXPECT_EQ(test::ReadBytes(d.File("a.ZB3")).size(), 720u + 2 * 40 + 80);
    // The classifier hook gets the list of ZB3 paths the batch wrote, here just the one.
    EXPECT_EQ(classified, std::vector<std::string>{d.File("a.ZB3")});
    // The file set of the file processed last is open again: the ZB1 and its new ZB3.
    EXPECT_TRUE(s.Fs[1].Open);
    EXPECT_EQ(s.Fs[1].Name, d.File("a.ZB1"));
    EXPECT_TRUE(s.Fs[2].Open);
    EXPECT_EQ(s.Fs[2].Name, d.File("a.ZB3"));
    // No ZB2 is left beside the ZB1 after the run.
    EXPECT_FALSE(FileExists(d.File("a.ZB2")));
}

TEST(SlotDetectorFiles, SlotOneGivesTheSourceValuesOfTheOpenFile) {
    test::TTempDir d;
    WriteZB1(d.File("a.ZB1"));
    Session s;
    test::TDetectorUi ui;
    TSlotDetectorFiles files(s, ui);
    // Slot 1 is empty before anything is opened and again after CloseAll.
    EXPECT_FALSE(files.Slot1());
    const auto opened = files.OpenInSlot1(d.File("a.ZB1"), false);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Type, ftZB1);
    EXPECT_EQ(opened->Source.Path, d.File("a.ZB1"));
    // A ZB1 source reports a 360-byte header and 10-byte records, and takes its click limit from
    // slot 1's minute-count limit.
    EXPECT_EQ(opened->Source.Geometry.HeaderSize, 360);
    EXPECT_EQ(opened->Source.Geometry.RecBytes, 10);
    EXPECT_EQ(opened->Source.FileClickLimit, s.Fs[1].FileMinutecountLimit);
    EXPECT_EQ(opened->Source.FileSize,
              static_cast<int64_t>(test::ReadBytes(d.File("a.ZB1")).size()));
    files.CloseAll();
    EXPECT_FALSE(files.Slot1());
    // 100 bytes of value 1 do not open as a ZB1, so OpenInSlot1 returns nothing.
    test::WriteBytes(d.File("bad.ZB1"), std::vector<uint8_t>(100, 1));
    EXPECT_FALSE(files.OpenInSlot1(d.File("bad.ZB1"), false));
}

} // namespace
} // namespace zebo
