/*
 * Tests for opening logger files into numbered slots of a Session. Each test builds a fixture file
 * in memory, writes it to a temporary directory and calls OpenFileIntoSlot, then checks three
 * things: the slot's TFileRec, the shared FileControls captions and what the recording UI was
 * asked to show. Slots are used from 1 upward. Closing is checked with CloseSlot and
 * CloseAllSlots, and refused files are checked through the timed messages. The last tests cover
 * AllocateMinuteIndex directly and the SizeText formatter.
 */
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace zebo {
namespace {

using test::TFixtureFile;
using Lines = std::vector<std::string>;

// First logged minute of the fixtures: 27/1/2014 16:00 (41,666 days and 16 hours after the
// time origin).
constexpr int64_t kFirst = 60'000'000;

// gtest builds a new fixture for every test, so each test starts with a fresh Session, temporary
// directory and recording UI.
class SlotOpenTest : public ::testing::Test {
protected:
    // Filters are started before any file is opened, because opening sets entries of
    // s.Filters.LocalSp, as HeaderOfTheLastFileLeavesNothingBehind checks.
    void SetUp() override { StartUpFilters(s); }

    // A ZB1 file of three minutes with two clicks each, from a Zebo of settings layout 1.
    TFixtureFile Zb1() {
        // The Zebo number 1001 shows up as ZeboID 1001, ZeboIDstr "01001" and SetupFileVersion 1
        // once the file is opened.
        TFixtureFile f(ftZB1);
        f.ZeboNumber(1001);
        THeader& h = f.Header();
        h.Bytes[77] = 8; // gain
        h.Bytes[78] = 3; // hysteresis
        h.Bytes[64] = 0; // switch angle range 0..128
        h.Bytes[65] = 128;
        // Two OFF minutes between ON minutes is read back as FileDutyCycle 3 and shown as "Duty
        // cycle 1m ON in 3".
        h.Bytes[66] = 2; // two minutes OFF between ON minutes
        h.Bytes[79] = 1; // filter 40kHz
        // The tests expect this byte to open as FileMinutecountLimit 4096.
        h.Bytes[81] = 2; // click limit 4096
        h.SetText(160, 4, "2019");
        h.SetU24(340, 3); // logging minutes
        // The run of three spaces is expected to come back as "Kiel Bight " in LocationText and in
        // the slot's location edit.
        h.SetLocationText("Kiel   Bight");
        // Minute() and each Click() add one 10-byte record, so this loop writes 9 records: 3
        // minute marks and 6 clicks.
        for (int m = 0; m < 3; ++m) {
            f.Minute();
            f.Click(TZB1Click{1000, 10, 2, 130, 120, 80, 3, 0});
            f.Click(TZB1Click{5000, 12, 2, 128, 120, 90, 3, 0});
        }
        // End() adds a 20-byte end block. With the 360-byte header the file is 360 + 90 + 20 = 470
        // bytes.
        f.End();
        return f;
    }

    // Returns the full path, because the tests compare it with the path echoed in Meta[0] and in
    // refusal messages.
    std::string Write(const TFixtureFile& f, const std::string& name) {
        const std::string path = dir.File(name);
        f.Write(path);
        return path;
    }

    // Indexes s.Fs with the slot number itself, so Fs(1) is slot 1 and entry 0 is not looked at
    // here.
    const TFileRec& Fs(int n) const { return s.Fs[static_cast<size_t>(n)]; }

    test::TTempDir dir;
    Session s;
    // Keeps what the code under test asked the user interface to do: Timed messages with their
    // durations, plain Messages and Shown windows.
    test::TRecordingUi ui;
};

TEST_F(SlotOpenTest, ZB1FileOpensWithItsSummaryLists) {
    const std::string path = Write(Zb1(), "a.ZB1");
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, path, 1));
    const TFileRec& f = Fs(1);
    EXPECT_TRUE(f.Open);
    EXPECT_TRUE(f.InPlay);
    EXPECT_FALSE(f.Mapped);
    EXPECT_EQ(f.FileType, ftZB1);
    EXPECT_EQ(f.ShortName, "a.ZB1");
    // 360 + 9 × 10 + 20 = 470, matching the file built by Zb1.
    EXPECT_EQ(f.HeaderSize, 360);
    EXPECT_EQ(f.RecBytes, 10);
    EXPECT_EQ(f.RecBytesMinus1, 9);
    EXPECT_EQ(f.InFileSize, 360 + 9 * 10 + 20);
    EXPECT_EQ(f.ZeboID, 1001);
    EXPECT_EQ(f.ZeboIDstr, "01001");
    EXPECT_EQ(f.SetupFileVersion, 1);
    EXPECT_EQ(f.SwitchNmin, 0);
    EXPECT_EQ(f.SwitchNmax, 128);
    EXPECT_EQ(f.FileDutyCycle, 3);
    EXPECT_EQ(f.FileMinutecountLimit, 4096);
    EXPECT_EQ(f.Filter, 40);
    EXPECT_EQ(f.Gain, 8);
    // The three minute marks span kFirst to kFirst + 2, and the process range starts out as the
    // whole logged range.
    EXPECT_EQ(f.FirstLoggedMin, kFirst);
    EXPECT_EQ(f.LastLoggedMin, kFirst + 2);
    EXPECT_EQ(f.FirstProcessMin, kFirst);
    EXPECT_EQ(f.LastProcessMin, kFirst + 2);
    EXPECT_EQ(f.LocationText, "Kiel Bight ");
    EXPECT_EQ(f.DataBufSize, 216'000);
    EXPECT_EQ(f.FBuf.size(), 216'000u);
    // The index has one entry per minute of span plus 10: 2 + 10 = 12.
    ASSERT_EQ(f.MinStarts.size(), 12u); // span 2 + 10
    // The first entry is the header size, so minute 0 starts right after the header.
    EXPECT_EQ(f.MinStarts[0], 360);
    // (470 bytes - header - 8 per minute) div (10 x 3 logging minutes)
    EXPECT_EQ(f.nAllClxPerMin, 2);

    EXPECT_EQ(f.Meta[0].Lines(),
              (Lines{"File 1", path, "Zebo 1001   Version 0, made in 2019",
                     "Running     from   27/1/2014 16:00    to    27/1/2014 16:02",
                     "                  time   3m         Actual logging time   3m",
                     "Av clicks/min logged:        2     File size 470 bytes"}));
    // The ZB1 fixture fills only groups 0, 3 and 4 of the meta lists.
    EXPECT_TRUE(f.Meta[1].Empty());
    EXPECT_TRUE(f.Meta[2].Empty());
    // The logged switch range 0..128 is shown as "0 to 90". The duty cycle of 3 is shown as one ON
    // minute in 3.
    EXPECT_EQ(f.Meta[3].Lines(), (Lines{"Minute click limit 4096", "Switch angle range 0 to 90",
                                        "Filter 40kHz", "Gain 8", "Duty cycle 1m ON in 3"}));
    // Group 4 lists 14 "name<tab>: value" lines. The fixture does not set these fields, so the
    // values shown are zero.
    ASSERT_EQ(f.Meta[4].Count(), 14u);
    EXPECT_EQ(f.Meta[4].Lines()[0], "PICSoftwareVersion\t:  0.0");
    EXPECT_EQ(f.Meta[4].Lines()[5], "ADCID\t  \t:  0");
    EXPECT_EQ(f.Meta[4].Lines()[9], "GsensorOffset\t:  0,0");

    const TFileControls& fc = s.FileControls;
    EXPECT_EQ(s.OpenFileCount, 1);
    // With one file open, the button offers "up to 2 files". After everything is closed it offers
    // "up to 3 unrelated files".
    EXPECT_EQ(fc.OpenBtnCaption, "Open up to 2 files");
    EXPECT_TRUE(fc.OpenBtnEnabled);
    EXPECT_EQ(fc.ApplicationTitle, "ZEBO.exe  a.ZB1");
    EXPECT_EQ(fc.WindowCaption, "Zebo file  a.ZB1");
    EXPECT_EQ(fc.AppendBtnCaption, "(join ZB3 files)");
    EXPECT_TRUE(fc.VideoButtonsEnabled);
    EXPECT_TRUE(fc.CloseAllFilesBtnEnabled);
    EXPECT_TRUE(fc.ShortCopyBtnEnabled);
    // A skip option is enabled only for a slot that holds an open file.
    EXPECT_TRUE(fc.SkipOn[1].Enabled);
    EXPECT_FALSE(fc.SkipOn[2].Enabled);
    EXPECT_EQ(fc.FilesPageRequests, 1);
    EXPECT_EQ(fc.Slot[1].FileLbl, "a.ZB1");
    EXPECT_EQ(fc.Slot[1].ZeboIDLbl, "Zebo 1001");
    EXPECT_EQ(fc.Slot[1].LocationEdit, "Kiel Bight ");
    EXPECT_EQ(fc.Slot[1].DateLbl, "Start 27/1/2014 16:00");
    EXPECT_EQ(fc.Slot[1].EndTimeLbl, "End  27/1/2014 16:02");
    // Reads as elapsed minutes over logged minutes: 3m/3m for the three-minute fixture.
    EXPECT_EQ(fc.Slot[1].DurationLbl, "3m/3m");
    EXPECT_EQ(fc.Slot[1].DataMemo, f.Meta[0].Lines());
    // Choosing meta group 3 switches the slot's memo from the summary lines to the settings lines.
    MetaGroupClick(s, 3);
    EXPECT_EQ(fc.Slot[1].DataMemo, f.Meta[3].Lines());
    EXPECT_EQ(fc.Slot[2].FileLbl, "(File 2 - vacant)");
    // With a single file, the shared range is that file's full three minutes, and the screen
    // cursor sits on its first minute.
    EXPECT_EQ(fc.RangeLbl, "Range 3m (full range)");
    EXPECT_EQ(fc.StartSharedTimeLbl, "From: 27/1/2014 16:00");
    EXPECT_EQ(fc.EndSharedTimeLbl, "To:    27/1/2014 16:02");
    EXPECT_EQ(s.RangeStartMin, kFirst);
    EXPECT_EQ(s.RangeEndMin, kFirst + 2);
    EXPECT_EQ(s.ScreenCursor.Mn, kFirst);
    EXPECT_TRUE(s.DataMemo().Empty());
    EXPECT_TRUE(s.ErrorsMemo.Empty());
    // A clean open shows no window and writes nothing to the errors memo.
    EXPECT_TRUE(ui.Shown.empty());
}

// Admin mode adds the raw detector settings to group 3, between the gain line and the duty cycle
// line.
TEST_F(SlotOpenTest, AdministratorModeListsEveryLoggerSetting) {
    TFixtureFile zb1 = Zb1();
    THeader& h = zb1.Header();
    h.Bytes[84] = 20; // start peak
    h.Bytes[89] = 30; // maximum peak
    h.Bytes[85] = 10; // minimum amplitude
    h.Bytes[87] = 4;  // bandwidth add-on
    h.Bytes[82] = 30; // frequency range
    h.Bytes[83] = 250;
    h.Bytes[86] = 5; // half-range add-on, weak and strong limits
    h.Bytes[90] = 6;
    h.Bytes[91] = 7;
    s.AdminMode = true;
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(zb1, "a.ZB1"), 1));
    EXPECT_EQ(Fs(1).Meta[3].Lines(),
              (Lines{"Minute click limit 4096", "Switch angle range 0 to 90", "Filter 40kHz",
                     "Gain, Hysteresis 8,3", "Ppp S,mx,mn 20,30,10", "BW+ 4", "Frange 30 to 250",
                     "HRI, Weak limit, Strong limit 5,6,7", "Duty cycle 1m ON in 3"}));
    // The maximum peak comes from header byte 89, the value set to 30 above.
    EXPECT_EQ(Fs(1).LoggedMinMaxPk, 30);
}

