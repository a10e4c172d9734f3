/*
 * Tests how the ZB3 code packs train attributes into a 40-byte ZB2 click record and reads them
 * back with DecodeZB3Click. Also covered are the cycling train numbers, minute cetacean counts,
 * the ZB3 header, and header statistics built up from minutes and trains. SummaryLineStart,
 * SummaryLineTail and EndOfFileSummary are tested against fixed texts, including a tab-by-tab
 * match of a summary line against kTDAResultsHeader. Inputs with no clicks check that each ratio
 * comes out as zero.
 */
#include "core/datafiles/records.h"
#include "core/detector/detector_summary.h"
#include "core/detector/zb3_records.h"
#include "core/detector/zb3_statistics.h"
#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <numeric>

namespace zebo {
namespace {

// A ZB2 click record with distinct bytes, so that every move shows.
std::array<uint8_t, 40> ZB2Record() {
    // Bytes 1..40 in order, so any byte the writer moves shows where it came from; byte 39 is set
    // to 3.
    std::array<uint8_t, 40> r{};
    std::iota(r.begin(), r.end(), uint8_t{1});
    r[39] = 3;
    return r;
}

// Several values lie outside their byte ranges: Gd 400, Bad −3, WUTriskN 5 and a GdID of 300. The
// writer must clamp them.
TZB3TrainAttributes Train() {
    TZB3TrainAttributes t;
    t.Nin = 40;
    t.allFmodeF = 131;
    t.PRF = 300;
    t.GdID = {7, 8, 9, 300};
    t.Gd = 400;
    t.Bad = -3;
    t.MnPk = 77;
    t.WUTriskN = 5;
    t.BandN = 0;
    t.Qclass = 3;
    t.rateQ = true;
    t.spQ = false;
    t.SpClass = kSpNBHF;
    t.TrainSpN = 12;
    t.EncSpN = 250;
    t.TrainNumber = 5;
    return t;
}

TEST(ZB3Records, ATrainOfBandZeroKeepsTheBandZeroBlock) {
    auto r = ZB2Record();
    const auto before = r;
    StoreZB3TrainAttributes(r.data(), Train(), false);
    // With band 0, bytes 0–22 stay as they were; the train attributes fill bytes 23–39, replacing
    // byte 39's 3 with the train number.
    for (size_t i = 0; i <= 22; ++i) EXPECT_EQ(r[i], before[i]) << i;
    EXPECT_EQ(UnpackByte(r[23]), 40);
    EXPECT_EQ(r[24], 131);
    EXPECT_EQ(BE16(r.data() + 25), 300u);
    EXPECT_EQ(r[27], 7);
    EXPECT_EQ(r[30], 255);
    EXPECT_EQ(r[31], 255); // Gd clamped
    EXPECT_EQ(r[32], 0);   // Bad clamped
    EXPECT_EQ(r[33], 77);
    EXPECT_EQ(r[34], 3); // WUTS risk at most 3
    EXPECT_EQ(r[35], 0);
    // Qclass 3, plus 4 for rateQ, plus 0 for a false spQ, plus the species class times 16.
    EXPECT_EQ(r[36], 3 + 4 + 0 + 16 * kSpNBHF);
    EXPECT_EQ(r[37], 12);
    EXPECT_EQ(r[38], 250);
    EXPECT_EQ(r[39], 5);

    // The reader decodes what the writer stored.
    const TZB3Click c = DecodeZB3Click(r.data(), 2);
    EXPECT_EQ(c.NinTrain, 40);
    EXPECT_EQ(c.Qn, 3);
    EXPECT_TRUE(c.RateGood);
    EXPECT_EQ(c.SpClass, kSpNBHF);
    EXPECT_EQ(c.TrainNumber, 5);
    EXPECT_EQ(c.WUTrisk, 3);
}

TEST(ZB3Records, ATrainOfAHigherBandBringsItsOwnBlockForward) {
    auto r = ZB2Record();
    const auto before = r;
    TZB3TrainAttributes t = Train();
    t.BandN = 2;
    t.SpClass = kSpSonarRisk; // stored as unclassed
    t.spQ = true;
    StoreZB3TrainAttributes(r.data(), t, true);
    for (size_t i = 0; i <= 9; ++i) EXPECT_EQ(r[i], before[i]) << i;
    // For band 2, the 13 bytes from 24 move forward to 10..22 (i + 14); byte 18 thus takes source
    // byte 32.
    for (size_t i = 10; i <= 22; ++i) EXPECT_EQ(r[i], before[i + 14]) << i;
    EXPECT_EQ(r[18], before[32]); // byte 18 carries the own block's unused byte
    EXPECT_EQ(r[35], 2 + 128);    // a virtual click stands for this one too
    // spQ now adds 8, and the sonar-risk class is stored as unclassed.
    EXPECT_EQ(r[36], 3 + 4 + 8 + 16 * kSpUnClassed);
    const TZB3Click c = DecodeZB3Click(r.data(), 2);
    EXPECT_TRUE(c.PrecedingGap);
    EXPECT_EQ(c.BandN, 2);
}

TEST(ZB3Records, TrainNumbersRunFromFiveTo127AndAround) {
    TTrainNumbers n;
    EXPECT_EQ(n.Next(), 5);
    // After 127 the next number is 5 again, not 128 or 0.
    for (int i = 6; i <= 127; ++i) ASSERT_EQ(n.Next(), i);
    EXPECT_EQ(n.Next(), 5);
    EXPECT_EQ(n.Next(), 6);
}

TEST(ZB3Records, MinuteCetaceanCountsAreZeroWhenThereAreNone) {
    std::array<uint8_t, 40> m{};
    SetZB3MinuteCetaceanCounts(m.data(), 0, 0);
    EXPECT_EQ(m[10], 0);
    EXPECT_EQ(m[11], 0);
    SetZB3MinuteCetaceanCounts(m.data(), 20, 1000);
    EXPECT_EQ(m[10], 20);
    // Counts above a byte are stored with PackByte: 1000 does not fit as is.
    EXPECT_EQ(m[11], PackByte(1000));
}

TEST(ZB3Records, HeaderOfTheZB3File) {
    THeader zb2;
    zb2.Bytes[0] = 72;
    zb2.Bytes[293] = 1;
    zb2.SetU24(340, 1234);
    const THeader zb3 = MakeZB3Header(zb2);
    EXPECT_EQ(zb3.UsedTDAversion(), 2);
    // The 24-bit value at byte 340 of the ZB2 header becomes the ZB3's nLoggingMins.
    EXPECT_EQ(zb3.nLoggingMins(), 1234);
}

TEST(ZB3Statistics, FileWithoutCetaceansGivesZeroRatios) {
    TZB3Statistics st;
    THeader h;
    // The header starts filled with 9s, so each expected zero proves WriteInto wrote that field.
    h.Bytes.fill(9);
    st.WriteInto(h);
    EXPECT_EQ(h.SedNoiseFrac(), 0);
    EXPECT_EQ(h.nNBHFcetAll(), 0);
    EXPECT_EQ(h.AvAngle(), 0);
    EXPECT_EQ(h.SedMin256(), 0);
    EXPECT_EQ(h.NoisyMin256(), 0);
    EXPECT_EQ(h.ModalNBHFkHz(), 100); // all bins equal: the first
}

TEST(ZB3Statistics, HeaderFieldsFromMinutesAndTrains) {
    TZB3Statistics st;
    // 60,000,000 rounded down to a multiple of 1,440 minutes.
    const int64_t day = 60'000'000 / 1440 * 1440; // a minute at midnight
    st.AddMinute(day + 1, 50, 100, 40, true, 2);  // day 1: temperatures 100..130
    st.AddMinute(day + 2, 2500, 130, 41, false, 1);
    st.AddMinute(day + 1440, 300, 90, 42, false, 5); // day 2: one minute, range 0
    st.AddMinute(day + 1441, 0, 200, 200, true, 9);  // no clicks: left out
    st.AddTrain({kSpNBHF, 3, 100, 0, 130, true});
    st.AddTrain({kSpNBHF, 2, 50, 0, 130, false});
    st.AddTrain({kSpNN, 3, 30, 0, 60, false});
    st.AddTrain({kSpNN, 2, 20, 2, 60, true});     // WUTS risk: 40 risk clicks
    st.AddTrain({kSpNBHF, 1, 999, 0, 130, true}); // Lo: not counted
    st.AddTrain({kSpSonar, 3, 999, 0, 40, true});
    for (int k = 0; k < 5; ++k) st.AddNBHFClick(130);
    for (int k = 0; k < 3; ++k) st.AddNBHFClick(140);
    THeader h;
    st.WriteInto(h);
    EXPECT_EQ(h.SedNoiseFrac(), 16 * (100 + 20) / 180);
    // NBHF clicks of the quality-3 and quality-2 trains: 100 + 50. The quality-1 train's 999 is
    // left out.
    EXPECT_EQ(h.nNBHFcetAll(), 150);
    EXPECT_EQ(h.nNNcetAll(), 30);
    EXPECT_EQ(h.nNBWutRiskClks(), 0);
    EXPECT_EQ(h.nNNWutRiskClks(), 40);
    // Mean of angles 40, 41 and 42; the fourth minute has no clicks and is skipped.
    EXPECT_EQ(h.AvAngle(), 41);
    EXPECT_EQ(h.AvDayTempRange(), 10 * 30 / 3);
    EXPECT_EQ(h.SedMin256(), 256 / 3);
    EXPECT_EQ(h.SonarMinN(), 2);
    EXPECT_EQ(h.NoisyMin256(), 256 / 3);
    EXPECT_EQ(h.NBhiTrns(), 1);
    EXPECT_EQ(h.NNhiTrns(), 1);
    // Five clicks at 130 kHz beat three at 140 kHz. Bins are 4 kHz wide, so 130 falls in bin 32,
    // shown as 128.
    EXPECT_EQ(h.ModalNBHFkHz(), 128); // 130 div 4 = bin 32
    EXPECT_EQ(st.QuietMinutes(), 1);
}

TFindTrainsOutput Output() {
    TFindTrainsOutput o;
    o.ClicksRead = 20'000;
    o.CetClicksByQ = {5, 40, 300, 700};
    o.ModHiClicksBySp = {900, 100, 7, 8, 9};
    o.NBHFPositiveMinutes = 120;
    o.NNPositiveMinutes = 10;
    o.MinutesProcessed = 5040; // half a week
    o.MaxTrainSlot = 200;
    o.Purges = 2;
    o.MaxNinAccepted = 90;
    o.MaxNinSeen = 399;
    o.MaxPasses = 6;
    o.Statistics.AddMinute(60'000'000, 50, 20, 40, false, 0);
    return o;
}

TEST(DetectorSummary, SummaryLineAndEndOfFileTexts) {
    const TFormatSettings fs;
    // A span of 2,879 minutes shows as 2.00 days. The path is dropped and ZB2 becomes ZB3; with
    // the second argument true, " 8cyc" is put before the extension.
    const std::string start =
        SummaryLineStart("/d/a file.ZB2", false, 60'000'000, 60'000'000 + 2879, 2000, fs);
    EXPECT_EQ(start, "a file.ZB3\t" + MinuteDateText(60'000'000, fs) + "\t" +
                         MinuteDateText(60'002'879, fs) + "\t2.00\t2000\t");
    EXPECT_EQ(SummaryLineStart("a.ZB2", true, 1, 1, 0, fs).substr(0, 11), "a 8cyc.ZB3\t");

    const TFindTrainsOutput o = Output();
    // The clicks read, then CetClicksByQ from its last entry to its first.
    EXPECT_EQ(SummaryLineTail(o, fs),
              "20000\t700\t300\t40\t5\t120\t10\t7\t8\t9\t40.00\t0.00\t0.00\t0.00\t0.00\t100.00\t");

    const TEndOfFileTexts t = EndOfFileSummary(o, false, fs);
    // 1,000 train clicks of 20,000 read gives 5%.
    EXPECT_EQ(t.ClxLbl, "1,000 in trains. Event/class rate = 5%");
    EXPECT_EQ(t.PurgesLbl, "purges 2");
    EXPECT_EQ(t.TrainsUsedLbl, "Max(C)   200   25%");
    EXPECT_EQ(t.ClkRegUsedLbl, "Max(Nin) accepted/all 90\t399");
    EXPECT_EQ(t.PassesLbl, "Max(P) = 6");
    EXPECT_EQ(t.AllClicks, "All clicks:  20000");
    EXPECT_EQ(t.CetModHiClicks, "Cet Mod/Hi clicks:  1000");
    EXPECT_EQ(t.ClassificationRate, "Classification rate:  5.00%");
    // 120 positive minutes in 5,040 minutes (half a week) scale to 240 a week; the raw count is in
    // brackets.
    EXPECT_EQ(t.NBHFDPMweek, "NBHF DPM/week:  240 (120)");
    EXPECT_EQ(t.OtherDPMweek, "Other DPM/week:  20 (10)");
    EXPECT_TRUE(t.Aborted.empty());
    EXPECT_EQ(EndOfFileSummary(o, true, fs).Aborted,
              "Process aborted.    The current ZB3 file will be incomplete");
}

// Read as a table (R's read.delim, pandas), each value of a summary line stands under its own
// heading, however long the file's name.
TEST(DetectorSummary, ValuesStandUnderTheirHeadings) {
    const TFormatSettings fs;
    const std::string line =
        SummaryLineStart("/d/Harbour mouth west 2024 07 03 Zebo1234 file01.ZB2", false, 60'000'000,
                         60'000'000 + 2879, 2000, fs) +
        SummaryLineTail(Output(), fs);
    // Splits on every tab and keeps empty fields, so n tabs give n + 1 fields; a trailing tab
    // yields an empty last field.
    auto fields = [](const std::string& text) {
        std::vector<std::string> f(1);
        for (char c : text)
            if (c == '\t')
                f.emplace_back();
            else
                f.back() += c;
        return f;
    };
    const std::vector<std::string> heads = fields(kTDAResultsHeader);
    const std::vector<std::string> values = fields(line);
    // Equal field counts: a name with spaces must not add columns.
    ASSERT_EQ(values.size(), heads.size());
    const std::pair<const char*, const char*> expected[] = {
        {"file", "Harbour mouth west 2024 07 03 Zebo1234 file01.ZB3"},
        {"days", "2.00"},
        {"minsON", "2000"},
        {"nClx", "20000"},
        {"blank", "5"},
        {"NBHF DPM", "120"},
        {"Dol DPM", "10"},
        {"blank2", "9"},
        {"AvAngle", "40.00"},
        {"QuietMins%", "100.00"},
    };
    for (const auto& [head, value] : expected) {
        SCOPED_TRACE(head);
        const auto at = std::find(heads.begin(), heads.end(), head);
        ASSERT_NE(at, heads.end());
        // Finds each heading's column and checks that the value sits in the same column of the
        // line.
        EXPECT_EQ(values[static_cast<size_t>(at - heads.begin())], value);
    }
    // Under the closing note there is nothing.
    EXPECT_EQ(values.back(), "");
}

TEST(DetectorSummary, AFileWithoutClicksDividesByNothing) {
    const TFindTrainsOutput empty;
    const TEndOfFileTexts t = EndOfFileSummary(empty, false, TFormatSettings{});
    // A default output has no clicks; each ratio must show 0 rather than divide by zero, and
    // NBHFDPMweek stays empty.
    EXPECT_EQ(t.ClxLbl, "0 in trains. Event/class rate = 0%");
    EXPECT_EQ(t.ClassificationRate, "Classification rate:  0.00%");
    EXPECT_TRUE(t.NBHFDPMweek.empty());
    EXPECT_EQ(DPMPerWeek(5, 0), 0);
    // 20,000 positive minutes out of 20,000 gives 10,080, every minute of a week.
    EXPECT_EQ(DPMPerWeek(20'000, 20'000), 10'080);
}

} // namespace
} // namespace zebo
