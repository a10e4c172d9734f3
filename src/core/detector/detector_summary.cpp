/*
 * Builds the Results line for each file and the window's end-of-file texts from the train finder's
 * output. A Results line is SummaryLineStart followed by SummaryLineTail, and its columns follow
 * kTDAResultsHeader. Counts are floored at 0 before printing. Fractional values are printed with
 * two decimals and the user's decimal separator.
 */
#include "core/detector/detector_summary.h"

#include "core/detector/zb3_records.h"

#include "core/shell/file_system.h"

#include <algorithm>
#include <cmath>

namespace zebo {

const char* const kTDAResultsHeader =
    "file\tstart\tend\tdays\tminsON\tnClx\tHi\tMod\tLo\tblank\tNBHF DPM\tDol DPM\tunclass\t"
    "Sonar\tblank2\tAvAngle\tavDayTempRange\tSedNoiseMins%\tSonarMins%\tNoisyMins%\tQuietMins%"
    "\tNB: These data provide a useful quick guide to file characteristics, and contain some "
    "approximations. Use the Export functions for exact values";

namespace {

std::string Two(double v, const TFormatSettings& fs) {
    return FormatFixed(v, 15, 2, fs.DecimalSeparator);
}

// Mod/Hi clicks of the NBHF and NN classes together, floored at 0.
int64_t CetModHi(const TFindTrainsOutput& o) {
    return std::max<int64_t>(0, o.ModHiClicksBySp[kSpNBHF] + o.ModHiClicksBySp[kSpNN]);
}

} // namespace

std::string SummaryLineStart(const std::string& path, bool impose8cyc, int64_t firstMin,
                             int64_t lastMin, int64_t minutesOn, const TFormatSettings& fs) {
    // Under the 8-cycle limit the classified file is moved to its " 8cyc.ZB3" name at the end of
    // the batch: the line names the file that is left.
    std::string line = ChangeFileExt(ExtractFileName(path), impose8cyc ? " 8cyc.ZB3" : ".ZB3");
    line += "\t" + MinuteDateText(firstMin, fs) + "\t" + MinuteDateText(lastMin, fs) + "\t";
    // Both end minutes are counted, so minutes 0 to 1439 give 1440 / 1440 = 1.00 day.
    line += Two(static_cast<double>(lastMin - firstMin + 1) / 1440.0, fs) + "\t";
    line += std::to_string(minutesOn) + "\t";
    return line;
}

std::string SummaryLineTail(const TFindTrainsOutput& o, const TFormatSettings& fs) {
    const TZB3Statistics& st = o.Statistics;
    const double m = static_cast<double>(st.M());
    std::string line = std::to_string(o.ClicksRead) + "\t";
    // Q runs from 3 down to 0 to fill the Hi, Mod, Lo and blank columns in header order.
    for (int q = 3; q >= 0; --q)
        line += std::to_string(std::max<int64_t>(0, o.CetClicksByQ[static_cast<size_t>(q)])) + "\t";
    line += std::to_string(std::max<int64_t>(0, o.NBHFPositiveMinutes)) + "\t";
    line += std::to_string(std::max<int64_t>(0, o.NNPositiveMinutes)) + "\t";
    // Fills the unclass, Sonar and blank2 columns.
    for (int sp : {kSpUnClassed, kSpSonar, kSpSonarRisk})
        line +=
            std::to_string(std::max<int64_t>(0, o.ModHiClicksBySp[static_cast<size_t>(sp)])) + "\t";
    line += Two(st.MeanAngle(), fs) + "\t" + Two(st.MeanDayTempRange(), fs) + "\t";
    for (int64_t n :
         {st.SedNoiseMinutes(), st.SonarMinutes(), st.NoisyMinutes(), st.QuietMinutes()})
        line += Two(100.0 * static_cast<double>(n) / m, fs) + "\t";
    return line;
}

// Scales positive minutes to a 10080-minute week and rounds with nearbyint. For example, 100
// positive minutes in 20160 minutes is 100 / 2 = 50. The result is capped at 10080, and fewer than
// 1 minute gives 0.
int64_t DPMPerWeek(int64_t positiveMinutes, int64_t minutes) {
    if (minutes < 1) return 0;
    const double w = std::nearbyint(static_cast<double>(positiveMinutes) /
                                    (static_cast<double>(minutes) / 10080.0));
    return std::min<int64_t>(10080, static_cast<int64_t>(w));
}

TEndOfFileTexts EndOfFileSummary(const TFindTrainsOutput& o, bool stopped,
                                 const TFormatSettings& fs) {
    TEndOfFileTexts t;
    const int64_t k = CetModHi(o);
    const int64_t a = o.ClicksRead;
    // An integer percentage that truncates; a count of 0 clicks divides by 1 instead.
    t.ClxLbl = ThousandsText(k) + " in trains. Event/class rate = " +
               std::to_string(100 * k / std::max<int64_t>(a, 1)) + "%";
    t.PurgesLbl = "purges " + std::to_string(o.Purges);
    // The slot count as an integer percentage of 800, truncated.
    t.TrainsUsedLbl = "Max(C)   " + std::to_string(o.MaxTrainSlot) + "   " +
                      std::to_string(100 * o.MaxTrainSlot / 800) + "%";
    t.ClkRegUsedLbl = "Max(Nin) accepted/all " + std::to_string(o.MaxNinAccepted) + "\t" +
                      std::to_string(o.MaxNinSeen);
    t.PassesLbl = "Max(P) = " + std::to_string(o.MaxPasses);
    t.AllClicks = "All clicks:  " + std::to_string(a);
    t.CetModHiClicks = "Cet Mod/Hi clicks:  " + std::to_string(k);
    // A file without clicks has no rate to show: 0 rather than a division by zero.
    const double rate = a > 0 ? 100.0 * static_cast<double>(k) / static_cast<double>(a) : 0.0;
    t.ClassificationRate = "Classification rate:  " + Two(rate, fs) + "%";
    // With no minute processed, both DPM texts stay empty.
    if (o.MinutesProcessed >= 1) {
        t.NBHFDPMweek = "NBHF DPM/week:  " +
                        std::to_string(DPMPerWeek(o.NBHFPositiveMinutes, o.MinutesProcessed)) +
                        " (" + std::to_string(o.NBHFPositiveMinutes) + ")";
        t.OtherDPMweek = "Other DPM/week:  " +
                         std::to_string(DPMPerWeek(o.NNPositiveMinutes, o.MinutesProcessed)) +
                         " (" + std::to_string(o.NNPositiveMinutes) + ")";
    }
    if (stopped) t.Aborted = "Process aborted.    The current ZB3 file will be incomplete";
    return t;
}

} // namespace zebo
