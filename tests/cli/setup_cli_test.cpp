// zebo-cli setup on simulated cards of both models: show, rewrite in place, a ZBS file, the
// development blocks, and the refusals that leave a card as it was.

#include "support/fixture_builder.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zebo {
namespace {

using test::ReadBytes;
using test::RunZeboCli;
using test::ShellQuoted;

// "NAME\tVALUE" of a --show table.
std::string Setting(const std::string& table, const std::string& name) {
    // Matching "\nNAME\t" finds whole names only, never part of a longer name, and it skips the
    // first line, which is the heading.
    const std::string key = "\n" + name + "\t";
    const size_t at = table.find(key);
    if (at == std::string::npos) return "<none>";
    const size_t from = at + key.size();
    // On a last line with no newline, find returns npos and substr takes the rest of the table.
    return table.substr(from, table.find('\n', from) - from);
}

TEST(CliSetup, SimulatedCardCarriesItsSetupFileAndTakesChanges) {
    test::TTempDir d;
    const std::string card = d.File("card");
    ASSERT_EQ(
        RunZeboCli("simulate " + ShellQuoted(card) + " --minutes 30 --file-mb 1 --zebo 600").Status,
        0);
    const std::string setup = card + "/SETUP.DEK";
    const std::string data0 = card + "/DATA0.DEK";
    ASSERT_TRUE(std::filesystem::exists(setup));
    // The first model's card has SETUP.DEK but not ZeboWS_settings.DEK, which is the second
    // model's settings file.
    EXPECT_FALSE(std::filesystem::exists(card + "/ZeboWS_settings.DEK"));

    const auto show = RunZeboCli("setup " + ShellQuoted(setup) + " --show");
    ASSERT_EQ(show.Status, 0) << show.Err;
    EXPECT_TRUE(show.Out.starts_with("setting\tvalue\n"));
    EXPECT_EQ(Setting(show.Out, "ZeboNumberLbl"), "Values from SETUP.DEK, written for Zebo600");
    // The card's settings are those the logger logged with (the DATA0 header's block).
    const auto header = RunZeboCli("setup " + ShellQuoted(data0) + " --show");
    ASSERT_EQ(header.Status, 0) << header.Err;
    // Each of these settings in SETUP.DEK must read the same as in the block of DATA0.DEK's
    // header.
    for (const char* name : {"UserGainEdit", "SwitchFromEdit", "SwitchToEdit", "FilterLbl",
                             "LimitLbl", "ZminStartEdit"})
        EXPECT_EQ(Setting(show.Out, name), Setting(header.Out, name)) << name;
    EXPECT_EQ(Setting(show.Out, "SwitchToEdit"), "200");

    const auto before = ReadBytes(setup);
    const auto change = RunZeboCli("setup " + ShellQuoted(setup) +
                                   " --set UserGainEdit=111 --set FilterLbl=40kHz"
                                   " --set MinsOffLbl=4 --set SwitchToEdit=220");
    ASSERT_EQ(change.Status, 0) << change.Err;
    const auto after = ReadBytes(setup);
    // The size is the same and every byte from 128 on is unchanged, so the edits stay within the
    // first 128 bytes.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(after.begin() + 128, after.end(), before.begin() + 128));
    const auto shown = RunZeboCli("setup " + ShellQuoted(setup) + " --show").Out;
    EXPECT_EQ(Setting(shown, "UserGainEdit"), "111");
    EXPECT_EQ(Setting(shown, "FilterLbl"), "40kHz");
    // MinsOffLbl is set as a number but reads back as its label.
    EXPECT_EQ(Setting(shown, "MinsOffLbl"), "1 min ON, 4 mins OFF");
    EXPECT_EQ(Setting(shown, "SwitchToEdit"), "255");
    EXPECT_EQ(Setting(shown, "SDsizeLbl"), "1GB  (2,000,000 blocks)"); // a small card

    // A ZBS file beside: never over an existing one without --force.
    const std::string zbs = d.File("card.ZBS");
    // --write-zbs writes a 512-byte file at the given path. A second write to the same path
    // without --force exits 1.
    ASSERT_EQ(RunZeboCli("setup " + ShellQuoted(setup) + " --write-zbs " + ShellQuoted(zbs)).Status,
              0);
    EXPECT_EQ(ReadBytes(zbs).size(), 512u);
    EXPECT_EQ(ReadBytes(zbs)[191], 1);
    EXPECT_EQ(RunZeboCli("setup " + ShellQuoted(setup) + " --write-zbs " + ShellQuoted(zbs)).Status,
              1);

    // Refusals leave the card alone: wrong names, a bad value, unknown settings.
    struct TCase {
        std::string args;
        int status;
        const char* says;
    };
    // The wrong file, a gain out of range and --zebo without a gain fail with 1. An unknown name,
    // a refused FilterLbl value and no action at all are usage errors and exit 2.
    const TCase refused[] = {
        {ShellQuoted(data0) + " --set UserGainEdit=100", 1, "is not SETUP.DEK"},
        {ShellQuoted(setup) + " --set UserGainEdit=300", 1, "Gain must be a whole number"},
        {ShellQuoted(setup) + " --set Nonsense=1", 2, "no setting called 'Nonsense'"},
        {ShellQuoted(setup) + " --set FilterLbl=30kHz", 2, "FilterLbl is 80kHz"},
        {ShellQuoted(setup) + " --zebo 700", 1, "Gain value required"},
        {ShellQuoted(setup), 2, "nothing to do"},
    };
    const auto cardBefore = ReadBytes(setup);
    const auto data0Before = ReadBytes(data0);
    for (const TCase& c : refused) {
        SCOPED_TRACE(c.args);
        const auto r = RunZeboCli("setup " + c.args);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_NE(r.Err.find(c.says), std::string::npos) << r.Err;
    }
    // None of the refusals changed SETUP.DEK or DATA0.DEK.
    EXPECT_EQ(ReadBytes(setup), cardBefore);
    EXPECT_EQ(ReadBytes(data0), data0Before);

    // The development blocks.
    ASSERT_EQ(RunZeboCli("setup " + ShellQuoted(setup) + " --block setup-mode").Status, 0);
    const auto smode = ReadBytes(setup);
    EXPECT_EQ(std::string(smode.begin() + 11, smode.begin() + 44),
              "Setup   Formatted 22 July 2008   ");
    const std::string values = d.File("values.txt");
    // The values file holds one number per line: 7, then 8.
    test::WriteBytes(values, {'7', '\n', '8', '\n'});
    ASSERT_EQ(RunZeboCli("setup " + ShellQuoted(data0) + " --eeprom-values " + ShellQuoted(values))
                  .Status,
              0);
    // --eeprom-values writes those numbers into the first two bytes of DATA0.DEK and changes
    // nothing else.
    auto expected = data0Before;
    expected[0] = 7;
    expected[1] = 8;
    EXPECT_EQ(ReadBytes(data0), expected);
}

TEST(CliSetup, SecondModelCardHasItsOwnSettingsFile) {
    test::TTempDir d;
    const std::string card = d.File("w");
    // --model W makes a card of the second model, which keeps its settings in ZeboWS_settings.DEK.
    ASSERT_EQ(RunZeboCli("simulate " + ShellQuoted(card) +
                         " --minutes 10 --file-mb 1 --zebo 42"
                         " --model W")
                  .Status,
              0);
    const std::string file = card + "/ZeboWS_settings.DEK";
    const auto show = RunZeboCli("setup " + ShellQuoted(file) + " --show");
    ASSERT_EQ(show.Status, 0) << show.Err;
    EXPECT_EQ(Setting(show.Out, "ZeboVersionLbl"), "Zebo-W");
    EXPECT_EQ(Setting(show.Out, "ZeboNumberLbl"), "Values from ZeboWS_settings.DEK for Zebo 0042");
    EXPECT_EQ(Setting(show.Out, "WavMinAmpEditFS"), "150");
    // DATA0.DEK carries the second model's mark, so its settings read as the second model's.
    EXPECT_EQ(Setting(RunZeboCli("setup " + ShellQuoted(card + "/DATA0.DEK") + " --show").Out,
                      "ZeboVersionLbl"),
              "Zebo-W");

    const auto before = ReadBytes(file);
    // After setting WavTotalLimitEditFS=70000, the test expects bytes 154 and 155 to read 0 and
    // 50.
    ASSERT_EQ(RunZeboCli("setup " + ShellQuoted(file) + " --set WavTotalLimitEditFS=70000").Status,
              0);
    const auto after = ReadBytes(file);
    EXPECT_EQ(after[154], 0);
    EXPECT_EQ(after[155], 50);
    // The logger's number and the card size stay.
    EXPECT_TRUE(std::equal(after.begin() + 52, after.begin() + 64, before.begin() + 52));
    EXPECT_TRUE(std::equal(after.begin() + 86, after.begin() + 90, before.begin() + 86));
}

} // namespace
} // namespace zebo
