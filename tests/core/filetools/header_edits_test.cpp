/*
 * Tests the header-editing tools against small ZB1 and ZB3 fixture files: saving the text boxes,
 * the go-to time point, saved endpoints, the file start time and added minutes. Each test opens
 * files into slots, runs a tool, closes all slots, then reads the raw bytes. It checks the edited
 * offsets and uses DiffOutside to show that no other byte moved. Failure tests pick which write
 * fails by its count through InjectFault and call ClearFaults right after the tool, so that
 * closing and reading back run without faults.
 */
#include "core/display/navigation.h"
#include "core/filetools/header_edits.h"

#include "core/datafiles/repair_journal.h"
#include "core/shell/binary_file.h"
#include "filetools_test_support.h"

#include <cerrno>
#include <cstring>
#include <functional>

namespace zebo {
namespace {

using test::DiffOutside;
using test::ReadBytes;
using test::U32At;

// Adds nothing to the fixture, so each test gets a fresh temporary folder, session and recording
// UI.
class HeaderEditsTest : public test::FileToolsTest {};

// Copies `n` bytes from offset `from` as a string, keeping zero bytes, so that a field's padding
// can be compared exactly; the range must lie inside `b`.
std::string Text(const std::vector<uint8_t>& b, size_t from, size_t n) {
    return std::string(b.begin() + static_cast<ptrdiff_t>(from),
                       b.begin() + static_cast<ptrdiff_t>(from + n));
}

// Fields are cut to fixed widths: "50 30 00N" has 9 characters but latitude holds 8 at 13..20, so
// the N is lost; "12.5W" is padded with zeros to 8 at 21..28; the 40 L's keep only 31 at 33..63;
// "+10:30" keeps "+10" at 280..282.
TEST_F(HeaderEditsTest, SaveTextWritesTheBoxesIntoEveryOpenFileCutToTheirFields) {
    const std::string a = Make("a.ZB1", 1000, 3);
    const std::string b = Make("b.ZB3", 1000, 3);
    const std::vector<uint8_t> beforeA = ReadBytes(a), beforeB = ReadBytes(b);
    ASSERT_TRUE(Open(a, 1));
    ASSERT_TRUE(Open(b, 2));
    // Taken before saving, because the save writes to disk and the open slot's record keeps this
    // text.
    const std::string slotLocation = Fs(1).LocationText;
    const std::string location(40, 'L');
    THeaderTextBoxes boxes;
    boxes.Lat1Edit = "50 30 00N";
    boxes.Long1Edit = "12.5W";
    boxes.Depth1Edit = "300";
    boxes.WaterDepth1Edit = "deep";
    boxes.Location1Edit = location;
    boxes.Notes1Edit = "n";
    boxes.GMT1Edit = "+10:30";
    EXPECT_TRUE(SaveTextBtnClick(s, ui, boxes));
    EXPECT_EQ(Fs(1).LocationText, slotLocation); // the slot shows the new texts when opened again
    // The bytes are read only after every slot is closed.
    CloseAllSlots(s, ui);

    // The ZB1 and the ZB3 file get the same fields at the same offsets.
    for (const auto& [path, before] : {std::pair{a, beforeA}, std::pair{b, beforeB}}) {
        const std::vector<uint8_t> now = ReadBytes(path);
        EXPECT_EQ(Text(now, 13, 8), "50 30 00") << path;
        EXPECT_EQ(Text(now, 21, 8), std::string("12.5W\0\0\0", 8)) << path;
        // Depth is a big-endian 16-bit value: 300 is stored as 1 and 44, and 1*256 + 44 = 300.
        EXPECT_EQ(now[29] * 256 + now[30], 300) << path;
        EXPECT_EQ(now[31] * 256 + now[32], 0) << path; // not a whole number: 0
        EXPECT_EQ(Text(now, 33, 31), location.substr(0, 31)) << path;
        EXPECT_EQ(now[64], before[64]) << path;
        EXPECT_EQ(Text(now, 211, 2), std::string("n\0", 2)) << path;
        EXPECT_EQ(Text(now, 280, 3), "+10") << path;
        // The allowed range for the notes runs to 256, so the notes field may fill that whole
        // span; byte 64, just past the location, is outside the ranges and must stay as it was.
        EXPECT_EQ(DiffOutside(before, now, {{13, 64}, {211, 256}, {280, 283}}),
                  std::vector<size_t>{})
            << path;
    }
    EXPECT_TRUE(s.ErrorsMemo.Lines().empty());
}

// With only slot 2 open, the save refuses outright instead of writing to slot 2's file.
TEST_F(HeaderEditsTest, SaveTextNeedsFile1) {
    const std::string b = Make("b.ZB1", 1000, 3);
    const std::vector<uint8_t> before = ReadBytes(b);
    ASSERT_TRUE(Open(b, 2));
    EXPECT_FALSE(SaveTextBtnClick(s, ui, {}));
    EXPECT_TRUE(ui.WasShown("No file open"));
    CloseAllSlots(s, ui);
    EXPECT_EQ(ReadBytes(b), before);
}

// A field left at its default in THeaderTexts is not written, so the earlier location and latitude
// must survive a water-depth-only write.
TEST_F(HeaderEditsTest, WriteHeaderTextsChangesOnlyTheNamedFields) {
    const std::string a = Make("a.ZB1", 1000, 3);
    ASSERT_TRUE(Open(a, 1));
    THeaderTexts t;
    t.Location = "Old";
    t.Lat = "5";
    // Gives the location and latitude non-default values first, so that a wrong overwrite by the
    // second write would show in the diff.
    ASSERT_TRUE(WriteHeaderTexts(s, Fs(1), t));
    const std::vector<uint8_t> before = ReadBytes(a);
    THeaderTexts depthOnly;
    depthOnly.WaterDepth = "17";
    EXPECT_TRUE(WriteHeaderTexts(s, Fs(1), depthOnly));
    const std::vector<uint8_t> now = ReadBytes(a);
    EXPECT_EQ(now[31] * 256 + now[32], 17);
    EXPECT_EQ(DiffOutside(before, now, {{31, 33}}), std::vector<size_t>{});
}

TEST_F(HeaderEditsTest, AFailingWriteIsReportedAndLeavesTheFileAsItWas) {
    const std::string a = Make("a.ZB1", 1000, 3);
    const std::vector<uint8_t> before = ReadBytes(a);
    // The journal's write and the header's own write each fail in turn.
    for (int nth = 1; nth <= 2; ++nth) {
        ASSERT_TRUE(Open(a, 1));
        s.ErrorsMemo.Clear();
        ClearFaults();
        InjectFault(TFaultOp::Write, nth, EIO);
        // Minute 1001 lies inside the file's 1000..1002, so only the injected fault can make the
        // save fail.
        EXPECT_FALSE(SaveTimePoint(s, TRecTime{1001, 500}));
        ClearFaults();
        ASSERT_EQ(s.ErrorsMemo.Lines().size(), 1u) << nth;
        EXPECT_EQ(s.ErrorsMemo.Lines()[0],
                  "SaveGoToTime IO error " + std::string(std::strerror(EIO)));
        // A failed save leaves the slot's go-to minute at 0 as well as leaving the file's bytes
        // unchanged.
        EXPECT_EQ(Fs(1).GoToMin, 0);
        CloseAllSlots(s, ui);
        EXPECT_EQ(ReadBytes(a), before) << nth;
    }
    // The text save is then run with its second write failing; only the first four location bytes
    // are compared afterwards.
    ASSERT_TRUE(Open(a, 1));
    s.ErrorsMemo.Clear();
    ClearFaults();
    InjectFault(TFaultOp::Write, 2, ENOSPC);
    THeaderTextBoxes boxes;
    boxes.Location1Edit = "Cove";
    EXPECT_FALSE(SaveTextBtnClick(s, ui, boxes));
    ClearFaults();
    ASSERT_FALSE(s.ErrorsMemo.Lines().empty());
    EXPECT_EQ(s.ErrorsMemo.Lines()[0], "SaveTxt IO error " + std::string(std::strerror(ENOSPC)));
    CloseAllSlots(s, ui);
    EXPECT_EQ(Text(ReadBytes(a), 33, 4), Text(before, 33, 4));
}

// Runs each tool with its very first write failing. The error line must start with the tool's
// prefix followed by the error text. The bytes from From to To must not change, and the default
// range covers the whole file.
TEST_F(HeaderEditsTest, EveryToolReportsAFailedWriteWithItsPrefixAndChangesNothing) {
    struct TCase {
        const char* Prefix;
        std::function<bool(Session&, test::TRecordingUi&)> Run;
        size_t From = 0, To = SIZE_MAX; // the bytes the failed write was for
    };
    const TCase cases[] = {
        {"SaveTxt IO error ",
         [](Session& s, test::TRecordingUi& ui) {
             return SaveTextBtnClick(s, ui, {"1", "2", "3", "4", "x"});
         },
         13, 64}, // the notes and the time zone are still written
        {"SeveEndP IO error ",
         [](Session& s, test::TRecordingUi& ui) {
             // A selection of 1000..1001 lies inside the file's 1000..1002, so the endpoint save
             // gets as far as writing.
             s.RangeStartMin = 1000;
             s.RangeEndMin = 1001;
             s.SelectionInForce = true;
             return SaveEndPoints(s, ui);
         }},
        {"DeleteEndP IO error ",
         [](Session& s, test::TRecordingUi& ui) { return DeleteSavedEndpointsClick(s, ui); }},
        {"SaveGoToTime IO error ",
         [](Session& s, test::TRecordingUi&) {
             return SaveTimePoint(s, TRecTime{1001, 7});
         }},
        {"ChangeTime IO error ",
         [](Session& s, test::TRecordingUi& ui) {
             // Answers the confirmation in advance so that the start-time change reaches its
             // write.
             ui.Answers.push_back(TAnswer::Yes);
             return ChangeFileTimeBtnClick(s, ui, 2000);
         }},
        {"AddMins IO error ",
         [](Session& s, test::TRecordingUi& ui) { return AddMinsToStartBtnClick(s, ui, "5"); }},
    };
    // Built by hand instead of with Make so that header bytes can be set; the file holds minutes
    // 1000..1002.
    test::TFixtureFile f(ftZB1);
    f.FirstMinute(1000).Minute().Minute().Minute().End();
    f.Header().SetU32(272, 1001); // saved endpoints that deleting them would change
    const std::string a = dir.File("a.ZB1");
    f.Write(a);
    const std::vector<uint8_t> before = ReadBytes(a);
    for (const TCase& c : cases) {
        ASSERT_TRUE(Open(a, 1));
        s.ErrorsMemo.Clear();
        ClearFaults();
        InjectFault(TFaultOp::Write, 1, EIO);
        EXPECT_FALSE(c.Run(s, ui)) << c.Prefix;
        ClearFaults();
        ASSERT_FALSE(s.ErrorsMemo.Lines().empty()) << c.Prefix;
        // rfind from position 0 can only match at the start, so this tests that the line begins
        // with the prefix and the error text; more text may follow.
        EXPECT_EQ(s.ErrorsMemo.Lines()[0].rfind(c.Prefix + std::string(std::strerror(EIO)), 0), 0u)
            << s.ErrorsMemo.Lines()[0];
        CloseAllSlots(s, ui);
        const std::vector<uint8_t> now = ReadBytes(a);
        ASSERT_EQ(now.size(), before.size());
        // std::min turns the default To of SIZE_MAX into the file's length.
        for (size_t i = c.From; i < std::min(c.To, now.size()); ++i)
            ASSERT_EQ(now[i], before[i]) << c.Prefix << " byte " << i;
        // Puts the original bytes back so that each case starts from the same file whatever the
        // failed tool left behind.
        test::WriteBytes(a, before);
    }
}

// The time point is two big-endian 32-bit values, the minute at 314 and the five-microsecond count
// at 318. Undoing through the repair journal must give back the exact original bytes.
TEST_F(HeaderEditsTest, TheSavedTimePointGoesIntoFileAndSlotAndCanBeUndone) {
    const std::string a = Make("a.ZB1", 1000, 3);
    const std::vector<uint8_t> before = ReadBytes(a);
    ASSERT_TRUE(Open(a, 1));
    EXPECT_TRUE(SaveTimePoint(s, TRecTime{1002, 123'456}));
    EXPECT_EQ(Fs(1).GoToMin, 1002);
    EXPECT_EQ(Fs(1).GoToFiveMusec, 123'456);
    CloseAllSlots(s, ui);
    const std::vector<uint8_t> now = ReadBytes(a);
    EXPECT_EQ(U32At(now, 314), 1002);
    EXPECT_EQ(U32At(now, 318), 123'456);
    EXPECT_EQ(DiffOutside(before, now, {{314, 322}}), std::vector<size_t>{});
    const TUndoResult undo = UndoRepairs(a);
    EXPECT_TRUE(undo.Ok) << undo.Message;
    EXPECT_EQ(ReadBytes(a), before);
}

TEST_F(HeaderEditsTest, SavedEndpointsOutsideAFilesRangeLeaveThatFileAlone) {
    // Here `a` spans 100..200 and `b` spans 121..200, so the range 120..180 fits `a` but starts
    // one minute before `b`.
    const std::string a = Make("a.ZB1", 100, 101); // 100..200
    const std::string b = Make("b.ZB1", 121, 80);  // 121..200: starts a minute after the range
    const std::vector<uint8_t> beforeA = ReadBytes(a), beforeB = ReadBytes(b);
    ASSERT_TRUE(Open(a, 1));
    ASSERT_TRUE(Open(b, 2));
    s.RangeStartMin = 120;
    s.RangeEndMin = 180;
    s.SelectionInForce = true;
    // Returns false because `b` refused, even though the endpoints were written into `a`.
    EXPECT_FALSE(SaveEndPointsBtnClick(s, ui));
    EXPECT_TRUE(
        ui.WasShown("Time range goes beyond time limits of this file. \r\nNo change made."));
    CloseAllSlots(s, ui);
    const std::vector<uint8_t> nowA = ReadBytes(a);
    EXPECT_EQ(U32At(nowA, 272), 120);
    EXPECT_EQ(U32At(nowA, 276), 180);
    EXPECT_EQ(DiffOutside(beforeA, nowA, {{272, 280}}), std::vector<size_t>{});
    EXPECT_EQ(ReadBytes(b), beforeB);

    ASSERT_TRUE(Open(a, 1));
    // Without a selection in force, the save refuses before touching any file.
    s.SelectionInForce = false;
    ui.Shown.clear();
    EXPECT_FALSE(SaveEndPoints(s, ui));
    EXPECT_TRUE(ui.WasShown("No time selection exists at present"));
}

// Deleting saved endpoints replaces them with the file's logged range, both in the slot and in the
// header.
TEST_F(HeaderEditsTest, DeletingSavedEndpointsCopiesTheLoggedRange) {
    test::TFixtureFile f(ftZB1);
    f.FirstMinute(500);
    for (int m = 0; m < 10; ++m) f.Minute();
    f.End();
    // Saved endpoints 503..505 lie inside the logged range 500..509.
    f.Header().SetU32(272, 503);
    f.Header().SetU32(276, 505);
    const std::string a = dir.File("a.ZB1");
    f.Write(a);
    const std::vector<uint8_t> before = ReadBytes(a);
    ASSERT_TRUE(Open(a, 1));
    EXPECT_EQ(Fs(1).StoredFirstProcessMin, 503);
    EXPECT_TRUE(DeleteSavedEndpointsClick(s, ui));
    EXPECT_EQ(Fs(1).StoredFirstProcessMin, 500);
    EXPECT_EQ(Fs(1).StoredLastProcessMin, 509);
    CloseAllSlots(s, ui);
    const std::vector<uint8_t> now = ReadBytes(a);
    // Bytes 256..263 hold the first and last logged minute, and after the delete bytes 272..279
    // equal them.
    EXPECT_TRUE(std::equal(now.begin() + 256, now.begin() + 264, now.begin() + 272));
    EXPECT_EQ(U32At(now, 276), 509);
    EXPECT_EQ(DiffOutside(before, now, {{272, 280}}), std::vector<size_t>{});
}

TEST_F(HeaderEditsTest, ChangingTheStartTimeMovesTheWholeSet) {
    const std::string zb1 = Make("set.ZB1", 1000, 20);
    const std::string zb3 = Make("set.ZB3", 1005, 10); // not open, a span of its own
    const std::string other = Make("other.ZB1", 1000, 20);
    const std::vector<uint8_t> beforeOther = ReadBytes(other);
    ASSERT_TRUE(Open(zb1, 1));
    ui.Answers.push_back(TAnswer::Yes);
    EXPECT_TRUE(ChangeFileTimeBtnClick(s, ui, 5000));
    EXPECT_EQ(ui.Questions, std::vector<std::string>{
                                "The start time on the Read SD page will be applied to all Open "
                                "files and the rest of their sets. OK?"});
    // The slot has been opened again with the new header.
    ASSERT_TRUE(Fs(1).Open);
    EXPECT_EQ(Fs(1).FirstLoggedMin, 5000);
    EXPECT_EQ(Fs(1).LastLoggedMin, 5019);
    CloseAllSlots(s, ui);
    const std::vector<uint8_t> b1 = ReadBytes(zb1), b3 = ReadBytes(zb3);
    EXPECT_EQ(
        std::vector<int64_t>({U32At(b1, 256), U32At(b1, 260), U32At(b1, 272), U32At(b1, 276)}),
        std::vector<int64_t>({5000, 5019, 5000, 5019}));
    EXPECT_EQ(
        std::vector<int64_t>({U32At(b3, 256), U32At(b3, 260), U32At(b3, 272), U32At(b3, 276)}),
        std::vector<int64_t>({5000, 5009, 5000, 5009}));
    EXPECT_EQ(ReadBytes(other), beforeOther);

    // Declined: nothing changes; a start of 0 or less is minute 1.
    ASSERT_TRUE(Open(zb1, 1));
    // Answering No returns false and leaves the stored start at 5000.
    ui.Answers.push_back(TAnswer::No);
    EXPECT_FALSE(ChangeFileTimeBtnClick(s, ui, 7000));
    EXPECT_EQ(U32At(ReadBytes(zb1), 256), 5000);
    ui.Answers.push_back(TAnswer::Yes);
    // A requested start of -3 is stored as minute 1, in the closed ZB3 file too.
    EXPECT_TRUE(ChangeFileTimeBtnClick(s, ui, -3));
    EXPECT_EQ(Fs(1).FirstLoggedMin, 1);
    CloseAllSlots(s, ui);
    EXPECT_EQ(U32At(ReadBytes(zb3), 256), 1);
}

// The file spans 10..59, so the lowest amount allowed is 1 - 10 = -9. With -9 the file spans
// 1..50, and adding 100 after that gives 101..150. The saved endpoints at 272 and 276 move with
// the logged range.
TEST_F(HeaderEditsTest, AddingMinutesNeverTakesAStoredMinuteBelowOne) {
    const std::string a = Make("a.ZB1", 10, 50); // 10..59
    const std::vector<uint8_t> before = ReadBytes(a);
    ASSERT_TRUE(Open(a, 1));
    EXPECT_FALSE(AddMinsToStartBtnClick(s, ui, "-30"));
    EXPECT_TRUE(ui.ShownContaining("smallest amount allowed is -9"));
    // Text that is not a number is refused, and the file is left as it was.
    EXPECT_FALSE(AddMinsToStartBtnClick(s, ui, "ten"));
    EXPECT_EQ(ReadBytes(a), before);

    EXPECT_TRUE(AddMinsToStartBtnClick(s, ui, "-9"));
    EXPECT_EQ(Fs(1).FirstLoggedMin, 1);
    EXPECT_EQ(Fs(1).LastLoggedMin, 50);
    EXPECT_TRUE(AddMinsToStartBtnClick(s, ui, "100"));
    CloseAllSlots(s, ui);
    const std::vector<uint8_t> now = ReadBytes(a);
    EXPECT_EQ(
        std::vector<int64_t>({U32At(now, 256), U32At(now, 260), U32At(now, 272), U32At(now, 276)}),
        std::vector<int64_t>({101, 150, 101, 150}));
    EXPECT_EQ(DiffOutside(before, now, {{256, 264}, {272, 280}}), std::vector<size_t>{});
}

} // namespace
} // namespace zebo
