/*
 * Checks what opening a ZB3 file puts in the slot's TFileRec. Meta[0] holds summary lines, Meta[1]
 * the warnings or a "No warnings" line, Meta[2] further sonar and site figures, and Meta[3] the
 * gain line. The test also checks how encounter species and classifiers are registered in the
 * session's filters. Every test starts from a header whose statistics raise no warning and changes
 * only the fields under test. Opens run against one fixture session, temporary folder and
 * recording UI, after SetUp has run StartUpFilters.
 */
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "core/shell/logger_values.h"
#include "core/slots/file_slots.h"
#include "support/fixture_builder.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zebo {
namespace {

using test::TFixtureFile;
using Lines = std::vector<std::string>;

// All opens in one test share this session, so files opened into different slots can interact, as
// the encounter test relies on.
class SlotZB3Test : public ::testing::Test {
protected:
    void SetUp() override { StartUpFilters(s); }

    // A ZB3 file of version 2 whose statistics raise no warning: 1000 NBHF clicks in Hi and
    // Mod trains, enough Hi trains, a typical modal frequency, no sonars, no dolphins.
    static TFixtureFile Zb3(const std::function<void(THeader&)>& change = {}) {
        TFixtureFile f(ftZB3);
        THeader& h = f.Header();
        h.SetU24(323, 1000); // nNBHFcetAll
        h.Bytes[338] = 10;   // NBhiTrns
        h.SetU24(310, 1000); // Clx120to140KHZinFile
        h.Bytes[343] = 130;  // ModalNBHFkHz
        // The case's change runs after the defaults, so it overrides only the fields it names.
        if (change) change(h);
        // Minutes are added only after the header is final, so the edits are written out.
        f.Minute().Minute().End();
        return f;
    }

    // Writes the file, opens it into the slot and returns that slot's record. Reusing a name or
    // slot overwrites both the file and the record the reference points at.
    const TFileRec& Open(const TFixtureFile& f, const std::string& name = "b.ZB3", int slot = 1) {
        const std::string path = dir.File(name);
        f.Write(path);
        // EXPECT rather than ASSERT, so a failed open still returns the slot record for the later
        // checks.
        EXPECT_TRUE(OpenFileIntoSlot(s, ui, path, slot));
        return s.Fs[static_cast<size_t>(slot)];
    }

