/*
 * Tests of turning a card's DATA0.DEK into a ZB1 file through ReadSDdataBtnClick, with
 * TUploadFixture as the harness. Each test builds a card with TCardFixture, sets boxes on the page
 * and scripted answers on the UI, runs the upload, and checks the file written, the log lines,
 * labels, messages, the questions asked and the order of window hooks. Most exits are followed by
 * ExpectWindowRestored, which checks that every hook was undone. The page's start time boxes and
 * the log's size texts are tested on their own at the end.
 */
#include "upload_fixture.h"

#include "core/sdcard/upload_log.h"
#include "core/shell/text_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

namespace zebo {
namespace {

using test::TCardFixture;
using test::TRawClick;
using test::TUploadFixture;

// Amplitude 80 is an ordinary click; the tests below use 255 for clipped clicks.
TRawClick At(uint32_t time, uint8_t amplitude = 80) {
    TRawClick c;
    c.Time = time;
    c.Amplitude = amplitude;
    return c;
}

TEST(Upload, ConvertsACardIntoAZB1FileWithItsHeaderAndLogLine) {
    TUploadFixture f;
    f.Page.LatEdit = "54 30.1234 N";
    f.Page.LongEdit = "10 12.5 E";
    f.Page.GMTEdit = "+01";
    f.Page.LocationEdit = "Kiel Bight";
    f.Page.NotesEdit = "first deployment";
    f.Page.DeploymentDepthEdit = "12";
    f.Page.WaterDepthEdit = "deep"; // no number: 0
    TCardFixture card;
    // Header bytes 160..163 hold the year the logger was made, read back as YearMadeDigits.
    std::copy_n("2019", 4, card.Header().begin() + 160);
    card.Header()[150] = 77; // logger data the program does not read: copied along
    card.Marker(0, 101, 60).Click(At(1000)).Click(At(2000, 255)).Click(At(3000, 255));
    card.Marker(1, 102, 10); // outside the switch range 20..200
    // Minute 2's first click is clipped but has no clipped neighbour, so it shows how a lone
    // clipped click is written.
    card.Marker(2, 103, 61).Click(At(5000, 255)).Click(At(6000)).Blanks(13);

    const TUploadResult r = f.Run(card);
    ASSERT_EQ(r.Files, std::vector<std::string>{f.Out});
    EXPECT_EQ(f.UI.Asked, std::vector<std::string>{"Zebo number = 1234         OK?"});
    const test::TZB1Content z = test::ReadZB1(f.Out);
    ASSERT_TRUE(z.EndMarker);
    ASSERT_EQ(z.Minutes.size(), 3u);
    // Worked size: a 360-byte header, 3 minute records plus 5 clicks as ten-byte records (80
    // bytes), and a 20-byte end marker make 460, the size the log line reports.
    EXPECT_EQ(z.Size, 360u + 8 * 10 + 20);
    // The marker's values 101 and 60 land in bytes 3 and 4 of the minute record, and byte 9 marks
    // the record type.
    EXPECT_EQ(z.Minutes[0][0], (std::array<uint8_t, 10>{0, 0, 0, 101, 60, 0, 0, 0, 0, 254}));
    // Minute 1 had no clicks, so it holds only its minute record.
    EXPECT_EQ(z.Minutes[1].size(), 1u);
    // The clipped pair keeps 255 for the first click only; a lone clipped click becomes 254.
    EXPECT_EQ(z.Minutes[0][2][7], 255);
    EXPECT_EQ(z.Minutes[0][3][7], 254);
    EXPECT_EQ(z.Minutes[2][1][7], 254);
    EXPECT_EQ(z.Minutes[0][1][5], 130);

    const THeader& h = z.Header;
    // The first logged minute is one after the entered start of 12:00, and the three minutes run
    // from first to first + 2.
    const int64_t first = TUploadFixture::StartMinute() + 1;
    EXPECT_EQ(h.Bytes[0], 36);
    EXPECT_EQ(h.Bytes[1], 10);
    EXPECT_EQ(h.Bytes[2], 1);
    EXPECT_EQ(h.LatitudeText12(), "54 30.1234 N");
    EXPECT_EQ(h.LongitudeText12(), "10 12.5 E   ");
    EXPECT_EQ(h.GMTText(), "+01");
    EXPECT_EQ(h.LocationText(), "Kiel Bight ");
    EXPECT_EQ(h.NotesText(), "first deployment ");
    EXPECT_EQ(h.DeploymentDepth(), 12);
    EXPECT_EQ(h.WaterDepth(), 0);
    EXPECT_EQ(h.ZeboIDDigits(), "1234");
    EXPECT_EQ(h.YearMadeDigits(), "2019");
    EXPECT_EQ(h.Bytes[150], 77);
    EXPECT_EQ(h.ZeboVersion(), 1);
    EXPECT_EQ(h.HardwareGeneration(), 2);
    EXPECT_EQ(h.FirstLoggedMin(), first);
    EXPECT_EQ(h.StartMinuteAsEntered(), first);
    EXPECT_EQ(h.StoredFirstProcessMin(), first);
    EXPECT_EQ(h.LastLoggedMin(), first + 2);
    EXPECT_EQ(h.StoredLastProcessMin(), first + 2);
    EXPECT_EQ(h.UploadTime(), test::MinuteOf(2025, 1, 1, 0, 0));
    // Five clicks: three in minute 0, none in minute 1, two in minute 2.
    EXPECT_EQ(h.nZB1Clks(), 5);
    EXPECT_EQ(h.nLoggingMins(), 2);
    EXPECT_EQ(h.Settings(1).SwitchNmax, 200);

    EXPECT_FALSE(FileExists(MapFileName(f.Out, ftZB1))); // small files are mapped on opening
    EXPECT_EQ(f.Log(),
              (std::vector<std::string>{kUploadLogHeader, "file\t1234\t1h \t0\t0\tno OFF\tYES\t" +
                                                              f.Out + "\t3\t460.00 bytes"}));
    EXPECT_EQ(f.Page.DataSummaryLbl, "Time Zebo ON reported  1h     0Mb");
    EXPECT_EQ(f.Page.MinutesReadLbl, "3m");
    // The window is changed in one order and restored afterwards, with the machine allowed to
    // sleep again before the buttons and keys come back.
    EXPECT_EQ(f.Hooks, (std::vector<std::string>{"disable", "keys off", "awake", "sleep", "enable",
                                                 "keys on"}));
    f.ExpectWindowRestored();
}

TEST(Upload, OpensTheLastFileWhenAskedAndCountsClicksInTheLabel) {
    TUploadFixture f;
    f.Page.OpenFileAfterDownload = true;
    TCardFixture card;
    card.Minutes(2, 0, 7).Blanks(13);
    ASSERT_EQ(f.Run(card).Files.size(), 1u);
    // Opening the file is the last hook, after the window has been restored.
    EXPECT_EQ(f.Hooks.back(), "open Site Zebo1234 file01.ZB1");
    EXPECT_EQ(f.Page.ClickCountLbl, "14 clicks written to file");
}

TEST(Upload, AMissingZeboNumberIsTypedIn) {
    TUploadFixture f;
    f.UI.Answers = {{"Zebo number = ", TAnswer::No}};
    f.UI.TypedText = "123 ";
    // The output name must hold the typed number, so both the dialog's answer and Out are changed.
    f.UI.SavePath = f.Out = f.Dir.File("Site Zebo123 file01.ZB1");
    TCardFixture card;
    card.SetZebo(0);
    card.Header()[200] = 5; // cleared with everything from byte 140 on
    card.Header()[136] = 9; // kept
    card.Minutes(1, 0, 1).Blanks(13);
    ASSERT_EQ(f.Run(card).Files.size(), 1u);
    // The question shows the number found on the card, here 0.
    EXPECT_EQ(f.UI.Asked.front(), "Zebo number = 0         OK?");
    const THeader h = test::ReadZB1(f.Out).Header;
    EXPECT_EQ(std::string(h.Bytes.begin() + 164, h.Bytes.begin() + 168), "0123");
    EXPECT_EQ(h.Bytes[79], 255);
    EXPECT_EQ(h.Bytes[80], 255);
    EXPECT_EQ(h.Bytes[81], 255);
    EXPECT_EQ(h.Bytes[200], 0);
    EXPECT_EQ(h.Bytes[136], 9);
    EXPECT_EQ(h.HardwareGeneration(), 0);
    EXPECT_EQ(h.ZeboVersion(), 0);
    EXPECT_TRUE(f.Log().back().starts_with("file\t123\t"));
}

TEST(Upload, AZeboNumberThatIsNoFourDigitNumberIsRefused) {
    // Letters, five digits, a negative, nothing, and a number too large for an int are each
    // refused.
    for (const char* typed : {"abc", "12345", "-1", "", "99999999999"}) {
        TUploadFixture f;
        f.UI.Answers = {{"Zebo number = ", TAnswer::No}};
        f.UI.TypedText = typed;
        TCardFixture card;
        card.Minutes(1, 0, 1);
        EXPECT_TRUE(f.Run(card).Files.empty()) << typed;
        EXPECT_EQ(f.UI.Messages,
                  std::vector<std::string>{"Valid Zebo number not found. \r\nPlease start again "
                                           "(ReadSDdata)"})
            << typed;
        // The save dialog never opened, so its initial path stayed empty.
        EXPECT_TRUE(f.UI.SaveInitialPath.empty()) << typed; // never got as far as saving
        f.ExpectWindowRestored();
    }
}

TEST(Upload, EveryEarlyExitLeavesTheWindowAsItWas) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<std::string, TAnswer>> Answers;
        bool TypedNothing = false;
        bool SaveCancelled = false;
    };
    const TCase cases[] = {
        {"Zebo number cancelled", {{"Zebo number", TAnswer::Cancel}}},
        {"typing cancelled", {{"Zebo number", TAnswer::No}}, true},
        {"start delay question cancelled", {{"Start was delayed", TAnswer::Cancel}}},
        {"save cancelled", {}, false, true},
    };
    for (const TCase& c : cases) {
        TUploadFixture f;
        f.UI.Answers = c.Answers;
        if (c.SaveCancelled) f.UI.SavePath.reset();
        TCardFixture card;
        TLoggerSettings s;
        s.Layout = 1;
        s.SwitchNmax = 200;
        // A non-zero start delay makes the start delay question come up, so that case has
        // something to cancel.
        s.StartDelay = 5;
        card.Settings(s).Minutes(1, 0, 1);
        EXPECT_TRUE(f.Run(card).Files.empty()) << c.Name;
        EXPECT_FALSE(FileExists(f.Out)) << c.Name;
        // These exits come after the window was changed, unlike the start time exit below, so
        // restoring it is really tested.
        EXPECT_EQ(f.Hooks.front(), "disable") << c.Name;
        f.ExpectWindowRestored();
    }
    TUploadFixture f;
    f.UI.SavePath.reset();
    TCardFixture card;
    card.Minutes(1, 0, 1);
    f.Run(card);
    // A cancelled save dialog also leaves an error line in the upload log.
    EXPECT_EQ(f.Log().back(), "Error\tNo PC data file selected");
}

