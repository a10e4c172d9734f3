#pragma once

#include "gui/shell/page.h"

#include "core/export/export_controls.h"

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zebo {
class UserInterface;
}

namespace zebo::gui {

// The "Export" page: the choices of the data export (TExportControls in the Session), the
// files to export from, the two exports and the export definition file ".zbe". The user's
// clicks go to core, then every control is shown again from the Session with its signals
// blocked.
class TExportPage : public TPage {
    Q_OBJECT
public:
    explicit TExportPage(TF& window);

    // Shows every control as the Session holds it.
    void ShowControls();

    void ExpWhatRadioGpClick(int id);
    void ExpPeriodRadioGpClick(int id);
    void ExportSelectedTimeClick(bool checked);
    void ExportSavedTimeClick(bool checked);
    void ExportFromOpenFilesBtnClick();
    void ExportBatchBtnClick();
    void ExportTrainDetailBtnClick(bool full);
    void ExportClickDetailsBtnClick();
    void ListFilesBtnClick();
    void ListSettingsBtnClick();
    void ListNoiseBtnClick();
    void TabulateDaysBtnClick();
    void MinuteSummariesBtnClick();
    void ExportEncountersBtnClick();
    void StopPressed() override;
    void SaveExportINIbtnClick();
    void LoadExportINIsettingsBtnClick();

    QGroupBox* ExpWhatRadioGp;
    QGroupBox* ExpPeriodRadioGp;
    QGroupBox* FileOrJotter;
    QGroupBox* ExportTimeFormatsGp;
    QGroupBox* DayOrMinGp;
    QCheckBox* DropBlanksChkBox;
    QCheckBox* OmitSpreadsheetHeaders;
    QCheckBox* SeparateFiles;
    QCheckBox* ExportSelectedTime;
    QCheckBox* ExportSavedTime;
    QCheckBox* ExportSightingsText;
    QCheckBox* ReportSPLasPa;
    QCheckBox* ExportFile1;
    QCheckBox* ExportFile2;
    QCheckBox* ExportFile3;
    QPushButton* ExportFromOpenFilesBtn;
    QPushButton* ExportBatchBtn;
    QPushButton* ExportBriefDetailsBtn;
    QPushButton* ExportTrainDetailBtn;
    QPushButton* ExportClickDetailsBtn;
    QPushButton* ListFilesBtn;
    QPushButton* ListSettingsBtn;
    QPushButton* ListNoiseBtn;
    QPushButton* TabulateDaysBtn;
    QPushButton* MinuteSummariesBtn;
    QCheckBox* DisplayLatAndLongAsDecimal;
    QPushButton* ExportEncountersBtn;
    QLineEdit* SilentGapEdit;
    QCheckBox* ShowEncGraphs;
    QPushButton* SaveExportINIbtn;
    QPushButton* LoadExportINIsettingsBtn;

private:
    // A radio group of `items` bound to the int `member`; `handler` runs after a user's choice.
    QGroupBox* NewRadioGroup(const char* name, const QString& caption, const QStringList& items,
                             int TExportControls::*member, void (TExportPage::*handler)(int));
    QCheckBox* NewBox(const char* name, const QString& caption, bool TExportControls::*member);
    QWidget* NewChoicesColumn();
    QWidget* NewCommandsColumn();
    QWidget* NewListingsColumn();
    // Runs a change to the export controls, then shows them (and the filters it may change).
    template <class F> void Run(F change);
    // Runs an export as a long job of the window, showing its captions and labels as it goes.
    void RunExport(const std::function<void(Session&, UserInterface&)>& job);
    void ShowJobLabels();

    struct TBoundGroup {
        QButtonGroup* Group;
        int TExportControls::*Member;
    };
    struct TBoundBox {
        QCheckBox* Box;
        bool TExportControls::*Member;
    };
    std::vector<TBoundGroup> groups_;
    std::vector<TBoundBox> boxes_;
    bool running_ = false;
    // What the window shows of the captions and labels an export changes.
    std::string fromFilesCaption_;
    std::string batchCaption_;
    std::string clickDetailsCaption_;
    bool graphWaiting_ = false; // an encounter spectrum is on show
    std::string progressShown_;
    int resultsRequestsSeen_ = 0;
};

} // namespace zebo::gui
