/*
 * Tests the `header` and `--version` commands by running zebo-cli on small fixture files written
 * to a temporary folder and checking what it prints. One file of each type is built with chosen
 * header values. Each `header` run's output is split by `Fields` into name and value pairs, so
 * that a test can check single values. It can also check that a field is absent for a file type.
 * Unreadable inputs must fail with status 1 and leave the file's bytes as they were.
 */
#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <map>

namespace zebo {
namespace {

// Turns `header` output into a map: for each line, the text before the first tab is the key and
// the rest is the value. Lines with no tab are skipped, and a repeated key keeps its last value.
// For example, "A\t1\nB\t2\tx" gives A→"1" and B→"2\tx".
std::map<std::string, std::string> Fields(const std::string& out) {
    std::map<std::string, std::string> m;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // A last line with no newline still counts, and setting end to the size makes the next
        // start pass the end, which ends the loop.
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) m[line.substr(0, tab)] = line.substr(tab + 1);
        start = end + 1;
    }
    return m;
}

TEST(CliVersion, PrintsTheProgramVersion) {
    const test::TCliRun r = test::RunZeboCli("--version");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, "2.048\n");
}

TEST(CliHeader, DecodesAllThreeFileTypes) {
    test::TTempDir d;
    test::TFixtureFile zb1(ftZB1);
    zb1.ZeboNumber(1001);
    zb1.Header().SetLocationText("Kiel   Bight");
    zb1.Header().SetLatitudeText12("54 30.1 N");
    zb1.Header().SetU16(29, 12);
    zb1.Minute().Minute().Minute().End();
    zb1.Write(d.File("a.ZB1"));
    test::TFixtureFile zb3(ftZB3);
    zb3.Header().Bytes[336] = 48;
    zb3.Header().SetU24(323, 4321);
    zb3.Minute().End();
    zb3.Write(d.File("a.ZB3"));
    test::TFixtureFile zb2(ftZB2);
    zb2.Minute().End();
    zb2.Write(d.File("a.zb2"));

    // Builds "header <path>" by putting the command word in front of the file path.
    test::TCliRun r = test::RunZeboCli(d.File("a.ZB1").insert(0, "header "));
    ASSERT_EQ(r.Status, 0);
    auto f = Fields(r.Out);
    EXPECT_EQ(f["HeaderSize"], "360");
    EXPECT_EQ(f["RecBytes"], "10");
    EXPECT_EQ(f["FirstLoggedMin"], "60000000");
    EXPECT_EQ(f["LastLoggedMin"], "60000002");
    EXPECT_EQ(f["ZeboNumber"], "1001");
    EXPECT_EQ(f["SettingsLayout"], "1");
    // The three spaces given to SetLocationText are expected back as one, with a trailing space.
    EXPECT_EQ(f["LocationText"], "Kiel Bight ");
    EXPECT_EQ(f["LatitudeText"], "54 30.1 N   ");
    EXPECT_EQ(f["DeploymentDepth"], "12");
    EXPECT_EQ(f.count("ZB3version"), 0u); // not a field of ZB1 files
    EXPECT_EQ(f.count("nNBHFcetAll"), 0u);

    r = test::RunZeboCli(d.File("a.ZB3").insert(0, "header "));
    ASSERT_EQ(r.Status, 0);
    f = Fields(r.Out);
    EXPECT_EQ(f["HeaderSize"], "720");
    EXPECT_EQ(f["RecBytes"], "40");
    EXPECT_EQ(f["ZB3version"], "2");
    EXPECT_EQ(f["SonarMinN"], "32");
    EXPECT_EQ(f["nNBHFcetAll"], "4321");
    EXPECT_EQ(f["SettingsLayout"], "0"); // Zebo 123

    r = test::RunZeboCli(d.File("a.zb2").insert(0, "header "));
    ASSERT_EQ(r.Status, 0);
    f = Fields(r.Out);
    EXPECT_EQ(f["UsedTDAversion"], "2");
    EXPECT_EQ(f.count("nNBHFcetAll"), 0u); // statistics belong to ZB3 files
}

TEST(CliHeader, BadInputFailsWithStatusOne) {
    test::TTempDir d;
    test::WriteBytes(d.File("short.ZB1"), std::vector<uint8_t>(100, 36));
    test::WriteBytes(d.File("x.txt"), std::vector<uint8_t>(400, 0));
    // A missing file, one of 100 bytes, and a 400-byte file of zeros with a .txt name. Each must
    // give status 1, print nothing on standard output, and name the file on standard error.
    for (const std::string& file : {d.File("missing.ZB1"), d.File("short.ZB1"), d.File("x.txt")}) {
        const test::TCliRun r = test::RunZeboCli("header " + file);
        EXPECT_EQ(r.Status, 1) << file;
        EXPECT_TRUE(r.Out.empty()) << file;
        EXPECT_NE(r.Err.find(file), std::string::npos) << r.Err; // the failed input is named
    }
    // A failing `header` run must not write to its input, so the bytes are compared before and
    // after one more run.
    const std::vector<uint8_t> before = test::ReadBytes(d.File("short.ZB1"));
    test::RunZeboCli("header " + d.File("short.ZB1"));
    EXPECT_EQ(test::ReadBytes(d.File("short.ZB1")), before);
}

} // namespace
} // namespace zebo
