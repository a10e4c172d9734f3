// Header edits from the command line: `zebo-cli set` and `zebo-cli endpoints`.

#include "core/shell/minute_time.h"

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zebo {
namespace {

using test::ReadBytes;
using test::RunZeboCli;
using test::ShellQuoted;

// Reads the four bytes at `at` as one big-endian unsigned number, so bytes 0, 0, 1, 2 give 258. It
// is widened to int64_t so that the top byte cannot overflow.
int64_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return (int64_t{b[at]} << 24) | (int64_t{b[at + 1]} << 16) | (int64_t{b[at + 2]} << 8) |
           int64_t{b[at + 3]};
}

// Copies n bytes starting at `from` as raw text, NUL bytes included, for comparing fixed-width
// header fields.
std::string Text(const std::vector<uint8_t>& b, size_t from, size_t n) {
    return std::string(b.begin() + static_cast<ptrdiff_t>(from),
                       b.begin() + static_cast<ptrdiff_t>(from + n));
}

// 2020-06-01 00:00 and the following `minutes` minutes.
const int64_t kFirst = DaysFromCivil(2020, 6, 1) * 1440;

// The file type comes from the name's extension. The minute records are defaults starting at
// kFirst, so a 120-minute file runs from 00:00 to 01:59.
std::string MakeFile(const test::TTempDir& dir, const std::string& name, int minutes = 120) {
    test::TFixtureFile f(FileTypeFromPath(name));
    f.FirstMinute(kFirst);
    for (int m = 0; m < minutes; ++m) f.Minute();
    f.End();
    const std::string path = dir.File(name);
    f.Write(path);
    return path;
}

TEST(SetCli, ChangesOnlyTheNamedFieldsOfEachFile) {
    test::TTempDir dir;
    const std::string a = MakeFile(dir, "a.ZB1");
    const std::string b = MakeFile(dir, "b.ZB3");
    const std::vector<uint8_t> beforeA = ReadBytes(a);
    // One run writes the same location, GMT offset, latitude and water depth into both files.
    const test::TCliRun r = RunZeboCli("set " + ShellQuoted(a) + " " + ShellQuoted(b) +
                                       " --location " + ShellQuoted(std::string(40, 'x')) +
                                       " --gmt +10:30 --lat '50 30N' --water-depth 40");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The output has one line per file, naming the fields that were written, in option order.
    EXPECT_EQ(r.Out,
              a + "\tlocation gmt lat water-depth\n" + b + "\tlocation gmt lat water-depth\n");
    for (const std::string& path : {a, b}) {
        const std::vector<uint8_t> now = ReadBytes(path);
        // Only 31 of the 40 characters are kept, in bytes 33 to 63.
        EXPECT_EQ(Text(now, 33, 31), std::string(31, 'x'));
        // The three bytes at 280 hold "+10"; the ":30" is not among them.
        EXPECT_EQ(Text(now, 280, 3), "+10");
        // Latitude is an 8-byte field padded with NUL bytes.
        EXPECT_EQ(Text(now, 13, 8), std::string("50 30N\0\0", 8));
        // Water depth is a big-endian 16-bit value in bytes 31 and 32.
        EXPECT_EQ(now[31] * 256 + now[32], 40);
    }
    // Everything else of the header and the records as they were.
    const std::vector<uint8_t> nowA = ReadBytes(a);
    for (size_t i = 0; i < beforeA.size(); ++i) {
        // These are the ranges written above: latitude in bytes 13 to 20, depth and location in 31
        // to 63, and the offset in 280 to 282.
        const bool written = (i >= 13 && i < 21) || (i >= 31 && i < 64) || (i >= 280 && i < 283);
        if (!written) {
            EXPECT_EQ(nowA[i], beforeA[i]) << i;
        }
    }
    // The journal puts the old bytes back.
    const test::TCliRun undo = RunZeboCli("repair --undo " + ShellQuoted(a));
    EXPECT_EQ(undo.Status, 0) << undo.Err;
    EXPECT_EQ(ReadBytes(a), beforeA);
}

TEST(SetCli, RefusesPositionsTheBoxesWouldNotRead) {
    test::TTempDir dir;
    const std::string a = MakeFile(dir, "a.ZB1");
    const std::vector<uint8_t> before = ReadBytes(a);
    struct TCase {
        std::string Args;
        std::string Message;
    } cases[] = {
        {"--lat 50.5E", "Lat cannot be E"},
        {"--long 181", "Deg too big"},
        {"--lat '50 75'", "Min too big"},
        {"--lat '50 30 00 S'", "only 8 characters are kept"}, // "50 30 00" is North
        {"--depth deep", "--depth needs 0 to 65535"},
        {"--add-minutes x", "--add-minutes needs a whole number"},
        {"--colour red", "unknown option --colour"},
    };
    for (const TCase& c : cases) {
        const test::TCliRun r = RunZeboCli("set " + ShellQuoted(a) + " " + c.Args);
        EXPECT_EQ(r.Status, 2) << c.Args;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << c.Args << ": " << r.Err;
    }
    // Every refusal is a usage error (exit 2), and none of them touched the file.
    EXPECT_EQ(ReadBytes(a), before);
}

TEST(SetCli, AddsMinutesButNeverBeforeMinuteOne) {
    test::TTempDir dir;
    const std::string a = MakeFile(dir, "a.ZB1", 10);
    // The 10-minute file runs from kFirst to kFirst + 9, so moving it by -90 gives kFirst - 90 and
    // kFirst - 81.
    const test::TCliRun r = RunZeboCli("set " + ShellQuoted(a) + " --add-minutes -90");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<uint8_t> now = ReadBytes(a);
    EXPECT_EQ(U32At(now, 256), kFirst - 90);
    EXPECT_EQ(U32At(now, 260), kFirst - 81);
    // The saved endpoints at 272 and 276 move with the logged range at 256 and 260.
    EXPECT_EQ(U32At(now, 272), kFirst - 90);
    EXPECT_EQ(U32At(now, 276), kFirst - 81);

    const std::string early = dir.File("early.ZB1");
    test::TFixtureFile f(ftZB1);
    // A first minute of 10 allows a shift of at most -9, which lands on minute 1. So -30 is
    // refused as a run failure and the file is left unchanged.
    f.FirstMinute(10).Minute().Minute().End();
    f.Write(early);
    const std::vector<uint8_t> before = ReadBytes(early);
    const test::TCliRun refused = RunZeboCli("set " + ShellQuoted(early) + " --add-minutes -30");
    EXPECT_EQ(refused.Status, 1);
    EXPECT_NE(refused.Err.find("smallest amount allowed is -9"), std::string::npos) << refused.Err;
    EXPECT_EQ(ReadBytes(early), before);
}

TEST(SetCli, AReadOnlyFileIsNotChanged) {
    test::TTempDir dir;
    const std::string a = MakeFile(dir, "a.ZB1");
    const std::vector<uint8_t> before = ReadBytes(a);
    // Removes write permission for everyone, so set must report read-only and exit 1.
    ASSERT_EQ(test::RunShell("chmod a-w " + ShellQuoted(a)).Status, 0);
    const test::TCliRun r = RunZeboCli("set " + ShellQuoted(a) + " --notes hello");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("read-only"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadBytes(a), before);
}

TEST(EndpointsCli, SetsAndClearsTheSavedEndpoints) {
    test::TTempDir dir;
    const std::string a = MakeFile(dir, "a.ZB1", 120); // 00:00 to 01:59
    const std::vector<uint8_t> before = ReadBytes(a);
    const test::TCliRun r = RunZeboCli("endpoints " + ShellQuoted(a) +
                                       " --from '2020-06-01 00:30' --to '2020-06-01 01:00'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::vector<uint8_t> now = ReadBytes(a);
    // 00:30 and 01:00 are 30 and 60 minutes after kFirst.
    EXPECT_EQ(U32At(now, 272), kFirst + 30);
    EXPECT_EQ(U32At(now, 276), kFirst + 60);

    // Beyond the logged range: refused, the file as it was.
    const test::TCliRun beyond = RunZeboCli("endpoints " + ShellQuoted(a) +
                                            " --from '2020-05-31 23:59' --to '2020-06-01 01:00'");
    EXPECT_EQ(beyond.Status, 1);
    EXPECT_NE(beyond.Err.find("Time range goes beyond time limits of this file."),
              std::string::npos)
        << beyond.Err;
    EXPECT_EQ(ReadBytes(a), now);

    const test::TCliRun clear = RunZeboCli("endpoints " + ShellQuoted(a) + " --clear");
    ASSERT_EQ(clear.Status, 0) << clear.Err;
    now = ReadBytes(a);
    // Clearing makes the saved endpoints at 272 equal to the logged range at 256, which also puts
    // the file back to its original bytes.
    EXPECT_EQ(Text(now, 272, 8), Text(now, 256, 8));
    EXPECT_EQ(now, before);

    // These are all usage errors: --clear with a time, --from without --to, times without a date,
    // and no option at all.
    for (const std::string args : {"--clear --from '2020-06-01 00:30'", "--from '2020-06-01 00:30'",
                                   "--from 00:30 --to 01:00", ""}) {
        const test::TCliRun bad = RunZeboCli("endpoints " + ShellQuoted(a) + " " + args);
        EXPECT_EQ(bad.Status, 2) << args << ": " << bad.Err;
    }
}

// Whole days: a file logged from 13:00 on day 1 to 09:00 on day 5, ON throughout, keeps
// midnight of day 2 to one minute before midnight of day 5.
TEST(EndpointsCli, WholeDaysKeepTheDaysBetweenTheFirstAndLastMidnight) {
    test::TTempDir dir;
    test::TFixtureFile f(ftZB1);
    f.FirstMinute(kFirst + 13 * 60);
    TMinuteRec on;
    on.AngleN = 64;
    // The ON minutes run from 13:00 on day 1 (kFirst + 780) to 09:00 on day 5 (kFirst + 4 × 1440 +
    // 540), inclusive.
    for (int64_t m = kFirst + 13 * 60; m <= kFirst + 4 * 1440 + 9 * 60; ++m) f.Minute(on);
    f.End();
    const std::string a = dir.File("deployment.ZB1");
    f.Write(a);
    const test::TCliRun r = RunZeboCli("endpoints " + ShellQuoted(a) + " --whole-days");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<uint8_t> now = ReadBytes(a);
    // Midnight of day 2 is kFirst + 1440, and one minute before midnight of day 5 is kFirst + 4 ×
    // 1440 - 1.
    EXPECT_EQ(U32At(now, 272), kFirst + 1440);
    EXPECT_EQ(U32At(now, 276), kFirst + 4 * 1440 - 1);
    EXPECT_EQ(r.Out.rfind("File\tvStartMin\tvEndMin\tvStartTime\tvEndTime\tDays cut\t", 0), 0U)
        << r.Out;
    // Less than a whole day: nothing saved, exit 1.
    const std::string b = MakeFile(dir, "short.ZB1", 120);
    const std::vector<uint8_t> before = ReadBytes(b);
    const test::TCliRun none = RunZeboCli("endpoints " + ShellQuoted(b) + " --whole-days");
    EXPECT_EQ(none.Status, 1) << none.Err;
    // A file from 00:00 to 01:59 on a single day holds no whole day, so its saved start still
    // equals its logged start.
    EXPECT_EQ(U32At(ReadBytes(b), 272), U32At(before, 256));
}

} // namespace
} // namespace zebo
