/*
 * Tests the `copy`, `join` and `verify` commands on one simulated hour made once for the whole
 * suite. `simulate` writes a card folder, `upload` turns its DATA0.DEK into dep.ZB1, and `process`
 * makes dep.ZB3 from that. These three runs must happen in order, because each reads the one
 * before. Tests read the first and last logged minutes as big-endian values at header bytes 256
 * and 260. `TimeArg` turns minutes into the date form that `--from` and `--to` take. All tests
 * share the one temporary folder, and each writes files under its own names.
 */
#include "core/datafiles/records.h"
#include "core/shell/big_endian.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace zebo {
namespace {

using test::RunZeboCli;
using test::ShellQuoted;
using test::TCliRun;

// One simulated hour from 2024-06-01 12:00, uploaded to dep.ZB1 and processed to dep.ZB3.
class CliCopy : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Every later test reads the files it leaves.
    static void SetUpTestSuite() {
        dir_ = new test::TTempDir;
        const std::string start = "'2024-06-01 12:00'";
        // Seed 8 and 60 minutes fix the simulated data. The start time is quoted because it holds
        // a space.
        ASSERT_EQ(RunZeboCli("simulate " + ShellQuoted(dir_->File("card")) +
                             " --minutes 60 --seed 8 --start " + start)
                      .Status,
                  0);
        ASSERT_EQ(RunZeboCli("upload " + ShellQuoted(dir_->File("card/DATA0.DEK")) + " --start " +
                             start + " --zebo 1234 --yes --out " +
                             ShellQuoted(dir_->File("dep.ZB1")))
                      .Status,
                  0);
        ASSERT_EQ(RunZeboCli("process " + ShellQuoted(dir_->File("dep.ZB1"))).Status, 0);
    }
    // Deletes the shared folder object made in SetUpTestSuite and clears the pointer.
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // `F` gives a path inside the shared folder, and `Q` gives the same path quoted for the shell.
    static std::string F(const std::string& name) { return dir_->File(name); }
    static std::string Q(const std::string& name) { return ShellQuoted(F(name)); }
    // Owned by the suite: made in SetUpTestSuite and deleted in TearDownTestSuite.
    static test::TTempDir* dir_;
};

test::TTempDir* CliCopy::dir_ = nullptr;

// A minute as --from and --to take it, quoted for the shell.
std::string TimeArg(int64_t minute) {
    // Turns a minute number into calendar fields and prints them as 'YYYY-MM-DD HH:MM'. The single
    // quotes keep the space inside one shell argument. A four-digit year gives 18 characters plus
    // the terminator, which fits in 32.
    const TCivilDateTime t = CivilFromMinute(minute);
    char text[32];
    std::snprintf(text, sizeof text, "'%04d-%02d-%02d %02d:%02d'", t.Year, t.Month, t.Day, t.Hour,
                  t.Minute);
    return text;
}

TEST_F(CliCopy, CopyKeepsBothNamedMinutesAndRefusesMinutesOutsideTheFile) {
    const std::vector<uint8_t> source = test::ReadBytes(F("dep.ZB1"));
    const int64_t first = BE32(source.data() + 256);
    // Ten minutes, first+10 to first+19, both ends included.
    const std::string range = " --from " + TimeArg(first + 10) + " --to " + TimeArg(first + 19);
    const TCliRun r = RunZeboCli("copy " + Q("dep.ZB1") + range);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The first line of standard output is the path of the copy that was made.
    const std::string made = r.Out.substr(0, r.Out.find('\n'));
    // rfind at position 0 checks that the file name begins with "dep PART ".
    EXPECT_EQ(ExtractFileName(made).rfind("dep PART ", 0), 0u) << made;
    const std::vector<uint8_t> copy = test::ReadBytes(made);
    // The copy's first and last minutes are exactly the two named, so both ends of the range are
    // kept.
    EXPECT_EQ(BE32(copy.data() + 256), first + 10);
    EXPECT_EQ(BE32(copy.data() + 260), first + 19);
    EXPECT_EQ(BE32(copy.data() + 128), 0u);
    // Copying leaves the source's bytes unchanged.
    EXPECT_EQ(test::ReadBytes(F("dep.ZB1")), source);

    // The same again: the copy exists and is kept without --force.
    const TCliRun again = RunZeboCli("copy " + Q("dep.ZB1") + range);
    EXPECT_EQ(again.Status, 1);
    EXPECT_NE(again.Err.find("--force"), std::string::npos) << again.Err;

    // The range starts ten minutes before the file does, so the command fails with status 1 and
    // names the file's span.
    const TCliRun outside = RunZeboCli("copy " + Q("dep.ZB1") + " --from " + TimeArg(first - 10) +
                                       " --to " + TimeArg(first + 5));
    EXPECT_EQ(outside.Status, 1);
    EXPECT_NE(outside.Err.find("which runs from"), std::string::npos) << outside.Err;
    // Times without a date are a usage error, which gives status 2, not 1.
    EXPECT_EQ(RunZeboCli("copy " + Q("dep.ZB1") + " --from 12:10 --to 12:20").Status, 2);
}