TEST_F(SlotOpenTest, SmallestFileOpensAndOneByteLessIsRefused) {
    TFixtureFile smallest(ftZB1);
    // One minute record and the end block give the smallest file the opener accepts: 360 + 10 + 20
    // = 390 bytes.
    smallest.Minute().End(); // 360 + 10 + 20 bytes
    const std::string path = Write(smallest, "small.ZB1");
    ASSERT_EQ(std::filesystem::file_size(path), 390u);
    EXPECT_TRUE(OpenFileIntoSlot(s, ui, path, 1));

    std::vector<uint8_t> bytes = smallest.Bytes();
    // Dropping one byte gives 389 bytes. The refusal names that size and is shown for 3000 ms.
    bytes.pop_back();
    test::WriteBytes(dir.File("short.ZB1"), bytes);
    EXPECT_FALSE(OpenFileIntoSlot(s, ui, dir.File("short.ZB1"), 2));
    EXPECT_EQ(ui.Timed.back().Text, dir.File("short.ZB1") + " is too small to hold any data (389)");
    EXPECT_EQ(ui.Timed.back().Ms, 3000);
}

TEST_F(SlotOpenTest, MissingZeboNumberOpensAsZebo1) {
    TFixtureFile zb1 = Zb1();
    // Clears the text field that holds the Zebo number, so the opener falls back to Zebo 1.
    zb1.Header().SetText(164, 4, "");
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(zb1, "a.ZB1"), 1));
    EXPECT_EQ(Fs(1).ZeboID, 1);
    EXPECT_EQ(Fs(1).ZeboIDstr, "00000");
    // The warning is put first in both the summary group and the settings group.
    EXPECT_EQ(Fs(1).SetupFileVersion, 0); // Zebo 1 logs in the first settings layout
    EXPECT_EQ(Fs(1).Meta[0].Lines().front(), "Zebo number missing. V1 assumed");
    EXPECT_EQ(Fs(1).Meta[3].Lines().front(), "ERROR: Zebo number missing. V1 assumed");
}

