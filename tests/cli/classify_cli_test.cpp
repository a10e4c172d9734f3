// The encounter classifiers from the command line: at the end of `zebo-cli process`, and on
// their own with `zebo-cli classify`, on a simulated deployment.

#include "core/datafiles/click.h"
#include "core/shell/file_system.h"

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace zebo {
namespace {

// Like getline, this drops a trailing empty field, so a line ending in sep gives one part fewer.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string p; std::getline(in, p, sep);) parts.push_back(p);
    return parts;
}

// Reads at most 12 bytes from offset 448, stopping at the first zero byte.
std::string HeaderName(const std::vector<uint8_t>& z) {
    std::string name;
    for (size_t i = 448; i < 460 && z[i] != 0; ++i) name += static_cast<char>(z[i]);
    return name;
}

// Encounter codes of the click records, counted.
std::map<int, int> CodeCounts(const std::vector<uint8_t>& z) {
    // Walks 40-byte records from offset 720 until the data ends or a record's last byte is 255.
    // For records whose last byte is below 128, it counts the byte before that last byte.
    std::map<int, int> counts;
    for (size_t p = 720; p + 40 <= z.size() && z[p + 39] != 255; p += 40)
        if (z[p + 39] < 128) ++counts[z[p + 38]];
    return counts;
}

class CliClassify : public ::testing::Test {
protected:
    // Eight simulated hours with porpoise and dolphin encounters and a sonar, uploaded.
    void SetUp() override {
        // This call is not recursive; it relies on the temporary folder already existing.
        std::filesystem::create_directory(folder);
        const std::string start = "'2024-06-01 12:00'";
        // The fixed seed gives the same eight hours of encounters on every run.
        ASSERT_EQ(test::RunZeboCli("simulate " + test::ShellQuoted(d.File("card")) +
                                   " --minutes 480 --seed 14 --start " + start)
                      .Status,
                  0);
        // --yes answers upload's question, so the run never waits for input.
        ASSERT_EQ(test::RunZeboCli("upload " + test::ShellQuoted(d.File("card/DATA0.DEK")) +
                                   " --start " + start + " --zebo 1234 --out " +
                                   test::ShellQuoted(zb1) + " --yes")
                      .Status,
                  0);
    }

    test::TTempDir d;
    // Declared after d, so d is built first and File can be called here. The space in the name is
    // why every path is quoted.
    std::string folder = d.File("Zebo data");
    std::string zb1 = folder + "/dep.ZB1";
    std::string zb3 = folder + "/dep.ZB3";
};

TEST_F(CliClassify, ProcessEndsWithZazadaAndClassifyRunsVov1) {
    const test::TCliRun process = test::RunZeboCli("process " + test::ShellQuoted(zb1));
    ASSERT_EQ(process.Status, 0) << process.Err;
    const std::vector<uint8_t> z = test::ReadBytes(zb3);
    // Process classifies as its last step and leaves the ZAZADA classifier's name in the header.
    EXPECT_EQ(HeaderName(z), "ZAZADA");
    // Porpoise and dolphin encounters are both in these hours; only the classifier's codes
    // occur.
    const std::map<int, int> zazada = CodeCounts(z);
    for (const auto& [code, n] : zazada)
        EXPECT_TRUE(code == 0 || code == 1 || code == 2 || code == 4 || code == 5 || code == 30 ||
                    code == 31)
            << code;
    EXPECT_GT(zazada.count(4) + zazada.count(5), 0u) << "no NBHF encounter";
    // The hidden working copy used while classifying must be gone once process ends.
    EXPECT_FALSE(FileExists(folder + "/.dep.classifying.ZB3"));

    const test::TCliRun vov1 =
        test::RunZeboCli("classify " + test::ShellQuoted(zb3) + " --classifier Vov1 > " +
                         test::ShellQuoted(d.File("vov1.tsv")));
    ASSERT_EQ(vov1.Status, 0) << vov1.Err;
    const std::vector<uint8_t> v = test::ReadBytes(zb3);
    EXPECT_EQ(HeaderName(v), "Vov1");
    // After the Vov1 run, the byte at 440 holds 142 and every nonzero code is 142.
    EXPECT_EQ(v[440], 142);
    for (const auto& [code, n] : CodeCounts(v)) EXPECT_TRUE(code == 0 || code == 142) << code;

    // The table: the Results header and one line for the file, loadable as it is.
    std::ifstream in(d.File("vov1.tsv"));
    std::string header, line, more;
    std::getline(in, header);
    std::getline(in, line);
    // Nothing follows the file's row: the table has exactly two lines.
    EXPECT_FALSE(std::getline(in, more));
    EXPECT_EQ(header, "File\tN of encounters\tN raw DPM\tN DPM accepted\t% raw DPM "
                      "accepted\tEncounter classifier:  Vov1");
    const std::vector<std::string> f = Split(line, '\t');
    // Split yields five fields while the header names six columns; pandas below still reads one
    // row of six columns.
    ASSERT_EQ(f.size(), 5u) << line;
    EXPECT_EQ(f[0], "dep.ZB3");
    EXPECT_GT(std::stoi(f[1]), 0);
    // Accepted DPM can be no more than the raw DPM.
    EXPECT_LE(std::stoi(f[3]), std::stoi(f[2]));
    // Loads the table with pandas as written: one row, six columns, with the file name first.
    const test::TCliRun py = test::RunShell(
        "/usr/bin/python3 -c \"import sys, pandas as pd; t = pd.read_csv(sys.argv[1], "
        "sep='\\t'); print(len(t), len(t.columns), t.iloc[0, 0])\" " +
        test::ShellQuoted(d.File("vov1.tsv")));
    ASSERT_EQ(py.Status, 0) << py.Err;
    EXPECT_EQ(py.Out, "1 6 dep.ZB3\n");
}

TEST_F(CliClassify, TheEightCycleLimitMovesTheFileAndFailuresExitOne) {
    // --Impose8cycLimit makes process rename the ZB3 with " 8cyc" before the extension, with Vov1
    // as the classifier named in its header.
    const test::TCliRun process =
        test::RunZeboCli("process " + test::ShellQuoted(zb1) + " --Impose8cycLimit");
    ASSERT_EQ(process.Status, 0) << process.Err;
    const std::string moved = folder + "/dep 8cyc.ZB3";
    EXPECT_FALSE(FileExists(zb3));
    ASSERT_TRUE(FileExists(moved));
    EXPECT_EQ(HeaderName(test::ReadBytes(moved)), "Vov1");
    // Standard output begins with the new name.
    EXPECT_EQ(process.Out.substr(0, 13), "dep 8cyc.ZB3\t");

    // A ZB3 file without its ZB1 file, and a missing file: reported, exit 1, nothing changed.
    const std::string lone = d.File("lone.ZB3");
    // The copy lies outside the folder, so no ZB1 sits beside it.
    std::filesystem::copy_file(moved, lone);
    const std::vector<uint8_t> before = test::ReadBytes(lone);
    const test::TCliRun r = test::RunZeboCli("classify " + test::ShellQuoted(lone));
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("lone.ZB3:   file  *.ZB1 not found"), std::string::npos) << r.Err;
    EXPECT_EQ(test::ReadBytes(lone), before);

    // An unknown classifier name is a usage error, status 2.
    EXPECT_EQ(test::RunZeboCli("classify " + test::ShellQuoted(lone) + " --classifier X").Status,
              2);
}

