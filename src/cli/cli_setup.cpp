/*
 * Registers the "setup" command, which shows or writes a logger's settings file. After parsing,
 * exactly one of several modes runs. --block, --params and --eeprom-values write special blocks
 * straight to the file and return. --show fills a TSetupControls page from the file and prints it
 * as a table. Otherwise the page is filled from the file, optionally reset to a logger's defaults
 * with --zebo, changed by each --set through ApplySetting, and then built into a block that goes
 * to the file in place or to a new ZBS file. The Zebo-W settings file takes its own write path
 * without a logger number.
 */
#include "cli_commands.h"
#include "cli_ui.h"

#include "core/sdcard/setup_commands.h"
#include "core/sdcard/upload_controls.h"
#include "core/shell/file_system.h"
#include "core/shell/logger_values.h"
#include "core/shell/registered_gains.h"
#include "core/shell/shell_state.h"
#include "core/shell/text_helpers.h"

#include <iostream>
#include <map>

namespace zebo::cli {

namespace {

constexpr const char* kUsage =
    "usage: zebo-cli setup FILE [--show] [--zebo N] [--set NAME=VALUE]...\n"
    "                      [--admin] [--write-zbs PATH [--force]]\n"
    "       zebo-cli setup CARD/SETUP.DEK --block setup-mode|test-mode|flashes\n"
    "       zebo-cli setup CARD/SETUP.DEK --params EEPROM.ini\n"
    "       zebo-cli setup CARD/DATA0.DEK --eeprom-values VALUES.txt\n"
    "\n"
    "Shows and changes a logger's settings. FILE is a card's SETUP.DEK or the\n"
    "second model's ZeboWS_settings.DEK; --show also reads a ZBS file, a\n"
    "DATA0.DEK or a Zebo data file (ZB1, ZB2, ZB3).\n"
    "  --show            prints the settings as a table (setting, value) and\n"
    "                    writes nothing\n"
    "  --zebo N          starts from the default settings of logger N (its gain\n"
    "                    from \"ZEBO specific settings.txt\") instead of FILE's own\n"
    "  --set NAME=VALUE  sets one setting by its name in the --show table, for\n"
    "                    example UserGainEdit=111, SwitchToEdit=255,\n"
    "                    FilterLbl=40kHz, LimitLbl=1024, MinsOffLbl=4 (minutes\n"
    "                    OFF: 0 1 2 4 9), SetLowSensitivity=1\n"
    "  --admin           writes the maximum cycles too (administrator mode)\n"
    "  --write-zbs PATH  writes the settings as a new ZBS file for the card\n"
    "                    formatter instead of changing FILE (--force replaces one)\n"
    "  --block B         writes the set-up-mode, test-mode or write-flashes block\n"
    "  --params INI      writes the write-parameters block from an EEPROM values\n"
    "                    file\n"
    "  --eeprom-values T writes the values of T (one 0..255 a line, at most 512)\n"
    "                    over the header block of DATA0.DEK\n"
    "Without --show or --write-zbs, FILE is changed in place: SETUP.DEK's first\n"
    "128 bytes, the second model's settings bytes. A file is checked by name and\n"
    "content before anything is written, and every write is read back.\n"
    "Exits 1 when a file is refused or a write fails, 2 when the arguments are\n"
    "wrong (nothing is then changed).\n";

// The settings as --show prints them and --set takes them.
std::vector<std::pair<std::string, std::string*>> Boxes(TSetupControls& p) {
    // Each entry pairs a --show name with a pointer into p, so the same list serves for printing
    // and for --set; the pointers are valid only while p lives.
    return {{"TargetZeboNumberEdit", &p.TargetZeboNumberEdit},
            {"UserGainEdit", &p.UserGainEdit},
            {"UserHysteresisEdit", &p.UserHysteresisEdit},
            {"SwitchFromEdit", &p.SwitchFromEdit},
            {"SwitchToEdit", &p.SwitchToEdit},
            {"ZminStartEdit", &p.ZminStartEdit},
            {"ZmaxStartEdit", &p.ZmaxStartEdit},
            {"MinStartPkEdit", &p.MinStartPkEdit},
            {"MinAmpEdit", &p.MinAmpEdit},
            {"BWaddOnEdit", &p.BWaddOnEdit},
            {"MinNcycEdit", &p.MinNcycEdit},
            {"MaxNcycEdit", &p.MaxNcycEdit},
            {"MinMaxPkEdit", &p.MinMaxPkEdit},
            {"HalfRangeAddOnEdit", &p.HalfRangeAddOnEdit},
            {"WeakLimitEdit", &p.WeakLimitEdit},
            {"StrongLimitEdit", &p.StrongLimitEdit},
            {"ZminStartEditFS", &p.ZminStartEditFS},
            {"ZmaxStartEditFS", &p.ZmaxStartEditFS},
            {"MinStartPkEditFS", &p.MinStartPkEditFS},
            {"MinAmpEditFS", &p.MinAmpEditFS},
            {"HalfRangeAddOnEditFS", &p.HalfRangeAddOnEditFS},
            {"StrongLimit1EditFS", &p.StrongLimit1EditFS},
            {"MinMaxPkEditFS", &p.MinMaxPkEditFS},
            {"WeakLimitEditFS", &p.WeakLimitEditFS},
            {"StrongLimit4EditFS", &p.StrongLimit4EditFS},
            {"WavModeEditFS", &p.WavModeEditFS},
            {"WavSNREditFS", &p.WavSNREditFS},
            {"WavPkAddOnEditFS", &p.WavPkAddOnEditFS},
            {"WavMinAmpEditFS", &p.WavMinAmpEditFS},
            {"WavTargetPkEditFS", &p.WavTargetPkEditFS},
            {"WavMinLimitEditFS", &p.WavMinLimitEditFS},
            {"WavTotalLimitEditFS", &p.WavTotalLimitEditFS},
            {"WavMinICIEdit", &p.WavMinICIEdit},
            {"WavMaxICIEdit", &p.WavMaxICIEdit}};
}

// Prints the read-only labels first, then the edit boxes from Boxes, then the two switches as 0 or
// 1, one "name, tab, value" line each.
void PrintSettings(TSetupControls& p) {
    std::cout << "setting\tvalue\n";
    const std::pair<const char*, const std::string*> labels[] = {
        {"ZeboNumberLbl", &p.ZeboNumberLbl},
        {"ZeboVersionLbl", &p.ZeboVersionLbl},
        {"SetupFileVersionLbl", &p.SetupFileVersionLbl},
        {"YrMadeLbl", &p.YrMadeLbl},
        {"SDsizeLbl", &p.SDsizeLbl},
        {"MinstoStart2Lbl", &p.MinstoStart2Lbl},
        {"LimitLbl", &p.LimitLbl},
        {"FilterLbl", &p.FilterLbl},
        {"MinsOffLbl", &p.MinsOffLbl},
        {"MinsOffLblFS", &p.MinsOffLblFS},
        {"LimitLblFS", &p.LimitLblFS}};
    // Texts go out as they are, less tabs and line ends, so that every line has two fields.
    const auto clean = [](std::string t) {
        for (char& ch : t)
            if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
        return TrimSpaces(t);
    };
    for (const auto& [name, text] : labels) std::cout << name << "\t" << clean(*text) << "\n";
    for (const auto& [name, text] : Boxes(p)) std::cout << name << "\t" << clean(*text) << "\n";
    std::cout << "SetLowSensitivity\t" << (p.SetLowSensitivity ? 1 : 0) << "\n"
              << "NoiseAdaptationON\t" << (p.NoiseAdaptationON ? 1 : 0) << "\n";
}

// Applies one NAME=VALUE; the error says why not.
bool ApplySetting(TSetupControls& p, const std::string& assignment, std::string& error) {
    // Splits at the first "=": "=5" is refused, "UserGainEdit=" sets an empty value, and "A=b=c"
    // sets A to "b=c".
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--set needs NAME=VALUE, not '" + assignment + "'";
        return false;
    }
    const std::string name = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    // Edit boxes are matched first and take the value as typed, with no check here.
    for (auto& [box, text] : Boxes(p))
        if (box == name) {
            *text = value;
            return true;
        }
    // code gives the caption's index, ignoring ASCII case, or -1 when none matches; for example
    // "40KHZ" is 1 among the filter captions and "adaptive" is 4 among the limit captions.
    const auto code = [&](const std::vector<std::string>& captions) {
        for (size_t i = 0; i < captions.size(); ++i)
            if (AsciiLower(captions[i]) == AsciiLower(value)) return static_cast<int>(i);
        return -1;
    };
    if (name == "FilterLbl") {
        const int c = code({"80kHz", "40kHz", "20kHz", "10kHz"});
        if (c < 0) {
            error = "FilterLbl is 80kHz, 40kHz, 20kHz or 10kHz, not '" + value + "'";
            return false;
        }
        p.FilterCode = c;
        // Both filter labels are reset to FilterCaption(c), so --show then prints the canonical
        // caption rather than the text typed.
        p.FilterLbl = p.FilterLblFS = FilterCaption(c);
        return true;
    }
    if (name == "LimitLbl") {
        const int c = code({"none", "1024", "4096", "65536", "adaptive"});
        if (c < 0) {
            error = "LimitLbl is none, 1024, 4096, 65536 or adaptive, not '" + value + "'";
            return false;
        }
        // Only LimitCode changes; LimitLbl keeps the text it had.
        p.LimitCode = c;
        return true;
    }
    if (name == "MinsOffLbl" || name == "MinsOffLblFS") {
        const auto n = ParseWholeNumber(value);
        const bool fs = name == "MinsOffLblFS";
        // A value is accepted only when DutyCaption knows it, and 10 is accepted only for
        // MinsOffLblFS; MinsOffLbl=10 is refused even though 10 may have a caption.
        if (!n || DutyCaption(static_cast<int>(*n)).empty() || (*n == 10 && !fs)) {
            error = name + " is the minutes OFF: 0, 1, 2, 4 or 9" + (fs ? " (or 10)" : "") +
                    ", not '" + value + "'";
            return false;
        }
        (fs ? p.DutyCodeFS : p.DutyCode) = static_cast<int>(*n);
        (fs ? p.MinsOffLblFS : p.MinsOffLbl) = DutyCaption(static_cast<int>(*n));
        return true;
    }
    if (name == "SetLowSensitivity" || name == "NoiseAdaptationON") {
        // Only the exact texts "0" and "1" are accepted; "true" or "01" are refused.
        if (value != "0" && value != "1") {
            error = name + " is 0 or 1, not '" + value + "'";
            return false;
        }
        (name == "SetLowSensitivity" ? p.SetLowSensitivity : p.NoiseAdaptationON) = value == "1";
        return true;
    }
    // Reached when the name matches no box, label or switch; the caller turns this into a usage
    // error.
    error = "no setting called '" + name + "' (see the names of --show)";
    return false;
}

// Prints the reason and returns kExitFailed; it is used for refused files and failed reads or
// writes, as opposed to wrong arguments.
int Fail(const std::string& text) {
    std::cerr << "zebo-cli setup: " << text << "\n";
    return kExitFailed;
}

int SetupCommand(const std::vector<std::string>& args) {
    // FILE must be the first argument; the option loop below starts at index 1.
    if (args.empty() || args[0].starts_with("--")) {
        std::cerr << "zebo-cli setup: FILE comes first\n";
        return kExitUsage;
    }
    const std::string path = args[0];
    bool show = false, admin = false, force = false;
    std::optional<int> zebo;
    std::vector<std::string> sets;
    std::string zbs, block, params, eeprom;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--show") {
            show = true;
            continue;
        }
        if (a == "--admin") {
            admin = true;
            continue;
        }
        if (a == "--force") {
            force = true;
            continue;
        }
        // Every argument other than --show, --admin and --force consumes the next one as its
        // value. A stray word with a value after it is rejected below as an unknown option, and a
        // stray final word is reported as an unknown argument.
        if (i + 1 >= args.size()) {
            std::cerr << "zebo-cli setup: "
                      << (a.starts_with("--") ? a + " needs a value" : "unknown argument " + a)
                      << "\n";
            return kExitUsage;
        }
        const std::string& v = args[++i];
        if (a == "--zebo") {
            const auto n = ParseWholeNumber(v);
            // A logger number must be 1 to 9999; for example "--zebo 0" or "--zebo 10000" is a
            // usage error.
            if (!n || *n < 1 || *n > 9999) {
                std::cerr << "zebo-cli setup: --zebo needs a logger number 1 to 9999\n";
                return kExitUsage;
            }
            zebo = static_cast<int>(*n);
        } else if (a == "--set")
            sets.push_back(v);
        else if (a == "--write-zbs")
            zbs = v;
        else if (a == "--block")
            block = v;
        else if (a == "--params")
            params = v;
        else if (a == "--eeprom-values")
            eeprom = v;
        else {
            std::cerr << "zebo-cli setup: unknown option " << a << "\n";
            return kExitUsage;
        }
    }
    // Counts the mutually exclusive modes; --show may not be combined with --zebo or --set, since
    // it writes nothing.
    const int modes = (show ? 1 : 0) + (!block.empty() ? 1 : 0) + (!params.empty() ? 1 : 0) +
                      (!eeprom.empty() ? 1 : 0) + (!zbs.empty() ? 1 : 0);
    if (modes > 1 || (show && (zebo || !sets.empty()))) {
        std::cerr << "zebo-cli setup: choose one of --show, --write-zbs, --block, --params and "
                     "--eeprom-values; --show takes no --zebo or --set\n";
        return kExitUsage;
    }
    // With no mode, at least --zebo or one --set is needed; that case changes FILE in place.
    if (modes == 0 && !zebo && sets.empty()) {
        std::cerr << "zebo-cli setup: nothing to do: give --show, --zebo or --set\n";
        return kExitUsage;
    }
    if (std::string problem = InputFileProblem(path); !problem.empty())
        return Fail(path + ": " + problem);

    // The three special-block modes write and return before any settings are read, so --zebo and
    // --set are ignored with them.
    if (!block.empty()) {
        TSetupBlock b{};
        if (block == "setup-mode")
            b = SetupModeBlock();
        else if (block == "test-mode")
            b = TestModeBlock();
        else if (block == "flashes")
            b = WriteFlashesBlock();
        else {
            std::cerr << "zebo-cli setup: --block is setup-mode, test-mode or flashes\n";
            return kExitUsage;
        }
        // A non-empty text from the write function is the failure reason.
        if (std::string why = WriteSpecialSetupDek(path, b); !why.empty()) return Fail(why);
        std::cout << path << "\t" << block << " block written\n";
        return kExitDone;
    }
    if (!params.empty()) {
        std::string text, zeboText, error;
        if (std::string why = ReadValuesFile(params, text); !why.empty())
            return Fail(params + ": " + why);
        const auto b = WriteParamsBlock(text, zeboText, error);
        if (!b) return Fail(error);
        if (std::string why = WriteSpecialSetupDek(path, *b); !why.empty()) return Fail(why);
        // zeboText is filled by WriteParamsBlock and names the logger in the confirmation line.
        std::cout << path << "\tSETUP.DEK for Zebo" << zeboText << " created\n";
        return kExitDone;
    }
    if (!eeprom.empty()) {
        std::string text, error;
        if (std::string why = ReadValuesFile(eeprom, text); !why.empty())
            return Fail(eeprom + ": " + why);
        const auto values = ParseEepromValues(text, error);
        if (!values) return Fail(error);
        if (std::string why = WriteEepromValuesToData0(path, *values); !why.empty())
            return Fail(why);
        std::cout << path << "\t" << values->size() << " values written\n";
        return kExitDone;
    }

    // The Zebo-W settings file is recognised only by its file name, ignoring ASCII case.
    const bool zeboW = AsciiUpper(ExtractFileName(path)) == AsciiUpper(kZeboWSettingsFileName);
    // A file changed in place is checked before anything else is done.
    if (!show && zbs.empty()) {
        const std::string why =
            CheckSetupFileForWrite(path, zeboW ? kZeboWSettingsFileName : kSetupFileName);
        if (!why.empty()) return Fail(why);
    }
    // The shell state carries the administrator flag and the registered gains that the page's
    // routines use.
    TShellState shell;
    shell.AdminMode = admin;
    shell.RegisteredGains = ReadRegisteredGains({kRegisteredGainsFileName});
    TSetupControls page;
    TTextList memo;
    TCliUi ui;
    TSetupContext c{page, memo, shell, ui};
    // The page is filled from the file before --show prints it or any --set changes it.
    if (!ShowSettingsOfFile(c, path, zeboW)) return kExitFailed;
    if (show) {
        PrintSettings(page);
        return kExitDone;
    }

    int number = 0;
    if (!zeboW) {
        TSetupBlock own{};
        size_t got = 0;
        if (TIoStatus s = ReadSetupBlock(path, own, got); !s.Ok()) return Fail(s.Text);
        // The logger number is bytes 126 and 127 of the block, high byte first; for example 0x01
        // and 0x2C give 300.
        number = static_cast<int>((own[126] << 8) | own[127]);
        if (zebo) {
            number = *zebo;
            // --zebo replaces the file's own number and reloads the page through
            // TargetZeboNumberChange with ForceSetupFileVersionTo0 cleared first; a file whose
            // number is 0 and that has no --zebo is refused.
            page.ForceSetupFileVersionTo0 = false;
            page.TargetZeboNumberChange(number, shell.RegisteredGains);
        } else if (number == 0) {
            return Fail(path + " names no logger (bytes 126-127 are 0): give --zebo N");
        }
        // The edit box is set to the number that will be written, whether it came from the file or
        // from --zebo.
        page.TargetZeboNumberEdit = std::to_string(number);
    }
    // The --set assignments run after any --zebo defaults, so they override them; the first bad
    // one stops the command before anything is written.
    for (const std::string& s : sets) {
        std::string error;
        if (!ApplySetting(page, s, error)) {
            std::cerr << "zebo-cli setup: " << error << "\n";
            return kExitUsage;
        }
    }
    std::string why;
    if (zeboW) {
        // This refusal comes after the --set assignments, but before any write.
        if (!zbs.empty()) {
            std::cerr << "zebo-cli setup: --write-zbs is for the first model's SETUP.DEK\n";
            return kExitUsage;
        }
        std::string error;
        // The Zebo-W values are built from the page alone; the logger number and --admin are not
        // passed.
        const auto values = page.ZeboWValues(error);
        if (!values) return Fail(error);
        why = WriteZeboWSettingsFile(path, *values);
        if (!why.empty()) return Fail(why);
        std::cout << path << "\tsettings written\n";
        return kExitDone;
    }
    // A gain box left at "0" is refused before any block is built, and the message names the
    // logger.
    if (TrimSpaces(page.UserGainEdit) == "0")
        return Fail("Gain value required: logger " + std::to_string(number) +
                    " has no registered gain; give --set UserGainEdit=N");
    std::string error;
    // admin decides whether the maximum cycles are included, as the usage says.
    auto values = page.ZeboValues(number, admin, error);
    if (!values) return Fail(error);
    // The card size is read from the ZBS target when writing a ZBS file, otherwise from FILE.
    const std::string sizeFrom = zbs.empty() ? path : zbs;
    values->CardBlocks = CardSizeBlocks(sizeFrom);
    const auto b = BuildZeboSetupBlock(*values, error);
    if (!b) return Fail(error);
    if (!zbs.empty()) {
        // An existing ZBS file is replaced only with --force; otherwise nothing is written.
        if (FileExists(zbs) && !force) return Fail(zbs + " exists; --force replaces it");
        if (why = WriteZbsFile(zbs, *b); !why.empty()) return Fail(why);
        std::cout << zbs << "\twritten for Zebo" << number << "\tlayout " << values->Layout << "\t"
                  << CardSizeText(values->CardBlocks) << "\n";
        return kExitDone;
    }
    // Reached only without --write-zbs; FILE was already checked for writing before the page was
    // filled.
    if (why = WriteSetupDek(path, *b); !why.empty()) return Fail(why);
    std::cout << path << "\tSETUP file changed for Zebo" << number << "\tlayout " << values->Layout
              << "\t" << CardSizeText(values->CardBlocks) << "\n";
    return kExitDone;
}

} // namespace

ZEBO_CLI_COMMAND("setup", "show or change a logger's set-up file (SETUP.DEK, ZBS, Zebo-W)", kUsage,
                 SetupCommand);

} // namespace zebo::cli