TEST_F(SlotOpenTest, DefaultCycleReplacesTheLoggedSwitchRange) {
    // TreatAsCorrupted makes the opener ignore the header's switch range and duty bytes. It uses
    // 0..120 and a duty cycle of 1 instead.
    s.TreatAsCorrupted = true;
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(Zb1(), "a.ZB1"), 1));
    EXPECT_EQ(Fs(1).SwitchNmin, 0);
    EXPECT_EQ(Fs(1).SwitchNmax, 120);
    EXPECT_EQ(Fs(1).FileDutyCycle, 1);
}

TEST_F(SlotOpenTest, EmptySwitchRangeBecomesZeroTo110) {
    TFixtureFile zb1 = Zb1();
    // An upper limit of 0 leaves an empty range 0..0, which the opener replaces with 0..110.
    zb1.Header().Bytes[65] = 0;
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(zb1, "a.ZB1"), 1));
    EXPECT_EQ(Fs(1).SwitchNmax, 110);
}

TEST_F(SlotOpenTest, ImplausibleEndIsMappedAndStoredPeriodsAreKeptInsideTheFile) {
    struct TCase {
        int64_t last;         // header's last logged minute
        int64_t expectedLast; // after opening
        bool mapped;
    };
    // The mapping finds the file's real end (three minutes) and writes it, as the stored
    // process end too, into the header.
    const TCase cases[] = {
        {kFirst + 2, kFirst + 2, false},
        {kFirst, kFirst + 2, true}, // equal: mapped at once
        {0, kFirst + 2, true},      // below the first: raised to it, then mapped
        {kFirst + 5'000'000, kFirst + 5'000'000, false},
        {kFirst + 7'000'000, kFirst + 2, true}, // cut, then mapped
    };
    // Each case reopens slot 1 with a fresh fixture, so the results of one case do not carry into
    // the next.
    for (const TCase& c : cases) {
        TFixtureFile zb1 = Zb1();
        zb1.LastMinute(c.last);
        // The stored process start lies before the file and is expected to be raised to kFirst.
        // The stored end lies inside and is kept unless the file gets mapped; mapping rewrites it
        // to the real end, kFirst + 2.
        zb1.Header().SetU32(272, kFirst - 5);         // stored process start before the file
        zb1.Header().SetU32(276, kFirst + 1);         // stored process end inside it
        // The "go to" minute lies beyond every end in the cases, so it ends up on the last logged
        // minute.
        zb1.Header().SetU32(314, kFirst + 9'000'000); // "go to" beyond the end
        ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(zb1, "a.ZB1"), 1)) << c.last;
        EXPECT_EQ(Fs(1).LastLoggedMin, c.expectedLast) << c.last;
        EXPECT_EQ(Fs(1).Mapped, c.mapped) << c.last;
        EXPECT_EQ(Fs(1).StoredFirstProcessMin, kFirst) << c.last;
        EXPECT_EQ(Fs(1).StoredLastProcessMin, c.mapped ? kFirst + 2 : kFirst + 1) << c.last;
        EXPECT_EQ(Fs(1).GoToMin, c.expectedLast) << c.last;
        const size_t span = static_cast<size_t>(c.expectedLast - kFirst);
        // For example, a mapped file has span 2 and gets 12 entries. The kFirst + 5,000,000 case
        // has a span of at least 2,102,400, so it falls back to 1440 entries.
        EXPECT_EQ(Fs(1).MinStarts.size(), span > 0 && span < 2'102'400 ? span + 10 : 1440u)
            << c.last;
    }
}