// A long ZB3/ZB1 pair: every half hour a porpoise encounter of four minutes.
void WriteLongPair(const std::string& zb3Path, int minutes) {
    // Both files are written in step, minute for minute and click for click, so each ZB3 click has
    // a ZB1 twin at the same time.
    test::TFixtureFile zb3(ftZB3), zb1(ftZB1);
    zb3.FirstMinute(60'000'000);
    zb1.FirstMinute(60'000'000);
    int train = 4;
    for (int m = 0; m < minutes; ++m) {
        TMinuteRec rec;
        rec.AngleN = 64;
        zb3.Minute(rec);
        zb1.Minute();
        // Only the first four minutes of each half hour get clicks.
        if (m % 30 >= 4) continue;
        for (uint32_t t = 0; t < 2; ++t) {
            // Train numbers run from 5 to 127 and then wrap back to 5. The first train is 5
            // because train starts at 4 and is raised before use.
            train = train >= 127 ? 5 : train + 1;
            for (uint32_t i = 0; i < 20; ++i) {
                TZB3Click c;
                // Each minute holds two trains 3,000,000 apart, each of 20 clicks spaced 2,000
                // apart from 100,000.
                c.Time = 100'000 + t * 3'000'000 + i * 2'000;
                c.Ncyc = 8;
                c.avF = 130;
                c.EndFreq = 128;
                c.MaxPk = 15;
                c.NinTrain = 20;
                c.tallModeF = 130;
                c.avPRF = 100;
                c.BandN = 1;
                c.Qn = 3;
                c.SpClass = zebo::spNBHF;
                c.TrainNumber = static_cast<uint8_t>(train);
                zb3.Click(c);
                TZB1Click r;
                r.Time = c.Time;
                r.Ncyc = 8;
                r.avF = 130;
                r.EndFreq = 128;
                r.MaxPk = 15;
                zb1.Click(r);
            }
        }
    }
    zb3.End().Write(zb3Path);
    // The ZB1 gets the ZB3's path with its extension changed, which is where classify looks for
    // it.
    zb1.End().Write(ChangeFileExt(zb3Path, ".ZB1"));
}

