#include "core/datafiles/records.h"
#include "core/shell/file_system.h"

#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace zebo {
namespace {

struct TRun {
    int Status = -1;
    std::string Out;
};

TRun RunProcess(const std::string& args) {
    TRun r;
    const std::string cmd = std::string(ZEBO_CLI_PATH) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.Out.append(buf.data(), n);
    const int st = pclose(p);
    r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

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
    for (size_t p = 720; p + 40 <= zb2.size(); p += 40) n += zb2[p + 39] < 128 ? 1 : 0;
    return n;
}

TEST(CliProcess, MakesTheZB2FileAndPrintsTheSummaryLine) {
    test::TTempDir d;
    WriteDeployment(d.File("dep one.ZB1"));
    const TRun r = RunProcess("process " + Quoted(d.File("dep one.ZB1")));
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out.rfind("dep one.ZB3\t", 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find("\t3\t"), std::string::npos) << r.Out; // three minutes on
    const std::vector<uint8_t> zb2 = test::ReadBytes(d.File("dep one.ZB2"));
    ASSERT_GT(zb2.size(), 720u);
    EXPECT_EQ(ClickRecords(zb2), 90u);
    EXPECT_FALSE(FileExists(d.File("dep one.ZB3")));
}

TEST(CliProcess, ControlsAreSetByName) {
    test::TTempDir d;
    WriteDeployment(d.File("a.ZB1"));
    const TRun r = RunProcess("process " + Quoted(d.File("a.ZB1")) +
                              " --TDAMaxkHzEdit 145 --MinNinTrainEdit 2 --ExcludeBand0");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(ClickRecords(test::ReadBytes(d.File("a.ZB2"))), 60u); // the 160 kHz clicks go

    EXPECT_EQ(RunProcess("process " + Quoted(d.File("a.ZB1")) + " --NoSuchEdit 3").Status, 2);
    EXPECT_EQ(RunProcess("process " + Quoted(d.File("a.ZB1")) + " --TweenLimitEdit").Status, 2);
    EXPECT_EQ(RunProcess("process").Status, 2);
    EXPECT_EQ(RunProcess("process " + Quoted(d.File("a.ZB1")) + " --TdaSPLminEdit x").Status, 1);
}

TEST(CliProcess, FilesThatCannotBeProcessedFail) {
    test::TTempDir d;
    test::WriteBytes(d.File("short.ZB1"), std::vector<uint8_t>(100, 36));
    EXPECT_EQ(RunProcess("process " + Quoted(d.File("missing.ZB1"))).Status, 1);
    const TRun tiny = RunProcess("process " + Quoted(d.File("short.ZB1")));
    EXPECT_EQ(tiny.Status, 0); // too small to hold a train: skipped, as the batch does
    EXPECT_TRUE(tiny.Out.empty());
}

} // namespace
} // namespace zebo
