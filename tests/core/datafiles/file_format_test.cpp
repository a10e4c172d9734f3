/*
 * Tests the data file header layer: the file type taken from the path, the header size and record
 * length derived from the first two header bytes and the checks that refuse bad ones, the text,
 * settings, statistics and version fields of THeader, and ReadHeader on files written by
 * TFixtureFile. Geometry feeds the problem check and ReadHeader, which reads exactly the header
 * size before records begin. Settings are encoded into and decoded from the header's bytes under
 * one of two layouts.
 */
#include "core/datafiles/header.h"
#include "core/datafiles/header_io.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::TFixtureFile;
using test::TTempDir;

// Only the final extension counts, matched without regard to case; an extension on a directory
// name does not.
TEST(FileType, FromTheExtensionIgnoringCase) {
    EXPECT_EQ(FileTypeFromPath("/d/x.ZB1"), ftZB1);
    EXPECT_EQ(FileTypeFromPath("/d/x.zb2"), ftZB2);
    EXPECT_EQ(FileTypeFromPath("x.Zb3"), ftZB3);
    EXPECT_EQ(FileTypeFromPath("x.ZB4"), ftUnknown);
    // The name has no extension at all, so the type is unknown.
    EXPECT_EQ(FileTypeFromPath("/d.ZB1/x"), ftUnknown);
}

// Byte 0 times ten is the header size for 72 and 36; 20 also gives 360 and 0 gives 360 marked as
// the oldest version; byte 1 is the record length from 10 to 50, and 9 or 51 fall back to 15.
TEST(HeaderGeometry, SizesFromBytesZeroAndOne) {
    const struct {
        uint8_t b0, b1;
        int headerSize, recBytes;
        bool oldest;
    } cases[] = {
        {72, 40, 720, 40, false}, {36, 10, 360, 10, false}, {20, 10, 360, 10, false},
        {0, 10, 360, 10, true},   {36, 9, 360, 15, false},  {36, 51, 360, 15, false},
        {36, 50, 360, 50, false},
    };
    for (const auto& c : cases) {
        // Each row is checked independently; the byte values are streamed to identify failures.
        const THeaderGeometry g = HeaderGeometry(c.b0, c.b1);
        EXPECT_EQ(g.HeaderSize, c.headerSize) << int(c.b0);
        EXPECT_EQ(g.RecBytes, c.recBytes) << int(c.b1);
        EXPECT_EQ(g.OldestVersion, c.oldest) << int(c.b0);
    }
}

TEST(HeaderGeometry, RefusesHeadersTooLongAndRecordsTooShort) {
    // Byte 0 of 73 asks for a 730-byte header, past the 720 limit, while 72 passes.
    EXPECT_TRUE(HeaderGeometryProblem(ftZB3, 73, HeaderGeometry(73, 40)).has_value());
    EXPECT_FALSE(HeaderGeometryProblem(ftZB3, 72, HeaderGeometry(72, 40)).has_value());
    // The fallback length 15 is enough for a ZB1 record, not for a ZB2/ZB3 one.
    EXPECT_FALSE(HeaderGeometryProblem(ftZB1, 36, HeaderGeometry(36, 9)).has_value());
    EXPECT_TRUE(HeaderGeometryProblem(ftZB3, 72, HeaderGeometry(72, 9)).has_value());
    // A 39-byte record is too short for ZB2 as well as ZB3.
    EXPECT_TRUE(HeaderGeometryProblem(ftZB2, 72, HeaderGeometry(72, 39)).has_value());
}

TEST(Header, TextsAreCleanedUpAsWhenAFileOpens) {
    THeader h = THeader::NewZB1();
    h.SetLatitudeText12("55 30.25 N");
    h.SetLongitudeText12("012 45.000 E");
    // Control characters and NUL or 0xFF bytes become spaces and runs of spaces collapse to one.
    h.SetLocationText("Bay   of\x01 Kiel");
    h.SetNotesText(std::string("moored\0  at\xFF 12m", 16));
    h.Bytes[164] = 'x';
    h.Bytes[165] = '4';
    h.Bytes[166] = '0';
    h.Bytes[167] = '2';
    // Texts are padded with spaces to 12 characters, and LatText drops the trailing hemisphere
    // letter.
    EXPECT_EQ(h.LatitudeText12(), "55 30.25 N  ");
    EXPECT_EQ(h.LongitudeText12(), "012 45.000 E");
    EXPECT_EQ(h.LatText(), "55 30.25");
    EXPECT_EQ(h.LocationText(), "Bay of Kiel ");
    EXPECT_EQ(h.NotesText(), "moored at 12m ");
    // Only the digits of bytes 164 to 167 are kept; SetZeboNumber then writes four digits with
    // leading zeros.
    EXPECT_EQ(h.ZeboIDDigits(), "402");
    h.SetZeboNumber(7);
    EXPECT_EQ(h.ZeboIDDigits(), "0007");
}

