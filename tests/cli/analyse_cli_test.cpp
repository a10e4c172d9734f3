/*
 * Runs the zebo-cli diel, correlate and analyse commands on two-day ZB3 fixtures built in a
 * temporary folder, and checks their tab-separated output. Make writes each fixture and returns
 * its path quoted for the shell. Pandas passes any output through python3 and pandas, so a test
 * can check the row count, the column count and that every line has the same number of fields.
 * Because the fixture's clicks are fixed, totals and per-hour counts can be compared exactly.
 * Failing runs are checked for their exit status, the reason on standard error and an empty
 * standard output.
 */
#include "core/export/export_test_support.h"

#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zebo {
namespace {

using test::RunShell;
using test::RunZeboCli;
using test::ShellQuoted;
using test::TCliRun;
using test::TTempDir;

// A whole number of days times 1440 minutes, so the fixtures start on a day boundary and their
// minute 0 is hour 0 of the diel tables.
constexpr int64_t kMidnight = 41'667LL * 1440; // 2014-01-28 00:00

class CliAnalyse : public ::testing::Test {
protected:
    // Two days from 2014-01-28 00:00, every minute ON; at minute 5 of each hour two clicks of
    // a Hi NBHF train, and at 13:05 ten more.
    std::string Make(const std::string& name, int64_t first = kMidnight) {
        test::TFixtureFile f(ftZB3);
        f.FirstMinute(first);
        for (int m = 0; m < 2 * 1440; ++m) {
            TMinuteRec rec;
            rec.AngleN = 64;
            rec.DegC = 125;
            f.Minute(rec);
            if (m % 60 != 5) continue;
            // The hour of the day comes from the minute within its day. Hour 13 gets 12 clicks and
            // every other hour gets 2, so one day holds 23 x 2 + 12 = 58 clicks.
            const int n = (m % 1440) / 60 == 13 ? 12 : 2;
            for (int k = 0; k < n; ++k)
                f.Click(test::TrainClick(static_cast<uint32_t>(1000 + 20'000 * k), 7));
        }
        // The path is quoted because every test pastes it into a shell command line.
        f.End().Write(d.File(name));
        return ShellQuoted(d.File(name));
    }
    // Loads standard output in pandas: rows, columns, and the set of field counts per line.
    std::string Pandas(const std::string& out) {
        // The output goes to a file so the script reads it exactly as it was printed.
        const std::string table = d.File("table.txt");
        std::ofstream(table) << out;
        const std::string script = d.File("check.py");
        // The set of widths also counts the header line, so a ragged row or a short header shows
        // up as more than one width.
        std::ofstream(script) << "import sys\n"
                                 "import pandas as pd\n"
                                 "t = pd.read_csv(sys.argv[1], sep='\\t')\n"
                                 "widths = {len(l.rstrip('\\n').split('\\t')) for l in "
                                 "open(sys.argv[1])}\n"
                                 "print(len(t), len(t.columns), sorted(widths))\n";
        const TCliRun py =
            RunShell("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(table));
        // A failure is recorded but the test goes on, using whatever the script printed.
        EXPECT_EQ(py.Status, 0) << py.Err;
        return py.Out;
    }
    TTempDir d;
};

TEST_F(CliAnalyse, TablesLoadInPandas) {
    const std::string a = Make("a.ZB3");
    // This file starts half an hour after a, so the two overlap for all but 30 minutes and
    // correlate can pair them.
    const std::string b = Make("b.ZB3", kMidnight + 30);
    struct TCase {
        std::string args, head;
        int rows, columns;
    };
    // The columns value is both the count pandas must find and the width every line must have.
    const TCase cases[] = {
        {"diel " + a + " --from 2014-01-28 --to 2014-01-28", "Hour\tMeanValue\tClicks\n", 24, 3},
        {"diel " + a + " --from 2014-01-28 --to 2014-01-29 --param 4", "Hour\tMeanValue\tClicks\n",
         24, 3},
        // 96 bins of 30 minutes: lags up to 4 x (97 div 5).
        {"correlate " + a + " --bin 30", "Lag\tMinutes\tr\tSignificance\tFirstBelow\n", 76, 5},
        // Offsets -L..L: an odd count, checked below.
        {"correlate " + a + " " + b + " --bin 60", "Lag\tMinutes\tr\tSignificance\n", -1, 4},
    };
    for (const TCase& c : cases) {
        const TCliRun r = RunZeboCli(c.args);
        ASSERT_EQ(r.Status, 0) << c.args << ": " << r.Err;
        // rfind at position 0 checks that the output starts with the header.
        EXPECT_EQ(r.Out.rfind(c.head, 0), 0u) << c.args << ": " << r.Out.substr(0, 200);
        const std::string n = std::to_string(c.columns);
        const std::string loaded = Pandas(r.Out);
        // A row count of -1 marks the two-file correlation, whose length is not fixed here. Only
        // its columns and the symmetry of its lags are checked for it.
        if (c.rows >= 0) {
            EXPECT_EQ(loaded, std::to_string(c.rows) + " " + n + " [" + n + "]\n") << c.args;
            continue;
        }
        // Drops the row count before the first space and keeps the column count and the widths.
        EXPECT_EQ(loaded.substr(loaded.find(' ')), " " + n + " [" + n + "]\n") << c.args;
        // The offsets run from -L to L.
        const std::string firstRow = r.Out.substr(r.Out.find('\n') + 1);
        // Searching back from size - 2 skips the final newline, so this finds the start of the
        // last row.
        const std::string lastRow = r.Out.substr(r.Out.rfind('\n', r.Out.size() - 2) + 1);
        EXPECT_EQ(firstRow.substr(0, firstRow.find('\t')),
                  "-" + lastRow.substr(0, lastRow.find('\t')));
        // A row whose lag and minutes are both 0 must exist, so the zero offset lies between -L
        // and L.
        EXPECT_NE(r.Out.find("\n0\t0\t"), std::string::npos);
    }
    // Analyse: every figure in two columns.
    const TCliRun r = RunZeboCli("analyse " + a);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("\nClicks\t116\n"), std::string::npos) << r.Out; // 2 x (23 x 2 + 12)
    EXPECT_NE(r.Out.find("\nMinutes analysed\t2880\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\nQ Hi\t116\n"), std::string::npos) << r.Out;
    const std::string loaded = Pandas(r.Out);
    // Pandas takes the first figure line as the header, so only the two columns and the two-field
    // width of every line are compared.
    EXPECT_EQ(loaded.substr(loaded.find(' ')), " 2 [2]\n") << loaded;
}

TEST_F(CliAnalyse, DielValuesAndRangesFollowTheOptions) {
    const std::string a = Make("a.ZB3");
    // One day: 2 clicks an hour, 12 at 13:00; "N of clicks" gives counts.
    TCliRun r = RunZeboCli("diel " + a + " --from 2014-01-28 --to 2014-01-28 --param 4");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Under --param 4 both the value column and the clicks column show the count: 12 for hour 13
    // and 2 for hour 0.
    EXPECT_NE(r.Out.find("\n13\t12\t12\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\n0\t2\t2\n"), std::string::npos) << r.Out;
    // kHz means are the clicks' 130 kHz.
    r = RunZeboCli("diel " + a + " --from 2014-01-28 --to 2014-01-28");
    EXPECT_NE(r.Out.find("\n13\t130\t12\n"), std::string::npos) << r.Out;
    // A selection of the first hour: its two clicks.
    r = RunZeboCli("analyse " + a + " --from '2014-01-28 00:00' --to '2014-01-28 00:59'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("\nClicks\t2\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\nMinutes analysed\t60\n"), std::string::npos) << r.Out;
}

TEST_F(CliAnalyse, FailuresExitNonZeroWithAReason) {
    const std::string a = Make("a.ZB3");
    // This file starts four days after a, whose two days end long before, so a correlation of the
    // two has no common time.
    const std::string late = Make("late.ZB3", kMidnight + 4 * 1440);
    struct TCase {
        std::string args;
        int status;
        std::string err;
    };
    // Status 2 marks bad or missing arguments, and status 1 a file or selection that cannot be
    // analysed. The 10-20 kHz band leaves none of the 130 kHz clicks. 2880 minutes in 600-minute
    // bins give only 4 full bins.
    const TCase cases[] = {
        {"analyse", 2, "give exactly one FILE"},
        {"analyse " + a + " --from '2014-01-28 00:00'", 2, "--from and --to go together"},
        {"analyse " + a + " --bogus", 2, "unknown option --bogus"},
        {"analyse " + ShellQuoted(d.File("gone.ZB3")), 1, "gone.ZB3"},
        {"analyse " + a + " --from '2015-01-01 00:00' --to '2015-01-02 00:00'", 1,
         "holds no minute"},
        {"diel " + a, 2, "--from DAY and --to DAY are needed"},
        {"diel " + a + " --from 2014-01-28 --to 2014-01-28 --param 9", 2, "--param: 0 to 7"},
        {"diel " + a + " --from 2014-01-28 --to 2014-01-28 --train-khz 10-20", 1,
         "Too few values to display"},
        {"correlate " + a + " --bin 0", 2, "--bin: 1 to 100000"},
        {"correlate " + a + " --bin 600", 1, "Too few samples at this bin size"},
        {"correlate " + a + " " + late, 1, "must overlap in time"},
    };
    for (const TCase& c : cases) {
        const TCliRun r = RunZeboCli(c.args);
        EXPECT_EQ(r.Status, c.status) << c.args << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << c.args << ": " << r.Err;
        EXPECT_EQ(r.Out, "") << c.args; // a failure writes no table
    }
}

} // namespace
} // namespace zebo
