/*
 * Tests MakeZB2File, which turns a ZB1 file into a ZB2 file. Each test builds a ZB1 fixture with
 * TFixtureFile and writes it to a temporary folder. Make then reads the fixture's header back and
 * runs the maker on it. Minutes splits the output into per-minute blocks of 40-byte records. The
 * checks cover the copied header, the minute blocks and their click counts, the shift of click
 * times to each click's start, and the MinStarts index. Map files, stopping part way, the ZB1 type
 * check and the sonar start list (.sn2) are also tested.
 */
#include "core/datafiles/minute_map_file.h"
#include "core/datafiles/records.h"
#include "core/detector/sonar_start_list.h"
#include "core/detector/zb2_maker.h"
#include "core/detector/zb2_records.h"
#include "core/session/session.h"
#include "core/shell/big_endian.h"
#include "core/shell/file_system.h"

#include "detector_test_support.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

using test::TFixtureFile;

// Builds a ZB1 click with BW 3, envelope 0x21, and both avF and EndFreq set to kHz; each int is
// narrowed to uint8_t, so values above 255 would wrap.
TZB1Click Z1(uint32_t loggedTime, int ncyc, int kHz, int amp) {
    TZB1Click c;
    c.Time = loggedTime;
    c.Ncyc = static_cast<uint8_t>(ncyc);
    c.BW = 3;
    c.avF = static_cast<uint8_t>(kHz);
    c.EndFreq = static_cast<uint8_t>(kHz);
    c.MaxPk = static_cast<uint8_t>(amp);
    c.Envelope = 0x21;
    return c;
}

// Minute record holding only an angle and a temperature; the maker copies these bytes through, as
// minutes[1][4] == 5 and minutes[0][3] == 20 show.
TMinuteRec M1(int angle, int degC = 20) {
    TMinuteRec m;
    m.AngleN = static_cast<uint8_t>(angle);
    m.DegC = static_cast<uint8_t>(degC);
    return m;
}