TEST(Upload, StartTimeQuestions) {
    {
        // Before April 2008: asked, and No ends the run before anything else happens.
        TUploadFixture f;
        // 2005 lies before April 2008, which sets off the impossibly early question.
        f.Page.SetFileYearEdit("2005");
        f.UI.DefaultAnswer = TAnswer::No;
        TCardFixture card;
        card.Minutes(1, 0, 1);
        EXPECT_FALSE(f.Run(card).Converted);
        EXPECT_EQ(f.UI.Asked, std::vector<std::string>{
                                  "Start time is impossibly early. Do you wish to proceed?"});
        // No hook was called: this question comes before the window is touched.
        EXPECT_TRUE(f.Hooks.empty());
        f.ExpectWindowRestored();
    }
    {
        // A deployment that would end after the PC's clock: Yes (change the time) ends the run.
        TUploadFixture f;
        // The clock stands 30 minutes after the start, but the card reports 60, so the end lies in
        // the future.
        f.Options.NowMinute = [] { return TUploadFixture::StartMinute() + 30; };
        TCardFixture card; // reports 60 minutes
        card.Minutes(1, 0, 1);
        EXPECT_FALSE(f.Run(card).Converted);
        EXPECT_TRUE(f.UI.WasAsked("File appears to end in the future."));
        f.ExpectWindowRestored();

        TUploadFixture g;
        g.Options.NowMinute = f.Options.NowMinute;
        // Answering No keeps the clock as it is, and the run goes on to write a file.
        g.UI.Answers = {{"File appears", TAnswer::No}};
        EXPECT_EQ(g.Run(card).Files.size(), 1u);
    }
}

