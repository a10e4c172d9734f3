// The command line as a command line: help for every command, usage errors, exit statuses.

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace zebo {
namespace {

// The commands `zebo-cli --help` lists: the first word of each line of its "commands:" part.
std::vector<std::string> ListedCommands(const std::string& help) {
    // Skips lines until one is exactly "commands:". It then takes the first word of each following
    // line indented by two spaces, and stops at the first line that is not. Without a "commands:"
    // line the result is empty.
    std::vector<std::string> names;
    std::istringstream in(help);
    std::string line;
    while (std::getline(in, line) && line != "commands:") {
    }
    while (std::getline(in, line) && line.starts_with("  ")) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        names.push_back(name);
    }
    return names;
}

TEST(CliUsage, ProgramHelpListsTheCommandsAndTheExitStatuses) {
    const test::TCliRun r = test::RunZeboCli("--help");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_TRUE(r.Out.starts_with("usage: zebo-cli COMMAND [ARGS]\n")) << r.Out;
    EXPECT_NE(r.Out.find("  0  done\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("  1  some input failed (named on standard error)\n"), std::string::npos);
    EXPECT_NE(r.Out.find("  2  usage"), std::string::npos);
    // `-h` and `help` must print exactly what `--help` prints.
    for (const char* alias : {"-h", "help"}) EXPECT_EQ(test::RunZeboCli(alias).Out, r.Out) << alias;

    std::istringstream lines(r.Out);
    // No line may pass 79 characters.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    const std::vector<std::string> names = ListedCommands(r.Out);
    // These six must be listed, and other commands may be listed as well.
    for (const char* known : {"dump", "header", "open", "process", "simulate", "upload"})
        EXPECT_NE(std::find(names.begin(), names.end(), known), names.end()) << known;
}

TEST(CliUsage, EveryCommandPrintsItsUsageForHelpAndDoesNothingElse) {
    // The commands come from the help text, so a command added there is checked here too, and an
    // empty list fails rather than passing with no checks.
    const std::vector<std::string> names = ListedCommands(test::RunZeboCli("--help").Out);
    ASSERT_FALSE(names.empty());
    test::TTempDir d;
    // A path inside the temporary folder that no run may create. The last check of the test
    // requires the folder to be empty.
    const std::string absent = test::ShellQuoted(d.File("absent"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const test::TCliRun help = test::RunZeboCli(name + " --help");
        EXPECT_EQ(help.Status, 0);
        EXPECT_EQ(help.Err, "");
        EXPECT_TRUE(help.Out.starts_with("usage: zebo-cli " + name + " ")) << help.Out;
        // A synopsis, then what the command does.
        EXPECT_NE(help.Out.find("\n\n"), std::string::npos) << help.Out;
        EXPECT_EQ(help.Out.back(), '\n');
        // Every line fits a terminal of 80 columns.
        std::istringstream lines(help.Out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;

        // The same from -h, from "help NAME", and with help among other arguments: the
        // command does not run (a folder or file named in its arguments stays absent).
        EXPECT_EQ(test::RunZeboCli(name + " -h").Out, help.Out);
        EXPECT_EQ(test::RunZeboCli("help " + name).Out, help.Out);
        // Help given after other arguments still wins: the command exits 0, prints its usage, and
        // does not act on `absent` or `--yes`.
        const test::TCliRun among = test::RunZeboCli(name + " " + absent + " --yes -h");
        EXPECT_EQ(among.Status, 0);
        EXPECT_EQ(among.Out, help.Out);
    }
    EXPECT_TRUE(std::filesystem::is_empty(d.Path()));
}

TEST(CliUsage, UsageErrorsExitTwoWithTheSynopsisOnStandardError) {
    test::TTempDir d;
    // The folder named for `simulate`. Its run uses `--minutes 0` and must be refused before the
    // folder is made.
    const std::string dir = test::ShellQuoted(d.File("card"));
    struct TCase {
        std::string Args;
        std::string Says; // on standard error
    };
    // Each case must exit 2, print nothing on standard output, and write the given text on
    // standard error.
    const TCase cases[] = {
        {"", "usage: zebo-cli COMMAND"},
        {"nosuch", "unknown command 'nosuch'"},
        {"help a b", "usage: zebo-cli COMMAND"},
        {"header", "usage: zebo-cli header FILE"},
        {"header a.ZB1 b.ZB1", "usage: zebo-cli header FILE"},
        {"dump", "usage: zebo-cli dump FILE"},
        {"dump a.ZB1 --from", "--from"},
        {"dump a.ZB1 --to 12x", "--to needs a minute number"},
        {"open a b c d", "usage: zebo-cli open"},
        {"open --set a.ZB1 b.ZB1", "one FILE with --set"},
        {"process", "usage: zebo-cli process FILE.ZB1..."},
        {"process a.ZB1 --TweenLimitEdit", "--TweenLimitEdit needs a value"},
        {"process a.ZB1 --ReportWhich X", "unknown control or value --ReportWhich X"},
        {"simulate", "usage: zebo-cli simulate OUTDIR"},
        {"simulate " + dir + " --minutes 0", "--minutes 0 is not allowed"},
        {"upload DATA0.DEK --out a.ZB1", "--start and --out are needed"},
        {"upload DATA0.DEK --start '2024-01-01 00:00' --out a.ZB1 --zebo 10000", "--zebo needs"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args);
        const test::TCliRun r = test::RunZeboCli(c.Args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(d.Path())); // nothing was done
}

TEST(CliUsage, ResultsThatCannotBeWrittenAreAFailure) {
    // The shell sends standard output to /dev/full, where every write fails. Even help must then
    // exit 1 and say so on standard error.
    const test::TCliRun r = test::RunZeboCli("--help >/dev/full");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("writing standard output failed"), std::string::npos) << r.Err;
}

} // namespace
} // namespace zebo
