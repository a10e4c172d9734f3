/*
 * Tests the file listings: user codes parsed from the codes text and matched against deployment
 * notes, latitude and longitude fields, the file list written to the Results list, the time range
 * a listing covers and its clipping, and the settings and firmware lines. The listing tests build
 * ZB3 files with Deployment, write them into the fixture's folder and drive the listing functions
 * through TRecordingUi, whose queued answers and file choices answer the dialogs in the order they
 * are asked. A stopping UI checks that a stopped run lists nothing and leaves no batch running.
 */
#include "core/export/listings.h"

#include "core/export/export_test_support.h"
#include "core/shell/file_system.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::ExportTest;
using test::Rows;
using Codes = std::vector<std::string>;

// A ZB3 file of `minutes` ON minutes from `first`, with the deployment texts given.
test::TFixtureFile Deployment(int64_t first, int minutes, const std::string& notes,
                              const std::string& lat = "", const std::string& lon = "") {
    test::TFixtureFile f(ftZB3);
    f.FirstMinute(first);
    f.Header().SetNotesText(notes);
    f.Header().SetLatitudeText12(lat);
    f.Header().SetLongitudeText12(lon);
    f.Header().SetLocationText("Test Bay");
    for (int m = 0; m < minutes; ++m) {
        TMinuteRec rec;
        rec.AngleN = 64;
        f.Minute(rec);
    }
    return f.End();
}

// A UI that asks the running job to stop.
class TStoppingUi : public test::TRecordingUi {
public:
    // Answers every check with true, so a job sees the stop request before it reaches its first
    // file.
    bool StopRequested() override { return true; }
};

