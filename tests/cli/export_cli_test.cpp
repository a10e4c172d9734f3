/*
 * Runs `zebo-cli export` on files built by ExportFixture, whose data starts at 16:30 on 27/1/2014,
 * and checks the per-period tables it writes. One test batches several files into one table and
 * checks the names given when an output already exists. Others cover refusals (exit 1) and usage
 * errors (exit 2), output to standard output with a time selection and block headings, and whether
 * every data type's table loads in pandas with numeric columns. The last checks that settings
 * saved to a .zbe file give the same export as the options they came from. The pandas checks need
 * /usr/bin/python3 with pandas.
 */
#include "core/export/export_test_support.h"

#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"

#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zebo {
namespace {

using test::ExportFixture;
using test::FileLines;
using test::RunZeboCli;
using test::ShellQuoted;
using test::TCliRun;
using test::TTempDir;
using Lines = std::vector<std::string>;

using test::RunShell;

class CliExport : public ::testing::Test {
protected:
    // Writes the export fixture as `name` in the temporary folder, as a ZB3 file unless `type`
    // says otherwise, and returns its quoted path for the command line.
    std::string Make(const std::string& name, TFileType type = ftZB3) {
        ExportFixture(type).Write(d.File(name));
        return ShellQuoted(d.File(name));
    }
    TTempDir d;
};

TEST_F(CliExport, BatchOfThreeFilesIntoOneTidyTable) {
    const std::string files = Make("a.ZB3") + " " + Make("b.ZB3") + " " + Make("c.ZB3");
    const TCliRun r = RunZeboCli("export " + files + " --type DPM --period hour");
    EXPECT_EQ(r.Status, 0) << r.Err;
    // A batch goes to one table named after the first file, here "a NB DPM.txt".
    const Lines out = FileLines(d.File("a NB DPM.txt"));
    ASSERT_EQ(out.size(), 10U); // one column header, three hours of each file
    EXPECT_EQ(out[0], "File\tChunkEnd\tDPM\tNall\tMinsOn");
    EXPECT_EQ(out[1].rfind("a.ZB3\t", 0), 0U);
    EXPECT_EQ(out[4].rfind("b.ZB3\t", 0), 0U);
    EXPECT_EQ(out[9].rfind("c.ZB3\t", 0), 0U);
    // The last nine characters, "\t1\t400\t40", are the DPM, Nall and MinsOn of c.ZB3's third
    // hour.
    EXPECT_EQ(out[9].substr(out[9].size() - 9), "\t1\t400\t40");
    EXPECT_NE(r.Out.find("exported to\t" + d.File("a NB DPM.txt")), std::string::npos) << r.Out;

    // Again: the output exists, so the next is numbered; --force replaces it.
    EXPECT_EQ(RunZeboCli("export " + files + " --type DPM --period hour").Status, 0);
    // The numbered name has two spaces before "NB", and its content equals the first run's.
    EXPECT_EQ(FileLines(d.File("a file2  NB DPM.txt")), out);
    EXPECT_EQ(RunZeboCli("export " + files + " --type DPM --period hour --force").Status, 0);
    // With --force no third numbered table appears, and the unnumbered one is rewritten with the
    // same lines.
    EXPECT_FALSE(FileExists(d.File("a file3  NB DPM.txt")));
    EXPECT_EQ(FileLines(d.File("a NB DPM.txt")), out);

    // One output per file, each with its column header.
    EXPECT_EQ(RunZeboCli("export " + files + " --type clicks --period day --separate-files").Status,
              0);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(FileLines(d.File(std::string(name) + " NB ClickCounts.txt")).size(), 2U) << name;
}

TEST_F(CliExport, FileNotExportedExitsOneAndSaysWhy) {
    // b.ZB1 is a ZB1 fixture, which export refuses because it is not ZB3.
    const std::string files = Make("a.ZB3") + " " + Make("b.ZB1", ftZB1);
    const TCliRun r = RunZeboCli("export " + files + " --type DPM --period hour");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("b.ZB1: not exported: not a ZB3 file"), std::string::npos) << r.Err;
    // a.ZB3 is still exported, its header plus three hours, even though the run as a whole exits
    // 1.
    EXPECT_EQ(FileLines(d.File("a NB DPM.txt")).size(), 4U);
    EXPECT_EQ(r.Out.find("b.ZB1\texported"), std::string::npos) << r.Out;

