#include "card_fixture.h"

#include "core/sdcard/card_stream.h"
#include "core/shell/big_endian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

namespace zebo {
namespace {

using test::TCardFixture;
using test::TRawClick;

// The stream as short texts: "M7" a minute whose temperature byte is 7 (with "~by" after a
// counter jump), "C1000" a click ending at tick 1000, "S3/17" three stray bytes before the
// first marker whose first byte was 17, "J5" a marker that stood for no minute.
struct TParsed {
    std::vector<std::string> Items;
    TStreamEnd End = seEndOfStream;
    TCardReadEnd ReadEnd = creNone;
    int64_t StrayBytes = 0;
    int64_t MaxBlankRun = 0;
    int64_t Clicks = 0;
    std::vector<int> NextAmplitudes;
};

TParsed Parse(const std::string& data0, int64_t blanksLimit = 12, int64_t skip = 0,
              bool keepClicks = true) {
    TParsed out;
    TBinaryFile f;
    EXPECT_TRUE(f.Open(data0, TBinaryFile::TMode::Read).Ok());
    TCardReader reader;
    reader.Start(std::move(f), TCardFileSet::FromData0(data0), kCardHeaderSize, {});
    TCardStreamParser parser(reader, blanksLimit, skip);
    for (int guard = 0; guard < 10'000'000; ++guard) {
        const TStreamItem it = parser.Next();
        switch (it.Kind) {
        case skMinute:
            out.Items.push_back("M" + std::to_string(it.Rec[4]) +
                                (it.Jumped ? "~" + std::to_string(it.JumpBy) : ""));
            break;
        case skClick:
            ++out.Clicks;
            if (keepClicks) {
                out.Items.push_back("C" + std::to_string(BE24(it.Rec)));
                out.NextAmplitudes.push_back(it.NextAmplitude);
            }
            break;
        case skStrayBytes:
            out.Items.push_back("S" + std::to_string(it.StrayBytes) + "/" +
                                std::to_string(it.FirstByte));
            break;
        case skJump:
            out.Items.push_back("J" + std::to_string(it.JumpBy));
            break;
        case skEnd:
            out.End = it.End;
            out.ReadEnd = reader.EndReason();
            out.StrayBytes = it.StrayBytes;
            out.MaxBlankRun = parser.MaxBlankRun();
            return out;
        }
    }
    ADD_FAILURE() << "the parser did not end";
    return out;
}

TRawClick At(uint32_t time) {
    TRawClick c;
    c.Time = time;
    return c;
}

using TItems = std::vector<std::string>;

TEST(CardStream, StrayBytesBeforeTheFirstMarkerArePassedOverAndCounted) {
    test::TTempDir d;
    TCardFixture card;
    // Three stray bytes, then a click-like run with a 254 that is no first marker (its counter
    // is not below 524,288), then the first marker.
    card.Raw({17, 0, 0}).Raw({254, 9, 0, 0, 0, 0}).Marker(0, 1).Click(At(500)).Marker(1, 2);
    const TParsed p = Parse(card.Write(d.Path()));
    EXPECT_EQ(p.Items, (TItems{"S9/17", "M1", "C500", "M2"}));

    // The bytes skipped on request count as stray bytes too.
    const TParsed skipped = Parse(d.File("DATA0.DEK"), 12, 4);
    EXPECT_EQ(skipped.Items, (TItems{"S9/17", "M1", "C500", "M2"}));
}

TEST(CardStream, SkipBytesApplyOnlyWhenTheStreamDoesNotStartWithAMarker) {
    test::TTempDir d;
    TCardFixture card;
    card.Marker(0, 1).Click(At(500));
    const TParsed p = Parse(card.Write(d.Path()), 12, 100);
    EXPECT_EQ(p.Items, (TItems{"M1", "C500"}));
}

TEST(CardStream, NoMarkerWithinTheSearchBoundEndsTheStream) {
    test::TTempDir d;
    TCardFixture card;
    card.Raw(std::vector<uint8_t>(TCardStreamParser::kMaxStraySearch + 50'000, 0x11)).Marker(0, 1);
    const TParsed p = Parse(card.Write(d.Path()));
    EXPECT_TRUE(p.Items.empty());
    EXPECT_EQ(p.End, seNoMinuteStart);
    EXPECT_EQ(p.StrayBytes, TCardStreamParser::kMaxStraySearch);
}

TEST(CardStream, BlankRecordsBeyondTheLimitEndTheData) {
    test::TTempDir d;
    TCardFixture card;
    // Both kinds of blank: 255, 255 first, or bytes 3 to 5 all 0.
    card.Marker(0, 1).Click(At(1)).Blanks(6).Blanks(6, 0).Click(At(2)).Blanks(13).Click(At(3));
    const TParsed p = Parse(card.Write(d.Path()));
    EXPECT_EQ(p.Items, (TItems{"M1", "C1", "C2"}));
    EXPECT_EQ(p.End, seBlanks);
    EXPECT_EQ(p.MaxBlankRun, 13);

    const TParsed higher = Parse(d.File("DATA0.DEK"), 13);
    EXPECT_EQ(higher.Items, (TItems{"M1", "C1", "C2", "C3"}));
    EXPECT_EQ(higher.End, seEndOfStream);
}

TEST(CardStream, MinuteCounterJumps) {
    struct TCase {
        const char* Name;
        std::vector<uint32_t> Counters; // a click at tick = the marker's index after each
        TItems Expected;
    };
    const TCase cases[] = {
        {"counters that follow, within 2",
         {5, 6, 8, 9},
         {"M0", "C0", "M1", "C1", "M2", "C2", "M3", "C3"}},
        // One bad counter: the marker still is a minute (the next follows on from it), but its
        // clicks go with the bytes passed over.
        {"one corrupt counter",
         {10, 11, 999, 13, 14},
         {"M0", "C0", "M1", "C1", "M2~987", "M3", "C3", "M4", "C4"}},
        // The logger's count started again: nothing near the old count follows, so the new
        // count is taken and nothing is lost (the same marker is never met twice).
        {"counter reset",
         {100, 101, 0, 1, 2},
         {"M0", "C0", "M1", "C1", "M2~-102", "C2", "M3", "C3", "M4", "C4"}},
        {"huge forward jump",
         {5, 6, 9'000'000, 9'000'001},
         {"M0", "C0", "M1", "C1", "M2~8999993", "C2", "M3", "C3"}},
    };
    for (const TCase& c : cases) {
        test::TTempDir d;
        TCardFixture card;
        for (size_t i = 0; i < c.Counters.size(); ++i)
            card.Marker(c.Counters[i], static_cast<uint8_t>(i)).Click(At(static_cast<uint32_t>(i)));
        const TParsed p = Parse(card.Write(d.Path()));
        EXPECT_EQ(p.Items, c.Expected) << c.Name;
    }
}

TEST(CardStream, AMarkerByteOutOfStepIsNoMinute) {
    // A 254 met where a record should start, with a counter far off, and the real marker of the
    // expected minute shortly after: the false marker is passed over and counts no minute.
    test::TTempDir d;
    TCardFixture card;
    card.Marker(40, 1)
        .Click(At(1))
        .Raw({254, 0x50, 0, 0, 9, 9, 1, 2, 3})
        .Marker(41, 2)
        .Click(At(2));
    const TParsed p = Parse(card.Write(d.Path()));
    EXPECT_EQ(p.Items, (TItems{"M1", "C1", "J5242839", "M2", "C2"}));
}

TEST(CardStream, RecordsStraddlingBlocksAndFilesAreWhole) {
    // Over two read blocks of clicks, with the last click clipped: its next amplitude is known
    // only across the block boundary.
    TCardFixture card;
    card.Marker(0, 1);
    const int clicks = 220'000;
    for (int k = 0; k < clicks; ++k) {
        TRawClick c = At(static_cast<uint32_t>(k));
        c.Amplitude = static_cast<uint8_t>(k % 200 + 1);
        card.Click(c);
    }
    card.Marker(1, 2).Blanks(20);
    test::TTempDir one, split;
    const TParsed whole = Parse(card.Write(one.Path()), 12, 0, true);
    ASSERT_EQ(whole.Clicks, clicks);
    for (int k = 0; k + 1 < clicks; ++k)
        ASSERT_EQ(whole.NextAmplitudes[static_cast<size_t>(k)], (k + 1) % 200 + 1) << k;
    // The same stream cut into files of odd sizes, so records run on into the next file.
    const TParsed parts = Parse(card.Write(split.Path(), 1'000'003, 777'777), 12, 0, true);
    EXPECT_TRUE(test::ReadBytes(split.File("DATA2.DEK")).size() > 0);
    EXPECT_EQ(parts.Items, whole.Items);
    EXPECT_EQ(parts.NextAmplitudes, whole.NextAmplitudes);
    EXPECT_EQ(parts.End, seBlanks);
}

TEST(CardStream, AMissingFileEndsTheStreamThere) {
    test::TTempDir d;
    TCardFixture card;
    card.Minutes(30, 0, 5);
    const std::string data0 = card.Write(d.Path(), 1024, 600);
    std::remove(d.File("DATA1.DEK").c_str());
    const TParsed p = Parse(data0);
    EXPECT_EQ(p.End, seEndOfStream);
    EXPECT_EQ(p.ReadEnd, creFileNotFound);
    EXPECT_EQ(p.Items.front(), "M100");
    // Only what DATA0 held: 512 bytes of records in minutes of 56 bytes, so ten minute markers
    // (the last at byte 504, its clicks cut off).
    EXPECT_EQ(std::count_if(p.Items.begin(), p.Items.end(),
                            [](const std::string& s) { return s[0] == 'M'; }),
              10);
}

} // namespace
} // namespace zebo
