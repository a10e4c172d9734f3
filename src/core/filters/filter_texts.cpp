/*
 * Builds the one-line summaries of the current click and train filters, shown in the filter labels
 * and copied to the export labels. RefreshFilterTexts derives each text from the TFilters boxes
 * and edit texts, from the open file slots (whether any ZB3 file is open) and from the encounter
 * classifiers in use. RefreshFilterLabels wraps it: it skips the work while a batch runs or the
 * screen draws, and replaces empty texts with default wording. Each helper reads only the state it
 * is given and returns a string, so the helpers can run in any order.
 */
#include "core/filters/filter_controls.h"

#include "core/filters/filter_state.h"

namespace zebo {

namespace {

// An edit counts as unchanged only when its text equals the initial text exactly, so a text that
// differs only in spacing or number format still counts as a change.
bool AtInitialText(const TFilters& f, TFilterEdit e) {
    return f.Text(e) == FilterEditInitialText(e);
}

// An empty result means "no click filter"; RefreshFilterLabels turns it into "No click filters".
std::string BuildClickFilterText(const TFilters& f) {
    if (f.Box(fbIgnoreFilters)) return {};
    bool allInitial = true;
    // Treats enum values 0 up to kClickFilterEdits - 1 as the click edits; if all of them are at
    // their initial texts, no click filter applies.
    for (int e = 0; e < kClickFilterEdits; ++e)
        allInitial = allInitial && AtInitialText(f, static_cast<TFilterEdit>(e));
    if (allInitial) return {};
    struct TPair {
        TFilterEdit Min, Max;
        const char* Head;
        const char* Tail;
    };
    static constexpr TPair pairs[] = {
        {feMinKHzEdit, feMaxKHzEdit, "  Freq: ", "kHz, "},
        {feMinDurationEdit, feMaxDurationEdit, "  Duration: ", "cyc,"},
        {feMinAmplitudeEdit, feMaxAmplitudeEdit, "  Amplitude: ", ","},
        {feMinSlopeEdit, feMaxSlopeEdit, "  Envelope: ", ","},
        {feMinBWEdit, feMaxBWEdit, "  Bandwidth: ", ""},
    };
    std::string t = "Click filter: ";
    // A pair shows when its minimum is not "0" or its maximum has left its initial text. For
    // example, a minimum kHz of "100" adds "  Freq: 100-", then the maximum's text, then "kHz, ".
    for (const TPair& p : pairs)
        if (f.Text(p.Min) != "0" || !AtInitialText(f, p.Max))
            t += p.Head + f.Text(p.Min) + "-" + f.Text(p.Max) + p.Tail;
    return t;
}

// True when the boxes let no train through. With encounter species in use, that happens when none
// of the encounter species boxes 0..6 is ticked. Otherwise a train must pass both a Q-class box
// and a species box, so an empty set of either selects nothing.
bool NoTrainsSelectedBy(const TFilters& f) {
    if (f.Box(fbIgnoreFilters)) return false;
    if (f.EncSpInUse) {
        for (int k = 0; k <= 6; ++k)
            if (f.Box(EncounterSpeciesBox(k))) return false;
        return true;
    }
    const bool anyQ =
        f.Box(fbqHiBox) || f.Box(fbQLoBox) || f.Box(fbDoubtfulBox) || f.Box(fbVdoubtfulBox);
    const bool anySpecies =
        f.Box(fbNBHFchk) || f.Box(fbDolType) || f.Box(fbUnclassedBox) || f.Box(fbSonarBox);
    return !anyQ || !anySpecies;
}

// Drops the trailing ", " left after the last item of a list; a string shorter than two characters
// becomes empty.
void CutLast2(std::string& t) {
    t.resize(t.size() >= 2 ? t.size() - 2 : 0);
}

// When every species that an open file uses is ticked, the filter removes nothing and the text
// says so. Otherwise it gives the classifiers' names, converted from ISO 8859-1, followed by each
// ticked species.
std::string EncounterSpeciesText(const TFilterState& s) {
    const TFilters& f = s.Filters;
    bool someShownOnlyInPart = false;
    for (int k = 0; k <= 6; ++k) {
        const tLocalSpRec& r = f.LocalSp[static_cast<size_t>(k)];
        const bool inAFile = r.SpUsedByFile1 || r.SpUsedByFile2 || r.SpUsedByFile3;
        if (inAFile && !f.Box(EncounterSpeciesBox(k))) someShownOnlyInPart = true;
    }
    if (!someShownOnlyInPart) return "No species filters";
    std::string t = Latin1ToUtf8(s.EncounterClassifiersInUse) + ":";
    for (int k = 0; k <= 6; ++k)
        if (f.Box(EncounterSpeciesBox(k))) t += " " + f.LocalSp[static_cast<size_t>(k)].LocalSpStr;
    return t;
}

std::string TrainSelectionText(const TFilters& f) {
    std::string t;
    // Ticking all four Q boxes reads the same as ticking the all-Q-classes box.
    if (f.Box(fbAllQClass) ||
        (f.Box(fbqHiBox) && f.Box(fbQLoBox) && f.Box(fbDoubtfulBox) && f.Box(fbVdoubtfulBox))) {
        t = "All Q classes. ";
    } else {
        t = "Q: ";
        if (f.Box(fbqHiBox)) t += "Hi, ";
        if (f.Box(fbQLoBox)) t += "Mod, ";
        if (f.Box(fbDoubtfulBox)) t += "Lo, ";
        if (f.Box(fbVdoubtfulBox)) t += "?, ";
        // For example, with Hi and Lo ticked, "Q: Hi, Lo, " becomes "Q: Hi, Lo" and then "Q: Hi,
        // Lo. ".
        CutLast2(t);
        t += ". ";
    }
    if (f.Box(fbRateQHiBox)) t += "(good ICIs only) ";
    if (f.Box(fbNBHFchk) && f.Box(fbDolType) && f.Box(fbUnclassedBox) && f.Box(fbSonarBox)) {
        const std::string all =
            f.Box(fbSpQHiBox) ? "All species (good sp ID only). " : "All species. ";
        t = t.empty() ? all : t + "  " + all;
    } else {
        t += "Species: ";
        if (f.Box(fbNBHFchk)) t += "NBHF, ";
        if (f.Box(fbDolType)) t += "'Dolphins', ";
        if (f.Box(fbUnclassedBox)) t += "unclassed, ";
        if (f.Box(fbSonarBox)) t += "sonar, ";
        // Starts at 1, so encounter species 0 is never listed here, unlike in
        // EncounterSpeciesText.
        for (int k = 1; k <= 6; ++k)
            if (f.Box(EncounterSpeciesBox(k)))
                t += f.LocalSp[static_cast<size_t>(k)].LocalSpStr + ", ";
        if (f.Box(fbExcludeNonWUTS)) t += "WUTS-risk only, ";
        if (f.Box(fbExcludeSedMins)) t += "-Sed noise mins, ";
        if (f.Box(fbExcludeSonarMins)) t += "-Sonar noise mins, ";
        if (f.Box(fbSpQHiBox)) t += " (good ID). ";
        if (f.Box(fbExcludeMarked)) t += "-marked. ";
        if (f.Box(fbOnlyMarked)) t += " marked. ";
        // Cuts the last two characters, whichever ending they are: ", " from an item or ". " from
        // the ID or marked notes. The closing ".  " is then added.
        CutLast2(t);
        t += ".  ";
    }
    auto range = [&](TFilterEdit lo, TFilterEdit hi) { return f.Text(lo) + "-" + f.Text(hi); };
    // Each range appears only once either of its bounds has left its initial text.
    if (!AtInitialText(f, feMinTrainKHZedit) || !AtInitialText(f, feMaxTrainKHZedit))
        t += "  Train av kHz: " + range(feMinTrainKHZedit, feMaxTrainKHZedit) + ",  ";
    if (!AtInitialText(f, feMinNinEdit) || !AtInitialText(f, feMaxNinEdit))
        t += "  N Clx in train: " + range(feMinNinEdit, feMaxNinEdit) + ",   ";
    if (!AtInitialText(f, feMinPRFedit) || !AtInitialText(f, feMaxPRFedit))
        t += "  Train Clx/s: " + range(feMinPRFedit, feMaxPRFedit);
    return t;
}

} // namespace

void RefreshFilterTexts(TFilterState& s) {
    TFilters& f = s.Filters;
    f.ClickFilterText = BuildClickFilterText(f);
    f.NoTrainsSelected = NoTrainsSelectedBy(f);
    bool anyZB3 = false;
    // Slots are read from 1 to kMaxSlots, so Fs[0] is never consulted.
    for (int n = 1; n <= kMaxSlots; ++n) {
        const TFileRec& r = s.Fs[static_cast<size_t>(n)];
        if (r.Open && r.FileType == ftZB3) anyZB3 = true;
    }
    // Encounter species mode takes precedence even when no ZB3 file is open. Otherwise, ignoring
    // filters or having no ZB3 file open gives a fixed message instead of the selection list.
    if (f.EncSpInUse)
        f.TrainFilterText = EncounterSpeciesText(s);
    else if (f.Box(fbIgnoreFilters) || !anyZB3)
        f.TrainFilterText =
            anyZB3 ? "No train filters" : "No ZB3 file open: train filters do not apply";
    else
        f.TrainFilterText = TrainSelectionText(f);
}

void RefreshFilterLabels(TFilterState& s) {
    TFilters& f = s.Filters;
    // The labels stay stale during batch runs and screen drawing; the next call made outside those
    // rebuilds them.
    if (s.BatchRunning || f.DrawingScreen) return;
    f.BigLblCaption = f.YQuantityName;
    RefreshFilterTexts(s);
    // Empty texts from the builders are replaced only here, after the refresh, so
    // RefreshFilterTexts on its own may leave them empty.
    if (f.ClickFilterText.empty()) f.ClickFilterText = "No click filters";
    if (f.TrainFilterText.empty()) f.TrainFilterText = "No train filters";
    f.ExportClkFilterLbl = f.ClickFilterText;
    f.ExportTrnFilterLbl = f.TrainFilterText;
}

} // namespace zebo
