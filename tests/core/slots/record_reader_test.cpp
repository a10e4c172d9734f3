/*
 * Tests how the record reader delivers the records of ZB1, ZB2 and ZB3 files. It covers seeking by
 * minute and tick, decoding minute and click records, correcting ZB1 click times and bandwidths,
 * skipping or reporting bad record classes, applying the filters, and writing changed bytes back
 * to disk. Each test writes a fixture through the ReaderTest helpers and opens it into a slot. It
 * positions the slot with SeekSlot, then steps with ReadNext or ReadAll and compares what lands in
 * the slot's TFileRec. Records are compared as type, minute and tick. Type 254 is a minute record,
 * and 255 is left once the reader has passed the end.
 */
#include "reader_test_support.h"

#include "core/shell/binary_file.h"
#include "core/shell/logger_values.h"

namespace zebo {
namespace {

using test::kFirst;
using test::ReaderTest;
using test::TDelivered;
using test::TFixtureFile;
using test::Zb1Click;
using test::Zb1ClickAt;
using Records = std::vector<TDelivered>;

// Three minutes of two clicks each; the clicks of minute m are at ticks 1000 + m and 5000 + m.
TFixtureFile ThreeMinutes() {
    // Each minute record gets DegC 40 + m, so a test can tell which minute record was decoded
    // last; after a seek into minute 1, for example, DegC is 41.
    TFixtureFile f(ftZB1);
    for (uint32_t m = 0; m < 3; ++m) {
        TMinuteRec rec;
        rec.DegC = static_cast<uint8_t>(40 + m);
        f.Minute(rec).Click(Zb1ClickAt(1000 + m)).Click(Zb1ClickAt(5000 + m));
    }
    return f.End();
}

TEST_F(ReaderTest, SeeksBeforeInsideAndAfterTheData) {
    Open(Write(ThreeMinutes(), "a.ZB1"));

    // A seek before the first minute lands on the first record, so ReadAll then delivers the whole
    // file up to its end marker.
    SeekSlot(s, ui, 1, kFirst - 5, 0);
    EXPECT_FALSE(Fs(1).Mapped); // the first minute needs no index
    EXPECT_EQ(ReadAll(), (Records{{254, kFirst, 0},
                                  {0, kFirst, 1000},
                                  {0, kFirst, 5000},
                                  {254, kFirst + 1, 0},
                                  {0, kFirst + 1, 1001},
                                  {0, kFirst + 1, 5001},
                                  {254, kFirst + 2, 0},
                                  {0, kFirst + 2, 1002},
                                  {0, kFirst + 2, 5002}}));
    // Past the end, the slot holds type 255 and a cleared click with Ncyc 0.
    EXPECT_EQ(Fs(1).NRtypeN, 255);
    EXPECT_EQ(Fs(1).NrClk.Ncyc, 0);

    // Inside: the first record at or after the time; a later minute maps the file first.
    SeekSlot(s, ui, 1, kFirst + 1, 3000);
    EXPECT_TRUE(Fs(1).Mapped);
    EXPECT_TRUE(Fs(1).InPlay);
    // Tick 3000 falls between minute 1's clicks at 1001 and 5001, so the click at 5001 becomes
    // current. DegC comes from minute 1's record, 40 + 1.
    EXPECT_EQ(Current(), (TDelivered{0, kFirst + 1, 5001}));
    EXPECT_EQ(Fs(1).DegC, 41);
    SeekSlot(s, ui, 1, kFirst + 2, 0);
    EXPECT_EQ(ReadAll(),
              (Records{{254, kFirst + 2, 0}, {0, kFirst + 2, 1002}, {0, kFirst + 2, 5002}}));
    // A tick after the minute's last click: the next minute's record.
    SeekSlot(s, ui, 1, kFirst + 1, 9000);
    EXPECT_EQ(Current(), (TDelivered{254, kFirst + 2, 0}));

    // Minute kFirst + 3 lies past the last data minute, so the seek leaves the slot out of play.
    SeekSlot(s, ui, 1, kFirst + 3, 0);
    EXPECT_FALSE(Fs(1).InPlay);
    ReadNext(s, ui, 1); // nothing to do out of play
    EXPECT_FALSE(Fs(1).InPlay);
}

TEST_F(ReaderTest, SeekAllSlotsPositionsEveryOpenSlot) {
    Open(Write(ThreeMinutes(), "a.ZB1"), 1);
    Open(Write(ThreeMinutes(), "b.ZB1"), 3);
    // Only the open slots, 1 and 3, are positioned. In each of them, tick 2000 of minute 1 lands
    // on the click at 5001.
    SeekAllSlots(s, ui, kFirst + 1, 2000);
    EXPECT_EQ(Current(1), (TDelivered{0, kFirst + 1, 5001}));
    EXPECT_EQ(Current(3), (TDelivered{0, kFirst + 1, 5001}));
    EXPECT_FALSE(Fs(2).Open);
    EXPECT_FALSE(Fs(2).InPlay);
}

TEST_F(ReaderTest, LoggedEndOfAZB1ClickIsMovedBackToItsStart) {
    struct TCase {
        uint32_t logged;
        uint8_t ncyc;
        uint8_t khz;
        int start;
    };
    // The start is logged - (ncyc × period) div 8, where the period is 12 at 130 kHz and 100 at 16
    // kHz. Frequencies outside 16 to 199 kHz leave the time as logged, and a result below 1 is
    // held at 1. At 199 kHz, one cycle moves 11,999,999 back by one tick.
    const TCase cases[] = {
        {100, 10, 130, 85},   // 100 - (10 x 12) div 8
        {100, 10, 10, 100},   // no period below 16 kHz
        {100, 10, 220, 100},  // nor above 199 kHz
        {4000, 255, 16, 813}, // 4000 - (255 x 100) div 8
        {5, 20, 40, 1},       // never before tick 1
        {11'999'999, 1, 199, 11'999'998},
    };
    TFixtureFile f(ftZB1);
    f.Minute();
    // A leading empty minute takes the seek, so in each case the first ReadNext reaches that
    // case's minute record and the second reaches its click.
    for (const TCase& c : cases) f.Minute().Click(Zb1Click(c.logged, c.ncyc, c.khz));
    Open(Write(f.End(), "a.ZB1"));
    // With the start-up filters and with every filter ignored (the reader's shortest path).
    for (const bool ignore : {false, true}) {
        FilterBoxClick(s, ui, fbIgnoreFilters, ignore);
        SeekSlot(s, ui, 1, kFirst, 0);
        for (const TCase& c : cases) {
            ReadNext(s, ui, 1); // the minute record
            ReadNext(s, ui, 1);
            EXPECT_EQ(Fs(1).NrTime.FiveMuSec, c.start)
                << c.logged << " " << int{c.khz} << " ignore " << ignore;
            EXPECT_EQ(Fs(1).NrClk.Ncyc, c.ncyc);
        }
    }
}

TEST_F(ReaderTest, AmplitudeInPascalsAndBandwidthLimit) {
    // Most expected amplitudes are exact floats and are compared with EXPECT_EQ. The 25 kHz case
    // uses a tolerance because its factor is a sum of fractions.
    EXPECT_EQ(MaxPascalsOf(100, 130), 6.0F);
    EXPECT_EQ(MaxPascalsOf(100, 15), 5.0F);
    EXPECT_EQ(MaxPascalsOf(0, 0), 5.0F);
    EXPECT_NEAR(MaxPascalsOf(100, 25), 68.0F, 1e-4); // 0.23 + 0.09 x 5
    EXPECT_EQ(MaxPascalsOf(100, 30), 23.0F);
    EXPECT_EQ(static_cast<int>(MaxPascalsOf(50, 40)), 7); // 0.14 x 50 is not cut to 6
    EXPECT_EQ(MaxPascalsOf(255, 255), 51.0F);
    EXPECT_EQ(MaxPascalsOf(10, 159), 1.0F);

    struct TCase {
        uint8_t khz, bw;
        int readBw;
    };
    // A byte above 22 - kHz div 10 reads as max(5, 17 - kHz div 10).
    const TCase cases[] = {{130, 12, 5},  {130, 9, 9},   {130, 10, 5}, {30, 20, 14},
                           {30, 19, 19},  {200, 3, 5},   {10, 31, 16}, {19, 21, 21},
                           {20, 21, 15},  {0, 22, 22},   {0, 23, 17},  {255, 0, 5},
                           {255, 255, 5}, {120, 255, 5}, {99, 13, 13}, {99, 14, 8}};
    // At 130 kHz the threshold is 22 - 13 = 9: a byte of 9 is kept, while 10 or 12 reads as max(5,
    // 17 - 13) = 5. At 30 kHz the threshold is 19, so 20 reads as 14 and 19 is kept. At 10 kHz, 31
    // reads as 16.
    TFixtureFile f(ftZB1);
    f.Minute();
    for (const TCase& c : cases) {
        // Every click sits at tick 100 in the same minute; only the frequency and the bandwidth
        // byte change from case to case.
        TZB1Click k = Zb1ClickAt(100, c.khz);
        k.BW = c.bw;
        f.Click(k);
    }
    Open(Write(f.End(), "a.ZB1"));
    // With the start-up filters and with every filter ignored (the reader's shortest path).
    for (const bool ignore : {false, true}) {
        FilterBoxClick(s, ui, fbIgnoreFilters, ignore);
        SeekSlot(s, ui, 1, kFirst, 0);
        for (const TCase& c : cases) {
            ReadNext(s, ui, 1);
            EXPECT_EQ(Fs(1).NrClk.BW, c.readBw)
                << int{c.khz} << " " << int{c.bw} << " ignore " << ignore;
            // The frequency byte comes through unchanged, and the amplitude matches MaxPascalsOf
            // for a peak of 100, which is Zb1Click's MaxPk.
            EXPECT_EQ(Fs(1).NrClk.avF, c.khz);
            EXPECT_EQ(Fs(1).NrClk.MaxPascals, MaxPascalsOf(100, c.khz));
        }
    }
}

TEST_F(ReaderTest, DeletedAndUnwrittenClassesAreSkippedAndInvalidOnesReportedOnce) {
    auto raw = [](uint32_t tick, uint8_t cls) {
        std::vector<uint8_t> r(10);
        EncodeZB1Click(Zb1ClickAt(tick), r.data());
        r[9] = cls;
        return r;
    };
    TFixtureFile f(ftZB1);
    // Classes 251, 252 and 253 are skipped without a report, and 180 is reported. The record of
    // class 200 after it is still delivered as type 0, with no second report.
    f.Minute().Click(Zb1ClickAt(1000)).Raw(raw(2000, 251)).Raw(raw(2100, 252)).Raw(raw(2200, 253));
    f.Raw(raw(3000, 180)).Raw(raw(4000, 200)).Click(Zb1ClickAt(4500));
    // The second minute holds only skipped classes, so ReadAll ends right after that minute's
    // record.
    f.Minute().Raw(raw(1, 253)).Raw(raw(2, 252));
    Open(Write(f.End(), "a.ZB1"));
    SeekSlot(s, ui, 1, kFirst, 0);
    EXPECT_EQ(ReadAll(), (Records{{254, kFirst, 0},
                                  {0, kFirst, 1000},
                                  {0, kFirst, 3000}, // read as class 0
                                  {0, kFirst, 4000},
                                  {0, kFirst, 4500},
                                  {254, kFirst + 1, 0}}));
    // The memo line also gives the minute's date and time; the timed notice leaves them out and is
    // shown for 5000 ms.
    EXPECT_EQ(s.DataMemo().Lines(),
              (std::vector<std::string>{
                  "Serious error (Record class: 180) in file a.ZB1 at 27/1/2014 16:00"}));
    ASSERT_EQ(ui.Timed.size(), 1u);
    EXPECT_EQ(ui.Timed[0].Ms, 5000);
    EXPECT_EQ(ui.Timed[0].Text, "Serious error (Record class: 180) in file a.ZB1");
    EXPECT_TRUE(Fs(1).RecordClassErrorFound);

    // Reading the file again reports nothing new; a new opening reports once more.
    SeekSlot(s, ui, 1, kFirst, 0);
    ReadAll();
    EXPECT_EQ(s.DataMemo().Lines().size(), 1u);
    Open(dir.File("a.ZB1"));
    SeekSlot(s, ui, 1, kFirst, 0);
    ReadAll();
    EXPECT_EQ(s.DataMemo().Lines().size(), 2u);
}

TEST_F(ReaderTest, ZB3RecordsOfTheCurrentVersion) {
    TFixtureFile f(ftZB3);
    TMinuteRec m;
    m.NofBands = 3;
    m.DegC = 40;
    m.AngleN = 20;
    m.Noise = 7;
    m.LastClkTimeInMin = 9;
    m.NClxInMin = 65'535;
    m.BandkHz = {130, 60, 0, 0, 0};
    m.BandSonarRisk = {1, 2, 3, 4, 5};
    m.LandmarkScore = 6;
    m.SedNoiseKHz = 0;
    m.SightedSp = {0, 0, 1, 0, 0, 0};
    TZB3Click c;
    c.Time = 100;
    c.Ncyc = 10;
    c.BW = 3;
    c.avF = 130;
    c.EndFreq = 120;
    c.MaxPk = 90;
    c.Envelope = 0x35;
    c.NinClstr = 7;
    c.cSlope = 8;
    c.UPsteps = 9;
    c.cFusedClks = 2;
    c.cDur = 20;
    c.MxCycDvSPL = 11;
    c.Fmin = 120;
    c.Fmax = 140;
    c.tFclRange = 12;
    c.NB = true;
    c.cPkSum = 30;
    c.PreICI16 = 25;
    c.Pmin = 13;
    c.cPmax = 150;
    c.NinTrain = 28;
    c.tallModeF = 131;
    c.avPRF = 700;
    c.EncScore = 14;
    c.spQscore = 15;
    c.tavSPL = 60;
    c.WUTrisk = 3;
    c.Marked = true;
    c.BandN = 2;
    c.PrecedingGap = true;
    c.Qn = 3;
    c.RateGood = true;
    c.SpGood = true;
    c.SpClass = spNBHF;
    c.TrnSpN = 4;
    c.EncSpN = 0;
    c.TrainNumber = 9;
    TZB3Click badBand = c;
    badBand.Time = 200;
    badBand.BandN = 7;
    TZB3Click badBand2 = badBand;
    badBand2.Time = 300;
    badBand2.BandN = 6;
    f.Minute(m).Click(c).Click(badBand).Click(badBand2);
    Open(Write(f.End(), "a.ZB3"));
    // The fixture writes the current layout, version 2. The older-version test sets header byte 6
    // to 1 to get version 1.
    ASSERT_EQ(Fs(1).ZB3version, 2);

    SeekSlot(s, ui, 1, kFirst, 0);
    const TFileRec& r = Fs(1);
    EXPECT_EQ(r.NofBands, 3);
    EXPECT_EQ(r.DegC, 40);
    EXPECT_EQ(r.AngleN, 20);
    EXPECT_TRUE(r.MinON);
    EXPECT_EQ(r.Noise, 7);
    EXPECT_EQ(r.LastClkTimeInMin, 9);
    EXPECT_EQ(r.NClxInMin, r.FileMinutecountLimit); // 65,535 stands for the limit
    EXPECT_TRUE(r.MinTruncated);
    EXPECT_EQ(r.BandkHz, (std::array<int, 5>{130, 60, 0, 0, 0}));
    EXPECT_EQ(r.BandSonarRisk, (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(r.MinSonarRisk, 15);
    EXPECT_EQ(r.LandmarkScore, 6);
    EXPECT_TRUE(r.SightingLogged);

    ReadNext(s, ui, 1);
    EXPECT_EQ(Current(), (TDelivered{9, kFirst, 100})); // ZB3 times are click starts already
    const tClk& k = r.NrClk;
    EXPECT_EQ((std::array<int, 8>{k.Ncyc, k.BW, k.avF, k.EndFreq, k.MaxPk, k.Envelope, k.NinClstr,
                                  k.cSlope}),
              (std::array<int, 8>{10, 3, 130, 120, 90, 0x35, 7, 8}));
    EXPECT_EQ((std::array<int, 8>{k.UPsteps, k.cFusedClks, k.cDur, k.MxCycDvSPL, k.Fmin, k.Fmax,
                                  k.tFclRange, k.cPkSum}),
              (std::array<int, 8>{9, 2, 20, 11, 120, 140, 12, 30}));
    // PreICI16 of 25 is delivered as PreICI 400, sixteen times the stored value.
    EXPECT_EQ((std::array<int, 8>{k.PreICI, k.Pmin, k.cPmax, k.NinTrain, k.tallModeF, k.avPRF,
                                  k.EncScore, k.spQscore}),
              (std::array<int, 8>{400, 13, 150, 28, 131, 700, 14, 15}));
    EXPECT_EQ(
        (std::array<int, 7>{k.tavSPL, k.WUTrisk, k.BandN, k.Qn, k.SpClass, k.TrnSpN, k.EncSpN}),
        (std::array<int, 7>{60, 3, 2, 3, spNBHF, 4, 0}));
    EXPECT_TRUE(k.NB && k.Marked && k.RateGood && k.SpGood && r.PrecedingGap);
    // A peak of 90 at 130 kHz gives 5.4 Pa, the same factor by which a peak of 100 gives
    // MaxPascalsOf(100, 130) = 6.
    EXPECT_EQ(k.MaxPascals, 5.4F);

    // Band numbers above 4 read as 0, reported once (with the record-class flag).
    ReadNext(s, ui, 1);
    EXPECT_EQ(Current(), (TDelivered{9, kFirst, 200}));
    EXPECT_EQ(k.BandN, 0);
    ReadNext(s, ui, 1);
    EXPECT_EQ(k.BandN, 0);
    // The memo line separates its parts with tabs, while the timed notice keeps only the tab
    // before the minute.
    EXPECT_EQ(s.DataMemo().Lines(),
              (std::vector<std::string>{"Band N error in file a.ZB3\t at minute \t60000000"}));
    ASSERT_EQ(ui.Timed.size(), 1u);
    EXPECT_EQ(ui.Timed[0].Text, "Band N error in file a.ZB3 at minute \t60000000");
}

TEST_F(ReaderTest, ZB3RecordsOfOlderVersions) {
    TFixtureFile f(ftZB3);
    f.Header().Bytes[6] = 1;
    f.LastMinute(kFirst + 1);
    // Each raw 40-byte record carries its class in byte 39: 254 for the two minute records and 7
    // for the click.
    std::vector<uint8_t> limited(40), counted(40), click(40);
    limited[6] = 255; // the click limit was reached
    limited[39] = 254;
    // The second minute record. Its bytes 6, 7 and 20 give the NClxInMin 12, LastClkTimeInMin 5
    // and LandmarkScore 17 checked at the end.
    counted[6] = 5;
    counted[7] = 0x23; // 3 shifted left by 2
    counted[20] = 17;
    counted[39] = 254;
    const uint8_t bytes[] = {0,
                             0,
                             200,
                             10,
                             2,
                             130,
                             120,
                             80,
                             0x12,
                             3,
                             0x21,
                             0,
                             110,
                             150,
                             9,
                             2,
                             10,
                             5,
                             0x80 | (1 << 2) | 2};
    std::copy(std::begin(bytes), std::end(bytes), click.begin());
    click[39] = 7;
    // The records are raw bytes in the older layout: a minute that hit the click limit, one click,
    // then the second minute.
    f.Raw(limited).Raw(click).Raw(counted);
    Open(Write(f.End(), "a.ZB3"));
    ASSERT_EQ(Fs(1).ZB3version, 1);

    SeekSlot(s, ui, 1, kFirst, 0);
    const TFileRec& r = Fs(1);
    EXPECT_EQ(r.NClxInMin, r.FileMinutecountLimit);
    EXPECT_TRUE(r.MinTruncated);
    EXPECT_EQ(r.LastClkTimeInMin, 0);

    // The train bounds (here NinTrain 0 < 5) do not apply to older files.
    s.Filters.Checked[fbDoubtfulBox] = true;
    s.Filters.Checked[fbDolType] = true;
    ReadNext(s, ui, 1);
    ASSERT_EQ(Current(), (TDelivered{7, kFirst, 200}));
    const tClk& k = r.NrClk;
    EXPECT_EQ((std::array<int, 11>{k.NinClstr, k.cDur, k.Fmin, k.Fmax, k.tFclRange, k.BandN,
                                   k.PreICI, k.Pmin, k.ClstrStatus, k.Qn, k.SpClass}),
              (std::array<int, 11>{8, 4, 110, 150, 9, 2, 160, 5, 0x06, 2, spNN}));
    EXPECT_TRUE(r.PrecedingGap);
    EXPECT_EQ(k.EncSpN, 0);

    ReadNext(s, ui, 1);
    EXPECT_EQ(Current(), (TDelivered{254, kFirst + 1, 0}));
    EXPECT_EQ(r.NClxInMin, 12);
    EXPECT_FALSE(r.MinTruncated);
    EXPECT_EQ(r.LastClkTimeInMin, 5);
    EXPECT_EQ(r.LandmarkScore, 17);
}

TEST_F(ReaderTest, ZB2ClusterValuesAndStatusAsClass) {
    TFixtureFile f(ftZB2);
    TZB2Click c;
    c.Time = 500;
    c.Ncyc = 10;
    c.avF = 130;
    c.MaxPk = 50;
    c.Band0 = {7, 8, 9, 2, 20, 11, 1, 2, 120, 140, 30, 25, 13, 70, 5};
    c.nCycFused = 4;
    c.Own = {3, 4, 5, 6, 24, 12, 0, 0, 121, 141, 31, 10, 14, 90, 6};
    c.Byte32 = 33;
    c.BandN = 3;
    c.Class = 2;
    TZB2Click weak = c;
    weak.Time = 600;
    weak.Band0.cStatus = 1; // status below 2: rejected by the filters
    f.Minute().Click(c).Click(weak);
    Open(Write(f.End(), "a.ZB2"));
    SeekSlot(s, ui, 1, kFirst, 0);
    // The weak click is dropped, so only the click at 500 is delivered; its type 5 is the cluster
    // status checked below.
    EXPECT_EQ(ReadAll(), (Records{{254, kFirst, 0}, {5, kFirst, 500}}));

    SeekSlot(s, ui, 1, kFirst, 0);
    ReadNext(s, ui, 1);
    const TFileRec& r = Fs(1);
    // PreICI values of 25 in band 0 and 10 in the click's own cluster read as 400 and 160, sixteen
    // times the stored value.
    EXPECT_EQ(r.NrClstr, (std::array<int, 28>{
                             7, 8, 9, 2,  20, 11, 0x21, 120, 140, PackByte(30), 400, 13, 70, 3,
                             4, 5, 6, 24, 12, 0,  121,  141, 33,  PackByte(31), 160, 14, 90, 6}));
    EXPECT_EQ(r.NrClk.nCycFused, 4);
    EXPECT_EQ(r.NrClk.ClstrStatus, 5);
    EXPECT_EQ(r.NrClk.BandN, 3);
    EXPECT_EQ(r.NrClk.MaxPk, 90);        // the largest of the click's and both clusters' peaks
    EXPECT_EQ(r.NrClk.MaxPascals, 3.0F); // from the click's own peak
}

TEST_F(ReaderTest, FiltersApplyInsideTheReader) {
    TFixtureFile f(ftZB1);
    for (int m = 0; m < 2; ++m) {
        f.Minute();
        // The clicks alternate between 40 and 130 kHz, 1030 to a minute, so a 100 kHz minimum
        // keeps exactly half of them, 515.
        for (uint32_t i = 0; i < 1030; ++i) f.Click(Zb1ClickAt(1000 + 10 * i, i % 2 ? 130 : 40));
    }
    Open(Write(f.End(), "a.ZB1"));
    auto clicksPerMinute = [&] {
        std::vector<int> counts;
        SeekSlot(s, ui, 1, kFirst, 0);
        for (const TDelivered& d : ReadAll()) {
            if (d.Type == 254)
                counts.push_back(0);
            else
                ++counts.back();
        }
        return counts;
    };
    EXPECT_EQ(clicksPerMinute(), (std::vector<int>{1030, 1030}));
    SetFilterEditText(s, ui, feMinKHzEdit, "100");
    EXPECT_EQ(clicksPerMinute(), (std::vector<int>{515, 515}));
    EXPECT_EQ(Fs(1).NrClk.avF, 130);
    FilterBoxClick(s, ui, fbIgnoreFilters, true);
    EXPECT_EQ(clicksPerMinute(), (std::vector<int>{1030, 1030}));
    FilterBoxClick(s, ui, fbIgnoreFilters, false);
    SetFilterEditText(s, ui, feMinKHzEdit, "0");
    // The count of accepted clicks starts again at each minute record.
    VirtualClickLimitLblClick(s, ui);
    ASSERT_EQ(s.Filters.MinuteClickLimit, 1024);
    // Both minutes yield 1025 clicks against the limit of 1024, so the count cannot be carried
    // across the minute record.
    EXPECT_EQ(clicksPerMinute(), (std::vector<int>{1025, 1025}));
    EXPECT_EQ(s.ClickCounts.ClicksLastMinute, 1025);
}

TEST_F(ReaderTest, ReadingStopsAtTheMinuteRecordPastTheProcessRange) {
    Open(Write(ThreeMinutes(), "a.ZB1"));
    // RangeEndMin is the last minute to read: minute 1 is delivered whole, and reading stops on
    // minute 2's record.
    s.RangeEndMin = kFirst + 1;
    SeekSlot(s, ui, 1, kFirst, 0);
    EXPECT_EQ(ReadAll().back(), (TDelivered{0, kFirst + 1, 5001}));
    EXPECT_EQ(Fs(1).NRtypeN, 254);
    EXPECT_EQ(Fs(1).NrTime.Mn, kFirst + 2);
    EXPECT_EQ(Fs(1).DegC, 41); // the record beyond is not decoded
}

TEST_F(ReaderTest, ClicksOutOfTimeOrderAreCountedForTheDisplay) {
    TFixtureFile f(ftZB1);
    f.Minute().Click(Zb1ClickAt(1000)).Click(Zb1ClickAt(500)).Click(Zb1ClickAt(2000));
    f.Minute().Click(Zb1ClickAt(100));
    Open(Write(f.End(), "a.ZB1"));
    // With the start-up filters and with every filter ignored (the reader's shortest path).
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "filters ignored" : "start-up filters");
        FilterBoxClick(s, ui, fbIgnoreFilters, ignore);
        // The display cursor sits at tick 7000 of the first minute; an out-of-order click moves
        // lastReadTime to that tick.
        s.ScreenCursor = {static_cast<int32_t>(kFirst), 7000};
        s.DisplayTimeErrors = 5;
        SeekSlot(s, ui, 1, kFirst, 0);
        EXPECT_EQ(s.DisplayTimeErrors, -1);
        EXPECT_EQ(Fs(1).lastReadTime, -2);
        ReadNext(s, ui, 1);
        EXPECT_EQ(Fs(1).lastReadTime, 1000);
        // 500 comes after 1000, so the error count rises from -1 to 0 and lastReadTime jumps to
        // the cursor's 7000. Any later click before 7000 then counts as out of order too.
        ReadNext(s, ui, 1); // 500: out of order
        EXPECT_EQ(s.DisplayTimeErrors, 0);
        EXPECT_EQ(Fs(1).lastReadTime, 7000);
        ReadNext(s, ui, 1); // 2000 is before the display's end, so still out of order
        EXPECT_EQ(s.DisplayTimeErrors, 1);
        EXPECT_EQ(s.ClickCounts.ClicksThisMinute, 3);
        ReadNext(s, ui, 1); // a minute record starts afresh
        ReadNext(s, ui, 1);
        // The minute record resets lastReadTime, so the click at 100 is in order and the count
        // stays at 1.
        EXPECT_EQ(Fs(1).lastReadTime, 100);
        EXPECT_EQ(s.DisplayTimeErrors, 1);
    }
}

TEST_F(ReaderTest, TrailingPartialRecordIsIgnoredAndTheLastClickKept) {
    TFixtureFile f(ftZB1);
    f.Minute().Click(Zb1ClickAt(1000)).Minute().Click(Zb1ClickAt(2000)).Click(Zb1ClickAt(3000));
    std::vector<uint8_t> bytes = f.Bytes(); // no end marker
    // Five bytes, half of a 10-byte record, follow the last click, and there is no end marker.
    bytes.insert(bytes.end(), {0, 0, 9, 9, 9});
    Open(WriteRaw(bytes, "a.ZB1"));
    SeekSlot(s, ui, 1, kFirst, 0);
    EXPECT_EQ(ReadAll(), (Records{{254, kFirst, 0},
                                  {0, kFirst, 1000},
                                  {254, kFirst + 1, 0},
                                  {0, kFirst + 1, 2000},
                                  {0, kFirst + 1, 3000}}));
    // The partial record ends play just as an end marker would, leaving type 255.
    EXPECT_EQ(Fs(1).NRtypeN, 255);
}

// Records whose length does not divide the 216,000-byte block straddle the blocks: each is
// read whole, in its own bytes.
TEST_F(ReaderTest, RecordsCutByTheBlockEndAreReadWhole) {
    // Neither 11 nor 13 divides 216,000, so some records cross a block boundary. With 11 bytes, 3
    // × 9001 records make 297,033 bytes, more than one block.
    for (const int recBytes : {11, 13}) {
        THeader h = THeader::NewZB1();
        h.SetZeboNumber(123);
        h.SetU32(256, kFirst);
        h.SetU32(260, kFirst + 2);
        // Header byte 1 sets the record length, which the open reads back as RecBytes.
        h.Bytes[1] = static_cast<uint8_t>(recBytes);
        std::vector<uint8_t> bytes(h.Bytes.begin(), h.Bytes.begin() + 360);
        // Each record is laid out as the 10-byte record's first 9 bytes, zero padding up to
        // recBytes - 1, and then the class byte.
        auto add = [&](const std::vector<uint8_t>& rec10, uint8_t cls) {
            bytes.insert(bytes.end(), rec10.begin(), rec10.begin() + 9);
            bytes.insert(bytes.end(), static_cast<size_t>(recBytes - 10), 0);
            bytes.push_back(cls);
        };
        Records expected;
        for (int m = 0; m < 3; ++m) {
            add(std::vector<uint8_t>(10), 254);
            expected.push_back({254, kFirst + m, 0});
            for (uint32_t i = 1; i <= 9000; ++i) {
                std::vector<uint8_t> rec(10);
                EncodeZB1Click(Zb1ClickAt(i * 1000 + static_cast<uint32_t>(m)), rec.data());
                add(rec, 0);
                expected.push_back({0, kFirst + m, static_cast<int>(i * 1000) + m});
            }
        }
        // Two records' worth of 255 bytes form the end marker.
        bytes.insert(bytes.end(), static_cast<size_t>(2 * recBytes), 255);
        Open(WriteRaw(bytes, "a.ZB1"));
        ASSERT_EQ(Fs(1).RecBytes, recBytes);
        SeekSlot(s, ui, 1, kFirst, 0);
        EXPECT_EQ(ReadAll(), expected) << recBytes;
        // The index found every minute across the blocks as well.
        SeekSlot(s, ui, 1, kFirst + 2, 0);
        EXPECT_EQ(Fs(1).MinStartsWritten, 3);
        // Seeking minute 2 skips the first two minutes, each 9001 records long: a minute record
        // and 9000 clicks.
        EXPECT_EQ(ReadAll(), Records(expected.begin() + 2 * 9001, expected.end())) << recBytes;
    }
}

TEST_F(ReaderTest, SeekErrorStopsTheSlot) {
    Open(Write(ThreeMinutes(), "a.ZB1"));
    // Closing the file under the slot makes the seek's move of the file position fail.
    ASSERT_TRUE(Fs(1).Infile.Close().Ok());
    SeekSlot(s, ui, 1, kFirst, 0);
    EXPECT_FALSE(Fs(1).InPlay);
    EXPECT_EQ(Fs(1).NRtypeN, 255);
    EXPECT_EQ(Fs(1).NrClk.Ncyc, 0);
    ASSERT_EQ(s.ErrorsMemo.Lines().size(), 1u);
    EXPECT_EQ(s.ErrorsMemo.Lines()[0].rfind("MoveFilePos IO error ", 0), 0u);
}

// Where the index does not reach a minute (a short index, or a mapping that failed), the
// reader starts at the last minute it knows and reads forward to the one asked for.
TEST_F(ReaderTest, MinutesBeyondTheIndexAreFoundByReadingForward) {
    Open(Write(ThreeMinutes(), "a.ZB1"));
    SeekSlot(s, ui, 1, kFirst + 1, 0);
    ASSERT_TRUE(Fs(1).Mapped);
    // Only minute 1 is left in the index.
    Fs(1).MinStartsWritten = 1;
    SeekSlot(s, ui, 1, kFirst + 2, 0);
    EXPECT_EQ(ReadAll(),
              (Records{{254, kFirst + 2, 0}, {0, kFirst + 2, 1002}, {0, kFirst + 2, 5002}}));

    // A file without its end marker that is only read: it stays as it is and the index, kept
    // in memory, ends where the records do.
    std::vector<uint8_t> bytes = ThreeMinutes().Bytes();
    // Dropping the last 20 bytes removes only the end marker and leaves every record whole.
    bytes.resize(bytes.size() - 20);
    const std::string path = WriteRaw(bytes, "b.ZB1");
    s.ReadInputsOnly = true;
    Open(path, 2);
    // Seeking minute 2 maps the slot, and the mapping is what finds the missing marker.
    SeekSlot(s, ui, 2, kFirst + 2, 0);
    EXPECT_TRUE(ui.ShownContaining("b.ZB1: file ends without its end marker after"));
    EXPECT_TRUE(ui.ShownContaining("not repaired, as the file is only read"));
    EXPECT_TRUE(Fs(2).Mapped);
    EXPECT_FALSE(s.Mapping);
    EXPECT_EQ(test::ReadBytes(path), bytes);
    EXPECT_EQ(ReadAll(2),
              (Records{{254, kFirst + 2, 0}, {0, kFirst + 2, 1002}, {0, kFirst + 2, 5002}}));
}

// The mark tools change delivered records in slot 2's buffer with the write-back flag set: the
// reader writes back exactly the bytes changed, buffer by buffer.
TEST_F(ReaderTest, WriteBackWritesTheChangedBytesOfSlot2) {
    TFixtureFile f(ftZB3);
    TZB3Click c;
    c.Ncyc = 10;
    c.avF = 130;
    c.NinTrain = 20;
    c.tallModeF = 130;
    c.avPRF = 100;
    c.tavSPL = 50;
    c.Qn = 3;
    c.TrainNumber = 5;
    for (int m = 0; m < 2; ++m) {
        f.Minute();
        // Each minute gets 3000 clicks at ticks 100 to 300,000. The clicks at multiples of 200 are
        // marked, 1500 a minute and 3000 in all.
        for (uint32_t i = 1; i <= 3000; ++i) {
            c.Time = i * 100;
            f.Click(c);
        }
    }
    const std::string path = Write(f.End(), "a.ZB3");
    Open(path, 2);
    SeekSlot(s, ui, 2, kFirst, 0);

    // Someone else's change on disk, in a record the buffer holds unchanged, is kept.
    const int64_t otherRecord = 720 + 40 * 5;
    {
        TBinaryFile other;
        ASSERT_TRUE(other.Open(path, TBinaryFile::TMode::ReadWrite).Ok());
        const uint8_t trnSp = 77;
        ASSERT_TRUE(other.WriteAt(otherRecord + 37, &trnSp, 1).Ok());
    }

    s.WriteBack = true;
    int marked = 0;
    for (;;) {
        ReadNext(s, ui, 2);
        if (!Fs(2).InPlay) break;
        if (Fs(2).NRtypeN == 254 || Fs(2).NrTime.FiveMuSec % 200 != 0) continue;
        // BufPosn points just past the current 40-byte record. Bit 7 of that record's byte 34 is
        // set in the buffer only, and with WriteBack set the reader carries the change to disk.
        Fs(2).FBuf[static_cast<size_t>(Fs(2).BufPosn - 40 + 34)] |= 128;
        ++marked;
    }
    s.WriteBack = false;
    EXPECT_EQ(marked, 3000);

    const std::vector<uint8_t> after = test::ReadBytes(path);
    const std::vector<uint8_t> before = f.Bytes();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        ++changed;
        const size_t rec = (i - 720) / 40;
        // Every changed byte must be either a mark in byte 34 of a record or the other writer's
        // byte. This shows the reader did not write its buffer copy over the record changed on
        // disk.
        const bool markByte = (i - 720) % 40 == 34 && after[i] == (before[i] | 128);
        const bool otherByte = static_cast<int64_t>(i) == otherRecord + 37 && after[i] == 77;
        EXPECT_TRUE(markByte || otherByte) << "byte " << i << " record " << rec;
    }
    // The 3000 marks plus the one byte written by the other file handle.
    EXPECT_EQ(changed, marked + 1);
}

} // namespace
} // namespace zebo
