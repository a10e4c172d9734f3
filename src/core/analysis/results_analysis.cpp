// The results analysis: one pass over the range with fixed-size histograms, then the page's
// labels, bars and memo.
#include "core/analysis/results_analysis.h"

#include "core/analysis/clustering.h"
#include "core/display/display_session.h"
#include "core/display/palettes.h"
#include "core/display/screen_model.h"
#include "core/filters/filter_controls.h"
#include "core/shell/logger_values.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zebo {

namespace {

// Out-of-range indexes go to the first or last entry, so a negative value counts in bin 0 and an
// oversized one in bin N - 1.
template <size_t N> void Add(std::array<int64_t, N>& table, int64_t index) {
    table[static_cast<size_t>(std::clamp<int64_t>(index, 0, static_cast<int64_t>(N) - 1))] += 1;
}

// Adds one click to every histogram. Ncyc is capped at 256 and train size at 128. kHz is counted
// only from 20 and capped at 160. The end kHz is stored relative to the dominant kHz plus 64, so
// avF 130 with EndFreq 120 lands in bin 54, and an EndFreq of 160 or more is not counted.
void AddClick(const tClk& c, bool encSpInUse, const std::array<tLocalSpRec, 7>& localSp,
              TAnalysisAccumulators& acc) {
    Add(acc.Rate, c.avPRF);
    Add(acc.Cycles, std::min(c.Ncyc, 256));
    Add(acc.EnvelopeLow, c.Envelope & 15);
    Add(acc.EnvelopeHigh, (c.Envelope >> 4) & 15);
    if (c.avF >= 20) Add(acc.KHz, std::min(c.avF, 160));
    if (c.EndFreq < 160) Add(acc.EndKHz, c.EndFreq - c.avF + 64);
    Add(acc.Amplitude, c.MaxPk);
    Add(acc.Bandwidth, c.BW);
    Add(acc.Quality, c.Qn);
    // The class field holds 3 bits: a value no tSpClass names is not a species total.
    if (c.SpClass >= 0 && c.SpClass < kSpeciesClasses) Add(acc.Species, c.SpClass);
    if (encSpInUse) {
        // EncSpN 0 counts as unclassed. Otherwise the click goes to the first local species, 1..6,
        // whose byte matches it; a value that matches none adds nothing.
        if (c.EncSpN == 0) {
            Add(acc.EncSpecies, 0);
        } else {
            for (int k = 1; k <= 6; ++k)
                if (localSp[static_cast<size_t>(k)].EncSpByte == c.EncSpN) {
                    Add(acc.EncSpecies, k);
                    break;
                }
        }
    }
    Add(acc.TrainSize, std::min(c.NinTrain, 128));
}

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Scales a total to at most 80 pixels of the largest. Any non-zero total gets at least 1 pixel: 30
// of 200 gives 12, and 1 of 1000 rounds to 0 and becomes 1.
int BarWidth(int64_t total, int64_t largest) {
    if (total <= 0 || largest <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(total) * 80.0 /
                                                    static_cast<double>(largest))));
}

// The scans move every slot through the range. Seeking back to the screen cursor lets the display
// carry on where it was.
void RestoreReading(TDisplaySession& s, UserInterface& ui) {
    SeekAllSlots(s, ui, s.ScreenCursor.Mn, s.ScreenCursor.FiveMuSec);
}

} // namespace

// Radio items 0, 1, 2 map to slots 3, 2, 1; out-of-range input is clamped. FileNoItemOfSlot below
// is the inverse.
int SlotOfFileNoItem(int item) {
    return 3 - std::clamp(item, 0, 2);
}
int FileNoItemOfSlot(int slot) {
    return 3 - std::clamp(slot, 1, 3);
}

// Rates up to 20 get two decimals; larger ones are rounded and shown with thousands separators.
std::string RateText(double r) {
    if (r <= 20.0) return Fixed(r, 2);
    return ThousandsText(std::llround(r));
}

