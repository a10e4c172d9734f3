/*
 * Runs the zebo-cli list, summary and days commands on a temporary folder of fixture files and
 * checks their tab-separated output. The CliList fixture writes three data files, a codes file and
 * a small pandas script for each test. Load runs that script on a written table, so each table is
 * judged by its row count, its column count and the set of field counts over its lines. Other
 * checks read standard output through FileLinesOf and test::Rows, which give rows keyed by column
 * name. Failures are judged by exit status and by a fragment of standard error.
 */
#include "core/export/export_test_support.h"

#include "core/shell/file_system.h"

#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zebo {
namespace {

using test::FileLines;
using test::RunShell;
using test::RunZeboCli;
using test::ShellQuoted;
using test::TCliRun;
using test::TTempDir;

// `minutes` ON minutes of 10 clicks from `first`, an NBHF click of class Hi in the first.
void WriteFile(const std::string& path, TFileType type, int64_t first, int minutes,
               const std::string& notes) {
    test::TFixtureFile f(type);
    f.FirstMinute(first);
    f.Header().SetNotesText(notes);
    f.Header().SetLatitudeText12("52 30 S");
    for (int m = 0; m < minutes; ++m) {
        TMinuteRec rec;
        rec.AngleN = 64;
        rec.NClxInMin = 10;
        f.Minute(rec);
        // The click follows only the first minute record, and ZB1 files get no click at all.
        if (m == 0 && type == ftZB3) f.Click(test::TrainClick(1000, 7));
    }
    f.End().Write(path);
}

// Splits on '\n' and drops the separators. A trailing newline adds no empty last line, so "a\nb\n"
// gives {"a", "b"}. A blank line in the middle gives an empty string, and empty text gives no
// lines.
std::vector<std::string> FileLinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// gtest builds a new fixture object for each test, so each test has its own TTempDir and files
// such as bad.ZB1 do not reach the other tests.
class CliList : public ::testing::Test {
protected:
    // A folder of three files on one day: two ZB3 files (one too short for the noise summary,
    // in a sub-folder) and a ZB1 file, and a codes file.
    void SetUp() override {
        // The sub-folder must exist before c.ZB3 is written into it. The three-row list tables
        // count c.ZB3, so --dir has to search below the top folder.
        std::filesystem::create_directory(d.File("sub"));
        // a.ZB3 runs 121 minutes from minute 60'000'000, while c.ZB3 runs only 30 minutes from
        // 60'000'030; the summary expects the shorter one to be too short.
        WriteFile(d.File("a.ZB3"), ftZB3, 60'000'000, 121, "moored at HP buoy");
        WriteFile(d.File("b.ZB1"), ftZB1, 60'000'000, 60, "no code");
        WriteFile(d.File("sub/c.ZB3"), ftZB3, 60'000'030, 30, "HP again");
        // The codes file lists the single code HP, and a.ZB3's notes contain HP.
        ASSERT_TRUE(WriteWholeFile(d.File("ZEBOcodes.txt"), "1 code\nHP\n").Ok());
        script = d.File("check.py");
        std::ofstream py(script);
        // The script prints the DataFrame's rows and columns and then the sorted set of tab-field
        // counts over every raw line, header included. So "3 11 [11]" means three data rows with
        // every line eleven fields wide, and a ragged line would add a second width.
        py << "import sys\n"
              "import pandas as pd\n"
              "t = pd.read_csv(sys.argv[1], sep='\\t')\n"
              "widths = {len(l.rstrip('\\n').split('\\t')) for l in open(sys.argv[1])}\n"
              "print(len(t), len(t.columns), sorted(widths))\n";
    }
    // The path is quoted so that a temporary path with spaces or shell characters reaches the CLI
    // as one argument.
    std::string Dir() const { return "--dir " + ShellQuoted(d.Path()); }
    // How pandas sees a table: "rows columns [widths]".
    std::string Load(const std::string& table) const {
        const TCliRun py =
            RunShell("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(table));
        // EXPECT is used rather than ASSERT, so the caller still compares whatever the script
        // printed.
        EXPECT_EQ(py.Status, 0) << "pandas could not load " << table << ": " << py.Err;
        return py.Out;
    }
    TTempDir d;
    std::string script;
};

TEST_F(CliList, EveryTableLoadsInPandas) {
    struct TCase {
        std::string args;
        std::string loaded;
    };
    // The row counts follow from the fixture. list shows all three files, summary shows only the
    // two ZB3 files, and days shows the one day they share. The extra options widen list from 11
    // columns to 20, 17 or 25.
    const TCase cases[] = {
        {"list " + Dir(), "3 11 [11]\n"},
        {"list " + Dir() + " --notes --decimal-latlong --codes " +
             ShellQuoted(d.File("ZEBOcodes.txt")),
         "3 20 [20]\n"},
        {"list " + Dir() + " --settings", "3 17 [17]\n"},
        {"list " + Dir() + " --firmware", "3 25 [25]\n"},
        // The too-short file keeps its row, with a Note.
        {"summary " + Dir(), "2 19 [19]\n"},
        {"days " + Dir(), "1 2 [2]\n"},
    };
    // k numbers the output files t0.txt, t1.txt and so on, so that no case writes over an earlier
    // table, which the CLI refuses to do.
    int k = 0;
    for (const TCase& c : cases) {
        const std::string out = d.File("t" + std::to_string(k++) + ".txt");
        const TCliRun r = RunZeboCli(c.args + " --out " + ShellQuoted(out));
        ASSERT_EQ(r.Status, 0) << c.args << ": " << r.Err;
        EXPECT_EQ(Load(out), c.loaded) << c.args;
        // No out.part file may remain after a run that succeeded.
        EXPECT_FALSE(FileExists(out + ".part"));
    }
}

TEST_F(CliList, ColumnsHoldTheListedValues) {
    // The window from 16:30 to 17:40 spans 70 minutes. The expected startMin 60000030 and endMin
    // 60000100 are minutes 30 and 100 after a.ZB3's first minute, so only one row falls inside it.
    TCliRun r =
        RunZeboCli("list " + ShellQuoted(d.File("a.ZB3")) + " --notes --decimal-latlong --codes " +
                   ShellQuoted(d.File("ZEBOcodes.txt")) +
                   " --from '2014-01-27 16:30' --to '2014-01-27 17:40'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    auto rows = test::Rows(FileLinesOf(r.Out));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].at("userCode"), "HP");
    // "52 30 S" becomes 52 + 30/60 = 52.5, negative because it is south, with five decimals.
    EXPECT_EQ(rows[0].at("Lat"), "-52.50000");
    EXPECT_EQ(rows[0].at("startMin"), "60000030");
    EXPECT_EQ(rows[0].at("endMin"), "60000100");

    r = RunZeboCli("summary " + ShellQuoted(d.File("sub/c.ZB3")));
    ASSERT_EQ(r.Status, 0) << r.Err;
    rows = test::Rows(FileLinesOf(r.Out));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].at("Note"), "File duration too short");
    // The too-short file keeps its hour columns as empty fields, which is why every summary line
    // is 19 fields wide.
    EXPECT_EQ(rows[0].at("Whole Hours"), "");
}

TEST_F(CliList, FailuresExitNonZeroAndKeepFiles) {
    // These three bytes do not open as a ZB1 file, so every --dir run in this test meets one file
    // that fails.
    test::WriteBytes(d.File("bad.ZB1"), {1, 2, 3});
    const std::string existing = d.File("mine.txt");
    ASSERT_TRUE(WriteWholeFile(existing, "mine\n").Ok());
    struct TCase {
        std::string args;
        int status;
        std::string err;
    };
    const TCase cases[] = {
        {"list " + Dir(), 1, "bad.ZB1: not listed"},
        {"days " + Dir(), 1, "bad.ZB1: not listed"},
        {"list " + ShellQuoted(d.File("a.ZB3")) + " --out " + ShellQuoted(existing), 1,
         "exists; not replaced"},
        {"summary " + ShellQuoted(d.File("b.ZB1")), 2, "not a .ZB3 file"},
        {"summary " + ShellQuoted(d.File("a.ZB3")) + " --threshold x", 2, "--threshold"},
        {"list " + ShellQuoted(d.File("a.ZB3")) + " --settings --firmware", 2, "exclude"},
        {"list " + ShellQuoted(d.File("a.ZB3")) + " --from '2014-01-27 16:30'", 2, "together"},
        {"days --bogus", 2, "unknown option --bogus"},
        {"list", 2, "no FILE given"},
    };
    for (const TCase& c : cases) {
        const TCliRun r = RunZeboCli(c.args);
        EXPECT_EQ(r.Status, c.status) << c.args << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << c.args << ": " << r.Err;
    }
    // No case, including the refused --out, changed the existing file.
    EXPECT_EQ(FileLines(existing), std::vector<std::string>{"mine"});
    // The files that opened are listed in spite of the one that did not.
    const TCliRun r = RunZeboCli("list " + Dir());
    // Four lines means the header plus the three fixture files. bad.ZB1 is left out, and the run
    // still exits 1.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 4);
}

} // namespace
} // namespace zebo
