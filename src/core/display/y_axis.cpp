/*
 * Supplies the Y axis texts and colour keys for each TYaxisType: label names, quantity names, axis
 * and band titles and an eight-entry colour key, plus a grid step choice and scale text parsing.
 * The name tables are indexed directly by the enum value, so their entries follow the enum's
 * order. AxisTitle appends BinSuffix to most low-resolution titles, and BandTitle replaces some of
 * its results. ColourKeys starts with blank entries, and its helpers overwrite entries from 1 on,
 * so entry 0 stays blank.
 */
#include "core/display/y_axis.h"

#include "core/display/canvas.h"
#include "core/display/palettes.h"
#include "core/filters/filter_set.h"

#include "core/shell/text_helpers.h"

#include <charconv>
#include <cmath>

namespace zebo {

namespace {

// Read through YLabelName, one name per type in enum order.
constexpr const char* kYLabelNames[kYaxisTypeCount] = {
    "asFreqTrendLbl", "asDurLbl", "asBWlbl",    "asMaxPeakLbl", "asEnvelopeLbl",
    "asICILbl",       "asPRFLbl", "asNoiseLbl", "asQClassLbl",  "asSpClassLbl"};

// BigLbl's Y names at a low and at a high resolution.
struct TYName {
    const char* Low;
    const char* High;
};
// Read by YQuantityName, Low unless the display is at high resolution.
constexpr TYName kYNames[kYaxisTypeCount] = {
    {"kHz                               ", "kHz                 "},
    {"Duration N of cycles         ", "Duration N of cycles"},
    {"Bandwidth                   ", "Bandwidth           "},
    {"SPL                               ", "SPL               "},
    {"Envelope                      ", "Envelope            "},
    {"Inter-click interval      ", "ICI                "},
    {"Clicks/s                     ", "Clicks/s           "},
    {"Noise               ", "Noise: est Nclicks/m; meanPa^2"},
    {"Q classes                    ", "Q class                 "},
    {"Sp class                      ", "Sp class               "},
};

// 1 to 59 minutes give "Nmin", 60 gives "1hr", 186 a quarter tide, 360 to 1440 whole hours by
// integer division (720 gives 12hr, 400 gives 6hr), and 10080 a week. Any other width, such as 90,
// adds nothing.
std::string BinSuffix(int minutesPerColumn) {
    const int m = minutesPerColumn;
    if (m >= 1 && m <= 59) return "  in " + std::to_string(m) + "min bins";
    if (m == 60) return "  in 1hr bins";
    if (m == 186) return "  in 1/4 tide bins";
    if (m >= 360 && m <= 1440) return "  in " + std::to_string(m / 60) + "hr bins";
    if (m == 10080) return "  in 1week bins";
    return {};
}

// Entries 1 to 6 read 25 to 150 kHz in steps of 25, each in that frequency's colour; entries 0 and
// 7 are left as they were.
void KHzKey(std::array<TColourKeyLabel, 8>& k, const char* unit) {
    for (int i = 1; i <= 6; ++i)
        k[static_cast<size_t>(i)] = {std::to_string(25 * i) + unit, KHzColour(25 * i), true};
}

// Entries 1 to 4, best quality first; `mod` words the middle class.
void QualityKey(std::array<TColourKeyLabel, 8>& k, const char* mod) {
    k[1] = {"High Q", clRed, true};
    k[2] = {mod, clYellow, true};
    k[3] = {"Low Q", kQualityColour1, true};
    k[4] = {"Doubtful", clSilver, true};
}

// With an encounter classifier, only the species flagged as used among 1 to 6 replace their blank
// entries, and entry 7 is always "unclassed". Otherwise fixed classes fill 1 to 3, and boat sonar
// takes entry 4 at high resolution.
void SpeciesKey(std::array<TColourKeyLabel, 8>& k, const TColourKeyContext& c) {
    if (c.EncounterSpecies) {
        for (int i = 1; i <= 6; ++i)
            if (c.SpeciesUsed[static_cast<size_t>(i)])
                k[static_cast<size_t>(i)] = {c.SpeciesName[static_cast<size_t>(i)],
                                             c.SpeciesColour[static_cast<size_t>(i)], true};
        k[7] = {"unclassed", kUnclassedSpeciesColour, true};
        return;
    }
    k[1] = {"NBHF", KHzColour(155), true};
    k[2] = {"'Dolphins'", KHzColour(48), true};
    k[3] = {"no class", c.HighResolution ? clGray : clWhite, true};
    if (c.HighResolution) k[4] = {"Boat sonar", clMaroon, true};
}

} // namespace

const char* YLabelName(TYaxisType t) {
    return kYLabelNames[static_cast<size_t>(t)];
}

bool YTypeAppliesTo(TYaxisType t, bool zb3) {
    // Types at or after tyQClass in the enum order apply only to ZB3 files.
    return zb3 || t < tyQClass;
}

int GridStepFor(int v, int current) {
    struct TStep {
        int UpTo;
        int Step;
    };
    // The first row whose UpTo is at least v gives the step: v = 300 takes {500, 50}.
    static constexpr TStep kSteps[] = {
        {10, 1},       {20, 2},         {50, 5},         {256, 10},      {500, 50},
        {1000, 100},   {2000, 200},     {5000, 500},     {10000, 1000},  {20000, 2000},
        {50000, 5000}, {100000, 10000}, {200000, 20000}, {500000, 50000}};
    // Zero, negatives and values above 500,000 keep the current step.
    if (v < 1) return current;
    for (const TStep& s : kSteps)
        if (v <= s.UpTo) return s.Step;
    return current;
}

std::string YQuantityName(TYaxisType t, bool high, bool pascals, bool encounterSpecies) {
    if (t == tyMaxPk && pascals) return high ? "Pa p-p" : "Pa p-p                          ";
    std::string name = high ? kYNames[t].High : kYNames[t].Low;
    if (t == tySpClass)
        name += encounterSpecies ? " - encounter classifier" : " - VESKA classifier";
    return name;
}

std::string AxisTitle(TYaxisType t, bool high, bool pascals, int minutesPerColumn) {
    // At high resolution each type gets a short title with no bin suffix, and the peak, Q class
    // and species bands are all titled by amplitude.
    if (high) {
        switch (t) {
        case tyAvFreq:
            return "kHz";
        case tyNcyc:
            return "Duration (cycles)";
        case tyBW:
            return "Bandwidth";
        case tyEnvelope:
            return "Envelope";
        case tyICIs:
            return "Inter-click interval";
        case tyPRFs:
            return "Clicks/s";
        case tyNoise:
            return "Noise";
        case tyMaxPk:
        case tyQClass:
        case tySpClass:
            return pascals ? "SPL Pa (max p-p)" : "SPL - raw value (0-255)";
        }
    }
    // Click rates and noise are titled without a bin suffix; the other low-resolution titles get
    // one.
    switch (t) {
    case tyPRFs:
        return "Click rates. Counts/min";
    case tyNoise:
        return "Noise Line ~ Clicks/min; Bars ~ Log(Pa^2)";
    default:
        break;
    }
    std::string title;
    switch (t) {
    case tyAvFreq:
        title = "kHz. Counts/min";
        break;
    case tyNcyc:
    case tyEnvelope:
        title = "Click duration. Counts/min";
        break;
    case tyBW:
        title = "Bandwidth. Counts/min";
        break;
    case tyMaxPk:
        title = pascals ? "SPL Pa (max p-p). Counts/min" : "SPL - raw value.  Counts/min";
        break;
    case tyICIs:
        title = "Inter-click intervals. Counts/min";
        break;
    case tyQClass:
        title = "Q class. Counts/min";
        break;
    // tySpClass ends here.
    default:
        title = "Species. Counts/min";
        break;
    }
    return title + BinSuffix(minutesPerColumn);
}

std::string BandTitle(TYaxisType t, bool high, bool pascals, int minutesPerColumn, bool zb1File) {
    const std::string axis = AxisTitle(t, high, pascals, minutesPerColumn);
    // The rotated title has the band's height: the amplitude's short name.
    const std::string amplitude = pascals ? "SPL Pa (max p-p)" : "SPL (0-255)";
    // At high resolution the Q class and species bands name both the class and the amplitude.
    if (high && t == tyQClass) return "Q class, " + amplitude;
    if (high && t == tySpClass) return "Species, " + amplitude;
    // The low-resolution noise band of a file other than ZB1 states instead that noise is not
    // counted.
    if (!high && t == tyNoise && !zb1File) return "Noise: counted for ZB1 files only";
    return axis;
}

std::array<TColourKeyLabel, 8> ColourKeys(const TColourKeyContext& c) {
    std::array<TColourKeyLabel, 8> k{};
    // Each entry starts blank, white and visible, so each case sets only the entries it uses.
    for (TColourKeyLabel& l : k) l = {std::string(), clWhite, true};
    const bool high = c.HighResolution;
    switch (c.Type) {
    case tyAvFreq:
        if (high)
            QualityKey(k, "Mod Q");
        else
            KHzKey(k, "kHz");
        break;
    case tyNcyc:
        if (high) {
            KHzKey(k, "kHz");
        } else {
            // 5, 10, 15 and 20 cycles take KHzColour 23, 38, 53 and 68; 40 and 80 cycles take 128
            // and 160.
            for (int i = 1; i <= 4; ++i)
                k[static_cast<size_t>(i)] = {std::to_string(5 * i) + "cycles",
                                             KHzColour(15 * i + 8), true};
            k[5] = {"40cycles", KHzColour(128), true};
            k[6] = {"80cycles", KHzColour(160), true};
        }
        break;
    case tyBW:
        if (high) {
            k[1] = {"  vertical height: bandwidth", clFuchsia, true};
        } else {
            k[1] = {"Low bandwidth", clWhite, true};
            // A single entry: entries 2 to 7 are hidden.
            for (int i = 2; i <= 7; ++i) k[static_cast<size_t>(i)].Visible = false;
        }
        break;
    case tyMaxPk:
        KHzKey(k, high ? "kHz" : "");
        break;
    case tyEnvelope:
        if (high)
            for (int i = 1; i <= 7; ++i) k[static_cast<size_t>(i)].Visible = false;
        break;
    case tyICIs:
    case tyPRFs:
        if (high) {
            QualityKey(k, "Mod Q");
        } else {
            static constexpr const char* kIci[6] = {">200ms", "<200ms", "<100ms",
                                                    "<50ms",  "<10ms",  "<2ms"};
            static constexpr const char* kPrf[6] = {"<5/s",  ">5/s",   ">10/s",
                                                    ">20/s", ">100/s", ">500/s"};
            // Group colours 1 to 6. The ICI labels run from long to short intervals, and the PRF
            // labels from low to high rates.
            for (int i = 1; i <= 6; ++i)
                k[static_cast<size_t>(i)] = {(c.Type == tyICIs ? kIci : kPrf)[i - 1],
                                             GroupColour(i), true};
        }
        break;
    case tyNoise:
        KHzKey(k, "kHz");
        break;
    case tyQClass:
        QualityKey(k, high ? "Mod Q" : "ModQ");
        break;
    case tySpClass:
        SpeciesKey(k, c);
        break;
    }
    return k;
}

std::string OneDecimal(double v, char decimalSeparator) {
    return FormatFixed(v, 7, 1, decimalSeparator);
}

bool ParseScaleText(const std::string& text, double& value) {
    std::string t = TrimSpaces(text);
    // Commas become points, so "1,5" and "1.5" both read as 1.5.
    for (char& c : t)
        if (c == ',') c = '.';
    if (t.empty()) return false;
    // Locale-independent: the window may run under a locale with a decimal comma.
    double v = 0;
    // from_chars takes no '+', so one leading '+' is skipped; "+" alone then fails, with nothing
    // left to read.
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    // Trailing text, a range error, infinity or NaN fail and leave `value` unchanged.
    if (ec != std::errc{} || end != t.data() + t.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

} // namespace zebo