TEST(Upload, StartDelayAndOffMinutesAreAskedAndLogged) {
    TLoggerSettings s;
    s.Layout = 1;
    s.SwitchNmin = 20;
    s.SwitchNmax = 200;
    s.StartDelay = 15;
    s.MinutesOff = 4;
    TCardFixture card;
    card.Settings(s).Minutes(2, 0, 1).Blanks(13);
    {
        TUploadFixture f;
        ASSERT_EQ(f.Run(card).Files.size(), 1u);
        // Asked[0] is the Zebo number question, so the delay and OFF questions follow it.
        EXPECT_EQ(f.UI.Asked[1], "Start was delayed by 15 mins.  Accept?");
        EXPECT_EQ(f.UI.Asked[2], "Zebo was set to be OFF for 4 mins between ON minutes .  Accept?");
        const THeader h = test::ReadZB1(f.Out).Header;
        // Accepting the delay moves the first logged minute by 15, from 12:01 to 12:16.
        EXPECT_EQ(h.FirstLoggedMin(), TUploadFixture::StartMinute() + 1 + 15);
        EXPECT_EQ(h.Settings(1).MinutesOff, 4);
        EXPECT_TRUE(f.Log().back().starts_with("file\t1234\t1h \t0\t15\tOFF 4\tYES\t"));
    }
    {
        TUploadFixture f;
        // Refusing both questions drops the delay and stores MinutesOff as 0, and the log records
        // that 4 OFF was forced away.
        f.UI.Answers = {{"Start was", TAnswer::No}, {"Zebo was set", TAnswer::No}};
        ASSERT_EQ(f.Run(card).Files.size(), 1u);
        const THeader h = test::ReadZB1(f.Out).Header;
        EXPECT_EQ(h.FirstLoggedMin(), TUploadFixture::StartMinute() + 1);
        EXPECT_EQ(h.Settings(1).MinutesOff, 0);
        EXPECT_TRUE(
            f.Log().back().starts_with("file\t1234\t1h \t0\t0\t4 OFF forced to No OFF\tYES\t"));
    }
}

