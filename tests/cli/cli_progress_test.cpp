// The progress bar of long commands: its line, and that it shows on a terminal only and never
// mixes with the results.

#include "cli/progress_line.h"

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace zebo {
namespace {

size_t CodePoints(const std::string& s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST(CliProgressLine, TimeLeftAtTheRateSoFar) {
    struct TCase {
        int64_t Done, Total;
        double Elapsed;
        const char* Text;
    };
    const TCase cases[] = {
        {0, 100, 10.0, ""},        // nothing done: no rate yet
        {50, 100, 0.5, ""},        // under a second: too early to say
        {50, 100, 1.0, "0:01"},    //
        {3, 10, 1.0, "0:03"},      // 2.33 s rounded up
        {10, 100, 65.0, "9:45"},   //
        {1, 61, 1.0, "1:00"},      //
        {1, 3601, 1.0, "1:00:00"}, // hours from an hour on
        {1, 100'000, 100.0, "2777:45:00"},
        {100, 100, 5.0, "0:00"},
        {10, 0, 5.0, ""}, // no total
    };
    for (const TCase& c : cases)
        EXPECT_EQ(cli::TimeLeftText(c.Done, c.Total, c.Elapsed), c.Text)
            << c.Done << " of " << c.Total << " after " << c.Elapsed;
}

TEST(CliProgressLine, NamePercentAndTimeLeft) {
    const std::string bar40(40, ' ');
    EXPECT_EQ(cli::ProgressLine("dep.ZB1", 0, 200, 0.0, 80), "dep.ZB1 [" + bar40 + "]   0%");
    EXPECT_EQ(cli::ProgressLine("dep.ZB1", 100, 200, 10.0, 80),
              "dep.ZB1 [" + std::string(20, '#') + std::string(20, ' ') + "]  50%  0:10 left");
    // Past the end counts as the end; a job with nothing to do stays at 0%.
    EXPECT_EQ(cli::ProgressLine("dep.ZB1", 300, 200, 5.0, 80),
              "dep.ZB1 [" + std::string(40, '#') + "] 100%  0:00 left");
    EXPECT_EQ(cli::ProgressLine("dep.ZB1", 5, 0, 5.0, 80), "dep.ZB1 [" + bar40 + "]   0%");
    EXPECT_EQ(cli::ProgressLine("dep.ZB1", -5, 200, 5.0, 80), "dep.ZB1 [" + bar40 + "]   0%");
}

TEST(CliProgressLine, EveryWidthFitsAndAShortenedNameKeepsItsEnd) {
    const std::string name = "Øresund Ålborg Bugt 2024 Zebo1234 file01.ZB1"; // two-byte letters
    for (int width = 0; width <= 120; ++width) {
        SCOPED_TRACE(width);
        const std::string line = cli::ProgressLine(name, 35, 100, 20.0, width);
        // Short of the last column, which would make a terminal wrap.
        EXPECT_LE(CodePoints(line), static_cast<size_t>(std::max(width - 1, 0))) << line;
        if (width < 30) continue;
        EXPECT_NE(line.find(" 35%  0:38 left"), std::string::npos) << line;
        const size_t end =
            line.find(" [") != std::string::npos ? line.find(" [") : line.find("  35%");
        const std::string shown = line.substr(0, end);
        if (shown == name) continue;
        // Shortened at its start, whole letters kept.
        ASSERT_TRUE(shown.starts_with("...")) << line;
        EXPECT_TRUE(name.ends_with(shown.substr(3))) << line;
        EXPECT_NE(static_cast<unsigned char>(shown[3]) & 0xC0, 0x80) << line;
    }
    // Wide enough, the bar gives way to the name before the name is cut.
    EXPECT_TRUE(cli::ProgressLine(name, 35, 100, 20.0, 80).starts_with(name + " ["));
}

// A simulated hour through upload and process, once with standard error in a file and once
// on a terminal.
TEST(CliProgress, ShowsOnATerminalOnlyAndNeverInTheResults) {
    test::TTempDir d;
    const std::string card = test::ShellQuoted(d.File("card"));
    ASSERT_EQ(test::RunZeboCli("simulate " + card + " --minutes 60 --seed 3").Status, 0);
    const std::string zb1 = test::ShellQuoted(d.File("dep.ZB1"));
    const std::string upload = "upload " + test::ShellQuoted(d.File("card/DATA0.DEK")) +
                               " --start '2024-06-01 12:00' --zebo 1234 --yes --out " + zb1;
    const std::string process = "process " + zb1;

    const test::TCliRun plainUpload = test::RunZeboCli(upload);
    ASSERT_EQ(plainUpload.Status, 0) << plainUpload.Err;
    const test::TCliRun plainProcess = test::RunZeboCli(process);
    ASSERT_EQ(plainProcess.Status, 0) << plainProcess.Err;
    // Not a terminal: the questions answered and nothing else.
    EXPECT_EQ(plainUpload.Err.find('\r'), std::string::npos) << plainUpload.Err;
    EXPECT_EQ(plainUpload.Err.find('%'), std::string::npos) << plainUpload.Err;
    EXPECT_NE(plainUpload.Err.find("OK? Yes\n"), std::string::npos) << plainUpload.Err;
    EXPECT_EQ(plainProcess.Err, "");

    // On a terminal: the bar with the file being read, cleared at the end; the results
    // the same as without it.
    const test::TCliRun termUpload = test::RunZeboCliOnTerminal(upload);
    ASSERT_EQ(termUpload.Status, 0) << termUpload.Err;
    EXPECT_NE(termUpload.Err.find("\rConverting DATA0.DEK to dep.ZB1 ["), std::string::npos)
        << termUpload.Err;
    EXPECT_NE(termUpload.Err.find("OK? Yes\r\n"), std::string::npos) << termUpload.Err;
    EXPECT_EQ(termUpload.Out, plainUpload.Out);
    // With the results on the same terminal, each log line starts a line of its own: the bar
    // is cleared before it.
    const std::string shared = test::RunZeboCliOnTerminal(upload, "", true).Err;
    for (const char* logLine : {"Event\tZebo\t", "file\t1234\t"}) {
        const size_t at = shared.find(logLine);
        ASSERT_NE(at, std::string::npos) << logLine << shared;
        const std::string before = shared.substr(0, at);
        EXPECT_TRUE(before.empty() || before.ends_with("\n") || before.ends_with("\r\033[K"))
            << logLine << shared;
    }

    const test::TCliRun termProcess = test::RunZeboCliOnTerminal(process);
    ASSERT_EQ(termProcess.Status, 0) << termProcess.Err;
    EXPECT_NE(termProcess.Err.find("\rdep.ZB1 ["), std::string::npos) << termProcess.Err;
    EXPECT_NE(termProcess.Err.find("\rdep.ZB2 ["), std::string::npos) << termProcess.Err;
    EXPECT_NE(termProcess.Err.find(" [#"), std::string::npos) << termProcess.Err; // it moves
    EXPECT_TRUE(termProcess.Err.ends_with("\r\033[K")) << termProcess.Err;
    EXPECT_EQ(termProcess.Out, plainProcess.Out);
}

} // namespace
} // namespace zebo