TEST(Header, SettingsFieldsSitWhereTheirLayoutPutsThem) {
    // Layout 0 and layout 1 place most fields at different offsets; byte 81 holds the click limit
    // code in both, and the two extra fields are only set for layout 1.
    for (int layout : {0, 1}) {
        THeader h;
        TLoggerSettings s;
        s.Layout = layout;
        s.Gain = 11;
        s.SwitchNmin = 3;
        s.SwitchNmax = 120;
        s.MinutesOff = 4;
        s.StartDelay = 300;
        s.FilterCode = 2;
        s.ClickLimitCode = 1;
        s.MinMaxPeak = 40;
        s.FreqRangeStart = 30;
        s.FreqRangeEnd = 250;
        s.HalfRangeAddOn = layout == 1 ? 6 : 0;
        s.StrongLimit = layout == 1 ? 9 : 0;
        EncodeLoggerSettings(s, h.Data());
        // The offsets and the decoded values are both checked, so a change to either side of the
        // encoding shows up.
        EXPECT_EQ(h.Bytes[layout == 0 ? 64u : 77u], 11);
        EXPECT_EQ(h.Bytes[layout == 0 ? 66u : 64u], 3);
        EXPECT_EQ(h.U16(layout == 0 ? 70 : 68), 300u);
        EXPECT_EQ(h.Bytes[layout == 0 ? 80u : 79u], 2);
        EXPECT_EQ(h.Bytes[81], 1);
        EXPECT_EQ(h.Bytes[layout == 0 ? 83u : 89u], 40);
        EXPECT_EQ(h.Bytes[layout == 0 ? 86u : 82u], 30);
        const TLoggerSettings back = h.Settings(layout);
        EXPECT_EQ(back.Gain, 11);
        EXPECT_EQ(back.SwitchNmax, 120);
        EXPECT_EQ(back.MinutesOff, 4);
        EXPECT_EQ(back.StartDelay, 300);
        EXPECT_EQ(back.FilterCode, 2);
        EXPECT_EQ(back.ClickLimitCode, 1);
        EXPECT_EQ(back.MinMaxPeak, 40);
        EXPECT_EQ(back.FreqRangeEnd, 250);
        EXPECT_EQ(back.HalfRangeAddOn, s.HalfRangeAddOn);
        EXPECT_EQ(back.StrongLimit, s.StrongLimit);
    }
    THeader h;
    h.Bytes[80] = 0x83; // the filter code is the low 7 bits
    h.Bytes[81] = 0xFE; // the click limit code is the low 2 bits
    EXPECT_EQ(h.Settings(0).FilterCode, 3);
    EXPECT_EQ(h.Settings(0).ClickLimitCode, 2);
    // Codes 0 and 3 give the same 65,536 limit; FilterCodeText returns an empty text for an
    // unknown code.
    EXPECT_EQ(MinuteClickLimit(0), 65'536);
    EXPECT_EQ(MinuteClickLimit(1), 1024);
    EXPECT_EQ(MinuteClickLimit(2), 4096);
    EXPECT_EQ(MinuteClickLimit(3), 65'536);
    EXPECT_STREQ(FilterCodeText(3), "10kHz");
    EXPECT_STREQ(FilterCodeText(4), "");
}

TEST(Header, StatisticsAndVersionFields) {
    THeader h = THeader::NewZB23(ftZB3);
    EXPECT_EQ(h.ZB3version(), 2);
    EXPECT_EQ(h.UsedTDAversion(), 2);
    h.Bytes[6] = 7; // a newer version is read as 2
    EXPECT_EQ(h.ZB3version(), 2);
    h.Bytes[336] = 255;
    EXPECT_EQ(h.SonarMinN(), 4030);
    h.SetU24(323, 123456);
    EXPECT_EQ(h.nNBHFcetAll(), 123456);
    h.SetU24(340, 99'999'999); // wider than the field: capped, never spilling over
    // A value too wide for three bytes is stored as 0xFFFFFF, and the next field still reads 0.
    EXPECT_EQ(h.nLoggingMins(), 0xFFFFFF);
    EXPECT_EQ(h.nAllClxPerMin(), 0);
}

TEST(ReadHeader, ReadsThreeSixtyOrSevenTwentyBytesAndRefusesBadOnes) {
    TTempDir d;
    TFixtureFile zb1(ftZB1);
    // The ZB1 fixture holds one click, so the file has a 360-byte header and 10-byte records.
    zb1.Minute().Click(TZB1Click{100, 10, 3, 130, 125, 60, 0x21, 0}).End();
    zb1.Write(d.File("a.ZB1"));
    TFixtureFile zb3(ftZB3);
    zb3.Header().SetEncounterClassifierName("ZAZADA");
    zb3.Minute().End();
    zb3.Write(d.File("a.ZB3"));

    TBinaryFile f;
    ASSERT_TRUE(f.Open(d.File("a.ZB1"), TBinaryFile::TMode::Read).Ok());
    THeaderReadResult r = ReadHeader(f, ftZB1);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Geometry.HeaderSize, 360);
    EXPECT_EQ(r.Geometry.RecBytes, 10);
    EXPECT_EQ(r.Header.Bytes[400], 0); // nothing read beyond a 360-byte header

    ASSERT_TRUE(f.Open(d.File("a.ZB3"), TBinaryFile::TMode::Read).Ok());
    r = ReadHeader(f, ftZB3);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Geometry.HeaderSize, 720);
    EXPECT_EQ(r.Header.EncounterClassifierName(), "ZAZADA");

    std::vector<uint8_t> bytes = zb3.Bytes();
    bytes[0] = 80; // an 800-byte header
    test::WriteBytes(d.File("long.ZB3"), bytes);
    ASSERT_TRUE(f.Open(d.File("long.ZB3"), TBinaryFile::TMode::Read).Ok());
    EXPECT_FALSE(ReadHeader(f, ftZB3).Ok);

    bytes = zb3.Bytes();
    // The file ends at byte 500, before the 720-byte header does.
    bytes.resize(500); // a 720-byte header cut short
    test::WriteBytes(d.File("short.ZB3"), bytes);
    ASSERT_TRUE(f.Open(d.File("short.ZB3"), TBinaryFile::TMode::Read).Ok());
    r = ReadHeader(f, ftZB3);
    EXPECT_FALSE(r.Ok);
    // The error text includes the byte count that was actually available, 500.
    EXPECT_NE(r.Error.find("500"), std::string::npos);
}

} // namespace
} // namespace zebo