TEST_F(SlotOpenTest, OldestZB1HeaderIsRepairedInItsFirstThreeBytesOnly) {
    TFixtureFile zb1 = Zb1();
    // Zeroing bytes 0 and 2 imitates the oldest ZB1 header, which still opens as structure 1 with
    // a 360-byte header.
    zb1.Header().Bytes[0] = 0;
    zb1.Header().Bytes[2] = 0;
    const std::string path = Write(zb1, "old.ZB1");
    const std::vector<uint8_t> before = test::ReadBytes(path);
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, path, 1));
    EXPECT_EQ(Fs(1).StructureCode, 1);
    EXPECT_EQ(Fs(1).HeaderSize, 360);
    std::vector<uint8_t> expected = before;
    // Only byte 2 is written back as 1. Byte 0 stays 0 in the file, and every other byte is kept.
    expected[2] = 1;
    EXPECT_EQ(test::ReadBytes(path), expected);
}

TEST_F(SlotOpenTest, HeaderOfTheLastFileLeavesNothingBehind) {
    TFixtureFile zb3(ftZB3);
    // Species slot 247 gets a name from this ZB3 header and comes back padded to eight characters
    // as "Seal    ".
    zb3.Header().SetEncounterSpeciesName(247, "Seal");
    zb3.Header().SetEncounterClassifierName("ZAZADA");
    zb3.Header().Bytes[440] = 4;
    zb3.Minute().End();
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(zb3, "b.ZB3"), 1));
    EXPECT_EQ(s.SpeciesNames[247], "Seal    ");
    EXPECT_EQ(s.HeaderBuf[440], 4);

    // Opening a ZB1 file after the ZB3 file must clear the ZB3-only header bytes 360..719. They
    // must be cleared in both the session buffer and the slot's own header.
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(Zb1(), "a.ZB1"), 2));
    for (size_t i = 360; i < 720; ++i) {
        ASSERT_EQ(s.HeaderBuf[i], 0) << i;
        ASSERT_EQ(Fs(2).Header.Bytes[i], 0) << i;
    }
    // Species 247 goes back to "U1:" and slot 2 has no classifier or encounter species. The local
    // species entry keeps the encounter byte 4 read from the ZB3 file and is marked as used by
    // file 1 only.
    EXPECT_EQ(s.SpeciesNames[247], "U1:");
    EXPECT_EQ(Fs(2).EncounterClassifierName, "");
    EXPECT_FALSE(Fs(2).FileHasEncSpecies);
    EXPECT_EQ(s.Filters.LocalSp[1].EncSpByte, 4);
    EXPECT_TRUE(s.Filters.LocalSp[1].SpUsedByFile1);
    EXPECT_FALSE(s.Filters.LocalSp[1].SpUsedByFile2);
}

