// The detector's two sets of sonar rules on whole files: the literal rules give, byte for byte,
// the ZB3 files that the detector made before the rules were mended (reference ZB1 files of five
// simulated hours, uploaded as loggers of each hardware generation), and each ZB3 file says in
// its header which set made it. The detector's own bytes are compared: the encounter classifier
// that ends a batch (and rewrites bytes 31 and 38 of every click) is left out.

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zebo {
namespace {

uint64_t Fnv1a64(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ULL;
    }
    return h;
}

struct TReference {
    const char* Name;
    int Generation;          // header byte 292
    uint64_t LiteralZB3Hash; // FNV-1a 64 of the whole ZB3 file made before the mends
    size_t LiteralZB3Bytes;
};

const TReference kReferences[] = {
    {"reference1", 2, 0xd60e5e0d03c61b1cULL, 469'360},
    {"reference4", 0, 0x460e63de54ece58fULL, 359'840},
    {"reference7", 1, 0x7acf27ca82fd45a1ULL, 288'480},
};

TEST(DetectorRules, LiteralRulesMakeTheZB3FilesOfBeforeTheMendsAndEachFileSaysWhichRules) {
    for (const TReference& ref : kReferences) {
        SCOPED_TRACE(ref.Name);
        test::TTempDir d;
        const std::string zb1 = d.File(std::string(ref.Name) + ".ZB1");
        const std::string zb3 = d.File(std::string(ref.Name) + ".ZB3");
        std::filesystem::copy_file(std::string(ZEBO_TEST_DATA) + "/detector/" + ref.Name + ".ZB1",
                                   zb1);
        const std::vector<uint8_t> input = test::ReadBytes(zb1);
        ASSERT_EQ(input[292], ref.Generation);

        ASSERT_EQ(test::RunZeboCli("process " + test::ShellQuoted(zb1) +
                                   " --LiteralSonarRules --no-classifier")
                      .Status,
                  0);
        const std::vector<uint8_t> literal = test::ReadBytes(zb3);
        EXPECT_EQ(literal.size(), ref.LiteralZB3Bytes);
        EXPECT_EQ(Fnv1a64(literal), ref.LiteralZB3Hash);
        ASSERT_GT(literal.size(), 322u);
        EXPECT_EQ(literal[322], 0);

        const std::string listing = d.File("species.txt");
        ASSERT_EQ(test::RunZeboCli("process " + test::ShellQuoted(zb1) +
                                   " --no-classifier --ReportWhich Sp --nReportLinesEdit 50 "
                                   "--listing " +
                                   test::ShellQuoted(listing))
                      .Status,
                  0);
        // The species listing of the administrator: its header and at most 50 lines.
        const std::vector<uint8_t> rows = test::ReadBytes(listing);
        const std::string text(rows.begin(), rows.end());
        EXPECT_EQ(text.rfind("Q\tSp3\tsFmodeF\t", 0), 0u) << text.substr(0, 80);
        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 51);
        const std::vector<uint8_t> mended = test::ReadBytes(zb3);
        ASSERT_GT(mended.size(), 322u);
        EXPECT_EQ(mended[322], 1);
        EXPECT_NE(Fnv1a64(mended), ref.LiteralZB3Hash);
        const test::TCliRun header = test::RunZeboCli("header " + test::ShellQuoted(zb3));
        EXPECT_NE(header.Out.find("DetectorRuleSet\t1\n"), std::string::npos) << header.Out;
    }
}

} // namespace
} // namespace zebo
