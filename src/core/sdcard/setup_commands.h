#pragma once

#include "core/sdcard/setup_controls.h"

#include "core/shell/binary_file.h"
#include "core/shell/text_list.h"

#include <string>

namespace zebo {

struct TShellState;
class UserInterface;

// The Set-up page's commands: reading settings from a card or data file, writing SETUP.DEK,
// the PC's ZBS file and the second model's settings file, and the development blocks. Each
// checks a card file by its content before it writes over it, writes only the bytes it must,
// and reads them back.

// What the page's commands need besides the page.
struct TSetupContext {
    TSetupControls& Page;
    TTextList& SDMemo;
    const TShellState& Shell; // administrator mode, registered gains, the card folder
    UserInterface& Ui;
};

// "Show settings from a  Zebo file" and "Show settings from a ZEBOWS_settings.DEK file".
void ReadSettingsBtnClick(TSetupContext& c);
void ReadSettingsBtnFSClick(TSetupContext& c);
// Reads a file's first 512 bytes, lists bytes 0..166 in `memo` and fills the page as the
// file's kind asks (`forceZeboW`: the second model's reader for DATA0.DEK, data files and
// its own settings file). False when the file cannot be read.
bool ShowSettingsOfFile(TSetupContext& c, const std::string& path, bool forceZeboW);

enum class TSetupButton {
    ChangeSetupFile,    // "Change SETUP file on SD card"
    CreateSettingsFile, // "Create settings file" (a ZBS file on the PC)
};

void RewriteSETUPfileBtnClick(TSetupContext& c, TSetupButton button);
void RewriteZeboSETUPfile(TSetupContext& c, TSetupButton button, int zeboNumber);
void RewriteZebo_F_SETUPfile(TSetupContext& c);
void WriteSpecificSettingsFileBtnFSClick(TSetupContext& c);
void MakeSETUPtoSetFlashesBtnClick(TSetupContext& c);
void MakeSETUPtoWriteParamsClick(TSetupContext& c);
void ChangeFEEPROMBtnClick(TSetupContext& c);

// The writes themselves, shared with the command line. Each returns an empty text on
// success, else what went wrong (nothing written).
// The first 128 bytes of `block` over the start of a card's SETUP.DEK.
std::string WriteSetupDek(const std::string& path, const TSetupBlock& block);
// A whole special block (set-up mode, test mode, write flashes, write parameters) over
// SETUP.DEK.
std::string WriteSpecialSetupDek(const std::string& path, const TSetupBlock& block);
// A new ZBS file with the whole block (under a temporary name, then renamed).
std::string WriteZbsFile(const std::string& path, const TSetupBlock& block);
// The second model's values into its existing settings file.
std::string WriteZeboWSettingsFile(const std::string& path, const TZeboWSetupValues& values);
// EEPROM values over the start of a card's DATA0.DEK.
std::string WriteEepromValuesToData0(const std::string& path, const std::vector<uint8_t>& values);

// The text of an EEPROM values file (INI or one value a line); an error text when it cannot be
// read or is too large to be one.
std::string ReadValuesFile(const std::string& path, std::string& text);

// "Temporary Gain111 sea  settings.ZBS": the name proposed for a ZBS file.
std::string ProposedZbsName(const TSetupControls& page);

} // namespace zebo
