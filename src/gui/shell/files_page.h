#pragma once

#include "page.h"

#include <QStringList>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zebo {
class UserInterface;
}

namespace zebo::gui {

class TClickLabel;
class TFileToolsPanel;

// The widest a "Skip on FILE" box may grow.
inline constexpr int kSkipOnMaxWidth = 220;

// The "Files" page: opening and closing files, what the open files hold (the slot labels,
// their deployment texts and information lists), the range in use, and the click and train
// filter boxes.
class TFilesPage : public TPage {
    Q_OBJECT
public:
    explicit TFilesPage(TF& window);

    // Runs an opening or closing of core, then shows everything it changed: the slot labels,
    // the buttons, the window caption and title and the status texts it clears.
    void RunFileCommand(const std::function<void(Session&, UserInterface&)>& command);
    // Shows the labels and boxes of the slots and the range from core (TFileControls).
    void ShowFileControls();

    void OpenBtnClick();
    void OpenFileSetBtnClick(); // OpenFileBtn and OpenFileSetBtn
    void CloseAllFilesBtnClick();
    // The files named with "--open" at start: one file opens with its partner as
    // OpenFileSetBtn does, several as unrelated files into the free slots.
    void OpenCommandLineFiles(const QStringList& paths);
    void CloseOneFileClick(int slot);
    void MetaGroupClick(int group);
    void SkipOnClick(int slot, bool checked);

    void ApplyStartupDefaults() override;
    void FormClosing() override;

    QPushButton* OpenBtn;
    QPushButton* OpenFileBtn;
    QPushButton* OpenFileSetBtn;
    QPushButton* CloseAllFilesBtn;
    QCheckBox* TreatAsCorrupted;
    QCheckBox* RefreshMapFiles;
    QCheckBox* ErrorsAsMessages;
    QLabel* RangeLbl;
    QLabel* StartSharedTimeLbl;
    QLabel* EndSharedTimeLbl;
    TClickLabel* ClearSelectionLbl;
    QButtonGroup* MetaGroup;
    TFileToolsPanel* FileTools;

    // The controls of slot n (1..3) on this page.
    struct TSlotControls {
        QLabel* ZeboIDLbl = nullptr;
        QLineEdit* LocationEdit = nullptr;
        QLineEdit* NotesEdit = nullptr;
        QLineEdit* LatEdit = nullptr;
        QLineEdit* LongEdit = nullptr;
        QLineEdit* GMTEdit = nullptr;
        QLineEdit* DepthEdit = nullptr;
        QLineEdit* WaterDepthEdit = nullptr;
        QLabel* DateLbl = nullptr;
        QLabel* EndTimeLbl = nullptr;
        QLabel* DurationLbl = nullptr;
        QCheckBox* SkipOn = nullptr;
    };
    std::array<TSlotControls, 4> Slot{};

private:
    QWidget* NewOpenColumn();
    QWidget* NewSlotTable();
    QWidget* NewRangeAndMetaRow();
    // What opening and closing change on the other pages and the display.
    void ShowOtherPagesFileControls();
    // The video buttons and the wait cursor as the running command has set them; while it
    // runs (at each message pump) only what changed.
    void ShowBusyControls(bool always);

    int filesPageRequestsSeen_ = 0;
    bool commandRunning_ = false;
    bool videoButtonsShown_ = false;
    bool hourglassShown_ = false;
};

} // namespace zebo::gui
