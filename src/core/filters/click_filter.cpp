/*
 * Decides whether a decoded click passes the filter set and counts each accepted click for the
 * minute limit. ClickPassesFilters first settles record type 253, IgnoreFilters and the "do not
 * filter File1" case. For ZB3 files it runs the train test: quality, species, rate and species
 * quality, minute exclusions, marked trains and, in version 2, the train ranges. It then tests the
 * click's own values. counts.ClicksThisMinute is both read by the limit check and raised on
 * acceptance, so each click is judged against the count of the clicks accepted before it.
 */
#include "core/filters/click_filter.h"

#include <algorithm>

namespace zebo {

namespace {

// Inclusive at both ends: Within(0, 5, 5) is true.
inline bool Within(int lo, int v, int hi) {
    return lo <= v && v <= hi;
}

bool SpeciesPasses(const TFilters& f, const tClk& c) {
    if (f.EncSpInUse) {
        // In encounter mode an EncSpN of 0 is an unclassed click, which passes on SpUnclassedBox.
        if (c.EncSpN == 0 && f.Box(fbSpUnclassedBox)) return true;
        // Entry k passes the click when its EncSpByte equals the click's EncSpN and its box
        // Sp<k>Box is ticked.
        for (int k = 1; k <= 6; ++k)
            if (c.EncSpN == f.LocalSp[static_cast<size_t>(k)].EncSpByte &&
                f.Box(EncounterSpeciesBox(k)))
                return true;
        return false;
    }
    switch (c.SpClass) {
    case spNBHF:
        return f.Box(fbNBHFchk);
    case spNN:
        return f.Box(fbDolType);
    case spUnClassed:
        return f.Box(fbUnclassedBox);
    case spSonar:
        return f.Box(fbSonarBox);
    default:
        return false; // spSonarRisk, and values no class has
    }
}

// The train attributes of a ZB3 click.
bool TrainPasses(const TFilters& f, const TFileRec& r) {
    const tClk& c = r.NrClk;
    // AllQClass passes every quality; otherwise QualityBox picks the box of class Qn, with Qn 3
    // giving qHiBox and any value outside 1..3 giving VdoubtfulBox.
    bool pass = f.Box(fbAllQClass) || f.Box(QualityBox(c.Qn));
    if (pass) pass = SpeciesPasses(f, c);
    if (pass) {
        if (!c.RateGood && f.Box(fbRateQHiBox)) pass = false;
        if (!c.SpGood && f.Box(fbSpQHiBox)) pass = false;
    }
    // The exclusions below run whatever the result so far and can only clear it; here a click
    // whose WUTrisk has all of its low seven bits zero is excluded.
    if (f.Box(fbExcludeNonWUTS) && (c.WUTrisk & 127) == 0) pass = false;
    if (f.Box(fbExcludeSedMins) && r.SedNoiseKHz > 0) pass = false;
    if (f.Box(fbExcludeSonarMins) &&
        *std::max_element(r.BandSonarRisk.begin(), r.BandSonarRisk.end()) > 0)
        pass = false;
    // When both marked boxes are ticked, ExcludeMarked decides and OnlyMarked is not consulted.
    if (f.Box(fbExcludeMarked)) {
        if (c.Marked) pass = false;
    } else if (f.Box(fbOnlyMarked) && !c.Marked) {
        pass = false;
    }
    // The train ranges apply only to version 2 ZB3 records and only when everything above has
    // passed.
    if (pass && r.ZB3version == 2)
        pass = Within(f.MinTrainKHZ, c.tallModeF, f.MaxTrainKHZ) &&
               Within(f.tMinAvSPL, c.tavSPL, f.tMaxAvSPL) &&
               Within(f.MinNin, c.NinTrain, f.MaxNin) && Within(f.MinPRF, c.avPRF, f.MaxPRF);
    return pass;
}

// The click's own values, in this order, stopping at the first failure.
bool ClickValuesPass(const TFilters& f, const TFileRec& r, const TMinuteClickCounts& counts) {
    const tClk& c = r.NrClk;
    // MaxPascals is truncated to an integer before it is compared with the amplitude range.
    const int a = f.UsePascals ? static_cast<int>(c.MaxPascals) : c.MaxPk;
    // With kNoMinuteClickLimit (INT_MAX) this never fails; otherwise clicks are refused once the
    // count of this minute exceeds the limit.
    if (counts.ClicksThisMinute > f.MinuteClickLimit) return false;
    // Integer division: MaxPk 20 and Ncyc 3 give 10 + 3 = 13, which a WeakFilter of 15 rejects.
    if (c.MaxPk / 2 + c.Ncyc < f.WeakFilter) return false;
    if (!Within(f.MinNcyc, c.Ncyc, f.MaxNcyc)) return false;
    if (!Within(f.MinBW, c.BW, f.MaxBW)) return false;
    if (!Within(f.MinKHz, c.avF, f.MaxKHz)) return false;
    if (!Within(f.MinAmplitude, a, f.MaxAmplitude)) return false;
    // The slope is the low four bits of Envelope, 0..15.
    if (!Within(f.MinSlope, c.Envelope & 15, f.MaxSlope)) return false;
    if (r.FileType == ftZB2 || r.FileType == ftZB3) {
        if (c.BandN < f.MinBandN) return false;
        // An ExactBandN of 5 or more accepts any band; below 5 the click's BandN must match it
        // exactly.
        if (f.ExactBandN < 5 && c.BandN != f.ExactBandN) return false;
    }
    return true;
}

} // namespace

bool ClickPassesFilters(const TFilters& f, int slot, const TFileRec& r,
                        TMinuteClickCounts& counts) {
    const bool ignore = f.Box(fbIgnoreFilters);
    // Records of type 253 fail unless all filters are ignored.
    bool pass = !(r.NRtypeN == 253 && !ignore);
    // With DoNotFilterF1 ticked, slot 1 clicks skip every test but are still counted below.
    if (!ignore && !(f.Box(fbDoNotFilterF1) && slot == 1)) {
        if (r.FileType == ftZB3) {
            pass = TrainPasses(f, r); // a ZB3 file's outcome starts afresh here
        } else if (r.FileType == ftZB2 && r.NRtypeN < 2) {
            // ZB2 records with an NRtypeN below 2 fail before the value tests.
            pass = false;
        }
        if (pass) pass = ClickValuesPass(f, r, counts);
    }
    // Counting happens even while filters are ignored, so the minute limit sees every accepted
    // click.
    if (pass) ++counts.ClicksThisMinute;
    return pass;
}

} // namespace zebo