    const TCliRun missing = RunZeboCli("export " + ShellQuoted(d.File("none.ZB3")) + " --type DPM");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("file not found"), std::string::npos) << missing.Err;

    // An unknown option value is a usage error, exit 2, unlike a file that cannot be exported.
    const TCliRun usage = RunZeboCli("export " + files + " --type DPX");
    EXPECT_EQ(usage.Status, 2);
    EXPECT_NE(usage.Err.find("unknown value for --type: DPX"), std::string::npos) << usage.Err;
}

TEST_F(CliExport, StandardOutputSelectionAndBlocks) {
    const std::string a = Make("a.ZB3");
    // Minutes 10 to 70 of the file, which starts at 16:30 on 27/1/2014.
    ASSERT_EQ(MinuteDateText(test::kExportFirst), "27/1/2014 16:30");
    // --time none drops the ChunkEnd column and --out - writes to standard output, so no table
    // file may appear.
    const TCliRun r = RunZeboCli("export " + a +
                                 " --type DPM --period hour --time none --out - --selection "
                                 "'2014-01-27 16:40' '2014-01-27 17:40'");
    EXPECT_EQ(r.Status, 0) << r.Err;
    // The first hour holds the selection's minutes from 16:40 on, MinsOn 20; the second has MinsOn
    // 41.
    EXPECT_EQ(r.Out, "File\tDPM\tNall\tMinsOn\na.ZB3\t1\t200\t20\na.ZB3\t1\t410\t41\n");
    EXPECT_FALSE(FileExists(d.File("a NB DPM.txt")));

    const TCliRun blocks =
        RunZeboCli("export " + a + " --type DPM --period hour --out - --blocks --julian");
    EXPECT_EQ(blocks.Status, 0) << blocks.Err;
    // The fixture starts at 16:30, so its first hourly period has 30 minutes; its last has 40.
    EXPECT_NE(
        blocks.Out.find("\nMins in first time period =\t30\nMins in last time period =\t40\n"),
        std::string::npos)
        << blocks.Out;
    EXPECT_NE(blocks.Out.find("DPM Train Detection-positive minutes per 60mins."),
              std::string::npos);
}

