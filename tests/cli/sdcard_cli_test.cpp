#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>
#include <tuple>

namespace zebo {
namespace {

struct TRun {
    int Status = -1;
    std::string Out;
};

// Runs zebo-cli with no input to read, so a command that waited for an answer would end
// at once rather than hang.
TRun Cli(const std::string& args, bool withErrors = false) {
    TRun r;
    const std::string cmd = std::string(ZEBO_CLI_PATH) + " " + args + " </dev/null" +
                            (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.Out.append(buf.data(), n);
    const int st = pclose(p);
    r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

TEST(CliSimulate, SameSeedSameCardAndATruthList) {
    test::TTempDir d;
    const TRun a = Cli("simulate " + Quote(d.File("a")) + " --minutes 200 --seed 9 --file-mb 1");
    ASSERT_EQ(a.Status, 0) << a.Out;
    EXPECT_NE(a.Out.find("200 minutes"), std::string::npos);
    ASSERT_EQ(Cli("simulate " + Quote(d.File("b")) + " --minutes 200 --seed 9 --file-mb 1").Status,
              0);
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
        f >> minute >> train >> kind >> clicks;
        ASSERT_LT(train, rows.size()) << line;
        const auto& [k, first, last, total] = rows[train];
        EXPECT_EQ(kind, k) << line;
        EXPECT_GE(minute, first) << line;
        EXPECT_LE(minute, last) << line;
        sums[train] += clicks;
    }
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(sums[i], std::get<3>(rows[i])) << i;

    // Not over an existing card; bad options are usage errors.
    EXPECT_EQ(Cli("simulate " + Quote(d.File("a")) + " --seed 1").Status, 1);
    EXPECT_EQ(Cli("simulate " + Quote(d.File("c")) + " --minutes x").Status, 2);
    EXPECT_EQ(Cli("simulate " + Quote(d.File("c")) + " --start 2024-13-01").Status, 2);
}

TEST(CliUpload, AnswersComeFromOptionsAndTheLogIsPrinted) {
    test::TTempDir d;
    ASSERT_EQ(Cli("simulate " + Quote(d.File("card")) +
                  " --minutes 90 --seed 4 --zebo 777 --start '2023-05-06 07:08'")
                  .Status,
              0);
    const std::string data0 = Quote(d.File("card/DATA0.DEK"));
    const std::string out = d.File("Bay Zebo777 file01.ZB1");
    const std::string common = " --start '2023-05-06 07:08' --out " + Quote(out);

    // The Zebo number question has no answer: refused, nothing written, nothing waited for.
    TRun r = Cli("upload " + data0 + common, true);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Out.find("needs an answer; give --zebo N or --yes"), std::string::npos) << r.Out;
    EXPECT_FALSE(test::ReadBytes(out).size() > 0);

    r = Cli("upload " + data0 + common + " --zebo 777 --location 'North Bay' --depth 8");
    ASSERT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')),
              "Event\tZebo\tLog_Mins\tLog_MB\tDelay\tDutyCyc\tSummary\tZBfile\tZB_mins\tZB_MB");
    EXPECT_NE(r.Out.find("file\t777\t1h 30m\t0\t0\tno OFF\tYES\t" + out + "\t90\t"),
              std::string::npos)
        << r.Out;
    const TRun h = Cli("header " + Quote(out));
    EXPECT_NE(h.Out.find("FirstLoggedMin\t64875309\n"), std::string::npos) << h.Out;
    EXPECT_NE(h.Out.find("LocationText\tNorth Bay \n"), std::string::npos);
    EXPECT_NE(h.Out.find("DeploymentDepth\t8\n"), std::string::npos);

    // The file exists now: replacing it needs --yes.
    r = Cli("upload " + data0 + common + " --zebo 777", true);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Out.find("already exists"), std::string::npos);
    EXPECT_EQ(Cli("upload " + data0 + common + " --zebo 777 --yes").Status, 0);

    EXPECT_EQ(Cli("upload " + data0 + " --out " + Quote(out)).Status, 2);
    EXPECT_EQ(Cli("upload " + data0 + common + " --zebo 12345").Status, 2);
}

} // namespace
} // namespace zebo