TEST_F(SlotOpenTest, ClosingMakesTheSlotVacant) {
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(Zb1(), "a.ZB1"), 1));
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(Zb1(), "b.ZB1"), 2));
    s.FileControls.SkipOn[2].Checked = true;
    // SeekFile points at the slot being closed, so closing must reset it to 0 and clear that
    // slot's skip check.
    s.SeekFile = 2;
    CloseSlot(s, ui, 2);
    EXPECT_FALSE(Fs(2).Open);
    EXPECT_TRUE(Fs(2).FBuf.empty());
    EXPECT_TRUE(Fs(2).MinStarts.empty());
    // A closed slot reads ZeboIDstr "0", type unknown, and a single "not Open" summary line.
    EXPECT_EQ(Fs(2).ZeboIDstr, "0");
    EXPECT_EQ(Fs(2).FileType, ftUnknown);
    EXPECT_EQ(Fs(2).Meta[0].Lines(), Lines{"File 2  not Open"});
    EXPECT_TRUE(Fs(2).Meta[3].Empty());
    EXPECT_EQ(s.SeekFile, 0);
    EXPECT_FALSE(s.FileControls.SkipOn[2].Checked);
    EXPECT_EQ(s.FileControls.Slot[2].FileLbl, "(File 2 - vacant)");
    EXPECT_TRUE(s.FileControls.Slot[2].DataMemo.empty());
    // The caption falls back to the remaining file in slot 1 and is spelled "ZEBO file", unlike
    // "Zebo file" after an open.
    EXPECT_EQ(s.FileControls.WindowCaption, "ZEBO file  a.ZB1");
    EXPECT_EQ(s.FileControls.OpenBtnCaption, "Open up to 2 files");

    CloseAllSlots(s, ui);
    EXPECT_EQ(s.OpenFileCount, 0);
    // With no files left, the caption shows the program version and the application title takes
    // the same text.
    EXPECT_EQ(s.FileControls.WindowCaption, "ZEBO.exe  2.048   no files Open");
    EXPECT_EQ(s.FileControls.ApplicationTitle, s.FileControls.WindowCaption);
    EXPECT_EQ(s.FileControls.OpenBtnCaption, "Open up to 3 unrelated files");
    EXPECT_FALSE(s.FileControls.VideoButtonsEnabled);
    EXPECT_TRUE(s.FileControls.OpenFileBtnEnabled);
    EXPECT_FALSE(s.FileControls.CloseAllFilesBtnEnabled);
    EXPECT_EQ(s.FileControls.RangeLbl, "Range");
    EXPECT_EQ(s.FileControls.StartSharedTimeLbl, "From:");
    EXPECT_EQ(Fs(1).Meta[0].Lines(), Lines{"File 1  not Open"});
}

