#pragma once

#include "gui/shell/page.h"

class QCheckBox;
class QPushButton;

namespace zebo::gui {

class TMemoView;

// The "Results" page: the Results list `DataMemo`, tab-separated lines of every analysis, and
// the buttons that clear it, copy or cut it to the clipboard and save it as a text file.
class TResultsPage : public TPage {
    Q_OBJECT
public:
    explicit TResultsPage(TF& window);

    TMemoView* DataMemo;
    QPushButton* ClearJotterBtn;
    QPushButton* CopyDataMemoBtn;
    QPushButton* CutDataMemoBtn;
    QPushButton* SaveResultsAsFileBtn;
    // Times put into the list start with an apostrophe, so that spreadsheets keep them as text.
    QCheckBox* ForceDateTimeToString;

public slots:
    void ClearJotterBtnClick();
    void CopyDataMemoBtnClick(bool cut);
    void SaveResultsAsFileBtnClick();
};

} // namespace zebo::gui
