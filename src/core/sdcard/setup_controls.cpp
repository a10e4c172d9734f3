/*
 * Keeps the Set-up page's state in step with the user and with settings blocks. Label clicks step
 * the duty, filter and limit codes and their captions. TargetZeboNumberChange proposes a logger's
 * defaults. ReadZeboSettings and Read_F_Settings fill the boxes from a block decoded for the first
 * model or the second. ZeboValues and ZeboWValues turn the box texts back into numbers for the
 * writers, stopping at the first box that holds no whole number. FilterCode and LimitCode serve
 * both models' labels, while the second model keeps its own DutyCodeFS, and each change ends in
 * Changed(), which calls the window's listener so it shows the state again.
 */
#include "core/sdcard/setup_controls.h"

#include "core/sdcard/upload_controls.h"

#include "core/datafiles/header.h"

#include "core/shell/big_endian.h"
#include "core/shell/logger_values.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"

namespace zebo {

namespace {

// Codes 0..3 get their own caption; any other code, in practice the second model's 4, reads
// "Adaptive".
std::string LimitCaption(int code) {
    switch (code) {
    case 0:
        return "No limit";
    case 1:
        return "1024";
    case 2:
        return "4096";
    case 3:
        return "65536";
    default:
        return "Adaptive";
    }
}

// The captions a reader shows for the two low bits of the limit byte.
std::string ReadLimitCaption(int bits) {
    // The mask keeps the index in 0..3, so a code of 4 reads "no limit" here.
    static const char* const kTexts[] = {"no limit", "1024", "4096", "65536"};
    return kTexts[bits & 3];
}

// Only the first model's duty codes pass; the second model's 10 is checked separately where it is
// allowed.
bool ValidDutyCode(int code) {
    return code == 0 || code == 1 || code == 2 || code == 4 || code == 9;
}

// The duty texts a reader shows ("ON continuously" rather than the click's "Logging
// continuously").
std::string ReadDutyCaption(int code) {
    return code == 0 ? "ON continuously" : DutyCaption(code);
}

// Keeps only the ASCII digits in [from, to), so bytes "0a12" give "012"; a range without digits
// gives an empty text.
std::string DigitsOf(const uint8_t* from, const uint8_t* to) {
    std::string digits;
    for (const uint8_t* p = from; p < to; ++p)
        if (*p >= '0' && *p <= '9') digits += static_cast<char>(*p);
    return digits;
}

std::string N(int v) {
    return std::to_string(v);
}

} // namespace

// Codes without a caption (3, 5..8, above 10) give an empty text.
std::string DutyCaption(int code) {
    switch (code) {
    case 0:
        return "Logging continuously";
    case 1:
        return "1 min ON, 1 min OFF";
    case 2:
        return "1 min ON, 2 mins OFF";
    case 4:
        return "1 min ON, 4 mins OFF";
    case 9:
        return "1 min ON, 9 mins OFF";
    case 10:
        return "1secs/min";
    default:
        return "";
    }
}

std::string FilterCaption(int code) {
    // Masked like the limit captions: code 6 gives kTexts[2], "20kHz".
    static const char* const kTexts[] = {"80kHz", "40kHz", "20kHz", "10kHz"};
    return kTexts[code & 3];
}

void TSetupControls::LimitLblClick() {
    // Cycles 0, 1, 2, 3, 0; a second-model code of 4 becomes (4 + 1) % 4 = 1, "1024".
    LimitCode = (LimitCode + 1) % 4;
    LimitLbl = LimitCaption(LimitCode);
    Changed();
}

void TSetupControls::LimitLblFSClick() {
    // Toggles between 4096 and Adaptive; codes 0, 1 and 3 also land on 2. Only the second model's
    // label is updated.
    LimitCode = LimitCode == 2 ? 4 : 2;
    LimitLblFS = LimitCode == 4 ? "Adaptive" : "4096";
    Changed();
}

void TSetupControls::FilterLblClick() {
    // FilterCode serves both models, but each click renews only its own label, so the other label
    // can show an older caption until a block is read.
    FilterCode = (FilterCode + 1) % 4;
    FilterLbl = FilterCaption(FilterCode);
    Changed();
}

void TSetupControls::FilterLblFSClick() {
    FilterCode = (FilterCode + 1) % 4;
    FilterLblFS = FilterCaption(FilterCode);
    Changed();
}

void TSetupControls::MinsOffLblClick() {
    // Follows the cycle 0, 1, 2, 4, 9, 0; a -1 entry marks a code outside the cycle.
    static const int kNext[] = {1, 2, 4, -1, 9, -1, -1, -1, -1, 0};
    // An out-of-range or unknown code leaves the code and label as they are and does not call
    // Changed().
    if (DutyCode < 0 || DutyCode > 9 || kNext[DutyCode] < 0) return;
    DutyCode = kNext[DutyCode];
    MinsOffLbl = DutyCaption(DutyCode);
    Changed();
}

void TSetupControls::MinsOffLblFSClick() {
    // As the first model's table, but 9 steps to 10 ("1secs/min") and 10 back to 0.
    static const int kNext[] = {1, 2, 4, -1, 9, -1, -1, -1, -1, 10, 0};
    if (DutyCodeFS < 0 || DutyCodeFS > 10 || kNext[DutyCodeFS] < 0) return;
    DutyCodeFS = kNext[DutyCodeFS];
    MinsOffLblFS = DutyCaption(DutyCodeFS);
    Changed();
}

void TSetupControls::ApplyFSSettingsDefaultsClick() {
    // A fresh page holds the in-class initial texts, so each second-model box takes its initial
    // value back; the codes and labels are left as they are.
    const TSetupControls defaults;
    ZminStartEditFS = defaults.ZminStartEditFS;
    ZmaxStartEditFS = defaults.ZmaxStartEditFS;
    MinStartPkEditFS = defaults.MinStartPkEditFS;
    MinAmpEditFS = defaults.MinAmpEditFS;
    HalfRangeAddOnEditFS = defaults.HalfRangeAddOnEditFS;
    StrongLimit1EditFS = defaults.StrongLimit1EditFS;
    MinMaxPkEditFS = defaults.MinMaxPkEditFS;
    WeakLimitEditFS = defaults.WeakLimitEditFS;
    StrongLimit4EditFS = defaults.StrongLimit4EditFS;
    WavModeEditFS = defaults.WavModeEditFS;
    WavSNREditFS = defaults.WavSNREditFS;
    WavPkAddOnEditFS = defaults.WavPkAddOnEditFS;
    WavMinAmpEditFS = defaults.WavMinAmpEditFS;
    WavTargetPkEditFS = defaults.WavTargetPkEditFS;
    WavMinLimitEditFS = defaults.WavMinLimitEditFS;
    WavTotalLimitEditFS = defaults.WavTotalLimitEditFS;
    WavMinICIEdit = defaults.WavMinICIEdit;
    WavMaxICIEdit = defaults.WavMaxICIEdit;
    Changed();
}

void TSetupControls::TargetZeboNumberEditChange(const TRegisteredGains& gains, UserInterface& ui) {
    ZeboNumberLbl.clear();
    const std::string& t = TargetZeboNumberEdit;
    // A number starting with S, T, F or f is kept as typed and proposes no defaults.
    if (!t.empty() && (t[0] == 'S' || t[0] == 'T' || t[0] == 'F' || t[0] == 'f')) {
        Changed();
        return;
    }
    // A text that is no whole number, or beyond int range, becomes 1000 in both the box and n.
    int n = 1000;
    if (const auto v = ParseWholeNumber(t); v && *v >= INT32_MIN && *v <= INT32_MAX)
        n = static_cast<int>(*v);
    else
        TargetZeboNumberEdit = "1000";
    // A number past the gain table only warns; defaults are still proposed for it when it is above
    // 0.
    if (n >= static_cast<int>(gains.Gains.size()))
        ui.ShowTimedMessage(5000, "Zebo number " + N(n) + " not found in database\n");
    // Zero or a negative number proposes nothing, so the boxes keep their texts.
    if (n > 0) TargetZeboNumberChange(n, gains);
    Changed();
}

// Resets the cycle codes and their captions to continuous logging, 4096 and 20 kHz before filling
// the detector boxes.
void TSetupControls::TargetZeboNumberChange(int n, const TRegisteredGains& gains) {
    SDsizeLbl.clear();
    MinstoStart2Lbl.clear();
    SwitchFromEdit = "0";
    SwitchToEdit = "110";
    MinsOffLbl = "Logging continuously";
    DutyCode = 0;
    LimitCode = 2;
    LimitLbl = "4096";
    FilterLbl = "20kHz";
    FilterCode = 2;
    ForceSetupFileVersionTo0Visible = true;
    SetupFileVersionLbl = "SetupFile Version " + N(SettingsLayout(n));
    // Loggers above 488 are version 1 and get the version 1 defaults below.
    ZeboVersionLbl = n > 488 ? "1" : "0";
    // A logger beyond the table has no registered gain: the box shows 0, and writing asks
    // for a gain rather than taking a value from outside the table.
    UserGainEdit = N(gains.GainOf(n));
    ZeboNumberLbl = "Zebo " + N(n) + " default settings";
    // Both branches enable all three limit boxes; the branch for loggers up to 488 leaves
    // MaxNcycEdit with its earlier text.
    HalfRangeAddOnEnabled = WeakLimitEnabled = StrongLimitEnabled = true;
    if (n > 488) {
        BWaddOnEdit = "22";
        MinAmpEdit = "3";
        MinMaxPkEdit = "3";
        MinNcycEdit = "3";
        MaxNcycEdit = "8";
        MinStartPkEdit = "1";
        UserHysteresisEdit = "90";
        ZmaxStartEdit = "250";
        ZminStartEdit = "30";
        HalfRangeAddOnEdit = "3";
        WeakLimitEdit = "8";
        StrongLimitEdit = "50";
    } else {
        BWaddOnEdit = "30";
        MinAmpEdit = "1";
        MinMaxPkEdit = "12";
        MinNcycEdit = "3";
        MinStartPkEdit = "1";
        UserHysteresisEdit = "90";
        ZmaxStartEdit = "250";
        ZminStartEdit = "30";
        HalfRangeAddOnEdit = "0";
        WeakLimitEdit = "4";
        StrongLimitEdit = "255";
    }
    Changed();
}

void TSetupControls::ReadZeboSettings(const TSetupBlock& b, const std::string& fileName,
                                      bool isSetupFile, UserInterface& ui) {
    // The logger number the block was written for, big-endian in bytes 126..127: bytes 0x01 0xF4
    // give 500.
    const int setupNumber = static_cast<int>(BE16(b.data() + 126));
    int number = setupNumber;
    if (isSetupFile) {
        ZeboNumberLbl = "   Values from SETUP.DEK, written for Zebo" + N(number);
    } else {
        // Other files carry their own logger number as digits in bytes 164..167: "0512" gives 512,
        // and no digits give 0.
        const std::string digits = DigitsOf(b.data() + 164, b.data() + 168);
        number = digits.empty() ? 0 : std::stoi(digits);
        ZeboNumberLbl = N(number) + "   Values from " + fileName.substr(0, 40) +
                        " written by Zebo" + N(number) + "   SETUP as for Zebo" + N(setupNumber);
    }
    ZeboVersionLbl = number > 488 ? "Zebo version 1" : "Zebo version 0";
    int layout = SettingsLayout(number);
    // The check box makes the block decode with layout 0 whatever the logger number.
    if (ForceSetupFileVersionTo0) {
        layout = 0;
        SetupFileVersionLbl = "SetupFile Version forced to 0";
    } else {
        SetupFileVersionLbl = "SetupFile Version " + N(layout);
    }
    YrMadeLbl.clear();
    // The made-in text is built only when byte 164 is an ASCII digit; each of bytes 160..163 is
    // shown as its value minus 48.
    if (b[164] > '/' && b[164] < ':') {
        YrMadeLbl = "Made in ";
        for (int i = 160; i < 164; ++i) YrMadeLbl += N(b[static_cast<size_t>(i)] - 48);
    }
    // The limit is byte 81's low two bits, and adaptation counts only when a limit is set: 0x0A
    // gives code 2 ("4096") with adaptation on, 0x08 gives code 0 with it off.
    LimitCode = b[81] & 3;
    LimitLbl = ReadLimitCaption(LimitCode);
    NoiseAdaptationON = LimitCode != 0 && (b[81] & 8) != 0;

    const TLoggerSettings s = DecodeLoggerSettings(b.data(), layout);
    const bool l1 = layout == 1;
    UserGainEdit = N(s.Gain);
    UserHysteresisEdit = N(s.Hysteresis);
    SwitchFromEdit = N(s.SwitchNmin);
    SwitchToEdit = N(s.SwitchNmax);
    ZminStartEdit = N(s.FreqRangeStart);
    ZmaxStartEdit = N(s.FreqRangeEnd);
    MinStartPkEdit = N(s.MinStartPeak);
    MinAmpEdit = N(s.MinAmplitude);
    BWaddOnEdit = N(s.BandwidthAddOn);
    MinNcycEdit = N(s.MinCycles);
    MinMaxPkEdit = N(s.MinMaxPeak);
    MaxNcycEdit = N(s.MaxCycles);
    // Layout 0 blocks leave these three boxes with their earlier texts, disabled below.
    if (l1) {
        HalfRangeAddOnEdit = N(s.HalfRangeAddOn);
        WeakLimitEdit = N(s.WeakLimit);
        StrongLimitEdit = N(s.StrongLimit);
    }
    HalfRangeAddOnEnabled = WeakLimitEnabled = StrongLimitEnabled = l1;

    // An unknown duty code is reported for 3 seconds and replaced by continuous logging.
    if (ValidDutyCode(s.MinutesOff)) {
        DutyCode = s.MinutesOff;
        MinsOffLbl = ReadDutyCaption(s.MinutesOff);
    } else {
        ui.ShowTimedMessage(3000, "error.. adopting default value..");
        DutyCode = 0;
        MinsOffLbl = "ON continuously";
    }
    MinstoStart2Lbl = N(s.StartDelay) + " mins to start";
    SDsizeLbl = CardSizeText(s.CardBlocks, l1 ? "  " : "    ");
    FilterCode = s.FilterCode & 3;
    FilterLbl = FilterCaption(FilterCode);
    Changed();
}

// Unlike ReadZeboSettings this reports nothing; an unknown duty code quietly becomes 0.
void TSetupControls::Read_F_Settings(const TSetupBlock& b, const std::string& fileName,
                                     bool isSetupFile) {
    TargetZeboNumberEdit.clear();
    ZeboVersionLbl = "Zebo-W";
    SetupFileVersionLbl.clear();
    const TZeboWSettings w = DecodeZeboWSettings(b);
    const TZeboWSetupValues& v = w.Values;
    ZeboNumberLbl = "   Values from " + fileName + " for Zebo " + w.LoggerDigits;
    // A set-up file leaves the start-delay label with its earlier text.
    if (!isSetupFile) MinstoStart2Lbl = N(static_cast<int>(w.MinutesToStart)) + " mins to start";
    if (ValidDutyCode(v.DutyCode) || v.DutyCode == 10) {
        DutyCodeFS = v.DutyCode;
        MinsOffLblFS = ReadDutyCaption(v.DutyCode);
        // Code 10 exists only on the second model, so it leaves the first model's duty code and
        // label as they were.
        if (v.DutyCode != 10) {
            DutyCode = v.DutyCode;
            MinsOffLbl = ReadDutyCaption(v.DutyCode);
        }
    } else {
        DutyCode = DutyCodeFS = 0;
        MinsOffLbl = MinsOffLblFS = "ON continuously";
    }
    SDsizeLbl = CardSizeText(w.CardBlocks);
    FSleepMinsOFFEdit = N(w.SleepMinutesOff);
    UserGainEdit = N(w.Gain);
    UserHysteresisEdit = N(w.Hysteresis);
    ZminStartEdit = N(v.ZminStart);
    ZmaxStartEdit = N(v.ZmaxStart);
    MinStartPkEdit = N(v.MinStartPk);
    MinAmpEdit = N(v.MinAmp);
    HalfRangeAddOnEdit = N(v.HalfRangeAddOn);
    BWaddOnEdit = N(w.BWaddOn);
    // Two first-model boxes show second-model values: MinNcycEdit shows StrongLimit1 and
    // StrongLimitEdit shows StrongLimit4.
    MinNcycEdit = N(v.StrongLimit1);
    MinMaxPkEdit = N(v.MinMaxPk);
    WeakLimitEdit = N(v.WeakLimit);
    StrongLimitEdit = N(v.StrongLimit4);
    WavModeEdit = N(v.WavMode);
    WavSNREdit = N(v.WavSNR);
    WavPkAddOnEdit = N(v.WavPkAddOn);
    WavMinAmpEdit = N(v.WavMinAmp);
    WavTargetPkEdit = N(v.WavTargetPk);
    WavMinLimitEdit = N(v.WavMinLimit);
    WavTotalLimitEdit = N(static_cast<int>(v.WavTotalLimit));
    WavMinICIEdit = N(v.WavMinICI);
    WavMaxICIEdit = N(v.WavMaxICI);
    // The writer's boxes take the values read too, so that writing the file back after a
    // change keeps every other value as it was.
    ZminStartEditFS = ZminStartEdit;
    // WavMinICIEdit and WavMaxICIEdit were set above and have no separate copy to fill.
    ZmaxStartEditFS = ZmaxStartEdit;
    MinStartPkEditFS = MinStartPkEdit;
    MinAmpEditFS = MinAmpEdit;
    HalfRangeAddOnEditFS = HalfRangeAddOnEdit;
    StrongLimit1EditFS = MinNcycEdit;
    MinMaxPkEditFS = MinMaxPkEdit;
    WeakLimitEditFS = WeakLimitEdit;
    StrongLimit4EditFS = StrongLimitEdit;
    WavModeEditFS = WavModeEdit;
    WavSNREditFS = WavSNREdit;
    WavPkAddOnEditFS = WavPkAddOnEdit;
    WavMinAmpEditFS = WavMinAmpEdit;
    WavTargetPkEditFS = WavTargetPkEdit;
    WavMinLimitEditFS = WavMinLimitEdit;
    WavTotalLimitEditFS = WavTotalLimitEdit;
    HalfRangeAddOnEnabled = WeakLimitEnabled = StrongLimitEnabled = true;

    // The second model keeps 4 as Adaptive; other codes are masked. A 4 shows "no limit" on the
    // first model's label and "Adaptive" on the second's; a 6 gives code 2 and "4096" on both.
    LimitCode = v.LimitCode == 4 ? 4 : (v.LimitCode & 3);
    LimitLbl = ReadLimitCaption(v.LimitCode & 3);
    LimitLblFS = LimitCode == 4 ? "Adaptive" : LimitCaption(LimitCode);
    FilterCode = v.FilterCode & 3;
    FilterLbl = FilterLblFS = FilterCaption(FilterCode);
    Changed();
}

namespace {

// A box's text as a whole number; the error names the box.
bool BoxNumber(const std::string& text, const char* box, int& value, std::string& error) {
    // Out of int range counts as no number; on failure `value` is left untouched.
    const auto v = ParseWholeNumber(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) {
        error = std::string(box) + " holds '" + text + "', not a whole number; nothing was written";
        return false;
    }
    value = static_cast<int>(*v);
    return true;
}

} // namespace

// The codes come straight from the page; only the boxes are parsed, and any failing box discards
// the whole result.
std::optional<TZeboSetupValues> TSetupControls::ZeboValues(int zeboNumber, bool adminMode,
                                                           std::string& error) const {
    TZeboSetupValues v;
    v.ZeboNumber = zeboNumber;
    v.Layout = SettingsLayout(zeboNumber);
    v.DutyCode = DutyCode;
    v.FilterCode = FilterCode;
    v.LimitCode = LimitCode;
    v.NoiseAdaptation = NoiseAdaptationON;
    v.LowSensitivity = SetLowSensitivity;
    // A weak limit of 128 is the value written for 0 by older versions; it means 4.
    const std::string weak = WeakLimitEdit == "128" ? "4" : WeakLimitEdit;
    // Each entry binds a box's text to the field it fills, so the loop writes into v directly, in
    // table order, and the error names the first box that fails.
    struct TBox {
        const std::string& text;
        const char* name;
        int& value;
    };
    const TBox boxes[] = {
        {UserGainEdit, "UserGainEdit", v.Gain},
        {SwitchFromEdit, "SwitchFromEdit", v.SwitchFrom},
        {SwitchToEdit, "SwitchToEdit", v.SwitchTo},
        {ZminStartEdit, "ZminStartEdit", v.ZminStart},
        {ZmaxStartEdit, "ZmaxStartEdit", v.ZmaxStart},
        {MinStartPkEdit, "MinStartPkEdit", v.MinStartPk},
        {MinAmpEdit, "MinAmpEdit", v.MinAmp},
        {HalfRangeAddOnEdit, "HalfRangeAddOnEdit", v.HalfRangeAddOn},
        {BWaddOnEdit, "BWaddOnEdit", v.BWaddOn},
        {MinNcycEdit, "MinNcycEdit", v.MinNcyc},
        {MinMaxPkEdit, "MinMaxPkEdit", v.MinMaxPk},
        {weak, "WeakLimitEdit", v.WeakLimit},
        {StrongLimitEdit, "StrongLimitEdit", v.StrongLimit},
    };
    for (const TBox& b : boxes)
        if (!BoxNumber(b.text, b.name, b.value, error)) return std::nullopt;
    // An empty hysteresis box means no value only for layout 1; for layout 0 it fails as any other
    // non-number.
    if (TrimSpaces(UserHysteresisEdit).empty() && v.Layout == 1) {
        v.Hysteresis.reset();
    } else {
        int h = 0;
        if (!BoxNumber(UserHysteresisEdit, "UserHysteresisEdit", h, error)) return std::nullopt;
        v.Hysteresis = h;
    }
    // Outside administrator mode MaxNcyc is always 0 and its box is not read.
    v.MaxNcyc = 0;
    if (adminMode && !BoxNumber(MaxNcycEdit, "MaxNcycEdit", v.MaxNcyc, error)) return std::nullopt;
    return v;
}

std::optional<TZeboWSetupValues> TSetupControls::ZeboWValues(std::string& error) const {
    TZeboWSetupValues v;
    // The second model's duty code, so 10 can be written; filter and limit come from the shared
    // codes.
    v.DutyCode = DutyCodeFS;
    v.FilterCode = FilterCode;
    v.LimitCode = LimitCode;
    const std::string weak = WeakLimitEditFS == "128" ? "4" : WeakLimitEditFS;
    // WavTotalLimit is parsed through this int, as the table binds int references, and is stored
    // only after every box has passed.
    int total = 0;
    struct TBox {
        const std::string& text;
        const char* name;
        int& value;
    };
    const TBox boxes[] = {
        {SwitchFromEdit, "SwitchFromEdit", v.SwitchFrom},
        {SwitchToEdit, "SwitchToEdit", v.SwitchTo},
        {ZminStartEditFS, "ZminStartEditFS", v.ZminStart},
        {ZmaxStartEditFS, "ZmaxStartEditFS", v.ZmaxStart},
        {MinStartPkEditFS, "MinStartPkEditFS", v.MinStartPk},
        {MinAmpEditFS, "MinAmpEditFS", v.MinAmp},
        {HalfRangeAddOnEditFS, "HalfRangeAddOnEditFS", v.HalfRangeAddOn},
        {StrongLimit1EditFS, "StrongLimit1EditFS", v.StrongLimit1},
        {MinMaxPkEditFS, "MinMaxPkEditFS", v.MinMaxPk},
        {weak, "WeakLimitEditFS", v.WeakLimit},
        {StrongLimit4EditFS, "StrongLimit4EditFS", v.StrongLimit4},
        {WavModeEditFS, "WavModeEditFS", v.WavMode},
        {WavSNREditFS, "WavSNREditFS", v.WavSNR},
        {WavPkAddOnEditFS, "WavPkAddOnEditFS", v.WavPkAddOn},
        {WavMinAmpEditFS, "WavMinAmpEditFS", v.WavMinAmp},
        {WavTargetPkEditFS, "WavTargetPkEditFS", v.WavTargetPk},
        {WavMinLimitEditFS, "WavMinLimitEditFS", v.WavMinLimit},
        {WavTotalLimitEditFS, "WavTotalLimitEditFS", total},
        {WavMinICIEdit, "WavMinICIEdit", v.WavMinICI},
        {WavMaxICIEdit, "WavMaxICIEdit", v.WavMaxICI},
    };
    for (const TBox& b : boxes)
        if (!BoxNumber(b.text, b.name, b.value, error)) return std::nullopt;
    v.WavTotalLimit = total;
    return v;
}

} // namespace zebo
