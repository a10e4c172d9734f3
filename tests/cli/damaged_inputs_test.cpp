// Every command over damaged and odd inputs made from one small valid ZB1 file: each says what
// is wrong and exits 1 where it could not do its job, and no byte of the input changes unless
// a repair says so and keeps the old bytes, which `repair --undo` puts back.

#include "core/datafiles/records.h"
#include "core/shell/file_system.h"

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>

namespace zebo {
namespace {

std::vector<uint8_t> ValidZB1() {
    test::TFixtureFile f(ftZB1);
    TMinuteRec m;
    m.AngleN = 40;
    for (int minute = 0; minute < 4; ++minute) {
        f.Minute(m);
        for (uint32_t i = 0; i < 20; ++i) {
            TZB1Click c;
            c.Time = 100'000 + 500'000 * i;
            c.Ncyc = 12;
            c.avF = 130;
            c.MaxPk = 90;
            f.Click(c);
        }
    }
    return f.End().Bytes();
}

struct TDamage {
    std::string Name;
    // Makes the input at `path` from the valid file's bytes.
    std::function<void(const std::string& path, std::vector<uint8_t> bytes)> Make;
    // Expected exit status of header, dump, open and process, and a text standard error must
    // hold for each non-zero status.
    int Header, Dump, Open, Process;
    std::string Says;
};

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    test::WriteBytes(path, bytes);
}

const std::vector<TDamage>& Corpus() {
    static const std::vector<TDamage> corpus = {
        {"zeroed header",
         [](const std::string& p, std::vector<uint8_t> b) {
             std::fill(b.begin(), b.begin() + 360, 0);
             Write(p, b);
         },
         1, 1, 1, 1, "header"},
        {"byte 1 absurd",
         [](const std::string& p, std::vector<uint8_t> b) {
             b[1] = 0;
             Write(p, b);
         },
         1, 1, 1, 1, "header"},
        {"byte 0 absurd",
         [](const std::string& p, std::vector<uint8_t> b) {
             b[0] = 200;
             Write(p, b);
         },
         1, 1, 1, 1, "header"},
        {"cut mid-record",
         [](const std::string& p, std::vector<uint8_t> b) {
             b.resize(b.size() - 95);
             Write(p, b);
         },
         0, 1, 0, 0, "not repaired"},
        {"random body",
         [](const std::string& p, std::vector<uint8_t> b) {
             std::mt19937 random(7);
             for (size_t i = 360; i < b.size(); ++i) b[i] = static_cast<uint8_t>(random());
             Write(p, b);
         },
         0, 1, -2, -2, "damaged"},
        {"empty file", [](const std::string& p, std::vector<uint8_t>) { Write(p, {}); }, 1, 1, 1, 1,
         ""},
        {"FIFO", [](const std::string& p, std::vector<uint8_t>) { ::mkfifo(p.c_str(), 0600); }, 1,
         1, 1, 1, "FIFO"},
        {"folder",
         [](const std::string& p, std::vector<uint8_t>) { std::filesystem::create_directory(p); },
         1, 1, 1, 1, "folder"},
    };
    return corpus;
}

std::vector<uint8_t> Contents(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? test::ReadBytes(path)
                                                      : std::vector<uint8_t>{};
}

TEST(CliDamagedInputs, EveryCommandSaysWhatIsWrongAndLeavesTheInputAsItWas) {
    const std::vector<uint8_t> valid = ValidZB1();
    const struct {
        std::string Command;
        int TDamage::*Expected;
    } commands[] = {{"header", &TDamage::Header},
                    {"dump", &TDamage::Dump},
                    {"open", &TDamage::Open},
                    {"process", &TDamage::Process}};
    for (const TDamage& d : Corpus()) {
        for (const auto& c : commands) {
            SCOPED_TRACE(d.Name + " / " + c.Command);
            test::TTempDir dir;
            const std::string path = dir.File("a.ZB1");
            d.Make(path, valid);
            const std::vector<uint8_t> before = Contents(path);
            const test::TCliRun r = test::RunZeboCli(c.Command + " " + test::ShellQuoted(path));
            const int expected = d.*c.Expected;
            // -2: either status, but it must be said on standard error when it is 1.
            if (expected >= 0) {
                EXPECT_EQ(r.Status, expected) << r.Err;
            }
            EXPECT_TRUE(r.Status == 0 || r.Status == 1) << r.Status << r.Err;
            if (r.Status != 0) {
                EXPECT_FALSE(r.Err.empty());
            }
            if (expected == 1 && !d.Says.empty()) {
                EXPECT_NE(r.Err.find(d.Says), std::string::npos) << r.Err;
            }
            const std::string journal = path + ".repair";
            if (FileExists(journal)) {
                // An announced repair: its words, and the undo that gives the input back.
                EXPECT_NE(r.Err.find("repaired"), std::string::npos) << r.Err;
                const test::TCliRun undo =
                    test::RunZeboCli("repair --undo " + test::ShellQuoted(path));
                EXPECT_EQ(undo.Status, 0) << undo.Err;
            }
            EXPECT_TRUE(Contents(path) == before) << "the input changed";
            if (c.Command == "process" && r.Status != 0) {
                EXPECT_FALSE(FileExists(dir.File("a.ZB3"))) << "a ZB3 file of a failed run";
            }
        }
    }
}

// A run that finds its file locked by another run says so and writes nothing; flock(1) holds
// the lock as a running `process` would.
TEST(CliDamagedInputs, AFileBeingProcessedByAnotherRunIsRefused) {
    test::TTempDir dir;
    const std::string path = dir.File("a.ZB1");
    Write(path, ValidZB1());
    const std::string err = dir.File("err.txt");
    const int status =
        std::system(("flock " + test::ShellQuoted(path) + " " + ZEBO_CLI_PATH + " process " +
                     test::ShellQuoted(path) + " 2>" + test::ShellQuoted(err) + " >/dev/null")
                        .c_str());
    const std::vector<uint8_t> said = test::ReadBytes(err);
    const std::string text(said.begin(), said.end());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << text;
    EXPECT_NE(text.find("is being processed by another run"), std::string::npos) << text;
    EXPECT_FALSE(FileExists(dir.File("a.ZB3")));
    EXPECT_FALSE(FileExists(dir.File("a.ZB2")));
    // Alone, the same file is processed.
    const test::TCliRun r = test::RunZeboCli("process " + test::ShellQuoted(path));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(FileExists(dir.File("a.ZB3")));
}

} // namespace
} // namespace zebo
