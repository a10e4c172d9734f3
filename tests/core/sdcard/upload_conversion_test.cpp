/*
 * Tests that build synthetic cards with TCardFixture, run the upload over them through
 * TUploadFixture::Run or ReadSDdataBtnClick, and read the resulting ZB1 files back with
 * test::ReadZB1 to check minute counts, clicks and header fields. Besides the files, each test
 * checks what the upload reports: log lines, timed and plain messages, page labels and the
 * result's DataLost and Stopped fields. Cases cover how the data's end is found, how a large
 * output splits into numbered files, and damaged or unreadable cards. A few cases limit or stop
 * the run partway (STOP, file size limits, the file count cap), checking that every ZB1 file left
 * behind ends with its end marker and holds whole minutes.
 */
#include "upload_fixture.h"

#include "core/datafiles/minute_map_file.h"
#include "core/shell/text_helpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

namespace zebo {
namespace {

using test::TCardFixture;
using test::TRawClick;
using test::TUploadFixture;

// Only Time is set; every other field keeps its default, so tests that use it vary nothing but the
// click's time.
TRawClick At(uint32_t time) {
    TRawClick c;
    c.Time = time;
    return c;
}

// Counts log lines containing the substring, so a line that holds it twice still counts once.
size_t CountLines(const TUploadFixture& f, const std::string& part) {
    return static_cast<size_t>(
        std::count_if(f.Log().begin(), f.Log().end(),
                      [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

TEST(UploadConversion, ThirteenBlanksEndTheDataTwelveDoNot) {
    TCardFixture card;
    // Minutes 0 and 1 with two clicks each, a run of 12 blanks, minute 2, a run of 13 blanks, then
    // minute 3, so the two blank runs sit on either side of the limit.
    card.Minutes(2, 0, 2).Blanks(12).Minutes(1, 2, 2).Blanks(13).Minutes(1, 3, 2);
    for (const auto& [limit, minutes] :
         std::vector<std::pair<std::string, size_t>>{{"12", 3}, {"", 3}, {"x", 3}, {"13", 4}}) {
        TUploadFixture f;
        f.Page.BlanksLimitEdit = limit;
        f.Sess.AdminMode = true;
        ASSERT_EQ(f.Run(card).Files.size(), 1u) << limit;
        const test::TZB1Content z = test::ReadZB1(f.Out);
        EXPECT_TRUE(z.EndMarker);
        EXPECT_EQ(z.Minutes.size(), minutes) << limit;
        EXPECT_EQ(z.Header.LastLoggedMin(),
                  z.Header.FirstLoggedMin() + static_cast<int64_t>(minutes) - 1);
        if (minutes == 3) {
            EXPECT_EQ(f.UI.TimedMessages.back(), "NofBlanks > BlanksLimit 13") << limit;
        } else {
            EXPECT_TRUE(f.LogHas("No blank end to the data after")); // the files ran out
        }
        // The label shows 13 in every case, whatever limit was typed into the edit.
        EXPECT_EQ(f.Page.MinutesReadLbl, "Max blanks 13") << limit;
    }
}

TEST(UploadConversion, ALargeConversionGoesOnInNumberedFiles) {
    TCardFixture card;
    card.Minutes(10, 0, 5).Blanks(13); // 60 bytes a minute in ZB1
    TUploadFixture f;
    // Each minute takes 60 bytes after the 360-byte header, so two minutes reach 480, still under
    // 500, and the third reaches 540. A file therefore closes after three minutes, and ten minutes
    // split 3, 3, 3, 1.
    f.Options.SplitBytes = 500; // 360 + 3 minutes passes it
    const TUploadResult r = f.Run(card);
    const std::string base = f.Dir.File("Site Zebo1234 file0");
    ASSERT_EQ(r.Files, (std::vector<std::string>{base + "1.ZB1", base + "2.ZB1", base + "3.ZB1",
                                                 base + "4.ZB1"}));
    // The first logged minute is one after the fixture's start minute, and each later file begins
    // right after the previous file's last minute.
    int64_t next = TUploadFixture::StartMinute() + 1;
    const size_t expected[] = {3, 3, 3, 1};
    for (size_t i = 0; i < r.Files.size(); ++i) {
        const test::TZB1Content z = test::ReadZB1(r.Files[i]);
        EXPECT_TRUE(z.EndMarker) << i;
        EXPECT_EQ(z.Minutes.size(), expected[i]) << i;
        EXPECT_EQ(z.Header.FirstLoggedMin(), next) << i;
        EXPECT_EQ(z.Header.StartMinuteAsEntered(), next) << i;
        EXPECT_EQ(z.Header.nZB1Clks(), 5 * static_cast<int64_t>(expected[i])) << i;
        EXPECT_EQ(z.Header.nLoggingMins(), static_cast<int>(expected[i])) << i;
        next = z.Header.LastLoggedMin() + 1;
        EXPECT_TRUE(f.Log()[i + 1].starts_with("file\t1234\t")) << i;
        EXPECT_NE(f.Log()[i + 1].find(r.Files[i] + "\t" + std::to_string(expected[i]) + "\t"),
                  std::string::npos);
    }
    // Ten minutes from StartMinute + 1 leave next at StartMinute + 11.
    EXPECT_EQ(next, TUploadFixture::StartMinute() + 11);
    f.ExpectWindowRestored();
}

TEST(UploadConversion, FurtherFileNamesNeverLandOnAnEarlierFile) {
    TCardFixture card;
    card.Minutes(6, 0, 5).Blanks(13);
    // A chosen name ending in "02.ZB1" numbers its further files after the whole name.
    TUploadFixture f;
    // The second file's name appends "02" to the whole stem, giving "file0202", rather than
    // reusing "file02" itself.
    f.Out = f.UI.SavePath.emplace(f.Dir.File("Site Zebo1234 file02.ZB1"));
    f.Options.SplitBytes = 500;
    const TUploadResult r = f.Run(card);
    ASSERT_EQ(r.Files, (std::vector<std::string>{f.Out, f.Dir.File("Site Zebo1234 file0202.ZB1")}));
    EXPECT_EQ(test::ReadZB1(r.Files[0]).Minutes.size(), 3u);

    // A further file that exists already is not replaced without asking; No ends the run
    // with the files made so far complete.
    TUploadFixture g;
    g.Options.SplitBytes = 500;
    // The default output is "file01.ZB1", so the second file would be "file02.ZB1"; it is planted
    // beforehand with three bytes that must survive the No answer.
    const std::string second = g.Dir.File("Site Zebo1234 file02.ZB1");
    test::WriteBytes(second, {7, 7, 7});
    g.UI.Answers = {{second + " already exists.", TAnswer::No}};
    const TUploadResult s = g.Run(card);
    EXPECT_EQ(s.Files, std::vector<std::string>{g.Out});
    EXPECT_EQ(test::ReadBytes(second), (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_TRUE(test::ReadZB1(g.Out).EndMarker);
    EXPECT_TRUE(g.LogHas("Not replaced, so the upload ended before\t" + second));
    g.ExpectWindowRestored();
}

TEST(UploadConversion, NoMoreThanThirtyOneFiles) {
    TCardFixture card;
    card.Minutes(40, 0, 1).Blanks(13);
    TUploadFixture f;
    // The header alone is 360 bytes, so any minute passes the limit and each file holds one
    // minute; 40 minutes would need 40 files, but the run stops at 31.
    f.Options.SplitBytes = 360; // every minute fills a file
    const TUploadResult r = f.Run(card);
    EXPECT_EQ(r.Files.size(), 31u);
    EXPECT_EQ(ExtractFileName(r.Files.back()), "Site Zebo1234 file31.ZB1");
    EXPECT_TRUE(f.LogHas("No more than 31 files are made"));
    f.ExpectWindowRestored();
}

TEST(UploadConversion, StopEndsAtAMinuteBoundaryWithACompleteFile) {
    TCardFixture card;
    card.Minutes(10, 0, 4).Blanks(13);
    TUploadFixture f;
    // The fixture presses STOP at the third timed message, and the run stops at the next minute
    // boundary, after three minutes of four clicks (12 clicks).
    f.UI.StopAtMessages = 3; // seen when the third minute is written
    const TUploadResult r = f.Run(card);
    EXPECT_TRUE(r.Stopped);
    ASSERT_EQ(r.Files.size(), 1u);
    const test::TZB1Content z = test::ReadZB1(f.Out);
    EXPECT_TRUE(z.EndMarker);
    EXPECT_EQ(z.Minutes.size(), 3u);
    EXPECT_EQ(z.Clicks(), 12);
    EXPECT_EQ(z.Header.LastLoggedMin(), z.Header.FirstLoggedMin() + 2);
    ASSERT_EQ(f.Log().size(), 3u);
    EXPECT_EQ(f.Log()[1], "STOP\t1234\t1h \t0\t0\tno OFF\tYES\t" + f.Out +
                              "\t3m\t0\tUpload terminated by STOP button:");
    EXPECT_TRUE(f.Log()[2].starts_with("file\t"));
    f.ExpectWindowRestored();

    // The stop flag of the session stops it too, and is cleared when the next upload starts.
    TUploadFixture g;
    // A stop flag already set before the run is cleared at the start, so this run goes to the end.
    g.Sess.StopFlag = true;
    EXPECT_FALSE(g.Run(card).Stopped);
}

TEST(UploadConversion, CounterJumpsAreLoggedAndTooManyEndTheRun) {
    {
        TCardFixture card;
        // Counters 100 and 101 and then 0 and 1: after 101 the counter should read 102, so the
        // jump is 0 - 102 = -102. It is logged at byte 512 + 2 * 16 = 544, each minute being a
        // 6-byte marker and one 10-byte click.
        card.Minutes(2, 100, 1).Minutes(2, 0, 1).Blanks(13);
        TUploadFixture f;
        ASSERT_EQ(f.Run(card).Files.size(), 1u);
        EXPECT_EQ(test::ReadZB1(f.Out).Minutes.size(), 4u);
        // The third minute's marker: 512 header bytes and two minutes of 16 bytes before it.
        const std::string at = MinuteDateText(TUploadFixture::StartMinute() + 1 + 2);
        EXPECT_EQ(f.Log()[1], "error\t1234\t1h \t0\t0\tno OFF\tYES\tMinute counter jumped by \t-102"
                              "\t at \t" +
                                  at + "\t to \t0\tFilePosn \t544");
    }
    {
        // Every other marker is out of step and stands for no minute: a jump each time, 30
        // lines at most, and after the thousandth the file is finished.
        TCardFixture card;
        // 2100 markers alternate between counters 0 and 5000, each with one click at time 7, so
        // every marker after the first is a jump.
        for (int i = 0; i < 2100; ++i) card.Marker(i % 2 == 0 ? 0 : 5000).Click(At(7));
        TUploadFixture f;
        ASSERT_EQ(f.Run(card).Files.size(), 1u);
        EXPECT_EQ(CountLines(f, "Minute counter jumped by"), 30u);
        EXPECT_TRUE(f.LogHas("File ended at minute count error"));
        const test::TZB1Content z = test::ReadZB1(f.Out);
        EXPECT_TRUE(z.EndMarker);
        // After the thousandth jump the file is finished with 1001 minutes, and the jump lines in
        // the log stop at 30.
        EXPECT_EQ(z.Minutes.size(), 1001u);
        f.ExpectWindowRestored();
    }
}

TEST(UploadConversion, StrayBytesAreReportedAndSilenceTheJumpLines) {
    TCardFixture card;
    // Three stray bytes before the first marker are reported with the first one's value (17).
    // After that report, the 101-to-0 counter jump later in the card is not logged.
    card.Raw({17, 1, 2}).Minutes(2, 100, 1).Minutes(2, 0, 1).Blanks(13);
    TUploadFixture f;
    ASSERT_EQ(f.Run(card).Files.size(), 1u);
    EXPECT_EQ(f.UI.TimedMessages,
              std::vector<std::string>{"Number of bytes preceding first minute start = 3"});
    EXPECT_EQ(f.Log()[1], "error\t1234\t3\tpre-start bytes. Byte1 = \t17");
    EXPECT_EQ(CountLines(f, "Minute counter jumped by"), 0u);
    EXPECT_EQ(test::ReadZB1(f.Out).Minutes.size(), 4u);
}

TEST(UploadConversion, TimeSequenceErrorsInAdministratorMode) {
    TCardFixture card;
    // In minute 0 the click times go 5, 3, 4, 2 in their upper bits: 3 after 5 and 2 after 4 step
    // backwards, giving the two errors on a single log line.
    card.Marker(0).Click(At(5 << 16)).Click(At(3 << 16)).Click(At(4 << 16)).Click(At(2 << 16));
    card.Marker(1).Click(At(1)).Blanks(13);
    TUploadFixture f;
    f.Sess.AdminMode = true;
    ASSERT_EQ(f.Run(card).Files.size(), 1u);
    EXPECT_EQ(f.Log()[1], "error\t5\t2 TimeSeqErrors from\t3\t\t\t\tSite Zebo1234 file01.ZB1\t" +
                              MinuteDateText(TUploadFixture::StartMinute() + 1));
    EXPECT_EQ(CountLines(f, "TimeSeqErrors"), 1u);
}

TEST(UploadConversion, TheMinuteClickLimitDropsTheRest) {
    TLoggerSettings s;
    s.Layout = 1;
    s.SwitchNmax = 200;
    s.ClickLimitCode = 1; // 1024 a minute
    TCardFixture card;
    card.Settings(s).Minutes(1, 0, 1500).Minutes(1, 1, 3).Blanks(13);
    TUploadFixture f;
    ASSERT_EQ(f.Run(card).Files.size(), 1u);
    const test::TZB1Content z = test::ReadZB1(f.Out);
    // 1025 is the minute record plus the 1024 clicks the limit allows; the other 476 of the 1500
    // are dropped, while the next minute keeps all three clicks.
    EXPECT_EQ(z.Minutes[0].size(), 1025u);
    EXPECT_EQ(z.Minutes[1].size(), 4u);
}

TEST(UploadConversion, BadCardsEndWithValidFilesAndALogLine) {
    {
        // Garbage only: no minute start; the empty file is removed.
        TCardFixture card;
        // 1.2 MB of 0x42, which the log shows as 66; the search for a minute start gives up after
        // 1,048,576 bytes and the empty output file is deleted.
        card.Raw(std::vector<uint8_t>(1'200'000, 0x42));
        TUploadFixture f;
        const TUploadResult r = f.Run(card);
        EXPECT_TRUE(r.Files.empty());
        EXPECT_TRUE(f.LogHas("No minute start found in the first\t1048576\tbytes. Byte1 = \t66"));
        EXPECT_EQ(f.Log().back(),
                  "file\t1234\t1h \t1\t0\tno OFF\tYES\t" + f.Out + "\tno data\tdeleted");
        EXPECT_FALSE(FileExists(f.Out));
        f.ExpectWindowRestored();
    }
    {
        // A file cut in the middle of a click, and no DATA1.DEK though DATA2.DEK is there.
        TCardFixture card;
        card.Minutes(20, 0, 3);
        TUploadFixture f;
        // The DATA file is cut after the header, two minutes of 36 bytes, the third minute's
        // marker and first click (16 bytes) and 4 bytes of its second click.
        f.Run(card, 512 + 2 * 36 + 16 + 4, 100);
        std::remove((f.Dir.Path() + "/card/DATA1.DEK").c_str());
        const TUploadResult r = ReadSDdataBtnClick(f.Page, f.Sess, f.UI, f.Options);
        ASSERT_EQ(r.Files.size(), 1u);
        const test::TZB1Content z = test::ReadZB1(f.Out);
        EXPECT_TRUE(z.EndMarker);
        ASSERT_EQ(z.Minutes.size(), 3u);
        EXPECT_EQ(z.Minutes[2].size(), 2u); // the third minute's second click was cut off
        EXPECT_TRUE(f.LogHas("No blank end to the data after\t" + f.Dir.Path() +
                             "/card/DATA0.DEK\tnext file not found\t" + f.Dir.Path() +
                             "/card/DATA1.DEK"));
    }
}

// Data the logger wrote that does not reach a ZB1 file (a DATA file missing or cut short) is
// said, in the result and a message; a card read whole that simply runs out is not.
TEST(UploadConversion, DataThatDoesNotReachAFileIsReported) {
    TCardFixture card;
    // 512 + 200 * 36 = 7712 bytes, which is 15 blocks plus 32 bytes and so takes 16 blocks.
    card.Minutes(200, 0, 3); // 7,712 bytes: 16 blocks, in DATA0 to DATA3
    const struct {
        const char* What;
        std::function<void(const std::string& folder)> Damage;
        std::string Says; // empty: nothing lost
    } cases[] = {
        {"whole", [](const std::string&) {}, ""},
        {"DATA1 missing", [](const std::string& c) { std::filesystem::remove(c + "/DATA1.DEK"); },
         "DATA1.DEK is missing, or a file was cut short"},
        {"DATA3 cut short",
         [](const std::string& c) { std::filesystem::resize_file(c + "/DATA3.DEK", 100); },
         "DATA4.DEK is missing, or a file was cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TUploadFixture f;
        const std::string folder = f.Dir.Path() + "/card";
        std::filesystem::create_directories(folder);
        f.UI.OpenPath = card.Write(folder, 2000, 2000);
        c.Damage(folder);
        const TUploadResult r = ReadSDdataBtnClick(f.Page, f.Sess, f.UI, f.Options);
        ASSERT_EQ(r.Files.size(), 1u); // what was read is kept
        if (c.Says.empty()) {
            EXPECT_TRUE(r.DataLost.empty());
            EXPECT_TRUE(f.UI.Messages.empty());
            continue;
        }
        ASSERT_EQ(r.DataLost.size(), 1u);
        EXPECT_NE(r.DataLost[0].find(c.Says), std::string::npos) << r.DataLost[0];
        ASSERT_FALSE(f.UI.Messages.empty());
        // rfind from position 0 returning 0 checks that the last message starts with this text.
        EXPECT_EQ(
            f.UI.Messages.back().rfind("Not all of the card's data reached the ZB1 files:", 0), 0u);
    }
}

TEST(UploadConversion, AFailedWriteLeavesAFileOfWholeMinutes) {
    // 1000 minutes of 1000 clicks: about 10 MB of ZB1 records, written in parts of 4 MiB.
    TCardFixture card;
    // Each minute is a minute record plus 1000 clicks, 10,010 bytes, so 1000 minutes are about 10
    // MB.
    card.Minutes(1000, 0, 1000).Blanks(13);
    TUploadFixture f;
    std::filesystem::create_directories(f.Dir.Path() + "/card");
    f.UI.OpenPath = card.Write(f.Dir.Path() + "/card");
    // Files may grow to 6 MB only: the second part cannot be written.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 6'000'000;
    // SIGXFSZ is ignored so that a write past the size limit fails with an error instead of ending
    // the process. Both the size limit and the handler are restored before any assertion, so a
    // failing assertion cannot leave them changed.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const TUploadResult r = ReadSDdataBtnClick(f.Page, f.Sess, f.UI, f.Options);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(r.Files.size(), 1u);
    const test::TZB1Content z = test::ReadZB1(f.Out);
    EXPECT_TRUE(z.EndMarker);
    ASSERT_GT(z.Minutes.size(), 0u);
    EXPECT_LT(z.Minutes.size(), 1000u);
    EXPECT_EQ(z.Header.LastLoggedMin(),
              z.Header.FirstLoggedMin() + static_cast<int64_t>(z.Minutes.size()) - 1);
    EXPECT_EQ(z.Header.nZB1Clks(), z.Clicks());
    EXPECT_EQ(z.Header.nLoggingMins(), static_cast<int>(z.Minutes.size()));
    // Every minute left in the file is complete: its minute record and all 1000 clicks.
    for (const auto& m : z.Minutes) EXPECT_EQ(m.size(), 1001u);
    EXPECT_TRUE(f.LogHas("Writing one minute of data to .ZB1 file IO error "));
    ASSERT_FALSE(f.Sess.ErrorsMemo.Empty());
    f.ExpectWindowRestored();
}

TEST(UploadConversion, ALargeFileKeepsItsMinuteMap) {
    // Just over 12,000,000 bytes of ZB1 records.
    TCardFixture card;
    const int minutes = 300;
    const int clicks = 4000;
    card.Minutes(minutes, 0, clicks).Blanks(13);
    TUploadFixture f;
    ASSERT_EQ(f.Run(card).Files.size(), 1u);
    const test::TZB1Content z = test::ReadZB1(f.Out);
    // 300 minutes of 4001 records of 10 bytes come to 12,003,000 bytes after the 360-byte header,
    // above the threshold at which a map file is written.
    ASSERT_GT(z.Size, static_cast<size_t>(kMapFileThreshold));
    std::vector<int64_t> entries;
    ASSERT_TRUE(ReadMapFile(MapFileName(f.Out, ftZB1), entries).Ok());
    ASSERT_EQ(entries.size(), static_cast<size_t>(minutes) + 1);
    // Entry m is the offset of minute m's record, 360 + m * 40,010; for example, entry 1 is
    // 40,370. The extra entry 300 is 12,003,360, the end of the last minute.
    for (int m = 0; m <= minutes; ++m)
        EXPECT_EQ(entries[static_cast<size_t>(m)],
                  360 + static_cast<int64_t>(m) * (clicks + 1) * 10);
    EXPECT_TRUE(ValidateMapEntries(entries, 360, 10, static_cast<int64_t>(z.Size)));
}

} // namespace
} // namespace zebo
