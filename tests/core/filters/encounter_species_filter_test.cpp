/*
 * Tests how species codes from encounter classifiers are given the local species slots
 * LocalSp[1..6], how each slot records which file slots use it, and what happens when no slot is
 * free. The fixture starts the filters, opens file slots 1 to 3 and names the encounter classifier
 * of slot 1. Each test then calls RegisterEncounterSpecies(session, ui, file slot, code) and reads
 * the slots back through Sp. Slot 0 holds the unclassed entry, and a slot whose EncSpByte is 0
 * holds no species and leaves its box disabled.
 */
#include "core/filters/filter_controls.h"
#include "core/session/session.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

class EncounterSpeciesTest : public ::testing::Test {
protected:
    // Opens file slots 1 to 3 so that each one can record its use of a species. Only slot 1 gets a
    // classifier name, and that name is the one the hint in the first test quotes.
    void SetUp() override {
        StartUpFilters(s);
        // Fs is indexed here from 1 to 3, so the loop starts at 1; the int counter is cast to
        // size_t for the index.
        for (int n = 1; n <= 3; ++n) s.Fs[static_cast<size_t>(n)].Open = true;
        s.Fs[1].EncounterClassifierName = "ZAZADA";
    }
    // Index 0 reads the unclassed entry, and 1 to 6 read the species slots in the order they were
    // filled.
    const tLocalSpRec& Sp(int k) const { return s.Filters.LocalSp[static_cast<size_t>(k)]; }

    Session s;
    test::TRecordingUi ui;
};

TEST_F(EncounterSpeciesTest, SpeciesFillTheSixBoxesWithTheirNamesAndColours) {
    RegisterEncounterSpecies(s, ui, 1, 4);
    RegisterEncounterSpecies(s, ui, 1, 0); // no species: nothing happens
    RegisterEncounterSpecies(s, ui, 1, 142);
    RegisterEncounterSpecies(s, ui, 2, 4); // known already: only its use by file 2 is noted
    // Code 4 went into the first free slot, slot 1. Its name and colour come from the built-in
    // species table, the same table the species name tests check.
    EXPECT_EQ(Sp(1).EncSpByte, 4);
    EXPECT_EQ(Sp(1).LocalSpStr, "NBHF");
    EXPECT_EQ(Sp(1).Colour, SpeciesColour(4));
    EXPECT_TRUE(Sp(1).SpUsedByFile1);
    EXPECT_TRUE(Sp(1).SpUsedByFile2);
    EXPECT_EQ(Sp(2).EncSpByte, 142);
    // The hint names the species of code 142 and the classifier of each file that uses it; only
    // file 1 has used it here.
    EXPECT_EQ(s.Filters.SpBoxHint[2],
              "Harbour Porpoise as identified by an encounter classifier, which, for File1 was "
              "ZAZADA");
    // Code 0 registered nothing, so slot 3 stays empty, and its box stays disabled while slot 2's
    // box is enabled.
    EXPECT_EQ(Sp(3).EncSpByte, 0);
    EXPECT_TRUE(FilterBoxEnabled(s.Filters, fbSp2Box));
    EXPECT_FALSE(FilterBoxEnabled(s.Filters, fbSp3Box));
    EXPECT_EQ(Sp(0).LocalSpStr, "unclassed");
    EXPECT_EQ(Sp(0).Colour, TColour{0x969696});
    // Two requests for the four calls above, matching the two species actually added.
    EXPECT_EQ(s.Filters.AxisLabelRequests, 2);
}

TEST_F(EncounterSpeciesTest, SeventhSpeciesIsReportedAndLeftOut) {
    // The six distinct codes are spread over file slots 1, 2 and 3 in turn and fill every slot, so
    // the seventh code finds no room while all three files are open.
    const int codes[] = {1, 2, 4, 5, 30, 31};
    for (int k = 0; k < 6; ++k) RegisterEncounterSpecies(s, ui, 1 + k % 3, codes[k]);
    RegisterEncounterSpecies(s, ui, 1, 142);
    EXPECT_TRUE(ui.WasShown("This version of ZEBO.exe cannot handle more than 6 species from "
                            "encounter classifiers"));
    // Besides the message shown, the failure is written to the data memo as its only line.
    EXPECT_EQ(s.DataMemo().Lines(),
              std::vector<std::string>{"Failed to add new encounter-defined species: this "
                                       "version of ZEBO.exe cannot handle more than 6 species "
                                       "from encounter classifiers"});
    // The six slots keep their codes, in the order the codes were registered.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(Sp(k).EncSpByte, codes[k - 1]) << k;
}

TEST_F(EncounterSpeciesTest, SpeciesOfClosedFilesMakeRoom) {
    const int codes[] = {1, 2, 4, 5, 30, 31};
    // Codes 1, 2, 4 and 5 go to file 1, and codes 30 and 31 go to file 2.
    for (int k = 0; k < 6; ++k) RegisterEncounterSpecies(s, ui, k < 4 ? 1 : 2, codes[k]);
    s.Fs[1].Open = false; // file 1 closed: its four species are no longer used
    // A species used only by closed files counts as free. Code 142 takes slot 1, the first such
    // slot, and slots 2 to 4 are emptied, while file 2's species stay in slots 5 and 6.
    RegisterEncounterSpecies(s, ui, 3, 142);
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_EQ(Sp(1).EncSpByte, 142);
    EXPECT_TRUE(Sp(1).SpUsedByFile3);
    EXPECT_FALSE(Sp(1).SpUsedByFile1);
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(Sp(k).EncSpByte, 0) << k;
    EXPECT_EQ(Sp(5).EncSpByte, 30);
    EXPECT_EQ(Sp(6).EncSpByte, 31);
}

TEST_F(EncounterSpeciesTest, ClosingASlotEndsItsUseOfEverySpecies) {
    RegisterEncounterSpecies(s, ui, 1, 4);
    RegisterEncounterSpecies(s, ui, 2, 4);
    // Releasing file slot 1 clears only that file's use flag. The species keeps its slot because
    // file 2 still uses it.
    ReleaseEncounterSpecies(s, 1);
    EXPECT_FALSE(Sp(1).SpUsedByFile1);
    EXPECT_TRUE(Sp(1).SpUsedByFile2);
    EXPECT_EQ(Sp(1).EncSpByte, 4);
}

} // namespace
} // namespace zebo
