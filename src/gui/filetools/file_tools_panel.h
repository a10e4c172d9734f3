#pragma once

#include <QGroupBox>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zebo {
class Session;
class UserInterface;
} // namespace zebo

namespace zebo::gui {

class TF;
class TClickLabel;

// The tools that change the open files' headers or make new files from them, on the "Files"
// page: the deployment texts, the saved endpoints, the time-period and edit copies, crops, the
// join, the byte insertion and the time-order check.
class TFileToolsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TFileToolsPanel(TF& window, QWidget* parent);

    QPushButton* SaveTextBtn;
    TClickLabel* SaveEndpointsLbl;
    TClickLabel* DeleteEndPointsLbl;
    QPushButton* ShortCopyBtn;
    QPushButton* SameTimeSpanCopiesBtn;
    QPushButton* AutoCropBtn;
    QLineEdit* AutoCropDelayEdit;
    QPushButton* CreateEditCopiesBtn;
    QPushButton* AppendBtn;
    QPushButton* VerifyBtn;
    QCheckBox* ReportLSBdistributions;
    QPushButton* InsertBytesBtn;
    QLineEdit* InsertAtEdit;

    void SaveTextBtnClick();
    void SaveEndPointsBtnClick();
    void DeleteSavedEndpointsClick();
    void ShortCopyBtnClick();
    void SameTimeSpanCopiesBtnClick();
    void AutoCropBtnClick();
    void CreateEditCopiesBtnClick();
    void AppendBtnClick();
    void VerifyBtnClick();
    void InsertBytesBtnClick();

private:
    // Runs a tool as the Files page runs its commands, then shows the captions it changed and
    // the Results page when it asked for it.
    void RunTool(const std::function<void(Session&, UserInterface&)>& tool);
    void ShowCaptions();

    TF& window_;
};

// The tools on the "view +" page that change a whole file set: its start time, its name and
// place, or its existence.
class TFileSetPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TFileSetPanel(TF& window, QWidget* parent);

    QPushButton* ChangeFileTimeBtn;
    QPushButton* AddMinsToStartBtn;
    QLineEdit* MinsToAddToStartEdit;
    QPushButton* RenameBtn;
    QPushButton* Rename1FileBtn;
    QPushButton* DeleteFileBtn;

    void ChangeFileTimeBtnClick();
    void AddMinsToStartBtnClick();
    void RenameBtnClick();
    void Rename1FileBtnClick();
    void DeleteFileBtnClick();

private:
    TF& window_;
};

} // namespace zebo::gui
