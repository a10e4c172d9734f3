/*
 * Checks the byte layouts of the logger records: 10-byte ZB1 clicks and minutes, and 40-byte ZB2
 * and ZB3 clicks and minutes. Each is encoded and decoded, and the older format versions are
 * decoded from hand-set bytes. A decoder told another file type or version reads the same bytes by
 * that layout. The last test builds a small ZB1 file and checks where its header, records and end
 * marker fall.
 */
#include "core/datafiles/records.h"
#include "support/fixture_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zebo {
namespace {

TEST(ZB1Click, BytesInTheirPlaces) {
    // Fields in record order: the 24-bit time, stored big-endian in bytes 0 to 2, then seven
    // one-byte fields.
    const TZB1Click c{0x0ABCDE, 10, 3, 130, 125, 254, 0x21, 1};
    uint8_t r[10];
    EncodeZB1Click(c, r);
    EXPECT_EQ(std::vector<uint8_t>(r, r + 10),
              (std::vector<uint8_t>{0x0A, 0xBC, 0xDE, 10, 3, 130, 125, 254, 0x21, 1}));
    const TZB1Click back = DecodeZB1Click(r);
    EXPECT_EQ(back.Time, 0x0ABCDEu);
    EXPECT_EQ(back.MaxPk, 254);
    EXPECT_EQ(back.Class, 1);
}

TEST(MinuteRecord, ZB1CarriesTemperatureAndAngleOnly) {
    TMinuteRec m;
    m.DegC = 17;
    m.AngleN = 90;
    m.Noise = 5; // not part of a ZB1 minute
    uint8_t r[10];
    EncodeMinuteRec(m, ftZB1, r);
    // Only byte 3 (temperature), byte 4 (angle) and the 254 marker in byte 9 are set.
    EXPECT_EQ(std::vector<uint8_t>(r, r + 10),
              (std::vector<uint8_t>{0, 0, 0, 17, 90, 0, 0, 0, 0, 254}));
}

TEST(MinuteRecord, ZB3VersionTwoRoundTrip) {
    TMinuteRec m;
    m.NofBands = 3;
    m.DegC = 12;
    m.AngleN = 100;
    m.Noise = 4;
    m.LastClkTimeInMin = 90;
    m.NClxInMin = 65'535;
    m.CetHiClx = 20;
    m.CetAllClx = 60; // packed counts below 64 read back exactly
    m.BandkHz = {130, 60, 0, 0, 0};
    m.BandSonarRisk = {200, 3, 15, 1, 7};
    m.LandmarkScore = 9;
    m.SedNoiseKHz = 40;
    m.SightedSp = {0, 0, 3, 0, 0, 250};
    uint8_t r[40];
    EncodeMinuteRec(m, ftZB3, r);
    EXPECT_EQ(r[39], 254);
    // 65,535 clicks fill bytes 7 and 8 as 0xFF 0xFF.
    EXPECT_EQ(r[7], 0xFF);
    EXPECT_EQ(r[8], 0xFF);
    EXPECT_EQ(r[18], 0xF3); // bands 2 and 3: low and high 4 bits
    // 0x71 holds index 3's risk 1 in the low half and index 4's risk 7 in the high half. With 0xF3
    // above, each of these risks has to fit in 4 bits, and index 0's 200 is not in these bytes.
    EXPECT_EQ(r[19], 0x71);
    // The last argument is the format version; 2 is the layout this encoder writes.
    const TMinuteRec back = DecodeMinuteRec(r, ftZB3, 2);
    EXPECT_EQ(back.NofBands, 3);
    EXPECT_EQ(back.NClxInMin, 65'535);
    EXPECT_EQ(back.CetHiClx, 20);
    EXPECT_EQ(back.CetAllClx, 60);
    EXPECT_EQ(back.BandkHz, m.BandkHz);
    EXPECT_EQ(back.BandSonarRisk, m.BandSonarRisk);
    EXPECT_EQ(back.SightedSp, m.SightedSp);
    EXPECT_EQ(back.SedNoiseKHz, 40);
    // A ZB2 reader takes temperature and angle only.
    const TMinuteRec zb2 = DecodeMinuteRec(r, ftZB2, 2);
    EXPECT_EQ(zb2.DegC, 12);
    EXPECT_EQ(zb2.NofBands, 0);
}

TEST(MinuteRecord, OlderZB3VersionsCodeTheClickCountDifferently) {
    uint8_t r[40] = {};
    r[39] = 254;
    r[6] = 40;
    r[7] = 0x35; // 5 << 3
    r[20] = 6;
    TMinuteRec m = DecodeMinuteRec(r, ftZB3, 1);
    EXPECT_EQ(m.LastClkTimeInMin, 40);
    // Byte 6 is set to 40, and the count also comes out as 40, matching 5 << 3 from byte 7.
    EXPECT_EQ(m.NClxInMin, 40);
    EXPECT_FALSE(m.LimitReached);
    EXPECT_EQ(m.LandmarkScore, 6);
    r[7] = 255;
    // In version 0, a byte 7 of 255 marks the limit as reached.
    EXPECT_TRUE(DecodeMinuteRec(r, ftZB3, 0).LimitReached);
    r[6] = 255; // limit reached: byte 7 is not read
    r[7] = 0x11;
    m = DecodeMinuteRec(r, ftZB3, 0);
    EXPECT_TRUE(m.LimitReached);
    EXPECT_EQ(m.LastClkTimeInMin, 0);
}

TEST(ZB3Click, VersionTwoFieldsAndBitsRoundTrip) {
    TZB3Click c;
    c.Time = 11'999'999;
    c.Ncyc = 12;
    c.avF = 131;
    c.NinClstr = 7;
    c.UPsteps = 21;
    c.cFusedClks = 5;
    c.cDur = 48;
    c.tFclRange = 100;
    c.NB = true;
    c.PreICI16 = 300;
    c.NinTrain = 44;
    c.avPRF = 1234;
    c.TrainId = {1, 2, 3, 4};
    c.WUTrisk = 99;
    c.Marked = true;
    c.BandN = 2;
    c.PrecedingGap = true;
    c.Qn = 2;
    c.RateGood = true;
    c.SpGood = false;
    c.SpClass = 3;
    c.TrnSpN = 9;
    c.EncSpN = 247;
    c.TrainNumber = 77;
    uint8_t r[40];
    EncodeZB3Click(c, r);
    // UPsteps takes the low five bits and cFusedClks the three bits above them.
    EXPECT_EQ(r[12], 21 | (5 << 5));
    // Flags ride in bit 7 of a byte whose low bits hold a value: NB with tFclRange, Marked with
    // WUTrisk, PrecedingGap with BandN.
    EXPECT_EQ(r[18], 100 | 128);
    EXPECT_EQ(r[34], 99 | 128);
    EXPECT_EQ(r[35], 2 | 128);
    // Qn 2 sits in the low bits, RateGood adds 4 and SpClass 3 starts at bit 4; SpGood is false
    // and adds nothing.
    EXPECT_EQ(r[36], 2 | 4 | (3 << 4));
    EXPECT_EQ(r[25], 1234 >> 8);
    EXPECT_EQ(r[39], 77);
    const TZB3Click b = DecodeZB3Click(r, 2);
    EXPECT_EQ(b.Time, 11'999'999u);
    EXPECT_EQ(b.cDur, 48);
    EXPECT_EQ(b.NinTrain, 44);
    EXPECT_EQ(b.UPsteps, 21);
    EXPECT_EQ(b.cFusedClks, 5);
    EXPECT_TRUE(b.NB);
    EXPECT_TRUE(b.Marked);
    EXPECT_TRUE(b.PrecedingGap);
    EXPECT_EQ(b.Qn, 2);
    EXPECT_TRUE(b.RateGood);
    EXPECT_FALSE(b.SpGood);
    EXPECT_EQ(b.SpClass, 3);
    EXPECT_EQ(b.EncSpN, 247);
    EXPECT_EQ(b.TrainId, c.TrainId);
    EXPECT_EQ(b.avPRF, 1234);
}

TEST(ZB3Click, OlderVersionsUseTheirOwnLayout) {
    uint8_t r[40] = {};
    r[5] = 130;
    r[9] = 3;     // 2^3 clicks in the cluster
    r[10] = 0x25; // 5 << 2
    r[12] = 120;
    r[13] = 140;
    r[15] = 1;
    r[16] = 48; // packed 32
    r[18] = 0x80 | (4 << 2) | 1;
    r[39] = 9;
    // In version 1, NinClstr is 2 raised to byte 9 and cDur 20 comes from byte 10. Fmin and Fmax
    // are bytes 12 and 13, and byte 18 packs PrecedingGap in bit 7, SpClass 4 shifted by 2 and Qn
    // 1 in the low bits.
    const TZB3Click c = DecodeZB3Click(r, 1);
    EXPECT_EQ(c.NinClstr, 8);
    EXPECT_EQ(c.cDur, 20);
    EXPECT_EQ(c.Fmin, 120);
    EXPECT_EQ(c.Fmax, 140);
    EXPECT_EQ(c.BandN, 1);
    EXPECT_EQ(c.PreICI16, 32);
    EXPECT_TRUE(c.PrecedingGap);
    EXPECT_EQ(c.Qn, 1);
    EXPECT_EQ(c.SpClass, 4);
    // EncSpN reads 0 in this version, while TrainNumber is still byte 39.
    EXPECT_EQ(c.EncSpN, 0);
    EXPECT_EQ(c.TrainNumber, 9);
}

TEST(ZB2Click, FeatureBlocksOfBandZeroAndTheOwnBand) {
    TZB2Click c;
    c.Time = 5000;
    c.BandKHz = 130;
    c.Band0.NinClstr = 12;
    c.Band0.UPsteps = 3;
    c.Band0.cFusedClks = 2;
    c.Band0.ClDur = 50;
    c.Band0.cF105m = 4;
    c.Band0.cF120p = 9;
    c.Band0.cStatus = 3;
    c.nCycFused = 6;
    c.Own.NinClstr = 5;
    c.Own.PreICI16 = 31;
    c.Own.cPmax = 200;
    c.Own.cStatus = 2;
    c.BandN = 1;
    c.Class = 2;
    uint8_t r[40];
    // The band-0 block starts at byte 10 and the own-band block at 24, with the same offsets in
    // each. PreICI16 is at +10, cPmax at +12 and status at +13, which puts them at bytes 34, 36
    // and 37 for the own band.
    EncodeZB2Click(c, r);
    EXPECT_EQ(r[10], 12);
    EXPECT_EQ(r[12], 3 | (2 << 5));
    EXPECT_EQ(r[15], 4 | (9 << 4));
    EXPECT_EQ(r[18], 6);
    EXPECT_EQ(r[23], 3); // band-0 status: the class a ZB2 reader filters on
    EXPECT_EQ(r[24], 5);
    EXPECT_EQ(r[34], 31);
    EXPECT_EQ(r[36], 200);
    EXPECT_EQ(r[37], 2);
    EXPECT_EQ(r[38], 1);
    EXPECT_EQ(r[39], 2);
    const TZB2Click b = DecodeZB2Click(r, 2);
    EXPECT_EQ(b.Band0.ClDur, 50);
    EXPECT_EQ(b.Band0.cF120p, 9);
    EXPECT_EQ(b.Own.PreICI16, 31);
    EXPECT_EQ(b.nCycFused, 6);
}

// The band analysis writes ZB2 minute records and the train finder reads them back with this
// decoder: its offsets are pinned here against bytes set by hand, not against the writer.
TEST(ZB2MinuteRecord, EveryFieldFromItsBytes) {
    uint8_t r[40] = {};
    r[0] = 3;    // bands
    r[1] = 77;   // mean amplitude
    r[3] = 18;   // temperature
    r[4] = 91;   // angle
    r[5] = 6;    // noise
    r[6] = 200;  // last click time
    r[7] = 0x12; // click count, big-endian
    r[8] = 0x34;
    r[17] = 9;
    r[18] = 0xA5; // bands 1 and 2
    r[19] = 0x3C; // bands 3 and 4
    r[21] = 44;   // sediment noise
    for (int i = 0; i < 5; ++i) {
        r[12 + i] = static_cast<uint8_t>(100 + i); // band kHz
        r[26 + i] = static_cast<uint8_t>(60 + i);  // gaps
    }
    r[31] = PackByte(1);
    r[35] = PackByte(500);
    r[39] = rcMinute;
    const TZB2MinuteRec m = DecodeZB2MinuteRec(r);
    EXPECT_EQ((std::array<int, 7>{m.NofBands, m.MeanAmplitude, m.DegC, m.AngleN, m.Noise,
                                  m.LastClkTimeInMin, m.NClxInMin}),
              (std::array<int, 7>{3, 77, 18, 91, 6, 200, 0x1234}));
    EXPECT_EQ(m.BandKHz, (std::array<int, 5>{100, 101, 102, 103, 104}));
    // SonarCount index 0 is byte 17 (9). Byte 18's 0xA5 splits into a low 5 and a high 10, and
    // byte 19's 0x3C into a low 12 and a high 3.
    EXPECT_EQ(m.SonarCount, (std::array<int, 5>{9, 5, 10, 12, 3}));
    EXPECT_EQ(m.SedNoiseKHz, 44);
    EXPECT_EQ(m.GapsBand, (std::array<int, 5>{60, 61, 62, 63, 64}));
    EXPECT_EQ(m.Nclstrs[0], 1);
    // Nclstrs[i] is byte 31 + i in packed form. 500 is compared after packing and unpacking
    // because the byte need not hold it exactly.
    EXPECT_EQ(m.Nclstrs[4], UnpackByte(PackByte(500)));
    EXPECT_EQ(m.Nclstrs[1], 0);
}

TEST(Fixture, FileIsHeaderMinutesClicksAndEndMarker) {
    test::TFixtureFile f(ftZB1);
    f.Minute().Click(TZB1Click{100, 10, 3, 130, 125, 60, 0, 0}).Minute().End();
    const std::vector<uint8_t> b = f.Bytes();
    // A 360-byte header, three 10-byte records (minute, click, minute) and a 20-byte end marker.
    ASSERT_EQ(b.size(), 360u + 3 * 10 + 20);
    EXPECT_EQ(b[360 + 9], 254);
    EXPECT_EQ(b[370 + 5], 130);
    EXPECT_EQ(b[380 + 9], 254);
    for (size_t i = 390; i < b.size(); ++i) EXPECT_EQ(b[i], 255);
    THeader h;
    std::copy(b.begin(), b.begin() + 360, h.Bytes.begin());
    // Two minute records in the fixture make the header's last logged minute one after its first.
    EXPECT_EQ(h.LastLoggedMin(), h.FirstLoggedMin() + 1);
    EXPECT_EQ(h.ZeboIDDigits(), "0123");
}

} // namespace
} // namespace zebo
