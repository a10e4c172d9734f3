/*
 * Drives the card commands of zebo-cli against a simulated memory card in a temporary folder. The
 * commands are simulate, upload, card-summary, card-block, card-verify, card-archive and
 * card-erase. The CardCli fixture builds the card before each test and keeps the shell-quoted
 * paths of DATA0.DEK and of the archive register, which starts with no archive. Tests read and
 * patch card files byte by byte, then compare exit statuses, output text and file contents. The
 * archive test depends on order: erase is refused until card-archive has recorded a verified
 * archive in the same register.
 */
#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zebo {
namespace {

// Reads the file's bytes unchanged, in binary mode, so the archive list can be compared with
// standard output character for character.
std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An empty vector also counts as all zero.
bool AllZero(const std::vector<uint8_t>& b) {
    return std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == 0; });
}

// A simulated card of four 1 MiB DATA files, as a formatted card holds them, with a SETUP.DEK.
class CardCli : public ::testing::Test {
protected:
    void SetUp() override {
        const test::TCliRun r =
            test::RunZeboCli("simulate " + test::ShellQuoted(d.File("card")) +
                             " --minutes 60 --file-mb 1 --card-files 4 --seed 3");
        ASSERT_EQ(r.Status, 0) << r.Err;
        // If the simulated card has no SETUP.DEK, a 512-byte one is written so the archive test
        // has a settings file to copy and compare.
        if (!std::filesystem::exists(d.File("card/SETUP.DEK")))
            test::WriteBytes(d.File("card/SETUP.DEK"), std::vector<uint8_t>(512, 17));
        // Both paths are quoted once here because each test pastes them into shell commands.
        data0 = test::ShellQuoted(d.File("card/DATA0.DEK"));
        reg = test::ShellQuoted(d.File("archives.tsv"));
    }
    test::TTempDir d;
    std::string data0, reg;
};

TEST_F(CardCli, SimulatedCardsArePreallocatedAndStillUpload) {
    // Each of the four files keeps the full 1 MiB set by --file-mb 1.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(std::filesystem::file_size(d.File("card/DATA" + std::to_string(n) + ".DEK")),
                  1'048'576u)
            << n;
    EXPECT_FALSE(std::filesystem::exists(d.File("card/DATA4.DEK")));
    // One hour of data fits in the earlier files, so the last file stays all zero.
    EXPECT_TRUE(AllZero(test::ReadBytes(d.File("card/DATA3.DEK"))));
    // The upload ends at the blanks after the data, not at the end of the zeros.
    const std::string out = d.File("Bay Zebo1234 file01.ZB1");
    const test::TCliRun r =
        test::RunZeboCli("upload " + data0 + " --start '2024-06-01 12:00' --zebo 1234 --out " +
                         test::ShellQuoted(out));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("file\t1234\t"), std::string::npos) << r.Out;
    // The upload's log line carries the Zebo number, the output path and 60 minutes.
    EXPECT_NE(r.Out.find("\t" + out + "\t60\t"), std::string::npos) << r.Out;
}

TEST_F(CardCli, SummaryAndBlock) {
    test::TCliRun r = test::RunZeboCli("card-summary " + data0);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(r.Out.starts_with("Zebo number 1234\nOverall minutes  \t1h")) << r.Out;
    EXPECT_NE(r.Out.find("\nFrange\t\t166 kHz\t20 kHz\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\nLimit on clicks logged per minute =  4096\n"), std::string::npos);
    EXPECT_TRUE(r.Out.ends_with("\n\n" + std::string(27, '~') + "\n")) << r.Out;
    // A card file that does not exist gives status 1.
    EXPECT_EQ(test::RunZeboCli("card-summary " + test::ShellQuoted(d.File("card/none"))).Status, 1);

    r = test::RunZeboCli("card-block " + data0 + " 1");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Block 1 prints one line per byte of its 512 bytes.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 512);
    EXPECT_NE(r.Out.find("\n164\t49\n165\t50\n166\t51\n167\t52\n"), std::string::npos); // "1234"
    r = test::RunZeboCli("card-block " + data0 + " 2049"); // past 1 MiB
    EXPECT_EQ(r.Status, 0) << r.Err;
    // A 1 MiB file holds 2048 blocks of 512 bytes, so block 2049 prints nothing but still
    // succeeds.
    EXPECT_EQ(r.Out, "");
    // Block numbers start at 1. Both block 0 and a missing block number are usage errors.
    EXPECT_EQ(test::RunZeboCli("card-block " + data0 + " 0").Status, 2);
    EXPECT_EQ(test::RunZeboCli("card-block " + data0).Status, 2);
}