TEST_F(SlotOpenTest, BatchLeavesOutWhatIsMeantForTheUser) {
    // In a batch run, the open leaves out the group 1 and group 4 lists and the click lines in the
    // summary. The title shows only the version.
    s.BatchRunning = true;
    TFixtureFile zb3(ftZB3);
    zb3.Header().SetU24(323, 5); // NBHF clicks that would give warnings
    zb3.Minute().End();
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, Write(zb3, "b.ZB3"), 1));
    const TFileRec& f = Fs(1);
    EXPECT_TRUE(f.Meta[1].Empty());
    EXPECT_TRUE(f.Meta[4].Empty());
    EXPECT_EQ(f.Meta[0].Count(), 6u); // no click lines
    EXPECT_FALSE(f.Meta[3].Empty());
    EXPECT_EQ(s.FileControls.ApplicationTitle, "ZEBO.exe v 2.048");

    s.FileControls.SkipOn[1].Checked = true;
    s.SeekFile = 1;
    const std::string caption = s.FileControls.WindowCaption;
    // Closing in a batch still resets SeekFile and the skip check, but leaves the window caption
    // as it was.
    CloseSlot(s, ui, 1);
    EXPECT_EQ(s.SeekFile, 0);
    EXPECT_FALSE(s.FileControls.SkipOn[1].Checked);
    EXPECT_EQ(s.FileControls.WindowCaption, caption);
}