// Every data type's table loads in pandas as it is: the rows and columns expected, and every
// column but the file, the date and the note numeric.
TEST_F(CliExport, EveryTypeLoadsInPandas) {
    // A file whose last 40 minutes are off: detenv says "0m ON" in a column of its own there.
    Make("a.ZB3");
    {
        // A second fixture whose logger switches off for its last 40 minutes, so that detenv has
        // an hour reporting "0m ON".
        test::TFixtureFile off(ftZB3);
        off.FirstMinute(test::kExportFirst);
        // The logger is ON while its angle byte is 0 to 128.
        TLoggerSettings set = off.Header().Settings(SettingsLayout(123));
        set.SwitchNmin = 0;
        set.SwitchNmax = 128;
        // `set` is a local object, so the changed range only reaches the file once it is encoded
        // back into the header bytes.
        EncodeLoggerSettings(set, off.Header().Bytes.data());
        for (int m = 0; m < 130; ++m) {
            TMinuteRec rec;
            // Minutes 0 to 89 have angle 64, inside 0 to 128; minutes 90 to 129 have 250, outside
            // that range.
            rec.AngleN = m < 90 ? 64 : 250;
            rec.DegC = 125;
            // The counts stop one minute early so that minute 89's zero count leaves minute 90
            // off; a count in minute 89 would make minute 90 ON.
            rec.NClxInMin = m < 89 ? 10 : 0; // a count makes the next minute ON
            off.Minute(rec);
            // Only minute 3 has clicks, two of train 7.
            if (m == 3) off.Click(test::TrainClick(1000, 7)).Click(test::TrainClick(1400, 7));
        }
        off.End().Write(d.File("off.ZB3"));
    }
    struct TCase {
        std::string type, file;
        int rows, columns;
    };
    // Rows count data lines only, not the header.
    const TCase cases[] = {
        {"DPM", "a", 3, 5},    {"DP10M", "a", 3, 5},    {"DPH", "a", 1, 5},
        {"clicks", "a", 3, 5}, {"duration", "a", 3, 6}, {"ICI", "a", 4, 5},
        {"noise", "a", 3, 7},  {"detenv", "a", 3, 13},  {"detenv", "off", 3, 13},
    };
    const std::string script = d.File("check.py");
    {
        std::ofstream py(script);
        // Besides the counts, the script lists every column other than File, ChunkEnd and Note
        // that pandas did not read as numeric, and the number of NA cells in those columns.
        py << "import sys\n"
              "import pandas as pd\n"
              "t = pd.read_csv(sys.argv[1], sep='\\t')\n"
              "text = {'File', 'ChunkEnd', 'Note'}\n"
              "bad = [c for c in t.columns if c not in text and\n"
              "       not pd.api.types.is_numeric_dtype(t[c])]\n"
              "na = int(t.drop(columns=[c for c in t.columns if c in text]).isna().sum().sum())\n"
              "print(len(t), len(t.columns), ','.join(bad), na)\n";
    }
    for (const TCase& c : cases) {
        const std::string table = d.File(c.type + "-" + c.file + ".txt");
        const TCliRun r =
            RunZeboCli("export " + ShellQuoted(d.File(c.file + ".ZB3")) + " --period hour --type " +
                       c.type + " --out - > " + ShellQuoted(table));
        ASSERT_EQ(r.Status, 0) << c.type << ": " << r.Err;
        const TCliRun py =
            RunShell("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(table));
        ASSERT_EQ(py.Status, 0) << "pandas could not load " << c.type << ": " << py.Err;
        // The off hour leaves three rates empty (NA) in the row that says "0m ON".
        const int na = c.file == "off" ? 3 : 0;
        // The two spaces hold an empty list, meaning no column may fail the numeric check.
        EXPECT_EQ(py.Out, std::to_string(c.rows) + " " + std::to_string(c.columns) + "  " +
                              std::to_string(na) + "\n")
            << c.type << " " << c.file;
    }
    const std::string off = d.File("detenv-off.txt");
    const Lines lines = FileLines(off);
    ASSERT_EQ(lines.size(), 4U);
    // The off file's last row, its final hour, ends with the note "0m ON".
    EXPECT_EQ(lines[3].substr(lines[3].size() - 6), "\t0m ON");
}

// An export definition saved from options gives, loaded with --settings, the export that the
// options give; an option given beside --settings changes what was loaded.
TEST_F(CliExport, SavedSettingsGiveTheSameExport) {
    const std::string a = Make("a.ZB3");
    const std::string zbe = ShellQuoted(d.File("def.zbe"));
    const std::string options = " --type clicks --period 10min --quality Hi,Mod,Lo --omit-blanks";
    // Given no data file, --save-settings only writes the .zbe definition.
    const TCliRun saved = RunZeboCli("export --save-settings " + zbe + options);
    ASSERT_EQ(saved.Status, 0) << saved.Err;
    EXPECT_TRUE(FileExists(d.File("def.zbe")));
    const TCliRun direct = RunZeboCli("export " + a + options + " --out -");
    const TCliRun loaded = RunZeboCli("export " + a + " --settings " + zbe + " --out -");
    ASSERT_EQ(direct.Status, 0) << direct.Err;
    ASSERT_EQ(loaded.Status, 0) << loaded.Err;
    EXPECT_GT(direct.Out.size(), 0U);
    EXPECT_EQ(loaded.Out, direct.Out);
    const TCliRun changed =
        RunZeboCli("export " + a + " --settings " + zbe + " --period hour --out -");
    EXPECT_EQ(changed.Out, RunZeboCli("export " + a + options + " --period hour --out -").Out);
    EXPECT_NE(changed.Out, direct.Out);
    const TCliRun missing =
        RunZeboCli("export " + a + " --settings " + ShellQuoted(d.File("no.zbe")));
    // A settings file that cannot be read is a refusal, exit 1.
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("export settings not read"), std::string::npos) << missing.Err;
}

} // namespace
} // namespace zebo
