/*
 * Checks zebo-cli simulate and upload. The simulate test makes two cards from the same seed and
 * requires their DATA0.DEK, truth.tsv and truth-minutes.tsv files to be identical. It then checks
 * that each train's clicks per minute add up to its truth.tsv total and fall within its minutes.
 * The upload test steps through the Zebo number question: refused without an answer, answered by
 * --zebo, checked in the written header, and refused over an existing file until --yes is given.
 */
#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

namespace zebo {
namespace {

TEST(CliSimulate, SameSeedSameCardAndATruthList) {
    test::TTempDir d;
    const test::TCliRun a = test::RunZeboCli("simulate " + test::ShellQuoted(d.File("a")) +
                                             " --minutes 200 --seed 9 --file-mb 1");
    ASSERT_EQ(a.Status, 0) << a.Out;
    EXPECT_NE(a.Out.find("200 minutes"), std::string::npos);
    ASSERT_EQ(test::RunZeboCli("simulate " + test::ShellQuoted(d.File("b")) +
                               " --minutes 200 --seed 9 --file-mb 1")
                  .Status,
              0);
    // The two cards must match byte for byte, since both runs used the same options and seed.
    EXPECT_EQ(test::ReadBytes(d.File("a/DATA0.DEK")), test::ReadBytes(d.File("b/DATA0.DEK")));
    EXPECT_EQ(test::ReadBytes(d.File("a/truth.tsv")), test::ReadBytes(d.File("b/truth.tsv")));
    const std::vector<uint8_t> bytes = test::ReadBytes(d.File("a/truth.tsv"));
    const std::string truth(bytes.begin(), bytes.end());
    EXPECT_TRUE(truth.starts_with("Kind\tFirstMinute\tFirstTick\tLastMinute\tLastTick\tClicks\n"));
    EXPECT_GT(std::count(truth.begin(), truth.end(), '\n'), 2);

    // truth-minutes.tsv: the same card's clicks of each train, minute by minute; a train's
    // minutes add up to its line of truth.tsv and lie within its span.
    EXPECT_EQ(test::ReadBytes(d.File("a/truth-minutes.tsv")),
              test::ReadBytes(d.File("b/truth-minutes.tsv")));
    std::istringstream trains(truth);
    std::string line;
    std::getline(trains, line);
    // The row index is the train number used in truth-minutes.tsv, counted from 0 after the
    // header. The tick columns are read and dropped.
    std::vector<std::tuple<std::string, int64_t, int64_t, int64_t>> rows; // kind, span, clicks
    while (std::getline(trains, line)) {
        std::istringstream f(line);
        std::string kind;
        int64_t fm = 0, ft = 0, lm = 0, lt = 0, clicks = 0;
        f >> kind >> fm >> ft >> lm >> lt >> clicks;
        rows.emplace_back(kind, fm, lm, clicks);
    }
    const std::vector<uint8_t> mb = test::ReadBytes(d.File("a/truth-minutes.tsv"));
    std::istringstream minutes(std::string(mb.begin(), mb.end()));
    std::getline(minutes, line);
    EXPECT_EQ(line, "Minute\tTrain\tKind\tClicks");
    std::vector<int64_t> sums(rows.size(), 0);
    while (std::getline(minutes, line)) {
        std::istringstream f(line);
        int64_t minute = 0, clicks = 0;
        size_t train = 0;
        std::string kind;
        // Each line gives a minute, a train's index, its kind and that minute's clicks. The kind
        // must match the train, and the minute must lie in its first-to-last span.
        f >> minute >> train >> kind >> clicks;
        ASSERT_LT(train, rows.size()) << line;
        const auto& [k, first, last, total] = rows[train];
        EXPECT_EQ(kind, k) << line;
        EXPECT_GE(minute, first) << line;
        EXPECT_LE(minute, last) << line;
        sums[train] += clicks;
    }
    // Every train's minutes must add up to its total, so a train with no minute lines must have a
    // total of 0.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(sums[i], std::get<3>(rows[i])) << i;

    // Not over an existing card; bad options are usage errors.
    EXPECT_EQ(test::RunZeboCli("simulate " + test::ShellQuoted(d.File("a")) + " --seed 1").Status,
              1);
    const std::string c = test::ShellQuoted(d.File("c"));
    EXPECT_EQ(test::RunZeboCli("simulate " + c + " --minutes x").Status, 2);
    EXPECT_EQ(test::RunZeboCli("simulate " + c + " --start 2024-13-01").Status, 2);
}

TEST(CliUpload, AnswersComeFromOptionsAndTheLogIsPrinted) {
    test::TTempDir d;
    ASSERT_EQ(test::RunZeboCli("simulate " + test::ShellQuoted(d.File("card")) +
                               " --minutes 90 --seed 4 --zebo 777 --start '2023-05-06 07:08'")
                  .Status,
              0);
    const std::string data0 = test::ShellQuoted(d.File("card/DATA0.DEK"));
    const std::string out = d.File("Bay Zebo777 file01.ZB1");
    const std::string common = " --start '2023-05-06 07:08' --out " + test::ShellQuoted(out);

    // The Zebo number question has no answer: refused, nothing written, nothing waited for.
    test::TCliRun r = test::RunZeboCli("upload " + data0 + common);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("needs an answer; give --zebo N or --yes"), std::string::npos) << r.Err;
    EXPECT_FALSE(test::ReadBytes(out).size() > 0);

    r = test::RunZeboCli("upload " + data0 + common +
                         " --zebo 777 --location 'North Bay' --depth 8");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The question and its answer on standard error; the log alone on standard output.
    EXPECT_NE(r.Err.find("Zebo number = 777         OK? Yes\n"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')),
              "Event\tZebo\tLog_Mins\tLog_MB\tDelay\tDutyCyc\tSummary\tZBfile\tZB_mins\tZB_MB");
    // 90 minutes appear as "1h 30m" in Log_Mins and as 90 in ZB_mins.
    EXPECT_NE(r.Out.find("file\t777\t1h 30m\t0\t0\tno OFF\tYES\t" + out + "\t90\t"),
              std::string::npos)
        << r.Out;
    const test::TCliRun h = test::RunZeboCli("header " + test::ShellQuoted(out));
    // header prints the written file's fields, so this shows that the location and depth given to
    // upload were stored.
    EXPECT_NE(h.Out.find("FirstLoggedMin\t64875309\n"), std::string::npos) << h.Out;
    EXPECT_NE(h.Out.find("LocationText\tNorth Bay \n"), std::string::npos);
    EXPECT_NE(h.Out.find("DeploymentDepth\t8\n"), std::string::npos);

    // The file exists now: replacing it needs --yes.
    r = test::RunZeboCli("upload " + data0 + common + " --zebo 777");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("already exists"), std::string::npos) << r.Err;
    EXPECT_EQ(test::RunZeboCli("upload " + data0 + common + " --zebo 777 --yes").Status, 0);

    // Leaving out --start, or giving --zebo 12345, is a usage error and exits 2.
    EXPECT_EQ(test::RunZeboCli("upload " + data0 + " --out " + test::ShellQuoted(out)).Status, 2);
    EXPECT_EQ(test::RunZeboCli("upload " + data0 + common + " --zebo 12345").Status, 2);
}

} // namespace
} // namespace zebo
