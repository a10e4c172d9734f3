/*
 * Tests the zebo command line's sightings and landmarks commands on a ZB3 file that the suite
 * makes once by simulating, uploading and processing one hour of data. The fixture builds that
 * file in a shared temporary folder, and SetUp copies it into each test's own folder, so one
 * test's writes never reach another test. The helpers read the file's 40-byte records after the
 * 720-byte header to find minute records and big-endian header fields. The tests write and erase a
 * sightings table and undo both runs, check that refused commands leave files untouched, and load
 * the landmarks table in pandas before checking the count that --mark writes.
 */
#include "core/datafiles/header.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"

#include "core/filetools/landmark_test_support.h"
#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zebo {
namespace {

using test::ReadBytes;
using test::RunShell;
using test::RunZeboCli;
using test::ShellQuoted;
using test::TCliRun;
using test::TTempDir;

// Records start right after this many header bytes.
constexpr size_t kHeader = 720;
// Each record's last byte tells its kind: 254 is a minute record, 255 ends the records, and other
// values are click records.
constexpr size_t kRec = 40;

// Reads four bytes as a big-endian unsigned number, so the bytes 0,0,1,2 give 258. Working in
// int64_t keeps a top byte of 128 or more shifted by 24 from overflowing a signed int. The caller
// must keep at + 3 inside b.
int64_t U32(const std::vector<uint8_t>& b, size_t at) {
    return (int64_t{b[at]} << 24) | (int64_t{b[at + 1]} << 16) | (int64_t{b[at + 2]} << 8) |
           int64_t{b[at + 3]};
}

// File positions of the minute records of a ZB2/ZB3 file, in order.
std::vector<size_t> MinutePositions(const std::vector<uint8_t>& b) {
    std::vector<size_t> pos;
    // The p + kRec bound skips a trailing partial record instead of reading past the end.
    for (size_t p = kHeader; p + kRec <= b.size(); p += kRec) {
        if (b[p + kRec - 1] == 255) break;
        if (b[p + kRec - 1] == 254) pos.push_back(p);
    }
    return pos;
}

// Binary mode keeps "\r\n" exactly as written, so the table's CRLF line ends reach the command
// unchanged.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One simulated hour uploaded and processed into a ZB3 file, made once for the whole suite.
class CliSightings : public ::testing::Test {
protected:
    // The three steps are joined by &&, so a failed step skips the later ones and leaves made_
    // false, and SetUp then fails every test. The start time and the "Zebo data" folder both
    // contain spaces, which is why they are quoted for the shell.
    static void SetUpTestSuite() {
        dir_ = new TTempDir;
        std::filesystem::create_directory(dir_->File("Zebo data"));
        const std::string start = "'2024-06-01 12:00'";
        made_ = RunZeboCli("simulate " + ShellQuoted(dir_->File("card")) +
                           " --minutes 60 --seed 8 --start " + start)
                        .Status == 0 &&
                RunZeboCli("upload " + ShellQuoted(dir_->File("card/DATA0.DEK")) + " --start " +
                           start + " --zebo 1234 --out " +
                           ShellQuoted(dir_->File("Zebo data/dep.ZB1")) + " --yes")
                        .Status == 0 &&
                RunZeboCli("process " + ShellQuoted(dir_->File("Zebo data/dep.ZB1"))).Status == 0;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // ASSERT_TRUE in SetUp stops the test before its body runs when the shared file was not made.
    void SetUp() override {
        ASSERT_TRUE(made_) << "the simulated ZB3 file was not made";
        // Each test works on its own copy.
        zb3 = d.File("dep.ZB3");
        std::filesystem::copy_file(dir_->File("Zebo data/dep.ZB3"), zb3);
    }

    // The shared folder holding the suite's simulated files, alive from SetUpTestSuite to
    // TearDownTestSuite.
    static TTempDir* dir_;
    static bool made_;
    // A per-test folder that holds the copy in zb3.
    TTempDir d;
    std::string zb3;
};
TTempDir* CliSightings::dir_ = nullptr;
bool CliSightings::made_ = false;

TEST_F(CliSightings, ATableWithTimesIsWrittenAndErased) {
    const std::vector<uint8_t> before = ReadBytes(zb3);
    const std::vector<size_t> minutes = MinutePositions(before);
    ASSERT_GE(minutes.size(), 10u);
    TCivilDateTime t;
    t.Year = 2024;
    t.Month = 6;
    t.Day = 1;
    t.Hour = 12;
    t.Minute = 5;
    // Byte 256 of the header holds the file's first minute number, so the difference is the
    // 0-based index of the 12:05 minute record. For a file starting at 12:00 this gives 5.
    const int64_t index = MinuteFromCivil(t) - U32(before, 256);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, static_cast<int64_t>(minutes.size()));
    // Byte 26 of that minute record is where the sighting values are written.
    const size_t at = minutes[static_cast<size_t>(index)] + 26;