// Each rate 0..100 competes on its own, then rates above 100 compete in groups of 20 reported by
// their lower edge. For example, 140 stands for 140..159, and the first group covers only
// 101..119. A strict comparison keeps the earliest winner, and empty tables give 0.
int PrfMode(const TAnalysisAccumulators& acc) {
    int64_t best = 0;
    int mode = 0;
    for (int rate = 0; rate <= 100; ++rate)
        if (acc.Rate[static_cast<size_t>(rate)] > best) {
            best = acc.Rate[static_cast<size_t>(rate)];
            mode = rate;
        }
    // Rates above 100 in bins of 20, as the rate graph draws them.
    for (int bin = 5; bin <= 100; ++bin) {
        int64_t sum = 0;
        for (int rate = std::max(101, bin * 20); rate < bin * 20 + 20 && rate < kRateBins; ++rate)
            sum += acc.Rate[static_cast<size_t>(rate)];
        if (sum > best) {
            best = sum;
            mode = bin * 20;
        }
    }
    return mode;
}

// The stricter of the file's own per-minute limit and the filter's limit.
int PerMinuteLimit(const TDisplaySession& s, int slot) {
    return std::min(s.Fs[static_cast<size_t>(slot)].FileMinutecountLimit,
                    s.Filters.MinuteClickLimit);
}

void ClearAnalysis(TAnalysisPage& page) {
    // GraphRevision also rises when results are filled, so every clear or fill changes it.
    ++page.GraphRevision;
    page.HasResults = false;
    for (TTotalBar& b : page.QualityBars) b.Width = 0;
    for (TTotalBar& b : page.SpeciesBars) b.Width = 0;
    page.ZB1ClickTotalLbl = std::string(15, ' ');
    page.TICvalueLbl = std::string(11, ' ');
    for (std::string* l :
         {&page.ClickTotalLbl, &page.ClxPerMinLbl, &page.ClxPerHourLbl, &page.ClxPerDayLbl,
          &page.AnalysisDPMperDayLbl, &page.FileTimeOnLbl, &page.RunningTimeLbl,
          &page.TruncatedMinsLbl, &page.OneGbLastsLbl, &page.ClickFiltersInForceLbl,
          &page.TrainFiltersInForceLbl, &page.MeanDegCLbl, &page.MeanGLbl, &page.FileAnalysedLbl})
        l->clear();
    page.AnalysisMemo.Clear();
}

