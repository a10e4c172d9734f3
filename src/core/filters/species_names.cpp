/*
 * Holds the program's tables for one-byte species and annotation codes: the built-in name of each
 * code 0..255, a display colour for each code, and TSpeciesNames, the set of names in use. Both
 * built-in tables are built once, on first use, and kept for the life of the program. Lookups by
 * code return an empty name or white for codes outside 0..255 rather than indexing out of range.
 * TSpeciesNames starts as a copy of the built-in names, and afterwards only its user codes
 * 246..255 can be replaced.
 */
#include "core/filters/species_names.h"

namespace zebo {

namespace {

// Codes with no entry below, such as 3, 6..21, 32..99 and 175..213, stay as empty strings.
std::array<std::string, 256> BuildNames() {
    std::array<std::string, 256> n{};
    n[0] = "Unclassed";
    n[1] = "Other cet";
    n[2] = "Other cet?";
    n[4] = "NBHF";
    n[5] = "NBHF?";
    const char* local[] = {"LocalSp_A", "LocalSp_B", "LocalSp_C", "LocalSp_D", "LocalSp_E"};
    // Codes 22..26 get the five local species placeholders, in order.
    for (int i = 0; i < 5; ++i) n[static_cast<size_t>(22 + i)] = local[i];
    n[27] = "longAvNcyc1";
    n[28] = "??";
    n[29] = "Pinger?";
    n[30] = "Sonar";
    n[31] = "Sonar?";
    const char* species[] = {"Commerson's Dolphin",
                             "Chilean Dolphin",
                             "Heaviside's Dolphin",
                             "Hector's Dolphin",
                             "Common Dolphin - long beaked",
                             "Common Dolphin - short beaked",
                             "Common Dolphin - Arabian",
                             "Pygmy Killer Whale",
                             "Pilot Whale - Short-finned",
                             "Pilot Whale - Long-finned",
                             "Risso's Dolphin",
                             "Fraser's Dolphin",
                             "White-sided Dolphin - Atlantic",
                             "White-beaked Dolphin",
                             "Peale's Dolphin",
                             "Hourglass Dolphin",
                             "White-sided Dolphin - Pacific",
                             "Dusky Dolphin",
                             "Right Whale Dolphin - Northern",
                             "Right Whale Dolphin - Southern",
                             "Irrawaddy Dolphin",
                             "Snubfin Dolphin",
                             "Killer Whale",
                             "Melon-headed Whale",
                             "False Killer Whale",
                             "Costero",
                             "Tucuxi",
                             "Humpback Dolphin - Pacific",
                             "Humpback Dolphin - Indian",
                             "Humpback Dolphin - Atlantic",
                             "Spotted Dolphin - Pantropical",
                             "Clymene Dolphin",
                             "Striped Dolphin",
                             "Spotted Dolphin - Atlantic",
                             "Spinner Dolphin",
                             "Rough-toothed Dolphin",
                             "Bottlenose Dolphin - aduncus",
                             "Bottlenose Dolphin - truncatus",
                             "Beluga",
                             "Narwhal",
                             "Finless Porpoise",
                             "Spectacled Porpoise",
                             "Harbour Porpoise",
                             "Vaquita",
                             "Burmeister's Porpoise",
                             "Dall's Porpoise",
                             "Sperm Whale",
                             "Sperm Whale - Pygmy",
                             "Sperm Whale - Dwarf",
                             "Amazon River Dolphin",
                             "Bolivian River Dolphin",
                             "Baiji",
                             "La Plata Dolphin",
                             "Ganges and Indus River Dolphin",
                             "Arnoux's BW",
                             "Baird's BW",
                             "Bottlenose Whale - Northern",
                             "Bottlenose Whale - Southern",
                             "Indo-Pacific BW",
                             "Sowerby's BW",
                             "Andrews' BW",
                             "Hubbs' BW",
                             "Blainville's BW",
                             "Gervais' BW",
                             "Ginkgo-toothed BW",
                             "Gray's BW",
                             "Hector's BW",
                             "Layard's BW",
                             "True's BW",
                             "Perrin's BW",
                             "Pygmy BW",
                             "Stejneger's BW",
                             "Spade Toothed Whale",
                             "Tasman BW",
                             "Cuvier's BW"};
    static_assert(sizeof(species) / sizeof(species[0]) == 75); // codes 100..174
    // Species i becomes code 100 + i. For example, the first entry, Commerson's Dolphin, is code
    // 100, and Harbour Porpoise, at index 42, is code 142.
    for (size_t i = 0; i < 75; ++i) n[100 + i] = species[i];
    const char* words[] = {
        "JetSki",      "BtLarge",     "BtMed",        "BtNoEngine", "BtOther",  "BtSmall",
        "BtTrawling",  "BtWatching",  "Breaching",    "Feeding",    "Logging",  "Milling",
        "behaviour 1", "behaviour 2", "Travel",       "GpSize 1",   "GpSize 2", "GpSize 3-4",
        "GpSize 5-8",  "GpSize 9-16", "GpSize 17-32", "GpSize >32", "Sea0",     "Sea1",
        "Sea2",        "Sea3",        "Sea4",         "Sea5",       "Sea6",     "Seabirds Feeding",
        "Sea Ice",     "Rain"};
    static_assert(sizeof(words) / sizeof(words[0]) == 32); // codes 214..245
    // The 32 words fill codes 214..245, which ends just below the first user code, 246, so no user
    // code is overwritten here.
    for (size_t i = 0; i < 32; ++i) n[214 + i] = words[i];
    // The user codes get "U0:" to "U9:" in order; for example, code 249 = 246 + 3 becomes "U3:".
    // These are the defaults that a file's names replace.
    for (int i = 0; i < 10; ++i)
        n[static_cast<size_t>(kFirstUserSpeciesCode + i)] = "U" + std::to_string(i) + ":";
    return n;
}

std::array<TColour, 256> BuildColours() {
    std::array<TColour, 256> c{};
    // White is the colour of every code not set below.
    c.fill(RGBColour(255, 255, 255));
    // The classifiers' codes take the colours the display gives the matching train classes.
    const TColour nbhf = KHzColour(155);
    const TColour otherCet = KHzColour(48);
    const TColour sonar = RGBColour(128, 0, 0); // maroon
    // Each code shares its colour with its "?" variant: 1 with 2, 4 with 5, and 30 with 31.
    c[1] = otherCet;
    c[2] = otherCet;
    c[4] = nbhf;
    c[5] = nbhf;
    c[30] = sonar;
    c[31] = sonar;
    // Code 142, Harbour Porpoise in the name table, takes the same colour as the NBHF codes.
    c[142] = nbhf;
    return c;
}

} // namespace

const std::array<std::string, 256>& DefaultSpeciesNames() {
    // The function-local static is built on the first call only, and C++ guarantees that this
    // first build happens once even if several threads race to it. Later calls return the same
    // array.
    static const std::array<std::string, 256> names = BuildNames();
    return names;
}

// Returns a copy of the name; codes outside the table give an empty string.
std::string DefaultSpeciesName(int code) {
    if (code < 0 || code > 255) return {};
    return DefaultSpeciesNames()[static_cast<size_t>(code)];
}

const std::array<TColour, 256>& SpeciesColourTable() {
    static const std::array<TColour, 256> colours = BuildColours();
    return colours;
}

TColour SpeciesColour(int code) {
    // Out-of-range codes get white, the same colour as any code the colour table leaves unset.
    if (code < 0 || code > 255) return RGBColour(255, 255, 255);
    return SpeciesColourTable()[static_cast<size_t>(code)];
}

const std::string& TSpeciesNames::operator[](int code) const {
    // The shared empty string lets an out-of-range lookup return a reference without touching
    // names_.
    static const std::string none;
    if (code < 0 || code > 255) return none;
    return names_[static_cast<size_t>(code)];
}

void TSpeciesNames::SetUserName(int code, std::string name) {
    // Codes outside 246..255 are ignored without any signal; for example, SetUserName(30, ...)
    // leaves "Sonar" in place. A name in range is stored exactly as given.
    if (code < kFirstUserSpeciesCode || code > kLastUserSpeciesCode) return;
    names_[static_cast<size_t>(code)] = std::move(name);
}

} // namespace zebo
