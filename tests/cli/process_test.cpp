/*
 * Runs zebo-cli process, together with the simulate and upload steps that feed it, on ZB1 files
 * and inspects the ZB2 and ZB3 files it leaves. WriteDeployment builds a small ZB1 file of three
 * minutes. ClickRecords counts the clicks in a ZB2 file by walking its 40-byte records after the
 * 720-byte header. The simulated-deployment test goes from card to upload to process, compares the
 * record counts of the ZB1 and ZB2 files, and checks the simulator's truth list against the bands
 * stored in the ZB2 minute records. The last test forks the CLI, sends it SIGINT once its
 * intermediate ZB2 file appears, and checks that nothing is left behind.
 */
#include "core/datafiles/records.h"
#include "core/shell/file_system.h"

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zebo {
namespace {

// Writes three minute records, each followed by 30 clicks, for 90 clicks in all. Click times rise
// by 300'000 plus a small growing term, so i = 1 gives 400'040. Every third click (i = 0, 3, ...,
// 27) has avF 160 and the rest have 130, which makes ten at 160 in each minute.
void WriteDeployment(const std::string& path) {
    test::TFixtureFile f(ftZB1);
    TMinuteRec m;
    m.AngleN = 40;
    for (int minute = 0; minute < 3; ++minute) {
        f.Minute(m);
        for (uint32_t i = 0; i < 30; ++i) {
            TZB1Click c;
            c.Time = 100'000 + 300'000 * i + i * i * 40;
            c.Ncyc = 12;
            c.avF = static_cast<uint8_t>(i % 3 == 0 ? 160 : 130);
            c.MaxPk = 90;
            f.Click(c);
        }
    }
    f.End();
    f.Write(path);
}

size_t ClickRecords(const std::vector<uint8_t>& zb2) {
    size_t n = 0;
    // A record counts as a click when its last byte is below 128. Records whose last byte is 128
    // or more, such as the 254 minute and 255 end markers read in the simulated test, are not
    // counted. A trailing piece shorter than 40 bytes is ignored.
    for (size_t p = 720; p + 40 <= zb2.size(); p += 40) n += zb2[p + 39] < 128 ? 1 : 0;
    return n;
}

TEST(CliProcess, MakesTheZB2FileAndPrintsTheSummaryLine) {
    test::TTempDir d;
    // The space in the name tests that quoting carries the path through the shell. The ZB2 and ZB3
    // files take the same base name.
    WriteDeployment(d.File("dep one.ZB1"));
    const test::TCliRun r =
        test::RunZeboCli("process " + test::ShellQuoted(d.File("dep one.ZB1")) + " --keep-zb2");
    EXPECT_EQ(r.Status, 0);
    // rfind at position 0 tests that the output begins with the ZB3 name followed by a tab.
    EXPECT_EQ(r.Out.rfind("dep one.ZB3\t", 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find("\t3\t"), std::string::npos) << r.Out; // three minutes on
    const std::vector<uint8_t> zb2 = test::ReadBytes(d.File("dep one.ZB2"));
    ASSERT_GT(zb2.size(), 720u);
    // With default controls, all 90 clicks written by WriteDeployment reach the ZB2 file.
    EXPECT_EQ(ClickRecords(zb2), 90u);
    EXPECT_TRUE(FileExists(d.File("dep one.ZB3")));
}

TEST(CliProcess, ControlsAreSetByName) {
    test::TTempDir d;
    WriteDeployment(d.File("a.ZB1"));
    const std::string a = test::ShellQuoted(d.File("a.ZB1"));
    const test::TCliRun r = test::RunZeboCli(
        "process " + a + " --keep-zb2 --TDAMaxkHzEdit 145 --MinNinTrainEdit 2 --ExcludeBand0");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(ClickRecords(test::ReadBytes(d.File("a.ZB2"))), 60u); // the 160 kHz clicks go

    // An unknown control, a control with no value and a missing file are usage errors and exit 2.
    // A value that is not a number is a run failure and exits 1.
    EXPECT_EQ(test::RunZeboCli("process " + a + " --NoSuchEdit 3").Status, 2);
    EXPECT_EQ(test::RunZeboCli("process " + a + " --TweenLimitEdit").Status, 2);
    EXPECT_EQ(test::RunZeboCli("process").Status, 2);
    EXPECT_EQ(test::RunZeboCli("process " + a + " --TdaSPLminEdit x").Status, 1);
}

TEST(CliProcess, FilesThatCannotBeProcessedFail) {
    test::TTempDir d;
    // Writes 100 bytes of filler, below the 400 bytes that the error message names.
    test::WriteBytes(d.File("short.ZB1"), std::vector<uint8_t>(100, 36));
    EXPECT_EQ(test::RunZeboCli("process " + test::ShellQuoted(d.File("missing.ZB1"))).Status, 1);
    const test::TCliRun tiny =
        test::RunZeboCli("process " + test::ShellQuoted(d.File("short.ZB1")));
    // Too small to hold a train: not processed, which is a failure; only a skip the user asks
    // for (--skip-with-zb3) is not.
    EXPECT_EQ(tiny.Status, 1);
    EXPECT_NE(tiny.Err.find("not processed (<400 bytes)"), std::string::npos) << tiny.Err;
    EXPECT_TRUE(tiny.Out.empty());

    WriteDeployment(d.File("done.ZB1"));
    test::WriteBytes(d.File("done.ZB3"), {1, 2, 3});
    const test::TCliRun skipped =
        test::RunZeboCli("process --skip-with-zb3 " + test::ShellQuoted(d.File("done.ZB1")));
    EXPECT_EQ(skipped.Status, 0) << skipped.Err;
    EXPECT_NE(skipped.Err.find("not processed (ZB3 file present)"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(d.File("done.ZB3")), (std::vector<uint8_t>{1, 2, 3}));
}

// The simulated logger's truth list: kind, first and last minute, clicks.
struct TTruth {
    std::string Kind;
    int64_t FirstMinute = 0, LastMinute = 0;
    int Clicks = 0;
};

// Skips the header line. The columns come in the order Kind, FirstMinute, FirstTick, LastMinute,
// LastTick, Clicks.
std::vector<TTruth> ReadTruth(const std::string& path) {
    std::vector<TTruth> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream f(line);
        TTruth t;
        std::string firstTick, lastTick;
        // The two tick columns are read into throwaway strings so that the later columns line up.
        f >> t.Kind >> t.FirstMinute >> firstTick >> t.LastMinute >> lastTick >> t.Clicks;
        rows.push_back(t);
    }
    return rows;
}

TEST(CliProcess, ASimulatedDeploymentGetsPorpoiseBands) {
    test::TTempDir d;
    // The folder name has a space, which the upload and process paths must survive.
    std::filesystem::create_directory(d.File("Zebo data"));
    const std::string start = "'2024-06-01 12:00'";
    // Seed 8: four hours with porpoise encounters (and a sonar).
    ASSERT_EQ(test::RunZeboCli("simulate " + test::ShellQuoted(d.File("card")) +
                               " --minutes 240 --seed 8 --start " + start)
                  .Status,
              0);
    const std::string zb1 = d.File("Zebo data/dep.ZB1");
    ASSERT_EQ(test::RunZeboCli("upload " + test::ShellQuoted(d.File("card/DATA0.DEK")) +
                               " --start " + start + " --zebo 1234 --out " +
                               test::ShellQuoted(zb1) + " --yes")
                  .Status,
              0);
    // --keep-zb2 keeps the ZB2 file that the counts below read.
    ASSERT_EQ(test::RunZeboCli("process " + test::ShellQuoted(zb1) + " --keep-zb2").Status, 0);

    const std::vector<uint8_t> z1 = test::ReadBytes(zb1);
    const std::vector<uint8_t> z2 = test::ReadBytes(d.File("Zebo data/dep.ZB2"));
    ASSERT_GT(z2.size(), 800u);
    THeader h;
    // The first 720 bytes of the ZB2 file are its header. They are copied into a THeader to read
    // the logged-minute count and the first logged minute.
    std::copy(z2.begin(), z2.begin() + 720, h.Bytes.begin());
    // Every minute and every click of the ZB1 file is in the ZB2 file.
    std::vector<const uint8_t*> minutes;
    size_t clicks2 = 0;
    // Walks 40-byte records until the 255 end marker. A last byte of 254 marks a minute record,
    // which is kept by pointer so that minute i can be indexed later; any other record counts as a
    // click.
    for (size_t p = 720; p + 40 <= z2.size() && z2[p + 39] != 255; p += 40) {
        if (z2[p + 39] == 254)
            minutes.push_back(z2.data() + p);
        else
            ++clicks2;
    }
    size_t minutes1 = 0, clicks1 = 0;
    // Walks the ZB1 file the same way, with a 360-byte header and 10-byte records.
    for (size_t p = 360; p + 10 <= z1.size() && z1[p + 9] != 255; p += 10)
        (z1[p + 9] == 254 ? minutes1 : clicks1) += 1;
    EXPECT_EQ(minutes.size(), minutes1);
    EXPECT_EQ(clicks2, clicks1);
    EXPECT_EQ(h.nLoggingMins(), static_cast<int>(minutes1));

    // Minutes of many porpoise clicks get a band in the porpoise range.
    int porpoiseMinutes = 0, withBand = 0;
    for (const TTruth& t : ReadTruth(d.File("card/truth.tsv"))) {
        // Only porpoise trains of at least 30 clicks that lie inside one minute are used, so each
        // one maps to exactly one minute record.
        if (t.Kind != "porpoise" || t.Clicks < 30 || t.FirstMinute != t.LastMinute) continue;
        // The offset from the header's first logged minute indexes the minute records. This
        // assumes one minute record for each logged minute, in order, which the equal counts above
        // support.
        const int64_t i = t.FirstMinute - h.FirstLoggedMin();
        ASSERT_GE(i, 0);
        ASSERT_LT(i, static_cast<int64_t>(minutes.size()));
        const uint8_t* m = minutes[static_cast<size_t>(i)];
        ++porpoiseMinutes;
        // The minute record's first byte bounds how many band bytes are checked, at most four, at
        // offsets 13 to 16. One band from 115 to 145 is enough for the minute to count.
        for (int b = 1; b <= std::min<int>(m[0], 4); ++b) {
            if (m[12 + b] >= 115 && m[12 + b] <= 145) {
                ++withBand;
                break;
            }
        }
    }
    ASSERT_GT(porpoiseMinutes, 5);
    // At least three porpoise minutes in four need a band in the porpoise range, so 8 minutes need
    // 6.
    EXPECT_GE(withBand * 4, porpoiseMinutes * 3) << withBand << " of " << porpoiseMinutes;
}

// Ctrl-C is the command line's STOP: the run halts, says the file was stopped, exits 1 and
// leaves the file as it was: no ZB3 file, no ZB2 file, nothing under a temporary name.
TEST(CliProcess, CtrlCStopsTheRunAndLeavesTheFileAsItWas) {
    test::TTempDir d;
    std::filesystem::create_directory(d.File("ZEBO"));
    // 4320 minutes is three days at 1440 minutes a day.
    ASSERT_EQ(test::RunZeboCli("simulate " + test::ShellQuoted(d.File("card")) + " --minutes 4320")
                  .Status,
              0);
    const std::string zb1 = d.File("ZEBO/dep.ZB1");
    ASSERT_EQ(test::RunZeboCli("upload " + test::ShellQuoted(d.File("card/DATA0.DEK")) +
                               " --start '2024-06-01 12:00' --out " + test::ShellQuoted(zb1) +
                               " --yes")
                  .Status,
              0);
    const std::vector<uint8_t> before = test::ReadBytes(zb1);
    // The interrupt comes once the run is at work (its ZB2 file is begun, which takes far less
    // time than the three days take to process), not while the program is still starting.
    const std::string err = d.File("err.txt");
    // The child sends standard error to err.txt for the checks below and standard output to
    // /dev/null. It then runs the CLI directly, without a shell, and exits 127 if the exec fails.
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(ZEBO_CLI_PATH, ZEBO_CLI_PATH, "process", zb1.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 2 ms for the intermediate ZB2 file. After 60 seconds the signal is sent anyway,
    // so the test does not hang.
    while (!FileExists(d.File("ZEBO/dep.ZB2.intermediate")) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    kill(child, SIGINT);
    int status = 0;
    // waitpid is retried when a signal interrupts it, so status ends up holding the child's own
    // status.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::vector<uint8_t> said = test::ReadBytes(err);
    const std::string text(said.begin(), said.end());
    // -1 stands for a child that did not exit normally, for example one killed by the signal
    // itself. The test therefore needs the program to catch SIGINT and exit 1.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << text;
    EXPECT_NE(text.find("stopped: no ZB3 file written"), std::string::npos) << text;
    EXPECT_EQ(test::ReadBytes(zb1), before);
    // Besides the untouched ZB1 file, only dep.z1m may remain in the folder.
    for (const auto& e : std::filesystem::directory_iterator(d.File("ZEBO"))) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "dep.ZB1" || name == "dep.z1m") << name;
    }
}

} // namespace
} // namespace zebo