// Empties the accumulators, then reads the slot from the range start. Minute records (254) close
// each minute. Click records (below 128) feed the histograms, up to the per-minute limit. The
// two-parameter table counts every click, including those over the limit. Returns false when
// stopped, leaving partial totals.
bool ScanFile(TDisplaySession& s, UserInterface& ui, int slot, bool twoParam, bool twoParamNcyc,
              TAnalysisAccumulators& acc) {
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    acc = TAnalysisAccumulators{};
    if (twoParam) acc.TwoParam.assign(kTwoParamSide * kTwoParamSide, 0);
    s.StopFlag = false;
    const bool zb3 = f.FileType == ftZB3;
    const int limit = PerMinuteLimit(s, slot);
    const int64_t step = std::max<int64_t>(1, RangeMinutes(s) / 120);
    int64_t mark = s.RangeStartMin + step;
    ui.ProgressStart("Analysing data ...", f.LastProcessMin, f.FirstProcessMin);
    // Only when the file was logged at least 2 minutes past its process end does reading stop
    // after a minute record beyond LastProcessMin.
    const bool hasEnd = f.LastLoggedMin - f.LastProcessMin >= 2;
    const int64_t endMinute = f.LastProcessMin;

    SeekAllSlots(s, ui, s.RangeStartMin, 0);
    int64_t minute = s.RangeStartMin;
    int count = 0;
    int minuteRecords = 0;
    bool minuteOpen = true; // the clicks counted since the last minute record
    auto closeMinute = [&] {
        ++acc.MinutesAnalysed;
        // A non-ZB3 minute is truncated when its count came within 1 of the limit; with limit
        // 4096, 4095 clicks already counts. ZB3 files use the minute's MinTruncated flag instead,
        // and count each minute with a click as detection-positive.
        if (!zb3 && limit - count < 2) ++acc.TruncatedMinutes;
        if (zb3 && count >= 1) ++acc.DetectionPositiveMinutes;
        if (zb3 && f.MinTruncated) ++acc.TruncatedMinutes;
        acc.ClicksTotal += count;
    };
    while (f.InPlay) {
        ReadNext(s, ui, slot);
        if (!f.InPlay || f.NRtypeN == 255) break;
        const int type = f.NRtypeN;
        if (type == 254) {
            bool stopAfter = false;
            // Messages and the stop request are checked only on every 16th minute record, to keep
            // the scan fast.
            if (++minuteRecords % 16 == 0) {
                ui.ProcessMessages();
                if (ui.StopRequested()) s.StopFlag = true;
                stopAfter = s.StopFlag;
            }
            if (hasEnd && f.NrTime.Mn > endMinute) stopAfter = true;
            closeMinute();
            // A minute is acoustic if it had a click or its MinON flag is set. Temperature and
            // angle are summed only over these minutes, matching the divisor used in
            // FillAnalysisResults.
            if (count >= 1 || f.MinON) {
                ++acc.AcousticMinutes;
                acc.TemperatureSum += f.DegC;
                acc.AngleSum += AngleToDegrees(f.AngleN);
            }
            ++minute;
            count = 0;
            // Passing the range end closes the last minute by its own record, so the final
            // closeMinute after the loop is skipped.
            if (minute > s.RangeEndMin) {
                minuteOpen = false;
                break;
            }
            if (minute > mark) {
                ui.ProgressStep(minute);
                mark += step;
            }
            if (stopAfter) {
                minuteOpen = false;
                break;
            }
            continue;
        }
        if (type >= 128) continue;
        const tClk& c = f.NrClk;
        if (twoParam) {
            // Cycles by kHz, or amplitude by kHz: the values the table's report heads.
            const int row = twoParamNcyc ? c.Ncyc : c.MaxPk;
            acc.TwoParam[static_cast<size_t>(std::clamp(row, 0, 255) * kTwoParamSide +
                                             std::clamp(c.avF, 0, 255))] += 1;
        }
        // Clicks over the per-minute limit are still counted in the two-parameter table above, but
        // not in the histograms or the click total.
        if (count >= limit) continue;
        ++count;
        AddClick(c, s.Filters.EncSpInUse, s.Filters.LocalSp, acc);
    }
    // A stop discards the two-parameter table and returns false. The caller then skips the results
    // and only restores reading.
    if (s.StopFlag) {
        s.StopFlag = false;
        acc.TwoParam.clear();
        ui.ProgressEnd("process aborted");
        return false;
    }
    // Each minute of the range is closed once: the last one here unless a minute record
    // closed it.
    if (minuteOpen) closeMinute();
    ui.ProgressEnd(" results in graphs");
    return true;
}

