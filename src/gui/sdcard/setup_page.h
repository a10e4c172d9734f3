#pragma once

#include "gui/shell/page.h"

#include "core/sdcard/setup_controls.h"
#include "core/shell/text_list.h"

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zebo {
struct TSetupContext;
}

namespace zebo::gui {

class TClickLabel;
class TMemoView;

// The "Set-up" page: the settings of a logger's card or data file, the defaults for a logger
// number, and the writers of SETUP.DEK, the ZBS file and the second model's settings file. Its
// controls mirror the core page (zebo::TSetupControls), which owns their texts; the page is
// shown again after every change core reports.
class TSetupPage : public TPage {
    Q_OBJECT
public:
    explicit TSetupPage(TF& window);

    zebo::TSetupControls& Core() { return core_; }
    // The bytes of the file last read, a line each.
    const zebo::TTextList& SetupBytes() const { return bytes_; }

    void ReadSettingsBtnClick();
    void ReadSettingsBtnFSClick();
    void RewriteSETUPfileBtnClick();
    void WriteSpecificSettingsFileBtnClick();
    void WriteSpecificSettingsFileBtnFSClick();
    void MakeSETUPtoSetFlashesBtnClick();
    void MakeSETUPtoWriteParamsClick();
    void ChangeFEEPROMBtnClick();
    void ApplyFSSettingsDefaultsClick();
    void TargetZeboNumberEditChange();
    // Shows the page's boxes and labels as core holds them.
    void ShowSetupPage();
    // The development commands and the bandwidth add-on are the administrator's.
    void AdminChanged(bool on) override;

    QLineEdit* TargetZeboNumberEdit;
    QLabel* ZeboNumberLbl;
    QLabel* SetupFileVersionLbl;
    QLabel* ZeboVersionLbl;
    QLabel* YrMadeLbl;
    QLabel* SDsizeLbl;
    QLabel* MinstoStart2Lbl;
    QCheckBox* ForceSetupFileVersionTo0;
    QCheckBox* SetLowSensitivity;
    QCheckBox* NoiseAdaptationON;
    TClickLabel* LimitLbl;
    TClickLabel* FilterLbl;
    TClickLabel* MinsOffLbl;
    TClickLabel* LimitLblFS;
    TClickLabel* FilterLblFS;
    TClickLabel* MinsOffLblFS;
    QPushButton* ReadSettingsBtn;
    QPushButton* RewriteSETUPfileBtn;
    QPushButton* WriteSpecificSettingsFileBtn;
    QPushButton* ReadSettingsBtnFS;
    QPushButton* WriteSpecificSettingsFileBtnFS;
    QPushButton* ApplyFSSettingsDefaults;
    QPushButton* MakeSETUPtoSetFlashesBtn;
    QPushButton* MakeSETUPtoWriteParams;
    QPushButton* ChangeFEEPROMBtn;
    TMemoView* SetupBytesMemo;

private:
    using TMember = std::string zebo::TSetupControls::*;
    QWidget* NewLoggerGroup();
    QWidget* NewSettingsGroup();
    QWidget* NewZeboWGroup();
    QWidget* NewDevelopmentGroup();
    // A box whose text core keeps in `member`, with its caption beside it in `grid`.
    QLineEdit* BoundEdit(QWidget* parent, const char* name, TMember member, int width,
                         bool readOnly = false);
    TClickLabel* CodeLabel(QWidget* parent, const char* name,
                           void (zebo::TSetupControls::*click)());
    // Runs one command of the page, one at a time.
    void RunCommand(const std::function<void(zebo::TSetupContext&)>& command);

    zebo::TSetupControls core_;
    zebo::TTextList bytes_;
    std::vector<std::pair<QLineEdit*, TMember>> boundEdits_;
    bool running_ = false;
    QLabel* bwCaption_ = nullptr;
    QWidget* developmentGroup_ = nullptr;
};

} // namespace zebo::gui