TEST(Upload, SuggestedFileNames) {
    struct TCase {
        const char* Year;
        const char* UploadYr;
        const char* UploadMonth;
        const char* UploadDay;
        const char* Expected;
    };
    const TCase cases[] = {
        {"2024", "0", "0", "0", "Bay  Zebo1234 file01.ZB1"},
        {"2011", "0", "0", "0", "Bay NO START DATE  Zebo1234 file01.ZB1"},
        {"2024", "2024", "6", "3", "Bay 2024 06 03 Zebo1234 file01.ZB1"},
        {"2024", "x", "11", "30", "Bay 20 11 30 Zebo1234 file01.ZB1"},
    };
    for (const TCase& c : cases) {
        TUploadFixture f;
        f.Page.PlaceEdit = "Bay";
        if (std::string(c.Year) == "2011") {
            f.Page.SetFileYearEdit("2011");
            f.Page.SetFileMonthEdit("10");
            f.Page.SetFileDayEdit("8");
        }
        f.Page.UploadYrEdit = c.UploadYr;
        f.Page.UploadMonthEdit = c.UploadMonth;
        f.Page.UploadDayEdit = c.UploadDay;
        // With no save path the run stops at the dialog, and the path it was offered is recorded.
        f.UI.SavePath.reset();
        f.Page.PCDataFolder = "/data";
        TCardFixture card;
        card.Minutes(1, 0, 1);
        f.Run(card);
        EXPECT_EQ(f.UI.SaveInitialPath, std::string("/data/") + c.Expected) << c.Expected;
    }
    TUploadFixture f;
    f.Page.UploadYrEdit = "2024";
    f.Page.UploadMonthEdit = "6";
    f.Page.UploadDayEdit = "3";
    f.UI.SavePath.reset();
    f.Run(TCardFixture().Minutes(1, 0, 1));
    // The boxes themselves are rewritten with two digits, not only the name.
    EXPECT_EQ(f.Page.UploadMonthEdit, "06"); // padded in the box
    EXPECT_EQ(f.Page.UploadDayEdit, "03");
}

