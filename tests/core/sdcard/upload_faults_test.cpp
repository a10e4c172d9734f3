// An upload whose every write, sync and rename is made to fail in turn: the ZB1 file an earlier
// upload left under the same name stays whole, and no temporary file is left behind.
#include "upload_fixture.h"

#include "core/shell/binary_file.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace zebo {
namespace {

using test::TCardFixture;
using test::TRawClick;
using test::TUploadFixture;

TCardFixture ThreeMinuteCard() {
    TCardFixture card;
    for (int m = 0; m < 3; ++m) {
        card.Marker(m, static_cast<uint8_t>(101 + m), 60);
        for (uint32_t t = 1000; t < 40'000; t += 3000) {
            TRawClick c;
            c.Time = t + static_cast<uint32_t>(m);
            c.Amplitude = 80;
            card.Click(c);
        }
    }
    return card;
}

TEST(UploadFaults, EveryFailedWriteSyncOrRenameLeavesTheEarlierZB1Whole) {
    TUploadFixture f;
    const TCardFixture card = ThreeMinuteCard();
    ClearFaults();
    ASSERT_EQ(f.Run(card).Files, std::vector<std::string>{f.Out});
    const std::vector<uint8_t> good = test::ReadBytes(f.Out);
    ASSERT_GT(good.size(), 400u);

    const struct {
        TFaultOp Op;
        int Error;
        const char* Name;
    } ops[] = {{TFaultOp::Write, ENOSPC, "write"},
               {TFaultOp::Sync, EIO, "sync"},
               {TFaultOp::Rename, EIO, "rename"}};
    for (const auto& op : ops) {
        ClearFaults();
        f.Run(card);
        const int64_t calls = FaultOpCount(op.Op);
        ASSERT_GT(calls, 0) << op.Name;
        for (int64_t n = 1; n <= calls; ++n) {
            SCOPED_TRACE(std::string(op.Name) + " " + std::to_string(n));
            ClearFaults();
            InjectFault(op.Op, n, op.Error);
            const TUploadResult r = f.Run(card);
            ClearFaults();
            // A run that made no file says why: never a silent failure.
            if (r.Files.empty()) {
                EXPECT_FALSE(r.DataLost.empty());
            }
            EXPECT_EQ(test::ReadBytes(f.Out), good);
            EXPECT_FALSE(FileExists(f.Out + ".part"));
            f.ExpectWindowRestored();
        }
    }
    ClearFaults();
}

} // namespace
} // namespace zebo
