/*
 * Handles the card set-up page's buttons. Each lets the user pick a file through the UI, builds or
 * reads a 512-byte block with the set-up block functions, checks the target, writes it and reports
 * the outcome. Card writes go through the Write* helpers, which run the matching Check function
 * before WriteCardFileStart and return an empty string on success or the reason otherwise. Input
 * values are taken from the page or a file before the target file is chosen. Each successful card
 * write is followed by a wait of kCardSettleMs before the confirmation.
 */
#include "core/sdcard/setup_commands.h"

#include "core/sdcard/upload_controls.h"

#include "core/shell/file_system.h"
#include "core/shell/shell_state.h"
#include "core/shell/text_helpers.h"
#include "core/shell/user_interface.h"

#include <cstring>

namespace zebo {

namespace {

constexpr const char* kSetupFilter = "SETUP.DEK (SETUP.DEK);;All files (*)";
constexpr const char* kSettingsFilter =
    "Set-up and data files (SETUP.DEK *.ZBS *.DEK *.ZB1 *.ZB2 *.ZB3);;All files (*)";
// The card takes a write before it is removed.
constexpr int kCardSettleMs = 5000;

// With no SD card folder set, the proposed name is passed alone and the UI decides the start
// folder.
std::string StartPath(const TSetupContext& c, const std::string& name) {
    const std::string& folder = c.Shell.SDCardFolder;
    if (folder.empty()) return name;
    return folder + "/" + name;
}

// A single-choice open dialog; a cancel gives an empty path, which every caller treats as a stop.
std::string ChooseOne(TSetupContext& c, const std::string& title, const std::string& filter,
                      const std::string& proposed) {
    const auto files = c.Ui.ChooseOpenFiles(title, filter, false, StartPath(c, proposed));
    return files.empty() ? std::string() : files.front();
}

} // namespace

// Returns empty on success with the file's bytes in `text`, or returns the problem text.
// InputFileProblem is asked first, so its message comes before any open error.
std::string ReadValuesFile(const std::string& path, std::string& text) {
    if (std::string problem = InputFileProblem(path); !problem.empty()) return problem;
    TBinaryFile f;
    if (TIoStatus s = f.Open(path, TBinaryFile::TMode::Read); !s.Ok()) return s.Text;
    int64_t size = 0;
    if (TIoStatus s = f.Size(size); !s.Ok()) return s.Text;
    // A values file is a few hundred short lines; anything far larger is not one.
    if (size > 1'000'000) return "the file is too large for a values file";
    // text is sized to the file and then cut to what the read returned, so a short read keeps only
    // the bytes read.
    text.assign(static_cast<size_t>(size), '\0');
    size_t got = 0;
    if (TIoStatus s = f.ReadAt(0, text.data(), text.size(), got); !s.Ok()) return s.Text;
    text.resize(got);
    return {};
}

namespace {

// Compares only the file name, ignoring the folder and letter case.
bool SameName(const std::string& path, const std::string& name) {
    return AsciiUpper(ExtractFileName(path)) == AsciiUpper(name);
}

bool IsDataFileName(const std::string& path) {
    const std::string ext = AsciiUpper(ExtractFileExt(path));
    return ext == ".ZB1" || ext == ".ZB2" || ext == ".ZB3";
}

} // namespace

// E.g. gain "40" with switch-to "255" gives "Temporary Gain40 tank  settings.ZBS", with two blanks
// before "settings"; any other switch-to gives "sea". The edit texts are used untrimmed.
std::string ProposedZbsName(const TSetupControls& page) {
    return "Temporary Gain" + page.UserGainEdit +
           (page.SwitchToEdit == "255" ? " tank " : " sea ") + " settings.ZBS";
}

// Writes only the first 128 bytes, so the rest of the card's SETUP.DEK keeps what it held.
std::string WriteSetupDek(const std::string& path, const TSetupBlock& block) {
    if (std::string why = CheckSetupFileForWrite(path, kSetupFileName); !why.empty()) return why;
    if (TIoStatus s = WriteCardFileStart(path, block.data(), kSetupRewriteBytes); !s.Ok())
        return "Writing " + path + " failed: " + s.Text;
    return {};
}

// Writes all 512 bytes, for blocks whose content lies past the first 128.
std::string WriteSpecialSetupDek(const std::string& path, const TSetupBlock& block) {
    if (std::string why = CheckSetupFileForWrite(path, kSetupFileName); !why.empty()) return why;
    if (TIoStatus s = WriteCardFileStart(path, block.data(), block.size()); !s.Ok())
        return "Writing " + path + " failed: " + s.Text;
    return {};
}

// A ZBS file is written whole to any chosen path, with no name or content check.
std::string WriteZbsFile(const std::string& path, const TSetupBlock& block) {
    const std::string bytes(reinterpret_cast<const char*>(block.data()), block.size());
    if (TIoStatus s = WriteWholeFile(path, bytes); !s.Ok())
        return "Writing " + path + " failed: " + s.Text;
    return {};
}

// The check runs first, then the existing block is read and the values are laid over it, so the
// logger's own bytes survive the rewrite.
std::string WriteZeboWSettingsFile(const std::string& path, const TZeboWSetupValues& values) {
    if (std::string why = CheckSetupFileForWrite(path, kZeboWSettingsFileName); !why.empty())
        return why;
    TSetupBlock block{};
    size_t got = 0;
    if (TIoStatus s = ReadSetupBlock(path, block, got); !s.Ok())
        return "Cannot read " + path + ": " + s.Text;
    std::string error;
    if (!ApplyZeboWSetupValues(values, block, error)) return error;
    if (TIoStatus s = WriteCardFileStart(path, block.data(), block.size()); !s.Ok())
        return "Writing " + path + " failed: " + s.Text;
    return {};
}

std::string WriteEepromValuesToData0(const std::string& path, const std::vector<uint8_t>& values) {
    // Repeats the parser's 512 limit for callers that did not go through ParseEepromValues; fewer
    // values overwrite only that many leading bytes.
    if (values.size() > kSetupBlockBytes)
        return "More than 512 values: only the header block of DATA0.DEK may be written";
    if (std::string why = CheckData0ForWrite(path); !why.empty()) return why;
    if (TIoStatus s = WriteCardFileStart(path, values.data(), values.size()); !s.Ok())
        return "Writing " + path + " failed: " + s.Text;
    return {};
}

// Returns false only when the file cannot be read; every readable file is dumped to the memo
// before it is shown on the page.
bool ShowSettingsOfFile(TSetupContext& c, const std::string& path, bool forceZeboW) {
    TSetupBlock block{};
    size_t got = 0;
    if (TIoStatus s = ReadSetupBlock(path, block, got); !s.Ok()) {
        c.Ui.ShowMessage("Cannot read " + path + ": " + s.Text);
        return false;
    }
    c.SDMemo.Clear();
    // Bytes 0..166 are listed as index and value, one per line, whatever the file's kind.
    for (int i = 0; i <= 166; ++i)
        c.SDMemo.Add(std::to_string(i) + "\t" + std::to_string(block[static_cast<size_t>(i)]));
    const std::string name = ExtractFileName(path);
    const bool setup = SameName(path, kSetupFileName) || AsciiUpper(ExtractFileExt(path)) == ".ZBS";
    const bool data0 = SameName(path, "DATA0.DEK");
    const bool dataFile = IsDataFileName(path);
    const bool zeboWFile = SameName(path, kZeboWSettingsFileName);
    // The forced second-model reading covers the settings file, DATA0 and data files; a SETUP.DEK
    // or ZBS is still read by its kind below.
    if (forceZeboW && (zeboWFile || data0 || dataFile)) {
        c.Page.Read_F_Settings(block, name, false);
        return true;
    }
    if (zeboWFile) {
        c.Page.Read_F_Settings(block, name, false);
        return true;
    }
    // A file name of no known kind shows only the dump.
    if (!setup && !data0 && !dataFile) {
        c.Page.Changed();
        return true;
    }
    // A set-up file counts as the second model by its kind bytes, and DATA0 by its signature;
    // .ZB1..ZB3 files go to the first model's reader here. `setup` tells each reader whether the
    // block came from a set-up file.
    const bool secondModel = (setup && SetupBlockKind(block.data(), got) == TSetupKind::ZeboW) ||
                             (data0 && IsZeboWData0(block.data(), got));
    if (secondModel)
        c.Page.Read_F_Settings(block, name, setup);
    else
        c.Page.ReadZeboSettings(block, name, setup, c.Ui);
    return true;
}

void ReadSettingsBtnClick(TSetupContext& c) {
    const std::string path = ChooseOne(c, "Open a SETUP.DEK, ZBS, DATA0.DEK or Zebo data file",
                                       kSettingsFilter, kSetupFileName);
    if (!path.empty()) ShowSettingsOfFile(c, path, false);
}

void ReadSettingsBtnFSClick(TSetupContext& c) {
    const std::string path = ChooseOne(c, "Open a ZeboWS_settings.DEK, DATA0.DEK or Zebo data file",
                                       "All files (*);;ZeboWS_settings.DEK (ZeboWS_settings.DEK)",
                                       kZeboWSettingsFileName);
    if (!path.empty()) ShowSettingsOfFile(c, path, true);
}

void RewriteSETUPfileBtnClick(TSetupContext& c, TSetupButton button) {
    // A target starting with F or f writes the second model's file, whatever follows; this check
    // comes before the words and the numbers.
    const std::string target = TrimSpaces(c.Page.TargetZeboNumberEdit);
    if (!target.empty() && (target[0] == 'F' || target[0] == 'f')) {
        RewriteZebo_F_SETUPfile(c);
        return;
    }
    // The words come first: they are no numbers, and would otherwise be refused as such.
    if (target == "Smode" || target == "Tmode") {
        const bool setupMode = target == "Smode";
        const std::string path = ChooseOne(c, "Select SETUP.DEK file on SD card to be modified",
                                           kSetupFilter, kSetupFileName);
        if (path.empty()) return;
        if (std::string why =
                WriteSpecialSetupDek(path, setupMode ? SetupModeBlock() : TestModeBlock());
            !why.empty()) {
            c.Ui.ShowMessage("SETUP.DEK not Opened successfully\n" + why);
            return;
        }
        c.Ui.WaitWithMessages(kCardSettleMs);
        c.Ui.ShowTimedMessage(2000,
                              setupMode ? "SetupMode SD card created" : "TestMode SD card created");
        return;
    }
    // A target that is not a whole number, or lies outside the two bytes it takes in the block, is
    // refused.
    const auto n = ParseWholeNumber(target);
    if (!n || *n < 0 || *n > 65535) {
        c.Ui.ShowMessage("Please enter valid ZEBO number, top left");
        return;
    }
    RewriteZeboSETUPfile(c, button, static_cast<int>(*n));
}

void RewriteZeboSETUPfile(TSetupContext& c, TSetupButton button, int zeboNumber) {
    TSetupControls& p = c.Page;
    // A gain entered as 0 stops here, before any file is chosen.
    if (TrimSpaces(p.UserGainEdit) == "0") {
        c.Ui.ShowMessage("Gain value required");
        return;
    }
    std::string error;
    // Admin mode is passed on, since MaxNcyc is written only in administrator mode.
    auto values = p.ZeboValues(zeboNumber, c.Shell.AdminMode, error);
    if (!values) {
        c.Ui.ShowMessage(error);
        return;
    }
    std::string path;
    if (button == TSetupButton::CreateSettingsFile) {
        const auto chosen = c.Ui.ChooseSaveFile("Create .ZBS settings file",
                                                "ZBS settings files (*.ZBS)", ProposedZbsName(p));
        if (!chosen) return;
        path = *chosen;
    } else {
        path = ChooseOne(c, "Select SETUP.DEK file on SD card to be modified", kSetupFilter,
                         kSetupFileName);
        if (path.empty()) return;
    }
    // The card size is found beside the chosen path, so for a ZBS file it comes from DATA files in
    // that folder or falls back to 7,700,000 less 33.
    values->CardBlocks = CardSizeBlocks(path);
    // The labels are set before the build, so they show even when a value is refused.
    p.SDsizeLbl = CardSizeText(values->CardBlocks);
    p.SetupFileVersionLbl = "SetupFile Version " + std::to_string(values->Layout);
    const auto block = BuildZeboSetupBlock(*values, error);
    if (!block) {
        p.Changed();
        c.Ui.ShowMessage(error);
        return;
    }
    // The ZBS branch writes all 512 bytes and skips the card wait.
    if (button == TSetupButton::CreateSettingsFile) {
        if (std::string why = WriteZbsFile(path, *block); !why.empty()) {
            p.Changed();
            c.Ui.ShowMessage(why);
            return;
        }
        p.Changed();
        c.Ui.ShowTimedMessage(3000, ExtractFileName(path) + " written");
        return;
    }
    // The button text and Changed() come first, so the wait label shows during the write and the
    // settle wait; the label is restored on failure too.
    p.RewriteSETUPfileBtn = " please wait ";
    p.Changed();
    const std::string why = WriteSetupDek(path, *block);
    // The settle wait runs only after a successful write.
    if (why.empty()) c.Ui.WaitWithMessages(kCardSettleMs);
    p.RewriteSETUPfileBtn = "Change SETUP file on SD card";
    p.Changed();
    if (!why.empty()) {
        c.Ui.ShowMessage("SETUP.DEK not Opened successfully\n" + why);
        return;
    }
    c.Ui.ShowTimedMessage(2000, "SETUP file changed");
}

void RewriteZebo_F_SETUPfile(TSetupContext& c) {
    TSetupControls& p = c.Page;
    std::string error;
    // The values come from the page before any file is chosen; a refusal shows the error and
    // touches no file.
    const auto values = p.ZeboWValues(error);
    if (!values) {
        c.Ui.ShowMessage(error);
        return;
    }
    const std::string path = ChooseOne(c, "Select ZeboWS_settings.DEK on the SD card",
                                       "ZeboWS_settings.DEK (ZeboWS_settings.DEK);;All files (*)",
                                       kZeboWSettingsFileName);
    // Unlike most handlers, this one reports a cancelled choice.
    if (path.empty()) {
        c.Ui.ShowMessage("ZeboWS_settings.DEK not opened");
        return;
    }
    p.WriteSpecificSettingsFileBtnFS = " Writing control values for ZEBO-W ";
    p.Changed();
    const std::string why = WriteZeboWSettingsFile(path, *values);
    if (why.empty()) c.Ui.WaitWithMessages(kCardSettleMs);
    p.WriteSpecificSettingsFileBtnFS = "Create ZEBO-W setup file on SD card";
    p.Changed();
    if (!why.empty()) {
        c.Ui.ShowMessage("ZeboWS_settings.DEK not opened\n" + why);
        return;
    }
    c.Ui.ShowTimedMessage(2000, "Setup file created");
}

void WriteSpecificSettingsFileBtnFSClick(TSetupContext& c) {
    RewriteZebo_F_SETUPfile(c);
}

void MakeSETUPtoSetFlashesBtnClick(TSetupContext& c) {
    const std::string path = ChooseOne(c, "Open SETUP.DEK", kSetupFilter, kSetupFileName);
    if (path.empty()) {
        c.Ui.ShowTimedMessage(2000, "SETUP.DEK not openend");
        return;
    }
    // The whole flashes block goes through the SETUP.DEK check, so the target must already hold a
    // set-up block of a known kind.
    if (std::string why = WriteSpecialSetupDek(path, WriteFlashesBlock()); !why.empty()) {
        c.Ui.ShowTimedMessage(5000, "Failed to open " + path + "\n" + why);
        return;
    }
    c.Ui.WaitWithMessages(kCardSettleMs);
    c.Ui.ShowTimedMessage(2000, "SETUP.DEK changed ");
}

void MakeSETUPtoWriteParamsClick(TSetupContext& c) {
    // The INI is read and turned into a block before SETUP.DEK is chosen, so a bad value stops
    // before the card is touched.
    const std::string ini = ChooseOne(c, "Open EEPROM values file",
                                      "EEPROM values files (*.ini *.txt);;All files (*)", "");
    if (ini.empty()) {
        c.Ui.ShowTimedMessage(10000, "EEPROM values file not found");
        return;
    }
    std::string text;
    if (std::string why = ReadValuesFile(ini, text); !why.empty()) {
        c.Ui.ShowTimedMessage(5000, "Failed to open " + ini + ": " + why);
        return;
    }
    std::string zeboText, error;
    const auto block = WriteParamsBlock(text, zeboText, error);
    if (!block) {
        c.Ui.ShowMessage(error);
        return;
    }
    const std::string path = ChooseOne(c, "Open SETUP.DEK file", kSetupFilter, kSetupFileName);
    if (path.empty()) {
        c.Ui.ShowTimedMessage(2000, "SETUP.DEK not openend");
        return;
    }
    if (std::string why = WriteSpecialSetupDek(path, *block); !why.empty()) {
        c.Ui.ShowTimedMessage(5000, "Failed to open " + path + "\n" + why);
        return;
    }
    c.Ui.WaitWithMessages(kCardSettleMs);
    // zeboText is the INI's Zebonumber text as read, e.g. "402" gives "SETUP.DEK for Zebo402
    // created".
    c.Ui.ShowTimedMessage(2000, "SETUP.DEK for Zebo" + zeboText + " created");
}

void ChangeFEEPROMBtnClick(TSetupContext& c) {
    const std::string txt = ChooseOne(c, "Open text file containing values for DATA0",
                                      "Text files (*.txt);;All files (*)", "");
    if (txt.empty()) return;
    std::string text;
    if (std::string why = ReadValuesFile(txt, text); !why.empty()) {
        c.Ui.ShowTimedMessage(5000, "Failed to open " + txt + ": " + why);
        return;
    }
    std::string error;
    // All lines are parsed and checked before DATA0.DEK is chosen, so a bad line writes nothing.
    const auto values = ParseEepromValues(text, error);
    if (!values) {
        c.Ui.ShowMessage(error);
        return;
    }
    const std::string path =
        ChooseOne(c, "Open DATA0.DEK file on SD card",
                  "SD card DATA0 files (DATA0.DEK);;All files (*)", "DATA0.DEK");
    if (path.empty()) return;
    // Once CheckData0ForWrite accepts the file, only as many leading bytes as there are values are
    // overwritten.
    if (std::string why = WriteEepromValuesToData0(path, *values); !why.empty()) {
        c.Ui.ShowMessage("DATA0.DEK not Opened successfully\n" + why);
        return;
    }
    c.Ui.WaitWithMessages(kCardSettleMs);
    c.Ui.ShowTimedMessage(2000, "DATA0 values changed created");
}

} // namespace zebo