TEST(Upload, TheOutputPathMustNameZeboAndTheHeaderMustHaveBeenRead) {
    {
        // The test folders' own names hold "zebo", so this one is made apart.
        const std::filesystem::path plainDir =
            std::filesystem::temp_directory_path() / ("sdcard-plain-" + std::to_string(getpid()));
        std::filesystem::create_directories(plainDir);
        const std::string plain = (plainDir / "plain.ZB1").string();
        TUploadFixture f;
        f.UI.SavePath = plain;
        TCardFixture card;
        card.Minutes(1, 0, 1);
        // A save path whose name lacks Zebo is refused with a single message, and no file is made
        // there.
        EXPECT_TRUE(f.Run(card).Files.empty());
        ASSERT_EQ(f.UI.Messages.size(), 1u);
        EXPECT_TRUE(
            f.UI.Messages[0].starts_with("You may have tried to save the file to the SD card"));
        EXPECT_FALSE(FileExists(plain));
        f.ExpectWindowRestored();
        std::filesystem::remove_all(plainDir);
    }
    {
        // DATA0.DEK shorter than its header block.
        TUploadFixture f;
        std::filesystem::create_directories(f.Dir.Path() + "/card");
        f.UI.OpenPath = f.Dir.Path() + "/card/DATA0.DEK";
        // 100 bytes get past the open check but not the header read, so the error is logged and
        // creating the output fails.
        test::WriteBytes(f.UI.OpenPath, std::vector<uint8_t>(100, 0));
        EXPECT_TRUE(ReadSDdataBtnClick(f.Page, f.Sess, f.UI, f.Options).Files.empty());
        EXPECT_TRUE(f.LogHas("Error\treading header from DATA0 file\tI/O error\t"));
        EXPECT_EQ(f.UI.Messages,
                  std::vector<std::string>{"Failed to create this PC data file :  " + f.Out});
        EXPECT_FALSE(FileExists(f.Out));
        f.ExpectWindowRestored();
    }
    {
        TUploadFixture f;
        std::filesystem::create_directories(f.Dir.Path() + "/card");
        f.UI.OpenPath = f.Dir.Path() + "/card/DATA0.DEK";
        // 22 bytes are refused when the file is opened, before any header is read.
        test::WriteBytes(f.UI.OpenPath, std::vector<uint8_t>(22, 0));
        EXPECT_FALSE(ReadSDdataBtnClick(f.Page, f.Sess, f.UI, f.Options).Converted);
        EXPECT_EQ(f.UI.Messages,
                  std::vector<std::string>{"Failed to Open " + f.UI.OpenPath +
                                           "\r\nthe file is too short to be a card's DATA0.DEK"});
        EXPECT_FALSE(f.Sess.BatchRunning);
    }
    {
        // A FIFO chosen as DATA0.DEK is refused at once, saying what it is.
        TUploadFixture f;
        std::filesystem::create_directories(f.Dir.Path() + "/card");
        f.UI.OpenPath = f.Dir.Path() + "/card/DATA0.DEK";
        // The FIFO has no writer, so the test expects it to be refused without any read from it.
        ASSERT_EQ(::mkfifo(f.UI.OpenPath.c_str(), 0600), 0);
        EXPECT_FALSE(ReadSDdataBtnClick(f.Page, f.Sess, f.UI, f.Options).Converted);
        EXPECT_EQ(f.UI.Messages,
                  std::vector<std::string>{"Failed to Open " + f.UI.OpenPath +
                                           "\r\nis a FIFO (named pipe), not a file"});
    }
}

TEST(Upload, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    TCardFixture card;
    card.Minutes(2, 0, 1).Blanks(13);
    TUploadFixture f;
    test::WriteBytes(f.Out, {1, 2, 3});
    f.UI.Answers = {{f.Out + " already exists.", TAnswer::No}};
    // Answering No to the overwrite question keeps the old three bytes.
    EXPECT_TRUE(f.Run(card).Files.empty());
    EXPECT_EQ(test::ReadBytes(f.Out), (std::vector<uint8_t>{1, 2, 3}));
    f.ExpectWindowRestored();

    // With no scripted answer the same question gets the UI's default, and the file is replaced by
    // two minutes.
    f.UI.Answers.clear();
    EXPECT_EQ(f.Run(card).Files.size(), 1u);
    EXPECT_EQ(test::ReadZB1(f.Out).Minutes.size(), 2u);
}

