/*
 * Runs `zebo-cli export-clicks`, which writes one line per click, on a small ZB3 file and a ZB1
 * file built in SetUp, and checks its tables and failures. The ZB3 file holds three train clicks
 * over two minutes, one of them at the last tick of minute 0. The ZB1 file holds two clicks with
 * no train. The tests check that each option set gives a table pandas loads with the expected
 * rows, columns and largest microsec value, and they check the exact ZB1 lines. They also check
 * that refusals exit 1 and usage errors exit 2 without replacing a table that is already there.
 */
#include "core/export/export_test_support.h"

#include "core/shell/file_system.h"

#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zebo {
namespace {

using test::FileLines;
using test::RunShell;
using test::RunZeboCli;
using test::ShellQuoted;
using test::TCliRun;
using test::TTempDir;
using Lines = std::vector<std::string>;

class CliExportClicks : public ::testing::Test {
protected:
    // A ZB3 file of three accepted train clicks in two minutes, and a ZB1 file of two clicks.
    void SetUp() override {
        test::TFixtureFile t(ftZB3);
        t.FirstMinute(test::kExportFirst);
        // Tick 11 999 999 is one short of 12 000 000, the end of minute 0, and the tables expect
        // microsec 59999995 = 5 × 11 999 999 for it.
        t.Minute({}).Click(test::TrainClick(1000, 7)).Click(test::TrainClick(11'999'999, 7));
        t.Minute({}).Click(test::TrainClick(2000, 9));
        t.End().Write(d.File("t.ZB3"));
        test::TFixtureFile c(ftZB1);
        c.FirstMinute(test::kExportFirst);
        TZB1Click k;
        k.Ncyc = 12;
        k.avF = 128;
        k.MaxPk = 90;
        k.Time = 4000;
        c.Minute({}).Click(k);
        k.Time = 8000;
        // The second ZB1 click differs from the first only in time.
        c.Click(k);
        c.End().Write(d.File("c.ZB1"));
        zb3 = ShellQuoted(d.File("t.ZB3"));
        zb1 = ShellQuoted(d.File("c.ZB1"));
    }
    TTempDir d;
    std::string zb3, zb1;
};

// Every output loads in pandas: one header line, every line with the header's number of fields
// (the empty train fields of the ZB1 clicks count).
TEST_F(CliExportClicks, OutputsLoadInPandas) {
    const std::string script = d.File("check.py");
    {
        std::ofstream py(script);
        // The largest microsec in the table is printed as well, so each case also checks the click
        // times in the units chosen.
        py << "import sys\n"
              "import pandas as pd\n"
              "t = pd.read_csv(sys.argv[1], sep='\\t')\n"
              "widths = {len(l.rstrip('\\n').split('\\t')) for l in open(sys.argv[1])}\n"
              "print(len(t), len(t.columns), sorted(widths), int(t['microsec'].max()))\n";
    }
    const std::string table = d.File("file_export.txt");
    struct TCase {
        std::string options, table;
        int rows, columns;
        std::string maxMicrosec;
    };
    // The second case needs --force because the first wrote file_export.txt. ZB1 clicks add rows
    // with empty train fields, which must still fill every column.
    const TCase cases[] = {
        {zb3, table, 3, 9, "59999995"},
        {zb3 + " " + zb1 + " --time both --name --pa --force", table, 5, 11, "59999995"},
        {zb1 + " " + zb3 + " --time none --out - > " + ShellQuoted(d.File("o.txt")),
         d.File("o.txt"), 5, 8, "59999995"},
        {zb1 + " --time unit --julian --out " + ShellQuoted(d.File("u.txt")), d.File("u.txt"), 2, 7,
         "39910"},
    };
    for (const TCase& c : cases) {
        const TCliRun r = RunZeboCli("export-clicks " + c.options);
        ASSERT_EQ(r.Status, 0) << c.options << ": " << r.Err;
        EXPECT_FALSE(FileExists(c.table + ".partial"));
        const TCliRun py =
            RunShell("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(c.table));
        ASSERT_EQ(py.Status, 0) << "pandas could not load " << c.table << ": " << py.Err;
        const std::string n = std::to_string(c.columns);
        EXPECT_EQ(py.Out, std::to_string(c.rows) + " " + n + " [" + n + "] " + c.maxMicrosec + "\n")
            << c.options;
    }
    // The ZB1 ticks 4000 and 8000 must come out as 19910 and 39910 microseconds; Bandwidth and end
    // kHz are expected as 0, and neither is set on k.
    const TCliRun r = RunZeboCli("export-clicks " + zb1 + " --time none --out -");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "microsec\tcycles\tPmax\tkHz\tBandwidth\tend kHz\n"
                     "19910\t12\t90\t128\t0\t0\n39910\t12\t90\t128\t0\t0\n");
}

TEST_F(CliExportClicks, FailuresExitNonZeroAndKeepFiles) {
    const std::string existing = d.File("file_export.txt");
    ASSERT_TRUE(WriteWholeFile(existing, "mine\n").Ok());
    struct TCase {
        std::string args;
        int status;
        std::string err;
    };
    // file_export.txt, holding "mine", blocks the default table; given as an input, it is refused
    // as not a click file.
    const TCase cases[] = {
        {zb3, 1, "exists; not replaced"},
        {zb3 + " --out " + ShellQuoted(d.File("x.txt")) + " " + ShellQuoted(d.File("gone.ZB3")), 1,
         "gone.ZB3: not exported"},
        {zb3 + " " + ShellQuoted(existing) + " --out -", 1, "not a ZB1, ZB2 or ZB3 file"},
        {zb3 + " --time hours", 2, "--time needs dmy, unit, both or none"},
        {zb3 + " --bogus", 2, "unknown option --bogus"},
        {"--pa", 2, "no FILE given"},
    };
    for (const TCase& c : cases) {
        const TCliRun r = RunZeboCli("export-clicks " + c.args);
        EXPECT_EQ(r.Status, c.status) << c.args << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << c.args << ": " << r.Err;
    }
    EXPECT_EQ(FileLines(existing), Lines{"mine"});
    // The file that was there was exported in spite of the missing one.
    EXPECT_EQ(FileLines(d.File("x.txt")).size(), 4U);
}

} // namespace
} // namespace zebo