TEST(UserCodes, ParsedFromTheCodesText) {
    struct TCase {
        std::string text;
        std::optional<Codes> codes;
    };
    // Codes come back upper-cased whatever their case in the text, and a CRLF ending leaves no
    // "\r" in a code. A count that is not wholly digits, or an empty text, gives std::nullopt
    // rather than an empty list.
    const TCase cases[] = {
        // The number is cut before its first space; a code keeps its first space.
        {"3 word\npp\nHp harbour porpoise\ndol\n", Codes{"PP", "HP ", "DOL"}},
        {"2\r\nab\r\ncd\r\n", Codes{"AB", "CD"}},
        // Missing lines give empty codes.
        {"3\nab\n", Codes{"AB", "", ""}},
        {"0\n", Codes{}},
        {"three\nab\n", std::nullopt},
        {"3x\nab\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const TCase& c : cases) EXPECT_EQ(ParseUserCodes(c.text), c.codes) << c.text;
}

TEST(UserCodes, FirstCodeInTheNotesMatches) {
    const Codes codes{"HP ", "", "DOL"};
    struct TCase {
        std::string notes, code;
    };
    // Matching ignores case: the lower-case "hp " in the notes matches the code "HP ", and "DOL"
    // matches as the start of the longer word "Dolphin".
    const TCase cases[] = {
        {"near hp buoy", "HP "},
        // A code with its space does not match the notes' last word.
        {"near hp", ""},
        // The first code in file order wins, wherever it stands in the notes.
        {"dol and hp here", "HP "},
        {"Dolphin site", "DOL"},
        // An empty code matches nothing.
        {"", ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(UserCodeOf(codes, c.notes), c.code) << c.notes;
}

TEST(LatLongField, TextOrDecimalDegrees) {
    struct TCase {
        std::string text;
        bool latitude, decimal;
        std::string field;
    };
    // Degrees and minutes become decimal degrees to five places, 52 30 being 52 + 30/60 = 52.5. S,
    // or W for a longitude, makes the value negative. A latitude ending in W gives an empty field.
    // With decimal off, the text is returned unchanged.
    const TCase cases[] = {
        {"52 30 N", true, true, "52.50000"},
        {"52 30 S", true, true, "-52.50000"},
        {"52 30 W", true, true, ""},
        {"4 15 W", false, true, "-4.25000"},
        {"52 30 S", true, false, "52 30 S"},
        {"", true, true, ""},
        {"", false, false, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LatLongField(c.text, c.latitude, c.decimal), c.field) << c.text;
}

class Listings : public ExportTest {};

TEST_F(Listings, ListFilesWithCodesAndNotes) {
    const int64_t day = 60'000'480; // 0:00 of a day
    const std::string a =
        Write(Deployment(day, 1440, "moored at HP buoy", "52 30 S", "4 15 W"), "a.ZB3");
    const std::string b =
        Write(Deployment(day + 2880, 720, "no code here", "52 30 W", ""), "b.ZB3");
    // Three bytes cannot be opened as a ZB3 file, so c.ZB3 is named in FailedPaths and on an ERROR
    // line, and the result is not Ok although two files were listed.
    test::WriteBytes(dir.File("c.ZB3"), {1, 2, 3});
    // The codes text gives the codes "HP " and "XX"; only the first occurs in a's notes.
    ASSERT_TRUE(WriteWholeFile(dir.File("ZEBOcodes.txt"), "2 codes\nhp here\nxx\n").Ok());
    s.Export.DisplayLatAndLongAsDecimal = true;
    // Chosen files, with the notes, with the codes.
    ui.Answers = {TAnswer::No, TAnswer::Yes, TAnswer::Yes};
    ui.FileChoices = {{a, b, dir.File("c.ZB3")}};
    const TListingResult r = ListFilesBtnClick(s, ui);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Listed, 2);
    ASSERT_EQ(r.FailedPaths, std::vector<std::string>{dir.File("c.ZB3")});
    std::vector<std::string> lines = s.DataMemo().Lines();
    // The lines are the header, one row per readable file, and the ERROR line last; the ERROR line
    // is dropped so that Rows sees only lines with the header's field count.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[3], "ERROR " + dir.File("c.ZB3"));
    lines.pop_back();
    const auto rows = Rows(lines);
    ASSERT_EQ(rows.size(), 2U);
    struct TCase {
        std::string column, a, b;
    };
    // Logdays is the span in days, so 1440 minutes give 1.00 and 720 give 0.50, and endMin is
    // first + count - 1. b's latitude ends in W, so its Lat is empty.
    const TCase cases[] = {
        {"FileName", "a.ZB3", "b.ZB3"},
        {"userCode", "HP ", ""},
        {"startMin", std::to_string(day), std::to_string(day + 2880)},
        {"endMin", std::to_string(day + 1439), std::to_string(day + 2880 + 719)},
        {"Logdays", "1.00", "0.50"},
        {"Lat", "-52.50000", ""},
        {"Long", "-4.25000", ""},
        // The header's texts as stored: space-padded, runs of spaces shrunk to one.
        {"Location", "Test Bay ", "Test Bay "},
        {"Notes", "moored at HP buoy ", "no code here "},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(rows[0].at(c.column), c.a) << c.column;
        EXPECT_EQ(rows[1].at(c.column), c.b) << c.column;
    }
    EXPECT_EQ(s.Filters.BigLblCaption, "Files listed");
    EXPECT_FALSE(s.BatchRunning);
    EXPECT_EQ(s.OpenFileCount, 0);
}

TEST_F(Listings, CodesFileWithoutANumberListsWithoutCodes) {
    const std::string a = Write(Deployment(60'000'480, 10, "hp"), "a.ZB3");
    ASSERT_TRUE(WriteWholeFile(dir.File("ZEBOcodes.txt"), "codes\nhp\n").Ok());
    // The answers choose files, decline the notes and take the codes. The codes text has no
    // leading number, so the message is shown and the listing goes on under a header with neither
    // optional part.
    ui.Answers = {TAnswer::No, TAnswer::No, TAnswer::Yes};
    ui.FileChoices = {{a}};
    const TListingResult r = ListFilesBtnClick(s, ui);
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(ui.WasShown("Error reading the number of codes at the beginning of ZEBOcodes.txt"));
    ASSERT_FALSE(s.DataMemo().Lines().empty());
    EXPECT_EQ(s.DataMemo().Lines()[0], ListFilesHeader(false, false));
}

TEST_F(Listings, StopEndsTheListingBeforeTheNextFile) {
    const std::string a = Write(Deployment(60'000'480, 10, ""), "a.ZB3");
    TStoppingUi stopping;
    // The same path is given twice, but the stop is seen before the first file: only the header is
    // written and the caption never becomes "Files listed".
    const TListingResult r = ListFiles(s, stopping, {a, a}, {});
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Listed, 0);
    EXPECT_EQ(s.DataMemo().Lines().size(), 1U);
    EXPECT_NE(s.Filters.BigLblCaption, "Files listed");
    EXPECT_FALSE(s.BatchRunning);
}

TEST_F(Listings, TimeRangeFollowsTheExportPage) {
    const int64_t day = 60'000'480;
    test::TFixtureFile f = Deployment(day, 100, "");
    f.LastMinute(day + 99);
    // The values written at these header offsets come back as the file's saved range when only
    // ExportSavedTime is set.
    f.Header().SetU32(272, day + 10);
    f.Header().SetU32(276, day + 20);
    Open(Write(f, "a.ZB3"));
    s.RangeStartMin = day + 5;
    s.RangeEndMin = day + 50;
    struct TCase {
        bool selected, saved;
        int64_t start, end;
    };
    // A selected range wins over the saved one; with neither flag set, the range runs from the
    // file's first minute to its last.
    const TCase cases[] = {
        {false, false, day, day + 99},
        {false, true, day + 10, day + 20},
        {true, false, day + 5, day + 50},
        {true, true, day + 5, day + 50},
    };
    for (const TCase& c : cases) {
        s.Export.ExportSelectedTime = c.selected;
        s.Export.ExportSavedTime = c.saved;
        EXPECT_EQ(ListingTimeRange(s, s.Fs[1]), (std::pair<int64_t, int64_t>{c.start, c.end}))
            << c.selected << c.saved;
    }
}

TEST_F(Listings, ClipCutsTheRangeItOverlaps) {
    const std::pair<int64_t, int64_t> range{100, 200};
    // Only an enabled clip that overlaps the range narrows it, so 150..300 cuts 100..200 to
    // 150..200. A clip lying wholly after the range, or a disabled one, leaves the range
    // unchanged.
    EXPECT_EQ(ClipListingRange(range, {true, 150, 300}), (std::pair<int64_t, int64_t>{150, 200}));
    EXPECT_EQ(ClipListingRange(range, {true, 300, 400}), range);
    EXPECT_EQ(ClipListingRange(range, {false, 150, 160}), range);
}

TEST_F(Listings, SettingsAndFirmwareLines) {
    test::TFixtureFile f = Deployment(60'000'480, 10, "n");
    auto& b = f.Header().Bytes;
    b[88] = 5;
    b[89] = 40;
    b[144] = 3;
    b[145] = 12;
    b[176] = 1;
    b[177] = 2;
    const std::string a = Write(f, "a.ZB3");
    const std::string bad = dir.File("bad.ZB3");
    // The unreadable two-byte file comes first; it goes to FailedPaths without a row, and a.ZB3
    // after it is still listed.
    test::WriteBytes(bad, {0, 0});
    for (const bool user : {true, false}) {
        s.ClearResults();
        const TListingResult r = ListSettings(s, ui, {bad, a}, user);
        EXPECT_EQ(r.FailedPaths, std::vector<std::string>{bad});
        const auto rows = Rows(s.DataMemo().Lines());
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].at("File name"), "a.ZB3");
        if (user) {
            EXPECT_EQ(rows[0].at("duration"), "7");
            EXPECT_EQ(rows[0].at("minSPL"), "40");
        } else {
            EXPECT_EQ(rows[0].at("PICSoftwareVersion"), "3,12");
            EXPECT_EQ(rows[0].at("GsensorOffset"), "1,2");
            EXPECT_EQ(rows[0].at("WavMode"), "0");
        }
        EXPECT_EQ(r.Listed, 1);
        EXPECT_NE(s.Filters.BigLblCaption, "completed          ");
    }
}

} // namespace
} // namespace zebo
