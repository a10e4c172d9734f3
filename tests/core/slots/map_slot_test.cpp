#include "reader_test_support.h"

#include "core/datafiles/minute_map_file.h"
#include "core/datafiles/repair_journal.h"
#include "core/shell/big_endian.h"
#include "core/shell/binary_file.h"
#include "core/slots/map_scan.h"
#include "core/slots/minute_map.h"

#include <filesystem>

namespace zebo {
namespace {

using test::kFirst;
using test::MinuteWithAngle;
using test::ReaderTest;
using test::TDelivered;
using test::TFixtureFile;
using test::Zb1ClickAt;
using Entries = std::vector<int64_t>;

// `minutes` minutes of two clicks each: 30 bytes a minute after the 360-byte header.
TFixtureFile Minutes(int minutes) {
    TFixtureFile f(ftZB1);
    for (int m = 0; m < minutes; ++m) f.Minute().Click(Zb1ClickAt(1000)).Click(Zb1ClickAt(2000));
    return f.End();
}

class MapSlotTest : public ReaderTest {
protected:
    std::vector<uint8_t> Disk(const std::string& name) { return test::ReadBytes(dir.File(name)); }
    uint32_t DiskField(const std::string& name, int offset, int width) {
        const std::vector<uint8_t> d = Disk(name);
        return ReadBigEndian(d, offset, width);
    }
    // The index as entries 0..MinStartsWritten + 1.
    Entries Index(int slot = 1) {
        const TFileRec& f = Fs(slot);
        return Entries(f.MinStarts.begin(), f.MinStarts.begin() + f.MinStartsWritten + 2);
    }
};

TEST_F(MapSlotTest, IndexHoldsEachMinuteRecordAndTheEndMarker) {
    Open(Write(Minutes(3), "a.ZB1"));
    EXPECT_TRUE(MapSlot(s, ui, 1, false)); // no map file: scanned
    const TFileRec& f = Fs(1);
    EXPECT_TRUE(f.Mapped);
    EXPECT_EQ(f.MinStartsWritten, 3);
    EXPECT_EQ(Index(), (Entries{360, 390, 420, 450, 0}));
    EXPECT_EQ(f.LastLoggedMin, kFirst + 2);
    EXPECT_FALSE(s.Mapping);
    EXPECT_FALSE(s.FileControls.HourglassCursor);
    EXPECT_TRUE(s.FileControls.VideoButtonsEnabled);
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.z1m"))); // small files get no map file

    EXPECT_FALSE(MapSlot(s, ui, 0, true));
    EXPECT_FALSE(MapSlot(s, ui, 4, true));
    EXPECT_FALSE(MapSlot(s, ui, 2, true)); // vacant
}

TEST_F(MapSlotTest, LoggingMinutesAverageAndClickCountAreWrittenToTheHeader) {
    TFixtureFile f(ftZB1);
    f.Header().Bytes[66] = 10; // switch range 10..100 (settings layout 0)
    f.Header().Bytes[67] = 100;
    const uint8_t angles[] = {50, 5, 50, 200};
    const int clicks[] = {3, 2, 4, 1};
    for (int m = 0; m < 4; ++m) {
        f.Minute(MinuteWithAngle(angles[m]));
        for (int c = 0; c < clicks[m]; ++c) f.Click(Zb1ClickAt(1000 + 10 * c));
    }
    Open(Write(f.End(), "a.ZB1"));
    const int64_t openedLoggingMins = Fs(1).nLoggingMins;
    ASSERT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_EQ(DiskField("a.ZB1", 340, 3), 2u);  // minutes within the switch range
    EXPECT_EQ(DiskField("a.ZB1", 344, 2), 5u);  // 10 clicks / 2 minutes
    EXPECT_EQ(DiskField("a.ZB1", 128, 4), 10u); // click records
    EXPECT_EQ(Fs(1).Header.nLoggingMins(), 2);
    EXPECT_EQ(Fs(1).nLoggingMins, openedLoggingMins); // the slot keeps what it opened with

    // Halves go to the even neighbour; no minute within the range divides by 1.
    EXPECT_EQ(RoundedQuotient(5, 2), 2);
    EXPECT_EQ(RoundedQuotient(7, 2), 4);
    EXPECT_EQ(RoundedQuotient(11, 4), 3);
    EXPECT_EQ(RoundedQuotient(9, 4), 2);
    EXPECT_EQ(RoundedQuotient(0, 1), 0);
    TFixtureFile off(ftZB1);
    off.Header().Bytes[66] = 10;
    off.Header().Bytes[67] = 100;
    off.Header().SetU24(340, 7);
    off.Minute(MinuteWithAngle(0)).Click(Zb1ClickAt(1)).Click(Zb1ClickAt(2)).Click(Zb1ClickAt(3));
    off.Minute(MinuteWithAngle(0));
    Open(Write(off.End(), "b.ZB1"));
    ASSERT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_EQ(DiskField("b.ZB1", 344, 2), 3u);
    EXPECT_EQ(DiskField("b.ZB1", 340, 3), 7u); // no logging minute found: left as it was

    // An average beyond 16 bits is written as the largest 16-bit value.
    TFixtureFile busy(ftZB1);
    busy.Minute().Minute();
    for (uint32_t c = 0; c < 70'000; ++c) busy.Click(Zb1ClickAt(100 + c));
    Open(Write(busy.End(), "c.ZB1"));
    ASSERT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_EQ(DiskField("c.ZB1", 344, 2), 35'000u);
    TFixtureFile busier(ftZB1);
    busier.Minute();
    for (uint32_t c = 0; c < 70'000; ++c) busier.Click(Zb1ClickAt(100 + c));
    busier.Minute(MinuteWithAngle(250));
    Open(Write(busier.End(), "d.ZB1"));
    ASSERT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_EQ(DiskField("d.ZB1", 344, 2), 65'535u);
}

TEST_F(MapSlotTest, ZB3FilesKeepTheirAverageAndClickCount) {
    TFixtureFile f(ftZB3);
    f.Header().SetU16(344, 1234);
    f.Header().SetU32(128, 5678);
    TZB3Click c;
    c.Ncyc = 5;
    f.Minute().Click(c).Click(c).Minute().Click(c);
    Open(Write(f.End(), "a.ZB3"));
    ASSERT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_EQ(Index(), (Entries{720, 840, 920, 0}));
    EXPECT_EQ(DiskField("a.ZB3", 344, 2), 1234u);
    EXPECT_EQ(DiskField("a.ZB3", 128, 4), 5678u);
    EXPECT_EQ(DiskField("a.ZB3", 340, 3), 2u);
}

TEST_F(MapSlotTest, LastMinuteIsCorrectedWhenTwoOrMoreMinutesOut) {
    s.ErrorsAsMessages = true;
    struct TCase {
        int64_t headerLast;
        int64_t storedEnd;
        bool corrected; // to the data's last minute, kFirst + 4
        const char* message;
    };
    const TCase cases[] = {
        {kFirst + 5, kFirst + 5, false, nullptr}, // one more than the data: kept
        {kFirst + 3, kFirst + 3, false, nullptr}, // one fewer: kept
        {kFirst + 6, kFirst + 6, true, nullptr},  // two more: corrected
        {kFirst + 7, kFirst + 7, true, "1 DOWN"},
        {kFirst + 2, kFirst + 2, true, "-2 UP"}, // the data goes on longer
        {kFirst + 4, kFirst + 9, true, nullptr}, // stored end outside the file
    };
    for (const TCase& c : cases) {
        TFixtureFile f = Minutes(5);
        f.LastMinute(c.headerLast);
        f.Header().SetU32(276, c.storedEnd);
        Open(Write(f, "a.ZB1"));
        ui.Timed.clear();
        ASSERT_TRUE(MapSlot(s, ui, 1, true));
        const int64_t last = c.corrected ? kFirst + 4 : c.headerLast;
        EXPECT_EQ(Fs(1).LastLoggedMin, last) << c.headerLast - kFirst;
        EXPECT_EQ(DiskField("a.ZB1", 260, 4), last) << c.headerLast - kFirst;
        EXPECT_EQ(DiskField("a.ZB1", 276, 4), c.corrected ? last : c.storedEnd);
        if (c.corrected) {
            EXPECT_EQ(Fs(1).LastProcessMin, last);
        }
        if (c.message) {
            EXPECT_TRUE(ui.WasShown(c.message)) << c.message;
        } else {
            // Only the report of the journaled header repair.
            for (const auto& t : ui.Timed)
                EXPECT_NE(t.Text.find("disagreed with the data: repaired"), std::string::npos)
                    << t.Text;
        }
    }
}

TEST_F(MapSlotTest, EndRecordInTheMiddleEndsTheIndex) {
    TFixtureFile f(ftZB1);
    f.Minute().Click(Zb1ClickAt(1000)).Raw(std::vector<uint8_t>(10, 255)).Click(Zb1ClickAt(3000));
    f.Minute().Click(Zb1ClickAt(1000)).Minute().Click(Zb1ClickAt(1000));
    Open(Write(f.End(), "a.ZB1"));
    ASSERT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_EQ(Index(), (Entries{360, 380, 0}));
    EXPECT_EQ(Fs(1).LastLoggedMin, kFirst);
    SeekSlot(s, ui, 1, kFirst + 1, 0);
    EXPECT_FALSE(Fs(1).InPlay);
}

// A file cut short (by an interrupted upload or copy) gets its end marker after its last whole
// record: no whole record is lost, and a partial one at the end is dropped. The repair is said
// once, its bytes are journaled and undoing it gives back the file as it was cut. A file that is
// only read keeps its bytes and is read to its last whole record.
TEST_F(MapSlotTest, MissingEndMarkerIsWrittenAfterTheLastWholeRecord) {
    const std::vector<uint8_t> whole = Minutes(3).Bytes(); // 450 bytes of records and marker
    std::vector<uint8_t> records(whole.begin(), whole.end() - 20);
    for (const bool readOnly : {false, true}) {
        for (const size_t extra : {0u, 6u}) {
            const std::string where =
                std::to_string(extra) + (readOnly ? " read-only" : " repairable");
            std::vector<uint8_t> cut = records;
            for (size_t i = 0; i < extra; ++i) cut.push_back(static_cast<uint8_t>(i + 1));
            s.ErrorsAsMessages = extra == 0;
            s.ReadInputsOnly = readOnly;
            ui.Shown.clear();
            std::filesystem::remove(dir.File("a.ZB1.repair"));
            Open(WriteRaw(cut, "a.ZB1"));
            ASSERT_TRUE(MapSlot(s, ui, 1, true)) << where;
            const std::vector<uint8_t> disk = Disk("a.ZB1");
            if (readOnly) {
                EXPECT_EQ(disk, cut) << where;
                EXPECT_FALSE(std::filesystem::exists(dir.File("a.ZB1.repair")));
                EXPECT_EQ(Index(), (Entries{360, 390, 420, 450, 0})) << where;
                EXPECT_TRUE(ui.ShownContaining("a.ZB1: file ends without its end marker after"))
                    << where;
                EXPECT_TRUE(ui.ShownContaining("not repaired, as the file is only read")) << where;
            } else {
                ASSERT_EQ(disk.size(), 470u) << where;
                EXPECT_TRUE(std::equal(records.begin() + 360, records.end(), disk.begin() + 360));
                EXPECT_TRUE(std::all_of(disk.begin() + 450, disk.end(),
                                        [](uint8_t b) { return b == 255; }));
                EXPECT_EQ(Index(), (Entries{360, 390, 420, 450, 0})) << where;
                EXPECT_EQ(ui.WasShown("Faulty file termination repaired"), extra == 0) << where;
                EXPECT_TRUE(
                    ui.ShownContaining(": repaired; the original bytes are kept in a.ZB1.repair"))
                    << where;
            }
            SeekSlot(s, ui, 1, kFirst + 2, 0);
            EXPECT_EQ(ReadAll(),
                      (std::vector<TDelivered>{
                          {254, kFirst + 2, 0}, {0, kFirst + 2, 1000}, {0, kFirst + 2, 2000}}))
                << where;
            if (!readOnly) {
                CloseSlot(s, ui, 1);
                const TUndoResult undone = UndoRepairs(dir.File("a.ZB1"));
                EXPECT_TRUE(undone.Ok) << undone.Message;
                EXPECT_EQ(Disk("a.ZB1"), cut) << where;
                EXPECT_TRUE(std::filesystem::exists(dir.File("a.ZB1.repair.undone")));
            }
        }
    }
}

// The header counts minutes beyond the last one found: the report says how many are missing.
TEST_F(MapSlotTest, FileEndingEarlySaysHowManyMinutesAreMissing) {
    TFixtureFile f = Minutes(3);
    f.LastMinute(kFirst + 44);
    std::vector<uint8_t> cut = f.Bytes();
    cut.resize(cut.size() - 20);
    Open(WriteRaw(cut, "a.ZB1"));
    ASSERT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_TRUE(ui.ShownContaining("a.ZB1: file ends early: 42 minutes missing after "));
}

// The first record must be a minute record. One of an invalid or deleted class is overwritten
// by an empty minute record; a click or the end marker in its place is never overwritten.
TEST_F(MapSlotTest, FirstRecordIsMadeAMinuteRecordOnlyWhenItIsNoClick) {
    s.ErrorsAsMessages = true;
    for (const uint8_t cls : {uint8_t{200}, uint8_t{251}, uint8_t{0}, uint8_t{5}}) {
        std::vector<uint8_t> first(10);
        EncodeZB1Click(Zb1ClickAt(500), first.data());
        first[9] = cls;
        TFixtureFile f(ftZB1);
        f.Raw(first).Minute().Click(Zb1ClickAt(1000)).Minute().Click(Zb1ClickAt(2000));
        const std::string path = Write(f.End(), "a.ZB1");
        const std::vector<uint8_t> before = Disk("a.ZB1");
        ui.Shown.clear();
        Open(path);
        ASSERT_TRUE(MapSlot(s, ui, 1, true)) << int(cls);
        const std::vector<uint8_t> disk = Disk("a.ZB1");
        const bool click = cls < rcFirstInvalid;
        EXPECT_EQ(ui.WasShown("Adding first min marker"), !click) << int(cls);
        std::vector<uint8_t> empty(10, 0);
        empty[9] = 254;
        EXPECT_EQ(std::vector<uint8_t>(disk.begin() + 360, disk.begin() + 370),
                  click ? first : empty)
            << int(cls);
        EXPECT_TRUE(std::equal(disk.begin() + 370, disk.end(), before.begin() + 370)) << int(cls);
        EXPECT_EQ(Index(), (Entries{360, 370, 390, 410, 0})) << int(cls);
        CloseSlot(s, ui, 1);
    }
}

TEST_F(MapSlotTest, MapFileIsLoadedWhenItDescribesTheFile) {
    TFixtureFile f = Minutes(3);
    f.Header().SetU24(340, 3);
    const std::string path = Write(f, "a.ZB1");
    const Entries good{360, 390, 420, 450};
    ASSERT_TRUE(WriteMapFile(dir.File("a.z1m"), good).Ok());
    Open(path);
    SeekSlot(s, ui, 1, kFirst + 1, 0); // maps the slot from its map file
    EXPECT_TRUE(Fs(1).Mapped);
    EXPECT_EQ(DiskField("a.ZB1", 344, 2), 0u); // nothing scanned, nothing written
    EXPECT_FALSE(MapSlot(s, ui, 1, false));    // loaded
    EXPECT_EQ(Index(), (Entries{360, 390, 420, 450, 0}));
    EXPECT_EQ(Fs(1).MinStartsWritten, 3);
    EXPECT_TRUE(MapSlot(s, ui, 1, true)); // forced: scanned

    // Maps that do not describe the file as it is now are not used: the file is scanned.
    const Entries stale[] = {
        {370, 390, 420, 450}, // entry 0 not at the header
        {360, 420, 390, 450}, // out of order
        {360, 391, 420, 450}, // off a record boundary
        {360, 390, 420, 470}, // end beyond the file
        {360, 390, 420},      // an older, shorter file: its end is a minute record here
        {360, 400, 420, 450}, // a click where a minute record should be
        {360},                // no end entry
    };
    for (const Entries& e : stale) {
        ASSERT_TRUE(WriteMapFile(dir.File("a.z1m"), e).Ok());
        Fs(1).Mapped = false;
        EXPECT_TRUE(MapSlot(s, ui, 1, false)) << e.size();
        EXPECT_EQ(Index(), (Entries{360, 390, 420, 450, 0})) << e.size();
    }

    // "refresh maps": a seek maps by scanning even with a map file that describes the file.
    // (The scan shows in the header: it writes the average the file did not hold.)
    Write(f, "a.ZB1");
    ASSERT_TRUE(WriteMapFile(dir.File("a.z1m"), good).Ok());
    Open(path);
    s.RefreshMapFiles = true;
    SeekSlot(s, ui, 1, kFirst + 1, 0);
    EXPECT_TRUE(Fs(1).Mapped);
    EXPECT_EQ(DiskField("a.ZB1", 344, 2), 2u);
    s.RefreshMapFiles = false;

    // A header that counts no logging minute does not trust the map either.
    ASSERT_TRUE(WriteMapFile(dir.File("a.z1m"), good).Ok());
    TFixtureFile noCount = Minutes(3);
    Open(Write(noCount, "a.ZB1"));
    EXPECT_TRUE(MapSlot(s, ui, 1, false));
}

// Only files larger than 12,000,000 bytes get a map file, written by the scan and used when the
// file is opened again; a stale one is replaced.
TEST_F(MapSlotTest, MapFileForFilesAbove12000000Bytes) {
    TFixtureFile f(ftZB1);
    f.Minute();
    const uint32_t clicks = (12'000'000 - 360) / 10 - 4;
    for (uint32_t c = 0; c < clicks; ++c) {
        if (c == clicks / 2) f.Minute();
        f.Click(Zb1ClickAt(1 + c % 11'000'000));
    }
    std::vector<uint8_t> bytes = f.End().Bytes();
    ASSERT_EQ(bytes.size(), 12'000'000u);
    const std::string path = WriteRaw(bytes, "a.ZB1");
    const std::string mapPath = dir.File("a.z1m");
    Open(path);
    ASSERT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_FALSE(std::filesystem::exists(mapPath));

    bytes.push_back(255);
    test::WriteBytes(path, bytes);
    Open(path);
    ASSERT_TRUE(MapSlot(s, ui, 1, true));
    const int64_t second = 360 + 10 * (1 + clicks / 2);
    const Entries expected{360, second, 12'000'000 - 20};
    ASSERT_TRUE(std::filesystem::exists(mapPath));
    EXPECT_EQ(std::filesystem::file_size(mapPath), 8u * 3);
    Entries onDisk;
    ASSERT_TRUE(ReadMapFile(mapPath, onDisk).Ok());
    EXPECT_EQ(onDisk, expected);

    // Opened again, the file's index comes from the map (the header now counts its logging
    // minutes); a stale map is replaced by a new scan.
    Open(path);
    EXPECT_FALSE(MapSlot(s, ui, 1, false));
    EXPECT_EQ(Index(), (Entries{360, second, 12'000'000 - 20, 0}));
    ASSERT_TRUE(WriteMapFile(mapPath, {360, second + 10, 12'000'000 - 20}).Ok());
    Open(path);
    EXPECT_TRUE(MapSlot(s, ui, 1, false));
    ASSERT_TRUE(ReadMapFile(mapPath, onDisk).Ok());
    EXPECT_EQ(onDisk, expected);
}

// Repairs that cannot be written (a medium that refuses writes) leave the file and its journal
// as they were; the mapping goes on with the index in memory and says what was left.
TEST_F(MapSlotTest, RepairsThatCannotBeWrittenLeaveTheFileAsItWas) {
    const std::string path = Write(Minutes(3), "a.ZB1");
    const std::vector<uint8_t> before = Disk("a.ZB1");
    Open(path);
    ASSERT_TRUE(Fs(1).Infile.Open(path, TBinaryFile::TMode::Read).Ok());
    EXPECT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_TRUE(Fs(1).Mapped);
    EXPECT_EQ(Index(), (Entries{360, 390, 420, 450, 0}));
    EXPECT_EQ(Fs(1).Header.U16(344), 2); // corrected in memory
    const std::vector<std::string>& errors = s.ErrorsMemo.Lines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("a.ZB1 not repaired: ", 0), 0u) << errors[0];
    EXPECT_EQ(Disk("a.ZB1"), before);
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.ZB1.repair")));

    std::vector<uint8_t> invalid(10, 0);
    invalid[9] = 200;
    TFixtureFile f(ftZB1);
    f.Raw(invalid).Minute().Click(Zb1ClickAt(1000)).Minute();
    const std::string bad = Write(f.End(), "b.ZB1");
    const std::vector<uint8_t> badBefore = Disk("b.ZB1");
    Open(bad);
    ASSERT_TRUE(Fs(1).Infile.Open(bad, TBinaryFile::TMode::Read).Ok());
    EXPECT_TRUE(MapSlot(s, ui, 1, true));
    EXPECT_TRUE(Fs(1).Mapped);
    EXPECT_FALSE(s.Mapping);
    EXPECT_TRUE(ui.ShownContaining("b.ZB1: the first minute record was missing: not repaired"));
    EXPECT_EQ(Disk("b.ZB1"), badBefore);
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.ZB1.repair")));
}

} // namespace
} // namespace zebo
