/*
 * Runs `zebo-cli encounters` on pairs of ZB3 and ZB1 fixture files and checks what it writes and
 * how it fails. Make builds a 30-minute pair with train clicks in minutes 0 and 20 and returns the
 * quoted ZB3 path, ready to paste into a command line. The tests check that each output table
 * loads in pandas with the expected rows and columns. They also check that the silent gap decides
 * whether the two click minutes make one encounter or two, and that refusals exit 1 and usage
 * errors exit 2 without replacing a table that is already there. The pandas checks need
 * /usr/bin/python3 with pandas installed.
 */
#include "core/encounters/encounter_export.h"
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

class CliEncounters : public ::testing::Test {
protected:
    // A ZB3 file with train clicks in minutes 0 and 20 (two encounters at the default silent
    // gap) and its ZB1 file with the same clicks, unless `withZB1` is false.
    std::string Make(const std::string& base, bool withZB1 = true) {
        // Both files start at the same first minute and get a minute record on every pass, so
        // their minutes stay aligned.
        test::TFixtureFile zb3(ftZB3), zb1(ftZB1);
        zb3.FirstMinute(test::kExportFirst);
        zb1.FirstMinute(test::kExportFirst);
        for (int m = 0; m < 30; ++m) {
            zb3.Minute();
            zb1.Minute();
            // Only minutes 0 and 20 get clicks: two ZB3 clicks of train 7 at ticks 1000 and 1400,
            // and one ZB1 click at tick 1000.
            if (m != 0 && m != 20) continue;
            zb3.Click(test::TrainClick(1000, 7)).Click(test::TrainClick(1400, 7));
            TZB1Click c;
            c.Time = 1000;
            c.Ncyc = 10;
            c.avF = 130;
            c.EndFreq = 125;
            c.MaxPk = 100;
            zb1.Click(c);
        }
        zb3.End().Write(d.File(base + ".ZB3"));
        // Both files share the base name, which is how the tool pairs them; "lonely" below has no
        // ZB1 file.
        if (withZB1) zb1.End().Write(d.File(base + ".ZB1"));
        return ShellQuoted(d.File(base + ".ZB3"));
    }
    TTempDir d;
};

// Every table loads in pandas as it is: one header line, the same number of fields on every
// line (empty fields included).
TEST_F(CliEncounters, EveryTableLoadsInPandas) {
    const std::string a = Make("a");
    const std::string script = d.File("check.py");
    {
        std::ofstream py(script);
        // The script prints the row count, the column count and the sorted set of field counts
        // over all lines; "2 n [n]" means two encounters and every line, header included, with n
        // fields.
        py << "import sys\n"
              "import pandas as pd\n"
              "t = pd.read_csv(sys.argv[1], sep='\\t')\n"
              "widths = {len(l.rstrip('\\n').split('\\t')) for l in open(sys.argv[1])}\n"
              "print(len(t), len(t.columns), sorted(widths))\n";
    }
    struct TCase {
        std::string options, table;
        int columns;
    };
    // Order matters: the first case writes the joined table, so the second needs --force to
    // replace it. The last case writes to standard output, which the shell redirects into a file.
    const TCase cases[] = {
        {"", d.File(kJoinedEncounterFile), 51},
        {"--force --table joined", d.File(kJoinedEncounterFile), 51},
        {"--table T", d.File("ZB3Export.dat"), 27},
        {"--table A --out " + ShellQuoted(d.File("a.txt")), d.File("a.txt"), 24},
        {"--out - > " + ShellQuoted(d.File("stdout.txt")), d.File("stdout.txt"), 51},
    };
    for (const TCase& c : cases) {
        const TCliRun r = RunZeboCli("encounters " + a + " " + c.options);
        ASSERT_EQ(r.Status, 0) << c.options << ": " << r.Err;
        // A finished export leaves no ".part" file beside its table.
        EXPECT_FALSE(FileExists(c.table + ".part"));
        const TCliRun py =
            RunShell("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(c.table));
        ASSERT_EQ(py.Status, 0) << "pandas could not load " << c.table << ": " << py.Err;
        const std::string n = std::to_string(c.columns);
        EXPECT_EQ(py.Out, "2 " + n + " [" + n + "]\n") << c.options;
    }
}

TEST_F(CliEncounters, TheSilentGapDecidesTheEncounters) {
    const std::string a = Make("a");
    struct TCase {
        std::string gap;
        size_t lines;
    };
    // The click minutes are 0 and 20: with a gap of 18, as with the default, the output is a
    // header plus two encounters, while 19 joins the clicks into one encounter.
    for (const TCase& c :
         {TCase{"", 3}, TCase{"--silent-gap 18", 3}, TCase{"--silent-gap 19", 2}}) {
        const TCliRun r = RunZeboCli("encounters " + a + " --out - " + c.gap);
        ASSERT_EQ(r.Status, 0) << c.gap << ": " << r.Err;
        EXPECT_EQ(static_cast<size_t>(std::count(r.Out.begin(), r.Out.end(), '\n')), c.lines)
            << c.gap;
        // rfind from position 0 can only match at the start, so the output must begin with this
        // header.
        EXPECT_EQ(r.Out.rfind("File\tEncN\tStart\t", 0), 0U) << r.Out;
    }
}

TEST_F(CliEncounters, FailuresExitNonZeroAndKeepFiles) {
    const std::string a = Make("a");
    const std::string lonely = Make("lonely", false);
    const std::string existing = d.File(kJoinedEncounterFile);
    ASSERT_TRUE(WriteWholeFile(existing, "mine\n").Ok());
    struct TCase {
        std::string args;
        int status;
        std::string err;
    };
    // The existing joined table blocks the default output. lonely.ZB3 is refused for its missing
    // ZB1 file, while a.ZB3, given after it, is still written to x.txt; the status is 1 all the
    // same.
    const TCase cases[] = {
        {a, 1, "exists; not replaced"},
        {lonely + " " + a + " --out " + ShellQuoted(d.File("x.txt")), 1,
         "lonely.ZB3: not exported: no ZB1 file"},
        {lonely + " --out -", 1, "no ZB1 file of the same name"},
        {a + " --table B", 2, "--table needs T, A or joined"},
        {a + " --silent-gap x", 2, "--silent-gap needs a whole number"},
        {a + " --bogus", 2, "unknown option --bogus"},
        {"--table T", 2, "no FILE given"},
    };
    for (const TCase& c : cases) {
        const TCliRun r = RunZeboCli("encounters " + c.args);
        EXPECT_EQ(r.Status, c.status) << c.args << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << c.args << ": " << r.Err;
    }
    // No case in the loop may touch the table that was already there.
    EXPECT_EQ(FileLines(existing), Lines{"mine"});
    // A file named without a folder: the table goes beside it.
    ASSERT_TRUE(DeleteFile(existing).Ok());
    // The bare name is given with d.Path() as the second argument; the three lines expected are
    // the header and two encounters, and the output must name the table's full path.
    const TCliRun r = RunZeboCli("encounters a.ZB3", d.Path());
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(FileLines(existing).size(), 3U);
    EXPECT_NE(r.Out.find(existing), std::string::npos) << r.Out;
    // The pair that was complete was exported in spite of the missing ZB1 file.
    EXPECT_EQ(FileLines(d.File("x.txt")).size(), 3U);
}

} // namespace
} // namespace zebo
