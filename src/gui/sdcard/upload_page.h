#pragma once

#include "gui/shell/page.h"

#include "core/sdcard/upload_controls.h"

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
class UserInterface;
}

namespace zebo::gui {

class TMemoView;

// The "Read SD" page: uploading the logger's card to ZB1 files. Its controls mirror the core
// page (zebo::TUploadControls), which owns their texts and the labels the upload writes; the
// window shows what core holds after every change the upload reports.
class TUploadPage : public TPage {
    Q_OBJECT
public:
    explicit TUploadPage(TF& window);

    zebo::TUploadControls& Core() { return core_; }

    // "4:   Read SD card  ": the whole upload, with progress in the frame and STOP.
    void ReadSDdataBtnClick();
    void ClearUploadBtnClick();
    // Shows the page's boxes and labels as core holds them.
    void ShowUploadPage();
    // During an upload core's changes wait for the next message pump; this shows them.
    void ShowIfOutdated() {
        if (pageOutdated_) ShowUploadPage();
    }

    void ApplyStartupDefaults() override;

    // The card tools. The logging summary and a block of any file go to SDMemo; the check of a
    // DATA file's stream to the Results list; the archive copies a card and logs to the
    // Results list; erasing overwrites a card's DATA files with zeros after its checks.
    void ShowSummaryBtnClick();
    void ShowBlockBtnClick();
    // "verify DATA0" on the Navigation page; `button` shows the minutes read.
    void VerifyDATA0Click(QPushButton* button);
    void ArchiveSDBtnClick();
    void EraseSDcardBtnClick();

    QLineEdit* FileYearEdit;
    QLineEdit* FileMonthEdit;
    QLineEdit* FileDayEdit;
    QLineEdit* FileHrEdit;
    QLineEdit* FileMnEdit;
    QLabel* TimeInBoxesLbl;
    QLabel* MinInBoxesLbl;
    QLineEdit* PlaceEdit;
    QLineEdit* UploadYrEdit;
    QLineEdit* UploadMonthEdit;
    QLineEdit* UploadDayEdit;
    QLineEdit* LatEdit;
    QLineEdit* LongEdit;
    // What the position boxes read as, at each change: decimal degrees or why not.
    QLabel* LatDecDegLbl;
    QLabel* LatErrorLbl;
    QLabel* LongDecDegLbl;
    QLabel* LongErrorLbl;
    QLineEdit* GMTEdit;
    QLineEdit* LocationEdit;
    QLineEdit* NotesEdit;
    QLineEdit* DeploymentDepthEdit;
    QLineEdit* WaterDepthEdit;
    QLineEdit* BlanksLimitEdit;
    QLineEdit* SkipBytesEdit;
    QCheckBox* OpenFileAfterDownload;
    QPushButton* ReadSDdataBtn;
    QPushButton* ClearUploadBtn;
    QLabel* DataSummaryLbl;
    QLabel* MinutesReadLbl;
    TMemoView* UploadMemo;
    TMemoView* SDMemo;
    QPushButton* ShowSummaryBtn;
    QPushButton* ShowBlockBtn;
    QLineEdit* BlockNEdit;
    QPushButton* ArchiveSDBtn;
    QPushButton* EraseSDcardBtn;

private:
    QWidget* NewStartTimeGroup();
    QWidget* NewFileNameGroup();
    QWidget* NewDeploymentGroup();
    QWidget* NewRunColumn();
    QWidget* NewLogColumn();
    QWidget* NewCardToolsGroup();
    // Runs one card tool as the upload runs: one at a time, with the window's labels taken
    // before and shown after.
    void RunCardTool(const std::function<void(UserInterface&)>& tool);
    // A box whose text core keeps in `member`.
    QLineEdit* BoundEdit(QWidget* parent, const char* name,
                         std::string zebo::TUploadControls::*member, int width, int maxLength = 0);
    // A start-time box: its setter runs FileYearEditChange.
    QLineEdit* StartTimeEdit(QWidget* parent, const char* name,
                             void (zebo::TUploadControls::*setter)(std::string));

    // The labels of the window that the upload writes, shown when core changed them (or
    // always, at the end of a run).
    void ShowWindowLabels(bool always);
    void TakeWindowLabels();

    zebo::TUploadControls core_;
    std::vector<std::pair<QLineEdit*, std::string zebo::TUploadControls::*>> boundEdits_;
    // What the window's own labels showed from core last time.
    struct TWindowLabels {
        std::string BigLbl, ProgressLbl, ClickCountLbl, DataPosnLbl, ShowAsLbl, ScreenStartTimeLbl;
    } shown_;
    bool running_ = false;
    bool pageOutdated_ = false;
};

} // namespace zebo::gui
