/*
 * Tests the species name and colour lookups. DefaultSpeciesName maps codes to built-in names, and
 * unlisted or out-of-range codes give an empty name. TSpeciesNames lets only the user codes be
 * renamed, and SpeciesColour gives classifier codes their colours and any other code white.
 */
#include "core/filters/species_names.h"

#include <gtest/gtest.h>

namespace zebo {
namespace {

TEST(SpeciesNames, BuiltInTableNamesEveryListedCode) {
    // The cases sample the ends of each run of names so that a table shifted by one would fail.
    // Codes 246 to 255 are the user codes U0: to U9:.
    const std::pair<int, const char*> cases[] = {
        {0, "Unclassed"},
        {1, "Other cet"},
        {2, "Other cet?"},
        {3, ""},
        {4, "NBHF"},
        {5, "NBHF?"},
        {22, "LocalSp_A"},
        {26, "LocalSp_E"},
        {27, "longAvNcyc1"},
        {28, "??"},
        {29, "Pinger?"},
        {30, "Sonar"},
        {31, "Sonar?"},
        {32, ""},
        {99, ""},
        {100, "Commerson's Dolphin"},
        {142, "Harbour Porpoise"},
        {153, "Ganges and Indus River Dolphin"},
        {174, "Cuvier's BW"},
        {175, ""},
        {213, ""},
        {214, "JetSki"},
        {221, "BtWatching"},
        {228, "Travel"},
        {235, "GpSize >32"},
        {236, "Sea0"},
        {242, "Sea6"},
        {243, "Seabirds Feeding"},
        {245, "Rain"},
        {246, "U0:"},
        {255, "U9:"},
        {-1, ""},
        {256, ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(DefaultSpeciesName(code), name) << code;
}

TEST(SpeciesNames, OnlyUserCodesCanBeRenamed) {
    TSpeciesNames names;
    // Only user codes take a new name. Code 142, a built-in code, keeps its own name, and Reset
    // brings back the default U1: for code 247.
    names.SetUserName(247, "Seal");
    names.SetUserName(142, "Porpoise");
    EXPECT_EQ(names[247], "Seal");
    EXPECT_EQ(names[142], "Harbour Porpoise");
    names.Reset();
    EXPECT_EQ(names[247], "U1:");
    // An index past 255 reads as an empty name rather than failing.
    EXPECT_EQ(names[300], "");
}

TEST(SpeciesNames, ClassifierCodesHaveColoursAndTheRestAreWhite) {
    // Classifier codes take colours from the kHz scale or from a fixed RGB value. Codes outside
    // the list, negative ones included, are white.
    EXPECT_EQ(SpeciesColour(4), KHzColour(155));
    EXPECT_EQ(SpeciesColour(1), KHzColour(48));
    EXPECT_EQ(SpeciesColour(30), RGBColour(128, 0, 0));
    EXPECT_EQ(SpeciesColour(200), RGBColour(255, 255, 255));
    EXPECT_EQ(SpeciesColour(-3), RGBColour(255, 255, 255));
}

} // namespace
} // namespace zebo