// A file the user may not write opens for reading only: its permissions stay as they were and
// nothing is repaired in it. (Root may write any file, so there only the permissions are seen.)
TEST_F(SlotOpenTest, ReadOnlyFileOpensWithoutRepairsAndKeepsItsPermissions) {
    const std::string path = Write(Zb1(), "ro.ZB1");
    namespace fs = std::filesystem;
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Makes the file read-only for owner, group and others before opening.
    fs::permissions(path, readOnly);
    ASSERT_TRUE(OpenFileIntoSlot(s, ui, path, 1));
    EXPECT_EQ(fs::status(path).permissions(), readOnly);
    if (::geteuid() != 0) {
        EXPECT_FALSE(Fs(1).Repairable);
        const std::vector<std::string>& lines = Fs(1).Meta[0].Lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Opened read-only: no repairs or edits"),
                  lines.end());
    }
    // Gives the owner write access back after the checks.
    fs::permissions(path, readOnly | fs::perms::owner_write);
}

// Headers that no version of the format describes are refused, the field named, the file
// untouched.
TEST_F(SlotOpenTest, UnsoundHeadersAreRefusedNamingTheField) {
    // A byte of -1 means the whole 360-byte header is zeroed instead of one byte being set.
    const struct {
        const char* name;
        int byte;
        uint8_t value;
        const char* says;
    } cases[] = {
        {"zeroed.ZB1", -1, 0, "the record length (header byte 1) is 0, outside 10 to 50"},
        {"b1.ZB1", 1, 0, "the record length (header byte 1) is 0, outside 10 to 50"},
        {"b1big.ZB1", 1, 200, "the record length (header byte 1) is 200, outside 10 to 50"},
        {"b0.ZB1", 0, 72, "the header length (header byte 0) is 720 bytes"},
        {"b0big.ZB1", 0, 250, "header length 2500 bytes is longer than the 720 bytes"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = Zb1().Bytes();
        if (c.byte < 0)
            std::fill(bytes.begin(), bytes.begin() + 360, uint8_t{0});
        else
            bytes[static_cast<size_t>(c.byte)] = c.value;
        const std::string path = dir.File(c.name);
        test::WriteBytes(path, bytes);
        // Cleared so that only this case's refusal is looked at.
        ui.Timed.clear();
        EXPECT_FALSE(OpenFileIntoSlot(s, ui, path, 1)) << c.name;
        ASSERT_FALSE(ui.Timed.empty()) << c.name;
        EXPECT_NE(ui.Timed.back().Text.find(c.says), std::string::npos) << ui.Timed.back().Text;
        // A refused file must be left byte for byte as written, and slot 1 must stay closed.
        EXPECT_EQ(test::ReadBytes(path), bytes) << c.name;
        EXPECT_FALSE(Fs(1).Open);
    }
}

// A file cut short is said to be so on opening, once, and in its information; the range ends
// with the data. Only read, it keeps every byte.
TEST_F(SlotOpenTest, FileCutShortIsSaidOnOpening) {
    // Runs once opened for reading only and once opened as repairable.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "repairable");
        std::vector<uint8_t> bytes = Zb1().Bytes();
        // Removes 34 bytes: the 20-byte end block, the last 10-byte click and 4 bytes of the click
        // before it. The third minute mark stays in the file.
        bytes.resize(bytes.size() - 20 - 10 - 4); // no end marker, last click cut
        const std::string path = dir.File(readOnly ? "r.ZB1" : "w.ZB1");
        test::WriteBytes(path, bytes);
        s.ReadInputsOnly = readOnly;
        ui.Timed.clear();
        ASSERT_TRUE(OpenFileIntoSlot(s, ui, path, 1));
        int said = 0;
        // Counts every timed message that mentions the cut, to prove it is said exactly once.
        for (const auto& t : ui.Timed) said += t.Text.find("file ends") != std::string::npos;
        EXPECT_EQ(said, 1);
        const std::vector<std::string>& info = Fs(1).Meta[0].Lines();
        EXPECT_TRUE(std::any_of(info.begin(), info.end(), [](const std::string& l) {
            return l.find("file ends") != std::string::npos;
        }));
        EXPECT_TRUE(Fs(1).Mapped);
        // The mapping still finds all three minute marks, so the range ends on the third minute.
        EXPECT_EQ(Fs(1).LastLoggedMin, Fs(1).FirstLoggedMin + 2);
        if (readOnly) {
            EXPECT_EQ(test::ReadBytes(path), bytes);
        }
        // Closing frees slot 1 for the next pass of the loop.
        CloseSlot(s, ui, 1);
    }
}