    const std::string table = d.File("sightings.txt");
    // Both sighting lines name 12:05, so two sightings change one minute, to 246 then 12, with
    // byte 28 left at 0. The blank line and the double space must be accepted, and the text line
    // lands in the header.
    WriteText(table, "2024-06-01 12:05 246\r\n\r\n2024-06-01 12:05  12\r\nDolphin group\r\n");
    TCliRun r = RunZeboCli("sightings " + ShellQuoted(zb3) + " --table " + ShellQuoted(table));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "file\toutcome\tsightings\tdropped\tminutes_changed\n" + zb3 +
                         "\twritten\t2\t0\t1\n");
    std::vector<uint8_t> now = ReadBytes(zb3);
    EXPECT_EQ(now[at], 246);
    EXPECT_EQ(now[at + 1], 12);
    EXPECT_EQ(now[at + 2], 0);
    EXPECT_EQ(std::string(now.begin() + 360, now.begin() + 368), "Dolphin ");
    // The .repair file lets the later repair --undo put back the bytes that both runs changed.
    EXPECT_TRUE(FileExists(zb3 + ".repair"));

    r = RunZeboCli("sightings " + ShellQuoted(zb3) + " --erase");
    ASSERT_EQ(r.Status, 0) << r.Err;
    now = ReadBytes(zb3);
    EXPECT_EQ(now[at], 0);
    EXPECT_EQ(now[at + 1], 0);
    // The undo puts back every byte the two runs wrote.
    ASSERT_EQ(RunZeboCli("repair --undo " + ShellQuoted(zb3)).Status, 0);
    EXPECT_EQ(ReadBytes(zb3), before);
}

TEST_F(CliSightings, RefusalsChangeNoFile) {
    const std::vector<uint8_t> before = ReadBytes(zb3);
    const std::string bad = d.File("bad.txt"), empty = d.File("empty.txt");
    WriteText(bad, "2024-06-01 12:05   4\n2024-06-01 12:06 300\n");
    WriteText(empty, "\n\n");
    const std::string zb1 = d.File("a.ZB1");
    // A three-minute ZB1 file shows that the ZB3-only commands refuse other file types.
    test::TFixtureFile f(ftZB1);
    for (int m = 0; m < 3; ++m) f.Minute();
    f.End().Write(zb1);
    const std::vector<uint8_t> before1 = ReadBytes(zb1);
    struct TCase {
        std::string Args;
        int Status;
        std::string Err;
    };
    const std::string q = ShellQuoted(zb3);
    const TCase cases[] = {
        {"sightings " + q + " --table " + ShellQuoted(bad), 1, "line 2"},
        {"sightings " + q + " --table " + ShellQuoted(empty), 1, "no sighting lines"},
        {"sightings " + q + " --table " + ShellQuoted(d.File("none.txt")), 1, "cannot be read"},
        {"sightings " + q + " --table " + ShellQuoted(bad) + " --erase", 2, "either"},
        {"sightings " + q, 2, "either"},
        {"sightings --erase", 2, "no FILE.ZB3"},
        {"sightings " + ShellQuoted(zb1) + " --erase", 1, "not a ZB3 file"},
        {"landmarks " + ShellQuoted(zb1) + " --mark", 1, "not a ZB3 file"},
        {"landmarks " + q + " --marks", 2, "unknown option"},
        {"landmarks", 2, "no FILE.ZB3"},
    };
    for (const TCase& c : cases) {
        const TCliRun r = RunZeboCli(c.Args);
        EXPECT_EQ(r.Status, c.Status) << c.Args << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.Err), std::string::npos) << c.Args << ": " << r.Err;
    }
    EXPECT_EQ(ReadBytes(zb3), before);
    EXPECT_EQ(ReadBytes(zb1), before1);
}