    test::TTempDir dir;
    Session s;
    test::TRecordingUi ui;
};

TEST_F(SlotZB3Test, FileWithoutCetaceanClicksHasNoWarnings) {
    // With no NBHF clicks and no modal frequency, none of the statistics can raise a warning.
    const TFileRec& f = Open(Zb3([](THeader& h) {
        h.SetU24(323, 0);
        h.Bytes[343] = 0;
    }));
    EXPECT_EQ(f.Meta[1].Lines(), Lines{"b.ZB3:     No warnings"});
    EXPECT_TRUE(f.Meta[2].Empty());
    EXPECT_EQ(f.Meta[0].Lines()[2], "Train Filter: VESKA classifier");
    // (880 bytes - 720 - 8 per minute) div (10 x 2 minutes)
    EXPECT_EQ(f.Meta[0].Lines()[6], "Av clicks/min logged:        7     ZB1 clicks  0");
    EXPECT_EQ(f.Meta[0].Lines()[7], "NBHF     Hi+Mod clicks:    0");
    EXPECT_EQ(f.Meta[0].Lines()[8], "'Dolphin' Hi+Mod clicks:    0");
}

// Each case changes one header field of the warning-free file, and Meta[1] must then hold exactly
// that one warning.
TEST_F(SlotZB3Test, EachStatisticRaisesItsWarning) {
    struct TCase {
        std::function<void(THeader&)> Change;
        std::string Warning; // the one line of Meta[1]
    };
    const TCase cases[] = {
        {[](THeader&) {}, "b.ZB3:     No warnings"},
        {[](THeader& h) { h.Bytes[5] = 1; },
         "This ZB3 file comes from a longer ZB3 file so some warnings may not apply. Reprocess "
         "the cropped ZB1 file to restore that information."},
        {[](THeader& h) { h.Bytes[338] = 1; }, // 512 Hi-train clicks < 1000
         "The proportion of Hi quality NBHF trains is very low. Validation of NBHF trains "
         "required"},
        {[](THeader& h) { h.SetU24(310, 128 * 1001); },
         "Classification rate of high frequency clicks is low. Validation of NBHF trains required"},
        {[](THeader& h) { h.SetU16(329, 251); },
         "High proportion of NBHF trains resemble WUTS. Validation of NBHF trains required   "
         "(WUTS= 251 Hi+Mod= 1000)"},
        {[](THeader& h) { h.Bytes[336] = 127; }, // 251 sonar minutes, packed
         "The NBHF:Sonars ratio is low. Validation of NBHF trains required"},
        {[](THeader& h) { h.Bytes[343] = 137; },
         "Modal frequency of NBHF trains is atypical (137kHz).  Validation of NBHF trains "
         "required"},
        {[](THeader& h) { h.Bytes[313] = 9; },
         "Proportion of NBHF trains logged during sediment transport noise is very high.  "
         "Validation of NBHF trains required"},
        {[](THeader& h) { h.Bytes[313] = 2; },
         "Proportion of NBHF trains logged during sediment transport noise is excessive.  "
         "Validation of NBHF trains required"},
    };
    // Every case reopens b.ZB3 into slot 1, replacing both the file and the record from the case
    // before.
    for (const TCase& c : cases) {
        const TFileRec& f = Open(Zb3(c.Change));
        EXPECT_EQ(f.Meta[1].Lines(), Lines{c.Warning});
        // None of these single changes may add anything to Meta[2].
        EXPECT_TRUE(f.Meta[2].Empty()) << c.Warning;
    }
}

TEST_F(SlotZB3Test, DolphinWarningsAndFrequentSonars) {
    // Many dolphin clicks against few NBHF clicks raise three dolphin warnings at once. The sonar
    // and site bytes fill Meta[2].
    const TFileRec& f = Open(Zb3([](THeader& h) {
        h.SetU24(323, 100); // NBHF clicks: below dolphins / 8
        h.Bytes[338] = 255; // NBhiTrns at its top: never "very low"
        h.SetU24(310, 0);
        h.SetU24(326, 20000); // dolphin clicks
        h.Bytes[339] = 38;    // NNhiTrns < 20000 div 512 = 39
        h.SetU16(331, 5001);  // dolphin WUTS risk > 20000 div 4
        h.Bytes[336] = 255;   // sonars at the largest count
        h.SetU24(340, 1440);  // one day logged
        h.Bytes[334] = 15;    // 1.5 degrees a day
        h.Bytes[333] = 12;
        h.Bytes[335] = 100; // 100/256 of minutes noisy: 39%
        h.Bytes[337] = 128;
    }));
    EXPECT_EQ(f.Meta[1].Lines(),
              (Lines{"If small dolphins are present the NBHF:'dolphin' ratio is low. Validation of "
                     "NBHF trains required",
                     "The proportion of Hi quality 'dolphin' trains is very low. Validation of "
                     "'dolphin' trains required",
                     "High proportion of  'dolphin' trains resemble WUTS. Validation of 'dolphin' "
                     "trains required   (WUTS= 5001 Hi+Mod= 20000)"}));
    // The two sonar warnings come first, then the daily figures. With the sonar byte at its top
    // value, the per-day figure is printed with ">" as a lower bound.
    EXPECT_EQ(f.Meta[2].Lines(),
              (Lines{"Sonars very frequent. Validation of NBHF trains required",
                     "Sonars very frequent. Validation of 'dolphin' trains required",
                     "Average daily temperature range = 1.5degC",
                     "Average angle of Zebo to vertical = 12deg",
                     "39.00% of minutes have possible sediment transport noise",
                     ">4030.00 minutes per day have possible boat sonars",
                     "50.00% of minutes have more than 2000 clicks logged"}));
}

TEST_F(SlotZB3Test, FewDolphinsAgainstManyNBHFClicks) {
    // 99 dolphin clicks is below 1600 div 16 = 100, which raises the dolphin:NBHF warning. 8 × 13
    // = 104 is more than 99, which raises the dolphin:Sonars warning.
    const TFileRec& f = Open(Zb3([](THeader& h) {
        h.SetU24(323, 1600);
        h.Bytes[338] = 100;
        h.SetU24(326, 99); // below 1600 div 16
        h.Bytes[339] = 1;
        h.Bytes[336] = 13; // 13 sonar minutes: 8 x 13 > 99
        h.SetU24(340, 720);
    }));
    EXPECT_EQ(f.Meta[1].Lines(),
              (Lines{"The  'dolphin':Sonars ratio is low. Validation of 'dolphin' trains required",
                     "The  'dolphin':NBHF cetaceans ratio is low. Validation of 'dolphin' trains "
                     "required"}));
    // 13 sonar minutes over 720 logged minutes scale to 13 × 1440 / 720 = 26 per day.
    EXPECT_EQ(f.Meta[2].Lines().back(), "26.00 minutes per day have possible boat sonars");
}

TEST_F(SlotZB3Test, OlderZB3VersionIsNamedAndHasNoStatistics) {
    // Byte 6 holds the ZB3 version, as the next test shows. A version-1 file has its statistics
    // left unread, so nNBHFcetAll stays 0 although the header holds 1000.
    const TFileRec& f = Open(Zb3([](THeader& h) {
        h.Bytes[6] = 1;
        h.Bytes[293] = 1;
    }));
    EXPECT_EQ(f.ZB3version, 1);
    EXPECT_EQ(f.nNBHFcetAll, 0);
    EXPECT_EQ(f.Meta[1].Lines(),
              Lines{"b.ZB3:     view .ZB3 file generated by VESKA classifier (ZEBO.exe 2.n)"});
    EXPECT_EQ(f.Meta[0].Lines()[2], "Train Filter version 1");
}

TEST_F(SlotZB3Test, VersionAboveTwoIsReadAsTwo) {
    // With errors shown as messages, the out-of-range version is reported through the UI. The
    // version is then taken as 2 and the statistics are still read.
    s.ErrorsAsMessages = true;
    const TFileRec& f = Open(Zb3([](THeader& h) { h.Bytes[6] = 7; }));
    EXPECT_EQ(f.ZB3version, 2);
    EXPECT_TRUE(ui.WasShown("Fs[FN].ZB3version > 2 7"));
    EXPECT_EQ(f.nNBHFcetAll, 1000);
}

TEST_F(SlotZB3Test, EncounterSpeciesAndClassifiersAreRegistered) {
    // Bytes 440 and 441 carry encounter species bytes. File 1 has 4 and 30; file 2 has 142 and 4.
    Open(Zb3([](THeader& h) {
             h.SetEncounterClassifierName("ZAZADA");
             h.Bytes[440] = 4;
             h.Bytes[441] = 30;
             h.SetEncounterSpeciesName(246, "Seal");
         }),
         "a.ZB3", 1);
    const TFileRec& second = Open(Zb3([](THeader& h) {
                                      h.SetEncounterClassifierName("Vov1");
                                      h.Bytes[440] = 142;
                                      h.Bytes[441] = 4;
                                  }),
                                  "b.ZB3", 2);
    // The local species list merges both files. Byte 4 is shared by both and stays in one entry;
    // each other byte gets its own entry; unused entries hold 0.
    EXPECT_TRUE(second.FileHasEncSpecies);
    EXPECT_EQ(second.EncounterClassifierName, "Vov1");
    EXPECT_EQ(second.Meta[0].Lines()[3], "Encounter classifier: Vov1");
    // The classifier names of the open files are joined with "/" in slot order.
    EXPECT_EQ(s.EncounterClassifiersInUse, "ZAZADA/Vov1");
    const auto& sp = s.Filters.LocalSp;
    EXPECT_EQ(sp[1].EncSpByte, 4);
    EXPECT_TRUE(sp[1].SpUsedByFile1);
    EXPECT_TRUE(sp[1].SpUsedByFile2);
    EXPECT_EQ(sp[2].EncSpByte, 30);
    EXPECT_EQ(sp[2].LocalSpStr, "Sonar");
    EXPECT_EQ(sp[3].EncSpByte, 142);
    EXPECT_EQ(sp[3].LocalSpStr, "Harbour Porpoise");
    // The hint names the classifier of the file that uses the species, here File2.
    EXPECT_EQ(s.Filters.SpBoxHint[3],
              "Harbour Porpoise as identified by an encounter classifier, which, for File2 was "
              "Vov1");
    EXPECT_EQ(sp[4].EncSpByte, 0);
    // The second file names no user codes: the first file's name is gone.
    EXPECT_EQ(s.SpeciesNames[246], "U0:");
}

TEST_F(SlotZB3Test, RegisteredGainIsComparedWithTheLoggersSetting) {
    struct TCase {
        int Zebo;
        int Gain;
        bool ReportErrors;
        std::string GainLine;
        std::string Shown;
    };
    // The table lists one "number,gain" pair per line between the START and END lines.
    s.RegisteredGains = ParseRegisteredGains("--START--\n123,7\n1800,7\n--END--\n");
    const TCase cases[] = {
        {123, 8, false, "Gain 8WARNING: registered gain is 7!", ""},
        {123, 7, false, "Gain 7", ""},
        {123, 5, false, "Gain 5", ""},  // low gains are not checked
        {124, 8, false, "Gain 8", ""},  // no registered gain
        {9999, 8, false, "Gain 8", ""}, // beyond the table: no registered gain
        {1800, 8, true, "Gain 8", "Zebo number is higher than highest in ZEBO.exe listing. 1800"},
        {1800, 8, false, "Gain 8WARNING: registered gain is 7!", ""},
    };
    for (const TCase& c : cases) {
        s.ErrorsAsMessages = c.ReportErrors;
        // Clearing the shown messages lets WasShown see only this case's messages.
        ui.Shown.clear();
        TFixtureFile f = Zb3();
        f.ZeboNumber(c.Zebo);
        // Where the gain byte sits depends on the settings layout of the Zebo number: byte 64 for
        // layout 0, byte 77 otherwise.
        f.Header().Bytes[SettingsLayout(c.Zebo) == 0 ? 64 : 77] = static_cast<uint8_t>(c.Gain);
        const TFileRec& r = Open(f);
        const Lines& m3 = r.Meta[3].Lines();
        // The gain line may sit anywhere in Meta[3], so it is searched for rather than indexed.
        EXPECT_NE(std::find(m3.begin(), m3.end(), c.GainLine), m3.end()) << c.Zebo << " " << c.Gain;
        if (!c.Shown.empty()) {
            EXPECT_TRUE(ui.WasShown(c.Shown)) << c.Zebo;
        }
    }
}

} // namespace
} // namespace zebo
