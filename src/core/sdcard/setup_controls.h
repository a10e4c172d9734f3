#pragma once

#include "core/sdcard/setup_block.h"

#include "core/shell/registered_gains.h"

#include <functional>
#include <optional>
#include <string>

namespace zebo {

class UserInterface;

// The Set-up page as core state: the boxes' texts, the labels, the check boxes and the three
// codes the labels step through. The window binds each control to its field and shows the
// state again after every command (SetListener).
class TSetupControls {
public:
    // First model.
    std::string TargetZeboNumberEdit = "0";
    std::string UserGainEdit = "0";
    std::string UserHysteresisEdit = "90";
    std::string SwitchFromEdit = "0";
    std::string SwitchToEdit = "110";
    std::string ZminStartEdit = "30";
    std::string ZmaxStartEdit = "250";
    std::string MinStartPkEdit = "1";
    std::string MinAmpEdit = "1";
    std::string BWaddOnEdit = "30";
    std::string MinNcycEdit = "3";
    std::string MaxNcycEdit = "8";
    std::string MinMaxPkEdit = "12";
    std::string HalfRangeAddOnEdit = "0";
    std::string WeakLimitEdit = "0";
    std::string StrongLimitEdit = "255";
    // Layout 0 has no half-range add-on and no limits: their boxes are disabled after reading
    // such a block.
    bool HalfRangeAddOnEnabled = true, WeakLimitEnabled = true, StrongLimitEnabled = true;
    bool SetLowSensitivity = false;
    bool NoiseAdaptationON = false;
    bool ForceSetupFileVersionTo0 = false;
    bool ForceSetupFileVersionTo0Visible = false;

    std::string LimitLbl = "4096";
    std::string FilterLbl = "20kHz";
    std::string MinsOffLbl = "Logging continuously";
    std::string ZeboNumberLbl, SetupFileVersionLbl, ZeboVersionLbl, YrMadeLbl, SDsizeLbl,
        MinstoStart2Lbl;

    // Second model (Zebo-W).
    std::string ZminStartEditFS = "30";
    std::string ZmaxStartEditFS = "250";
    std::string MinStartPkEditFS = "1";
    std::string MinAmpEditFS = "1";
    std::string HalfRangeAddOnEditFS = "0";
    std::string StrongLimit1EditFS = "0";
    std::string MinMaxPkEditFS = "12";
    std::string WeakLimitEditFS = "0";
    std::string StrongLimit4EditFS = "255";
    std::string WavModeEditFS = "1";
    std::string WavSNREditFS = "3";
    std::string WavPkAddOnEditFS = "1";
    std::string WavMinAmpEditFS = "150";
    std::string WavTargetPkEditFS = "100";
    std::string WavMinLimitEditFS = "10";
    std::string WavTotalLimitEditFS = "20";
    std::string WavMinICIEdit = "16";
    std::string WavMaxICIEdit = "136";
    // The waveform values read from a second-model file.
    std::string WavModeEdit, WavSNREdit, WavPkAddOnEdit, WavMinAmpEdit, WavTargetPkEdit,
        WavMinLimitEdit, WavTotalLimitEdit;
    std::string FSleepMinsOFFEdit;
    std::string LimitLblFS = "4096";
    std::string FilterLblFS = "20kHz";
    std::string MinsOffLblFS = "Logging continuously";

    // Button captions that change while a write runs.
    std::string RewriteSETUPfileBtn = "Change SETUP file on SD card";
    std::string WriteSpecificSettingsFileBtnFS = "Create ZEBO-W setup file on SD card";

    // Minutes OFF per ON minute (0, 1, 2, 4, 9), the filter code (0..3: 80, 40, 20, 10 kHz) and
    // the minute-limit code (0 none, 1 1024, 2 4096, 3 65536; 4 "Adaptive" on the second model).
    int DutyCode = 0;
    int FilterCode = 2;
    int LimitCode = 2;
    // The second model's own duty code, which also has 10 ("1secs/min"); its writer writes it.
    int DutyCodeFS = 0;

    // Label clicks: each steps its code and caption.
    void LimitLblClick();
    void LimitLblFSClick();
    void FilterLblClick();
    void FilterLblFSClick();
    void MinsOffLblClick();
    void MinsOffLblFSClick();
    // Empties the second model's boxes, so each takes its default again.
    void ApplyFSSettingsDefaultsClick();

    // The target logger number box changed: proposes that logger's defaults.
    void TargetZeboNumberEditChange(const TRegisteredGains& gains, UserInterface& ui);
    void TargetZeboNumberChange(int n, const TRegisteredGains& gains);

    // Fill the page from a block read from `fileName`: the first model's settings and the
    // second model's.
    void ReadZeboSettings(const TSetupBlock& block, const std::string& fileName, bool isSetupFile,
                          UserInterface& ui);
    void Read_F_Settings(const TSetupBlock& block, const std::string& fileName, bool isSetupFile);

    // The first model's boxes as numbers for logger `zeboNumber`; an error names the box
    // whose text is no whole number.
    std::optional<TZeboSetupValues> ZeboValues(int zeboNumber, bool adminMode,
                                               std::string& error) const;
    std::optional<TZeboWSetupValues> ZeboWValues(std::string& error) const;

    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }
    void Changed() const {
        if (listener_) listener_();
    }

private:
    std::function<void()> listener_;
};

// The captions of the codes, as the labels show them.
std::string DutyCaption(int code);
std::string FilterCaption(int code);

} // namespace zebo