TEST(Upload, BoxesThatTheFileCannotHoldAreRefusedBeforeTheRun) {
    struct TCase {
        const char* Name;
        void (*Set)(TUploadControls&);
    };
    const TCase cases[] = {
        {"location beyond Latin-1",
         [](TUploadControls& p) {
             // UTF-8 letters outside Latin-1, which a one-byte-per-letter header field cannot
             // hold.
             p.LocationEdit = "\xC5\x81\xC3\xB3"
                              "d\xC5\xBA";
         }},
        {"deployment depth no number", [](TUploadControls& p) { p.DeploymentDepthEdit = "ten"; }},
        {"deployment depth too large", [](TUploadControls& p) { p.DeploymentDepthEdit = "70000"; }},
        {"negative skip", [](TUploadControls& p) { p.SkipBytesEdit = "-1"; }},
        {"skip beyond a block", [](TUploadControls& p) { p.SkipBytesEdit = "2000000"; }},
    };
    for (const TCase& c : cases) {
        TUploadFixture f;
        c.Set(f.Page);
        TCardFixture card;
        card.Minutes(1, 0, 1);
        EXPECT_FALSE(f.Run(card).Converted) << c.Name;
        // Each bad box gives one message, before any question is asked or hook is called.
        EXPECT_EQ(f.UI.Messages.size(), 1u) << c.Name;
        EXPECT_TRUE(f.UI.Asked.empty()) << c.Name;
        EXPECT_TRUE(f.Hooks.empty()) << c.Name;
    }
    // Latin-1 letters are kept, one byte each.
    TUploadFixture f;
    f.Page.LocationEdit = "K\xC3\xB8"
                          "ge Bugt";
    TCardFixture card;
    card.Minutes(1, 0, 1).Blanks(13);
    ASSERT_EQ(f.Run(card).Files.size(), 1u);
    // The UTF-8 pair C3 B8 is stored as the single Latin-1 byte F8, the second letter of the
    // location.
    EXPECT_EQ(test::ReadZB1(f.Out).Header.Bytes[34], 0xF8);
}

TEST(UploadPage, StartTimeBoxes) {
    TUploadControls page;
    // A fresh page starts at 8 October 2011, midnight.
    EXPECT_EQ(page.StartMinute(), test::MinuteOf(2011, 10, 8, 0, 0));
    EXPECT_EQ(page.TimeInBoxesLbl, "8/10/2011 00:00");
    EXPECT_FALSE(page.TimeInBoxesError);
    page.SetFileYearEdit("2024");
    page.SetFileMonthEdit("2");
    page.SetFileDayEdit("29");
    page.SetFileHrEdit("13");
    page.SetFileMnEdit("5");
    // 2024 is a leap year, so 29 February is accepted.
    const int64_t leapDay = test::MinuteOf(2024, 2, 29, 13, 5);
    EXPECT_EQ(page.StartMinute(), leapDay);
    EXPECT_EQ(page.MinInBoxesLbl, std::to_string(leapDay));
    for (const auto& [box, text] : std::vector<std::pair<int, std::string>>{
             {0, "2023"}, {1, "13"}, {3, "24"}, {4, "x"}, {2, "0"}}) {
        // A copy keeps each case starting from the valid leap day.
        TUploadControls p = page;
        if (box == 0) p.SetFileYearEdit(text);
        if (box == 1) p.SetFileMonthEdit(text);
        if (box == 2) p.SetFileDayEdit(text);
        if (box == 3) p.SetFileHrEdit(text);
        if (box == 4) p.SetFileMnEdit(text);
        EXPECT_EQ(p.TimeInBoxesLbl, "error") << text;
        EXPECT_TRUE(p.TimeInBoxesError) << text;
        EXPECT_EQ(p.StartMinute(), leapDay) << text; // keeps its previous value
    }
}

TEST(UploadLog, SizeTexts) {
    EXPECT_EQ(UploadSizeText(390), "390.00 bytes");
    // Exactly 1024 stays in bytes, while 1536 is over it and shows as 1.5 KB.
    EXPECT_EQ(UploadSizeText(1024), "1024.00 bytes");
    EXPECT_EQ(UploadSizeText(1536), "1.50 KB");
    EXPECT_EQ(UploadSizeText(3 * 1'048'576), "3.00 MB");
    // 2^30 + 1 bytes round to 1.00 GB.
    EXPECT_EQ(UploadSizeText(1'073'741'825), "1.00 GB");
}

} // namespace
} // namespace zebo
