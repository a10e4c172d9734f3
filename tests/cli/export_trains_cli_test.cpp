/*
 * Runs `zebo-cli export-trains`, which writes one line per click train, on a 12-minute ZB3 fixture
 * with two trains: train 7 in minute 0 and train 20 of class spSonarRisk in minute 7. The tests
 * check that outputs load in pandas with the expected columns and exactly one empty SpClass field,
 * and that the default filters leave out the second train. They also check that refusals exit 1
 * and usage errors exit 2 without replacing a table that is already there.
 */
#include "core/export/export_test_support.h"

#include "core/shell/file_system.h"

#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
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

class CliExportTrains : public ::testing::Test {
protected:
    // The export fixture and, in its minute 7, a train of a species class without a name, so
    // that a line has an empty SpClass field.
    std::string Make(const std::string& name) {
        test::TFixtureFile f(ftZB3);
        f.FirstMinute(test::kExportFirst);
        // Every one of the twelve minute records gets angle 64 and a count of 10.
        for (int m = 0; m < 12; ++m) {
            TMinuteRec rec;
            rec.AngleN = 64;
            rec.NClxInMin = 10;
            f.Minute(rec);
            if (m == 0) f.Click(test::TrainClick(1000, 7)).Click(test::TrainClick(1400, 7));
            if (m == 7)
                f.Click(test::TrainClick(500, 20, spSonarRisk))
                    .Click(test::TrainClick(900, 20, spSonarRisk));
        }
        f.End().Write(d.File(name));
        return ShellQuoted(d.File(name));
    }
    TTempDir d;
};

// Every output loads in pandas: one header line, every line with the header's number of fields
// (an empty field counts).
TEST_F(CliExportTrains, OutputsLoadInPandas) {
    const std::string a = Make("a.ZB3");
    const std::string script = d.File("check.py");
    {
        std::ofstream py(script);
        py << "import sys\n"
              "import pandas as pd\n"
              "t = pd.read_csv(sys.argv[1], sep='\\t')\n"
              "widths = {len(l.rstrip('\\n').split('\\t')) for l in open(sys.argv[1])}\n"
              "print(len(t), len(t.columns), sorted(widths), int(t['SpClass'].isna().sum()))\n";
    }
    struct TCase {
        std::string options, table;
        int columns;
    };
    // The default table is "a details.txt", with 19 columns, or 33 with --full; the second case
    // needs --force since the first wrote that table.
    const TCase cases[] = {
        {"", d.File("a details.txt"), 19},
        {"--full --force", d.File("a details.txt"), 33},
        {"--out - > " + ShellQuoted(d.File("stdout.txt")), d.File("stdout.txt"), 19},
        {"--full --out " + ShellQuoted(d.File("full.txt")), d.File("full.txt"), 33},
    };
    for (const TCase& c : cases) {
        // --ignore-filters keeps both trains, so each table has two rows, and the script's last
        // number, the count of empty SpClass cells, is 1.
        const TCliRun r = RunZeboCli("export-trains " + a + " --ignore-filters " + c.options);
        ASSERT_EQ(r.Status, 0) << c.options << ": " << r.Err;
        EXPECT_FALSE(FileExists(c.table + ".partial"));
        const TCliRun py =
            RunShell("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(c.table));
        ASSERT_EQ(py.Status, 0) << "pandas could not load " << c.table << ": " << py.Err;
        const std::string n = std::to_string(c.columns);
        EXPECT_EQ(py.Out, "2 " + n + " [" + n + "] 1\n") << c.options;
    }
    // The default filters refuse the train without a species name.
    const TCliRun r = RunZeboCli("export-trains " + a + " --out -");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Two lines: the header and train 7.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 2);
    EXPECT_EQ(r.Out.rfind("File\tTrnID\tTime\tMin\t", 0), 0U) << r.Out;
}

TEST_F(CliExportTrains, FailuresExitNonZeroAndKeepFiles) {
    const std::string a = Make("a.ZB3");
    const std::string existing = d.File("a details.txt");
    ASSERT_TRUE(WriteWholeFile(existing, "mine\n").Ok());
    struct TCase {
        std::string args;
        int status;
        std::string err;
    };
    // The existing "a details.txt" blocks the default output and, given as an input, is refused
    // for not being .ZB3; "--out" at the end with no file after it is a usage error.
    const TCase cases[] = {
        {a, 1, "exists; not replaced"},
        {a + " --out " + ShellQuoted(d.File("x.txt")) + " " + ShellQuoted(d.File("gone.ZB3")), 1,
         "gone.ZB3: not exported"},
        {a + " " + ShellQuoted(existing) + " --out -", 1, "not a .ZB3 file"},
        {a + " --bogus", 2, "unknown option --bogus"},
        {a + " --out", 2, "--out needs a file"},
        {"--full", 2, "no FILE given"},
    };
    for (const TCase& c : cases) {
        const TCliRun r = RunZeboCli("export-trains " + c.args);
        EXPECT_EQ(r.Status, c.status) << c.args << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << c.args << ": " << r.Err;
    }
    EXPECT_EQ(FileLines(existing), Lines{"mine"});
    // The file that was there was exported in spite of the missing one.
    EXPECT_EQ(FileLines(d.File("x.txt")).size(), 2U);
}

} // namespace
} // namespace zebo