// A run killed at any moment leaves the file as it was or wholly classified, and the next run
// finishes the job.
TEST(CliClassifyKilled, AKillLeavesTheOldFileOrTheNewOne) {
    test::TTempDir d;
    const std::string zb3 = d.File("long.ZB3");
    // 10,000 minutes make a run long enough for the kill delays below to land during it.
    WriteLongPair(zb3, 10'000);
    const std::vector<uint8_t> before = test::ReadBytes(zb3);
    const std::string saved = d.File("saved.bin");
    test::WriteBytes(saved, before);
    // An uninterrupted run gives the classified bytes each later run is compared with.
    ASSERT_EQ(test::RunZeboCli("classify " + test::ShellQuoted(zb3)).Status, 0);
    const std::vector<uint8_t> after = test::ReadBytes(zb3);
    ASSERT_NE(after, before);
    int oldSeen = 0, newSeen = 0;
    for (const char* delay : {"0.02", "0.1", "0.25"}) {
        // Each round starts again from the unclassified file.
        test::WriteBytes(zb3, before);
        // timeout sends SIGKILL after the delay, so the process gets no chance to tidy up.
        test::RunShell(std::string("timeout -s KILL ") + delay + " " + ZEBO_CLI_PATH +
                       " classify " + test::ShellQuoted(zb3) + " >/dev/null 2>&1");
        const std::vector<uint8_t> now = test::ReadBytes(zb3);
        // Only the old file or the new one may be found, never a mix of the two.
        EXPECT_TRUE(now == before || now == after) << delay;
        oldSeen += now == before;
        newSeen += now == after;
        // The next run must finish the job and leave no hidden working file.
        ASSERT_EQ(test::RunZeboCli("classify " + test::ShellQuoted(zb3)).Status, 0);
        EXPECT_EQ(test::ReadBytes(zb3), after) << delay;
        EXPECT_FALSE(FileExists(d.File(".long.classifying.ZB3"))) << delay;
    }
    // How many kills fell before or after the end is recorded, not asserted, because it depends on
    // timing.
    RecordProperty("KilledBeforeTheEnd", oldSeen);
    RecordProperty("KilledAfterTheEnd", newSeen);
}

} // namespace
} // namespace zebo
