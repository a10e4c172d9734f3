/*
 * Turns a THeader into (name, value) text pairs for a listing. Printable blanks control characters
 * and converts ISO 8859-1 to UTF-8. HeaderFieldList reads the geometry and picks the settings
 * layout from the Zebo number. It then adds the fields in a fixed order, skipping those the file
 * type or the header size does not carry.
 */
#include "core/datafiles/header_fields.h"

#include "core/shell/logger_values.h"
#include "core/shell/text_helpers.h"

namespace zebo {

namespace {
// Control characters would garble a listing; they stand as spaces.
std::string Printable(const std::string& latin1) {
    std::string s = latin1;
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) c = ' ';
    }
    return Latin1ToUtf8(s);
}
} // namespace

std::vector<std::pair<std::string, std::string>> HeaderFieldList(const THeader& h, TFileType type) {
    std::vector<std::pair<std::string, std::string>> f;
    auto add = [&](const char* name, const std::string& value) { f.emplace_back(name, value); };
    auto num = [&](const char* name, int64_t value) { add(name, std::to_string(value)); };

    const THeaderGeometry g = h.Geometry();
    const bool zb23 = type == ftZB2 || type == ftZB3;
    num("HeaderSize", g.HeaderSize);
    num("RecBytes", g.RecBytes);
    num("StructureCode", h.StructureCode());
    // The raw byte, not the Shortened() flag, so a listing shows which non-zero value was stored.
    num("Shortened", h.Bytes[5]);
    // ZB3version() caps the byte at 2, so a stored 5 lists as 2.
    if (zb23) num("ZB3version", h.ZB3version());
    add("LatitudeText", Printable(h.LatitudeText12()));
    add("LongitudeText", Printable(h.LongitudeText12()));
    num("DeploymentDepth", h.DeploymentDepth());
    num("WaterDepth", h.WaterDepth());
    // LocationText already keeps printable bytes only, so it is just converted to UTF-8 without
    // Printable.
    add("LocationText", Latin1ToUtf8(h.LocationText()));

    const std::string digits = h.ZeboIDDigits();
    // ZeboIDDigits holds only digits from four bytes, so stoi gets at most four digits; with no
    // digits the number is taken as 1, and the layout chosen from it decides which bytes the
    // settings are read from.
    const int zeboNumber = digits.empty() ? 1 : std::stoi(digits);
    const int layout = SettingsLayout(zeboNumber);
    const TLoggerSettings s = h.Settings(layout);
    num("SettingsLayout", layout);
    num("Gain", s.Gain);
    num("Hysteresis", s.Hysteresis);
    num("SwitchNmin", s.SwitchNmin);
    num("SwitchNmax", s.SwitchNmax);
    num("MinutesOff", s.MinutesOff);
    num("StartDelay", s.StartDelay);
    num("FilterCode", s.FilterCode);
    num("MinuteClickLimitCode", s.ClickLimitCode);
    num("MinStartPeak", s.MinStartPeak);
    num("MinMaxPeak", s.MinMaxPeak);
    num("MinAmplitude", s.MinAmplitude);
    num("BandwidthAddOn", s.BandwidthAddOn);
    num("FrequencyRangeStart", s.FreqRangeStart);
    num("FrequencyRangeEnd", s.FreqRangeEnd);
    // Only layout 1 stores these three; the other layout has no bytes for them.
    if (layout == 1) {
        num("HalfRangeAddOn", s.HalfRangeAddOn);
        num("WeakLimit", s.WeakLimit);
        num("StrongLimit", s.StrongLimit);
    }

    num("nZB1Clks", h.nZB1Clks());
    num("LoggedMinutesReported", h.LoggedMinutesReported());
    num("nLandmarks", h.nLandmarks());
    add("PICSoftwareVersionStr", h.PICSoftwareVersionStr());
    add("CPLDFirmwareVersionStr", h.CPLDFirmwareVersionStr());
    add("YearMade", h.YearMadeDigits());
    add("ZeboNumber", digits);
    num("MainBoardVersion", h.MainBoardVersion());
    num("PreampVersion", h.PreampVersion());
    num("AmplifierID", h.AmplifierID());
    num("ADCID", h.ADCID());
    num("ProcessorID", h.ProcessorID());
    num("CPLDID", h.CPLDID());
    num("GsensorID", h.GsensorID());
    num("GsensorOffset", h.GsensorOffset());
    num("GsensorScale", h.GsensorScale());
    num("TemperatureSensorID", h.TemperatureSensorID());
    num("TemperatureSensorOffset", h.TemperatureSensorOffset());
    num("TemperatureSensorScale", h.TemperatureSensorScale());
    num("ZeboVersion", h.ZeboVersion());
    add("NotesText", Latin1ToUtf8(h.NotesText()));
    num("FirstLoggedMin", h.FirstLoggedMin());
    num("LastLoggedMin", h.LastLoggedMin());
    num("UploadTime", h.UploadTime());
    num("StartMinuteAsEntered", h.StartMinuteAsEntered());
    num("StoredFirstProcessMin", h.StoredFirstProcessMin());
    num("StoredLastProcessMin", h.StoredLastProcessMin());
    add("GMTText", Printable(h.GMTText()));
    num("HardwareGeneration", h.HardwareGeneration());
    if (zb23) num("UsedTDAversion", h.UsedTDAversion());
    if (zb23) num("DetectorRuleSet", h.DetectorRuleSet());
    num("GoToMin", h.GoToMin());
    num("GoToFiveMusec", h.GoToFiveMusec());
    num("nLoggingMins", h.nLoggingMins());
    num("nAllClxPerMin", h.nAllClxPerMin());

    // These statistics exist only in ZB3 files of version 2; since ZB3version() caps at 2, any
    // stored byte of 2 or more qualifies.
    if (type == ftZB3 && h.ZB3version() == 2) {
        num("Clx120to140KHZinFile", h.Clx120to140KHZinFile());
        num("SedNoiseFrac", h.SedNoiseFrac());
        num("nNBHFcetAll", h.nNBHFcetAll());
        num("nNNcetAll", h.nNNcetAll());
        num("nNBWutRiskClks", h.nNBWutRiskClks());
        num("nNNWutRiskClks", h.nNNWutRiskClks());
        num("AvAngle", h.AvAngle());
        num("AvDayTempRange", h.AvDayTempRange());
        num("SedMin256", h.SedMin256());
        num("SonarMinN", h.SonarMinN());
        num("NoisyMin256", h.NoisyMin256());
        num("NBhiTrns", h.NBhiTrns());
        num("NNhiTrns", h.NNhiTrns());
        num("ModalNBHFkHz", h.ModalNBHFkHz());
    }

    // The species names, codes and classifier name lie beyond byte 360, so they are listed only
    // when the header is longer than 360 bytes.
    if (zb23 && g.HeaderSize > kZB1HeaderSize) {
        for (int code = 246; code <= 255; ++code)
            f.emplace_back("EncounterSpeciesName" + std::to_string(code),
                           Printable(CollapseSpaces(h.EncounterSpeciesRawName(code))));
        std::string codes;
        for (int i = 0; i < 6; ++i)
            codes += (i ? "," : "") + std::to_string(h.EncounterSpeciesCode(i));
        add("EncounterSpeciesCodes", codes);
        add("EncounterClassifierName", Printable(h.EncounterClassifierName()));
    }
    return f;
}

} // namespace zebo
