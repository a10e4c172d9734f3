/*
 * Tests the `dump` command on ZB1 and ZB3 fixture files. It prints one tab-separated "M" line per
 * minute and one "C" line per click, then a final "E". `--from` and `--to` choose minutes,
 * `--no-filters` shows clicks that are hidden by default, and bad arguments and missing files give
 * the usual exit statuses. `RunDump` adds the command word, and `Click` builds a ZB1 click in
 * which only the time and frequency vary.
 */
#include "core/datafiles/click.h"
#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

test::TCliRun RunDump(const std::string& args) {
    return test::RunZeboCli("dump " + args);
}

// Every field is fixed except the time and the kHz, which is used for both avF and EndFreq.
TZB1Click Click(uint32_t time, uint8_t khz) {
    TZB1Click c;
    c.Time = time;
    c.Ncyc = 10;
    c.BW = 2;
    c.avF = khz;
    c.EndFreq = khz;
    c.MaxPk = 100;
    c.Envelope = 3;
    return c;
}

// Three minutes: a click at 130 kHz (logged at tick 100, read from tick 85) and one at 15 kHz
// in each, and a deleted record in the first.
std::string WriteZB1(const test::TTempDir& d) {
    // Temperatures of 40, 41 and 42 in the three minutes tell the minutes apart in the output.
    test::TFixtureFile f(ftZB1);
    for (uint8_t m = 0; m < 3; ++m) {
        TMinuteRec rec;
        rec.DegC = static_cast<uint8_t>(40 + m);
        rec.AngleN = 20;
        f.Minute(rec).Click(Click(100, 130));
        if (m == 0) {
            // A 10-byte record whose byte 9 is 251. The expected output below has no line for it.
            std::vector<uint8_t> deleted(10);
            deleted[9] = 251;
            f.Raw(deleted);
        }
        f.Click(Click(5000, 15));
    }
    const std::string path = d.File("a.ZB1");
    f.End().Write(path);
    return path;
}

TEST(CliDump, PrintsEveryRecordTheReaderDelivers) {
    test::TTempDir d;
    const std::string path = WriteZB1(d);
    test::TCliRun r = RunDump("'" + path + "'");
    EXPECT_EQ(r.Status, 0) << r.Err;
    // Minute lines carry the minute number, DegC and AngleN. Every click's line repeats its minute
    // number.
    EXPECT_EQ(r.Out, "M\t60000000\t40\t20\n"
                     "C\t60000000\t85\t0\t10\t2\t130\t130\t100\t3\t6.0\n"
                     "C\t60000000\t5000\t0\t10\t2\t15\t15\t100\t3\t5.0\n"
                     "M\t60000001\t41\t20\n"
                     "C\t60000001\t85\t0\t10\t2\t130\t130\t100\t3\t6.0\n"
                     "C\t60000001\t5000\t0\t10\t2\t15\t15\t100\t3\t5.0\n"
                     "M\t60000002\t42\t20\n"
                     "C\t60000002\t85\t0\t10\t2\t130\t130\t100\t3\t6.0\n"
                     "C\t60000002\t5000\t0\t10\t2\t15\t15\t100\t3\t5.0\n"
                     "E\n");

    // Equal `--from` and `--to` select just that one minute.
    r = RunDump("'" + path + "' --from 60000001 --to 60000001");
    EXPECT_EQ(r.Out, "M\t60000001\t41\t20\n"
                     "C\t60000001\t85\t0\t10\t2\t130\t130\t100\t3\t6.0\n"
                     "C\t60000001\t5000\t0\t10\t2\t15\t15\t100\t3\t5.0\n"
                     "E\n");
    // An option may come before the file. The 17 characters compared are exactly the first minute
    // line, newline included.
    r = RunDump("--from 60000002 '" + path + "'");
    EXPECT_EQ(r.Out.substr(0, 17), "M\t60000002\t42\t20\n");
    // A range that starts after the last minute, or ends before the first one, still prints the
    // closing "E".
    EXPECT_EQ(RunDump("'" + path + "' --from 60000003").Out, "E\n"); // after the data
    EXPECT_EQ(RunDump("'" + path + "' --from 59000000 --to 59999999").Out, "E\n");
}

TEST(CliDump, ZB3FieldsAndTheFilters) {
    test::TTempDir d;
    test::TFixtureFile f(ftZB3);
    TMinuteRec m;
    m.DegC = 30;
    m.AngleN = 10;
    m.NofBands = 2;
    m.Noise = 4;
    m.LastClkTimeInMin = 3;
    m.NClxInMin = 250;
    TZB3Click c;
    c.Time = 1234;
    c.Ncyc = 8;
    c.BW = 3;
    c.avF = 130;
    c.EndFreq = 125;
    c.MaxPk = 90;
    c.Envelope = 5;
    c.NinTrain = 20;
    c.tallModeF = 131;
    c.avPRF = 300;
    c.tavSPL = 40;
    c.Qn = 3;
    c.SpClass = spNBHF;
    c.TrnSpN = 7;
    c.EncSpN = 0;
    c.TrainNumber = 6;
    TZB3Click sonar = c;
    sonar.Time = 5678;
    sonar.SpClass = spSonar; // not shown by the start-up filters
    f.Minute(m).Click(c).Click(sonar);
    const std::string path = d.File("b.ZB3");
    f.End().Write(path);

    // Beside DegC and AngleN, a ZB3 minute line adds NofBands, Noise, LastClkTimeInMin and
    // NClxInMin, in that order.
    const std::string minute = "M\t60000000\t30\t10\t2\t4\t3\t250\n";
    // The fourth column is TrainNumber (6). The two click lines differ only in the class column,
    // where spNBHF prints as 0 and spSonar as 3.
    const std::string click =
        "C\t60000000\t1234\t6\t8\t3\t130\t125\t90\t5\t5.4\t20\t131\t300\t3\t0\t7\t0\n";
    const std::string sonarClick =
        "C\t60000000\t5678\t6\t8\t3\t130\t125\t90\t5\t5.4\t20\t131\t300\t3\t3\t7\t0\n";
    // By default the sonar click is left out. `--no-filters` prints both clicks in file order.
    EXPECT_EQ(RunDump("'" + path + "'").Out, minute + click + "E\n");
    EXPECT_EQ(RunDump("'" + path + "' --no-filters").Out, minute + click + sonarClick + "E\n");
}

TEST(CliDump, WrongArgumentsAndUnreadableFiles) {
    test::TTempDir d;
    // No file, a `--from` that is not a number, and two files are all usage errors, giving status
    // 2.
    EXPECT_EQ(RunDump("").Status, 2);
    EXPECT_EQ(RunDump("a.ZB1 --from x").Status, 2);
    EXPECT_EQ(RunDump("a.ZB1 b.ZB1").Status, 2);
    // A missing file gives status 1, an error message on standard error, and no partial output.
    const test::TCliRun missing = RunDump("'" + d.File("none.ZB1") + "'");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("not opened successfully"), std::string::npos) << missing.Err;
    EXPECT_EQ(missing.Out, "");
}

} // namespace
} // namespace zebo
