/*
 * Builds the text lists of a slot's file information as a file is opened: Meta[0] for the logger
 * and its running time, Meta[1] for validation warnings, Meta[2] for site conditions, Meta[3] for
 * settings and Meta[4] for hardware. Each function adds one group of lines. AddZB3Warnings reads
 * only the file record, so the statistics it tests must already be there, as ReadZB3Statistics
 * puts them. AddClickRateLines and AddSettingsLines also store values (nAllClxPerMin, Filter,
 * Gain) as well as text.
 */
#include "core/slots/slot_meta.h"

#include "core/slots/file_slots.h"

#include "core/shell/logger_values.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <cmath>

namespace zebo {

namespace {

std::string Num(int64_t v) {
    return std::to_string(v);
}

// Two consecutive header bytes as "a,b", each as its decimal value; offset and offset+1 must both
// lie inside Bytes.
std::string BytePair(const THeader& h, int offset) {
    return Num(h.Bytes[static_cast<size_t>(offset)]) + "," +
           Num(h.Bytes[static_cast<size_t>(offset + 1)]);
}

std::string Fixed(double v, int decimals, const TFormatSettings& fs) {
    return FormatFixed(v, 15, decimals, fs.DecimalSeparator);
}

// A share of minutes stored in 256ths, as whole percent.
std::string PercentOf256ths(int v, const TFormatSettings& fs) {
    // v/2.56 is v*100/256, rounded to a whole number. For example, 128 gives 50, and 3 gives 1.17,
    // which becomes 1.
    return Fixed(std::nearbyint(v / 2.56), 2, fs); // halves to even
}

} // namespace

// The offset and scale lines read raw header bytes; every other line comes from fields already in
// the file record.
void AddHardwareLines(TFileRec& f, const THeader& h) {
    TTextList& m = f.Meta[4];
    m.Add("PICSoftwareVersion\t:  " + f.PICSoftwareVersionStr);
    m.Add("CPLDFirmware\t:  " + f.CPLDFirmwareVersionStr);
    m.Add("MainBoardVersion\t:  " + Num(f.MainBoardVersion));
    m.Add("PreampVersion\t:  " + Num(f.PreampVersion));
    m.Add("AmplifierID\t:  " + Num(f.AmplifierID));
    m.Add("ADCID\t  \t:  " + Num(f.ADCID));
    m.Add("ProcessorID\t:  " + Num(f.ProcessorID));
    m.Add("CPLDID\t\t:  " + Num(f.CPLDID));
    m.Add("GsensorID\t:  " + Num(f.GsensorID));
    m.Add("GsensorOffset\t:  " + BytePair(h, 176));
    m.Add("GsensorScale\t:  " + BytePair(h, 178));
    m.Add("TempSensorID\t:  " + Num(f.TemperatureSensorID));
    m.Add("TempSensorOffset\t:  " + BytePair(h, 181));
    m.Add("TempSensorScale\t:  " + BytePair(h, 183));
}

void ReadZB3Statistics(TFileRec& f, const THeader& h) {
    f.Clx120to140KHZinFile = h.Clx120to140KHZinFile();
    f.SedNoiseFrac = h.SedNoiseFrac();
    f.nNBHFcetAll = h.nNBHFcetAll();
    f.nNNcetAll = h.nNNcetAll();
    f.nNBWutRiskClks = h.nNBWutRiskClks();
    f.nNNWutRiskClks = h.nNNWutRiskClks();
    f.AvAngle = h.AvAngle();
    f.AvDayTempRange = h.AvDayTempRange();
    f.SedMin256 = h.SedMin256();
    f.SonarMinN = h.SonarMinN();
    f.NoisyMin256 = h.NoisyMin256();
    f.NBhiTrns = h.NBhiTrns();
    f.NNhiTrns = h.NNhiTrns();
    f.ModalNBHFkHz = h.ModalNBHFkHz();
}

void AddZB3Warnings(TFileRec& f, const TFormatSettings& fs) {
    TTextList& warn = f.Meta[1];
    TTextList& site = f.Meta[2];
    // Equality with the unpacked full byte means the count is at its ceiling, so the ratio tests
    // below give way to a site note.
    const bool sonarsAtMost = f.SonarMinN == UnpackByte(255); // the packed byte is full
    const int nb = f.nNBHFcetAll;
    const int nn = f.nNNcetAll;
    if (nb > 0) {
        if (f.Shortened)
            warn.Add("This ZB3 file comes from a longer ZB3 file so some warnings may not apply. "
                     "Reprocess the cropped ZB1 file to restore that information.");
        // A count of 255 never warns here. Below that, nb 10240 warns with 19 Hi trains (512*19 =
        // 9728 < 10240) but not with 20 (10240 is not below 10240).
        if (f.NBhiTrns == 0 || (f.NBhiTrns < 255 && 512 * f.NBhiTrns < nb))
            warn.Add("The proportion of Hi quality NBHF trains is very low. Validation of NBHF "
                     "trains required");
        // Integer division: with fewer than 128 high-frequency clicks the limit is 0 and this
        // never fires; with 12800 it fires for nb below 100.
        if (nb < f.Clx120to140KHZinFile / 128)
            warn.Add("Classification rate of high frequency clicks is low. Validation of NBHF "
                     "trains required");
        if (f.nNBWutRiskClks > nb / 4)
            warn.Add("High proportion of NBHF trains resemble WUTS. Validation of NBHF trains "
                     "required   (WUTS= " +
                     Num(f.nNBWutRiskClks) + " Hi+Mod= " + Num(nb) + ")");
        if (sonarsAtMost)
            site.Add("Sonars very frequent. Validation of NBHF trains required");
        else if (nb < 4 * f.SonarMinN)
            warn.Add("The NBHF:Sonars ratio is low. Validation of NBHF trains required");
        if (nb < nn / 8)
            warn.Add("If small dolphins are present the NBHF:'dolphin' ratio is low. Validation of "
                     "NBHF trains required");
        if (f.ModalNBHFkHz < 125 || f.ModalNBHFkHz > 136)
            warn.Add("Modal frequency of NBHF trains is atypical (" + Num(f.ModalNBHFkHz) +
                     "kHz).  Validation of NBHF trains required");
        // The else keeps the two sediment messages exclusive: above 8 gives only the stronger one.
        if (f.SedNoiseFrac > 8)
            warn.Add("Proportion of NBHF trains logged during sediment transport noise is very "
                     "high.  Validation of NBHF trains required");
        else if (f.SedNoiseFrac > 1)
            warn.Add("Proportion of NBHF trains logged during sediment transport noise is "
                     "excessive.  Validation of NBHF trains required");
    }
    if (nn > 0) {
        // nn is divided first. So nn 10240 gives a limit of 20, and 19 trains warn; for nn below
        // 512, only a count of 0 warns.
        if (f.NNhiTrns == 0 || (f.NNhiTrns < 255 && f.NNhiTrns < nn / 512))
            warn.Add("The proportion of Hi quality 'dolphin' trains is very low. Validation of "
                     "'dolphin' trains required");
        if (f.nNNWutRiskClks > nn / 4)
            warn.Add("High proportion of  'dolphin' trains resemble WUTS. Validation of 'dolphin' "
                     "trains required   (WUTS= " +
                     Num(f.nNNWutRiskClks) + " Hi+Mod= " + Num(nn) + ")");
        if (sonarsAtMost)
            site.Add("Sonars very frequent. Validation of 'dolphin' trains required");
        else if (nn < 8 * f.SonarMinN)
            warn.Add("The  'dolphin':Sonars ratio is low. Validation of 'dolphin' trains required");
        if (nn < nb / 16)
            warn.Add("The  'dolphin':NBHF cetaceans ratio is low. Validation of 'dolphin' trains "
                     "required");
    }
    // Added only when neither block warned, including when both counts are 0; notes in Meta[2] do
    // not count.
    if (warn.Empty()) warn.Add(f.ShortName + ":     No warnings");

    // Site figures need more than an hour of logging, which also keeps the per-day division below
    // from dividing by zero.
    if (f.nLoggingMins > 60) {
        site.Add("Average daily temperature range = " + Fixed(f.AvDayTempRange / 10.0, 1, fs) +
                 "degC");
        site.Add("Average angle of Zebo to vertical = " + Num(f.AvAngle) + "deg");
        if (f.SedMin256 > 0)
            site.Add(PercentOf256ths(f.SedMin256, fs) +
                     "% of minutes have possible sediment transport noise");
        // For example, 30 sonar minutes over 2880 logging minutes gives 30*1440/2880 = 15.00 per
        // day.
        const std::string perDay =
            Fixed(static_cast<double>(f.SonarMinN) * 1440.0 / f.nLoggingMins, 2, fs);
        // Counts above 3639 are prefixed with ">"; a count of 0 or 1 gives no sonar line.
        if (f.SonarMinN > 3639)
            site.Add(">" + perDay + " minutes per day have possible boat sonars");
        else if (f.SonarMinN > 1)
            site.Add(perDay + " minutes per day have possible boat sonars");
        if (f.NoisyMin256 > 0)
            site.Add(PercentOf256ths(f.NoisyMin256, fs) +
                     "% of minutes have more than 2000 clicks logged");
    }
}

void AddRunningLines(TFileRec& f, const THeader& h, const TFormatSettings& fs) {
    TTextList& m = f.Meta[0];
    m.Add("Zebo " + Num(f.ZeboID) + "   Version " + Num(h.ZeboVersion()) + ", made in " +
          h.YearMadeDigits());
    m.Add("Running     from   " + MinuteDateText(f.FirstLoggedMin, fs) + "    to    " +
          MinuteDateText(f.LastLoggedMin, fs));
    m.Add("                  time   " + DurationText(f.LastLoggedMin - f.FirstLoggedMin + 1) +
          "         Actual logging time   " + DurationText(f.nLoggingMins));
}

void AddClickRateLines(TFileRec& f, bool batchRunning, const TFormatSettings& fs) {
    const int64_t span = f.LastLoggedMin - f.FirstLoggedMin + 1;
    // A header value of 0 means no rate is known, so one is estimated from the file size. For
    // example, a 100000-byte file with a 1000-byte header, a 100-minute span and 100 logging
    // minutes gives (100000-1000-800)/1000 = 98.
    if (f.nAllClxPerMin == 0) {
        // Records of a ZB1 file are 10 bytes; each minute costs a minute record.
        const int64_t clickBytes = f.InFileSize - f.HeaderSize - 8 * span;
        const int64_t divisor =
            f.nLoggingMins > 0 ? 10 * static_cast<int64_t>(f.nLoggingMins) : 10 * span;
        // The divisor is 0 only when nLoggingMins is not positive and the span is 0; 9999999 is
        // then stored.
        f.nAllClxPerMin = divisor != 0 ? clickBytes / divisor : 9'999'999;
    }
    // The estimate is kept even in a batch; only the text is skipped.
    if (batchRunning) return;
    std::string line = "Av clicks/min logged:        " + ThousandsText(f.nAllClxPerMin);
    if (f.FileType == ftZB1)
        line += "     File size " + SizeText(f.InFileSize, fs.DecimalSeparator);
    else
        line += "     ZB1 clicks  " + ThousandsText(f.nZB1Clks);
    f.Meta[0].Add(line);
    if (f.FileType == ftZB3 && f.ZB3version == 2) {
        f.Meta[0].Add("NBHF     Hi+Mod clicks:    " + Num(f.nNBHFcetAll));
        f.Meta[0].Add("'Dolphin' Hi+Mod clicks:    " + Num(f.nNNcetAll));
    }
}

void AddSettingsLines(TSlotState& s, UserInterface& ui, TFileRec& f, const TLoggerSettings& set) {
    TTextList& m = f.Meta[3];
    m.Add("Minute click limit " + Num(f.FileMinutecountLimit));
    m.Add("Switch angle range " + Num(AngleToDegrees(f.SwitchNmin)) + " to " +
          Num(AngleToDegrees(f.SwitchNmax)));
    // An empty filter text adds no line and leaves Filter unchanged.
    const std::string filterText = FilterCodeText(set.FilterCode);
    if (!filterText.empty()) {
        m.Add("Filter " + filterText);
        f.Filter = FilterKHz(set.FilterCode);
    }
    f.Gain = set.Gain;

    // The gain a logger was registered with; 0 in the table means none is known, which is
    // also the answer for a Zebo number beyond the table.
    constexpr int kHighestListedZebo = 1732;
    std::string warning;
    if (s.ErrorsAsMessages && f.ZeboID >= kHighestListedZebo) {
        ui.ShowTimedMessage(10'000, "Zebo number is higher than highest in ZEBO.exe listing. " +
                                        Num(f.ZeboID));
    } else if (f.Gain >= 6) {
        const int registered = s.RegisteredGains.GainOf(f.ZeboID);
        if (registered != 0 && registered != f.Gain)
            warning = "WARNING: registered gain is " + Num(registered) + "!";
    }

    // The warning text follows the gain line in both branches, so it shows whether or not admin
    // mode is on.
    if (s.AdminMode) {
        m.Add("Gain, Hysteresis " + Num(set.Gain) + "," + Num(set.Hysteresis) + warning);
        m.Add("Ppp S,mx,mn " + Num(set.MinStartPeak) + "," + Num(set.MinMaxPeak) + "," +
              Num(set.MinAmplitude));
        m.Add("BW+ " + Num(set.BandwidthAddOn));
        m.Add("Frange " + Num(set.FreqRangeStart) + " to " + Num(set.FreqRangeEnd));
        if (set.Layout == 1)
            m.Add("HRI, Weak limit, Strong limit " + Num(set.HalfRangeAddOn) + "," +
                  Num(set.WeakLimit) + "," + Num(set.StrongLimit));
    } else {
        m.Add("Gain " + Num(f.Gain) + warning);
    }
    m.Add(set.Layout == 1 ? "Duty cycle 1m ON in " + Num(f.FileDutyCycle)
                          : "Duty cycle " + Num(f.FileDutyCycle));
}

} // namespace zebo