TEST_F(CardCli, VerifyPrintsOneTableAndItsExitSaysWhetherErrorsWereFound) {
    const std::string header = "Kind\tFile\tFilePosn\tClickN\tMinute\tValue\tLastValue\n";
    for (int n = 0; n < 4; ++n) {
        const test::TCliRun r = test::RunZeboCli(
            "card-verify " + test::ShellQuoted(d.File("card/DATA" + std::to_string(n) + ".DEK")));
        ASSERT_TRUE(r.Out.starts_with(header)) << n << r.Out;
        const bool rows = r.Out.size() > header.size();
        // Status 3 means the table holds error rows beyond the header; 0 means the header only.
        EXPECT_EQ(r.Status, rows ? 3 : 0) << n << r.Err;
        // No minute counter error anywhere: later files count on from the files before.
        EXPECT_EQ(r.Out.find("\nmins\t"), std::string::npos) << n;
    }
    // A click time below the one before it, written into the card's first minute.
    std::vector<uint8_t> b = test::ReadBytes(d.File("card/DATA0.DEK"));
    // Checks the byte this patch relies on before the records at 518 and 528 are overwritten.
    ASSERT_EQ(b[512], 254);
    const std::vector<uint8_t> later = {0, 0, 200, 11, 3, 115, 14, 80, 20, 40};
    const std::vector<uint8_t> earlier = {0, 0, 100, 11, 3, 115, 14, 80, 20, 40};
    // Two records are laid end to end. The second differs only in its third byte, 100 against 200
    // in the one before it.
    std::copy(later.begin(), later.end(), b.begin() + 518);
    std::copy(earlier.begin(), earlier.end(), b.begin() + 528);
    test::WriteBytes(d.File("card/DATA0.DEK"), b);
    const test::TCliRun r = test::RunZeboCli("card-verify " + data0);
    EXPECT_EQ(r.Status, 3) << r.Err;
    // Reported as a time row: file 0, position 528, click 2 of minute 1, with value 100 after 200.
    EXPECT_NE(r.Out.find("\ntime\t0\t528\t2\t1\t100\t200\n"), std::string::npos) << r.Out;
    // A missing data file gives status 1 rather than 3.
    EXPECT_EQ(test::RunZeboCli("card-verify " + test::ShellQuoted(d.File("card/DATA9.DEK"))).Status,
              1);
}

TEST_F(CardCli, ArchiveThenEraseWithItsRefusals) {
    const std::vector<uint8_t> card1 = test::ReadBytes(d.File("card/DATA1.DEK"));
    std::filesystem::create_directories(d.File("arch"));
    // Without --yes, with a register that knows no archive: refused, nothing written.
    test::TCliRun r = test::RunZeboCli("card-erase " + data0 + " --register " + reg);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("--yes"), std::string::npos) << r.Err;
    r = test::RunZeboCli("card-erase " + data0 + " --yes --register " + reg);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("no verified archive"), std::string::npos) << r.Err;
    // Even with --without-archive, erase must be given DATA0.DEK.
    r = test::RunZeboCli("card-erase " + test::ShellQuoted(d.File("card/DATA1.DEK")) +
                         " --yes --without-archive --register " + reg);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("is not DATA0.DEK"), std::string::npos) << r.Err;
    EXPECT_EQ(test::ReadBytes(d.File("card/DATA1.DEK")), card1);

    r = test::RunZeboCli("card-archive " + data0 + " --to " + test::ShellQuoted(d.File("arch")) +
                         " --register " + reg);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Four lines, one per data file. The same text is written as Zebo archive.txt in the target
    // folder.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 4) << r.Out;
    EXPECT_EQ(TextOf(d.File("arch/Zebo archive.txt")), r.Out);
    std::string folder;
    // Only one folder exists after the first archive, so the loop finds that one.
    for (const auto& e : std::filesystem::directory_iterator(d.File("arch")))
        if (e.is_directory()) folder = e.path().string();
    ASSERT_TRUE(std::filesystem::path(folder).filename().string().starts_with("Zebo1234  "))
        << folder;
    EXPECT_EQ(test::ReadBytes(folder + "/DATA1.DEK"), card1);
    EXPECT_EQ(test::ReadBytes(folder + "/SETUP.DEK"), test::ReadBytes(d.File("card/SETUP.DEK")));
    // A second archive of the same card goes into a folder of its own.
    r = test::RunZeboCli("card-archive " + data0 + " --to " + test::ShellQuoted(d.File("arch")) +
                         " --zebo 99 --register " + reg);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // With --zebo 99 the folder gets another name, so the second archive cannot land in the first
    // one.
    EXPECT_NE(r.Out.find("/Zebo99  "), std::string::npos) << r.Out;

    // The register now holds a verified archive, so the erase goes ahead.
    r = test::RunZeboCli("card-erase " + data0 + " --yes --register " + reg);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out.substr(0, 17), "4 data files eras");
    for (int n = 0; n < 4; ++n) {
        const std::vector<uint8_t> b =
            test::ReadBytes(d.File("card/DATA" + std::to_string(n) + ".DEK"));
        // Erased files keep their 1 MiB size and are zero throughout.
        EXPECT_EQ(b.size(), 1'048'576u) << n;
        EXPECT_TRUE(AllZero(b)) << n;
    }
    EXPECT_EQ(test::ReadBytes(folder + "/DATA1.DEK"), card1); // the archive is untouched
}

} // namespace
} // namespace zebo
