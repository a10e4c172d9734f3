/*
 * Maintains LocalSp, the table that maps up to six encounter-classifier species codes to
 * Sp1Box..Sp6Box, with entry 0 kept for "unclassed". A file registers each code it meets. A known
 * code only gains the slot as a user, a new code takes the first free entry, and when none is free
 * every entry that no open file uses is freed before trying again. Each new entry relabels all six
 * boxes from SpeciesNames and asks the display for new axis labels. ReleaseEncounterSpecies only
 * clears a slot's use flags, so its entries stay until a full table reclaims them.
 */
#include "core/filters/filter_controls.h"

#include "core/filters/filter_state.h"
#include "core/filters/species_names.h"
#include "core/shell/user_interface.h"

namespace zebo {

namespace {

bool UsedByAnOpenFile(const TFilterState& s, const tLocalSpRec& r) {
    // Both the entry's use flag and the slot's Open must hold, so a flag left by a closed file
    // does not keep the entry.
    for (int n = 1; n <= kMaxSlots; ++n)
        if (r.UsedBy(n) && s.Fs[static_cast<size_t>(n)].Open) return true;
    return false;
}

// Returns 0 when all six are taken; 0 can mean "none" because entry 0 is never handed out.
int FirstFreeEntry(const TFilters& f) {
    for (int k = 1; k <= 6; ++k)
        if (f.LocalSp[static_cast<size_t>(k)].EncSpByte == 0) return k;
    return 0;
}

void FreeEntry(TFilters& f, int k) {
    // A default record has EncSpByte 0, which marks the entry free.
    f.LocalSp[static_cast<size_t>(k)] = tLocalSpRec{};
    f.SpBoxHint[static_cast<size_t>(k)].clear();
}

// Names, hints and colours of the six boxes; a free entry's box is disabled (FilterBoxEnabled).
void RelabelSpeciesBoxes(TFilterState& s, int slot) {
    TFilters& f = s.Filters;
    // The hint of every entry names this slot's classifier, including entries that other slots
    // registered.
    const std::string classifier =
        Latin1ToUtf8(s.Fs[static_cast<size_t>(slot)].EncounterClassifierName);
    for (int k = 1; k <= 6; ++k) {
        tLocalSpRec& r = f.LocalSp[static_cast<size_t>(k)];
        // Free entries are reset again so that no old name or hint stays on a disabled box.
        if (r.EncSpByte == 0) {
            FreeEntry(f, k);
            continue;
        }
        r.LocalSpStr = Latin1ToUtf8(s.SpeciesNames[r.EncSpByte]);
        r.Colour = SpeciesColour(r.EncSpByte);
        f.SpBoxHint[static_cast<size_t>(k)] =
            r.LocalSpStr + " as identified by an encounter classifier, which, for File" +
            std::to_string(slot) + " was " + classifier;
    }
    // A request counter; the screen model serves it.
    ++f.AxisLabelRequests;
}

} // namespace

void ResetEncounterSpecies(TFilterState& s) {
    TFilters& f = s.Filters;
    // The loop also wipes entry 0, so its name and colour are set back afterwards.
    for (int k = 0; k <= 6; ++k) FreeEntry(f, k);
    f.LocalSp[0].LocalSpStr = "unclassed";
    f.LocalSp[0].Colour = kUnclassedSpeciesColour;
}

void RegisterEncounterSpecies(TFilterState& s, UserInterface& ui, int slot, int code) {
    // Codes run 1..255, since 0 means unclassed and the byte holds at most 255.
    if (code <= 0 || code > 255 || slot < 1 || slot > kMaxSlots) return;
    TFilters& f = s.Filters;
    for (int k = 1; k <= 6; ++k) {
        tLocalSpRec& r = f.LocalSp[static_cast<size_t>(k)];
        // A code already in the table only records another user; nothing is relabelled.
        if (r.EncSpByte == code) {
            r.SetUsedBy(slot, true);
            return;
        }
    }
    int k = FirstFreeEntry(f);
    if (k == 0) {
        // Every entry unused by open files is freed, not just one: with entries 2 and 5 unused,
        // both are freed and the new code takes entry 2.
        for (int j = 1; j <= 6; ++j)
            if (!UsedByAnOpenFile(s, f.LocalSp[static_cast<size_t>(j)])) FreeEntry(f, j);
        k = FirstFreeEntry(f);
    }
    if (k == 0) { // all six are in use: the species is left out
        ui.ShowTimedMessage(10'000, "This version of ZEBO.exe cannot handle more than 6 species "
                                    "from encounter classifiers");
        s.AddResult("Failed to add new encounter-defined species: this version of ZEBO.exe "
                    "cannot handle more than 6 species from encounter classifiers");
        return;
    }
    tLocalSpRec& r = f.LocalSp[static_cast<size_t>(k)];
    r.EncSpByte = static_cast<uint8_t>(code);
    r.SetUsedBy(slot, true);
    RelabelSpeciesBoxes(s, slot);
}

bool PlaceEncounterSpecies(TFilterState& s, int slot, int k, int code) {
    // Unlike registration, this never recycles entries and never shows a message; it only reports
    // failure.
    if (code <= 0 || code > 255 || k < 1 || k > 6 || slot < 1 || slot > kMaxSlots) return false;
    TFilters& f = s.Filters;
    if (f.LocalSp[static_cast<size_t>(k)].EncSpByte != 0) return false;
    for (int j = 1; j <= 6; ++j)
        if (f.LocalSp[static_cast<size_t>(j)].EncSpByte == code) return false;
    tLocalSpRec& r = f.LocalSp[static_cast<size_t>(k)];
    r.EncSpByte = static_cast<uint8_t>(code);
    r.SetUsedBy(slot, true);
    RelabelSpeciesBoxes(s, slot);
    return true;
}

void ReleaseEncounterSpecies(TFilterState& s, int slot) {
    // Covers entry 0 too; SetUsedBy ignores slots outside 1..3.
    for (tLocalSpRec& r : s.Filters.LocalSp) r.SetUsedBy(slot, false);
}

} // namespace zebo