// A deployment of four minutes: porpoise clicks, an empty minute, a minute of 3 clicks.
TFixtureFile Deployment() {
    TFixtureFile f(ftZB1);
    f.Header().SetLocationText("Test Bay");
    // Byte 66 is the low and byte 67 the high end; the angle-5 minute below falls outside this
    // range and so is missing from nLoggingMins.
    f.Header().Bytes[66] = 10; // switch angle range 10..100
    f.Header().Bytes[67] = 100;
    f.Minute(M1(50));
    // Thirty 130 kHz clicks at irregular times; click i falls at 100,000 + 250,000 i + 50 i²
    // ticks, so click 0 is at 100,000.
    for (int i = 0; i < 30; ++i) f.Click(Z1(100'000 + 250'000 * i + i * i * 50, 12, 130, 90));
    // No clicks, and an angle outside 10..100.
    f.Minute(M1(5));
    f.Minute(M1(60));
    // Only three clicks: under the five a minute needs for its clicks to be written.
    for (int i = 0; i < 3; ++i) f.Click(Z1(1'000'000 * (i + 1), 8, 60, 40));
    f.Minute(M1(70));
    // Twelve clicks that alternate between 122 kHz (even i) and 40 kHz (odd i), six of each, at
    // peaks 30..41.
    for (int i = 0; i < 12; ++i) f.Click(Z1(400'000 * (i + 1), 9, i % 2 ? 40 : 122, 30 + i));
    f.End();
    return f;
}

struct TMade {
    TZB2MakerResult Result;
    std::vector<uint8_t> Bytes;
};

// Copies 360 header bytes first, then all 720 when the header's geometry asks for it; the file
// must therefore be at least that long. Output bytes are read only when a ZB2 path came back.
TMade Make(const std::string& path, const TZB2MakerParams& p, Session& s, test::TDetectorUi& ui) {
    const std::vector<uint8_t> zb1 = test::ReadBytes(path);
    THeader h;
    std::copy(zb1.begin(), zb1.begin() + 360, h.Bytes.begin());
    if (h.Geometry().HeaderSize == 720) std::copy(zb1.begin(), zb1.begin() + 720, h.Bytes.begin());
    TMade m;
    m.Result =
        MakeZB2File(ZB1SourceFromHeader(path, h, static_cast<int64_t>(zb1.size())), p, s, ui);
    if (!m.Result.ZB2Path.empty()) m.Bytes = test::ReadBytes(m.Result.ZB2Path);
    return m;
}

// The records of a ZB2 file by minute: each minute's block of 40-byte records.
std::vector<std::vector<uint8_t>> Minutes(const std::vector<uint8_t>& zb2) {
    std::vector<std::vector<uint8_t>> minutes;
    // Steps through 40-byte records from the end of the 720-byte header. The class in byte 39
    // decides: 255 is the end marker and ends the scan, and 254 opens a new minute block.
    for (size_t p = 720; p + 40 <= zb2.size(); p += 40) {
        const uint8_t cls = zb2[p + 39];
        if (cls == 255) break;
        if (cls == 254) minutes.emplace_back();
        minutes.back().insert(minutes.back().end(), zb2.begin() + static_cast<ptrdiff_t>(p),
                              zb2.begin() + static_cast<ptrdiff_t>(p + 40));
    }
    return minutes;
}

TEST(ZB2Maker, WritesHeaderMinutesClicksEndMarkerAndMap) {
    test::TTempDir d;
    const TFixtureFile zb1 = Deployment();
    zb1.Write(d.File("dep.ZB1"));
    Session s;
    test::TDetectorUi ui;
    const TMade m = Make(d.File("dep.ZB1"), {}, s, ui);
    ASSERT_EQ(m.Result.ZB2Path, d.File("dep.ZB2"));
    EXPECT_FALSE(FileExists(d.File("dep.ZB2.tmp")));

    // Header: the ZB1 header and first minute record, marked as a ZB2 file.
    const std::vector<uint8_t>& z = m.Bytes;
    // At least the header, one record and the 80-byte end marker.
    ASSERT_GE(z.size(), 720u + 80);
    EXPECT_EQ(z[0], 72);
    EXPECT_EQ(z[1], 40);
    EXPECT_EQ(z[2], 1);
    EXPECT_EQ(z[6], 2);
    EXPECT_EQ(z[293], 2);
    THeader h;
    std::copy(z.begin(), z.begin() + 720, h.Bytes.begin());
    EXPECT_EQ(h.LocationText(), "Test Bay ");
    EXPECT_EQ(h.FirstLoggedMin(), 60'000'000);
    EXPECT_EQ(z[360 + 4], 50); // the ZB1's first minute record follows its header
    EXPECT_EQ(z[369], 254);
    // The 30 clicks at 130 kHz of minute 0 plus the 6 at 122 kHz of minute 3.
    EXPECT_EQ(h.Clx120to140KHZinFile(), 30 + 6);
    EXPECT_EQ(h.nLoggingMins(), 3); // angle 5 lies outside 10..100

    // Minutes: as many as the ZB1 file has; those under 5 clicks are the minute record alone.
    const auto minutes = Minutes(z);
    // Minute 0 is its record plus 30 clicks. Minute 2 had only 3 clicks, so just its record stays,
    // with the count 3 kept big-endian at bytes 7–8. Minute 3 is its record plus 12 clicks.
    ASSERT_EQ(minutes.size(), 4u);
    EXPECT_EQ(minutes[0].size(), 31u * 40);
    EXPECT_EQ(minutes[1].size(), 40u);
    EXPECT_EQ(minutes[2].size(), 40u);
    EXPECT_EQ(BE16(minutes[2].data() + 7), 3u);
    EXPECT_EQ(minutes[3].size(), 13u * 40);
    EXPECT_EQ(minutes[1][4], 5);
    EXPECT_EQ(minutes[0][3], 20);
    for (size_t i = z.size() - 80; i < z.size(); ++i) ASSERT_EQ(z[i], 255) << i;
    // 46 records after the header: 31 + 1 + 1 + 13, then the 80 end-marker bytes.
    EXPECT_EQ(z.size(), 720u + 40 * (31 + 1 + 1 + 13) + 80);

    // Click times moved back to the click's start; the other bytes as logged.
    const TZB2Click c0 = DecodeZB2Click(minutes[0].data() + 40, 2);
    // Logged at 100,000 with 12 cycles at 130 kHz: 1600 div 130 = 12, 12 × 12 div 8 = 18, so the
    // stored start is 99,982.
    EXPECT_EQ(c0.Time, 100'000u - 12 * (1600 / 130) / 8);
    EXPECT_EQ(c0.Ncyc, 12);
    EXPECT_EQ(c0.MaxPk, 90);
    EXPECT_EQ(c0.Envelope, 0x21);
    EXPECT_EQ(DecodeZB2MinuteRec(minutes[0].data()).NofBands, 1);

    // The minute index: each minute record, then the end marker.
    const std::vector<int64_t> expected = {720, 720 + 31 * 40, 720 + 32 * 40, 720 + 33 * 40,
                                           720 + 46 * 40};
    // Offsets of the four minute records (720, 1960, 2000, 2040), then of the end marker at 2560.
    EXPECT_EQ(m.Result.MinStarts, expected);
    EXPECT_EQ(m.Result.Minutes, 4);
    // 30 + 3 + 12 clicks read; the 3 clicks of the sparse minute are not written, leaving 42.
    EXPECT_EQ(m.Result.ClicksRead, 45);
    EXPECT_EQ(m.Result.ClicksWritten, 42);
    EXPECT_FALSE(FileExists(MapFileName(d.File("dep.ZB2"), ftZB2))); // a small file: no map
    EXPECT_TRUE(s.DataMemo().Empty());
}

TEST(ZB2Maker, RawFiltersDecideWhichClicksReachTheFile) {
    test::TTempDir d;
    Deployment().Write(d.File("dep.ZB1"));
    Session s;
    test::TDetectorUi ui;
    TZB2MakerParams p;
    // Only the 40 kHz clicks fall below 100 kHz; the 130 kHz minute keeps all 30.
    p.Raw.KHzMin = 100; // drops the 40 kHz clicks of the last minute
    const TMade m = Make(d.File("dep.ZB1"), p, s, ui);
    EXPECT_TRUE(ui.WasShown("Applying raw data filters"));
    const auto minutes = Minutes(m.Bytes);
    ASSERT_EQ(minutes.size(), 4u);
    EXPECT_EQ(minutes[0].size(), 31u * 40);
    EXPECT_EQ(minutes[3].size(), 7u * 40); // 6 clicks at 122 kHz
    EXPECT_EQ(BE16(minutes[3].data() + 7), 6u);

    // With this limit, every minute block, even the 30-click one, is expected to be its minute
    // record alone.
    p.Raw.MinuteLimit = 4;
    const TMade limited = Make(d.File("dep.ZB1"), p, s, ui);
    for (const auto& minute : Minutes(limited.Bytes)) EXPECT_EQ(minute.size(), 40u);
}

TEST(ZB2Maker, AZB1HeaderOf720BytesFillsTheHeaderWithoutOverrun) {
    test::TTempDir d;
    TFixtureFile f = Deployment();
    // A first byte of 72 makes Make copy the full 720 header bytes; bytes 700 and 719 show whether
    // the tail of that header reached the ZB2.
    f.Header().Bytes[0] = 72;
    f.Header().Bytes[700] = 0xAB;
    f.Header().Bytes[719] = 0xCD;
    f.Write(d.File("long.ZB1"));
    Session s;
    test::TDetectorUi ui;
    const TMade m = Make(d.File("long.ZB1"), {}, s, ui);
    ASSERT_FALSE(m.Result.ZB2Path.empty());
    EXPECT_EQ(m.Bytes[700], 0xAB);
    EXPECT_EQ(m.Bytes[719], 0xCD);
    EXPECT_EQ(m.Bytes[0], 72);
    EXPECT_EQ(m.Bytes[720 + 39], 254); // the first ZB2 minute record right after the header
    EXPECT_EQ(Minutes(m.Bytes).size(), 4u);
}

TEST(ZB2Maker, StopEndsWithACompleteShorterFile) {
    test::TTempDir d;
    Deployment().Write(d.File("dep.ZB1"));
    Session s;
    test::TDetectorUi ui;
    // The test UI reports a stop after two pumps. The result must still be a valid file: two
    // minutes, the 80-byte end marker, and the last MinStarts entry pointing at that marker.
    ui.StopAfterPumps = 2;
    const TMade m = Make(d.File("dep.ZB1"), {}, s, ui);
    EXPECT_TRUE(m.Result.Stopped);
    EXPECT_TRUE(s.StopFlag);
    ASSERT_FALSE(m.Result.ZB2Path.empty());
    EXPECT_EQ(Minutes(m.Bytes).size(), 2u);
    for (size_t i = m.Bytes.size() - 80; i < m.Bytes.size(); ++i) ASSERT_EQ(m.Bytes[i], 255);
    EXPECT_EQ(m.Result.MinStarts.back(), static_cast<int64_t>(m.Bytes.size()) - 80);
}

TEST(ZB2Maker, OnlyZB1FilesAreMade) {
    test::TTempDir d;
    TFixtureFile f(ftZB3);
    f.Minute().End();
    f.Write(d.File("x.ZB3"));
    Session s;
    test::TDetectorUi ui;
    THeader h;
    // A default header with an 800-byte size; the maker is expected to refuse the ZB3 type before
    // any ZB2 is written.
    const TZB2MakerResult r = MakeZB2File(ZB1SourceFromHeader(d.File("x.ZB3"), h, 800), {}, s, ui);
    EXPECT_TRUE(r.ZB2Path.empty());
    EXPECT_TRUE(ui.WasShown("Wrong file type"));
    EXPECT_FALSE(FileExists(d.File("x.ZB2")));
}

TEST(ZB2Maker, AFirstRecordThatIsNoMinuteRecordStandsForAnEmptyMinute) {
    test::TTempDir d;
    TFixtureFile f(ftZB1);
    // A click sits where the first minute record should be. It is read as an empty minute, so the
    // next minute record with its six clicks becomes minute 1 (7 records).
    f.Click(Z1(5'000, 10, 130, 50)); // where the first minute record should be
    f.Minute(M1(40));
    for (int i = 0; i < 6; ++i) f.Click(Z1(300'000 * (i + 1), 10, 130, 50));
    f.End();
    f.Write(d.File("odd.ZB1"));
    Session s;
    test::TDetectorUi ui;
    const auto minutes = Minutes(Make(d.File("odd.ZB1"), {}, s, ui).Bytes);
    ASSERT_EQ(minutes.size(), 2u);
    EXPECT_EQ(minutes[0].size(), 40u);
    EXPECT_EQ(minutes[1].size(), 7u * 40);
}

TEST(ZB2Maker, AMinuteAtTheLoggersLimitIsCutShort) {
    test::TTempDir d;
    TFixtureFile f(ftZB1);
    // Minute 0 holds its record plus 1,021 clicks, more than 1,024 − 4 records, so it is cut. The
    // test expects byte 6 of its record to be the shifted time of click 1020, about 5,101,000
    // ticks, div 65,536, which is 77. Minute 1, with 1,019 clicks, keeps 0 there.
    f.Header().Bytes[81] = 1; // 1024 clicks a minute
    f.Minute(M1(40));
    for (int i = 0; i < 1021; ++i) f.Click(Z1(1'000 + 5'000 * i, 10, 40 + i % 90, 30));
    f.Minute(M1(40));
    for (int i = 0; i < 1019; ++i) f.Click(Z1(1'000 + 5'000 * i, 10, 40 + i % 90, 30));
    f.End();
    f.Write(d.File("full.ZB1"));
    Session s;
    test::TDetectorUi ui;
    const auto minutes = Minutes(Make(d.File("full.ZB1"), {}, s, ui).Bytes);
    ASSERT_EQ(minutes.size(), 2u);
    EXPECT_EQ(minutes[0][6], (1'000 + 5'000 * 1020 - 10 * (1600 / 129) / 8) / 65'536);
    // The minute record and 1,021 clicks are more than 1,024 - 4 records; with 1,019 clicks
    // they are not.
    EXPECT_EQ(minutes[1][6], 0);
}

TEST(ZB2Maker, TheSonarStartListIsWrittenAndAStaleOneRemoved) {
    test::TTempDir d;
    TFixtureFile f(ftZB1);
    f.Minute(M1(40));
    f.Minute(M1(40));
    // Minute 1 gets forty 30-cycle, 50 kHz clicks every 100,000 ticks, and the expected .sn2 list
    // is that single minute, {1}.
    for (int i = 1; i <= 40; ++i) f.Click(Z1(100'000 * static_cast<uint32_t>(i), 30, 50, 80));
    f.End();
    f.Write(d.File("son.ZB1"));
    Session s;
    test::TDetectorUi ui;
    Make(d.File("son.ZB1"), {}, s, ui);
    std::vector<int> starts;
    bool bad = false;
    ASSERT_TRUE(ReadSonarStartList(d.File("son.sn2"), starts, bad).Ok());
    EXPECT_EQ(starts, std::vector<int>{1});
    EXPECT_FALSE(bad);

    // A leftover dep.sn2 naming minute 7; after the deployment is made again, the file must be
    // gone.
    test::WriteBytes(d.File("dep.sn2"), {'7', '\r', '\n'});
    Deployment().Write(d.File("dep.ZB1"));
    Make(d.File("dep.ZB1"), {}, s, ui);
    EXPECT_FALSE(FileExists(d.File("dep.sn2")));
}

TEST(SonarStartList, ReadingStopsAtALineThatIsNoNumber) {
    test::TTempDir d;
    // The "x" line stops the read; 12 and 40 are kept and bad is set. A missing file still returns
    // Ok, with an empty list.
    const std::string text = "12\r\n40\r\nx\r\n55\r\n";
    test::WriteBytes(d.File("a.sn2"), std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<int> starts;
    bool bad = false;
    EXPECT_TRUE(ReadSonarStartList(d.File("a.sn2"), starts, bad).Ok());
    EXPECT_EQ(starts, (std::vector<int>{12, 40}));
    EXPECT_TRUE(bad);
    EXPECT_TRUE(ReadSonarStartList(d.File("none.sn2"), starts, bad).Ok());
    EXPECT_TRUE(starts.empty());
    ASSERT_TRUE(WriteSonarStartList(d.File("b.sn2"), {0, 17}).Ok());
    EXPECT_TRUE(ReadSonarStartList(d.File("b.sn2"), starts, bad).Ok());
    EXPECT_EQ(starts, (std::vector<int>{0, 17}));
}

TEST(ZB2Maker, ALargeFileGetsItsMinuteMap) {
    test::TTempDir d;
    TFixtureFile f(ftZB1);
    // 310 minutes of 1,000 clicks: above 12,000,000 bytes of ZB2.
    for (int m = 0; m < 310; ++m) {
        f.Minute(M1(40));
        for (int i = 0; i < 1000; ++i)
            f.Click(Z1(1'000 + 11'000 * static_cast<uint32_t>(i), 8, 60 + (i * 7 + m) % 80, 40));
    }
    f.End();
    f.Write(d.File("big.ZB1"));
    Session s;
    test::TDetectorUi ui;
    const TMade m = Make(d.File("big.ZB1"), {}, s, ui);
    ASSERT_GT(m.Bytes.size(), 12'000'000u);
    std::vector<int64_t> entries;
    ASSERT_TRUE(ReadMapFile(MapFileName(d.File("big.ZB2"), ftZB2), entries).Ok());
    EXPECT_EQ(entries, m.Result.MinStarts);
    // 310 minute offsets plus the end-marker offset; each offset except the last must land on a
    // record whose class byte is 254.
    ASSERT_EQ(entries.size(), 311u);
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        ASSERT_EQ(m.Bytes[static_cast<size_t>(entries[i]) + 39], 254) << i;
    EXPECT_EQ(entries.back(), static_cast<int64_t>(m.Bytes.size()) - 80);
}

} // namespace
} // namespace zebo