void FillAnalysisResults(const TDisplaySession& s, TAnalysisState& a, int slot,
                         const TClusteringResult& tic) {
    TAnalysisPage& p = a.Page;
    const TAnalysisAccumulators& acc = p.Acc;
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    const bool zb3 = f.FileType == ftZB3;
    const int64_t n = acc.MinutesAnalysed;
    // The acoustic minute count is kept at least 1 so the rates below never divide by zero. For
    // example, 3000 clicks over 600 acoustic minutes gives 5.00 per minute, 300 per hour and 7,200
    // per day.
    const int64_t a1 = std::max<int64_t>(1, acc.AcousticMinutes);
    const int64_t total = acc.ClicksTotal;
    const int limit = PerMinuteLimit(s, slot);
    p.HasResults = true;
    p.ResultsZB3 = zb3;

    p.FileTimeOnLbl = "File duration analysed: " + DurationText(n);
    p.RunningTimeLbl = "Acoustic duration: " + DurationText(acc.AcousticMinutes);
    if (n >= 1) p.RunningTimeLbl += " (" + std::to_string(acc.AcousticMinutes * 100 / n) + "%)";
    p.ZB1ClickTotalLbl = (f.FileType == ftZB2 || zb3) && f.ZB3version >= 2 && f.nZB1Clks >= 1
                             ? ThousandsText(f.nZB1Clks) + " clicks in ZB1 file"
                             : std::string(19, ' ');
    // "clicks found" only when the selected range covers the whole logged span of the file.
    const bool whole = f.FirstLoggedMin >= s.RangeStartMin && s.RangeEndMin >= f.LastLoggedMin;
    p.ClickTotalLbl = ThousandsText(total) + (whole ? " clicks found" : " clicks in selected time");
    const double r = static_cast<double>(total) / static_cast<double>(a1);
    p.ClxPerMinLbl = RateText(r) + " clicks per min";
    p.ClxPerHourLbl = RateText(r * 60) + " clicks per hour";
    p.ClxPerDayLbl = RateText(r * 1440) + " clicks per day";
    // Uses integer clicks per acoustic minute, at least 1. For example, 50 per minute gives
    // 100,000,000 / 50 = 2,000,000 minutes.
    p.OneGbLastsLbl =
        f.FileType == ftZB1
            ? "1GB lasts " + DurationText(100'000'000 / std::max<int64_t>(1, total / a1))
            : "";
    const int64_t t = acc.TruncatedMinutes;
    const std::string limitPart = "  (" + std::to_string(t) + " @ " + std::to_string(limit) + ")";
    // The truncated share is a percentage of acoustic minutes, in integer division. Non-ZB3 files
    // with a limit of 99,999 or more show no truncation line.
    if (zb3)
        p.TruncatedMinsLbl = std::to_string(t * 100 / a1) + "% truncated in ZB1" + limitPart;
    else if (limit >= 99'999)
        p.TruncatedMinsLbl.clear();
    else
        p.TruncatedMinsLbl = std::to_string(t * 100 / a1) + "% truncated" + limitPart;
    p.ClickFiltersInForceLbl = s.Filters.ClickFilterText;
    p.TrainFiltersInForceLbl = zb3 ? "Train filters: " + s.Filters.TrainFilterText
                                   : "Train filters: File is a ZB1 file - no trains defined";
    p.AnalysisDPMperDayLbl = zb3 ? "DPM per day " +
                                       Fixed(static_cast<double>(acc.DetectionPositiveMinutes) *
                                                 1440.0 / static_cast<double>(a1),
                                             2) +
                                       " (" + std::to_string(acc.DetectionPositiveMinutes) + ")"
                                 : "";
    // Blank when the summed temperature is below 1 or no minute was acoustic; otherwise an integer
    // division over the acoustic minutes.
    p.MeanDegCLbl = acc.TemperatureSum < 1 || acc.AcousticMinutes == 0
                        ? ""
                        : "Mean temp " + std::to_string(acc.TemperatureSum / (a1 * 5)) + "C";
    p.MeanGLbl = "Mean angle " + std::to_string(acc.AngleSum / a1);
    // The TIC value is shown only for ZB3 files with more than 5 trains.
    if (!zb3)
        p.TICvalueLbl.clear();
    else if (tic.N > 5)
        p.TICvalueLbl = "TIC value: " + Fixed(tic.Value, 1) + "  N= " + std::to_string(tic.N);
    else
        p.TICvalueLbl = "TIC value: too few trains (" + std::to_string(tic.N) + ")";

    if (zb3) {
        // Quality bars, Shape49..52 for quality 3..0.
        static const char* const qCaption[4] = {"?", "Lo", "Mod", "Hi"};
        static const TColour qColour[4] = {clWhite, 0x008246, clYellow, clRed};
        // Bars are indexed by quality 0..3 with captions ?, Lo, Mod, Hi. The memo lists the same
        // counts from Hi down.
        const int64_t qLargest = *std::max_element(acc.Quality.begin(), acc.Quality.end());
        for (int q = 0; q < 4; ++q)
            p.QualityBars[static_cast<size_t>(q)] = {
                qCaption[q], qColour[q], BarWidth(acc.Quality[static_cast<size_t>(q)], qLargest)};
        p.AnalysisMemo.Add("Q Hi\t" + std::to_string(acc.Quality[3]));
        p.AnalysisMemo.Add("Q Mod\t" + std::to_string(acc.Quality[2]));
        p.AnalysisMemo.Add("Q Lo\t" + std::to_string(acc.Quality[1]));
        p.AnalysisMemo.Add("Q ?\t" + std::to_string(acc.Quality[0]));

        p.AnalysisMemo.Add("");
        // Bars 0..5 take local species 1..6, and a species with no encoding byte gets an empty
        // caption. Bar 6 takes the unclassed count in EncSpecies[0].
        if (s.Filters.EncSpInUse) {
            const int64_t largest = *std::max_element(acc.EncSpecies.begin(), acc.EncSpecies.end());
            for (int k = 1; k <= 6; ++k) {
                const tLocalSpRec& sp = s.Filters.LocalSp[static_cast<size_t>(k)];
                const bool used = sp.EncSpByte != 0;
                p.SpeciesBars[static_cast<size_t>(k - 1)] = {
                    used ? sp.LocalSpStr : "", sp.Colour,
                    BarWidth(acc.EncSpecies[static_cast<size_t>(k)], largest)};
                if (used)
                    p.AnalysisMemo.Add(sp.LocalSpStr + "\t" +
                                       std::to_string(acc.EncSpecies[static_cast<size_t>(k)]));
            }
            p.SpeciesBars[6] = {"", kUnclassedSpeciesColour, BarWidth(acc.EncSpecies[0], largest)};
            p.AnalysisMemo.Add("unclassed\t" + std::to_string(acc.EncSpecies[0]));
        } else {
            const int64_t largest = *std::max_element(acc.Species.begin(), acc.Species.end());
            p.SpeciesBars[0] = {"NBHF", KHzColour(155), BarWidth(acc.Species[spNBHF], largest)};
            p.SpeciesBars[1] = {"dolphin", KHzColour(48), BarWidth(acc.Species[spNN], largest)};
            p.SpeciesBars[2] = {"sonar", clMaroon, BarWidth(acc.Species[spSonar], largest)};
            // Only three named classes exist here, so bars 3..5 are reset to empty before bar 6
            // gets the unclassed total.
            for (size_t k = 3; k < 6; ++k) p.SpeciesBars[k] = {};
            p.SpeciesBars[6] = {"", kUnclassedSpeciesColour,
                                BarWidth(acc.Species[spUnClassed], largest)};
            // Each label names the class whose total it gives, as the bars do.
            p.AnalysisMemo.Add("NBHF\t" + std::to_string(acc.Species[spNBHF]));
            p.AnalysisMemo.Add("Dolphin\t" + std::to_string(acc.Species[spNN]));
            p.AnalysisMemo.Add("Unclass\t" + std::to_string(acc.Species[spUnClassed]));
            p.AnalysisMemo.Add("Sonar\t" + std::to_string(acc.Species[spSonar]));
            p.AnalysisMemo.Add("SonarRisk\t" + std::to_string(acc.Species[spSonarRisk]));
            p.AnalysisMemo.Add("total\t" + std::to_string(total));
        }
        p.AnalysisMemo.Add("");
        p.AnalysisMemo.Add("PRF mode\t" + std::to_string(PrfMode(acc)));
    }
    // Written for every file type; the PRF mode above is only for ZB3.
    p.AnalysisMemo.Add("On Mins\t" + std::to_string(acc.AcousticMinutes));
    ++p.GraphRevision;
}

void PutProfileInResults(TDisplaySession& s, const TAnalysisState& a, int slot) {
    const TAnalysisAccumulators& acc = a.Page.Acc;
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    // Each row starts at bin 2 and stops at last or the table's end, whichever comes first.
    auto row = [](const std::string& label, const auto& table, size_t last) {
        std::string line = label;
        for (size_t b = 2; b <= last && b < table.size(); ++b)
            line += "\t" + std::to_string(table[b]);
        return line;
    };
    // Non-ZB3 files get one histogram row per parameter. ZB3 files get a header and a single line
    // of quality and species totals.
    if (f.FileType != ftZB3) {
        s.AddResult(f.ShortName);
        s.AddResult(row("Freq 20-160", acc.KHz, 256));
        s.AddResult(row("Ncyc 0-256", acc.Cycles, 256));
        s.AddResult(row("SPL 0-256", acc.Amplitude, 256));
        s.AddResult(row("PRFcat 0-256", acc.Rate, 256));
        s.AddResult(row("NinTrain 0-400", acc.TrainSize, 128));
        return;
    }
    std::string head = "File\tHi\tMod\tLo\t?";
    std::string line = f.ShortName;
    // Quality goes from Hi (3) down to ? (0), matching the header's column order.
    for (int q = 3; q >= 0; --q) line += "\t" + std::to_string(acc.Quality[static_cast<size_t>(q)]);
    if (s.Filters.EncSpInUse) {
        for (int k = 1; k <= 6; ++k) {
            head += "\t" + s.Filters.LocalSp[static_cast<size_t>(k)].LocalSpStr;
            line += "\t" + std::to_string(acc.EncSpecies[static_cast<size_t>(k)]);
        }
        head += "\tUnclass";
        line += "\t" + std::to_string(acc.EncSpecies[0]);
    } else {
        // Columns in tSpClass order, each headed by the class it counts.
        head += "\tNBHF\t'Dolphins'\tUnclass\tSonar\tSonarRisk";
        for (int64_t v : acc.Species) line += "\t" + std::to_string(v);
    }
    s.AddResult(head);
    s.AddResult(line);
}

void PutTwoParamTableInResults(TDisplaySession& s, const TAnalysisAccumulators& acc,
                               bool ncycByKHz) {
    // Does nothing unless ScanFile built the table for this run; it is cleared on stop and after
    // each report.
    if (acc.TwoParam.size() != static_cast<size_t>(kTwoParamSide * kTwoParamSide)) return;
    auto at = [&](int a, int b) {
        return acc.TwoParam[static_cast<size_t>(a * kTwoParamSide + b)];
    };
    // Ncyc reports have columns Ncyc 0..200 and rows kHz 20..170. Amplitude reports have columns
    // kHz 40..170 and rows amplitude 5..255.
    const int firstCol = ncycByKHz ? 0 : 40, lastCol = ncycByKHz ? 200 : 170;
    const int firstRow = ncycByKHz ? 20 : 5, lastRow = ncycByKHz ? 170 : 255;
    s.AddResult(ncycByKHz ? "\tNcyc cols\tF rows" : "\tF cols\tP rows");
    std::string head;
    for (int c = firstCol; c <= lastCol; ++c) head += "'" + std::to_string(c) + "\t";
    s.AddResult(head);
    s.AddResult("");
    for (int r = firstRow; r <= lastRow; ++r) {
        std::string line = std::to_string(r) + "\t";
        // table[cycles][kHz] with kHz rows, or table[amplitude][kHz] with amplitude rows.
        for (int c = firstCol; c <= lastCol; ++c)
            line += std::to_string(ncycByKHz ? at(c, r) : at(r, c)) + "\t";
        s.AddResult(line);
    }
}

// Returns NoFile for a closed slot. For slot 1, the "do not filter F1" box is cleared first, so
// the filter texts and the scan both use the filters. The video buttons are disabled for the scan,
// and reading is restored on both the stopped and the finished paths.
TAnalysisEnd AnalyseFile(TDisplaySession& s, UserInterface& ui, TAnalysisState& a, int slot) {
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (!f.Open) return TAnalysisEnd::NoFile;
    if (slot == 1 && s.Filters.Box(fbDoNotFilterF1)) FilterBoxClick(s, ui, fbDoNotFilterF1, false);
    RefreshFilterTexts(s);
    TAnalysisPage& p = a.Page;
    p.FileAnalysedLbl = f.ShortName;
    p.VideoButtonsEnabled = false;
    const bool ok = ScanFile(s, ui, slot, p.TwoParamProfile, p.TwoParamNcyc, p.Acc);
    p.VideoButtonsEnabled = true;
    if (!ok) {
        RestoreReading(s, ui);
        return TAnalysisEnd::Stopped;
    }
    TClusteringResult tic;
    // The clustering index is computed only for ZB3 files; other types keep the default result.
    if (f.FileType == ftZB3) tic = ClusteringIndex(s, ui, slot);
    FillAnalysisResults(s, a, slot, tic);
    if (p.PutProfileInResults) PutProfileInResults(s, a, slot);
    if (p.TwoParamProfile) {
        PutTwoParamTableInResults(s, p.Acc, p.TwoParamNcyc);
        // Emptied after reporting, so a later run without the two-parameter profile finds no old
        // table.
        p.Acc.TwoParam.clear();
    }
    RestoreReading(s, ui);
    return TAnalysisEnd::Done;
}

TAnalysisEnd ReCalcBtnClick(TDisplaySession& s, UserInterface& ui, TAnalysisState& a) {
    TAnalysisPage& p = a.Page;
    s.Filters.BigLblCaption = "Analysing data file";
    ClearAnalysis(p);
    s.FileControls.ProgressLbl.clear();
    s.FileControls.DataPosnLbl.clear();
    s.FileControls.ClickCountLbl.clear();
    s.FileControls.ShowAsLbl.clear();
    p.ReCalcBtnEnabled = false;
    // If the chosen slot is closed, the first open slot from 1 upward is used instead, and the
    // radio group is moved to it.
    int slot = SlotOfFileNoItem(p.FileNoRadioGroup);
    if (!s.Fs[static_cast<size_t>(slot)].Open) {
        slot = 0;
        for (int n = 1; n <= kMaxSlots && slot == 0; ++n)
            if (s.Fs[static_cast<size_t>(n)].Open) slot = n;
        // The button is enabled again also when no file is open, so it can be used later.
        p.ReCalcBtnEnabled = true;
        if (slot == 0) return TAnalysisEnd::NoFile;
        p.FileNoRadioGroup = FileNoItemOfSlot(slot);
    }
    const TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    // Steps the species filter one place through Sonar, NBHF, dolphin, unclassed, then back to
    // Sonar, starting from the first ticked box. For example, with Sonar and dolphin ticked, NBHF
    // is ticked, then Sonar and dolphin are cleared. With no box ticked, nothing changes.
    if (p.StepThroSp && f.FileType == ftZB3 && !s.Filters.EncSpInUse) {
        FilterBoxClick(s, ui, fbIgnoreFilters, false);
        static const TFilterBox cycle[4] = {fbSonarBox, fbNBHFchk, fbDolType, fbUnclassedBox};
        for (int k = 0; k < 4; ++k) {
            if (!s.Filters.Box(cycle[k])) continue;
            // The next box is ticked before the others are cleared, so that no species
            // box is ever left unticked on the way.
            const TFilterBox next = cycle[(k + 1) % 4];
            if (!s.Filters.Box(next)) FilterBoxClick(s, ui, next, true);
            for (TFilterBox b : cycle)
                if (b != next && s.Filters.Box(b)) FilterBoxClick(s, ui, b, false);
            break;
        }
    }
    const TAnalysisEnd end = AnalyseFile(s, ui, a, slot);
    p.ReCalcBtnEnabled = true;
    return end;
}

} // namespace zebo