TEST_F(CliSightings, LandmarksTablesLoadInPandasAndMarkWritesTheCount) {
    // The simulated file, and a file with one known closing run (score 8) in its second minute.
    const std::string run = d.File("run.ZB3");
    test::LandmarkRunFile(56'940'000, 4, 1, test::ClosingRun()).Write(run);
    const std::string script = d.File("check.py");
    // The script prints the row count, the column count, the set of field counts found on the
    // lines, the first three column names, and the Score and StartRange columns. A set holding
    // only 17 means every line has as many fields as the header.
    WriteText(script, "import sys\n"
                      "import pandas as pd\n"
                      "t = pd.read_csv(sys.argv[1], sep='\\t')\n"
                      "widths = {len(l.rstrip('\\n').split('\\t')) for l in open(sys.argv[1])}\n"
                      "print(len(t), len(t.columns), sorted(widths), list(t.columns[:3]),\n"
                      "      list(t['Score']), list(t['StartRange']))\n");
    struct TCase {
        std::string Path;
        std::string Pandas; // what the script prints of the table
        int Byte142;        // after --mark: 255 for none found
    };
    // The simulated file's landmark rows depend on the simulation, so only the header check
    // further down applies to it.
    const TCase cases[] = {
        {run, "1 17 [17] ['line', 'File', 'Start'] [8] [68]\n", 1},
        {zb3, "", 0},
    };
    for (const TCase& c : cases) {
        const std::vector<uint8_t> before = ReadBytes(c.Path);
        TCliRun r = RunZeboCli("landmarks " + ShellQuoted(c.Path));
        ASSERT_EQ(r.Status, 0) << c.Path << ": " << r.Err;
        EXPECT_EQ(ReadBytes(c.Path), before) << "without --mark the file is only read";
        const std::string table = d.File("landmarks.txt");
        WriteText(table, r.Out);
        const TCliRun py =
            RunShell("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(table));
        ASSERT_EQ(py.Status, 0) << "pandas could not load the table: " << py.Err;
        if (!c.Pandas.empty()) {
            EXPECT_EQ(py.Out, c.Pandas);
        }
        EXPECT_NE(py.Out.find(" 17 [17] ['line', 'File', 'Start']"), std::string::npos) << py.Out;

        r = RunZeboCli("landmarks " + ShellQuoted(c.Path) + " --mark");
        ASSERT_EQ(r.Status, 0) << r.Err;
        const std::vector<uint8_t> now = ReadBytes(c.Path);
        // The count includes the header line, so 1 means that no run was listed.
        const size_t listed = static_cast<size_t>(std::count(r.Out.begin(), r.Out.end(), '\n'));
        // A file searched without a run gets 255; with runs their count.
        if (c.Byte142 > 0) {
            EXPECT_EQ(now[142], c.Byte142) << r.Err;
        } else if (listed == 1) {
            EXPECT_EQ(now[142], 255) << r.Err;
        } else {
            EXPECT_TRUE(now[142] >= 1 && now[142] <= 254) << r.Err;
        }
    }
}

} // namespace
} // namespace zebo
