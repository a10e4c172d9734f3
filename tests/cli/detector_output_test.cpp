// What `zebo-cli process` leaves of a simulated deployment: the ZB3 file with its graded and
// classed trains and header statistics, the complete summary line, and no intermediate files.

#include "core/shell/big_endian.h"
#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>

namespace zebo {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::istringstream in(line);
    std::string s;
    while (std::getline(in, s, '\t')) f.push_back(s);
    return f;
}

TEST(DetectorOutput, ProcessingADeploymentLeavesAGradedZB3FileAndItsSummary) {
    test::TTempDir d;
    const std::string folder = d.File("Zebo data");
    std::filesystem::create_directory(folder);
    const std::string zb1 = folder + "/dep.ZB1";
    const std::string start = "'2024-06-01 12:00'";
    // Seed 14: eight hours with porpoise and dolphin encounters and a sonar.
    ASSERT_EQ(test::RunZeboCli("simulate " + test::ShellQuoted(d.File("card")) +
                               " --minutes 480 --seed 14 --start " + start)
                  .Status,
              0);
    ASSERT_EQ(test::RunZeboCli("upload " + test::ShellQuoted(d.File("card/DATA0.DEK")) +
                               " --start " + start + " --zebo 1234 --out " +
                               test::ShellQuoted(zb1) + " --yes")
                  .Status,
              0);
    const test::TCliRun process = test::RunZeboCli("process " + test::ShellQuoted(zb1));
    ASSERT_EQ(process.Status, 0) << process.Err;
    const std::string& out = process.Out;

    // Without --keep-zb2 only the ZB3 file stays (its map only for a large file).
    for (const char* gone : {"dep.ZB2", "dep.z2m", "dep.sn2", "dep.z3m"})
        EXPECT_FALSE(FileExists(folder + "/" + gone)) << gone;
    const std::vector<uint8_t> z = test::ReadBytes(folder + "/dep.ZB3");
    ASSERT_GT(z.size(), 800u);

    // The summary line: name, span, minutes on, clicks, cetacean clicks by Q class, positive
    // minutes, other Mod/Hi classes, and the minute statistics.
    const std::vector<std::string> f = Fields(out.substr(0, out.find('\n')));
    ASSERT_EQ(f.size(), 21u) << out;
    EXPECT_EQ(f[0], "dep.ZB3");
    EXPECT_EQ(f[4], "480");
    EXPECT_GT(std::stoll(f[6]) + std::stoll(f[7]), 0) << out; // Hi + Mod
    EXPECT_GT(std::stoll(f[10]), 0) << out;                   // NBHF positive minutes
    EXPECT_GT(std::stoll(f[11]), 0) << out;                   // 'Dolphins' positive minutes

    // Header statistics of the cetacean trains.
    EXPECT_GT(BE24(z.data() + 323), 0u); // NBHF Mod/Hi clicks
    EXPECT_GT(BE24(z.data() + 326), 0u); // 'Dolphins' Mod/Hi clicks
    EXPECT_GT(z[338] + z[339], 0);       // Hi trains
    EXPECT_GE(z[343], 100);              // modal NBHF kHz in 4-kHz bins from 100
    EXPECT_LE(z[343], 140);

    // The trains' clicks carry Q class and species; a sonar risk is stored as unclassed, and
    // minute byte 10 counts no more than byte 11.
    std::array<int, 8> bySp{};
    int qualified = 0;
    for (size_t p = 720; p + 40 <= z.size() && z[p + 39] != 255; p += 40) {
        const uint8_t* r = z.data() + p;
        if (r[39] == 254) {
            EXPECT_LE(UnpackByte(r[10]), UnpackByte(r[11]));
            continue;
        }
        ++bySp[static_cast<size_t>((r[36] >> 4) & 7)];
        qualified += (r[36] & 3) > 0 ? 1 : 0;
    }
    EXPECT_GT(qualified, 0);
    EXPECT_GT(bySp[0], 0); // NBHF
    EXPECT_GT(bySp[1], 0); // 'Dolphins'
    EXPECT_EQ(bySp[4] + bySp[5] + bySp[6] + bySp[7], 0);
}

} // namespace
} // namespace zebo