// Two copies of the hour's halves joined again hold the hour's records.
TEST_F(CliCopy, JoinedHalvesHoldTheWholeFilesRecords) {
    const std::vector<uint8_t> whole = test::ReadBytes(F("dep.ZB3"));
    const int64_t first = BE32(whole.data() + 256), last = BE32(whole.data() + 260);
    // The file must span at least 31 minutes, so that minute first+30 can begin the second half.
    ASSERT_GT(last, first + 30);
    // The halves are first..first+29 and first+30..last, with no gap or overlap between them.
    const TCliRun p1 = RunZeboCli("copy " + Q("dep.ZB3") + " --from " + TimeArg(first) + " --to " +
                                  TimeArg(first + 29) + " --out " + Q("p1.ZB3"));
    ASSERT_EQ(p1.Status, 0) << p1.Err;
    const TCliRun p2 = RunZeboCli("copy " + Q("dep.ZB3") + " --from " + TimeArg(first + 30) +
                                  " --to " + TimeArg(last) + " --out " + Q("p2.ZB3"));
    ASSERT_EQ(p2.Status, 0) << p2.Err;
    const TCliRun r =
        RunZeboCli("join " + Q("p1.ZB3") + " " + Q("p2.ZB3") + " --out " + Q("joined.ZB3"));
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<uint8_t> joined = test::ReadBytes(F("joined.ZB3"));
    ASSERT_EQ(joined.size(), whole.size());
    // After the 720-byte header, every byte of the joined file must equal the whole file's. Its
    // first and last minutes are then checked separately.
    EXPECT_TRUE(std::equal(whole.begin() + 720, whole.end(), joined.begin() + 720));
    EXPECT_EQ(BE32(joined.data() + 256), BE32(whole.data() + 256));
    EXPECT_EQ(BE32(joined.data() + 260), BE32(whole.data() + 260));

    // The output must not be an input, and exists now: refused without --force.
    const std::vector<uint8_t> second = test::ReadBytes(F("p2.ZB3"));
    // An output that is also an input is a usage error even with `--force`, and p2.ZB3 is left as
    // it was.
    EXPECT_EQ(
        RunZeboCli("join " + Q("p1.ZB3") + " " + Q("p2.ZB3") + " --out " + Q("p2.ZB3") + " --force")
            .Status,
        2);
    EXPECT_EQ(test::ReadBytes(F("p2.ZB3")), second);
    // joined.ZB3 exists from the earlier join, so without `--force` the run fails with status 1.
    EXPECT_EQ(
        RunZeboCli("join " + Q("p1.ZB3") + " " + Q("p2.ZB3") + " --out " + Q("joined.ZB3")).Status,
        1);
    // Joining a ZB3 file with a ZB1 file is a usage error, and no output file is made.
    EXPECT_EQ(
        RunZeboCli("join " + Q("p1.ZB3") + " " + Q("dep.ZB1") + " --out " + Q("x.ZB3")).Status, 2);
    EXPECT_FALSE(FileExists(F("x.ZB3")));
}

TEST_F(CliCopy, VerifyReportsOrderAndFailsOnErrorsOrUnreadableFiles) {
    const TCliRun ok = RunZeboCli("verify " + Q("dep.ZB1"));
    EXPECT_EQ(ok.Status, 0) << ok.Err;
    // The expected text ends in a tab, so the check does not depend on the count printed after it.
    EXPECT_NE(ok.Out.find("dep.ZB1  Times are in sequence.    ON minutes with no clicks = \t"),
              std::string::npos)
        << ok.Out;

    // One minute holding two clicks whose times run backward, 600000 then 100000, which gives one
    // sequence error.
    test::TFixtureFile f(ftZB3);
    TMinuteRec m;
    m.AngleN = 64;
    TZB3Click c;
    c.Ncyc = 5;
    c.avF = 130;
    c.MaxPk = 50;
    c.TrainNumber = 7;
    c.Time = 600'000;
    f.Minute(m).Click(c);
    c.Time = 100'000;
    f.Click(c).End();
    f.Write(F("bad.ZB3"));
    const std::vector<uint8_t> badBytes = test::ReadBytes(F("bad.ZB3"));
    // One bad file among the inputs makes the status 1, but the good file is still checked and
    // reported.
    const TCliRun bad = RunZeboCli("verify " + Q("bad.ZB3") + " " + Q("dep.ZB1"));
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Out.find("bad.ZB3  N of times sequence errors = 1"), std::string::npos)
        << bad.Out;
    EXPECT_NE(bad.Out.find("dep.ZB1  Times are in sequence."), std::string::npos) << bad.Out;
    // Its header's counts are wrong, and stay so: verification writes nothing.
    EXPECT_EQ(test::ReadBytes(F("bad.ZB3")), badBytes);
    EXPECT_FALSE(FileExists(F("bad.ZB3.repair")));
    // An unreadable file is also a failure.
    EXPECT_EQ(RunZeboCli("verify " + Q("missing.ZB1")).Status, 1);
}

} // namespace
} // namespace zebo
