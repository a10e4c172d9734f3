// A detector run whose every write, sync and rename is made to fail in turn: the ZB3 file an
// earlier run left stays whole, no file under a temporary name or intermediate is left, and the
// run says it failed.
#include "core/detector/detector_batch.h"
#include "core/session/session.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"

#include "detector_test_support.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace zebo {
namespace {

void WriteZB1(const std::string& path) {
    test::TFixtureFile f(ftZB1);
    TMinuteRec m;
    m.AngleN = 40;
    for (int minute = 0; minute < 3; ++minute) {
        f.Minute(m);
        for (uint32_t i = 0; i < 30; ++i) {
            TZB1Click c;
            c.Time = 100'000 + 250'000 * i + i * i * 50;
            c.Ncyc = 12;
            c.avF = 130;
            c.MaxPk = 90;
            f.Click(c);
        }
    }
    f.End().Write(path);
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct TRun {
    Session S;
    test::TDetectorUi Ui;
    TDetectorControls Controls;
    TPlainDetectorFiles Files{S};
    TDetectorBatch Page{S, Ui, Controls, Files};
};

TEST(DetectorFaults, EveryFailedWriteSyncOrRenameLeavesTheEarlierZB3Whole) {
    test::TTempDir d;
    const std::string zb1 = d.File("a.ZB1");
    WriteZB1(zb1);
    ClearFaults();
    {
        TRun r;
        r.Page.RunBatch(TBatchKind::FindTrainsInBatch, {zb1}, false);
        ASSERT_EQ(r.Page.Outcomes().at(0).ZB3Path, d.File("a.ZB3"));
    }
    const std::vector<uint8_t> good = test::ReadBytes(d.File("a.ZB3"));
    const std::vector<uint8_t> input = test::ReadBytes(zb1);
    const std::vector<std::string> files = FolderNames(d.Path());

    const struct {
        TFaultOp Op;
        int Error;
        const char* Name;
    } ops[] = {{TFaultOp::Write, ENOSPC, "write"},
               {TFaultOp::Sync, EIO, "sync"},
               {TFaultOp::Rename, EIO, "rename"}};
    for (const auto& op : ops) {
        ClearFaults();
        {
            TRun r;
            r.Page.RunBatch(TBatchKind::FindTrainsInBatch, {zb1}, false);
        }
        const int64_t calls = FaultOpCount(op.Op);
        ASSERT_GT(calls, 0) << op.Name;
        for (int64_t n = 1; n <= calls; ++n) {
            SCOPED_TRACE(std::string(op.Name) + " " + std::to_string(n));
            ClearFaults();
            InjectFault(op.Op, n, op.Error);
            TRun r;
            r.Page.RunBatch(TBatchKind::FindTrainsInBatch, {zb1}, false);
            ClearFaults();
            EXPECT_EQ(test::ReadBytes(d.File("a.ZB3")), good);
            EXPECT_EQ(test::ReadBytes(zb1), input);
            EXPECT_EQ(FolderNames(d.Path()), files); // nothing partial, nothing left over
            ASSERT_EQ(r.Page.Outcomes().size(), 1u);
            const TFileOutcome& o = r.Page.Outcomes()[0];
            // Either the file was made whole again, or the run says it failed.
            EXPECT_TRUE(o.Failed || o.ZB3Path == d.File("a.ZB3"));
        }
    }
    ClearFaults();
}

} // namespace
} // namespace zebo
