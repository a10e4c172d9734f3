/*
 * Tests the card tools that read a DATA0 header block and raw blocks: LoggingSummaryLines, which
 * turns the header's summary and settings bytes into text lines and checks the gain used against
 * the registered gains, the two button handlers that put those lines or a block dump into SDMemo,
 * and BlockLines. Each summary case starts from SummaryHeader, changes a few bytes and then looks
 * for one line, in whole or by prefix. The block tests write files of known bytes and read them
 * back as "offset\tbyte" lines, one line per byte.
 */
#include "card_tools_fixture.h"
#include "core/sdcard/card_block.h"
#include "core/sdcard/card_summary.h"
#include "core/sdcard/upload_controls.h"
#include "core/shell/big_endian.h"
#include "core/shell/binary_file.h"
#include "core/shell/minute_time.h"
#include "core/shell/shell_state.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace zebo {
namespace {

// True only for an exact match of a whole line.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// Used where only the start of a line is fixed, or to show that no line of a kind appears at all.
bool HasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.starts_with(prefix); });
}

// A summary header of Zebo 1234 (layout 1): X = 20,160, L - 1 = 10,079, B = 200,000.
std::vector<uint8_t> SummaryHeader() {
    // Offsets 128, 132 and 135 are filled big-endian. X = 20,160 minutes is 14 days and L = 10,080
    // is 7 days, half of X, which the "14d" and "7d   50%" lines expect.
    std::vector<uint8_t> h = test::CardHeaderBlock("1234");
    PutBE32(h.data() + 128, 200'000);
    PutBE24(h.data() + 132, 20'160);
    PutBE24(h.data() + 135, 10'079);
    return h;
}

// Only the entry at `number` is set, and only when number > 0. The tests treat entries left at 0
// as unregistered.
TRegisteredGains Gains(int highest, int number = 0, int gain = 0) {
    TRegisteredGains g;
    g.HighestNumber = highest;
    if (number > 0) g.Gains[static_cast<size_t>(number)] = static_cast<uint8_t>(gain);
    return g;
}

// Set edits a fresh copy of SummaryHeader, and Present says whether Line must be found in the
// output.
struct TSummaryCase {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Set;
    std::string Line; // the line looked for
    bool Present;
    bool WholeLine = true; // false: a line starting with Line
};

TEST(LoggingSummary, LinesFollowTheHeaderFields) {
    // Writes four ASCII digits into bytes 164..167. The layout 0 cases use it to change the number
    // to 0050.
    auto zebo = [](const char* n) {
        return [n](std::vector<uint8_t>& h) { std::copy(n, n + 4, h.begin() + 164); };
    };
    // Worked value for the clicks line: 102,339,520 / 100,790 = 1015.37, shown as 1015. 0xFD has
    // 01 in its low two bits, so it reads as code 1, the same as a plain 1.
    const std::vector<TSummaryCase> cases = {
        {"number", [](auto&) {}, "Zebo number 1234", true},
        {"overall", [](auto&) {}, "Overall minutes  \t14d ", true},
        {"logging", [](auto&) {}, "Logging minutes  \t7d   50%", true},
        // (200,000 x 512 - 6 x 10,080) div (10 x 10,079)
        {"clicks a minute", [](auto&) {}, "Av clicks/m \t1015", true},
        {"no logging summary", [](auto& h) { PutBE24(h.data() + 132, 0); },
         "No summary of logging found.", true},
        {"no overall line without X", [](auto& h) { PutBE24(h.data() + 132, 0); },
         "Overall minutes", false, false},
        {"one logging minute: no clicks a minute", [](auto& h) { PutBE24(h.data() + 135, 0); },
         "Av clicks/m", false, false},
        {"first and last minute",
         [](auto& h) {
             // The last minute is 1440 minutes after the first. The expected text is built with
             // MinuteDateText, so the case does not depend on the date format.
             PutBE32(h.data() + 256, 56'940'000);
             PutBE32(h.data() + 260, 56'940'000 + 1440);
         },
         MinuteDateText(56'940'000) + " to " + MinuteDateText(56'940'000 + 1440), true},
        {"limit code 0", [](auto& h) { h[81] = 0; },
         "No limit on number of clicks logged per minute", true},
        {"limit code 1 in the low bits", [](auto& h) { h[81] = 0xFD; },
         "Limit on clicks logged per minute =  1024", true},
        {"limit code 3", [](auto& h) { h[81] = 3; }, "Limit on clicks logged per minute =  65536",
         true},
        {"limit minutes when L <= 100",
         [](auto& h) {
             // L = 50 here, which is not above 100, so the count of 10 minutes is shown as it is.
             PutBE24(h.data() + 135, 49);
             PutBE24(h.data() + 138, 10);
         },
         "Mins reaching limit \t10", true},
        {"limit percent when L > 100",
         [](auto& h) {
             // L = 500, so the 10 minutes are shown as a percentage: 10 / 500 = 2%.
             PutBE24(h.data() + 135, 499);
             PutBE24(h.data() + 138, 10);
         },
         "%mins reaching limit \t2", true},
        {"layout 1 frequency range",
         [](auto& h) {
             // Byte 82 is the range start and byte 83 the end. 166 and 20 are 5000 divided by 30
             // and by 250, truncated.
             h[82] = 30;
             h[83] = 250;
         },
         "Frange\t\t166 kHz\t20 kHz", true},
        {"layout 1 range start 0: no line", [](auto& h) { h[83] = 250; }, "Frange", false, false},
        {"layout 1 range end 0: no line", [](auto& h) { h[82] = 30; }, "Frange", false, false},
        {"layout 1 gain and hysteresis",
         [](auto& h) {
             // Byte 77 is also the gain used that the gain check reads.
             h[77] = 9;
             h[78] = 2;
         },
         "Gain,Hys\t\t9,2", true},
        {"layout 1 OFF minutes", [](auto& h) { h[66] = 5; },
         "Intermittent logging: 5minutes OFF between minutes ON", true},
        {"no OFF minutes: no line", [](auto&) {}, "Intermittent logging", false, false},
        {"layout 1 filter", [](auto& h) { h[79] = 2; }, "Filter\t\t20 kHz", true},
        {"unknown filter", [](auto& h) { h[79] = 9; }, "Filter\t\t?", true},
        {"layout 0 switch range",
         [&](auto& h) {
             // Byte 66 counts OFF minutes in layout 1 but is the low end of the switch range in
             // layout 0.
             zebo("0050")(h);
             h[66] = 20;
             h[67] = 200;
         },
         "Switch range\t20\t200", true},
        {"layout 0 range byte 0 counts as 1",
         [&](auto& h) {
             zebo("0050")(h);
             // The other range byte stays 0 and counts as 1, giving 5000 / 1 = 5000 kHz.
             h[87] = 250;
         },
         "Frange\t\t5000 kHz\t20 kHz", true},
        {"layout 0 gain",
         [&](auto& h) {
             zebo("0050")(h);
             h[64] = 6;
             h[65] = 1;
         },
         "G,H\t\t6,1", true},
    };
    for (const TSummaryCase& c : cases) {
        // A fresh header for each case, so an edit in one case never reaches the next.
        std::vector<uint8_t> h = SummaryHeader();
        c.Set(h);
        // A highest registered number of 3000 with no gains registered keeps Zebo 1234 clear of
        // both gain warnings.
        const std::vector<std::string> lines = LoggingSummaryLines(h.data(), Gains(3000));
        const bool found = c.WholeLine ? Has(lines, c.Line) : HasPrefix(lines, c.Line);
        EXPECT_EQ(found, c.Present) << c.What;
    }
}

TEST(LoggingSummary, EndsWithAShortenedRuleAndStartsWithTheSlotName) {
    const std::vector<uint8_t> h = SummaryHeader();
    // The slot name given becomes the first line, ahead of the number line.
    const std::vector<std::string> lines =
        LoggingSummaryLines(h.data(), Gains(3000), std::string("Bay.ZB1    (2)"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "Bay.ZB1    (2)");
    EXPECT_EQ(lines[1], "Zebo number 1234");
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), std::string(27, '~'));

    // With bytes 164..167 zero, the result is just two lines, and its rule is 31 tildes rather
    // than 27.
    const std::vector<uint8_t> none = test::CardHeaderBlock("");
    EXPECT_EQ(LoggingSummaryLines(none.data(), Gains(3000)),
              (std::vector<std::string>{"No settings summary present", std::string(31, '~')}));
}

TEST(LoggingSummary, GainCheckAgainstTheRegisteredGains) {
    auto linesOf = [](const char* zebo, int gainUsed, const TRegisteredGains& g) {
        std::vector<uint8_t> h = SummaryHeader();
        std::copy(zebo, zebo + 4, h.begin() + 164);
        h[77] = static_cast<uint8_t>(gainUsed);
        return LoggingSummaryLines(h.data(), g);
    };
    // Just above the highest registered number: the four-line warning, in order.
    std::vector<std::string> l = linesOf("1001", 9, Gains(1000));
    auto at = std::find(l.begin(), l.end(), "\tWARNING Zebo gain has not been checked as");
    ASSERT_NE(at, l.end());
    ASSERT_GE(l.end() - at, 4);
    EXPECT_EQ(at[1], "\ta version of ZEBO specific settings.txt");
    EXPECT_EQ(at[2], "\tincluding this ZEBO was not found.");
    // Only the leading tab of the fourth line is checked.
    EXPECT_TRUE(at[3].starts_with("\t")) << at[3];
    // The highest registered number itself, and numbers above 1731, are not warned about.
    EXPECT_FALSE(HasPrefix(linesOf("1000", 9, Gains(1000)), "\tWARNING"));
    EXPECT_FALSE(HasPrefix(linesOf("1800", 9, Gains(1000)), "\tWARNING"));
    // Even with a registered gain of 5 against 9 used, 1800 gives no mismatch warning.
    EXPECT_FALSE(HasPrefix(linesOf("1800", 9, Gains(2000, 1800, 5)), "\t!!! Warning !!!"));
    // A registered gain that differs from the one used.
    l = linesOf("0500", 7, Gains(1000, 500, 9));
    at = std::find(l.begin(), l.end(), "\t!!! Warning !!!");
    ASSERT_NE(at, l.end());
    ASSERT_GE(l.end() - at, 5);
    EXPECT_EQ(at[1], "\tZebo operated at incorrect gain");
    EXPECT_EQ(at[2], "\tDo not re-use this SD card");
    EXPECT_EQ(at[3], "\tGain used does not match calibration gain");
    EXPECT_EQ(at[4], "\tCalibrated @ 9  Operated @7");
    EXPECT_FALSE(HasPrefix(linesOf("0500", 9, Gains(1000, 500, 9)), "\t!!!"));
    EXPECT_FALSE(HasPrefix(linesOf("0500", 7, Gains(1000)), "\t!!!")); // none registered
}

TEST(ShowSummaryBtnClick, SummaryIntoSDMemoOnlyForADATA0WithANumber) {
    test::TTempDir d;
    test::WriteBytes(d.File("DATA0.DEK"), SummaryHeader());
    test::WriteBytes(d.File("OTHER.DEK"), SummaryHeader());
    std::vector<uint8_t> none = SummaryHeader();
    std::fill(none.begin() + 164, none.begin() + 168, 0);
    std::filesystem::create_directories(d.File("blank"));
    test::WriteBytes(d.File("blank/DATA0.DEK"), none);

    TUploadControls page;
    TShellState shell;
    shell.RegisteredGains = Gains(3000);
    // A line already in the memo, to see where the summary lands.
    page.SDMemo.Add("end.");
    test::TScriptedUI ui;
    ui.OpenPath = d.File("DATA0.DEK");
    EXPECT_TRUE(ShowSummaryBtnClick(page, shell, ui));
    EXPECT_EQ(page.SDMemo.Lines().front(), "Zebo number 1234"); // the help text went first
    EXPECT_TRUE(Has(page.SDMemo.Lines(), "Av clicks/m \t1015"));

    page.SDMemo.Clear();
    ui.OpenPath = d.File("OTHER.DEK");
    // Same bytes as DATA0.DEK, but the file name alone makes it refused.
    EXPECT_FALSE(ShowSummaryBtnClick(page, shell, ui));
    ui.OpenPath = d.File("blank/DATA0.DEK");
    EXPECT_FALSE(ShowSummaryBtnClick(page, shell, ui));
    // Neither refusal wrote to the memo. The blank-number case reports through a message instead.
    EXPECT_TRUE(page.SDMemo.Empty());
    EXPECT_EQ(ui.Messages, std::vector<std::string>{"No logging summary present"});
    ui.OpenPath = d.File("absent/DATA0.DEK");
    EXPECT_FALSE(ShowSummaryBtnClick(page, shell, ui));
    EXPECT_EQ(ui.Messages.back(), "DATA0.DEK not Opened successfully");
}

TEST(BlockLines, ListsTheBytesOfOneBlockAtAnySize) {
    test::TTempDir d;
    std::vector<uint8_t> bytes(1000);
    // Byte i holds i mod 251, so offset 300 holds 49, 511 holds 9, and block 2 starts at byte 512,
    // which holds 10.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    test::WriteBytes(d.File("f.bin"), bytes);
    TBlockDump b = BlockLines(d.File("f.bin"), 1);
    ASSERT_EQ(b.Lines.size(), 512u);
    EXPECT_EQ(b.Lines[0], "0\t0");
    EXPECT_EQ(b.Lines[300], "300\t49");
    EXPECT_EQ(b.Lines[511], "511\t9");
    b = BlockLines(d.File("f.bin"), 2); // the file ends inside it
    ASSERT_EQ(b.Lines.size(), 1000u - 512u);
    EXPECT_EQ(b.Lines[0], "0\t10");
    // Block 3 would start at byte 1024, past the 1000-byte end. The result is no lines and no
    // error text.
    EXPECT_TRUE(BlockLines(d.File("f.bin"), 3).Lines.empty());
    EXPECT_TRUE(BlockLines(d.File("f.bin"), 3).Error.empty());

    // A block past what 32-bit positions reach (n x 512 above 2^31): a sparse file.
    const int64_t far = 5'000'000;
    {
        TBinaryFile f;
        ASSERT_TRUE(f.Open(d.File("big.bin"), TBinaryFile::TMode::CreateNew).Ok());
        const uint8_t mark[3] = {11, 22, 33};
        ASSERT_TRUE(f.WriteAt((far - 1) * 512 + 509, mark, 3).Ok());
    }
    b = BlockLines(d.File("big.bin"), far);
    ASSERT_EQ(b.Lines.size(), 512u);
    EXPECT_EQ(b.Lines[0], "0\t0");
    EXPECT_EQ(b.Lines[509], "509\t11");
    EXPECT_EQ(b.Lines[511], "511\t33");
    EXPECT_TRUE(BlockLines(d.File("big.bin"), far + 1).Lines.empty());
}

TEST(ShowBlockBtnClick, BoxBelowOneBecomesOneAndFailuresAreSaid) {
    test::TTempDir d;
    test::WriteBytes(d.File("f.bin"), std::vector<uint8_t>(600, 5));
    TUploadControls page;
    test::TScriptedUI ui;
    ui.OpenPath = d.File("f.bin");
    // Zero, a negative number and text are all set back to "1" and show block 1.
    for (const char* box : {"0", "-3", "x"}) {
        page.BlockNEdit = box;
        EXPECT_TRUE(ShowBlockBtnClick(page, ui)) << box;
        EXPECT_EQ(page.BlockNEdit, "1") << box;
        EXPECT_EQ(page.SDMemo.Count(), 512u) << box;
    }
    page.BlockNEdit = "2";
    EXPECT_TRUE(ShowBlockBtnClick(page, ui));
    // The file is 600 bytes, so block 2 holds 600 - 512 = 88 bytes. A count of 88, not 600, shows
    // the memo was cleared.
    EXPECT_EQ(page.SDMemo.Count(), 88u); // cleared first
    ui.OpenPath = d.File("absent.bin");
    EXPECT_FALSE(ShowBlockBtnClick(page, ui));
    // The open failure goes to TimedMessages, not Messages.
    EXPECT_EQ(ui.TimedMessages.back(), "File not Opened successfully");
}

} // namespace
} // namespace zebo
