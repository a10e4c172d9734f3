// The logger's set-up files: the two layouts of SETUP.DEK, the second model's settings file,
// the defaults by logger number, the development blocks, and every refusal to write over a
// file that is not what it should be.

#include "core/sdcard/setup_commands.h"

#include "core/shell/shell_state.h"

#include "../../support/fixture_builder.h"
#include "../../support/recording_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace zebo {
namespace {

using test::ReadBytes;
using test::TRecordingUi;
using test::TTempDir;
using test::WriteBytes;

// Copies a set-up block into a vector, so it can be compared with the bytes ReadBytes returns.
std::vector<uint8_t> BlockBytes(const TSetupBlock& b) {
    return {b.begin(), b.end()};
}

// A card's SETUP.DEK as the formatting leaves it: a first-model block with the whole 512
// bytes, its tail marked so that a write beyond 128 bytes would show.
std::vector<uint8_t> FormattedSetup() {
    TZeboSetupValues v;
    v.ZeboNumber = 1234;
    v.Gain = 100;
    v.Hysteresis = 90;
    std::string error;
    // The built block is a whole first-model SETUP.DEK, tail included.
    auto bytes = BlockBytes(*BuildZeboSetupBlock(v, error));
    // From byte 128 on, the i % 251 pattern replaces the built tail. A tail rebuilt or zeroed by a
    // later write would no longer match the formatted one.
    for (size_t i = 128; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}

// A file rewritten in place keeps its inode. A file replaced by a new one would normally get a
// different inode, so RewriteChangesOnlyTheFirst128BytesInPlace compares them.
ino_t Inode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_ino;
}

TEST(SetupBlock, EachSettingLandsAtItsLayoutsByte) {
    // Distinct values, each past its lower bound, so every byte tells which setting it holds.
    TZeboSetupValues v;
    v.Gain = 111;
    v.Hysteresis = 91;
    v.SwitchFrom = 50;
    v.SwitchTo = 200;
    v.DutyCode = 4;
    v.FilterCode = 3;
    v.LimitCode = 1;
    // Four distinct bytes show where each part lands. Layout 0 stores the value big-endian in
    // bytes 75..78 (75 holds 1 and 78 holds 4), and layout 1 in bytes 73..76.
    v.CardBlocks = 0x01020304;
    v.ZminStart = 31;
    v.ZmaxStart = 251;
    v.MinStartPk = 2;
    v.MinAmp = 5;
    v.HalfRangeAddOn = 6;
    v.BWaddOn = 33;
    v.MinNcyc = 4;
    v.MinMaxPk = 13;
    v.WeakLimit = 7;
    v.StrongLimit = 77;
    v.MaxNcyc = 9;
    struct TCase {
        int zebo;
        int layout;
        std::vector<std::pair<int, int>> bytes; // position, value
    };
    // Layout 0 stores the number's high byte at 126 and its low byte at 127, and puts the gain at
    // 64. Layout 1 puts the gain at 77 and moves most settings; only it has bytes for
    // HalfRangeAddOn, WeakLimit and StrongLimit, at 86, 90 and 91.
    const TCase cases[] = {
        {124, 0, {{64, 111}, {65, 91}, {66, 50},   {67, 200}, {68, 4}, {72, 255},
                  {74, 255}, {75, 1},  {78, 4},    {80, 3},   {81, 1}, {86, 31},
                  {87, 251}, {84, 2},  {82, 5},    {85, 33},  {88, 4}, {83, 13},
                  {92, 9},   {126, 0}, {127, 124}, {69, 0},   {71, 0}}},
        {104, 1, {{77, 111}, {78, 91},   {64, 50}, {65, 200}, {66, 4},  {70, 255}, {72, 255},
                  {73, 1},   {76, 4},    {79, 3},  {81, 1},   {82, 31}, {83, 251}, {84, 2},
                  {85, 5},   {86, 6},    {87, 33}, {88, 4},   {89, 13}, {90, 7},   {91, 77},
                  {92, 9},   {127, 104}, {67, 0},  {69, 0}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.zebo);
        v.ZeboNumber = c.zebo;
        // The layout comes from the logger number: 124 gives 0 and 104 gives 1.
        v.Layout = SettingsLayout(c.zebo);
        ASSERT_EQ(v.Layout, c.layout);
        std::string error;
        const auto b = BuildZeboSetupBlock(v, error);
        ASSERT_TRUE(b) << error;
        // Every block starts with the eight signature characters and then 'a'.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data()), 8), "Orvantas");
        EXPECT_EQ((*b)[8], 'a');
        for (const auto& [at, value] : c.bytes)
            EXPECT_EQ((*b)[static_cast<size_t>(at)], value) << "byte " << at;
        EXPECT_EQ((*b)[191], 0); // below 489
    }
}

TEST(SetupBlock, WriterRules) {
    struct TCase {
        const char* what;
        std::function<void(TZeboSetupValues&)> set;
        int at;
        int expected;
    };
    // Each case changes one setting from the common base and checks one byte of layout 1. 128 is
    // the code that several settings use for none or off.
    const TCase cases[] = {
        {"switch from 30 is 0", [](auto& v) { v.SwitchFrom = 30; }, 64, 0},
        {"switch from 40 stays", [](auto& v) { v.SwitchFrom = 40; }, 64, 40},
        {"switch to 220 is 255", [](auto& v) { v.SwitchTo = 220; }, 65, 255},
        {"switch to 215 stays", [](auto& v) { v.SwitchTo = 215; }, 65, 215},
        {"filter 20kHz is 2", [](auto& v) { v.FilterCode = 2; }, 79, 2},
        {"filter 80kHz is 128", [](auto& v) { v.FilterCode = 0; }, 79, 128},
        {"no limit is 128", [](auto& v) { v.LimitCode = 0; }, 81, 128},
        {"noise adaptation adds 8", [](auto& v) { v.NoiseAdaptation = true; }, 81, 10},
        {"no noise adaptation on no limit",
         [](auto& v) {
             v.LimitCode = 0;
             v.NoiseAdaptation = true;
         },
         81, 128},
        {"empty hysteresis is 128", [](auto& v) { v.Hysteresis.reset(); }, 78, 128},
        {"hysteresis at least 20", [](auto& v) { v.Hysteresis = 5; }, 78, 20},
        {"range start at least 20", [](auto& v) { v.ZminStart = 3; }, 82, 20},
        {"range end at least 30", [](auto& v) { v.ZmaxStart = 3; }, 83, 30},
        {"half range 0 is 128", [](auto& v) { v.HalfRangeAddOn = 0; }, 86, 128},
        {"bandwidth 0 is 128", [](auto& v) { v.BWaddOn = 0; }, 87, 128},
        {"cycles 0 is 128", [](auto& v) { v.MinNcyc = 0; }, 88, 128},
        {"strong limit at least 50", [](auto& v) { v.StrongLimit = 10; }, 91, 50},
        {"low sensitivity start peak", [](auto& v) { v.LowSensitivity = true; }, 84, 5},
        {"low sensitivity amplitude", [](auto& v) { v.LowSensitivity = true; }, 85, 16},
        {"low sensitivity bandwidth", [](auto& v) { v.LowSensitivity = true; }, 87, 22},
        {"low sensitivity strong limit", [](auto& v) { v.LowSensitivity = true; }, 91, 250},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TZeboSetupValues v;
        v.ZeboNumber = 1234;
        v.Layout = 1;
        v.Gain = 100;
        v.Hysteresis = 90;
        // The case's change is applied last, so it overrides the base values set just above.
        c.set(v);
        std::string error;
        const auto b = BuildZeboSetupBlock(v, error);
        ASSERT_TRUE(b) << error;
        EXPECT_EQ((*b)[static_cast<size_t>(c.at)], c.expected);
    }
    // A gain of 256 does not fit a byte: the block is refused and the error names Gain. This block
    // relies on the default layout.
    TZeboSetupValues big;
    big.ZeboNumber = 600;
    big.Gain = 256;
    std::string error;
    EXPECT_FALSE(BuildZeboSetupBlock(big, error));
    EXPECT_NE(error.find("Gain"), std::string::npos);
    big.Gain = 100;
    EXPECT_EQ((*BuildZeboSetupBlock(big, error))[191], 1); // 489 and above
}

TEST(SetupBlock, CardSizeFromTheDataFilesBeside) {
    TTempDir dir;
    const std::string setup = dir.File("SETUP.DEK");
    // With no DATA files beside SETUP.DEK, the size falls back to 7,699,967 blocks.
    EXPECT_EQ(CardSizeBlocks(setup), 7'699'967);
    EXPECT_EQ(CardSizeText(CardSizeBlocks(setup)), "4GB  (7,699,967 blocks)");
    // Sparse files: 1,000,000 blocks over two files, then a gap that ends the count.
    std::filesystem::resize_file((WriteBytes(dir.File("DATA0.DEK"), {}), dir.File("DATA0.DEK")),
                                 512LL * 600'000);
    std::filesystem::resize_file((WriteBytes(dir.File("DATA1.DEK"), {}), dir.File("DATA1.DEK")),
                                 512LL * 400'000 + 100); // the part block does not count
    // DATA2 is missing, so DATA3 after the gap does not count. The 1,000,000 blocks of DATA0 and
    // DATA1, less 33, give 999,967.
    WriteBytes(dir.File("DATA3.DEK"), std::vector<uint8_t>(512 * 8, 0));
    EXPECT_EQ(CardSizeBlocks(setup), 2'000'000); // 999,967 is raised
    // Now 600,000 plus 2,000,000 blocks, less 33, is large enough to stand as counted.
    std::filesystem::resize_file(dir.File("DATA1.DEK"), 512LL * 2'000'000);
    EXPECT_EQ(CardSizeBlocks(setup), 2'600'000 - 33);
}

// The registered gains table gives the gain; the logger number picks the setup-file version and
// the other defaults.
TEST(SetupControls, DefaultsByLoggerNumber) {
    TRegisteredGains gains;
    gains.Gains[104] = 97;
    gains.Gains[600] = 111;
    gains.HighestNumber = 600;
    TSetupControls p;
    p.TargetZeboNumberChange(104, gains);
    EXPECT_EQ(p.UserGainEdit, "97");
    EXPECT_EQ(p.SetupFileVersionLbl, "SetupFile Version 1");
    EXPECT_EQ(p.ZeboVersionLbl, "0");
    EXPECT_EQ(p.StrongLimitEdit, "255");
    EXPECT_EQ(p.BWaddOnEdit, "30");
    EXPECT_EQ(p.ZeboNumberLbl, "Zebo 104 default settings");
    // 600 is the highest registered number, and its defaults differ from 104's in the limits and
    // peaks.
    p.TargetZeboNumberChange(600, gains);
    EXPECT_EQ(p.UserGainEdit, "111");
    EXPECT_EQ(p.ZeboVersionLbl, "1");
    EXPECT_EQ(p.StrongLimitEdit, "50");
    EXPECT_EQ(p.WeakLimitEdit, "8");
    EXPECT_EQ(p.MinMaxPkEdit, "3");

    // A number beyond the table: told, and the gain is unknown rather than read past it.
    TRecordingUi ui;
    p.TargetZeboNumberEdit = "5000";
    // 5000 is past HighestNumber, so the message is shown and the gain reads 0 rather than a value
    // from beyond the table.
    p.TargetZeboNumberEditChange(gains, ui);
    EXPECT_TRUE(ui.WasShown("Zebo number 5000 not found in database\n"));
    EXPECT_EQ(p.UserGainEdit, "0");
    EXPECT_EQ(p.ZeboNumberLbl, "Zebo 5000 default settings");
    // Words are left for the writers; other texts become 1000.
    p.TargetZeboNumberEdit = "Smode";
    p.TargetZeboNumberEditChange(gains, ui);
    EXPECT_EQ(p.ZeboNumberLbl, "");
    // Any other text that is not a number is replaced by 1000, and the defaults for 1000 are
    // loaded.
    p.TargetZeboNumberEdit = "x9";
    p.TargetZeboNumberEditChange(gains, ui);
    EXPECT_EQ(p.TargetZeboNumberEdit, "1000");
    EXPECT_EQ(p.ZeboNumberLbl, "Zebo 1000 default settings");
}

TEST(SetupControls, LabelClicksStepTheirCodes) {
    TSetupControls p;
    std::vector<std::string> seen;
    // Each click steps to the next duty code. The fifth click reaches continuous logging.
    for (int i = 0; i < 5; ++i) {
        p.MinsOffLblClick();
        seen.push_back(p.MinsOffLbl);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1 min ON, 1 min OFF", "1 min ON, 2 mins OFF",
                                              "1 min ON, 4 mins OFF", "1 min ON, 9 mins OFF",
                                              "Logging continuously"}));
    // With an unknown code, a click changes neither the code nor the label.
    p.DutyCode = 3; // not a code the labels know: left alone
    p.MinsOffLblClick();
    EXPECT_EQ(p.DutyCode, 3);
    // From the default limit code, the first click shows 65536 and the second shows No limit.
    p.LimitLblClick();
    EXPECT_EQ(p.LimitLbl, "65536");
    p.LimitLblClick();
    EXPECT_EQ(p.LimitLbl, "No limit");
    p.LimitLblFSClick(); // from any code but 2: 2
    EXPECT_EQ(p.LimitLblFS, "4096");
    p.LimitLblFSClick();
    EXPECT_EQ(p.LimitLblFS, "Adaptive");
    p.FilterLblFSClick();
    EXPECT_EQ(p.FilterLblFS, "10kHz");
    p.FilterLblClick();
    EXPECT_EQ(p.FilterLbl, "80kHz");
    // Five clicks from the default land on the second model's 1secs/min, which is code 10.
    for (int i = 0; i < 5; ++i) p.MinsOffLblFSClick();
    EXPECT_EQ(p.MinsOffLblFS, "1secs/min");
    EXPECT_EQ(p.DutyCodeFS, 10);
}

// The page reading a block back shows what the writer put there.
TEST(SetupControls, ReadsBackWhatWasWritten) {
    TRegisteredGains gains;
    // 124 uses layout 0 and 1234 uses layout 1, so the round trip covers both layouts.
    for (const int zebo : {124, 1234}) {
        SCOPED_TRACE(zebo);
        TSetupControls p;
        p.TargetZeboNumberChange(zebo, gains);
        p.UserGainEdit = "105";
        p.SwitchFromEdit = "60";
        // One click from the default duty code gives 1 min ON, 1 min OFF.
        p.MinsOffLblClick();
        p.FilterLblClick(); // 3: 10kHz
        std::string error;
        auto v = p.ZeboValues(zebo, false, error);
        ASSERT_TRUE(v) << error;
        // The card size a formatted card reports when no DATA files stand beside it.
        v->CardBlocks = 7'699'967;
        const auto block = BuildZeboSetupBlock(*v, error);
        ASSERT_TRUE(block);
        TSetupControls back;
        TRecordingUi ui;
        back.ReadZeboSettings(*block, "SETUP.DEK", true, ui);
        EXPECT_EQ(back.ZeboNumberLbl,
                  "   Values from SETUP.DEK, written for Zebo" + std::to_string(zebo));
        EXPECT_EQ(back.UserGainEdit, "105");
        EXPECT_EQ(back.SwitchFromEdit, "60");
        EXPECT_EQ(back.MinsOffLbl, "1 min ON, 1 min OFF");
        EXPECT_EQ(back.FilterLbl, "10kHz");
        EXPECT_EQ(back.LimitLbl, "4096");
        EXPECT_EQ(back.MinstoStart2Lbl, "0 mins to start");
        EXPECT_EQ(back.SDsizeLbl,
                  zebo == 124 ? "4GB    (7,699,967 blocks)" : "4GB  (7,699,967 blocks)");
        // Layout 0 has no half-range byte, so that edit is disabled for 124.
        EXPECT_EQ(back.HalfRangeAddOnEnabled, zebo != 124);
    }
    // A data file's header: the number and the year made from bytes 160..167.
    TSetupBlock header{};
    // The year is read from the first four of these bytes and the logger number from the last
    // four.
    std::memcpy(header.data() + 160, "20191234", 8);
    header[66] = 7; // layout 1 duty byte: no such code
    TSetupControls p;
    TRecordingUi ui;
    p.ReadZeboSettings(header, "Zebo1234 file01.ZB1", false, ui);
    EXPECT_EQ(p.YrMadeLbl, "Made in 2019");
    EXPECT_EQ(p.ZeboNumberLbl, "1234   Values from Zebo1234 file01.ZB1 written by Zebo1234"
                               "   SETUP as for Zebo0");
    // An unknown duty code is reported, and the page falls back to logging continuously.
    EXPECT_TRUE(ui.WasShown("error.. adopting default value.."));
    EXPECT_EQ(p.MinsOffLbl, "ON continuously");
}

TEST(SetupFile, RewriteChangesOnlyTheFirst128BytesInPlace) {
    TTempDir dir;
    const std::string path = dir.File("SETUP.DEK");
    const auto before = FormattedSetup();
    WriteBytes(path, before);
    // Taken before the rewrite, to show afterwards that the same file was written.
    const ino_t inode = Inode(path);

    TSetupControls page;
    TShellState shell;
    // The gain the page loads for 1500, which later shows up at byte 77.
    shell.RegisteredGains.Gains[1500] = 111;
    TTextList memo;
    TRecordingUi ui;
    TSetupContext c{page, memo, shell, ui};
    page.TargetZeboNumberEdit = "1500";
    // Going through the edit handler loads 1500's defaults, as a user typing the number would.
    page.TargetZeboNumberEditChange(shell.RegisteredGains, ui);
    // Each file dialog takes the next queued choice, so the rewrite opens this path.
    ui.FileChoices.push_back({path});
    RewriteSETUPfileBtnClick(c, TSetupButton::ChangeSetupFile);
    ASSERT_TRUE(ui.WasShown("SETUP file changed")) << (ui.Shown.empty() ? "" : ui.Shown.back());
    const auto after = ReadBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Inode(path), inode);
    // The tail from byte 128 on is the formatted pattern, unchanged.
    EXPECT_TRUE(std::equal(after.begin() + 128, after.end(), before.begin() + 128));
    EXPECT_EQ(after[77], 111); // layout 1 gain
    // Layout 1 holds the number's low byte at 127: 1500 % 256 is 220.
    EXPECT_EQ(after[127], 1500 % 256);
    EXPECT_EQ(page.RewriteSETUPfileBtn, "Change SETUP file on SD card");
    // The page reads the card size back after writing; with no DATA files beside, that is the
    // fallback size.
    EXPECT_EQ(page.SDsizeLbl, "4GB  (7,699,967 blocks)");
}

TEST(SetupFile, RefusesFilesThatAreNotSetupFiles) {
    TTempDir dir;
    std::string error;
    TZeboSetupValues v;
    v.ZeboNumber = 1234;
    v.Gain = 100;
    const TSetupBlock block = *BuildZeboSetupBlock(v, error);
    struct TCase {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    const auto formatted = FormattedSetup();
    // A wrong name, a 512-byte file with no set-up block, and a 100-byte file are each refused,
    // and the message names why.
    const TCase cases[] = {
        {"SETUP.TXT", formatted, "is not SETUP.DEK"},
        {"SETUP.DEK", std::vector<uint8_t>(512, 0), "does not hold a set-up block"},
        {"SETUP.DEK", std::vector<uint8_t>(formatted.begin(), formatted.begin() + 100),
         "shorter than a set-up block"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = dir.File(c.name);
        WriteBytes(path, c.bytes);
        const std::string why = WriteSetupDek(path, block);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // A refused file keeps every byte it had.
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    // A path in a directory that does not exist also gives a message rather than an empty string.
    EXPECT_NE(WriteSetupDek(dir.File("missing/SETUP.DEK"), block), "");
}

TEST(SetupFile, WriterRefusalsLeaveTheCardAlone) {
    TTempDir dir;
    const std::string path = dir.File("SETUP.DEK");
    const auto before = FormattedSetup();
    WriteBytes(path, before);
    TSetupControls page;
    TShellState shell;
    TTextList memo;
    struct TCase {
        const char* target;
        const char* gain;
        const char* hysteresis;
        const char* message;
    };
    // One page object serves every case, so each case sets all three edits afresh.
    const TCase cases[] = {
        {"1500", "0", "90", "Gain value required"},
        {"xyz", "100", "90", "Please enter valid ZEBO number, top left"},
        {"1500", "100", "2x", "UserHysteresisEdit holds '2x'"},
        {"1500", "256", "90", "Gain must be a whole number from 0 to 255"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message);
        TRecordingUi ui;
        TSetupContext ctx{page, memo, shell, ui};
        page.TargetZeboNumberEdit = c.target;
        page.UserGainEdit = c.gain;
        page.UserHysteresisEdit = c.hysteresis;
        ui.FileChoices.push_back({path});
        RewriteSETUPfileBtnClick(ctx, TSetupButton::ChangeSetupFile);
        EXPECT_TRUE(ui.ShownContaining(c.message)) << (ui.Shown.empty() ? "" : ui.Shown.back());
        // Whatever the refusal, SETUP.DEK keeps its formatted bytes.
        EXPECT_EQ(ReadBytes(path), before);
    }
}

TEST(SetupFile, SpecialBlocksAndTheSettingsFileOnThePc) {
    TTempDir dir;
    const std::string path = dir.File("SETUP.DEK");
    WriteBytes(path, FormattedSetup());
    TSetupControls page;
    TShellState shell;
    TTextList memo;
    TRecordingUi ui;
    TSetupContext c{page, memo, shell, ui};
    // The words are tested before the number, so "Smode" writes the set-up-mode block.
    page.TargetZeboNumberEdit = "Smode";
    ui.FileChoices.push_back({path});
    RewriteSETUPfileBtnClick(c, TSetupButton::ChangeSetupFile);
    EXPECT_TRUE(ui.WasShown("SetupMode SD card created"));
    // The whole file, tail included, now equals the set-up-mode block. The numbered rewrite, by
    // contrast, keeps bytes from 128 on.
    EXPECT_EQ(ReadBytes(path), BlockBytes(SetupModeBlock()));
    const auto s = SetupModeBlock();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()) + 11, 33),
              "Setup   Formatted 22 July 2008   ");
    EXPECT_EQ(s[64], 192);
    EXPECT_EQ(s[97], 4);
    const auto t = TestModeBlock();
    // SetupBlockKind recognizes the test-mode block from its bytes.
    EXPECT_EQ(SetupBlockKind(t.data(), t.size()), TSetupKind::TestMode);
    EXPECT_EQ(t[77], 100);
    EXPECT_EQ(t[91], 50);
    EXPECT_EQ(t[76], 255);

    page.TargetZeboNumberEdit = "Tmode";
    ui.FileChoices.push_back({path});
    RewriteSETUPfileBtnClick(c, TSetupButton::ChangeSetupFile);
    EXPECT_EQ(ReadBytes(path), BlockBytes(TestModeBlock()));

    // The ZBS file: its proposed name and all 512 bytes.
    page.TargetZeboNumberEdit = "600";
    // The edit holds 600, and TargetZeboNumberChange loads 600's defaults before the gain is
    // overridden.
    page.TargetZeboNumberChange(600, shell.RegisteredGains);
    page.UserGainEdit = "111";
    EXPECT_EQ(ProposedZbsName(page), "Temporary Gain111 sea  settings.ZBS");
    page.SwitchToEdit = "255";
    // Switch-to at 255 turns the proposed name from sea to tank.
    EXPECT_EQ(ProposedZbsName(page), "Temporary Gain111 tank  settings.ZBS");
    const std::string zbs = dir.File("card.ZBS");
    ui.SaveChoices.push_back(zbs);
    // The settings file goes to the queued save choice, not to the card.
    RewriteSETUPfileBtnClick(c, TSetupButton::CreateSettingsFile);
    EXPECT_TRUE(ui.WasShown("card.ZBS written"));
    const auto z = ReadBytes(zbs);
    ASSERT_EQ(z.size(), 512u);
    // 600 is at or above 489, so byte 191 holds 1.
    EXPECT_EQ(z[191], 1);
    EXPECT_EQ(z[77], 111);
    EXPECT_EQ(z[65], 255);
}

TEST(SetupFile, SecondModelFileKeepsTheLoggersOwnBytes) {
    TTempDir dir;
    const std::string path = dir.File("ZeboWS_settings.DEK");
    std::vector<uint8_t> before(512, 0);
    // The second model's file starts with its own ten-character signature.
    std::memcpy(before.data(), "Orvantas02", 10);
    std::memcpy(before.data() + 52, "W0042", 5); // the logger's number
    before[80] = 0;
    before[81] = 1;
    // Bytes 81 and 82 give 1 * 256 + 44 = 300 minutes to start.
    before[82] = 44; // 300 minutes to start
    before[86] = 0;
    before[87] = 0x75;
    before[88] = 0x7E;
    // Bytes 86..89 give 0x00757E20, which is 7,700,000 blocks, as read back below.
    before[89] = 0x20; // card size
    // A byte far past the written ranges, checked below to show the rest of the file is kept.
    before[300] = 99;
    WriteBytes(path, before);

    TSetupControls page;
    page.TargetZeboNumberEdit = "F42";
    page.SwitchToEdit = "220";
    // 65536 does not fit 16 bits and is not stored as it stands: bytes 154 and 155 end up as 0 and
    // 50.
    page.WavTotalLimitEditFS = "65536";
    // Below its floor, this limit is read back as 50.
    page.StrongLimit1EditFS = "10";
    page.MinsOffLblFSClick();
    TShellState shell;
    TTextList memo;
    TRecordingUi ui;
    TSetupContext c{page, memo, shell, ui};
    ui.FileChoices.push_back({path});
    RewriteSETUPfileBtnClick(c, TSetupButton::ChangeSetupFile);
    ASSERT_TRUE(ui.WasShown("Setup file created"));
    const auto after = ReadBytes(path);
    ASSERT_EQ(after.size(), 512u);
    // The logger's number, its minutes to start, its card size and unrelated bytes are all kept as
    // they were.
    for (const int kept : {52, 53, 54, 55, 56, 80, 81, 82, 86, 87, 88, 89, 300})
        EXPECT_EQ(after[static_cast<size_t>(kept)], before[static_cast<size_t>(kept)])
            << "byte " << kept;
    const std::vector<std::pair<int, int>> written = {
        {64, 1},  {76, 0},    {77, 255},  {78, 1},   {79, 1},    {83, 255}, {90, 0},   {128, 0},
        {129, 2}, {130, 2},   {131, 128}, {132, 30}, {133, 250}, {137, 0},  {138, 50}, {141, 255},
        {148, 1}, {151, 150}, {154, 0},   {155, 50}, {156, 16},  {157, 136}};
    for (const auto& [at, value] : written)
        EXPECT_EQ(after[static_cast<size_t>(at)], value) << "byte " << at;

    // The largest 16-bit total stays as it is.
    page.WavTotalLimitEditFS = "65535";
    ui.FileChoices.push_back({path});
    // The writer is called directly; the value fits 16 bits, so both of its bytes are 255.
    RewriteZebo_F_SETUPfile(c);
    EXPECT_EQ(ReadBytes(path)[154], 255);
    EXPECT_EQ(ReadBytes(path)[155], 255);

    // Reading it back fills the page.
    TSetupControls back;
    TSetupContext rc{back, memo, shell, ui};
    ui.FileChoices.push_back({path});
    // Reading the file fills a fresh page and writes 167 lines to the memo.
    ReadSettingsBtnFSClick(rc);
    EXPECT_EQ(back.ZeboVersionLbl, "Zebo-W");
    // The stored number W0042 is shown without its W.
    EXPECT_EQ(back.ZeboNumberLbl, "   Values from ZeboWS_settings.DEK for Zebo 0042");
    EXPECT_EQ(back.MinstoStart2Lbl, "300 mins to start");
    EXPECT_EQ(back.SDsizeLbl, "4GB  (7,700,000 blocks)");
    EXPECT_EQ(back.WavTotalLimitEdit, "65535");
    EXPECT_EQ(back.MinsOffLblFS, "1 min ON, 1 min OFF");
    EXPECT_EQ(back.StrongLimit1EditFS, "50");
    EXPECT_EQ(memo.Count(), 167u);
    EXPECT_EQ(memo.Lines()[9], "9\t50");

    // Not the second model's file: refused, untouched.
    const std::string other = dir.File("SETUP.DEK");
    WriteBytes(other, FormattedSetup());
    ui.FileChoices.push_back({other});
    // SETUP.DEK is refused by name, and its bytes are left as they were.
    RewriteZebo_F_SETUPfile(c);
    EXPECT_TRUE(ui.ShownContaining("is not ZeboWS_settings.DEK"));
    EXPECT_EQ(ReadBytes(other), FormattedSetup());
}

TEST(SetupFile, WriteParametersFromAnEepromValuesFile) {
    // GAIN=120 must still reach its byte with MinuteLimit, despite the space before its =, also in
    // the block.
    const std::string ini = "[Fixed]\nZebonumber=W1234\nHardwareV=H2.1x\nAmpID=7\n"
                            "TransducerRadVar=9\n[Variable]\nGAIN=120\nMinuteLimit =3\n";
    std::string zebo, error;
    const auto b = WriteParamsBlock(ini, zebo, error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(zebo, "W1234");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data()) + 52, 5), "W1234");
    // HardwareV has five characters, but only the first four are kept.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data()) + 66, 4), "H2.1");
    const std::vector<std::pair<int, int>> bytes = {
        {8, 170},   {9, 60},  {10, 160}, {11, 60},   {13, 1},    {78, 7},    {167, 9},
        {128, 120}, {129, 1}, {130, 3},  {133, 250}, {141, 150}, {149, 100}, {166, 7}};
    for (const auto& [at, value] : bytes)
        EXPECT_EQ((*b)[static_cast<size_t>(at)], value) << "byte " << at;
    // A GAIN past 255 refuses the whole block, and the error names the key.
    EXPECT_FALSE(WriteParamsBlock("[Variable]\nGAIN=300\n", zebo, error));
    EXPECT_NE(error.find("GAIN"), std::string::npos);

    TTempDir dir;
    const std::string path = dir.File("SETUP.DEK");
    WriteBytes(path, FormattedSetup());
    WriteBytes(dir.File("values.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
    TSetupControls page;
    TShellState shell;
    TTextList memo;
    TRecordingUi ui;
    TSetupContext c{page, memo, shell, ui};
    // The ini file is chosen first and SETUP.DEK second, in the order the command opens its
    // dialogs.
    ui.FileChoices.push_back({dir.File("values.ini")});
    ui.FileChoices.push_back({path});
    MakeSETUPtoWriteParamsClick(c);
    EXPECT_TRUE(ui.WasShown("SETUP.DEK for ZeboW1234 created"));
    // The whole of SETUP.DEK becomes the parameters block.
    EXPECT_EQ(ReadBytes(path), BlockBytes(*b));
    ui.FileChoices.push_back({path});
    MakeSETUPtoSetFlashesBtnClick(c);
    EXPECT_EQ(ReadBytes(path), BlockBytes(WriteFlashesBlock()));
}

TEST(SetupFile, EepromValuesStayWithinTheHeaderOfACardsData0) {
    TTempDir dir;
    const std::string data0 = dir.File("DATA0.DEK");
    std::vector<uint8_t> card(512 * 4, 0xAB);
    // The logger number in the header at 164..167 marks this file as a card's DATA0.
    std::memcpy(card.data() + 164, "1234", 4);
    WriteBytes(data0, card);
    std::string error;
    // Blank lines are skipped and a trailing carriage return is dropped.
    EXPECT_EQ(ParseEepromValues("1\n2\n\n3\r\n", error), (std::vector<uint8_t>{1, 2, 3}));
    struct TCase {
        std::string text;
        const char* why;
    };
    std::string many;
    for (int i = 0; i < 513; ++i) many += "1\n";
    const TCase refused[] = {
        {"1\n256\n", "Line 2 holds '256'"},
        {"1\n-1\n", "Line 2 holds '-1'"},
        {"7x\n", "Line 1 holds '7x'"},
        {many, "more than 512 values"},
        {"\n", "no values"},
    };
    for (const TCase& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(ParseEepromValues(c.text, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // DATA0.DEK is checked by name and content before a byte is written.
    const std::vector<uint8_t> values = {9, 8, 7};
    std::vector<uint8_t> noHeader = card;
    // Spoiling one digit of the number makes the header unreadable as a card's.
    noHeader[165] = 'x';
    std::filesystem::create_directories(dir.File("bad"));
    WriteBytes(dir.File("bad/DATA0.DEK"), noHeader);
    WriteBytes(dir.File("DATA1.DEK"), card);
    std::vector<uint8_t> ragged = card;
    // One byte past four blocks means the file is not whole 512-byte blocks.
    ragged.push_back(0);
    std::filesystem::create_directories(dir.File("ragged"));
    WriteBytes(dir.File("ragged/DATA0.DEK"), ragged);
    EXPECT_NE(WriteEepromValuesToData0(dir.File("bad/DATA0.DEK"), values).find("Zebo number"),
              std::string::npos);
    EXPECT_NE(WriteEepromValuesToData0(dir.File("DATA1.DEK"), values).find("is not DATA0.DEK"),
              std::string::npos);
    EXPECT_NE(WriteEepromValuesToData0(dir.File("ragged/DATA0.DEK"), values).find("whole 512"),
              std::string::npos);
    // Each refusal leaves its file byte for byte as it was.
    EXPECT_EQ(ReadBytes(dir.File("bad/DATA0.DEK")), noHeader);
    EXPECT_EQ(ReadBytes(dir.File("ragged/DATA0.DEK")), ragged);
    EXPECT_EQ(WriteEepromValuesToData0(data0, values), "");
    auto expected = card;
    // The values go to the first bytes of DATA0; every later byte is unchanged.
    std::copy(values.begin(), values.end(), expected.begin());
    EXPECT_EQ(ReadBytes(data0), expected);
}

} // namespace
} // namespace zebo