TEST_F(SlotOpenTest, ArrayViewStopsOpening) {
    // While the array view is active, the open is refused with a plain message and the slot stays
    // closed.
    s.ArrayViewActive = true;
    EXPECT_FALSE(OpenFileIntoSlot(s, ui, Write(Zb1(), "a.ZB1"), 1));
    EXPECT_EQ(ui.Messages, Lines{"Cancel the array view first"});
    EXPECT_FALSE(Fs(1).Open);
}

TEST_F(SlotOpenTest, MinuteIndexThatCannotBeAllocatedIsReported) {
    TFileRec f;
    f.HeaderSize = 720;
    // Asking for more entries than a vector can hold returns false and leaves the index empty.
    EXPECT_FALSE(AllocateMinuteIndex(f, std::vector<int64_t>().max_size() + 1));
    EXPECT_TRUE(f.MinStarts.empty());
    ASSERT_TRUE(AllocateMinuteIndex(f, 5));
    // The first entry is set to HeaderSize (720) and the remaining entries start at 0.
    EXPECT_EQ(f.MinStarts, (std::vector<int64_t>{720, 0, 0, 0, 0}));
    f.MinStarts[3] = 999; // a mapping's entries survive the sizing
    // Growing the index from 5 to 8 entries keeps the values already stored, such as 999 at index
    // 3.
    ASSERT_TRUE(AllocateMinuteIndex(f, 8));
    EXPECT_EQ(f.MinStarts[3], 999);
}

TEST(SizeText, ShowsBytesKilobytesMegabytesAndGigabytes) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, " bytes"},           {389, "389 bytes"},      {1024, "1024 bytes"},
        {1025, "1 KB"},          {1536, "1.5 KB"},        {1'048'576, "1024 KB"},
        {1'234'567, "1.18 MB"},  {1'572'864, "1.5 MB"},   {1'073'741'824, "1024 MB"},
        {2'147'483'648, "2 GB"}, {1'073'741'825, "1 GB"}, {3'000'000'000, "2.79 GB"},
    };
    // Sizes up to 1024 are shown in bytes, so 1,048,576 is still "1024 KB". Above 1024, the value
    // is divided into the next unit and shown with up to two decimals, trailing zeros dropped. For
    // example, 1,234,567 / 1,048,576 ≈ 1.177 gives "1.18 MB", and 3,000,000,000 gives "2.79 GB".
    for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
    EXPECT_EQ(SizeText(1536, ','), "1,5 KB");
    // The second argument sets the decimal separator. 1,049,088 bytes is about 1.0005 MB, which
    // rounds to two decimals and shows as "1 MB".
    EXPECT_EQ(SizeText(512 + 1024 * 1024, ','), "1 MB");
}

} // namespace
} // namespace zebo
